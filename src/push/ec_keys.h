#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

// OpenSSL's key type, without its header in every file that holds a key.
struct evp_pkey_st;

namespace kelvo::push {

// Thin wrappers of OpenSSL 3's EVP calls for the P-256 keys Web Push uses: nothing here does
// cryptography of its own.
struct KeyFree {
    void operator()(evp_pkey_st* key) const;
};
using KeyPtr = std::unique_ptr<evp_pkey_st, KeyFree>;

constexpr std::size_t kPointBytes = 65;  // an uncompressed P-256 point: 0x04, x, y
constexpr std::size_t kScalarBytes = 32;

// A new P-256 key pair; null when OpenSSL fails.
KeyPtr newP256Key();
// A public key from its uncompressed point; null when the bytes are no point of the curve.
KeyPtr publicKeyOfPoint(std::string_view point);
// A key pair from its private scalar and public point (for the known-answer tests).
KeyPtr keyPairOf(std::string_view privateScalar, std::string_view point);
// The key's public point, uncompressed; empty on failure.
std::string pointOf(const evp_pkey_st* key);

// The ECDH shared secret (the x coordinate); empty on failure.
std::string sharedSecret(evp_pkey_st* mine, evp_pkey_st* theirs);
// HKDF with SHA-256 (extract then expand), length bytes.
std::string hkdf(std::string_view salt, std::string_view key, std::string_view info,
                 std::size_t length);
// AES-128-GCM of plaintext: the ciphertext followed by its 16-byte tag; empty on failure.
std::string sealAes128Gcm(std::string_view key, std::string_view nonce, std::string_view plaintext);
// An ES256 signature (JWS form: r and s, 32 bytes each) of data; empty on failure.
std::string signEs256(evp_pkey_st* key, std::string_view data);

// The private key as PEM (PKCS #8), and back; the private key's text never leaves memory
// otherwise.
std::string privateKeyPem(evp_pkey_st* key);
KeyPtr keyOfPem(std::string_view pem);

}  // namespace kelvo::push
