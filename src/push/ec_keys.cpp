/*
 * Implements the P-256 key, ECDH, HKDF, AES-128-GCM, ES256 and PEM helpers as direct OpenSSL 3
 * calls. Every function signals failure with a null key or an empty string, never with an
 * exception. Callers check for emptiness, as encryptMessage does. OpenSSL objects are freed on
 * every path, through CtxPtr and KeyPtr or through an explicit free before return.
 */
#include "push/ec_keys.h"

#include <openssl/bio.h>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/ec.h>
#include <openssl/evp.h>
#include <openssl/kdf.h>
#include <openssl/param_build.h>
#include <openssl/pem.h>

namespace kelvo::push {

namespace {

// The OpenSSL group name used when importing keys from raw parameters. newP256Key() names the same
// curve "P-256".
constexpr const char* kCurve = "prime256v1";
// GCM tag length. sealAes128Gcm appends the tag directly after the ciphertext.
constexpr int kTagBytes = 16;

struct CtxFree {
    void operator()(EVP_PKEY_CTX* ctx) const { EVP_PKEY_CTX_free(ctx); }
};
using CtxPtr = std::unique_ptr<EVP_PKEY_CTX, CtxFree>;

// Views the bytes of a string as unsigned char for OpenSSL's byte arguments. No copy is made, so
// the string must outlive the call.
const unsigned char* bytesOf(std::string_view text) {
    return reinterpret_cast<const unsigned char*>(text.data());
}

unsigned char* bytesOf(std::string& text) {
    return reinterpret_cast<unsigned char*>(text.data());
}

// Imports an EC key from a parameter list. selection chooses a public-only key or a key pair. The
// const_cast is needed because EVP_PKEY_fromdata takes a non-const list. The result is null if any
// step fails.
KeyPtr keyFromParams(const OSSL_PARAM* params, int selection) {
    CtxPtr ctx(EVP_PKEY_CTX_new_from_name(nullptr, "EC", nullptr));
    EVP_PKEY* key = nullptr;
    if (!ctx || EVP_PKEY_fromdata_init(ctx.get()) <= 0 ||
        EVP_PKEY_fromdata(ctx.get(), &key, selection, const_cast<OSSL_PARAM*>(params)) <= 0)
        return nullptr;
    return KeyPtr(key);
}

}  // namespace

void KeyFree::operator()(evp_pkey_st* key) const {
    EVP_PKEY_free(key);
}

KeyPtr newP256Key() {
    return KeyPtr(EVP_EC_gen("P-256"));
}

KeyPtr publicKeyOfPoint(std::string_view point) {
    // Only the 65-byte uncompressed form with a 0x04 prefix is accepted, so compressed points
    // starting with 0x02 or 0x03 are refused here.
    if (point.size() != kPointBytes || point[0] != 0x04) return nullptr;
    // These parameters point at the caller's bytes and the constant curve name, which stay alive
    // for the whole import.
    const OSSL_PARAM params[] = {
        OSSL_PARAM_construct_utf8_string(OSSL_PKEY_PARAM_GROUP_NAME, const_cast<char*>(kCurve), 0),
        OSSL_PARAM_construct_octet_string(OSSL_PKEY_PARAM_PUB_KEY, const_cast<char*>(point.data()),
                                          point.size()),
        OSSL_PARAM_construct_end()};
    KeyPtr key = keyFromParams(params, EVP_PKEY_PUBLIC_KEY);
    // The import takes any bytes; the check makes sure they are a point of the curve.
    CtxPtr check(key ? EVP_PKEY_CTX_new(key.get(), nullptr) : nullptr);
    if (!check || EVP_PKEY_public_check(check.get()) != 1) return nullptr;
    return key;
}

KeyPtr keyPairOf(std::string_view privateScalar, std::string_view point) {
    BIGNUM* scalar =
        BN_bin2bn(bytesOf(privateScalar), static_cast<int>(privateScalar.size()), nullptr);
    // The builder copies the scalar into the parameter array it makes. After that, all three
    // objects are freed, and BN_clear_free also wipes the private scalar.
    OSSL_PARAM_BLD* build = OSSL_PARAM_BLD_new();
    OSSL_PARAM* params = nullptr;
    if (scalar && build &&
        OSSL_PARAM_BLD_push_utf8_string(build, OSSL_PKEY_PARAM_GROUP_NAME, kCurve, 0) &&
        OSSL_PARAM_BLD_push_octet_string(build, OSSL_PKEY_PARAM_PUB_KEY, point.data(),
                                         point.size()) &&
        OSSL_PARAM_BLD_push_BN(build, OSSL_PKEY_PARAM_PRIV_KEY, scalar))
        params = OSSL_PARAM_BLD_to_param(build);
    KeyPtr key = params ? keyFromParams(params, EVP_PKEY_KEYPAIR) : nullptr;
    OSSL_PARAM_free(params);
    OSSL_PARAM_BLD_free(build);
    BN_clear_free(scalar);
    return key;
}

std::string pointOf(const evp_pkey_st* key) {
    // The buffer holds the 65-byte uncompressed point, and length reports how much OpenSSL
    // actually wrote.
    std::string point(kPointBytes, '\0');
    std::size_t length = 0;
    if (!key || EVP_PKEY_get_octet_string_param(key, OSSL_PKEY_PARAM_ENCODED_PUBLIC_KEY,
                                                bytesOf(point), point.size(), &length) != 1)
        return {};
    point.resize(length);
    return point;
}

std::string sharedSecret(evp_pkey_st* mine, evp_pkey_st* theirs) {
    // Derivation is done in two calls: the first, with a null buffer, asks for the secret's
    // length, and the second fills a buffer of that size.
    CtxPtr ctx(EVP_PKEY_CTX_new(mine, nullptr));
    std::size_t length = 0;
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) <= 0 ||
        EVP_PKEY_derive_set_peer(ctx.get(), theirs) <= 0 ||
        EVP_PKEY_derive(ctx.get(), nullptr, &length) <= 0)
        return {};
    std::string secret(length, '\0');
    if (EVP_PKEY_derive(ctx.get(), bytesOf(secret), &length) <= 0) return {};
    secret.resize(length);
    return secret;
}

