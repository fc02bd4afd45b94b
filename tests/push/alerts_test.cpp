/*
 * Checks how a game snapshot's moments become push alerts, and how an alert is packed into the
 * JSON a service worker receives. The helpers put one moment at a time into a snapshot with fixed
 * team names and caption. alertsOf must then give one alert for a goal or period moment and none
 * for a card. Each alert carries the kind bit and team bits that subscriptions are matched on, an
 * urgency flag, and a title and body built from the snapshot's names.
 */
#include "push/alerts.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "push/subscription.h"

namespace kelvo::push {
namespace {

// Builds a second-period goal whose score is given visitor first, then home. An empty scorer
// leaves the player unset, so the alert body is the minute alone.
Moment goal(int team, const char* scorer, const char* minute, int visitor, int home) {
    Moment m;
    m.type = MomentType::Goal;
    m.team = team;
    m.period = 2;
    m.periodName = "2nd";
    m.minute = minute;
    if (*scorer) m.player = MomentPerson{"9", scorer};
    m.score = MomentScore{visitor, home};
    return m;
}

// Every type except a period start gets a score of 1 (visitor) to 2 (home), which the end and
// full-time titles print.
Moment period(MomentType type, int number, const char* name) {
    Moment m;
    m.type = type;
    m.period = number;
    m.periodName = name;
    if (type != MomentType::PeriodStart) m.score = MomentScore{1, 2};
    return m;
}

// Both team names and the caption are set because titles and the full-time body are built from
// them.
GameSnapshot snapshotWith(std::vector<Moment> moments) {
    GameSnapshot snapshot;
    snapshot.facts.teams[kVisitor].name = "Ashby Rovers";
    snapshot.facts.teams[kHome].name = "Hollin Larks";
    snapshot.facts.caption = "Ashby Rovers vs Hollin Larks, 3/14/2026 at Hollin Park";
    snapshot.moments = std::move(moments);
    return snapshot;
}

// One expected alert: kind and teams are the bit masks that subscriptions match on.
struct AlertCase {
    Moment moment;
    unsigned kind;
    unsigned teams;
    bool urgent;
    const char* title;
    const char* body;
};

// A goal is urgent, goes only to the scoring team and leads with that team's score. A home goal at
// 0 to 2 reads Hollin Larks 2–0, and a visitor goal at 1 to 2 reads Ashby Rovers 1–2. Period
// moments go to both teams. The first start reads KICK-OFF and a later one UNDER WAY, and full
// time uses the caption as its body.
TEST(Alerts, TellEachMomentInTheFactsWords) {
    const unsigned both = kVisitorBit | kHomeBit;
    const AlertCase cases[] = {
        {goal(kHome, "Owen Marsh", "68'", 0, 2), kGoalBit, kHomeBit, true,
         "GOAL \u00b7 Hollin Larks 2\u20130", "Owen Marsh 68'"},
        {goal(kVisitor, "Nora Pelling", "90+2'", 1, 2), kGoalBit, kVisitorBit, true,
         "GOAL \u00b7 Ashby Rovers 1\u20132", "Nora Pelling 90+2'"},
        {goal(kVisitor, "", "12'", 1, 0), kGoalBit, kVisitorBit, true,
         "GOAL \u00b7 Ashby Rovers 1\u20130", "12'"},
        {period(MomentType::PeriodStart, 1, "1st"), kStartBit, both, false,
         "KICK-OFF \u00b7 Ashby Rovers \u2013 Hollin Larks", "1st period under way"},
        {period(MomentType::PeriodStart, 2, "2nd"), kStartBit, both, false,
         "UNDER WAY \u00b7 Ashby Rovers \u2013 Hollin Larks", "2nd period under way"},
        {period(MomentType::PeriodEnd, 1, "1st"), kEndBit, both, false,
         "END OF 1st \u00b7 Ashby Rovers 1\u20132 Hollin Larks", "1st period over"},
        {period(MomentType::Final, 2, "2nd"), kFinalBit, both, false,
         "FULL TIME \u00b7 Ashby Rovers 1\u20132 Hollin Larks",
         "Ashby Rovers vs Hollin Larks, 3/14/2026 at Hollin Park"},
    };
    for (const AlertCase& c : cases) {
        const std::vector<Alert> alerts = alertsOf(snapshotWith({c.moment}));
        ASSERT_EQ(alerts.size(), 1u) << c.title;
        EXPECT_EQ(alerts[0].kind, c.kind) << c.title;
        EXPECT_EQ(alerts[0].teams, c.teams) << c.title;
        EXPECT_EQ(alerts[0].urgent, c.urgent) << c.title;
        EXPECT_EQ(alerts[0].title, c.title);
        EXPECT_EQ(alerts[0].body, c.body) << c.title;
    }
    // Card moments are not announced, so the list comes back empty.
    Moment card;
    card.type = MomentType::Card;
    EXPECT_TRUE(alertsOf(snapshotWith({card})).empty());
}

// The tag is the game id passed in, and the icon is the game URL with favicon.svg appended.
TEST(Alerts, PayloadIsSmallJsonForTheServiceWorker) {
    const Alert alert = alertsOf(snapshotWith({goal(kHome, "Owen Marsh", "68'", 0, 2)})).front();
    const auto json =
        nlohmann::json::parse(alertPayload(alert, "cup", "https://kelvo.example/g/cup/"));
    EXPECT_EQ(json["title"], "GOAL \u00b7 Hollin Larks 2\u20130");
    EXPECT_EQ(json["body"], "Owen Marsh 68'");
    EXPECT_EQ(json["tag"], "cup");
    EXPECT_EQ(json["url"], "https://kelvo.example/g/cup/");
    EXPECT_EQ(json["icon"], "https://kelvo.example/g/cup/favicon.svg");

    // Whatever the names, the message stays within what push services carry.
    Alert huge = alert;
    // Every field is five thousand bytes long: the title ends in a two-byte character and the body
    // is made only of lone lead bytes. The payload must still stay under kMaxPayloadBytes and
    // still parse as JSON, so however it is shortened it must remain valid.
    huge.title = std::string(5000, 'x') + "\u00e9";
    huge.body = std::string(5000, '\xc3');
    const std::string payload = alertPayload(huge, std::string(5000, 't'), std::string(5000, 'u'));
    EXPECT_LT(payload.size(), kMaxPayloadBytes);
    EXPECT_TRUE(nlohmann::json::accept(payload));
}

}  // namespace
}  // namespace kelvo::push
