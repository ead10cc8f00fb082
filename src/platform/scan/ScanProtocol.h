#pragma once

// What the scanning program vorlique-scan writes on its standard output for platform/scan/Sane.cpp.
// Both run on one machine, so numbers are in its own byte order. Each record is a tag byte and its
// fields; a text is a uint32 length and that many bytes:
//   'V' name, vendor, model, type   one device (listing)
//   'R' int32                       the resolution in force, in thousandths of a dot per inch; 0 unknown
//   'P' FrameParameters             a frame begins
//   'D' uint32 n, n bytes           bytes of the current frame
//   'E' uint8 FailureKind, text     the listing or scan failed; nothing follows
//   'Z'                             the listing or scan is complete; nothing follows
// The scan is cancelled when the program's standard input reaches its end or a byte arrives on it.
// The reader checks every size it is given against the limits below.

#include <cstdint>

namespace scan::protocol {

enum Tag : char {
    Device = 'V',
    Resolution = 'R',
    Parameters = 'P',
    Data = 'D',
    Failure = 'E',
    Done = 'Z',
};

// The kinds of ScanError a failure may carry.
enum class FailureKind : std::uint8_t { NoScanner = 0, CannotOpen = 1, CannotStart = 2, Lost = 3, Cancelled = 4 };

// SANE's SANE_Parameters, in fixed-size fields.
struct FrameParameters {
    std::int32_t format = 0;
    std::int32_t lastFrame = 0;
    std::int32_t bytesPerLine = 0;
    std::int32_t pixelsPerLine = 0;
    std::int32_t lines = 0;
    std::int32_t depth = 0;
};

constexpr std::uint32_t kMaxText = 4096;
constexpr std::uint32_t kMaxData = 1u << 20;

}  // namespace scan::protocol
