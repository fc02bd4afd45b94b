// web_rate [GAME]: requests a second for /api/scoreboard.json from Kelvo's server on one core,
// beside nginx (from Debian) serving the same bytes as a static file, in the same run. Each server
// runs in a child process pinned to core 0; the client runs on core 1 with keep-alive
// connections. Prints both rates and their ratio (goal: at least 0.5). nginx runs under a
// temporary prefix on a loopback port and is stopped by its process id; without nginx the ratio
// is skipped (exit 77).
#include <sched.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench_snapshot.h"
#include "feeds/feeds.h"
#include "loopback_load.h"
#include "pages/game_snapshot.h"
#include "web/web_server.h"

namespace {

using namespace std::chrono_literals;
using kelvo::bench::SteadyClock;

// Each of the 32 keep-alive connections has exactly one request outstanding at a time.
constexpr int kConnections = 32;
// Replies during the first 500 ms are not counted, so the rate is the count over the following 3
// s.
constexpr auto kWarmUp = 500ms;
constexpr auto kMeasure = 3s;
constexpr auto kStartLimit = 5s;
constexpr const char* kNginx = "/usr/sbin/nginx";
constexpr std::string_view kRequest = "GET /api/scoreboard.json HTTP/1.1\r\nHost: rate\r\n\r\n";

void pinTo(int core) {
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    // Pid 0 applies the mask to the caller; a forked child makes the same call to choose its own
    // core.
    sched_setaffinity(0, sizeof set, &set);
}

// Learns a port the system hands out by binding port 0, then releases it so the server in the
// child can bind it.
unsigned short freePort() {
    kelvo::web::WebServer probe;
    const unsigned short port = probe.start("127.0.0.1", 0).port;
    probe.stop();
    return port;
}

// Polls every 20 ms for up to 5 s; the first connect that succeeds shows the child is listening.
bool waitForPort(unsigned short port) {
    const auto deadline = SteadyClock::now() + kStartLimit;
    while (SteadyClock::now() < deadline) {
        const int fd = kelvo::bench::connectLoopback(port);
        if (fd >= 0) {
            ::close(fd);
            return true;
        }
        std::this_thread::sleep_for(20ms);
    }
    return false;
}

// Keep-alive clients, each sending its next request when the last answer is complete.
double requestsPerSecond(unsigned short port) {
    kelvo::bench::EventLoop loop;
    std::map<int, std::string> replies;
    for (int i = 0; i < kConnections; ++i) {
        const int fd = kelvo::bench::connectLoopback(port);
        if (fd < 0) return 0;
        loop.add(fd);
        replies[fd];
        ::send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL);
    }
    std::size_t answered = 0;
    const auto start = SteadyClock::now();
    const auto measureFrom = start + kWarmUp;
    const auto until = measureFrom + kMeasure;
    while (SteadyClock::now() < until) {
        loop.poll(
            10ms,
            [&](int fd, const char* data, std::size_t size) {
                std::string& reply = replies[fd];
                reply.append(data, size);
                // One read can finish several replies; each one triggers exactly one new request,
                // so each connection keeps one in flight.
                for (;;) {
                    const std::size_t head = reply.find("\r\n\r\n");
                    const std::size_t at = reply.find("Content-Length: ");
                    if (head == std::string::npos || at == std::string::npos) return;
                    // For example, a header end at 120 with Content-Length 1000 gives a total of
                    // 1124 bytes.
                    const std::size_t total = head + 4 + std::stoul(reply.substr(at + 16));
                    if (reply.size() < total) return;
                    reply.erase(0, total);
                    // Requests keep flowing during the warm-up; only the count waits for
                    // `measureFrom`.
                    if (SteadyClock::now() >= measureFrom) ++answered;
                    ::send(fd, kRequest.data(), kRequest.size(), MSG_NOSIGNAL);
                }
            },
            [](int fd) { ::close(fd); });
    }
    for (const auto& [fd, reply] : replies) ::close(fd);
    // Divides by the planned 3 s, not by the time actually elapsed.
    return answered / std::chrono::duration<double>(kMeasure).count();
}

pid_t startKelvo(const std::string& game, unsigned short port) {
    const pid_t pid = fork();
    // The parent returns with the child's pid; the rest runs only in the child.
    if (pid != 0) return pid;
    pinTo(0);
    kelvo::web::WebServer server;
    // `_exit` ends the child without running the parent's exit handlers or destructors.
    if (!server.start("127.0.0.1", port)) _exit(1);
    server.publish(kelvo::bench::loadBenchSnapshot(game));
    // Sleeps until the SIGTERM from `stop` ends the child.
    pause();
    _exit(0);
}

