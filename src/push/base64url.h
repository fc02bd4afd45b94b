#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace kelvo::push {

// The URL-safe base64 of RFC 4648 without padding, as Web Push writes keys, tokens and bodies.
std::string toBase64url(std::string_view bytes);
// The bytes, or nothing when text is not base64url (padding is accepted and ignored).
std::optional<std::string> fromBase64url(std::string_view text);

}  // namespace kelvo::push
