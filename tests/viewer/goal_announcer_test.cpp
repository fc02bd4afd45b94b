/*
 * Checks what is announced when a game file is read again. announcementsOf compares a snapshot
 * with the one loaded before it and gives one message per new goal, then a final message when the
 * game completes. GoalAnnouncer passes these messages to an AnnouncementOutlet only while it is
 * enabled. Each snapshot is read from a file in a temporary folder, the second load taking the
 * first as its predecessor. The escaping of notification text and the header of the generated
 * chime WAV are checked as well.
 */
#include "viewer/goal_announcer.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include "game_xml.h"
#include "load_snapshot.h"
#include "temp_dir.h"
#include "viewer/chime.h"

namespace kelvo {
namespace {

using test::GameXml;
using test::periodXml;

const char* const kHomeGoal = test::kHomeGoalByLee;
const char* const kVisitorGoal = test::kVisitorGoalByDoe;

// The visitor's tally is given before the home's, as in the messages.
GameXml secondHalf(std::string scores, int visitor, int home) {
    return test::secondHalfWith(std::move(scores), visitor, home);
}

// Marks the game complete at 90:00 and closes both periods, keeping the scores of the game passed
// in.
GameXml ended(GameXml game) {
    game.status = R"(period="2" clock="90:00" complete="Y")";
    game.plays = periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}}) +
                 periodXml(2, {{"45:00", "START"}, {"90:00", "END-PRD"}});
    return game;
}

// Keeps every announcement in order instead of showing it.
class RecordedOutlet : public AnnouncementOutlet {
public:
    void announce(const Announcement& announcement) override { told.push_back(announcement); }
    std::vector<Announcement> told;
};

class GoalAnnouncerTest : public ::testing::Test {
protected:
    // The snapshot of after, loaded after before (or first, without before).
    SnapshotPtr load(const GameXml* before, const GameXml& after) {
        // Without before, first stays null and the later load has no predecessor, as on a first
        // load.
        const SnapshotPtr first =
            before ? test::loadSnapshot(dir_.write("before.xml", before->text())) : nullptr;
        return test::loadSnapshot(dir_.write("after.xml", after.text()), first.get());
    }

    // Every load writes the same two file names in this folder.
    test::TempDir dir_;
};

