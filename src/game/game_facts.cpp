/*
 * Builds the game's facts from a GameModel, turning each file text into UTF-8 through text(),
 * which uses the model's encoding. Roster names are put into natural order, and each goal's
 * scorer, assistants and each card's player are resolved against the team's roster. The
 * constructor fills teams[t].players and keys_[t] in the same loop iteration, so keys_[t][i]
 * belongs to players[i]. person depends on that pairing when it matches by name. Goals are read in
 * model order, because the score after each goal is a running tally.
 */
#include "game/game_facts.h"

#include <algorithm>

#include "game/game_state.h"
#include "game/name_match.h"
#include "game/text_utils.h"

namespace kelvo {

namespace {

constexpr unsigned char kUtf8Latin1Lead = 0xc3;  // U+00C0 to U+00FF follow it
constexpr std::string_view kRightQuote = "\xe2\x80\x99";

std::string_view trimmed(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string_view::npos) return {};
    // first was found, so find_last_not_of also finds a non-blank and cannot return npos here.
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

bool isAsciiUpper(unsigned char c) {
    return c >= 'A' && c <= 'Z';
}

bool isAsciiLower(unsigned char c) {
    return c >= 'a' && c <= 'z';
}

// The second byte of a Latin-1 letter after 0xc3: capitals 0x80-0x9e, small 0xa0-0xbf (0x97 and
// 0xb7 are the signs for times and division, 0x9f the sharp s, small only).
bool isLatin1Upper(unsigned char second) {
    return second >= 0x80 && second <= 0x9e && second != 0x97;
}

bool isLatin1Lower(unsigned char second) {
    return second >= 0x9f && second <= 0xbf && second != 0xb7;
}

bool hasSmallLetter(std::string_view text) {
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isAsciiLower(c)) return true;
        // A lead byte counts only together with the byte after it, and only when that second byte
        // is a small Latin-1 letter.
        if (c == kUtf8Latin1Lead && i + 1 < text.size() &&
            isLatin1Lower(static_cast<unsigned char>(text[i + 1])))
            return true;
    }
    return false;
}

// "O'HARA-KEANE" as "O'Hara-Keane": each word's first letter stays a capital, the rest are
// written small. Letters beyond Latin-1 are left as they are.
std::string capitalsAsName(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    bool wordStart = true;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (isAsciiUpper(c)) {
            // Adding the distance between 'a' and 'A' lowers an ASCII capital, so "HARA" after the
            // first letter becomes "ara".
            out += static_cast<char>(wordStart ? c : c + ('a' - 'A'));
            wordStart = false;
        } else if (c == kUtf8Latin1Lead && i + 1 < text.size()) {
            // Both bytes of the pair are taken at once. A capital second byte after a word's first
            // letter gets 0x20 added, which gives its small form: 0x89 becomes 0xa9.
            const auto second = static_cast<unsigned char>(text[++i]);
            out += text[i - 1];
            out += static_cast<char>(!wordStart && isLatin1Upper(second) ? second + 0x20 : second);
            wordStart = false;
        } else if (text.substr(i).starts_with(kRightQuote)) {
            out += kRightQuote;
            i += kRightQuote.size() - 1;
            // A letter after the quote opens a new word, like the apostrophe in the else branch,
            // so it stays a capital.
            wordStart = true;
        } else {
            out += static_cast<char>(c);
            // Continuation bytes and small letters go on a word; anything else ends one.
            wordStart = !(c >= 0x80 || isAsciiLower(c) || (c >= '0' && c <= '9'));
        }
    }
    return out;
}

struct NameParts {
    std::string given;
    std::string surname;
};

