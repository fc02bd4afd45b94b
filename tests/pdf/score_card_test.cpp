/*
 * Checks the score-card module. hasCard says which cards a loaded snapshot offers, cardContent
 * gives their texts, scoreCardLayout places texts, fills and logos, and scoreCardPng renders the
 * card. The tests load the games in cardGames as snapshots and build requests with card or
 * everyCard. Layouts go through expectSoundLayout, which checks containment, overlap, background
 * and contrast. Tests that draw or measure need the cairo-backed renderer and are skipped when
 * scoreCardsAvailable is false.
 */
#include "pdf/score_card.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "files/file_system.h"
#include "load_snapshot.h"
#include "pdf/card_png.h"
#include "temp_dir.h"

namespace kelvo {
namespace {

struct CardGame {
    const char* name;
    std::string path;
};

// The list is a function-local static built once, so every call returns the same vector and
// iterators taken from separate calls can be compared.
const std::vector<CardGame>& cardGames() {
    static const std::vector<CardGame> games = {
        {"sample", test::sampleGame()},
        {"long names", KELVO_TEST_DATA "/cards/long_names.xml"},
        {"field hockey", KELVO_TEST_DATA "/field_hockey_quarters.xml"},
        {"overtime", KELVO_TEST_DATA "/overtime_final.xml"},
        {"no goals", KELVO_TEST_DATA "/cards/no_goals.xml"},
        {"greek and cyrillic", KELVO_TEST_DATA "/cards/greek_cyrillic.xml"},
        {"accents", KELVO_TEST_DATA "/cards/latin_accents.xml"},
    };
    return games;
}

// Dark team colours (the viewer's), then light ones.
const std::array<std::array<std::string, 2>, 2> kColourSets = {{{"", ""}, {"#f5d90a", "#e0f2fe"}}};

// Returns true only when the boxes share more than half a point in both directions. For example, a
// box from x 0 to 10 and one starting at 9.6 share 0.4 and count as apart.
bool overlaps(const CardBox& a, const CardBox& b) {
    constexpr double kSlack = 0.5;
    return a.x + a.w > b.x + kSlack && b.x + b.w > a.x + kSlack && a.y + a.h > b.y + kSlack &&
           b.y + b.h > a.y + kSlack;
}

// Lets the inner box stick out by up to half a point on any side.
bool inside(const CardBox& inner, const CardBox& outer) {
    constexpr double kSlack = 0.5;
    return inner.x >= outer.x - kSlack && inner.y >= outer.y - kSlack &&
           inner.x + inner.w <= outer.x + outer.w + kSlack &&
           inner.y + inner.h <= outer.y + outer.h + kSlack;
}

// The colour drawn under the middle of the box: the last fill there, else the background.
CardColour colourUnder(const CardLayout& layout, const CardBox& box) {
    // Only the centre point is tested, with inclusive edges. Fills are walked in drawing order, so
    // a later fill covering the point replaces an earlier one.
    const double x = box.x + box.w / 2;
    const double y = box.y + box.h / 2;
    CardColour under = layout.background;
    for (const CardFill& fill : layout.fills) {
        if (x >= fill.box.x && x <= fill.box.x + fill.box.w && y >= fill.box.y &&
            y <= fill.box.y + fill.box.h)
            under = fill.colour;
    }
    return under;
}

// No text or logo outside the card or over another; every text readable on what lies under it.
void expectSoundLayout(const CardLayout& layout, const std::string& what) {
    const CardBox card{0, 0, static_cast<double>(layout.size.width),
                       static_cast<double>(layout.size.height)};
    std::vector<CardBox> boxes;
    for (const CardText& text : layout.texts) {
        // Each text must lie on the card and have a positive width. It must also name as its back
        // colour the one actually under its centre, and reach a contrast ratio of at least 4.5
        // against it.
        EXPECT_TRUE(inside(text.box, card)) << what << ": \"" << text.text << "\" outside";
        EXPECT_GT(text.box.w, 0) << what << ": \"" << text.text << "\"";
        const CardColour under = colourUnder(layout, text.box);
        EXPECT_EQ(under, text.back) << what << ": \"" << text.text << "\" drawn on another colour";
        EXPECT_GE(contrastRatio(text.ink, under), 4.5) << what << ": \"" << text.text << "\"";
        boxes.push_back(text.box);
    }
    for (const CardLogo& logo : layout.logos) {
        EXPECT_TRUE(inside(logo.box, card)) << what << ": a logo outside";
        boxes.push_back(logo.box);
    }
    // Texts and logos share one list, so every pair among all of them is checked once.
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j)
            EXPECT_FALSE(overlaps(boxes[i], boxes[j])) << what << ": boxes " << i << " and " << j;
    }
}

// Reads the four bytes from position at as an unsigned big-endian number; the caller must make
// sure those bytes exist.
std::uint32_t bigEndian(const std::string& bytes, std::size_t at) {
    std::uint32_t value = 0;
    for (std::size_t i = 0; i < 4; ++i)
        value = value << 8 | static_cast<unsigned char>(bytes[at + i]);
    return value;
}

