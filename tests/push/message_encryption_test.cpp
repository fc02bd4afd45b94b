/*
 * Checks the web-push message encryption and the base64url codec it relies on. encryptMessage
 * takes the plaintext and the receiver's public key and auth secret, and may also take a sender
 * key and a salt. With those fixed, its output is fixed and can be compared byte for byte; without
 * them, each call makes fresh ones.
 */
#include "push/message_encryption.h"

#include <gtest/gtest.h>

#include <vector>

#include "push/base64url.h"

namespace kelvo::push {
namespace {

// RFC 8291's worked example (Appendix A).
constexpr const char* kPlaintext = "When I grow up, I want to be a watermelon";
constexpr const char* kSenderPrivate = "yfWPiYE-n46HLnH0KqZOF1fJJU3MYrct3AELtAQ-oRw";
constexpr const char* kSenderPublic =
    "BP4z9KsN6nGRTbVYI_c7VJSPQTBtkgcy27mlmlMoZIIgDll6e3vCYLocInmYWAmS6TlzAC8wEqKK6PBru3jl7A8";
constexpr const char* kReceiverPublic =
    "BCVxsr7N_eNgVRqvHtD0zTZsEc6-VV-JvLexhqUzORcxaOzi6-AYWXvTBHm4bjyPjs7Vd8pZGH6SRpkNtoIAiw4";
constexpr const char* kAuth = "BTBZMqHH6r4Tts7J_aSIgg";
constexpr const char* kSalt = "DGv6ra1nlYgDCS1FRnbzlw";
constexpr const char* kSharedSecret = "kydD4mZQSNBmr2aP4CEHJLHH37OPDQrcIijpW027lXo";
constexpr const char* kBody =
    "DGv6ra1nlYgDCS1FRnbzlwAAEABBBP4z9KsN6nGRTbVYI_c7VJSPQTBtkgcy27mlmlMoZIIgDll6e3vCYLocInmYWAmS6"
    "TlzAC8wEqKK6PBru3jl7A_yl95bQpu6cVPTpK4Mqgkf1CXztLVBSt2Ks3oZwbuwXPXLWyouBWLVWGNWQexSgSxsj_"
    "Qulcy4"
    "a-fN";

// Decodes a base64url constant; value() throws if the text does not decode, which fails the test
// at once.
std::string bytes(const char* text) {
    return fromBase64url(text).value();
}

// With the sender key pair and the salt fixed, both the ECDH shared secret and the whole encrypted
// body must equal the expected bytes.
TEST(MessageEncryption, MatchesTheWorkedExampleOfTheStandard) {
    const KeyPtr sender = keyPairOf(bytes(kSenderPrivate), bytes(kSenderPublic));
    ASSERT_TRUE(sender);
    const KeyPtr receiver = publicKeyOfPoint(bytes(kReceiverPublic));
    ASSERT_TRUE(receiver);
    EXPECT_EQ(toBase64url(sharedSecret(sender.get(), receiver.get())), kSharedSecret);
    const std::string body = encryptMessage(kPlaintext, {bytes(kReceiverPublic), bytes(kAuth)},
                                            sender.get(), bytes(kSalt));
    EXPECT_EQ(toBase64url(body), kBody);
}

// The expected size is 86 header bytes, plus 41 bytes of text, plus 1 delimiter, plus a 16-byte
// tag: 144 in all. Because no sender key or salt is given, the two calls must differ both in the
// salt and in the 65-byte key that follows the 5 header bytes.
TEST(MessageEncryption, EachMessageHasItsOwnSaltAndKey) {
    const ReceiverKeys receiver{bytes(kReceiverPublic), bytes(kAuth)};
    const std::string first = encryptMessage(kPlaintext, receiver);
    const std::string second = encryptMessage(kPlaintext, receiver);
    // salt 16, record size 4, key id length 1, key 65, then the text, its delimiter and the tag.
    constexpr std::size_t kHeader = 16 + 4 + 1 + 65;
    ASSERT_EQ(first.size(), kHeader + std::string_view(kPlaintext).size() + 1 + 16);
    // After the salt comes the record size 4096 as four big-endian bytes, then the key id length
    // 65.
    EXPECT_EQ(first.substr(16, 5), std::string("\x00\x00\x10\x00\x41", 5));
    EXPECT_NE(first.substr(0, 16), second.substr(0, 16));
    EXPECT_NE(first.substr(21, 65), second.substr(21, 65));
}

// Flipping one bit of a coordinate takes the key off the curve. That key, a five-byte auth secret
// and an empty key each make encryptMessage return an empty string.
TEST(MessageEncryption, RefusesKeysThatAreNoPoint) {
    std::string notOnCurve = bytes(kReceiverPublic);
    notOnCurve[40] = static_cast<char>(notOnCurve[40] ^ 1);
    EXPECT_EQ(encryptMessage(kPlaintext, {notOnCurve, bytes(kAuth)}), "");
    EXPECT_EQ(encryptMessage(kPlaintext, {bytes(kReceiverPublic), "short"}), "");
    EXPECT_EQ(encryptMessage(kPlaintext, {"", bytes(kAuth)}), "");
}

// Round trips include the empty string and bytes with a zero in them. Output uses '-' and '_'
// without padding. Input containing '+' or '/', or with a length of 5, is refused, while padded
// input is still read.
TEST(Base64url, ReadsWhatItWritesAndRefusesOtherText) {
    for (const std::string& text :
         std::vector<std::string>{"", "a", "ab", "abc", "abcd", std::string("\xff\xfe\x00", 3)})
        EXPECT_EQ(fromBase64url(toBase64url(text)), text);
    EXPECT_EQ(toBase64url("\xfb\xff"), "-_8");
    EXPECT_FALSE(fromBase64url("a+b/"));
    EXPECT_FALSE(fromBase64url("abcde"));
    EXPECT_EQ(fromBase64url("YQ=="), "a");
}

}  // namespace
}  // namespace kelvo::push
