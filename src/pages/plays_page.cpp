/*
 * Turns the model's play-by-play entries for one period into wrapped list lines, each starting
 * with a marker character the list colours by, and fills the play page's period buttons.
 * composePeriodButtons sets the captions and visibility, then calls composePlays for the selected
 * period, which runs appendPlayEntryLines on each entry.
 */
#include "game/text_format.h"
#include "game/text_utils.h"
#include "pages/viewer_texts.h"
#include "pages/wrapped_text.h"

namespace kelvo {

namespace {

constexpr std::size_t kPlayWidth = 80;

// A highlighted play gets 's' whatever its side; any vh other than kVisitor gives 'H'.
char playMarker(const PlayEntry& entry) {
    if (entry.highlight) return 's';
    return entry.vh == kVisitor ? 'V' : 'H';
}

}  // namespace

// Adds the lines of one entry: its first line in the form of its kind, then the continuations.
void appendPlayEntryLines(const GameModel& model, const PlayEntry& entry, TextLines& list) {
    // A null play text wraps as an empty string.
    const char* text = model.playText(entry);
    WrappedText wrapped(kPlayWidth);
    wrapped.append(text != nullptr ? text : "");
    BlockList lines;
    wrapped.wrap(lines);
    // Only kinds 'p' and 'c' get a first line; any other kind drops its first wrapped line and
    // marks the continuations with the kind itself.
    char marker = entry.kind;
    if (entry.kind == 'p') {
        marker = playMarker(entry);
        list.push_back(printfText("%c %s", marker, lines.item(0)));
    } else if (entry.kind == 'c') {
        list.push_back(printfText("%c %s", marker, centered(lines.item(0), kPlayWidth).c_str()));
    }
    for (std::size_t j = 1; j < lines.count(); ++j)
        list.push_back(printfText("%c %-6s %s", marker, "-", lines.item(j)));
}

TextLines composePlays(const GameModel& model, int period, std::string& lblPlays) {
    lblPlays = printfText(" %s Period ", periodName(period, regulationPeriods(model)).c_str());
    TextLines list;
    // The model keeps play lists for periods 0 to 6 only.
    if (period < 0 || period >= kPeriodLists) return list;
    for (const PlayEntry& entry : model.periodPlays[static_cast<std::size_t>(period)])
        appendPlayEntryLines(model, entry, list);
    return list;
}

PlaysPageTexts composePeriodButtons(const GameModel& model, int selectedPeriod) {
    PlaysPageTexts page;
    // The first button always shows; button k (2 to 7) shows once statusPeriod reaches k, so
    // statusPeriod 3 shows buttons 1 to 3.
    page.periodButtonVisible[0] = true;
    for (int k = 1; k <= 7; ++k)
        page.periodButtonCaptions[static_cast<std::size_t>(k - 1)] =
            periodButtonCaption(k, regulationPeriods(model));
    for (int k = 2; k <= 7; ++k)
        page.periodButtonVisible[static_cast<std::size_t>(k - 1)] = model.statusPeriod >= k;
    page.plays = composePlays(model, selectedPeriod, page.playsHeading);
    return page;
}

}  // namespace kelvo