// Width and height from the PNG's header.
std::pair<int, int> pngSize(const std::string& png) {
    // A PNG starts with an eight-byte signature, whose bytes 1 to 3 spell PNG, then the IHDR
    // chunk's length and type. Width therefore sits at byte 16 and height at byte 20. Input
    // shorter than 24 bytes or without the mark gives 0 by 0, which fails the size check.
    if (png.size() < 24 || png.compare(1, 3, "PNG") != 0) return {0, 0};
    return {static_cast<int>(bigEndian(png, 16)), static_cast<int>(bigEndian(png, 20))};
}

// Number and size fall back to 0 and kDefaultCardSize; the team field keeps the CardRequest
// default.
CardRequest card(CardKind kind, int number = 0, CardSize size = kDefaultCardSize) {
    CardRequest request;
    request.kind = kind;
    request.number = number;
    request.size = size;
    return request;
}

std::vector<CardRequest> everyCard() {
    std::vector<CardRequest> requests;
    for (const CardKind kind : kCardKinds) {
        for (const CardSize size : kCardSizes) {
            for (const int team : {kHome, kVisitor}) {
                // Only line-up cards are requested for each team; every other kind is requested
                // once, for the home team.
                if (kind != CardKind::kLineup && team == kVisitor) continue;
                CardRequest request;
                request.kind = kind;
                request.size = size;
                request.team = team;
                requests.push_back(request);
            }
        }
    }
    return requests;
}

// Every kind the game has, in every size, over dark and light team colours: the picture has the
// size asked, and its layout keeps every text on the card, apart and readable.
TEST(ScoreCardTest, EveryKindAndSizeLaysOutSoundly) {
    if (!scoreCardsAvailable()) GTEST_SKIP() << "no cairo";
    for (const CardGame& game : cardGames()) {
        const SnapshotPtr snapshot = test::loadSnapshot(game.path);
        ASSERT_TRUE(snapshot) << game.name;
        // request is a copy, so setting its colours below does not change the list.
        for (CardRequest request : everyCard()) {
            // Cards the game does not offer are skipped, so each game tests only the kinds it has.
            if (!hasCard(*snapshot, request)) continue;
            for (std::size_t c = 0; c < kColourSets.size(); ++c) {
                request.colours = kColourSets[c];
                const std::string what = std::string(game.name) + " " + cardKindName(request.kind) +
                                         " " + cardSizeName(request.size) +
                                         (c ? " light" : " dark");
                expectSoundLayout(scoreCardLayout(*snapshot, request), what);
                // Only the first, dark colour set is also rendered, and the PNG header must give
                // the requested width and height.
                if (c != 0) continue;
                std::string png;
                ASSERT_TRUE(scoreCardPng(*snapshot, request, png)) << what;
                EXPECT_EQ(pngSize(png), std::make_pair(request.size.width, request.size.height))
                    << what;
            }
        }
    }
}

// Which cards each game has: a final only when it is over, a goal only after one, a line-up only
// where the file gives one.
TEST(ScoreCardTest, CardsTheGameHas) {
    const struct {
        const char* game;
        std::vector<CardKind> has;
        std::vector<CardKind> hasNot;
    } cases[] = {
        {"sample", {CardKind::kFinal, CardKind::kGoal, CardKind::kPeriod, CardKind::kLineup}, {}},
        {"no goals",
         {CardKind::kScore, CardKind::kPeriod, CardKind::kLineup},
         {CardKind::kFinal, CardKind::kGoal}},
    };
    for (const auto& c : cases) {
        // Each case's game name must match an entry in cardGames, because the found iterator is
        // dereferenced without a check.
        const auto game =
            std::find_if(cardGames().begin(), cardGames().end(),
                         [&](const CardGame& g) { return g.name == std::string(c.game); });
        const SnapshotPtr snapshot = test::loadSnapshot(game->path);
        ASSERT_TRUE(snapshot);
        for (const CardKind kind : c.has)
            EXPECT_TRUE(hasCard(*snapshot, card(kind))) << c.game << " " << cardKindName(kind);
        for (const CardKind kind : c.hasNot)
            EXPECT_FALSE(hasCard(*snapshot, card(kind))) << c.game << " " << cardKindName(kind);
    }
}

