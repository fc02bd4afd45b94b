/*
 * Names card kinds and sizes as text and works out which cards a game snapshot can supply.
 * cardNumber resolves a request's number against the goals recorded and the periods ended, and
 * hasCard tests that result. momentCards maps snapshot moments to cards with file names, while
 * cardsSoFar lists every card the game has reached. Both take goal counts from
 * snapshot.facts.goals and period counts from periodsEnded.
 */
#include "pages/score_cards.h"

#include <algorithm>
#include <charconv>

namespace kelvo {

namespace {

// Indexed by the CardKind value, so this order must follow the enum's order.
constexpr std::array<const char*, 5> kKindNames = {"final", "score", "goal", "period", "lineup"};

// The periods whose end the game has passed: every one before the current, and the current one
// once it ended.
int periodsEnded(const GameState& state) {
    const bool ended = state.phase == GamePhase::EndOfPeriod || state.phase == GamePhase::Final;
    // With period 2 still running this gives 1; at the end of period 2 it gives 2, or endedPeriod
    // if that is higher.
    return ended ? std::max(state.period, state.endedPeriod) : std::max(0, state.period - 1);
}

// Keeps only digits and '+', so "45+2'" becomes "45+2"; a minute with neither becomes "0".
std::string minuteForFile(std::string_view minute) {
    std::string name;
    for (const char c : minute) {
        if ((c >= '0' && c <= '9') || c == '+') name += c;
    }
    return name.empty() ? "0" : name;
}

CardRequest requestFor(CardKind kind, int number) {
    CardRequest request;
    request.kind = kind;
    request.number = number;
    return request;
}

MomentCard goalCard(const GameSnapshot& snapshot, int number) {
    const std::string minute =
        minuteForFile(snapshot.facts.goals[static_cast<std::size_t>(number - 1)].minute);
    return {requestFor(CardKind::kGoal, number),
            "goal-" + std::to_string(number) + "-" + minute + ".png"};
}

MomentCard periodCard(int period) {
    return {requestFor(CardKind::kPeriod, period), "period-" + std::to_string(period) + ".png"};
}

MomentCard finalCard() {
    return {requestFor(CardKind::kFinal, 0), "final.png"};
}

}  // namespace

const char* cardKindName(CardKind kind) {
    return kKindNames[static_cast<std::size_t>(kind)];
}

std::optional<CardKind> cardKindNamed(std::string_view name) {
    for (const CardKind kind : kCardKinds) {
        if (name == cardKindName(kind)) return kind;
    }
    return std::nullopt;
}

std::string cardSizeName(CardSize size) {
    return std::to_string(size.width) + "x" + std::to_string(size.height);
}

std::optional<CardSize> cardSizeNamed(std::string_view name) {
    for (const CardSize size : kCardSizes) {
        if (name == cardSizeName(size)) return size;
    }
    return std::nullopt;
}

int cardNumber(const GameSnapshot& snapshot, const CardRequest& request) {
    const int goals = static_cast<int>(snapshot.facts.goals.size());
    switch (request.kind) {
        case CardKind::kGoal:
            // Number 0 means the latest goal; with 3 goals, 0 gives 3, 2 gives 2 and 5 gives 0,
            // meaning no card.
            if (request.number == 0) return goals;
            return request.number <= goals ? request.number : 0;
        case CardKind::kPeriod: {
            const int ended = periodsEnded(snapshot.state);
            if (request.number == 0) return ended;
            return request.number <= ended ? request.number : 0;
        }
        case CardKind::kFinal:
            return snapshot.state.phase == GamePhase::Final ? 1 : 0;
        case CardKind::kLineup:
            // Only team 0 or 1 with a line-up given has a card.
            return request.team >= 0 && request.team < 2 &&
                           snapshot.lineups.teams[static_cast<std::size_t>(request.team)].given()
                       ? 1
                       : 0;
        case CardKind::kScore:
            // A score card is always available.
            return 1;
    }
    return 0;
}

bool hasCard(const GameSnapshot& snapshot, const CardRequest& request) {
    return cardNumber(snapshot, request) > 0;
}

std::vector<MomentCard> momentCards(const GameSnapshot& snapshot) {
    const int goals = static_cast<int>(snapshot.facts.goals.size());
    // The end of the last period comes with the final: the final's card tells it.
    const auto endsWithTheFinal = [&](const Moment& end) {
        return std::ranges::any_of(snapshot.moments, [&](const Moment& m) {
            return m.type == MomentType::Final && m.period == end.period;
        });
    };
    std::vector<MomentCard> cards;
    for (const Moment& moment : snapshot.moments) {
        if (moment.type == MomentType::Goal && moment.score) {
            // The goal number is the running total of the moment's score: visitor 1 and home 1
            // make it the second goal; totals outside 1 to goals add nothing.
            const int number = moment.score->visitor + moment.score->home;
            if (number >= 1 && number <= goals) cards.push_back(goalCard(snapshot, number));
        } else if (moment.type == MomentType::PeriodEnd && moment.period > 0 &&
                   !endsWithTheFinal(moment)) {
            cards.push_back(periodCard(moment.period));
        } else if (moment.type == MomentType::Final) {
            cards.push_back(finalCard());
        }
    }
    return cards;
}

std::vector<MomentCard> cardsSoFar(const GameSnapshot& snapshot) {
    std::vector<MomentCard> cards;
    const int goals = static_cast<int>(snapshot.facts.goals.size());
    // Unlike momentCards, the last ended period is listed here even when the game is final, so its
    // period card and the final card both appear.
    for (int number = 1; number <= goals; ++number) cards.push_back(goalCard(snapshot, number));
    const int ended = periodsEnded(snapshot.state);
    for (int period = 1; period <= ended; ++period) cards.push_back(periodCard(period));
    if (snapshot.state.phase == GamePhase::Final) cards.push_back(finalCard());
    return cards;
}

}  // namespace kelvo
