#include <gtest/gtest.h>

#include "core/Passwords.h"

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

INSTANTIATE_TEST_SUITE_P(Entries, PasswordMatch,
                         ::testing::Values(MatchCase{"Secret", "Secret", true}, MatchCase{"secret", "Secret", false},
                                           MatchCase{"Secret ", "Secret", false}, MatchCase{" Secret", "Secret", false},
                                           MatchCase{"", "", true}, MatchCase{"x", "", false},
                                           MatchCase{"", "Secret", false}, MatchCase{"Geheim\u00e9", "Geheim\u00e9", true},
                                           MatchCase{"Secre", "Secret", false}));