std::string hkdf(std::string_view salt, std::string_view key, std::string_view info,
                 std::size_t length) {
    CtxPtr ctx(EVP_PKEY_CTX_new_id(EVP_PKEY_HKDF, nullptr));
    // Uses OpenSSL's default HKDF mode, extract then expand. For example, a length of 16 gives
    // exactly 16 output bytes.
    std::string out(length, '\0');
    if (!ctx || EVP_PKEY_derive_init(ctx.get()) <= 0 ||
        EVP_PKEY_CTX_set_hkdf_md(ctx.get(), EVP_sha256()) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_salt(ctx.get(), bytesOf(salt), static_cast<int>(salt.size())) <= 0 ||
        EVP_PKEY_CTX_set1_hkdf_key(ctx.get(), bytesOf(key), static_cast<int>(key.size())) <= 0 ||
        EVP_PKEY_CTX_add1_hkdf_info(ctx.get(), bytesOf(info), static_cast<int>(info.size())) <= 0 ||
        EVP_PKEY_derive(ctx.get(), bytesOf(out), &length) <= 0)
        return {};
    return out;
}

std::string sealAes128Gcm(std::string_view key, std::string_view nonce,
                          std::string_view plaintext) {
    EVP_CIPHER_CTX* ctx = EVP_CIPHER_CTX_new();
    // GCM adds no padding, so written plus last equals the plaintext size. The 16-byte tag then
    // fills the rest of the buffer. For example, 10 bytes of plaintext give a 26-byte result.
    std::string sealed(plaintext.size() + kTagBytes, '\0');
    int written = 0;
    int last = 0;
    const bool ok =
        ctx && EVP_EncryptInit_ex(ctx, EVP_aes_128_gcm(), nullptr, nullptr, nullptr) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(nonce.size()), nullptr) ==
            1 &&
        EVP_EncryptInit_ex(ctx, nullptr, nullptr, bytesOf(key), bytesOf(nonce)) == 1 &&
        EVP_EncryptUpdate(ctx, bytesOf(sealed), &written, bytesOf(plaintext),
                          static_cast<int>(plaintext.size())) == 1 &&
        EVP_EncryptFinal_ex(ctx, bytesOf(sealed) + written, &last) == 1 &&
        EVP_CIPHER_CTX_ctrl(ctx, EVP_CTRL_GCM_GET_TAG, kTagBytes,
                            bytesOf(sealed) + written + last) == 1;
    EVP_CIPHER_CTX_free(ctx);
    return ok ? sealed : std::string();
}

std::string signEs256(evp_pkey_st* key, std::string_view data) {
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    std::size_t length = 0;
    std::string der;
    // The first call gives the largest DER length. The second may write fewer bytes, so the string
    // is shrunk to the real length.
    if (ctx && EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key) == 1 &&
        EVP_DigestSign(ctx, nullptr, &length, bytesOf(data), data.size()) == 1) {
        der.resize(length);
        if (EVP_DigestSign(ctx, bytesOf(der), &length, bytesOf(data), data.size()) == 1)
            der.resize(length);
        else
            der.clear();
    }
    EVP_MD_CTX_free(ctx);
    // OpenSSL writes the signature in DER; JWS wants r and s side by side.
    const unsigned char* read = bytesOf(der);
    // The DER signature is parsed so r and s can be written big-endian, each left-padded with
    // zeros to 32 bytes. For example, an r of 31 bytes gets one leading zero byte.
    ECDSA_SIG* sig =
        der.empty() ? nullptr : d2i_ECDSA_SIG(nullptr, &read, static_cast<long>(der.size()));
    if (!sig) return {};
    std::string joined(2 * kScalarBytes, '\0');
    const bool ok =
        BN_bn2binpad(ECDSA_SIG_get0_r(sig), bytesOf(joined), kScalarBytes) == kScalarBytes &&
        BN_bn2binpad(ECDSA_SIG_get0_s(sig), bytesOf(joined) + kScalarBytes, kScalarBytes) ==
            kScalarBytes;
    ECDSA_SIG_free(sig);
    return ok ? joined : std::string();
}

std::string privateKeyPem(evp_pkey_st* key) {
    BIO* bio = BIO_new(BIO_s_mem());
    std::string pem;
    // Written without a cipher or password. The memory BIO owns its data, so the text is copied
    // into pem before BIO_free.
    if (bio && PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr) == 1) {
        char* data = nullptr;
        const long length = BIO_get_mem_data(bio, &data);
        pem.assign(data, static_cast<std::size_t>(length));
    }
    BIO_free(bio);
    return pem;
}

KeyPtr keyOfPem(std::string_view pem) {
    // The read uses no password callback. A key of any type other than EC is refused, so the
    // caller gets null.
    BIO* bio = BIO_new_mem_buf(pem.data(), static_cast<int>(pem.size()));
    EVP_PKEY* key = bio ? PEM_read_bio_PrivateKey(bio, nullptr, nullptr, nullptr) : nullptr;
    BIO_free(bio);
    if (key && !EVP_PKEY_is_a(key, "EC")) {
        EVP_PKEY_free(key);
        key = nullptr;
    }
    return KeyPtr(key);
}

}  // namespace kelvo::push
