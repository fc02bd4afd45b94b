#pragma once

#include <boost/asio/ip/address.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace kelvo::push {

// Which addresses a push endpoint may lead to. Only the public internet, so that nobody can make
// the server post into its own network; the tests' stand-in service on the loopback address is
// let in by a setting for tests alone.
enum class AddressRule { kPublicOnly, kLoopbackToo };

// A push service's address, taken apart.
struct Endpoint {
    std::string
        origin;  // "https://push.example.net" (with ":port" when not 443): the JWT's audience
    std::string host;
    std::string port;    // "443" unless given
    std::string target;  // the path and query
};

constexpr std::size_t kMaxEndpointBytes = 1024;

// The endpoint's parts, when it is "https://" to a host name (under the test rule, also the
// loopback address); else nothing, with the reason in *why.
std::optional<Endpoint> parseEndpoint(std::string_view url, AddressRule rule, std::string* why);

// Whether the server may connect to this address: the public internet, or under the test rule
// the loopback address too. Refused: private, loopback, link-local, shared, multicast,
// unspecified and reserved ranges, and their IPv4-mapped IPv6 forms.
bool addressAllowed(const boost::asio::ip::address& address, AddressRule rule);

}  // namespace kelvo::push
