// wall_load PORT FOLDER GAMES GAME_CLIENTS SERVER_PID [SECONDS]: a kelvo-serve in another process
// following FOLDER (--games), which holds GAMES copies of the sample named g0.xml, g1.xml, ...
// Connects 1,000 clients to the wall's event stream and GAME_CLIENTS to each game's page stream,
// then rewrites every game every 2 s (one goal more each time, written beside the file and
// renamed over it; the rewrites spread evenly over the 2 s) for SECONDS (default 20). Prints the
// time from each rename to each wall client's event with the new score (p50, p99), the events
// that never came, and the server's CPU (cores) and resident memory over the run.
#include <sys/socket.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "loopback_load.h"

namespace {

using namespace std::chrono_literals;
using kelvo::bench::SteadyClock;

constexpr int kWallClients = 1000;
constexpr auto kRewriteEvery = 2s;
constexpr auto kConnectLimit = 60s;
constexpr auto kLastEventsWait = 3s;
// The sample's home score, its line and the second period's line, where goals are added.
constexpr int kSampleHome = 7;
constexpr std::string_view kGameLine = "line=\"2,5\" score=\"7\"";
constexpr std::string_view kSecondPeriod = "<lineprd prd=\"2\" score=\"5\"";
constexpr std::string_view kScoresEnd = "</scores>";

struct Client {
    std::string pending;
    bool wall = false;
};

std::string readFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

void replaceOnce(std::string& text, std::string_view from, const std::string& to) {
    const std::size_t at = text.find(from);
    if (at != std::string::npos) text.replace(at, from.size(), to);
}

// The sample with `extra` more home goals, each in its list of goals too, so that the figures
// agree and the game is shown at once.
std::string withGoals(const std::string& sample, int extra) {
    std::string text = sample;
    const int home = kSampleHome + extra;
    replaceOnce(
        text, kGameLine,
        "line=\"2," + std::to_string(5 + extra) + "\" score=\"" + std::to_string(home) + "\"");
    replaceOnce(text, kSecondPeriod,
                "<lineprd prd=\"2\" score=\"" + std::to_string(5 + extra) + "\"");
    std::string goals;
    for (int goal = 1; goal <= extra; ++goal)
        goals += "<score vh=\"H\" prd=\"2\" time=\"9" + std::to_string(goal % 10) +
                 ":00\" name=\"Ann Lee\"></score>\n";
    replaceOnce(text, kScoresEnd, goals + std::string(kScoresEnd));
    return text;
}

// utime + stime of a process, in seconds.
double cpuSeconds(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(in)), {});
    std::istringstream fields(text.substr(text.rfind(')') + 2));
    std::string field;
    double ticks = 0;
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14 || i == 15) ticks += std::stod(field);
    }
    return ticks / static_cast<double>(sysconf(_SC_CLK_TCK));
}

long statusKiB(int pid, const std::string& key) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
    }
    return 0;
}

