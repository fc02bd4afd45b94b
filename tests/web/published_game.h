#pragma once

#include <chrono>
#include <thread>

#include "load_snapshot.h"
#include "loopback_client.h"
#include "web/web_server.h"

namespace kelvo::test {

// The sample game published to a server on port, once the server answers with it.
inline SnapshotPtr publishSample(web::WebServer& server, unsigned short port,
                                 const GameSnapshot* previous = nullptr) {
    using namespace std::chrono_literals;
    SnapshotPtr snapshot = loadSnapshot(sampleGame(), previous);
    server.publish(snapshot);
    const std::string etag = "\"" + std::to_string(snapshot->sequence) + "\"";
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (std::chrono::steady_clock::now() < deadline &&
           get(port, "/api/view.json").header("ETag") != etag)
        std::this_thread::sleep_for(10ms);
    return snapshot;
}

}  // namespace kelvo::test
