/*
 * Hands the exit code to an installed hook and returns, or else ends with `_Exit`, skipping static
 * destructors.
 */
#include "core/EndProgram.h"

#include <cstdlib>

namespace {
std::function<void(int)>& hook()
{
    static std::function<void(int)> h;
    return h;
}
}

void setEndProgramHook(std::function<void(int)> h) { hook() = std::move(h); }

void End_Program(int exitCode)
{
    if (hook()) {
        hook()(exitCode);
        return;
    }
    std::_Exit(exitCode);
}
