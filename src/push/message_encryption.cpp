/*
 * Encrypts a push message body as a single aes128gcm record. The two-argument overload draws a
 * random salt and a one-time sender key, then passes them to the four-argument overload. That
 * overload derives an ECDH secret with the receiver's point. It binds the secret to the auth
 * secret and both points through a first HKDF, then derives the content key and nonce from the
 * salt. It seals the plaintext plus a delimiter byte and prefixes the header.
 */
#include "push/message_encryption.h"

#include <openssl/rand.h>

namespace kelvo::push {

namespace {

constexpr std::size_t kIkmBytes = 32;
constexpr std::size_t kKeyBytes = 16;
constexpr std::size_t kNonceBytes = 12;
// The delimiter byte marking the only and last record, with no padding after it.
constexpr char kLastRecord = 0x02;

std::string withZero(std::string_view text) {
    std::string out(text);
    out.push_back('\0');
    return out;
}

// salt, record size (big-endian), key id length and the key id: the sender's public point.
std::string header(std::string_view salt, std::string_view senderPoint) {
    std::string out(salt);
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((kRecordSize >> shift) & 0xff));
    out.push_back(static_cast<char>(senderPoint.size()));
    out.append(senderPoint);
    return out;
}

}  // namespace

std::string encryptMessage(std::string_view plaintext, const ReceiverKeys& receiver) {
    std::string salt(kSaltBytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) !=
        1)
        return {};
    const KeyPtr sender = newP256Key();
    if (!sender) return {};
    return encryptMessage(plaintext, receiver, sender.get(), salt);
}

std::string encryptMessage(std::string_view plaintext, const ReceiverKeys& receiver,
                           evp_pkey_st* senderKey, std::string_view salt) {
    const KeyPtr receiverKey = publicKeyOfPoint(receiver.p256dh);
    if (!receiverKey || receiver.auth.size() != kAuthBytes || salt.size() != kSaltBytes) return {};
    const std::string senderPoint = pointOf(senderKey);
    const std::string secret = sharedSecret(senderKey, receiverKey.get());
    if (secret.empty() || senderPoint.size() != kPointBytes) return {};
    // The order is fixed: "WebPush: info" with a terminating zero, then the receiver's point, then
    // the sender's point.
    const std::string keyInfo = withZero("WebPush: info") + receiver.p256dh + senderPoint;
    const std::string ikm = hkdf(receiver.auth, secret, keyInfo, kIkmBytes);
    const std::string key = hkdf(salt, ikm, withZero("Content-Encoding: aes128gcm"), kKeyBytes);
    const std::string nonce = hkdf(salt, ikm, withZero("Content-Encoding: nonce"), kNonceBytes);
    if (ikm.empty() || key.empty() || nonce.empty()) return {};
    // The sealed record is the plaintext length plus 17 bytes. For example, 100 bytes of text give
    // 117, after the 86-byte header.
    std::string record(plaintext);
    record.push_back(kLastRecord);
    const std::string sealed = sealAes128Gcm(key, nonce, record);
    if (sealed.empty()) return {};
    return header(salt, senderPoint) + sealed;
}

}  // namespace kelvo::push
