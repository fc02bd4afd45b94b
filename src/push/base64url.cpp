/*
 * Converts between bytes and unpadded base64url through OpenSSL's standard-alphabet block coder,
 * swapping '+' and '/' for '-' and '_' and dropping or restoring the '=' padding around it.
 */
#include "push/base64url.h"

#include <openssl/evp.h>

#include <algorithm>

namespace kelvo::push {

std::string toBase64url(std::string_view bytes) {
    // Four characters per three-byte group, rounded up, plus one for the NUL EVP_EncodeBlock
    // writes: 5 bytes take 8 + 1; the resize drops the NUL and the one '=' is then stripped,
    // leaving 7.
    std::string text(4 * ((bytes.size() + 2) / 3) + 1, '\0');
    const int written = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()),
                                        reinterpret_cast<const unsigned char*>(bytes.data()),
                                        static_cast<int>(bytes.size()));
    text.resize(static_cast<std::size_t>(written));
    while (!text.empty() && text.back() == '=') text.pop_back();
    std::ranges::replace(text, '+', '-');
    std::ranges::replace(text, '/', '_');
    return text;
}

std::optional<std::string> fromBase64url(std::string_view text) {
    while (!text.empty() && text.back() == '=') text.remove_suffix(1);
    // Padded and unpadded input are both accepted; a length of 4n+1 is rejected, as one leftover
    // character cannot carry a whole byte.
    if (text.size() % 4 == 1) return std::nullopt;
    std::string standard(text);
    // Only the URL-safe alphabet passes: '+', '/' and any other character give nullopt.
    for (char& c : standard) {
        const bool plain =
            (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
        if (c == '-') {
            c = '+';
        } else if (c == '_') {
            c = '/';
        } else if (!plain) {
            return std::nullopt;
        }
    }
    // Padding restores a multiple of 4: 7 characters get one '=', decode to 6 bytes, and 5 remain
    // after the resize.
    const std::size_t padding = (4 - standard.size() % 4) % 4;
    standard.append(padding, '=');
    std::string bytes(standard.size() / 4 * 3, '\0');
    const int decoded = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(bytes.data()),
                                        reinterpret_cast<const unsigned char*>(standard.data()),
                                        static_cast<int>(standard.size()));
    if (decoded < 0) return std::nullopt;
    // EVP_DecodeBlock counts the padding's bytes as zeros.
    bytes.resize(static_cast<std::size_t>(decoded) - padding);
    return bytes;
}

}  // namespace kelvo::push
