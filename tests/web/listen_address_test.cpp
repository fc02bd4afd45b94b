#include "web/listen_address.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

struct Case {
    const char* value;
    int lowestPort;
    bool ok;
    const char* address;
    int port;
};

const Case kCases[] = {
    {"8080", 1, true, "127.0.0.1", 8080},
    {"0.0.0.0:9000", 1, true, "0.0.0.0", 9000},
    {"[::1]:9000", 1, true, "::1", 9000},
    {"127.0.0.1:0", 0, true, "127.0.0.1", 0},
    {"0", 1, false, "", 0},
    {"65536", 0, false, "", 0},
    {":80", 1, false, "", 0},
    {"host:", 1, false, "", 0},
    {"80x", 1, false, "", 0},
    {"", 0, false, "", 0},
};

TEST(ListenAddress, Values) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.value);
        const auto listen = web::parseListenAddress(c.value, c.lowestPort);
        ASSERT_EQ(listen.has_value(), c.ok);
        // A refused value has no address or port to compare.
        if (!c.ok) continue;
        EXPECT_EQ(listen->address, c.address);
        EXPECT_EQ(listen->port, c.port);
    }
}

}  // namespace
}  // namespace kelvo