// The texts come from the game's facts, in the sport's words.
TEST(ScoreCardTest, TextsInTheSportsWords) {
    const SnapshotPtr hockey = test::loadSnapshot(KELVO_TEST_DATA "/field_hockey_quarters.xml");
    const SnapshotPtr overtime = test::loadSnapshot(KELVO_TEST_DATA "/overtime_final.xml");
    const SnapshotPtr sample = test::loadSnapshot(test::sampleGame());
    const SnapshotPtr live = test::loadSnapshot(KELVO_TEST_DATA "/cards/no_goals.xml");
    ASSERT_TRUE(hockey && overtime && sample && live);

    // Field hockey counts quarters, so period 1 reads as the end of the 1st quarter and period 2
    // as half-time, with three goals scored by then.
    const CardContent final = cardContent(*hockey, card(CardKind::kFinal));
    EXPECT_EQ(final.headline, "Final");
    EXPECT_NE(final.figures.find("Penalty corners"), std::string::npos) << final.figures;
    EXPECT_EQ(cardContent(*hockey, card(CardKind::kPeriod, 1)).headline, "End of 1st quarter");
    const CardContent half = cardContent(*hockey, card(CardKind::kPeriod, 2));
    EXPECT_EQ(half.headline, "Half-time");
    EXPECT_EQ(half.teams[kHome].score + half.teams[kVisitor].score, 3);
    EXPECT_EQ(cardContent(*overtime, card(CardKind::kFinal)).headline, "Final (OT)");
    EXPECT_EQ(cardContent(*live, card(CardKind::kScore)).headline, "2nd half \u00b7 62'");

    // For goal 4 of the sample, the hero is the scorer, the note says penalty and home's score
    // stands at 4 after it. Without a number the card shows another goal, with its assists as the
    // note.
    const CardContent goal = cardContent(*sample, card(CardKind::kGoal, 4));
    EXPECT_EQ(goal.headline, "Goal \u00b7 59'");
    ASSERT_FALSE(goal.hero.empty());
    EXPECT_EQ(goal.hero.front(), "Nadia Brisk");
    EXPECT_EQ(goal.heroNote, "penalty");
    EXPECT_EQ(goal.teams[kHome].score, 4);
    const CardContent last = cardContent(*sample, card(CardKind::kGoal));
    EXPECT_EQ(last.hero.front(), "Lotte Amsel");
    EXPECT_EQ(last.heroNote, "Assisted by Perri Gale and Hanne Duval");

    const CardContent scorers = cardContent(*sample, card(CardKind::kFinal));
    ASSERT_FALSE(scorers.lists[kHome].empty());
    // Home's scorer list gives each player's name followed by the minutes of that player's goals.
    EXPECT_EQ(scorers.lists[kHome].front().text, "Ann Lee 30', 51', 79'");
}

// A name too long for its band shrinks, then wraps, then gives way to the short name: whatever
// is shown is one of the team's names, whole.
TEST(ScoreCardTest, LongNamesFallBackInsteadOfClipping) {
    if (!scoreCardsAvailable()) GTEST_SKIP() << "no cairo";
    const SnapshotPtr snapshot = test::loadSnapshot(KELVO_TEST_DATA "/cards/long_names.xml");
    ASSERT_TRUE(snapshot);
    const CardContent content = cardContent(*snapshot, card(CardKind::kFinal));
    // At every size, each team's band must show one of its names exactly as cardContent lists
    // them, so a shortened or clipped name would not match.
    for (const CardSize size : kCardSizes) {
        const CardLayout layout = scoreCardLayout(*snapshot, card(CardKind::kFinal, 0, size));
        for (const int team : {kVisitor, kHome}) {
            const auto& names = content.teams[static_cast<std::size_t>(team)].names;
            const bool shown =
                std::any_of(layout.texts.begin(), layout.texts.end(), [&](const CardText& text) {
                    return std::find(names.begin(), names.end(), text.text) != names.end();
                });
            EXPECT_TRUE(shown) << cardSizeName(size) << " team " << team;
        }
    }
}

// Logos from a folder by the team's code take their place in the team's band.
TEST(ScoreCardTest, LogosFromTheFolder) {
    if (!scoreCardsAvailable()) GTEST_SKIP() << "no cairo";
    const SnapshotPtr snapshot = test::loadSnapshot(test::sampleGame());
    ASSERT_TRUE(snapshot);
    const test::TempDir logos;
    std::string png;
    // Any PNG can serve as a logo, so a rendered score card is saved as HOL.png in a temporary
    // folder. Exactly one logo is then found, and it belongs to the home team.
    ASSERT_TRUE(scoreCardPng(*snapshot, card(CardKind::kScore, 0, {1200, 630}), png));
    ASSERT_TRUE(writeOutputFile(logos.file("HOL.png"), png));
    CardRequest request = card(CardKind::kFinal);
    request.logoFolder = logos.path().string();
    const CardLayout layout = scoreCardLayout(*snapshot, request);
    ASSERT_EQ(layout.logos.size(), 1u);
    EXPECT_EQ(layout.logos.front().team, kHome);
    expectSoundLayout(layout, "with a logo");
    std::string drawn;
    // Drawing the card with the logo must also succeed.
    EXPECT_TRUE(scoreCardPng(*snapshot, request, drawn));
}

TEST(ScoreCardTest, NoSuchCardIsRefused) {
    const SnapshotPtr snapshot = test::loadSnapshot(KELVO_TEST_DATA "/cards/no_goals.xml");
    ASSERT_TRUE(snapshot);
    // png starts non-empty to show that a refused request clears it. The status is checked only
    // when the renderer is available.
    std::string png = "old";
    const CardResult result = scoreCardPng(*snapshot, card(CardKind::kGoal), png);
    EXPECT_FALSE(result);
    EXPECT_TRUE(png.empty());
    if (scoreCardsAvailable()) {
        EXPECT_EQ(result.status, CardResult::Status::kNoSuchCard);
    }
}

}  // namespace
}  // namespace kelvo