// "Last, First" and "First Last" into their parts, a surname in capitals written as a name; in a
// name written all in capitals the first names too.
NameParts nameParts(std::string_view name) {
    name = trimmed(name);
    NameParts parts;
    const std::size_t comma = name.find(',');
    // The last blank splits off the surname: "Anna Lee Marsh" gives given "Anna Lee" and surname
    // "Marsh". A comma takes precedence over any blank.
    const std::size_t blank = name.rfind(' ');
    if (comma != std::string_view::npos) {
        parts.surname = trimmed(name.substr(0, comma));
        parts.given = trimmed(name.substr(comma + 1));
    } else if (blank != std::string_view::npos) {
        parts.surname = trimmed(name.substr(blank + 1));
        parts.given = trimmed(name.substr(0, blank));
    } else {
        // A single word is taken as the surname, with no given name.
        parts.surname = name;
    }
    // The surname is rewritten when it has no small letter. The given name is rewritten only when
    // the whole name has none, so "MARSH, Owen" keeps "Owen" and "MARSH, OWEN" gives "Owen".
    if (!hasSmallLetter(parts.surname)) parts.surname = capitalsAsName(parts.surname);
    if (!hasSmallLetter(name)) parts.given = capitalsAsName(parts.given);
    return parts;
}

int teamOf(int32_t vh) {
    // Any value other than kVisitor counts as the home team, so the result always indexes a
    // two-team array.
    return vh == kVisitor ? kVisitor : kHome;
}

EventFacts eventFacts(const GameModel& model, int32_t vh, int32_t period, Clock time) {
    return {teamOf(vh), period, clockText(time), fansMinute(model, period, time)};
}

// Either team's periods write the category.
bool written(const GameModel& model, bool TeamPeriods::*category) {
    // The pointer to member picks which written flag to test, so one helper serves corners, fouls
    // and offsides.
    return model.periods[kVisitor].*category || model.periods[kHome].*category;
}

const char* goalType(int32_t type) {
    // PS is tested first, so a type with both bits set gives "PS".
    if ((type & kScoreTypePs) != 0) return "PS";
    if ((type & kScoreTypeSo) != 0) return "SO";
    return "";
}

}  // namespace

const char* cardColour(int32_t type) {
    // The colours are tested from red down to green, so a type with several bits set gets the
    // first one that matches.
    if ((type & kPenRed) != 0) return "red";
    if ((type & kPenYellow) != 0) return "yellow";
    if ((type & kPenGreen) != 0) return "green";
    return "";
}

std::string naturalName(std::string_view name) {
    const NameParts parts = nameParts(name);
    // Without a given name the surname stands alone, with no leading blank.
    return parts.given.empty() ? parts.surname : parts.given + " " + parts.surname;
}

std::string surnameOf(std::string_view name) {
    return nameParts(name).surname;
}

