#pragma once

#include <string>
#include <vector>

#include "pages/game_snapshot.h"

namespace kelvo::push {

// One moment as an alert: what it says and who asked to hear of it.
struct Alert {
    unsigned kind = 0;    // a KindBit
    unsigned teams = 0;   // the TeamBits it concerns: the scorer's team for a goal, else both
    bool urgent = false;  // a goal: the push service wakes the phone at once
    std::string title;    // "GOAL · Hollin Larks 2–0"
    std::string body;     // "Owen Marsh 68'"
};

// The alerts of the snapshot's new moments, oldest first, in the words of the game's facts.
// Cards and corrections are no alerts.
std::vector<Alert> alertsOf(const GameSnapshot& snapshot);

// The message a service worker shows, as JSON under kMaxPayloadBytes:
// {"title","body","tag","url","icon"}; tag: the game's, so that a new alert replaces the last.
constexpr std::size_t kMaxPayloadBytes = 3000;
std::string alertPayload(const Alert& alert, const std::string& tag, const std::string& page);

}  // namespace kelvo::push