// "g12" and the home score from a wall event's data; empty when it is no game's.
std::pair<std::string, int> gameAndScore(const std::string& event) {
    const std::size_t id = event.find("\"id\":\"");
    const std::size_t home = event.find("\"home\":{");
    if (id == std::string::npos || home == std::string::npos) return {};
    const std::size_t idEnd = event.find('"', id + 6);
    const std::size_t score = event.find("\"score\":\"", home);
    if (score == std::string::npos) return {};
    return {event.substr(id + 6, idEnd - id - 6), std::atoi(event.c_str() + score + 9)};
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 6) {
        std::fprintf(stderr,
                     "usage: wall_load PORT FOLDER GAMES GAME_CLIENTS SERVER_PID [SECONDS]\n");
        return 2;
    }
    const auto port = static_cast<unsigned short>(std::stoi(argv[1]));
    const std::string folder = argv[2];
    const int games = std::stoi(argv[3]);
    const int gameClients = std::stoi(argv[4]);
    const int server = std::stoi(argv[5]);
    const auto seconds = std::chrono::seconds(argc > 6 ? std::stoi(argv[6]) : 20);
    const std::string sample = readFile(folder + "/g0.xml");
    kelvo::bench::raiseDescriptorLimit();
    kelvo::bench::EventLoop loop;
    std::map<int, Client> clients;
    const auto open = [&](const std::string& target, bool wall) {
        const std::string request = "GET " + target + " HTTP/1.1\r\nHost: load\r\n\r\n";
        const int fd = kelvo::bench::connectLoopback(port);
        if (fd < 0 || ::send(fd, request.data(), request.size(), MSG_NOSIGNAL) < 0) return false;
        clients[fd].wall = wall;
        loop.add(fd);
        return true;
    };
    for (int i = 0; i < kWallClients; ++i) {
        if (!open("/api/events", true)) return std::fprintf(stderr, "no connection\n"), 1;
    }
    for (int game = 0; game < games; ++game) {
        for (int i = 0; i < gameClients; ++i) {
            if (!open("/g/g" + std::to_string(game) + "/api/events?view", false))
                return std::fprintf(stderr, "no connection\n"), 1;
        }
    }
    // (game, score) -> when its file was renamed; each wall client's arrival of it.
    std::map<std::pair<std::string, int>, SteadyClock::time_point> renamed;
    std::vector<double> latencies;
    std::size_t heard = 0;
    std::size_t closed = 0;
    const auto onRead = [&](int fd, const char* data, std::size_t size) {
        Client& client = clients[fd];
        if (!client.wall) return;
        client.pending.append(data, size);
        for (std::size_t end; (end = client.pending.find("\n\n")) != std::string::npos;) {
            const auto key = gameAndScore(client.pending.substr(0, end));
            client.pending.erase(0, end + 2);
            const auto found = renamed.find(key);
            if (found == renamed.end()) continue;
            ++heard;
            latencies.push_back(
                std::chrono::duration<double, std::milli>(SteadyClock::now() - found->second)
                    .count());
        }
    };
    const auto onClose = [&](int) { ++closed; };
    const auto connected = SteadyClock::now();
    while (SteadyClock::now() - connected < 3s) loop.poll(100ms, onRead, onClose);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    std::printf("%d games, %d wall clients, %d clients on each game's stream, %zu closed\n", games,
                kWallClients, gameClients, closed);
    if (SteadyClock::now() - connected > kConnectLimit) return 1;

    const double cpuBefore = cpuSeconds(server);
    const auto start = SteadyClock::now();
    const auto spacing =
        std::chrono::duration_cast<std::chrono::microseconds>(kRewriteEvery) / games;
    int rewrites = 0;
    for (auto next = start; next - start < seconds; next += spacing) {
        while (SteadyClock::now() < next) loop.poll(1ms, onRead, onClose);
        const int game = rewrites % games;
        const int goals = rewrites / games + 1;
        const std::string path = folder + "/g" + std::to_string(game) + ".xml";
        const std::string temp = folder + "/.g" + std::to_string(game) + ".new";
        std::ofstream(temp, std::ios::binary) << withGoals(sample, goals);
        renamed[{"g" + std::to_string(game), kSampleHome + goals}] = SteadyClock::now();
        std::rename(temp.c_str(), path.c_str());
        ++rewrites;
    }
    const auto lastRename = SteadyClock::now();
    while (SteadyClock::now() - lastRename < kLastEventsWait) loop.poll(50ms, onRead, onClose);
    const double cores = (cpuSeconds(server) - cpuBefore) /
                         std::chrono::duration<double>(SteadyClock::now() - start).count();
    const std::size_t expected = static_cast<std::size_t>(rewrites) * kWallClients;
    std::printf("%d rewrites in %lld s; wall events with the new score: %zu of %zu\n", rewrites,
                static_cast<long long>(seconds.count()), heard, expected);
    std::printf("rename to the wall clients' events: p50 %.1f ms, p99 %.1f ms, max %.1f ms\n",
                kelvo::bench::percentile(latencies, 0.5), kelvo::bench::percentile(latencies, 0.99),
                kelvo::bench::percentile(latencies, 1.0));
    std::printf("server: %.2f cores, resident %.0f MB (peak %.0f MB)\n", cores,
                statusKiB(server, "VmRSS:") / 1024.0, statusKiB(server, "VmHWM:") / 1024.0);
    for (const auto& [fd, client] : clients) ::close(fd);
    return 0;
}
