#include "push/endpoint_rules.h"

#include <algorithm>
#include <array>
#include <charconv>

namespace kelvo::push {

namespace {

constexpr std::string_view kScheme = "https://";
constexpr int kLargestPort = 65535;

// A prefix given as its first address and its length in bits. base must have zeros below the
// prefix for the masked comparison to match.
struct V4Range {
    std::uint32_t base;
    int bits;
};

// The IPv4 ranges that are not the public internet.
constexpr std::array<V4Range, 14> kInsideV4 = {{
    {0x00000000, 8},   // "this network"
    {0x0A000000, 8},   // private
    {0x64400000, 10},  // shared (carrier-grade NAT)
    {0x7F000000, 8},   // loopback
    {0xA9FE0000, 16},  // link-local
    {0xAC100000, 12},  // private
    {0xC0000000, 24},  // protocol assignments
    {0xC0000200, 24},  // documentation
    {0xC0A80000, 16},  // private
    {0xC6120000, 15},  // benchmarking
    {0xC6336400, 24},  // documentation
    {0xCB007100, 24},  // documentation
    {0xE0000000, 4},   // multicast
    {0xF0000000, 4},   // reserved, broadcast
}};

bool insideV4(const boost::asio::ip::address_v4& address) {
    const std::uint32_t value = address.to_uint();
    return std::ranges::any_of(kInsideV4, [value](const V4Range& range) {
        // Every prefix length in the table is between 4 and 24, so the shift is never 32. For
        // example, bits 12 gives mask 0xFFF00000, and 0xAC140101 masked to 0xAC100000 matches the
        // private range.
        const std::uint32_t mask = ~std::uint32_t{0} << (32 - range.bits);
        return (value & mask) == range.base;
    });
}

bool publicV6(const boost::asio::ip::address_v6& address) {
    // An IPv4-mapped IPv6 address is judged by the IPv4 table, so mapped private addresses are
    // refused as well.
    if (address.is_v4_mapped()) return !insideV4(address.to_v4());
    const auto bytes = address.to_bytes();
    // Only global unicast (2000::/3) is the internet; 64:ff9b::/96 translates to IPv4 inside too.
    const bool global = (bytes[0] & 0xE0) == 0x20;
    const bool documentation =
        bytes[0] == 0x20 && bytes[1] == 0x01 && bytes[2] == 0x0d && bytes[3] == 0xb8;
    return global && !documentation;
}

// A mapped ::ffff:127.x.x.x counts as loopback, like the plain form.
bool isLoopback(const boost::asio::ip::address& address) {
    if (address.is_v6() && address.to_v6().is_v4_mapped())
        return address.to_v6().to_v4().is_loopback();
    return address.is_loopback();
}

// A host written as numbers ("10.1.2.3", "0x7f.1", "2130706433"): a name's last label never is.
bool looksNumeric(std::string_view host) {
    // With no dot, rfind gives npos, and adding 1 wraps to 0, so the whole host is checked. For
    // example, "2130706433" is numeric, and so is "a.b." because its last label is empty.
    const std::string_view last = host.substr(host.rfind('.') + 1);
    return last.empty() || last.starts_with("0x") ||
           last.find_first_not_of("0123456789") == std::string_view::npos;
}

bool isHostName(std::string_view host) {
    // Requires at least one dot, so single-label names are refused. Only lower case is accepted,
    // which relies on parseEndpoint lowering the host first.
    constexpr std::size_t kLongestName = 253;
    if (host.empty() || host.size() > kLongestName || host.find('.') == std::string_view::npos)
        return false;
    if (host.front() == '.' || host.front() == '-' || host.back() == '.') return false;
    return host.find_first_not_of("abcdefghijklmnopqrstuvwxyz0123456789-.") ==
               std::string_view::npos &&
           host.find("..") == std::string_view::npos;
}

// Stores the reason only when why is non-null, and always returns nothing, so callers can return
// it directly.
std::optional<Endpoint> refuse(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return std::nullopt;
}

// The whole text must be decimal digits forming a number from 1 to 65535; an empty text or a sign
// fails. The port is rewritten in canonical form, so "0443" becomes "443" and is then left out of
// the origin.
bool takePort(std::string_view text, std::string& port) {
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1 ||
        value > kLargestPort)
        return false;
    port = std::to_string(value);
    return true;
}

std::string lowered(std::string_view text) {
    std::string out(text);
    std::ranges::transform(out, out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return out;
}

// The host as written, a literal address, refused or let in by the rule.
std::optional<Endpoint> checkHost(Endpoint endpoint, AddressRule rule, std::string* why) {
    // Brackets are stripped so that a bracketed IPv6 literal parses as an address.
    std::string bare = endpoint.host;
    if (bare.starts_with('[') && bare.ends_with(']')) bare = bare.substr(1, bare.size() - 2);
    boost::system::error_code ec;
    const auto literal = boost::asio::ip::make_address(bare, ec);
    if (!ec) {
        // A literal address is let in only as loopback under the test rule. It is stored without
        // brackets, and parseEndpoint adds them back in the origin.
        if (rule == AddressRule::kLoopbackToo && isLoopback(literal)) {
            endpoint.host = bare;
            return endpoint;
        }
        return refuse(why, "the endpoint must name a host, not an address");
    }
    if (endpoint.host == "localhost" || endpoint.host.ends_with(".localhost"))
        return refuse(why, "the endpoint must not lead to this machine");
    if (looksNumeric(endpoint.host))
        return refuse(why, "the endpoint must name a host, not an address");
    if (!isHostName(endpoint.host)) return refuse(why, "the endpoint's host is not a host name");
    return endpoint;
}

}  // namespace

std::optional<Endpoint> parseEndpoint(std::string_view url, AddressRule rule, std::string* why) {
    // The length is checked before any other work, so an oversized URL is never lowered or
    // scanned.
    if (url.size() > kMaxEndpointBytes) return refuse(why, "the endpoint is too long");
    if (lowered(url.substr(0, kScheme.size())) != kScheme)
        return refuse(why, "the endpoint must be an https:// address");
    // Only printable ASCII without spaces is allowed, and a fragment is refused.
    const bool clean =
        std::ranges::all_of(url, [](unsigned char c) { return c > 0x20 && c < 0x7f; });
    if (!clean || url.find('#') != std::string_view::npos)
        return refuse(why, "the endpoint is not a plain address");
    std::string_view rest = url.substr(kScheme.size());
    const std::size_t slash = rest.find_first_of("/?");
    const std::string_view authority = rest.substr(0, slash);
    Endpoint endpoint;
    endpoint.target = slash == std::string_view::npos ? "/" : std::string(rest.substr(slash));
    if (endpoint.target.front() == '?') endpoint.target.insert(0, "/");
    if (authority.find('@') != std::string_view::npos)
        return refuse(why, "the endpoint must not carry a user name");
    const std::size_t close = authority.rfind(']');
    const std::size_t colon = authority.rfind(':');
    // A colon counts as the port separator only when it comes after any ']'. So "[::1]" keeps its
    // colons, while "[::1]:8443" takes port 8443.
    const bool hasPort =
        colon != std::string_view::npos && (close == std::string_view::npos || colon > close);
    endpoint.host = lowered(authority.substr(0, hasPort ? colon : authority.size()));
    endpoint.port = "443";
    if (hasPort && !takePort(authority.substr(colon + 1), endpoint.port))
        return refuse(why, "the endpoint's port is not a number from 1 to 65535");
    std::optional<Endpoint> checked = checkHost(std::move(endpoint), rule, why);
    if (!checked) return checked;
    // A colon can only be in an IPv6 literal, because isHostName refuses ':' in names.
    const bool v6 = checked->host.find(':') != std::string::npos;
    const std::string shown = v6 ? "[" + checked->host + "]" : checked->host;
    checked->origin =
        std::string(kScheme) + shown + (checked->port == "443" ? "" : ":" + checked->port);
    return checked;
}

bool addressAllowed(const boost::asio::ip::address& address, AddressRule rule) {
    // Loopback is checked first, so under the test rule a mapped loopback address passes before
    // the range tables are consulted.
    if (rule == AddressRule::kLoopbackToo && isLoopback(address)) return true;
    if (address.is_v4()) return !insideV4(address.to_v4());
    return publicV6(address.to_v6());
}

}  // namespace kelvo::push
