/*
 * Turns a card's content into placed fills, texts and logos for a given pixel size, measuring text
 * through the renderer's TextMeasure without drawing anything. CardBuilder derives scale units
 * from the size and fills the card in a fixed order. The header goes first, then the optional
 * footer pinned to the bottom, then a middle block of hero, team bands, figures and lists. Each
 * text goes through fitText, which shrinks it, then wraps it, then tries shorter forms. List
 * sizing runs before the lists are placed and leaves its chosen size and form in builder state for
 * later use. Colour helpers parse "#rrggbb" strings and pick black or white ink using the WCAG
 * contrast ratio.
 */
#include "pdf/card_layout.h"

#include <algorithm>
#include <cmath>

namespace kelvo {

namespace {

constexpr CardColour kBackground{0.067, 0.094, 0.153};  // #111827
constexpr CardColour kPanel{0.122, 0.161, 0.216};       // #1f2937
constexpr CardColour kInk{1, 1, 1};
constexpr CardColour kSoftInk{0.82, 0.84, 0.86};  // #d1d5db
// Each shrink step multiplies the size by this factor, so 64 becomes 58.88 and then 54.17.
constexpr double kShrink = 0.92;

// This is the sRGB linearisation used by WCAG relative luminance, with each channel running from 0
// to 1.
double channel(double c) {
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(CardColour c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

// A result of -1 marks a character that is not a hex digit, and cardColourOf then returns its
// fallback.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

struct Fitted {
    std::string text;
    TextExtent extent;
    double size = 0;
    // This is true when the chosen fit needed more than one line, and also for the fallback
    // returned when nothing fits.
    bool wrapped = false;
};

// The first form of the text that fits the slot: shrunk from maxSize to minSize on one line,
// then wrapped onto up to maxLines, then the next (shorter) form. The last form at minSize,
// wrapped, when none fits.
Fitted fitText(TextMeasure& measure, const std::vector<std::string>& forms, bool bold, CardBox slot,
               double maxSize, double minSize, int maxLines) {
    // Every size of a form on one line is tried before any wrapped size, and every line count is
    // tried before the next form. Going from 64 down to 28, the sizes tried are 64, 58.9, 54.2 and
    // on to 30.2, because 27.8 is below the bound. The 0.01 slack admits a size equal to minSize,
    // so equal bounds try exactly that one size.
    for (const std::string& form : forms) {
        for (int lines = 1; lines <= maxLines; ++lines) {
            for (double size = maxSize; size >= minSize - 0.01; size *= kShrink) {
                // A width of -1 measures one line without wrapping. With more lines allowed, the
                // measure wraps at the slot's width and must report no more lines than the limit.
                const TextExtent e = measure.measure(form, size, bold, lines == 1 ? -1 : slot.w);
                if (e.width <= slot.w && e.height <= slot.h && e.lines <= lines)
                    return {form, e, size, lines > 1};
            }
        }
    }
    const std::string& last = forms.back();
    // The fallback can be wider or taller than the slot. It is measured wrapped at the slot's
    // width.
    return {last, measure.measure(last, minSize, bold, slot.w), minSize, true};
}

class CardBuilder {
public:
    CardBuilder(const CardContent& card, CardSize size, TextMeasure& measure,
                std::array<bool, 2> hasLogo)
        : card_(card), measure_(measure), hasLogo_(hasLogo) {
        layout_.size = size;
        layout_.background = kBackground;
        w_ = size.width;
        h_ = size.height;
        // u_ scales 1080-pixel design units to the short side, and v_ stretches heights on tall
        // cards. At 1080×1920, u_ is 1 and h/w of 1.78 clamps to 1.6, so v_ is 1.6. At 1080×1080
        // both are 1.
        u_ = std::min(w_, h_) / 1080.0;
        // Taller cards give the bands, the hero and their texts more height.
        v_ = u_ * std::clamp(h_ / w_, 1.0, 1.6);
        margin_ = 56 * u_;
    }

    CardLayout build() {
        const double headerH = 150 * v_;
        const double footerH = card_.footer.empty() ? 0 : 84 * v_;
        // The header and footer are placed first. The middle then fills the space between them,
        // keeping half a margin clear at each end.
        header(headerH);
        if (footerH > 0) footer(h_ - footerH, footerH);
        middle(headerH + margin_ * 0.5, h_ - footerH - margin_ * 0.5);
        return std::move(layout_);
    }

private:
    CardColour teamColour(int team) const {
        // A missing or malformed team colour falls back to a fixed dark colour for each side, with
        // home and visitor differing.
        const CardColour fallback = team == kHome ? CardColour{0.5, 0, 0} : CardColour{0, 0, 0.5};
        return cardColourOf(card_.teams[static_cast<std::size_t>(team)].colour, fallback);
    }

    void fill(CardBox box, CardColour colour) { layout_.fills.push_back({box, colour}); }

    // Places a fitted text in its slot: centred up and down, aligned across.
    void place(const Fitted& fitted, CardBox slot, CardAlign align, bool bold, CardColour ink,
               CardColour back) {
        CardText text{fitted.text, {}, fitted.size, bold, align, ink, back, fitted.wrapped};
        // The width is capped at the slot so that alignment never moves x left of the slot. The
        // height is not capped, so a fallback text taller than its slot extends equally above and
        // below it.
        const double width = std::min(fitted.extent.width, slot.w);
        const double x = align == CardAlign::kLeft    ? slot.x
                         : align == CardAlign::kRight ? slot.x + slot.w - width
                                                      : slot.x + (slot.w - width) / 2;
        text.box = {x, slot.y + (slot.h - fitted.extent.height) / 2, width, fitted.extent.height};
        layout_.texts.push_back(std::move(text));
    }

    void header(double height) {
        // Only a focus team naming one of the two sides colours the header with that team. Any
        // other value gives the neutral panel.
        const bool teamHeader = card_.focusTeam == kVisitor || card_.focusTeam == kHome;
        const CardColour back = teamHeader ? teamColour(card_.focusTeam) : kPanel;
        fill({0, 0, w_, height}, back);
        // The headline gets 76% of the header height, starting 12% down. It shrinks from 64v to
        // 28u and may wrap onto two lines.
        const CardBox slot{margin_, height * 0.12, w_ - 2 * margin_, height * 0.76};
        place(fitText(measure_, {card_.headline}, true, slot, 64 * v_, 28 * u_, 2), slot,
              CardAlign::kCentre, true, readableOn(back), back);
    }

    void footer(double top, double height) {
        fill({0, top, w_, height}, kPanel);
        const CardBox slot{margin_, top + height * 0.1, w_ - 2 * margin_, height * 0.8};
        place(fitText(measure_, {card_.footer}, false, slot, 32 * u_, 18 * u_, 2), slot,
              CardAlign::kCentre, false, kSoftInk, kPanel);
    }

    double heroHeight() const {
        if (card_.hero.empty()) return 0;
        // A hero note adds a 60v row below the 130v name row.
        return (card_.heroNote.empty() ? 130 : 190) * v_;
    }

    double bandHeight() const { return 150 * v_; }
    double bandsHeight() const {
        // With scores, both teams' bands are stacked with a 16v gap between them. Without scores,
        // only the focus team's band is shown.
        return card_.showScore ? 2 * bandHeight() + 16 * v_ : bandHeight();
    }
    double figuresHeight() const { return card_.figures.empty() ? 0 : 70 * v_; }

    // Hero, bands and figures, then the lists in the room left; the whole centred when the lists
    // leave room over.
    void middle(double top, double bottom) {
        // At 1080×1080 with a footer, top is 178 and bottom is 968. A hero without a note (130),
        // two bands (316), figures (70) and two gaps (48) make fixed 564. That leaves 790 − 564 −
        // 24 = 202 for the lists.
        const double gap = 24 * v_;
        const double fixed = heroHeight() + bandsHeight() + figuresHeight() + 2 * gap;
        const double listRoom = std::max(0.0, bottom - top - fixed - gap);
        // listsHeight also sets listSize_ and listShort_, which lists() reads later, so it must
        // run before lists().
        const double listUsed = listsHeight(listRoom);
        // Leftover height is split evenly above and below, which centres a short block. A list
        // that uses all its room starts the block at top.
        double y = top + std::max(0.0, (bottom - top - fixed - listUsed - gap) / 2);
        if (!card_.hero.empty()) {
            hero(y);
            y += heroHeight() + gap;
        }
        if (card_.showScore) {
            band(kHome, y);
            band(kVisitor, y + bandHeight() + 16 * v_);
        } else {
            band(card_.focusTeam, y);
        }
        y += bandsHeight() + gap;
        if (!card_.figures.empty()) {
            const CardBox slot{margin_, y, w_ - 2 * margin_, figuresHeight()};
            place(fitText(measure_, {card_.figures}, false, slot, 34 * u_, 18 * u_, 2), slot,
                  CardAlign::kCentre, false, kSoftInk, kBackground);
            y += figuresHeight();
        }
        if (listUsed > 0) lists(y + gap, listUsed);
    }

    void hero(double y) {
        const double nameH = 130 * v_;
        const CardBox slot{margin_, y, w_ - 2 * margin_, nameH};
        place(fitText(measure_, card_.hero, true, slot, 88 * v_, 36 * u_, 2), slot,
              CardAlign::kCentre, true, kInk, kBackground);
        if (card_.heroNote.empty()) return;
        const CardBox note{margin_, y + nameH, w_ - 2 * margin_, 60 * v_};
        place(fitText(measure_, {card_.heroNote}, false, note, 36 * u_, 18 * u_, 2), note,
              CardAlign::kCentre, false, kSoftInk, kBackground);
    }

    void band(int team, double y) {
        // A focus team naming neither side draws no band, although bandsHeight still reserves the
        // band's height.
        if (team != kVisitor && team != kHome) return;
        const double height = bandHeight();
        const CardColour back = teamColour(team);
        const CardColour ink = readableOn(back);
        fill({0, y, w_, height}, back);
        const double pad = 18 * v_;
        double left = margin_;
        if (hasLogo_[static_cast<std::size_t>(team)]) {
            // The logo is a square inset by pad at top and bottom. At v_ 1, a 150 band gives a 114
            // square, and the names start 24u to its right.
            const double side = height - 2 * pad;
            layout_.logos.push_back({team, {left, y + pad, side, side}});
            left += side + 24 * u_;
        }
        double right = w_ - margin_;
        const CardTeam& shown = card_.teams[static_cast<std::size_t>(team)];
        if (card_.showScore) {
            const std::string score = std::to_string(shown.score);
            // The score is sized from the band rather than fitted, and its measured width
            // right-aligns it. The names get whatever width remains between the logo and the
            // score.
            const double size = std::min(height * 0.62, 112 * v_);
            const TextExtent e = measure_.measure(score, size, true, -1);
            const CardBox slot{right - e.width, y, e.width, height};
            place({score, e, size}, slot, CardAlign::kRight, true, ink, back);
            right -= e.width + 32 * u_;
        }
        const CardBox slot{left, y + pad / 2, right - left, height - pad};
        place(fitText(measure_, shown.names, true, slot, std::min(64 * v_, height * 0.42), 26 * u_,
                      2),
              slot, CardAlign::kLeft, true, ink, back);
    }

    // The list's columns: each team's scorers side by side (home first, as the bands), or a
    // line-up in one or two columns.
    std::vector<std::pair<int, std::vector<CardLine>>> columns() const {
        std::vector<std::pair<int, std::vector<CardLine>>> out;
        if (card_.kind == CardKind::kLineup) {
            const auto& lines = card_.lists[static_cast<std::size_t>(card_.focusTeam)];
            // A line-up stays in one column when it has at most 8 lines or the card is narrower
            // than 0.8 of its height. Otherwise it splits, with the first half taking the odd
            // line, so 11 lines become 6 and 5. Team -1 marks line-up columns, which get no colour
            // stripe or inset.
            if (lines.size() <= 8 || w_ < h_ * 0.8) return {{-1, lines}};
            const auto half = static_cast<std::ptrdiff_t>((lines.size() + 1) / 2);
            out.push_back({-1, {lines.begin(), lines.begin() + half}});
            out.push_back({-1, {lines.begin() + half, lines.end()}});
            return out;
        }
        // Both scorer columns are kept when only one side has lines, so home stays on the left.
        if (card_.lists[kHome].empty() && card_.lists[kVisitor].empty()) return {};
        out.push_back({kHome, card_.lists[kHome]});
        out.push_back({kVisitor, card_.lists[kVisitor]});
        return out;
    }

    double columnWidth(std::size_t count) const {
        // Callers reach this only with at least one column. Gutters of 40u sit between the columns
        // and none at the edges.
        const double gutter = 40 * u_;
        return (w_ - 2 * margin_ - gutter * static_cast<double>(count - 1)) /
               static_cast<double>(count);
    }

    // Whether every line of every column fits in room at size, each in its whole form or each
    // in its short one.
    bool listFits(double size, bool shortForms, double room) {
        const auto cols = columns();
        // 24u is taken off for the stripe inset that team columns receive in lists().
        const double width = columnWidth(cols.size()) - 24 * u_;
        // The height of "Ag", which has both an ascender and a descender, is used as the line
        // height for the whole list.
        const double line = measure_.measure("Ag", size, false, -1).height;
        for (const auto& [team, lines] : cols) {
            if (line * static_cast<double>(lines.size()) > room) return false;
            for (const CardLine& l : lines) {
                const std::string& text = shortForms ? l.shortText : l.text;
                if (measure_.measure(text, size, false, -1).width > width) return false;
            }
        }
        return true;
    }

    // The largest size at which the whole list fits in room, with whole names, else with short
    // ones (listShort_); 0 when none does.
    double listSize(double room) {
        if (columns().empty()) return 0;
        for (const bool shortForms : {false, true}) {
            // listShort_ keeps the last form tried. It stays true when no size fits at all, so
            // columnLines then uses the short texts.
            listShort_ = shortForms;
            for (double size = 38 * v_; size >= 20 * u_ - 0.01; size *= kShrink) {
                if (listFits(size, shortForms, room)) return size;
            }
        }
        return 0;
    }

    double listsHeight(double room) {
        listSize_ = listSize(room);
        if (listSize_ > 0) {
            const double line = measure_.measure("Ag", listSize_, false, -1).height;
            std::size_t most = 0;
            for (const auto& column : columns()) most = std::max(most, column.second.size());
            return line * static_cast<double>(most);
        }
        // When no size fits, the list takes the minimum size and the whole room. columnLines then
        // cuts it short with a final "and N more" line.
        listSize_ = 20 * u_;
        return columns().empty() ? 0 : room;
    }

    void lists(double top, double room) {
        const auto cols = columns();
        const double width = columnWidth(cols.size());
        const double line = measure_.measure("Ag", listSize_, false, -1).height;
        // fitting counts the whole lines the room holds, and the team stripe covers only those
        // rows.
        const auto fitting = static_cast<std::size_t>(std::max(0.0, std::floor(room / line)));
        for (std::size_t c = 0; c < cols.size(); ++c) {
            const auto& [team, lines] = cols[c];
            const double x = margin_ + static_cast<double>(c) * (width + 40 * u_);
            const double inset = team >= 0 ? 24 * u_ : 0;
            if (team >= 0 && !lines.empty())
                fill({x, top, 8 * u_, line * static_cast<double>(std::min(lines.size(), fitting))},
                     teamColour(team));
            const CardBox column{x + inset, top, width - inset, room};
            columnLines(lines, column, line, fitting);
        }
    }

    // The lines that fit, the last of them "and N more" when some do not.
    void columnLines(const std::vector<CardLine>& lines, CardBox column, double line,
                     std::size_t fitting) {
        // When lines overflow, the last fitting row goes to the summary, so 10 lines with room for
        // 6 show 5 followed by "and 5 more".
        const std::size_t shown = lines.size() <= fitting ? lines.size() : fitting - 1;
        for (std::size_t i = 0; i < shown && i < lines.size(); ++i) {
            const CardBox slot{column.x, column.y + line * static_cast<double>(i), column.w, line};
            // Every line at the list's size in the list's form; smaller only when no size suited
            // the whole list.
            const std::vector<std::string> forms = {listShort_ ? lines[i].shortText
                                                               : lines[i].text};
            // Equal bounds try only listSize_. A line that still does not fit comes back from the
            // fallback marked wrapped, and its short text is then shrunk toward 12u on one line.
            Fitted fitted = fitText(measure_, forms, false, slot, listSize_, listSize_, 1);
            if (fitted.wrapped)
                fitted =
                    fitText(measure_, {lines[i].shortText}, false, slot, listSize_, 12 * u_, 1);
            place(fitted, slot, CardAlign::kLeft, false, kInk, kBackground);
        }
        if (shown >= lines.size() || fitting == 0) return;
        const CardBox slot{column.x, column.y + line * static_cast<double>(shown), column.w, line};
        // The summary may shrink to 80% of the list size to stay on its single row.
        place(fitText(measure_, {"and " + std::to_string(lines.size() - shown) + " more"}, false,
                      slot, listSize_, listSize_ * 0.8, 1),
              slot, CardAlign::kLeft, false, kSoftInk, kBackground);
    }

    const CardContent& card_;
    TextMeasure& measure_;
    std::array<bool, 2> hasLogo_;
    CardLayout layout_;
    double w_ = 0, h_ = 0, u_ = 1, v_ = 1, margin_ = 0;
    double listSize_ = 0;
    bool listShort_ = false;
};

}  // namespace

CardColour cardColourOf(const std::string& hex, CardColour fallback) {
    // Only "#" followed by six hex digits parses, with each pair divided by 255. For example,
    // "#ff8000" gives 1, 128/255 ≈ 0.502 and 0.
    if (hex.size() != 7 || hex[0] != '#') return fallback;
    std::array<double, 3> rgb{};
    for (std::size_t i = 0; i < 3; ++i) {
        const int high = hexDigit(hex[1 + 2 * i]);
        const int low = hexDigit(hex[2 + 2 * i]);
        if (high < 0 || low < 0) return fallback;
        rgb[i] = (high * 16 + low) / 255.0;
    }
    return {rgb[0], rgb[1], rgb[2]};
}

double contrastRatio(CardColour a, CardColour b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The lighter luminance goes over the darker, with 0.05 added to each, so black on white gives
    // 1.05 / 0.05 = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

CardColour readableOn(CardColour back) {
    const CardColour black{0, 0, 0};
    const CardColour white{1, 1, 1};
    // A tie picks black.
    return contrastRatio(black, back) >= contrastRatio(white, back) ? black : white;
}

CardLayout layOutCard(const CardContent& card, CardSize size, TextMeasure& measure,
                      std::array<bool, 2> hasLogo) {
    return CardBuilder(card, size, measure, hasLogo).build();
}

}  // namespace kelvo
