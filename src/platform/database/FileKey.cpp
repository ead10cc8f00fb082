#include "platform/database/FileKey.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

// The block function is written on the library's one-block hash step: each round is then two
// compressions, where the library's own derivation pays for a whole keyed hash each time.
#define OPENSSL_SUPPRESS_DEPRECATED
#include <openssl/crypto.h>
#include <openssl/sha.h>

namespace dao::detail {

namespace {

constexpr int kSaltSize = 16;   // the file's first bytes
constexpr int kKeySize = 32;    // AES-256
constexpr int kDigestSize = SHA_DIGEST_LENGTH;

void digestOf(const SHA_CTX& state, unsigned char* out)
{
    const SHA_LONG words[5] = {state.h0, state.h1, state.h2, state.h3, state.h4};
    for (int i = 0; i < 5; ++i) {
        out[4 * i] = static_cast<unsigned char>(words[i] >> 24);
        out[4 * i + 1] = static_cast<unsigned char>(words[i] >> 16);
        out[4 * i + 2] = static_cast<unsigned char>(words[i] >> 8);
        out[4 * i + 3] = static_cast<unsigned char>(words[i]);
    }
}

// The hash states after the inner and the outer padded key.
struct Pads {
    SHA_CTX inner, outer;

    explicit Pads(const QByteArray& password)
    {
        unsigned char key[SHA_CBLOCK] = {};
        if (password.size() > SHA_CBLOCK)
            SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key);
        else
            std::memcpy(key, password.constData(), size_t(password.size()));
        unsigned char pad[SHA_CBLOCK];
        for (int i = 0; i < SHA_CBLOCK; ++i)
            pad[i] = key[i] ^ 0x36;
        SHA1_Init(&inner);
        SHA1_Update(&inner, pad, sizeof pad);
        for (int i = 0; i < SHA_CBLOCK; ++i)
            pad[i] = key[i] ^ 0x5c;
        SHA1_Init(&outer);
        SHA1_Update(&outer, pad, sizeof pad);
        OPENSSL_cleanse(key, sizeof key);
        OPENSSL_cleanse(pad, sizeof pad);
    }
    ~Pads()
    {
        OPENSSL_cleanse(&inner, sizeof inner);
        OPENSSL_cleanse(&outer, sizeof outer);
    }
};

// Output block `index` (from 1): the xor of every round's keyed hash.
void block(const Pads& pads, const QByteArray& salt, int iterations, quint32 index, unsigned char* out)
{
    unsigned char u[kDigestSize];
    SHA_CTX state = pads.inner;
    const unsigned char number[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                     static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
    SHA1_Update(&state, salt.constData(), size_t(salt.size()));
    SHA1_Update(&state, number, sizeof number);
    SHA1_Final(u, &state);
    state = pads.outer;
    SHA1_Update(&state, u, sizeof u);
    SHA1_Final(u, &state);
    std::memcpy(out, u, sizeof u);
    // Later rounds hash one 20-byte digest after a 64-byte pad: one block, padded once here.
    unsigned char message[SHA_CBLOCK] = {};
    message[kDigestSize] = 0x80;
    const unsigned bits = (SHA_CBLOCK + kDigestSize) * 8;
    message[SHA_CBLOCK - 2] = static_cast<unsigned char>(bits >> 8);
    message[SHA_CBLOCK - 1] = static_cast<unsigned char>(bits);
    for (int round = 1; round < iterations; ++round) {
        std::memcpy(message, u, sizeof u);
        state = pads.inner;
        SHA1_Transform(&state, message);
        digestOf(state, message);
        state = pads.outer;
        SHA1_Transform(&state, message);
        digestOf(state, u);
        for (int i = 0; i < kDigestSize; ++i)
            out[i] ^= u[i];
    }
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(message, sizeof message);
    OPENSSL_cleanse(&state, sizeof state);
}

bool isHex(const char* text, int size)
{
    return std::all_of(text, text + size, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

}  // namespace

void pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations, unsigned char* out, int length)
{
    const Pads pads(password);
    const int blocks = (length + kDigestSize - 1) / kDigestSize;
    std::vector<unsigned char> all(size_t(blocks) * kDigestSize);
    // Each block is taken by whichever thread comes to it first; this thread takes part, so a
    // helper that starts late costs nothing.
    std::atomic<int> next{0};
    const auto work = [&] {
        for (int b; (b = next.fetch_add(1)) < blocks;)
            block(pads, salt, iterations, quint32(b + 1), all.data() + size_t(b) * kDigestSize);
    };
    std::thread helper;
    if (blocks > 1) {
        try {
            helper = std::thread(work);
        } catch (const std::system_error&) {
            // no thread to spare: this one makes every block
        }
    }
    work();
    if (helper.joinable())
        helper.join();
    std::memcpy(out, all.data(), size_t(length));
    OPENSSL_cleanse(all.data(), all.size());
}

QByteArray rawFileKey(const QByteArray& password, const QByteArray& head, int iterations)
{
    // The engine's own raw forms: x'<key>' and x'<key><salt>'.
    const bool raw = (password.size() == kKeySize * 2 + 3 || password.size() == (kKeySize + kSaltSize) * 2 + 3) &&
                     (password.startsWith("x'") || password.startsWith("X'")) && password.endsWith('\'') &&
                     isHex(password.constData() + 2, int(password.size()) - 3);
    if (raw)
        return password;
    unsigned char key[kKeySize];
    pbkdf2Sha1(password, head.left(kSaltSize), iterations, key, kKeySize);
    static const char digits[] = "0123456789abcdef";
    QByteArray text(kKeySize * 2 + 3, '\0');
    text[0] = 'x';
    text[1] = '\'';
    for (int i = 0; i < kKeySize; ++i) {
        text[2 + 2 * i] = digits[key[i] >> 4];
        text[3 + 2 * i] = digits[key[i] & 15];
    }
    text[kKeySize * 2 + 2] = '\'';
    OPENSSL_cleanse(key, sizeof key);
    return text;
}

void wipe(QByteArray& secret) noexcept
{
    OPENSSL_cleanse(secret.data(), size_t(secret.size()));
    secret.clear();
}

}  // namespace dao::detail
