#pragma once

#include <string>
#include <string_view>

#include "push/ec_keys.h"

namespace kelvo::push {

// What a browser's subscription gives to encrypt its messages with (both raw bytes).
struct ReceiverKeys {
    std::string p256dh;  // its public point, 65 bytes
    std::string auth;    // its authentication secret, 16 bytes
};

constexpr std::size_t kAuthBytes = 16;
constexpr std::size_t kSaltBytes = 16;
constexpr std::uint32_t kRecordSize = 4096;

// The body of one push message, encrypted as "aes128gcm" for Web Push (RFC 8291 over RFC 8188):
// one record, the header carrying the salt and the sender's one-time public key. Empty on
// failure (a receiver key that is no point of the curve).
std::string encryptMessage(std::string_view plaintext, const ReceiverKeys& receiver);
// The same with a given one-time key pair and salt, for the known-answer test.
std::string encryptMessage(std::string_view plaintext, const ReceiverKeys& receiver,
                           evp_pkey_st* senderKey, std::string_view salt);

}  // namespace kelvo::push
