#include "push/endpoint_rules.h"

#include <gtest/gtest.h>

namespace kelvo::push {
namespace {

// One row: the URL, the rule it is read under, and the origin it must yield.
struct EndpointCase {
    const char* url;
    AddressRule rule;
    const char* origin;  // "" when refused
};

// Under kPublicOnly every IP literal is refused, even a public one or a numeric form such as a
// lone integer. Also refused are localhost names, single-label hosts, user info, port 0 or above
// 65535, spaces, fragments and underscores. An accepted host is lowercased, and a port of 443 is
// dropped from the origin.
TEST(EndpointRules, OnlyHttpsToAHostName) {
    constexpr auto kPublic = AddressRule::kPublicOnly;
    constexpr auto kLoopback = AddressRule::kLoopbackToo;
    const EndpointCase cases[] = {
        {"https://fcm.googleapis.com/fcm/send/abc", kPublic, "https://fcm.googleapis.com"},
        {"https://Push.Example.net:8443/p?x=1", kPublic, "https://push.example.net:8443"},
        {"https://push.example.net:443/p", kPublic, "https://push.example.net"},
        {"http://push.example.net/p", kPublic, ""},
        {"ftp://push.example.net/p", kPublic, ""},
        {"https://127.0.0.1/p", kPublic, ""},
        {"https://10.1.2.3/p", kPublic, ""},
        {"https://8.8.8.8/p", kPublic, ""},
        {"https://[::1]/p", kPublic, ""},
        {"https://[2001:4860::8888]/p", kPublic, ""},
        {"https://0x7f.1/p", kPublic, ""},
        {"https://2130706433/p", kPublic, ""},
        {"https://localhost/p", kPublic, ""},
        {"https://a.localhost/p", kPublic, ""},
        {"https://intranet/p", kPublic, ""},
        {"https://user@push.example.net/p", kPublic, ""},
        {"https://push.example.net:0/p", kPublic, ""},
        {"https://push.example.net:99999/p", kPublic, ""},
        {"https://push.example.net/p q", kPublic, ""},
        {"https://push.example.net/p#x", kPublic, ""},
        {"https://push_example.net/p", kPublic, ""},
        // The tests' stand-in: the loopback address only, and only under the tests' rule.
        {"https://127.0.0.1:18443/p", kLoopback, "https://127.0.0.1:18443"},
        {"https://10.1.2.3/p", kLoopback, ""},
        {"http://127.0.0.1/p", kLoopback, ""},
    };
    for (const EndpointCase& c : cases) {
        std::string why;
        const auto endpoint = parseEndpoint(c.url, c.rule, &why);
        // A refusal must always come with a reason and an acceptance never does, so why is empty
        // exactly when a value is returned.
        EXPECT_EQ(endpoint ? endpoint->origin : "", std::string(c.origin)) << c.url;
        EXPECT_EQ(why.empty(), endpoint.has_value()) << c.url;
    }
    // An endpoint longer than kMaxEndpointBytes is refused, and a null reason pointer is accepted.
    EXPECT_FALSE(parseEndpoint("https://push.example.net/" + std::string(kMaxEndpointBytes, 'a'),
                               AddressRule::kPublicOnly, nullptr));
}

// The port is kept as text and is 443 when none is given; the target keeps the path and the query
// string.
TEST(EndpointRules, KeepsThePathForTheRequest) {
    const auto endpoint = parseEndpoint("https://push.example.net/wpush/v2/abc?q=1",
                                        AddressRule::kPublicOnly, nullptr);
    ASSERT_TRUE(endpoint);
    EXPECT_EQ(endpoint->host, "push.example.net");
    EXPECT_EQ(endpoint->port, "443");
    EXPECT_EQ(endpoint->target, "/wpush/v2/abc?q=1");
}

// This check applies after name lookup. Loopback, private, link-local, shared, unspecified,
// multicast, broadcast, unique-local and documentation addresses are all refused, including IPv4
// addresses wrapped in IPv6. A wrapped public address passes.
TEST(EndpointRules, ConnectsOnlyToThePublicInternet) {
    const auto address = [](const char* text) { return boost::asio::ip::make_address(text); };
    for (const char* inside :
         {"127.0.0.1", "10.0.0.5", "172.16.3.4", "192.168.1.1", "169.254.169.254", "100.64.0.1",
          "0.0.0.0", "224.0.0.1", "255.255.255.255", "::1", "::", "fe80::1", "fd00::1",
          "::ffff:10.0.0.1", "::ffff:127.0.0.1", "2001:db8::1"}) {
        EXPECT_FALSE(addressAllowed(address(inside), AddressRule::kPublicOnly)) << inside;
    }
    for (const char* outside : {"8.8.8.8", "142.250.1.1", "2a00:1450:4001::1", "::ffff:8.8.8.8"})
        EXPECT_TRUE(addressAllowed(address(outside), AddressRule::kPublicOnly)) << outside;
    EXPECT_TRUE(addressAllowed(address("127.0.0.1"), AddressRule::kLoopbackToo));
    EXPECT_FALSE(addressAllowed(address("10.0.0.5"), AddressRule::kLoopbackToo));
}

}  // namespace
}  // namespace kelvo::push
