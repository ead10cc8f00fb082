// vorlique-scan: runs SANE for Vorlique in a process of its own, so a backend that hangs or crashes
// (a reader thread cancelled while it holds a lock, a driver fault) takes only this process down.
//   vorlique-scan list               the devices SANE sees
//   vorlique-scan scan DEVICE DPI    one scan of DEVICE, colour when offered, at about DPI
// Records go to standard output (platform/scan/ScanProtocol.h); backends' own messages to standard error.

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <strings.h>
#include <unistd.h>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include "platform/scan/ScanProtocol.h"

namespace {

namespace protocol = scan::protocol;
using protocol::FailureKind;

// Where the records go: standard output as the program started. Its own standard output is sent to
// standard error, so a backend that prints cannot garble the records.
int recordFd = STDOUT_FILENO;

// Thrown once a failure has been written, or when the reader has gone: the scan ends by unwinding.
struct Stop {};

void writeAll(const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0) {
        const ssize_t n = ::write(recordFd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            throw Stop{};  // the reader has gone
        p += n;
        size -= size_t(n);
    }
}

void writeTag(protocol::Tag tag) { writeAll(&tag, 1); }

void writeText(const std::string& text)
{
    const std::uint32_t size = std::uint32_t(std::min<size_t>(text.size(), protocol::kMaxText));
    writeAll(&size, sizeof size);
    writeAll(text.data(), size);
}

std::string text(SANE_String_Const s) { return s ? std::string(s) : std::string(); }

std::string statusText(SANE_Status status) { return text(sane_strstatus(status)); }

[[noreturn]] void fail(FailureKind kind, const std::string& message)
{
    writeTag(protocol::Failure);
    writeAll(&kind, 1);
    writeText(message);
    throw Stop{};
}

[[noreturn]] void failCancelled() { fail(FailureKind::Cancelled, "The scan was cancelled"); }

// Keeps SANE started while it lives.
class SaneSession {
public:
    SaneSession()
    {
        SANE_Int version = 0;
        const SANE_Status status = sane_init(&version, nullptr);
        if (status != SANE_STATUS_GOOD)
            fail(FailureKind::NoScanner, "The scanner service could not start: " + statusText(status));
    }
    ~SaneSession() { sane_exit(); }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;
};

int list()
{
    SaneSession session;
    const SANE_Device** devices = nullptr;
    const SANE_Status status = sane_get_devices(&devices, SANE_FALSE);
    if (status != SANE_STATUS_GOOD)
        fail(FailureKind::NoScanner, "The scanners could not be listed: " + statusText(status));
    for (int i = 0; devices && devices[i]; ++i) {
        writeTag(protocol::Device);
        writeText(text(devices[i]->name));
        writeText(text(devices[i]->vendor));
        writeText(text(devices[i]->model));
        writeText(text(devices[i]->type));
    }
    writeTag(protocol::Done);
    return 0;
}

// An option of an open device found by name: its number and descriptor.
struct Option {
    SANE_Int number = -1;
    const SANE_Option_Descriptor* descriptor = nullptr;
    explicit operator bool() const
    {
        return descriptor && SANE_OPTION_IS_ACTIVE(descriptor->cap) && SANE_OPTION_IS_SETTABLE(descriptor->cap);
    }
};

Option findOption(SANE_Handle handle, const char* name)
{
    const SANE_Option_Descriptor* first = sane_get_option_descriptor(handle, 0);
    SANE_Int count = 0;
    if (!first || sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return {};
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor* d = sane_get_option_descriptor(handle, i);
        if (d && d->name && std::strcmp(d->name, name) == 0)
            return {i, d};
    }
    return {};
}

bool containsNoCase(std::string s, const char* part)
{
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return s.find(part) != std::string::npos;
}

// Colour when the scanner offers it ("Color", or a mode named with it such as "24bit Color"); its
// own mode otherwise.
void chooseColour(SANE_Handle handle)
{
    const Option mode = findOption(handle, SANE_NAME_SCAN_MODE);
    if (!mode || mode.descriptor->type != SANE_TYPE_STRING ||
        mode.descriptor->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return;
    SANE_String_Const chosen = nullptr;
    for (const SANE_String_Const* s = mode.descriptor->constraint.string_list; s && *s; ++s) {
        if (strcasecmp(*s, "Color") == 0) {
            chosen = *s;
            break;
        }
        if (!chosen && (containsNoCase(*s, "color") || containsNoCase(*s, "colour")))
            chosen = *s;
    }
    if (!chosen)
        return;
    std::vector<char> value(size_t(std::max<SANE_Int>(mode.descriptor->size, SANE_Int(std::strlen(chosen) + 1))));
    std::strcpy(value.data(), chosen);
    sane_control_option(handle, mode.number, SANE_ACTION_SET_VALUE, value.data(), nullptr);
}

// The allowed value nearest to `wanted`, in the option's own units.
SANE_Word nearestAllowed(const SANE_Option_Descriptor* d, SANE_Word wanted)
{
    if (d->constraint_type == SANE_CONSTRAINT_RANGE && d->constraint.range) {
        const SANE_Range* r = d->constraint.range;
        SANE_Word v = std::clamp(wanted, r->min, r->max);
        if (r->quant > 0)
            v = r->min + (v - r->min) / r->quant * r->quant;
        return v;
    }
    if (d->constraint_type == SANE_CONSTRAINT_WORD_LIST && d->constraint.word_list) {
        const SANE_Word* list = d->constraint.word_list;
        SANE_Word best = list[1];
        for (SANE_Word i = 1; i <= list[0]; ++i)
            if (std::llabs(std::int64_t(list[i]) - wanted) < std::llabs(std::int64_t(best) - wanted))
                best = list[i];
        return best;
    }
    return wanted;
}

// Sets the resolution near `dpi` and returns the one in force (0 when the scanner does not say).
double chooseResolution(SANE_Handle handle, int dpi)
{
    const Option res = findOption(handle, SANE_NAME_SCAN_RESOLUTION);
    if (!res.descriptor || res.descriptor->size != SANE_Int(sizeof(SANE_Word)))
        return 0;
    const bool fixed = res.descriptor->type == SANE_TYPE_FIXED;
    if (!fixed && res.descriptor->type != SANE_TYPE_INT)
        return 0;
    if (res) {
        SANE_Word value = nearestAllowed(res.descriptor, fixed ? SANE_FIX(dpi) : dpi);
        sane_control_option(handle, res.number, SANE_ACTION_SET_VALUE, &value, nullptr);
    }
    SANE_Word value = 0;
    if (sane_control_option(handle, res.number, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return 0;
    return fixed ? SANE_UNFIX(value) : double(value);
}

// The open device, and the cancel that standard input asks for from another thread. SANE allows
// sane_cancel from another thread while sane_read waits; the handle is closed only under the lock.
class Device {
public:
    explicit Device(const std::string& name)
    {
        const SANE_Status opened = sane_open(name.c_str(), &m_handle);
        if (opened != SANE_STATUS_GOOD || !m_handle)
            fail(FailureKind::CannotOpen, "The scanner could not be opened: " + statusText(opened));
    }
    Device(const Device&) = delete;
    Device& operator=(const Device&) = delete;

    SANE_Handle handle() const { return m_handle; }
    bool cancelled() const { return m_cancelled; }
    void cancel()
    {
        m_cancelled = true;
        std::lock_guard lock(m_mutex);
        if (m_handle)
            sane_cancel(m_handle);
    }
    // Ends the scan and closes the handle.
    void close()
    {
        std::lock_guard lock(m_mutex);
        if (!m_handle)
            return;
        sane_cancel(m_handle);
        sane_close(m_handle);
        m_handle = nullptr;
    }

private:
    SANE_Handle m_handle = nullptr;
    std::mutex m_mutex;
    std::atomic<bool> m_cancelled{false};
};

int scanDevice(const std::string& name, int dpi)
{
    SaneSession session;
    // Never freed: the input watcher may use it until the process ends. Closed before SANE stops.
    Device* device = new Device(name);
    struct Closer {
        Device* device;
        ~Closer() { device->close(); }
    } closer{device};
    std::thread([device] {
        char c;
        while (::read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
        }
        device->cancel();
    }).detach();

    const SANE_Handle handle = device->handle();
    chooseColour(handle);
    const std::int32_t milliDpi = std::int32_t(std::clamp(chooseResolution(handle, dpi), 0.0, 1e6) * 1000);
    writeTag(protocol::Resolution);
    writeAll(&milliDpi, sizeof milliDpi);

    std::vector<SANE_Byte> buffer(64 * 1024);
    bool last = false;
    bool first = true;
    while (!last) {
        if (device->cancelled())
            failCancelled();
        const SANE_Status started = sane_start(handle);
        if (started == SANE_STATUS_CANCELLED || device->cancelled())
            failCancelled();
        // A scanner that vanished between frames is lost; one that refused the first is not started.
        if (started != SANE_STATUS_GOOD)
            fail(first ? FailureKind::CannotStart : FailureKind::Lost, "The scanner could not start: " + statusText(started));
        SANE_Parameters p{};
        if (sane_get_parameters(handle, &p) != SANE_STATUS_GOOD)
            fail(FailureKind::Lost, "The scanner did not say what it sends");
        last = p.last_frame;
        first = false;
        const protocol::FrameParameters frame{p.format, p.last_frame, p.bytes_per_line, p.pixels_per_line, p.lines, p.depth};
        writeTag(protocol::Parameters);
        writeAll(&frame, sizeof frame);
        for (;;) {
            SANE_Int got = 0;
            const SANE_Status status = sane_read(handle, buffer.data(), SANE_Int(buffer.size()), &got);
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED || device->cancelled())
                failCancelled();
            if (status != SANE_STATUS_GOOD)
                fail(FailureKind::Lost, statusText(status));
            const std::uint32_t size = std::uint32_t(std::clamp<SANE_Int>(got, 0, SANE_Int(buffer.size())));
            if (size == 0)
                continue;
            writeTag(protocol::Data);
            writeAll(&size, sizeof size);
            writeAll(buffer.data(), size);
        }
        if (device->cancelled())  // some backends end a cancelled frame as if it were complete
            failCancelled();
    }
    writeTag(protocol::Done);
    return 0;  // the closer ends the scan and closes the handle
}

int usage()
{
    std::fputs("usage: vorlique-scan list | vorlique-scan scan DEVICE DPI\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv)
{
    std::signal(SIGPIPE, SIG_IGN);  // a reader that went away shows as a failed write
    recordFd = ::fcntl(STDOUT_FILENO, F_DUPFD_CLOEXEC, 3);
    if (recordFd < 0 || ::dup2(STDERR_FILENO, STDOUT_FILENO) < 0)
        return 1;
    const std::string command = argc > 1 ? argv[1] : "";
    try {
        if (command == "list" && argc == 2)
            return list();
        if (command == "scan" && argc == 4) {
            char* end = nullptr;
            const long dpi = std::strtol(argv[3], &end, 10);
            if (!*argv[3] || *end || dpi < 1 || dpi > 100000)
                return usage();
            return scanDevice(argv[2], int(dpi));
        }
    } catch (const Stop&) {
        return 1;
    }
    return usage();
}
