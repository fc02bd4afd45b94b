/*
 * Reads and edits settings in INI text while leaving every other line as it was. The text is split
 * into lines that keep their own line ends. locate then finds the key's line, or the point where a
 * new key would go, with section and key names matched without regard to ASCII case. findSetting
 * returns a trimmed value, and withSetting rebuilds the text with the key replaced, inserted into
 * its section, or added under a new section at the end.
 */
#include <algorithm>
#include <vector>

#include "settings/settings_store.h"

namespace kelvo {

namespace {

constexpr std::string_view kBlanks = " \t";

// Both ends are trimmed of spaces and tabs; an all-blank text gives an empty view.
std::string_view trimmed(std::string_view text) {
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(kBlanks);
    return text.substr(first, last - first + 1);
}

char lowered(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Only A to Z are folded, so other letters must match exactly.
bool sameName(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return lowered(x) == lowered(y);
           });
}

// The lines of a text, each with its own line end, so an edit can give back the rest unchanged.
std::vector<std::string_view> splitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // The last piece keeps no line end when the text does not end in '\n'.
        const auto size = end == std::string_view::npos ? text.size() : end + 1;
        lines.push_back(text.substr(0, size));
        text.remove_prefix(size);
    }
    return lines;
}

std::string_view withoutLineEnd(std::string_view line) {
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    return line;
}

std::optional<std::string_view> sectionName(std::string_view line) {
    line = trimmed(withoutLineEnd(line));
    if (line.empty() || line.front() != '[') return std::nullopt;
    line.remove_prefix(1);
    // "[ Options ]" gives "Options"; with no ']' the rest of the line is taken, so "[Options"
    // gives "Options" too.
    return trimmed(line.substr(0, line.find(']')));
}

struct Entry {
    std::string_view key;
    std::string_view value;
};

std::optional<Entry> entryOf(std::string_view line) {
    line = withoutLineEnd(line);
    const auto content = trimmed(line);
    // Lines starting with ';' or '#' are comments and never keys.
    if (content.empty() || content.front() == ';' || content.front() == '#') return std::nullopt;
    const auto equals = line.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    // The split is at the first '=', so "a = b=c" gives key "a" and value "b=c".
    return Entry{trimmed(line.substr(0, equals)), trimmed(line.substr(equals + 1))};
}

// Where a key is, or where it would go: the first matching key of any section of that name, else
// after the last non-blank line of the first such section.
struct Place {
    std::optional<std::size_t> keyLine;
    std::optional<std::size_t> lastOfSection;
};

Place locate(const std::vector<std::string_view>& lines, std::string_view section,
             std::string_view key) {
    Place place;
    bool inSection = false;
    bool inFirstSection = false;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (const auto name = sectionName(lines[i])) {
            inSection = sameName(*name, section);
            // Only the first section of a matching name sets the insertion point; later sections
            // of that name are still searched for the key.
            inFirstSection = inSection && !place.lastOfSection;
            // The insertion point starts at the header, so a key for an empty section goes right
            // after it.
            if (inFirstSection) place.lastOfSection = i;
            continue;
        }
        if (!inSection) continue;
        const auto entry = entryOf(lines[i]);
        if (entry && sameName(entry->key, key)) {
            place.keyLine = i;
            return place;
        }
        // Blank lines are skipped, so a new key goes before the blank lines that end the section.
        if (inFirstSection && !trimmed(withoutLineEnd(lines[i])).empty()) place.lastOfSection = i;
    }
    return place;
}

std::string_view lineEndOf(std::string_view text) {
    // A single "\r\n" anywhere makes every added line end in CRLF.
    return text.find("\r\n") != std::string_view::npos ? "\r\n" : "\n";
}

std::string_view lineEndOfLine(std::string_view line) {
    // The line's own ending: "\r\n", "\n", or empty for a last line without one.
    return line.substr(withoutLineEnd(line).size());
}

}  // namespace

std::optional<std::string> findSetting(std::string_view text, std::string_view section,
                                       std::string_view key) {
    const auto lines = splitLines(text);
    const auto place = locate(lines, trimmed(section), trimmed(key));
    if (!place.keyLine) return std::nullopt;
    // entryOf succeeds here because locate matched this line as an entry.
    const auto value = entryOf(lines[*place.keyLine])->value;
    // The value is cut to SettingsStore::kValueLimit characters.
    return std::string(value.substr(0, SettingsStore::kValueLimit));
}

std::string withSetting(std::string_view text, std::string_view section, std::string_view key,
                        std::string_view value) {
    section = trimmed(section);
    key = trimmed(key);
    const auto lines = splitLines(text);
    const auto place = locate(lines, section, key);
    const auto eol = lineEndOf(text);
    std::string out;
    // The extra room covers the brackets, the '=' and the line ends that may be added.
    out.reserve(text.size() + section.size() + key.size() + value.size() + 8);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (place.keyLine == i) {
            // Keep the key as the file spells it and the line's own line end.
            const auto line = lines[i];
            // " announcegoals = 0" becomes "announcegoals=1": the key's spelling is kept, but the
            // blanks around it and the '=' are dropped.
            out.append(trimmed(line.substr(0, line.find('=')))).append("=").append(value);
            out.append(lineEndOfLine(line));
            continue;
        }
        out.append(lines[i]);
        if (!place.keyLine && place.lastOfSection == i) {
            // When the section's last line is the file's last line and has no line end, one is
            // added before the new key.
            if (lineEndOfLine(lines[i]).empty()) out.append(eol);
            out.append(key).append("=").append(value).append(eol);
        }
    }
    // No section of that name exists, so one is appended; empty text becomes
    // "[Options]\nAnnounceGoals=1\n".
    if (!place.keyLine && !place.lastOfSection) {
        if (!out.empty() && out.back() != '\n') out.append(eol);
        out.append("[").append(section).append("]").append(eol);
        out.append(key).append("=").append(value).append(eol);
    }
    return out;
}

}  // namespace kelvo
