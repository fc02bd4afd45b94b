/*
 * Turns a game snapshot's moments into push alerts, and an alert into the JSON a service worker
 * shows. alertsOf passes the moments in order through alertOf, which picks kind, teams, title and
 * body by moment type and returns nothing for types that make no alert; goals go through
 * goalAlert, the only alerts marked urgent or addressed to one team's bit. alertPayload cuts each
 * text to a byte limit on a UTF-8 character boundary before serialising.
 */
#include "push/alerts.h"

#include <nlohmann/json.hpp>

#include "push/subscription.h"

namespace kelvo::push {

namespace {

constexpr const char* kDash = "\u2013";
constexpr const char* kDot = " \u00b7 ";
constexpr std::size_t kMaxTextBytes = 300;
constexpr std::size_t kMaxPageBytes = 1024;

// Any team other than kHome maps to the visitor bit.
unsigned bitOfTeam(int team) {
    return team == kHome ? kHomeBit : kVisitorBit;
}

// Visitor first, home last, score between: visitor 1 and home 2 read "<visitor> 1–2 <home>".
std::string scoreLine(const GameFacts& facts, const MomentScore& score) {
    return facts.teams[kVisitor].name + " " + std::to_string(score.visitor) + kDash +
           std::to_string(score.home) + " " + facts.teams[kHome].name;
}

std::string teamsLine(const GameFacts& facts) {
    return facts.teams[kVisitor].name + " " + kDash + " " + facts.teams[kHome].name;
}

// The scoring team's goals come first: a home goal at visitor 1, home 2 gives a title ending
// "2–1". A missing score falls back to a default MomentScore, and without a player the body is the
// minute alone.
Alert goalAlert(const GameFacts& facts, const Moment& m) {
    const MomentScore score = m.score.value_or(MomentScore{});
    const bool home = m.team == kHome;
    const int own = home ? score.home : score.visitor;
    const int other = home ? score.visitor : score.home;
    Alert alert{kGoalBit, bitOfTeam(m.team), true, {}, {}};
    alert.title = std::string("GOAL") + kDot + facts.teams[home ? kHome : kVisitor].name + " " +
                  std::to_string(own) + kDash + std::to_string(other);
    alert.body = m.player ? m.player->name + " " + m.minute : m.minute;
    return alert;
}

std::optional<Alert> alertOf(const GameFacts& facts, const Moment& m) {
    const unsigned both = kVisitorBit | kHomeBit;
    switch (m.type) {
        case MomentType::Goal:
            return goalAlert(facts, m);
        case MomentType::PeriodStart:
            // The first period reads KICK-OFF, any later one UNDER WAY.
            return Alert{
                kStartBit, both, false,
                (m.period == 1 ? "KICK-OFF" : "UNDER WAY") + std::string(kDot) + teamsLine(facts),
                m.periodName + " period under way"};
        case MomentType::PeriodEnd:
            return Alert{
                kEndBit, both, false,
                "END OF " + m.periodName + kDot + scoreLine(facts, m.score.value_or(MomentScore{})),
                m.periodName + " period over"};
        case MomentType::Final:
            return Alert{
                kFinalBit, both, false,
                std::string("FULL TIME") + kDot + scoreLine(facts, m.score.value_or(MomentScore{})),
                facts.caption};
        case MomentType::Card:
        // Cards and corrections, like any type not handled above, give no alert.
        case MomentType::Correction:
            break;
    }
    return std::nullopt;
}

// At most limit bytes, cut before a UTF-8 character that would not fit whole.
std::string cut(const std::string& text, std::size_t limit) {
    if (text.size() <= limit) return text;
    std::size_t end = limit;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

}  // namespace

std::vector<Alert> alertsOf(const GameSnapshot& snapshot) {
    std::vector<Alert> alerts;
    for (const Moment& moment : snapshot.moments) {
        if (std::optional<Alert> alert = alertOf(snapshot.facts, moment))
            alerts.push_back(std::move(*alert));
    }
    return alerts;
}

std::string alertPayload(const Alert& alert, const std::string& tag, const std::string& page) {
    const std::string url = cut(page, kMaxPageBytes);
    nlohmann::json json = {{"title", cut(alert.title, kMaxTextBytes)},
                           {"body", cut(alert.body, kMaxTextBytes)},
                           {"tag", cut(tag, kMaxTextBytes)},
                           {"url", url}};
    // The icon is sent only when the page URL ends in '/', as favicon.svg under it.
    if (url.ends_with('/')) json["icon"] = url + "favicon.svg";
    // Texts that were not UTF-8 come out replaced, never as an exception.
    return json.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace kelvo::push
