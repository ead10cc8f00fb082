#pragma once

// The faults a test injects into an album session: the named step of the window's open or close
// that is to fail, and a hook run just before each page commit. Both are read when they happen,
// so a test may set them after the session is made.

#include <functional>
#include <stdexcept>
#include <string>

#include "album/session/AlbumSession.h"

struct SessionFaults {
    std::string failStep;                // "" for none
    std::function<void()> beforeCommit;  // empty for none

    AlbumSession::Faults inject()
    {
        AlbumSession::Faults faults;
        faults.step = [this](const char* step) {
            if (failStep == step)
                throw std::runtime_error(step);
        };
        faults.beforeCommit = [this] {
            if (beforeCommit)
                beforeCommit();
        };
        return faults;
    }
};
