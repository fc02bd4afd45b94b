#pragma once

#include <gtest/gtest.h>

#include "load_snapshot.h"
#include "loopback_client.h"
#include "web/web_server.h"

namespace kelvo::test {

// A server on a free loopback port, stopped when the test ends.
class ServerTest : public ::testing::Test {
protected:
    explicit ServerTest(web::ServerLimits limits = {}) : server_(WebColors{}, limits) {}

    void SetUp() override {
        const web::StartResult started = server_.start("127.0.0.1", 0);
        ASSERT_TRUE(started) << started.reason;
        port_ = started.port;
    }
    void TearDown() override { server_.stop(); }

    SnapshotPtr publishSample(const GameSnapshot* previous = nullptr) {
        SnapshotPtr snapshot = loadSnapshot(sampleGame(), previous);
        server_.publish(snapshot);
        waitForSequence(snapshot->sequence);
        return snapshot;
    }

    // The server takes a snapshot on its own thread; the feeds show it soon after.
    void waitForSequence(std::uint64_t sequence) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        const std::string etag = "\"" + std::to_string(sequence) + "\"";
        while (std::chrono::steady_clock::now() < deadline) {
            if (get(port_, "/", "", "HEAD").header("ETag") == etag) return;
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        FAIL() << "the server never showed snapshot " << sequence;
    }

    web::WebServer server_;
    unsigned short port_ = 0;
};

}  // namespace kelvo::test
