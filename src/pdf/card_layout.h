#pragma once

#include <array>
#include <string>
#include <vector>

#include "pdf/score_card.h"

namespace kelvo {

struct CardColour {
    double r = 0, g = 0, b = 0;
    friend bool operator==(const CardColour&, const CardColour&) = default;
};

// "#rrggbb"; fallback for anything else.
CardColour cardColourOf(const std::string& hex, CardColour fallback);
// The WCAG contrast ratio of two colours, 1 to 21.
double contrastRatio(CardColour a, CardColour b);
// White or black, whichever reads better on back (at least 4.5:1 on any colour).
CardColour readableOn(CardColour back);

struct CardBox {
    double x = 0, y = 0, w = 0, h = 0;
};

enum class CardAlign { kLeft, kCentre, kRight };

// One text as drawn: its box is the text's own extent, wrapped at the box's width.
struct CardText {
    std::string text;
    CardBox box;
    double size = 0;  // pixels
    bool bold = false;
    CardAlign align = CardAlign::kLeft;
    CardColour ink;
    CardColour back;       // the colour under it
    bool wrapped = false;  // set wrapped at the box's width, else on one line
};

struct CardFill {
    CardBox box;
    CardColour colour;
};

struct CardLogo {
    int team = 0;
    CardBox box;
};

// A card's shapes and texts, placed; drawn as they stand, and checked by tests without drawing.
struct CardLayout {
    CardSize size;
    CardColour background;
    std::vector<CardFill> fills;
    std::vector<CardText> texts;
    std::vector<CardLogo> logos;
};

struct TextExtent {
    double width = 0;
    double height = 0;
    int lines = 1;
};

// Measures texts as they will be drawn; the layout asks, the renderer answers with its fonts.
class TextMeasure {
public:
    virtual ~TextMeasure() = default;
    // The text set at size, wrapped at width when width > 0.
    virtual TextExtent measure(const std::string& text, double size, bool bold, double width) = 0;
};

// Lays the card out at size; hasLogo: which teams' logos are drawn ([kVisitor], [kHome]).
// A text never clips: it shrinks, then wraps, then falls back on a shorter form.
CardLayout layOutCard(const CardContent& card, CardSize size, TextMeasure& measure,
                      std::array<bool, 2> hasLogo = {});

}  // namespace kelvo
