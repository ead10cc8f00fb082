#include "platform/scan/Sane.h"

#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include <sane/sane.h>
#include <sane/saneopts.h>

#include "platform/scan/ScanError.h"

namespace scan {

using Kind = ScanError::Kind;

namespace {

QString statusText(SANE_Status status) { return QString::fromLocal8Bit(sane_strstatus(status)); }

// Keeps SANE started while any holder lives.
class SaneSession {
public:
    SaneSession()
    {
        std::lock_guard lock(mutex());
        if (users() == 0) {
            SANE_Int version = 0;
            const SANE_Status status = sane_init(&version, nullptr);
            if (status != SANE_STATUS_GOOD)
                throw ScanError(Kind::NoScanner, QStringLiteral("The scanner service could not start: ") + statusText(status));
        }
        ++users();
    }
    ~SaneSession()
    {
        std::lock_guard lock(mutex());
        if (--users() == 0)
            sane_exit();
    }
    SaneSession(const SaneSession&) = delete;
    SaneSession& operator=(const SaneSession&) = delete;

private:
    static std::mutex& mutex()
    {
        static std::mutex m;
        return m;
    }
    static int& users()
    {
        static int n = 0;
        return n;
    }
};

QString text(SANE_String_Const s) { return s ? QString::fromLocal8Bit(s) : QString(); }

QList<ScannerInfo> devices()
{
    const SANE_Device** list = nullptr;
    const SANE_Status status = sane_get_devices(&list, SANE_FALSE);
    if (status != SANE_STATUS_GOOD)
        throw ScanError(Kind::NoScanner, QStringLiteral("The scanners could not be listed: ") + statusText(status));
    QList<ScannerInfo> out;
    for (int i = 0; list && list[i]; ++i)
        out.append({text(list[i]->name), text(list[i]->vendor), text(list[i]->model), text(list[i]->type)});
    return out;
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
        const QString name = QString::fromLatin1(*s);
        if (name.compare(QStringLiteral("Color"), Qt::CaseInsensitive) == 0) {
            chosen = *s;
            break;
        }
        if (!chosen && (name.contains(QStringLiteral("color"), Qt::CaseInsensitive) ||
                        name.contains(QStringLiteral("colour"), Qt::CaseInsensitive)))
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
            if (std::llabs(qint64(list[i]) - wanted) < std::llabs(qint64(best) - wanted))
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

struct HandleCloser {
    void operator()(void* handle) const noexcept { sane_close(handle); }
};

// One frame as read: its parameters and bytes.
struct Frame {
    SANE_Parameters p{};
    QByteArray bytes;
};

quint8 sample8(const uchar* line, int index, int depth)
{
    if (depth == 16) {
        quint16 v;
        std::memcpy(&v, line + 2 * index, 2);  // native byte order
        return quint8(v >> 8);
    }
    return line[index];
}

// Builds the picture of the frames: one gray or RGB frame, or three single-colour frames.
QImage assemble(const std::vector<Frame>& frames, const QString& device)
{
    if (frames.empty())
        throw ScanError(Kind::Lost, QStringLiteral("The scanner sent no picture"), device);
    const SANE_Parameters& first = frames.front().p;
    const int width = first.pixels_per_line;
    const int bpl = first.bytes_per_line;
    if (width < 1 || bpl < 1)
        throw ScanError(Kind::Lost, QStringLiteral("The scanner sent a picture without a size"), device);
    int height = int(frames.front().bytes.size() / bpl);
    for (const Frame& f : frames)
        height = std::min(height, int(f.bytes.size() / std::max(1, f.p.bytes_per_line)));
    if (height < 1)
        throw ScanError(Kind::Lost, QStringLiteral("The scanner sent an empty picture"), device);

    if (first.format == SANE_FRAME_GRAY && frames.size() == 1) {
        QImage image(width, height, QImage::Format_Grayscale8);
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(frames[0].bytes.constData()) + qint64(y) * bpl;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[x] = first.depth == 1 ? ((line[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255)  // 1 is black
                                          : sample8(line, x, first.depth);
        }
        return image;
    }
    QImage image(width, height, QImage::Format_RGB888);
    if (first.format == SANE_FRAME_RGB && frames.size() == 1) {
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(frames[0].bytes.constData()) + qint64(y) * bpl;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width * 3; ++x)
                out[x] = first.depth == 1 ? ((line[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : sample8(line, x, first.depth);
        }
        return image;
    }
    image.fill(Qt::black);
    for (const Frame& f : frames) {
        const int channel = f.p.format == SANE_FRAME_RED ? 0 : f.p.format == SANE_FRAME_GREEN ? 1
                          : f.p.format == SANE_FRAME_BLUE ? 2 : -1;
        if (channel < 0 || f.p.pixels_per_line != width)
            throw ScanError(Kind::Lost, QStringLiteral("The scanner sent frames this program cannot put together"), device);
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(f.bytes.constData()) + qint64(y) * f.p.bytes_per_line;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[3 * x + channel] = f.p.depth == 1 ? ((line[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                                                      : sample8(line, x, f.p.depth);
        }
    }
    return image;
}

// A scan larger than this is refused rather than filling the memory.
constexpr qint64 kMaxScanBytes = qint64(1) << 31;

}  // namespace

QString ScannerInfo::label() const
{
    const QString title = QStringList{vendor, model}.join(QLatin1Char(' ')).trimmed();
    return title.isEmpty() ? name : title + QStringLiteral(" (") + name + QStringLiteral(")");
}

QList<ScannerInfo> listScanners()
{
    SaneSession session;
    return devices();
}

QString resolveScanner(const QString& preferred)
{
    const QList<ScannerInfo> all = listScanners();
    if (all.isEmpty())
        throw ScanError(Kind::NoScanner, QStringLiteral("No scanner was found"));
    for (const ScannerInfo& s : all)
        if (s.name == preferred)
            return s.name;
    return all.front().name;
}

struct ScanRun::Impl {
    SaneSession session;
    QString device;
    int dpi = 150;
    std::mutex handleMutex;
    SANE_Handle handle = nullptr;  // under handleMutex while run() works
    std::atomic<bool> cancelled{false};
    std::atomic<int> percent{0};
};

ScanRun::ScanRun(const QString& device, int dpi) : d(std::make_unique<Impl>())
{
    d->device = device;
    d->dpi = dpi;
}

ScanRun::~ScanRun() = default;

void ScanRun::cancel() noexcept
{
    d->cancelled = true;
    std::lock_guard lock(d->handleMutex);
    if (d->handle)
        sane_cancel(d->handle);  // SANE allows this from another thread; sane_read then returns
}

bool ScanRun::cancelled() const noexcept { return d->cancelled; }

int ScanRun::percent() const noexcept { return d->percent; }

QImage ScanRun::run()
{
    const QByteArray name = d->device.toLocal8Bit();
    SANE_Handle raw = nullptr;
    const SANE_Status opened = sane_open(name.constData(), &raw);
    if (opened != SANE_STATUS_GOOD || !raw)
        throw ScanError(Kind::CannotOpen, QStringLiteral("The scanner could not be opened: ") + statusText(opened), d->device);
    std::unique_ptr<void, HandleCloser> handle(raw);
    struct Publish {
        Impl* d;
        Publish(Impl* impl, SANE_Handle h) : d(impl)
        {
            std::lock_guard lock(d->handleMutex);
            d->handle = h;
        }
        ~Publish()
        {
            std::lock_guard lock(d->handleMutex);
            d->handle = nullptr;
        }
    } publish(d.get(), raw);

    chooseColour(raw);
    const double dpi = chooseResolution(raw, d->dpi);

    std::vector<Frame> frames;
    std::vector<SANE_Byte> buffer(64 * 1024);
    bool last = false;
    while (!last) {
        if (d->cancelled)
            throw ScanError(Kind::Cancelled, QStringLiteral("The scan was cancelled"), d->device);
        const SANE_Status started = sane_start(raw);
        if (started == SANE_STATUS_CANCELLED || d->cancelled) {
            sane_cancel(raw);
            throw ScanError(Kind::Cancelled, QStringLiteral("The scan was cancelled"), d->device);
        }
        if (started != SANE_STATUS_GOOD) {
            sane_cancel(raw);
            // A scanner that vanished between frames is lost; one that refused the first is not started.
            throw ScanError(frames.empty() ? Kind::CannotStart : Kind::Lost,
                            QStringLiteral("The scanner could not start: ") + statusText(started), d->device);
        }
        Frame frame;
        if (sane_get_parameters(raw, &frame.p) != SANE_STATUS_GOOD) {
            sane_cancel(raw);
            throw ScanError(Kind::Lost, QStringLiteral("The scanner did not say what it sends"), d->device);
        }
        last = frame.p.last_frame;
        const int framesExpected = frame.p.format >= SANE_FRAME_RED ? 3 : 1;
        const qint64 expected = frame.p.lines > 0 ? qint64(frame.p.bytes_per_line) * frame.p.lines : -1;
        const qint64 before = qint64(frames.size()) * std::max<qint64>(expected, 0);
        for (;;) {
            SANE_Int got = 0;
            const SANE_Status status = sane_read(raw, buffer.data(), SANE_Int(buffer.size()), &got);
            if (status == SANE_STATUS_EOF)
                break;
            if (status == SANE_STATUS_CANCELLED || d->cancelled) {
                sane_cancel(raw);
                throw ScanError(Kind::Cancelled, QStringLiteral("The scan was cancelled"), d->device);
            }
            if (status != SANE_STATUS_GOOD) {
                sane_cancel(raw);
                throw ScanError(Kind::Lost, statusText(status), d->device);
            }
            frame.bytes.append(reinterpret_cast<const char*>(buffer.data()), got);
            if (frame.bytes.size() > kMaxScanBytes) {
                sane_cancel(raw);
                throw ScanError(Kind::Lost, QStringLiteral("The scanner sent more than a picture can hold"), d->device);
            }
            if (expected > 0)
                d->percent = int(std::min<qint64>(
                    99, (before + frame.bytes.size()) * 100 / (expected * framesExpected)));
            else
                d->percent = -1;
        }
        if (d->cancelled) {  // some backends end a cancelled frame as if it were complete
            sane_cancel(raw);
            throw ScanError(Kind::Cancelled, QStringLiteral("The scan was cancelled"), d->device);
        }
        frames.push_back(std::move(frame));
    }
    sane_cancel(raw);  // ends the scan; the handle closes with it
    QImage image = assemble(frames, d->device);
    if (dpi > 0) {
        image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    }
    d->percent = 100;
    return image;
}

}  // namespace scan