// What is told: each goal with the scorer, the minute and the new score, then the final; nothing
// else that happened, and nothing for a first load.
TEST_F(GoalAnnouncerTest, TellsGoalsAndTheFinalWhistle) {
    const GameXml level = secondHalf("", 0, 0);
    const GameXml homeLead = secondHalf(kHomeGoal, 0, 1);
    const GameXml both = secondHalf(std::string(kHomeGoal) + kVisitorGoal, 1, 1);
    // The message takes the minute from the score entry and gives the new score guests first: Lee
    // at 68 makes it 0 to 1, then Doe at 71 makes it 1 to 1.
    const Announcement homeGoal{"Goal for Hosts", "Ann Lee 68'\nGuests 0, Hosts 1"};
    const Announcement visitorGoal{"Goal for Guests", "Jane Doe 71'\nGuests 1, Hosts 1"};
    struct Case {
        const char* name;
        const GameXml* before;  // nullptr: a first load
        GameXml after;
        std::vector<Announcement> told;
    } const cases[] = {
        {"one goal", &level, homeLead, {homeGoal}},
        {"two goals in one rewrite", &level, both, {homeGoal, visitorGoal}},
        {"final", &homeLead, ended(homeLead), {{"Final", "Guests 0, Hosts 1"}}},
        {"goal and final", &level, ended(homeLead), {homeGoal, {"Final", "Guests 0, Hosts 1"}}},
        {"first load with goals", nullptr, ended(both), {}},
        {"a goal taken back", &homeLead, level, {}},
        {"the same bytes again", &homeLead, homeLead, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const SnapshotPtr game = load(c.before, c.after);
        ASSERT_TRUE(game);
        // Order counts: goals come before the final, in the order they were scored.
        EXPECT_EQ(announcementsOf(*game), c.told);
    }
}

TEST_F(GoalAnnouncerTest, OnlyWhileTheOptionIsOn) {
    RecordedOutlet outlet;
    GoalAnnouncer announcer(outlet);
    EXPECT_FALSE(announcer.enabled());  // off by default
    const GameXml level = secondHalf("", 0, 0);
    const SnapshotPtr goal = load(&level, secondHalf(kHomeGoal, 0, 1));
    // While disabled, even a snapshot holding a new goal gives nothing.
    announcer.showGame(goal);
    EXPECT_TRUE(outlet.told.empty());
    announcer.setEnabled(true);
    // While enabled, a first load still gives nothing, because there is no earlier snapshot to
    // compare with.
    announcer.showGame(load(nullptr, secondHalf(kHomeGoal, 0, 1)));
    EXPECT_TRUE(outlet.told.empty());
    // The same goal snapshot, shown again once enabled, gives its one goal.
    announcer.showGame(goal);
    ASSERT_EQ(outlet.told.size(), 1u);
    EXPECT_EQ(outlet.told[0].summary, "Goal for Hosts");
    announcer.setEnabled(false);
    announcer.showGame(goal);
    EXPECT_EQ(outlet.told.size(), 1u);
}

// The chime is a valid, short PCM WAV file of our own making.
// The body's markup: a name shows as written and adds no tags or links.
TEST(NotificationMarkup, EscapesAmpersandsAndAngleBrackets) {
    // Only &, < and > are escaped. Quotes, apostrophes, newlines and non-ASCII letters pass
    // through, and a &amp; already in the text is escaped again.
    const struct {
        const char* text;
        const char* markup;
    } cases[] = {
        {"Ann Lee 68'\nGuests 1, Hosts 1", "Ann Lee 68'\nGuests 1, Hosts 1"},
        {"A&M <b>Larks</b>", "A&amp;M &lt;b&gt;Larks&lt;/b&gt;"},
        {"<a href=\"/etc\">z</a>", "&lt;a href=\"/etc\"&gt;z&lt;/a&gt;"},
        {"&amp; Z\u00fcrich", "&amp;amp; Z\u00fcrich"},
        {"", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(notificationMarkup(QString::fromUtf8(c.text)), QString::fromUtf8(c.markup));
    }
}

TEST(Chime, IsAShortMonoPcmWav) {
    const QByteArray wav = chimeWav();
    // A standard PCM WAV header is 44 bytes, and the offsets below are its fields.
    ASSERT_GT(wav.size(), 44);
    const auto u32 = [&](int at) { return qFromLittleEndian<quint32>(wav.constData() + at); };
    const auto u16 = [&](int at) { return qFromLittleEndian<quint16>(wav.constData() + at); };
    EXPECT_EQ(wav.left(4), "RIFF");
    // The RIFF size counts everything after the first 8 bytes.
    EXPECT_EQ(u32(4), static_cast<quint32>(wav.size() - 8));
    EXPECT_EQ(wav.mid(8, 8), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1);  // PCM
    EXPECT_EQ(u16(22), 1);  // mono
    EXPECT_EQ(u32(24), static_cast<quint32>(kChimeRate));
    // 16 bits per sample.
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(wav.mid(36, 4), "data");
    EXPECT_EQ(u32(40), static_cast<quint32>(wav.size() - 44));
    // Mono 16-bit audio uses 2 bytes per sample, so 3200 data bytes at 8000 samples a second would
    // last 0.2 s.
    const double seconds = (wav.size() - 44) / 2.0 / kChimeRate;
    EXPECT_GT(seconds, 0.1);
    EXPECT_LT(seconds, 1.0);
    // Not silent.
    qint16 loudest = 0;
    // Only positive peaks count, since loudest starts at 0. The loop stops before a lone trailing
    // byte.
    for (int at = 44; at + 1 < wav.size(); at += 2)
        loudest = std::max<qint16>(loudest, qFromLittleEndian<qint16>(wav.constData() + at));
    EXPECT_GT(loudest, 5000);
}

}  // namespace
}  // namespace kelvo