// Each keeps flag is set when either team's periods write that figure. The corners label depends
// on showFhk.
GameFacts::GameFacts(const GameModel& model)
    : encoding(model.encoding),
      keepsCorners(written(model, &TeamPeriods::cornersWritten)),
      keepsFouls(written(model, &TeamPeriods::foulsWritten)),
      keepsOffsides(written(model, &TeamPeriods::offsidesWritten)),
      cornersName(model.showFhk != 0 ? "Penalty corners" : "Corners") {
    for (int t : {kVisitor, kHome}) {
        TeamFacts& team = teams[t];
        team.id = text(trimmed(model.team[t].id.view()));
        team.name = text(trimmed(wholeText(model.team[t].wholeName, model.team[t].name)));
        for (const StatLine& line : model.players[t]) {
            // Blank slots are skipped, and each name that is kept pushes one player and one key,
            // which keeps the two lists index-aligned.
            if (isBlank(line.name.view())) continue;
            const std::string name = text(trimmed(model.fullName(t, line)));
            team.players.push_back(
                {text(trimmed(line.uni.view())), naturalName(name), surnameOf(name)});
            // The key comes from the name field as the file wrote it, not from the converted full
            // name, so a matching key in person lines up with the file's text.
            keys_[t].push_back(nameMatchKey(line.name.view()));
        }
    }
    location = text(trimmed(wholeText(model.venue.wholeLocation, model.venue.location)));
    date = text(trimmed(model.venue.date.view()));
    start = text(trimmed(model.venue.start.view()));
    // Unlike the other fields, the caption's parts are not trimmed.
    caption = text(wholeText(model.team[kVisitor].wholeName, model.team[kVisitor].name)) + " vs " +
              text(wholeText(model.team[kHome].wholeName, model.team[kHome].name)) + ", " +
              text(model.venue.date.view()) + " at " +
              text(wholeText(model.venue.wholeLocation, model.venue.location));
    for (std::size_t i = 0; i < model.official.size(); ++i) {
        const std::string_view official = wholeText(model.wholeOfficial[i], model.official[i]);
        if (!isBlank(official)) officials.push_back(text(trimmed(official)));
    }
    for (std::size_t i = 0; i < model.note.size(); ++i) {
        const std::string_view note = wholeText(model.wholeNote[i], model.note[i]);
        if (!isBlank(note)) notes.push_back(text(trimmed(note)));
    }
    int scored[2] = {0, 0};
    // The model's entries are numbered from 1 to count, so entry i lands at index i - 1.
    for (int i = 1; i <= model.scores.count(); ++i) {
        const ScoreEntry& entry = model.scores[i];
        GoalFacts goal;
        // Assigning through the base reference fills only the EventFacts part, which leaves the
        // goal's own fields as they are.
        static_cast<EventFacts&>(goal) = eventFacts(model, entry.vh, entry.prd, entry.time);
        goal.scorer = person(goal.team, entry.scorerUni.view(),
                             wholeText(entry.wholeScorerName, entry.scorerName));
        for (const auto& [uni, given] :
             {std::pair{entry.assist1Uni.view(),
                        wholeText(entry.wholeAssist1Name, entry.assist1Name)},
              std::pair{entry.assist2Uni.view(),
                        wholeText(entry.wholeAssist2Name, entry.assist2Name)}}) {
            // An assist with both a blank uni and a blank name is empty, and the if skips it.
            if (PersonFacts assist = person(goal.team, uni, given)) goal.assists.push_back(assist);
        }
        // The tally is kept per team and copied after each goal. With the visitor scoring first
        // and the home team twice, the three goals read 1-0, 1-1 and 1-2.
        ++scored[goal.team];
        goal.visitorScore = scored[kVisitor];
        goal.homeScore = scored[kHome];
        goal.type = goalType(entry.type);
        goal.description = text(trimmed(wholeText(entry.wholeDesc, entry.desc)));
        goals.push_back(std::move(goal));
    }
    for (int i = 1; i <= model.pens.count(); ++i) {
        const PenEntry& pen = model.pens[i];
        CardFacts card;
        static_cast<EventFacts&>(card) = eventFacts(model, pen.vh, pen.prd, pen.time);
        card.player = person(card.team, pen.uni.view(), wholeText(pen.wholeName, pen.name));
        card.card = cardColour(pen.type);
        cards.push_back(std::move(card));
    }
}

std::string GameFacts::text(std::string_view fileText) const {
    return utf8Text(fileText, encoding);
}

const PersonFacts* GameFacts::player(int team, std::string_view uni) const {
    // The uni is trimmed and converted the same way as the roster's, so " 9" finds "9". A blank
    // uni finds nobody.
    const std::string worn = text(trimmed(uni));
    if (worn.empty()) return nullptr;
    const std::vector<PersonFacts>& players = teams[team].players;
    const auto found =
        std::ranges::find_if(players, [&](const PersonFacts& p) { return p.uni == worn; });
    return found == players.end() ? nullptr : &*found;
}

PersonFacts GameFacts::person(int team, std::string_view uni, std::string_view given) const {
    if (const PersonFacts* worn = player(team, uni)) return *worn;
    if (!isBlank(given)) {
        // The given name is cut to the roster name field's capacity before keying, so a whole name
        // can match the cut name the keys were made from.
        const std::string key = nameMatchKey(given.substr(0, decltype(StatLine::name)::capacity));
        const std::vector<std::string>& keys = keys_[team];
        const auto found = std::ranges::find(keys, key);
        // The key's index is also the player's index, because keys_ and players were filled side
        // by side.
        if (found != keys.end()) return teams[team].players[found - keys.begin()];
    }
    const std::string name = text(trimmed(given));
    // With no roster match, the person is built from the texts as given. The uni stays as written,
    // even when no player wears it.
    return {text(trimmed(uni)), naturalName(name), surnameOf(name)};
}

}  // namespace kelvo
