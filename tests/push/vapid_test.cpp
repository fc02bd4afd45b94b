/*
 * Checks the VAPID signing key. loadOrCreate reads a PEM private key from a file, or makes and
 * saves one. publicKey gives its point in base64url, and authorization builds the header a push
 * service checks. A Python script verifies that header independently: once for a good header and
 * once for a header whose key part names a different key.
 */
#include "push/vapid.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>

#include "push/base64url.h"
#include "temp_dir.h"

namespace kelvo::push {
namespace {

// The verifier script is found through the source folder the build defines.
constexpr const char* kVerify = KELVO_SOURCE_DIR "/tests/push/verify_vapid.py";

// Opens or creates the key file in dir, reporting the reason if that fails.
std::optional<VapidKey> keyIn(const test::TempDir& dir) {
    std::string error;
    auto key = VapidKey::loadOrCreate(dir.file("vapid-key.pem"), error);
    EXPECT_TRUE(key) << error;
    return key;
}

// The second load must give the same public key, which shows the key was saved and read back
// rather than made anew. The file must be readable and writable by its owner alone.
TEST(VapidKey, IsMadeOnceAndKeptForItsOwnerOnly) {
    test::TempDir dir;
    const std::string first = keyIn(dir)->publicKey();
    EXPECT_EQ(fromBase64url(first).value().size(), kPointBytes);
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("vapid-key.pem").c_str(), &status), 0);
    EXPECT_EQ(status.st_mode & 0777, 0600u);
    EXPECT_EQ(keyIn(dir)->publicKey(), first);

    // A file that holds no key is refused with a reason.
    dir.write("broken.pem", "not a key");
    std::string error;
    EXPECT_FALSE(VapidKey::loadOrCreate(dir.file("broken.pem"), error));
    EXPECT_NE(error.find("not a P-256 private key"), std::string::npos);
}

// The header is checked by an independent implementation: python3-cryptography.
TEST(VapidKey, SignsAHeaderThatPythonCryptographyVerifies) {
    test::TempDir dir;
    const auto key = keyIn(dir);
    // The same three values are passed on the script's command line so it checks the header
    // against them.
    const std::string header =
        key->authorization("https://push.example.net", "mailto:alerts@example.net", 1900000000);
    const std::string headerFile = dir.write("header.txt", header);
    const std::string command = std::string("/usr/bin/python3 ") + kVerify + " " + headerFile +
                                " https://push.example.net mailto:alerts@example.net 1900000000";
    EXPECT_EQ(std::system(command.c_str()), 0) << header;

    // A header signed by another key is refused by the same check.
    test::TempDir other;
    const std::string forged =
        key->authorization("https://push.example.net", "mailto:alerts@example.net", 1900000000);
    const std::string otherKey = keyIn(other)->publicKey();
    // Keeps everything up to and including ", k=" and appends the other key's public key. The
    // signature then no longer matches the key the header names.
    const std::string mixed = forged.substr(0, forged.find(", k=") + 4) + otherKey;
    const std::string mixedFile = dir.write("mixed.txt", mixed);
    const std::string refused =
        std::string("/usr/bin/python3 ") + kVerify + " " + mixedFile +
        " https://push.example.net mailto:alerts@example.net 1900000000 2>/dev/null";
    EXPECT_NE(std::system(refused.c_str()), 0);
}

}  // namespace
}  // namespace kelvo::push
