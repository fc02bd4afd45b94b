#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "push/endpoint_rules.h"
#include "push/subscription.h"

namespace kelvo::push {

// A request body's subscription, or why it is refused: 400 for a body that is no JSON or lacks
// a field, 422 for an endpoint the server will not post to.
struct SubscribeRequest {
    std::optional<Subscription> subscription;  // its game and page are left for the caller
    int status = 0;
    std::string error;
};

// {"endpoint":"https://...","keys":{"p256dh":"...","auth":"..."},"teams":["H","V"],
//  "kinds":["goal","start","end","final"]}
SubscribeRequest readSubscribeRequest(std::string_view body, AddressRule rule);

// {"endpoint":"..."}: the endpoint, or nothing with the reason in error.
std::optional<std::string> readUnsubscribeRequest(std::string_view body, std::string& error);

}  // namespace kelvo::push
