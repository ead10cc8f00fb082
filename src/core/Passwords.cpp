/*
 * Hashes new passwords with libsodium and checks typed ones against a stored value. The check
 * branches on the mark at the start of that value: a marked one goes to the library's verify call,
 * anything else is compared as plain text through keyed digests. Hashing and checking both
 * initialise the library first and wipe their UTF-8 copy of the typed text once it has been used.
 */
#include "core/Passwords.h"

#include <atomic>
#include <stdexcept>

#include <sodium.h>

namespace {

void ensureSodium()
{
    // sodium_init gives 1 when the library was already initialised, so only a negative result is a
    // failure. The static makes the call run once, also when several threads arrive together.
    static const bool ready = sodium_init() >= 0;
    if (!ready)
        throw std::runtime_error("libsodium could not be initialised");
}

// Every hash this program writes starts so; the verify call reads the rest.
const char kHashMark[] = "$argon2id$";

std::atomic<HashCost> gHashCost{HashCost::Interactive};

}  // namespace

bool Is_Hashed_Password(const QString& stored)
{
    return stored.startsWith(QLatin1String(kHashMark));
}

void setPasswordHashCost(HashCost cost) noexcept
{
    gHashCost = cost;
}

QString Hash_Password(const QString& text)
{
    ensureSodium();
    QByteArray bytes = text.toUtf8();
    const bool minimum = gHashCost == HashCost::Minimum;
    // The size includes the closing zero, so the result can be read as a C string below.
    char out[crypto_pwhash_STRBYTES];
    const int rc = crypto_pwhash_str_alg(out, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                                         minimum ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                         minimum ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE,
                                         crypto_pwhash_ALG_ARGON2ID13);
    // Wiped before the result is tested, so the copy is already cleared when a failed hash leaves
    // by the throw.
    sodium_memzero(bytes.data(), static_cast<size_t>(bytes.size()));
    if (rc != 0)
        throw std::runtime_error("password hashing failed");
    return QString::fromLatin1(out);
}

bool Password_Matches(const QString& typed, const QString& stored)
{
    ensureSodium();
    QByteArray given = typed.toUtf8();
    bool match = false;
    if (Is_Hashed_Password(stored)) {
        const QByteArray hash = stored.toLatin1();
        match = crypto_pwhash_str_verify(hash.constData(), given.constData(),
                                         static_cast<unsigned long long>(given.size())) == 0;
    } else {
        // Compare digests, so the time taken tells neither the content nor the length.
        const QByteArray plain = stored.toUtf8();
        unsigned char a[crypto_generichash_BYTES];
        unsigned char b[crypto_generichash_BYTES];
        unsigned char key[crypto_generichash_KEYBYTES];
        // The key is new for each call, and both digests must be made with it: under different
        // keys equal texts would not match.
        randombytes_buf(key, sizeof key);
        crypto_generichash(a, sizeof a, reinterpret_cast<const unsigned char*>(given.constData()),
                           static_cast<unsigned long long>(given.size()), key, sizeof key);
        crypto_generichash(b, sizeof b, reinterpret_cast<const unsigned char*>(plain.constData()),
                           static_cast<unsigned long long>(plain.size()), key, sizeof key);
        match = sodium_memcmp(a, b, sizeof a) == 0;
    }
    sodium_memzero(given.data(), static_cast<size_t>(given.size()));
    return match;
}
