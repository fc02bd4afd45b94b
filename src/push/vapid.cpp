/*
 * Loads or makes the server's P-256 key and signs the VAPID Authorization header with it.
 * loadOrCreate builds a VapidKey only from a key whose public point it has checked, or from a key
 * it has just stored. The constructor computes the base64url public key once. authorization signs
 * a JWT header and claims with ES256 and appends that cached key.
 */
#include "push/vapid.h"

#include <nlohmann/json.hpp>

#include "files/file_system.h"
#include "push/base64url.h"

namespace kelvo::push {

namespace {

// The most bytes readWholeFile is allowed to read from the key file.
constexpr std::size_t kMaxKeyFileBytes = 16 * 1024;

}  // namespace

VapidKey::VapidKey(KeyPtr key)
    : key_(std::move(key)), publicKey_(toBase64url(pointOf(key_.get()))) {}

std::optional<VapidKey> VapidKey::loadOrCreate(const std::string& path, std::string& error) {
    if (pathExists(path)) {
        std::string pem;
        if (!readWholeFile(path, pem, &error, kMaxKeyFileBytes)) {
            error = "cannot read the VAPID key " + path + ": " + error;
            return std::nullopt;
        }
        KeyPtr key = keyOfPem(pem);
        // A key whose public point does not have kPointBytes bytes is refused here, whatever curve
        // it is on.
        if (!key || pointOf(key.get()).size() != kPointBytes) {
            error = "not a P-256 private key: " + path;
            return std::nullopt;
        }
        return VapidKey(std::move(key));
    }
    KeyPtr key = newP256Key();
    // A new key is used only after createPrivateFile has stored it. When storing fails the caller
    // gets an error, not a key that would be gone after a restart.
    if (!key || !createPrivateFile(path, privateKeyPem(key.get()))) {
        error = "cannot create the VAPID key " + path;
        return std::nullopt;
    }
    return VapidKey(std::move(key));
}

std::string VapidKey::authorization(std::string_view audience, std::string_view subject,
                                    std::int64_t expiresAt) const {
    const nlohmann::json header = {{"typ", "JWT"}, {"alg", "ES256"}};
    const nlohmann::json claims = {{"aud", audience}, {"exp", expiresAt}, {"sub", subject}};
    // The ES256 signature covers exactly these bytes: base64url(header) "." base64url(claims).
    const std::string signedPart = toBase64url(header.dump()) + "." + toBase64url(claims.dump());
    const std::string signature = signEs256(key_.get(), signedPart);
    // An empty signature means signing failed, so the caller gets an empty header value instead of
    // a token with no signature.
    if (signature.empty()) return {};
    return "vapid t=" + signedPart + "." + toBase64url(signature) + ", k=" + publicKey_;
}

}  // namespace kelvo::push
