/*
 * Parses the JSON bodies of subscribe and unsubscribe requests. readSubscribeRequest checks the
 * fields in a fixed order and stops at the first bad one. Shape errors answer 400; the endpoint
 * rules are checked last, so only they answer 422.
 */
#include "push/subscription_request.h"

#include <nlohmann/json.hpp>

#include "push/base64url.h"
#include "push/ec_keys.h"
#include "push/message_encryption.h"

namespace kelvo::push {

namespace {

using Json = nlohmann::json;
constexpr int kBadRequest = 400;
constexpr int kRefused = 422;
constexpr std::size_t kMaxKeyText = 128;

SubscribeRequest bad(std::string error, int status = kBadRequest) {
    return {std::nullopt, status, std::move(error)};
}

std::optional<Json> parsed(std::string_view body) {
    // Parses without exceptions: invalid JSON gives a discarded value, which is refused like any
    // non-object.
    Json json = Json::parse(body, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return json;
}

// A list of known words as bits; 0 when it is empty, not a list or holds another word.
unsigned bitsOf(const Json& list, unsigned (*bitOf)(std::string_view)) {
    // Accepts at most 8 entries, and one unknown or non-string entry voids the whole list.
    // Duplicates are allowed: ["H","H"] gives 2.
    if (!list.is_array() || list.empty() || list.size() > 8) return 0;
    unsigned bits = 0;
    for (const Json& item : list) {
        const unsigned bit = item.is_string() ? bitOf(item.get_ref<const std::string&>()) : 0;
        if (bit == 0) return 0;
        bits |= bit;
    }
    return bits;
}

std::string textAt(const Json& object, const char* name) {
    const auto found = object.find(name);
    if (found == object.end() || !found->is_string()) return {};
    return found->get<std::string>();
}

bool goodKeys(const std::string& p256dh, const std::string& auth) {
    // The text length is capped before decoding. auth must decode to kAuthBytes, and p256dh to a
    // point that publicKeyOfPoint accepts.
    if (p256dh.size() > kMaxKeyText || auth.size() > kMaxKeyText) return false;
    const auto point = fromBase64url(p256dh);
    const auto secret = fromBase64url(auth);
    return point && secret && secret->size() == kAuthBytes && publicKeyOfPoint(*point);
}

}  // namespace

SubscribeRequest readSubscribeRequest(std::string_view body, AddressRule rule) {
    const std::optional<Json> json = parsed(body);
    if (!json) return bad("the body is not a JSON object");
    Subscription subscription;
    subscription.endpoint = textAt(*json, "endpoint");
    if (subscription.endpoint.empty()) return bad("endpoint is missing");
    const auto keys = json->find("keys");
    if (keys == json->end() || !keys->is_object()) return bad("keys is missing");
    subscription.p256dh = textAt(*keys, "p256dh");
    subscription.auth = textAt(*keys, "auth");
    if (!goodKeys(subscription.p256dh, subscription.auth))
        return bad("keys.p256dh must be a P-256 point and keys.auth 16 bytes, in base64url");
    // A missing field becomes null, which bitsOf refuses.
    subscription.teams = bitsOf(json->value("teams", Json()), teamBit);
    if (subscription.teams == 0) return bad("teams must list \"H\", \"V\" or both");
    subscription.kinds = bitsOf(json->value("kinds", Json()), kindBit);
    if (subscription.kinds == 0)
        return bad("kinds must list some of \"goal\", \"start\", \"end\", \"final\"");
    std::string why;
    // why carries parseEndpoint's own reason into the 422 answer.
    if (!parseEndpoint(subscription.endpoint, rule, &why)) return bad(why, kRefused);
    return {std::move(subscription), 0, {}};
}

std::optional<std::string> readUnsubscribeRequest(std::string_view body, std::string& error) {
    const std::optional<Json> json = parsed(body);
    if (!json) {
        error = "the body is not a JSON object";
        return std::nullopt;
    }
    std::string endpoint = textAt(*json, "endpoint");
    // An endpoint over kMaxEndpointBytes is reported as missing too.
    if (endpoint.empty() || endpoint.size() > kMaxEndpointBytes) {
        error = "endpoint is missing";
        return std::nullopt;
    }
    return endpoint;
}

}  // namespace kelvo::push
