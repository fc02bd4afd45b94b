#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo::push {

// The teams and the kinds of moment a fan asked to hear of, as bits.
enum TeamBit : unsigned { kVisitorBit = 1, kHomeBit = 2 };
enum KindBit : unsigned { kGoalBit = 1, kStartBit = 2, kEndBit = 4, kFinalBit = 8 };

// One browser's push subscription for one game: one row of the store per endpoint.
struct Subscription {
    std::string endpoint;
    std::string p256dh;  // the browser's public key, base64url as it sent it
    std::string auth;    // its authentication secret, base64url
    std::string game;    // the game's id on a wall; "" for the one game
    unsigned teams = 0;
    unsigned kinds = 0;
    std::string page;  // the game's page, which a tap on the alert opens

    bool operator==(const Subscription&) const = default;
};

// "goal", "start", "end", "final"; 0 for any other word.
unsigned kindBit(std::string_view word);
// "V", "H"; 0 for any other.
unsigned teamBit(std::string_view word);

}  // namespace kelvo::push
