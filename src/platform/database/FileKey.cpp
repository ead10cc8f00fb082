#include "platform/database/FileKey.h"

// The SHA-1 block function is libcrypto's low-level one: PBKDF2 over it, with the key's padded
// states made once, costs half of what libcrypto's own PBKDF2 does per round.
#define OPENSSL_SUPPRESS_DEPRECATED

#include <algorithm>
#include <cctype>
#include <cstring>
#include <system_error>
#include <thread>
#include <vector>

#include <openssl/crypto.h>
#include <openssl/sha.h>

#include "platform/database/Dao.h"

namespace dao::detail {

namespace {

constexpr int kSaltSize = 16;   // the file's first bytes
constexpr int kKeySize = 32;    // AES-256

bool isHex(const char* text, int size)
{
    return std::all_of(text, text + size, [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; });
}

// The engine takes a password as a raw key when it has the length of x'<key>' or x'<key><salt>',
// begins with x' (either case) and the digits after it are hex; the last character is not looked at.
bool rawKeyForm(const QByteArray& password)
{
    for (const int digits : {kKeySize * 2, (kKeySize + kSaltSize) * 2})
        if (password.size() == digits + 3 && (password.startsWith("x'") || password.startsWith("X'")) &&
            isHex(password.constData() + 2, digits))
            return true;
    return false;
}

}  // namespace

namespace {

constexpr int kDigest = SHA_DIGEST_LENGTH;

// HMAC-SHA1 with `password` as the key, its inner and outer padded blocks hashed once.
class HmacSha1 {
public:
    explicit HmacSha1(const QByteArray& password)
    {
        unsigned char key[SHA_CBLOCK] = {};
        if (password.size() > SHA_CBLOCK)
            SHA1(reinterpret_cast<const unsigned char*>(password.constData()), size_t(password.size()), key);
        else
            std::memcpy(key, password.constData(), size_t(password.size()));
        unsigned char pad[SHA_CBLOCK];
        for (int i = 0; i < SHA_CBLOCK; ++i)
            pad[i] = key[i] ^ 0x36;
        SHA1_Init(&m_inner);
        SHA1_Update(&m_inner, pad, sizeof pad);
        for (int i = 0; i < SHA_CBLOCK; ++i)
            pad[i] = key[i] ^ 0x5c;
        SHA1_Init(&m_outer);
        SHA1_Update(&m_outer, pad, sizeof pad);
        OPENSSL_cleanse(key, sizeof key);
        OPENSSL_cleanse(pad, sizeof pad);
    }
    ~HmacSha1()
    {
        OPENSSL_cleanse(&m_inner, sizeof m_inner);
        OPENSSL_cleanse(&m_outer, sizeof m_outer);
    }

    // The first round of block `index`: HMAC(salt || INT(index)).
    void first(const QByteArray& salt, quint32 index, unsigned char* out) const
    {
        const unsigned char be[4] = {static_cast<unsigned char>(index >> 24), static_cast<unsigned char>(index >> 16),
                                     static_cast<unsigned char>(index >> 8), static_cast<unsigned char>(index)};
        SHA_CTX c = m_inner;
        SHA1_Update(&c, salt.constData(), size_t(salt.size()));
        SHA1_Update(&c, be, sizeof be);
        SHA1_Final(out, &c);
        c = m_outer;
        SHA1_Update(&c, out, kDigest);
        SHA1_Final(out, &c);
        OPENSSL_cleanse(&c, sizeof c);
    }

    // Every later round hashes one digest: one padded block after each state, two block calls.
    void rounds(unsigned char* u, unsigned char* t, int count) const
    {
        unsigned char block[SHA_CBLOCK] = {};
        block[kDigest] = 0x80;
        const unsigned bits = (SHA_CBLOCK + kDigest) * 8;
        block[SHA_CBLOCK - 2] = static_cast<unsigned char>(bits >> 8);
        block[SHA_CBLOCK - 1] = static_cast<unsigned char>(bits);
        SHA_CTX c;
        for (int i = 0; i < count; ++i) {
            std::memcpy(block, u, kDigest);
            c = m_inner;
            SHA1_Transform(&c, block);
            put(c, block);
            c = m_outer;
            SHA1_Transform(&c, block);
            put(c, u);
            for (int j = 0; j < kDigest; ++j)
                t[j] ^= u[j];
        }
        OPENSSL_cleanse(block, sizeof block);
        OPENSSL_cleanse(&c, sizeof c);
    }

private:
    static void put(const SHA_CTX& c, unsigned char* out)
    {
        const unsigned int h[5] = {c.h0, c.h1, c.h2, c.h3, c.h4};
        for (int i = 0; i < 5; ++i) {
            out[4 * i] = static_cast<unsigned char>(h[i] >> 24);
            out[4 * i + 1] = static_cast<unsigned char>(h[i] >> 16);
            out[4 * i + 2] = static_cast<unsigned char>(h[i] >> 8);
            out[4 * i + 3] = static_cast<unsigned char>(h[i]);
        }
    }

    SHA_CTX m_inner;
    SHA_CTX m_outer;
};

// Block `index` (from 1) of the output: `length` of its bytes into `out`.
void deriveBlock(const HmacSha1& mac, const QByteArray& salt, int iterations, quint32 index, unsigned char* out, int length)
{
    unsigned char u[kDigest], t[kDigest];
    mac.first(salt, index, u);
    std::memcpy(t, u, kDigest);
    mac.rounds(u, t, iterations - 1);
    std::memcpy(out, t, size_t(length));
    OPENSSL_cleanse(u, sizeof u);
    OPENSSL_cleanse(t, sizeof t);
}

}  // namespace

void pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations, unsigned char* out, int length)
{
    if (iterations < 1 || length < 1)
        throw Error(err::InvalidArgument, QStringLiteral("The file key could not be derived."));
    const HmacSha1 mac(password);
    // The blocks are independent: each after the first on a thread of its own (the file key has two).
    const int blocks = (length + kDigest - 1) / kDigest;
    std::vector<std::thread> others;
    for (int b = 1; b < blocks; ++b) {
        const int size = std::min(kDigest, length - b * kDigest);
        unsigned char* at = out + size_t(b) * kDigest;
        try {
            others.emplace_back([&mac, &salt, iterations, b, at, size] { deriveBlock(mac, salt, iterations, quint32(b + 1), at, size); });
        } catch (const std::system_error&) {
            deriveBlock(mac, salt, iterations, quint32(b + 1), at, size);  // no thread to be had
        }
    }
    deriveBlock(mac, salt, iterations, 1, out, std::min(kDigest, length));
    for (std::thread& other : others)
        other.join();
}

QByteArray rawFileKey(const QByteArray& password, const QByteArray& head, int iterations)
{
    if (rawKeyForm(password))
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
