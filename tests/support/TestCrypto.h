#pragma once

// Test programs make their throwaway files and password hashes at the libraries' lowest cost
// (test_main installs it). ProgramCrypto brings back the program's own cost for a scope: to open
// a file the build made, or to check that cost itself.

#include "core/Passwords.h"
#include "platform/database/Dao.h"

inline void useTestCrypto()
{
    dao::setKeyDerivation(dao::KeyDerivation::Fastest);
    setPasswordHashCost(HashCost::Minimum);
}

class ProgramCrypto {
public:
    ProgramCrypto()
    {
        dao::setKeyDerivation(dao::KeyDerivation::Standard);
        setPasswordHashCost(HashCost::Interactive);
    }
    ~ProgramCrypto() { useTestCrypto(); }
    ProgramCrypto(const ProgramCrypto&) = delete;
    ProgramCrypto& operator=(const ProgramCrypto&) = delete;
};
