// web_page_server GAME_FILE: serves a game file on a free loopback port for the browser test,
// reloading it as soon as it changes. Prints the address, then runs until it is killed.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <thread>

#include "load_snapshot.h"
#include "web/web_server.h"

namespace {

using namespace std::chrono_literals;
constexpr auto kLookEvery = 50ms;

std::filesystem::file_time_type stampOf(const std::string& path) {
    std::error_code ec;
    return std::filesystem::last_write_time(path, ec);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: web_page_server GAME_FILE\n");
        return 2;
    }
    const std::string game = argv[1];
    kelvo::web::WebServer server;
    const kelvo::web::StartResult started = server.start("127.0.0.1", 0);
    if (!started) {
        std::fprintf(stderr, "%s\n", started.reason.c_str());
        return 1;
    }
    kelvo::SnapshotPtr shown;
    auto stamp = std::filesystem::file_time_type::min();
    std::printf("http://127.0.0.1:%u/\n", started.port);
    std::fflush(stdout);
    for (;;) {
        if (stampOf(game) != stamp) {
            stamp = stampOf(game);
            // An incomplete file keeps the last snapshot, as the viewer keeps its last pages.
            if (auto snapshot = kelvo::test::loadSnapshot(game, shown.get(),
                                                          std::chrono::system_clock::now())) {
                shown = snapshot;
                server.publish(shown);
            }
        }
        std::this_thread::sleep_for(kLookEvery);
    }
}