std::string nginxConfig(const std::filesystem::path& prefix, unsigned short port) {
    // With `daemon off` and `master_process off`, nginx stays the forked process itself, so `stop`
    // signals and reaps the right pid. The temp paths keep every write under the prefix.
    return "daemon off;\nmaster_process off;\nworker_processes 1;\npid " +
           (prefix / "nginx.pid").string() + ";\nerror_log " + (prefix / "error.log").string() +
           ";\nevents { worker_connections 1024; }\nhttp {\n  access_log off;\n"
           "  client_body_temp_path " +
           (prefix / "tmp").string() +
           ";\n"
           "  proxy_temp_path " +
           (prefix / "tmp").string() +
           ";\n"
           "  fastcgi_temp_path " +
           (prefix / "tmp").string() +
           ";\n"
           "  uwsgi_temp_path " +
           (prefix / "tmp").string() +
           ";\n"
           "  scgi_temp_path " +
           (prefix / "tmp").string() +
           ";\n"
           "  default_type application/json;\n"
           // The client keeps its connections for the whole run, as it does with Kelvo.
           "  keepalive_requests 100000000;\n  server {\n    listen 127.0.0.1:" +
           std::to_string(port) + ";\n    root " + (prefix / "html").string() +
           ";\n    add_header Cache-Control max-age=1;\n  }\n}\n";
}

// nginx serving the same bytes as Kelvo's feed, from a temporary prefix.
pid_t startNginx(const std::filesystem::path& prefix, const std::string& body,
                 unsigned short port) {
    // The file sits at html/api/scoreboard.json, so the request path resolves under the root.
    std::filesystem::create_directories(prefix / "html" / "api");
    std::filesystem::create_directories(prefix / "tmp");
    std::ofstream(prefix / "html" / "api" / "scoreboard.json", std::ios::binary) << body;
    std::ofstream(prefix / "nginx.conf") << nginxConfig(prefix, port);
    const pid_t pid = fork();
    if (pid != 0) return pid;
    pinTo(0);
    const std::string conf = (prefix / "nginx.conf").string();
    const std::string dir = prefix.string() + "/";
    const std::string errors = (prefix / "error.log").string();
    execl(kNginx, "nginx", "-p", dir.c_str(), "-e", errors.c_str(), "-c", conf.c_str(),
          static_cast<char*>(nullptr));
    // Reached only if `execl` fails; the port then never opens, and `waitForPort` times out.
    _exit(127);
}

void stop(pid_t pid) {
    kill(pid, SIGTERM);
    // Reaping the child keeps it from lingering as a zombie, and ensures the core is free before
    // the next server starts.
    waitpid(pid, nullptr, 0);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string game = argc > 1 ? argv[1] : KELVO_SAMPLE_GAME;
    // The parent loads its own snapshot to produce nginx's body; the Kelvo child loads the game
    // again by itself.
    const kelvo::SnapshotPtr snapshot = kelvo::bench::loadBenchSnapshot(game);
    if (!snapshot) return 1;
    const unsigned short kelvoPort = freePort();
    const pid_t kelvo = startKelvo(game, kelvoPort);
    // Pinned only after the fork, so this pin governs just the client, while each child pins
    // itself to core 0.
    pinTo(1);
    if (!waitForPort(kelvoPort)) return 1;
    const double kelvoRate = requestsPerSecond(kelvoPort);
    stop(kelvo);
    std::printf("kelvo  /api/scoreboard.json: %.0f requests/s on one core\n", kelvoRate);
    if (access(kNginx, X_OK) != 0) {
        std::printf("nginx is missing: no ratio\n");
        return 77;
    }
    char pattern[] = "/tmp/kelvo-nginx-XXXXXX";
    // `mkdtemp` rewrites the X's in place, so the pattern must be a writable array.
    const std::filesystem::path prefix = mkdtemp(pattern);
    const unsigned short nginxPort = freePort();
    // `scoreboardJson` on the same snapshot gives nginx the same bytes Kelvo's feed served.
    const pid_t nginx = startNginx(prefix, kelvo::scoreboardJson(*snapshot), nginxPort);
    const bool up = waitForPort(nginxPort);
    const double nginxRate = up ? requestsPerSecond(nginxPort) : 0;
    stop(nginx);
    std::filesystem::remove_all(prefix);
    // The prefix is removed before this check, so a failed start leaves no files behind.
    if (!up) return 1;
    std::printf("nginx  same bytes, static:   %.0f requests/s on one core\n", nginxRate);
    std::printf("ratio kelvo/nginx: %.2f (goal at least 0.5)\n", kelvoRate / nginxRate);
    return 0;
}
