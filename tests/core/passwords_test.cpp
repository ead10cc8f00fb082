/*
 * Checks that password hashing gives salted Argon2id strings that record their own cost, and that
 * matching accepts both a hash and a plain stored value. Hashes here are made at a low cost until
 * a ProgramCrypto object raises it for its scope. The parameterized cases try each typed entry
 * twice, against a fresh hash and against the bare password.
 */
#include <gtest/gtest.h>

#include "core/Passwords.h"
#include "support/TestCrypto.h"

TEST(Passwords, AHashIsMarkedSaltedAndFitsTheColumn)
{
    const QString a = Hash_Password("Secret 1");
    const QString b = Hash_Password("Secret 1");
    EXPECT_TRUE(Is_Hashed_Password(a));
    EXPECT_TRUE(a.startsWith("$argon2id$"));
    EXPECT_NE(a, b);  // each hash has its own salt
    EXPECT_LE(a.size(), 250);
    EXPECT_FALSE(a.contains("Secret"));
}

// The program hashes at the interactive limits, test programs at the lowest; each hash names its
// own, so either checks under the other.
TEST(Passwords, AHashCarriesItsCostAndChecksUnderEitherCost)
{
    const QString cheap = Hash_Password("Secret 1");
    QString program;
    {
        // Lives to the end of the block, so the cheap hash is checked under the program's cost
        // here and the costly one under the test cost below.
        const ProgramCrypto real;
        program = Hash_Password("Secret 1");
        EXPECT_TRUE(Password_Matches("Secret 1", cheap));
        EXPECT_FALSE(Password_Matches("Secret 2", cheap));
    }
    // In an Argon2 string m is memory in KiB, t the passes and p the lanes: 65536 KiB is 64 MiB,
    // against 8 KiB for the cheap hash.
    EXPECT_TRUE(program.startsWith("$argon2id$v=19$m=65536,t=2,p=1$"));
    EXPECT_TRUE(cheap.startsWith("$argon2id$v=19$m=8,t=1,p=1$"));
    EXPECT_TRUE(Password_Matches("Secret 1", program));
    EXPECT_FALSE(Password_Matches("Secret 2", program));
}

struct MatchCase {
    const char* typed;
    const char* password;
    bool match;
};

class PasswordMatch : public ::testing::TestWithParam<MatchCase> {};

TEST_P(PasswordMatch, HashedAndPlainStoredValuesCompareExactly)
{
    const MatchCase c = GetParam();
    EXPECT_EQ(Password_Matches(c.typed, Hash_Password(c.password)), c.match) << "hashed " << c.typed;
    EXPECT_EQ(Password_Matches(c.typed, c.password), c.match) << "plain " << c.typed;
}

// Case, a blank at either end and a missing last letter all count as differences; an empty entry
// matches an empty password.
INSTANTIATE_TEST_SUITE_P(Entries, PasswordMatch,
                         ::testing::Values(MatchCase{"Secret", "Secret", true}, MatchCase{"secret", "Secret", false},
                                           MatchCase{"Secret ", "Secret", false}, MatchCase{" Secret", "Secret", false},
                                           MatchCase{"", "", true}, MatchCase{"x", "", false},
                                           MatchCase{"", "Secret", false}, MatchCase{"Geheim\u00e9", "Geheim\u00e9", true},
                                           MatchCase{"Secre", "Secret", false}));
