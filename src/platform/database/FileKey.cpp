#include "platform/database/FileKey.h"

#include <algorithm>
#include <cctype>

#include <openssl/crypto.h>
#include <openssl/evp.h>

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

void pbkdf2Sha1(const QByteArray& password, const QByteArray& salt, int iterations, unsigned char* out, int length)
{
    if (PKCS5_PBKDF2_HMAC(password.constData(), int(password.size()), reinterpret_cast<const unsigned char*>(salt.constData()),
                          int(salt.size()), iterations, EVP_sha1(), length, out) != 1)
        throw Error(err::Unknown, QStringLiteral("The file key could not be derived."));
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
