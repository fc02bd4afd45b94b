#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "push/ec_keys.h"

namespace kelvo::push {

// The server's VAPID identity (RFC 8292): a P-256 key pair push services know this server by.
class VapidKey {
public:
    explicit VapidKey(KeyPtr key);

    // The key pair kept in path, or a new one made and kept there readable by its owner only.
    // Empty, with the reason in error, when it can be neither read nor made.
    static std::optional<VapidKey> loadOrCreate(const std::string& path, std::string& error);

    // The public key as browsers subscribe with it: the uncompressed point in base64url.
    const std::string& publicKey() const { return publicKey_; }
    // The Authorization header's value for a push service: "vapid t=<ES256 JWT>, k=<public key>".
    // audience: the service's origin ("https://push.example.net"); subject: "mailto:..." or an
    // https address; expiresAt: seconds since the epoch, within 24 hours.
    std::string authorization(std::string_view audience, std::string_view subject,
                              std::int64_t expiresAt) const;

private:
    KeyPtr key_;
    std::string publicKey_;
};

}  // namespace kelvo::push
