// The desktop announcements as the program makes them, for notification_test.py: a live game
// source over a game file that is rewritten three times (a first load that already holds a goal,
// a goal, the final whistle), with the option stored as asked, announced through the desktop's
// notification service on the session bus. Each step waits for the service's answer, bounded.
// "hostile" is "on" with a team and a scorer whose names hold markup.
//   announce_probe on|off|unset|hostile WORK_DIR

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "game_xml.h"
#include "live/game_source.h"
#include "live/http_fetcher.h"
#include "settings/announce_setting.h"
#include "settings/settings_store.h"
#include "viewer/desktop_announcements.h"
#include "viewer/goal_announcer.h"

namespace {

using kelvo::test::GameXml;
using kelvo::test::periodXml;

constexpr int kAnswerWaitMs = 10000;

// Names holding the notification body's markup, as the game file writes them.
constexpr const char* kHostileTeam = "A&amp;M &lt;b&gt;Larks&lt;/b&gt;";
constexpr const char* kHostileScorer = "&lt;a href=&quot;/etc&quot;&gt;z&lt;/a&gt;";

std::string replaced(std::string text, const std::string& from, const std::string& to) {
    for (std::size_t at = 0; (at = text.find(from, at)) != std::string::npos; at += to.size())
        text.replace(at, from.size(), to);
    return text;
}

GameXml step(int number) {
    GameXml game = kelvo::test::secondHalf("71:00");
    game.scores = R"(<score vh="V" prd="1" time="12:00" name="Jane Doe"></score>)";
    game.visitorScore = 1;
    if (number >= 2) {
        game.scores += R"(<score vh="H" prd="2" time="67:12" name="Ann Lee"></score>)";
        game.homeScore = 1;
    }
    if (number >= 3) {
        game.status = R"(period="2" clock="90:00" complete="Y")";
        game.plays = periodXml(1, {{"00:00", "START"}, {"45:00", "END-PRD"}}) +
                     periodXml(2, {{"45:00", "START"}, {"90:00", "END-PRD"}});
    }
    return game;
}

std::string stepText(int number, bool hostile) {
    GameXml game = step(number);
    if (!hostile) return game.text();
    game.homeName = kHostileTeam;
    return replaced(game.text(), "Ann Lee", kHostileScorer);
}

void waitForAnswers(const kelvo::DesktopAnnouncements& outlet) {
    const QDeadlineTimer deadline(kAnswerWaitMs);
    while (outlet.pendingNotifications() > 0 && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QThread::msleep(1);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: announce_probe on|off|unset|hostile WORK_DIR\n");
        return 2;
    }
    const std::string option = argv[1];
    const std::string dir = argv[2];
    kelvo::SettingsStore settings;
    settings.setPath(dir + "/ovraso.ini");
    const bool hostile = option == "hostile";
    if (option != "unset") kelvo::writeAnnounceGoals(settings, option == "on" || hostile);

    kelvo::DesktopAnnouncements outlet;
    kelvo::GoalAnnouncer announcer(outlet);
    announcer.setEnabled(kelvo::readAnnounceGoals(settings));
    kelvo::HttpFetcher fetcher;
    kelvo::GameSource source(dir + "/work.xml", fetcher);
    QObject::connect(&source, &kelvo::GameSource::gameChanged, &announcer,
                     &kelvo::GoalAnnouncer::showGame);
    const std::string game = dir + "/game.xml";
    for (int number = 1; number <= 3; ++number) {
        // Written beside and renamed over it, so that each version is shown at once.
        std::ofstream(game + ".new", std::ios::trunc) << stepText(number, hostile);
        std::filesystem::rename(game + ".new", game);
        if (number == 1) {
            source.open(game);
        } else {
            source.reload();
        }
        waitForAnswers(outlet);
        std::printf("step %d: sequence %llu\n", number,
                    source.shownGame()
                        ? static_cast<unsigned long long>(source.shownGame()->sequence)
                        : 0ULL);
    }
    source.stop();
    return outlet.pendingNotifications() == 0 ? 0 : 1;
}
