/*
 * Starts a child program for each listing or scan and turns the byte records it writes into a
 * scanner list or a QImage. listScanners() and ScanRun::run() both start it through startProgram()
 * and read it through Records, which turns a reading that goes wrong into a ScanError. run()
 * gathers frames and hands them to assemble() once the closing record has arrived. The threads of
 * a scan meet in the atomics and the eventfd of Impl: cancel() sets the flag, then writes the
 * eventfd, and run() looks at the flag after each tag.
 */
#include "platform/scan/Sane.h"

#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include <sys/eventfd.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QDebug>
#include <QFileInfo>

#include <sane/sane.h>

#include "platform/scan/HelperProcess.h"
#include "platform/scan/ScanError.h"
#include "platform/scan/ScanProtocol.h"

namespace scan {

using Kind = ScanError::Kind;
using Clock = std::chrono::steady_clock;

// A failure's kind travels as one byte and Records::failure() casts it straight to Kind, so the
// two enums must agree number for number. WriteFailed is left out since the protocol has no such
// kind.
static_assert(int(Kind::NoScanner) == int(protocol::FailureKind::NoScanner) &&
              int(Kind::CannotOpen) == int(protocol::FailureKind::CannotOpen) &&
              int(Kind::CannotStart) == int(protocol::FailureKind::CannotStart) &&
              int(Kind::Lost) == int(protocol::FailureKind::Lost) &&
              int(Kind::Cancelled) == int(protocol::FailureKind::Cancelled));

namespace {

// A scan larger than this is refused rather than filling the memory.
constexpr qint64 kMaxScanBytes = qint64(1) << 31;
// Past this a listing has hung: network backends may take some seconds to look around.
constexpr std::chrono::seconds kListTimeout{60};
// listScanners() counts against this, so a program that keeps sending device records cannot grow
// the list without end.
constexpr int kMaxDevices = 1000;

// Guards programOverride, which one thread may set while another looks the program up.
std::mutex programMutex;
QString programOverride;

// The scanning program: beside the executable when installed, else where this build made it.
QString scanProgram()
{
    {
        std::lock_guard lock(programMutex);
        if (!programOverride.isEmpty())
            return programOverride;
    }
    // applicationDirPath() needs an application object; without one the build's path is used.
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/vorlique-scan");
        if (QFileInfo(beside).isExecutable())
            return beside;
    }
    return QStringLiteral(VQ_SCAN_PROGRAM);
}

// Gives a failed start the kind its caller asks for: NoScanner for a listing, CannotOpen for a
// scan. `wakeFd` is the descriptor that interrupts a wait for the program, -1 for none.
HelperProcess startProgram(const QStringList& arguments, int wakeFd, Kind kind, const QString& device)
{
    const QString program = scanProgram();
    try {
        return HelperProcess(program, arguments, wakeFd);
    } catch (const std::runtime_error& e) {
        throw ScanError(kind, QStringLiteral("The scanning program could not be started: ") + QString::fromLocal8Bit(e.what()),
                        device);
    }
}

// Reads the records of the scanning program. Every failure ends the program, logs what it wrote
// on its standard error and throws ScanError: of `kind` when the program stopped early or sent
// what cannot be read, Cancelled once `cancelled` is set.
class Records {
public:
    // A null `cancelled` is for readings that cannot be cancelled, such as a listing. The default
    // deadline sets no time limit, so a scan waits for a slow scanner until it answers, the
    // program ends or cancel() is called.
    Records(HelperProcess& program, Kind kind, const QString& device, const std::atomic<bool>* cancelled,
            Clock::time_point deadline = Clock::time_point::max())
        : m_program(program), m_kind(kind), m_device(device), m_cancelled(cancelled), m_deadline(deadline)
    {
    }

    // Returns only when read() reports Ok, so callers use the bytes without a check of their own.
    // The cases that call fail() need no break because it does not return.
    void get(void* data, qsizetype size)
    {
        switch (m_program.read(data, size, m_deadline)) {
        case HelperProcess::Read::Ok:
            return;
        case HelperProcess::Read::Woken:
            fail(Kind::Cancelled, QStringLiteral("The scan was cancelled"));
        case HelperProcess::Read::TimedOut:
            fail(m_kind, QStringLiteral("The scanner service did not answer"));
        case HelperProcess::Read::End:
            break;
        }
        // The ending is wanted for the message, and fail() calls finish() again, so finish() has
        // to bear a second call.
        const QString ending = m_program.finish();
        fail(m_kind, QStringLiteral("The scanning program stopped before it was done (") + ending + QLatin1Char(')'));
    }
    template <typename T>
    T value()
    {
        // The bytes are taken as they lie in memory, so T must be trivially copyable and have the
        // writer's layout.
        T v{};
        get(&v, sizeof v);
        return v;
    }
    QByteArray text()
    {
        // The length is checked before the buffer is made, so a wrong one cannot ask for more than
        // kMaxText bytes.
        const auto size = value<quint32>();
        if (size > protocol::kMaxText)
            garbled();
        QByteArray out(qsizetype(size), Qt::Uninitialized);
        get(out.data(), out.size());
        return out;
    }
    // Ends the program and throws: a failure it reported, or one seen here.
    [[noreturn]] void fail(Kind kind, const QString& text)
    {
        const QString ending = m_program.finish();
        const QByteArray errors = m_program.errors().trimmed();
        if (kind != Kind::Cancelled && !errors.isEmpty())
            qWarning().noquote() << "vorlique-scan (" + ending + "):" << QString::fromLocal8Bit(errors);
        // The flag outranks the kind passed in: after a cancel the program may stop early or
        // report some other failure, and the caller should still see Cancelled.
        if (m_cancelled && *m_cancelled)
            throw ScanError(Kind::Cancelled, QStringLiteral("The scan was cancelled"), m_device);
        throw ScanError(kind, text, m_device);
    }
    [[noreturn]] void garbled() { fail(m_kind, QStringLiteral("The scanning program sent what this program cannot read")); }
    // A failure the program reported.
    [[noreturn]] void failure()
    {
        // Both fields are read before the kind is judged. 0 to 4 are cast to Kind; 5 would be
        // WriteFailed, which the program may not report, so it is refused with the rest.
        const auto kind = value<quint8>();
        const QByteArray message = text();
        if (kind > quint8(protocol::FailureKind::Cancelled))
            garbled();
        fail(Kind(kind), QString::fromLocal8Bit(message));
    }

private:
    // Held by reference, so the HelperProcess must outlive this reader.
    HelperProcess& m_program;
    // The kind for failures of the reading itself; one the program reports brings its own.
    Kind m_kind;
    QString m_device;
    const std::atomic<bool>* m_cancelled;
    Clock::time_point m_deadline;
};

// Whether a frame's parameters describe lines that hold their pixels, in a form assemble() reads.
bool readable(const protocol::FrameParameters& p)
{
    const bool known = p.format == SANE_FRAME_GRAY || p.format == SANE_FRAME_RGB || p.format == SANE_FRAME_RED ||
                       p.format == SANE_FRAME_GREEN || p.format == SANE_FRAME_BLUE;
    // Negative sizes are refused before the arithmetic below. A width of zero passes here and is
    // left to assemble().
    if (!known || (p.depth != 1 && p.depth != 8 && p.depth != 16) || p.bytesPerLine < 0 || p.pixelsPerLine < 0)
        return false;
    // Bits are rounded up to whole bytes: 10 gray pixels at depth 1 need (10 + 7) / 8 = 2 bytes,
    // 10 RGB pixels at depth 16 need (480 + 7) / 8 = 60. Longer lines pass as padded. assemble()
    // relies on this check to stay inside a line.
    const qint64 samples = qint64(p.pixelsPerLine) * (p.format == SANE_FRAME_RGB ? 3 : 1);
    return p.bytesPerLine >= (samples * p.depth + 7) / 8;
}

// One frame as read: its parameters and bytes.
struct Frame {
    SANE_Parameters p{};
    QByteArray bytes;
};

// Brings a sample of depth 8 or 16 to 8 bits, keeping the high byte of the larger: 0xABCD gives
// 0xAB. `index` counts samples, not bytes. Callers unpack depth 1 themselves.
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
    // The height comes from the bytes received, not from the announced line count, which may be
    // unknown. A partial last line is dropped: 1050 bytes at 100 a line give 10 lines. Among
    // several frames the shortest decides, so none is read past its end.
    int height = int(frames.front().bytes.size() / bpl);
    for (const Frame& f : frames)
        height = std::min(height, int(f.bytes.size() / std::max(1, f.p.bytes_per_line)));
    if (height < 1)
        throw ScanError(Kind::Lost, QStringLiteral("The scanner sent an empty picture"), device);

    if (first.format == SANE_FRAME_GRAY && frames.size() == 1) {
        QImage image(width, height, QImage::Format_Grayscale8);
        if (image.isNull())
            throw ScanError(Kind::Lost, QStringLiteral("The scanned picture is too large to hold"), device);
        for (int y = 0; y < height; ++y) {
            // Lines are bytes_per_line apart, padding included; the offset is worked out in 64
            // bits because a scan may approach 2 GiB.
            const auto* line = reinterpret_cast<const uchar*>(frames[0].bytes.constData()) + qint64(y) * bpl;
            uchar* out = image.scanLine(y);
            // At depth 1 the leftmost pixel is the highest bit: pixel 10 is bit 7 - 10 % 8 = 5 of
            // byte 10 / 8 = 1.
            for (int x = 0; x < width; ++x)
                out[x] = first.depth == 1 ? ((line[x / 8] >> (7 - x % 8)) & 1 ? 0 : 255)  // 1 is black
                                          : sample8(line, x, first.depth);
        }
        return image;
    }
    // Format_RGB888 holds three bytes a pixel in the order red, green, blue, which the channel
    // numbers below follow.
    QImage image(width, height, QImage::Format_RGB888);
    if (image.isNull())
        throw ScanError(Kind::Lost, QStringLiteral("The scanned picture is too large to hold"), device);
    if (first.format == SANE_FRAME_RGB && frames.size() == 1) {
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(frames[0].bytes.constData()) + qint64(y) * bpl;
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width * 3; ++x)
                out[x] = first.depth == 1 ? ((line[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0) : sample8(line, x, first.depth);
        }
        return image;
    }
    // QImage does not clear its memory, so without this a channel that no frame brings would hold
    // leftover bytes.
    image.fill(Qt::black);
    for (const Frame& f : frames) {
        const int channel = f.p.format == SANE_FRAME_RED ? 0 : f.p.format == SANE_FRAME_GREEN ? 1
                          : f.p.format == SANE_FRAME_BLUE ? 2 : -1;
        // A gray or RGB frame among several has no channel and is refused. The widths must match
        // because the loop below reads `width` pixels from each line.
        if (channel < 0 || f.p.pixels_per_line != width)
            throw ScanError(Kind::Lost, QStringLiteral("The scanner sent frames this program cannot put together"), device);
        for (int y = 0; y < height; ++y) {
            const auto* line = reinterpret_cast<const uchar*>(f.bytes.constData()) + qint64(y) * f.p.bytes_per_line;
            // Each frame fills its own byte of every pixel: green of pixel 4 goes to out[3 * 4 +
            // 1], which is out[13].
            uchar* out = image.scanLine(y);
            for (int x = 0; x < width; ++x)
                out[3 * x + channel] = f.p.depth == 1 ? ((line[x / 8] >> (7 - x % 8)) & 1 ? 255 : 0)
                                                      : sample8(line, x, f.p.depth);
        }
    }
    return image;
}

}  // namespace

QString ScannerInfo::label() const
{
    // With vendor and model both empty the join leaves a single space; trimmed() removes it, so
    // the name is shown alone.
    const QString title = QStringList{vendor, model}.join(QLatin1Char(' ')).trimmed();
    return title.isEmpty() ? name : title + QStringLiteral(" (") + name + QStringLiteral(")");
}

// Takes effect the next time the program is started; one already running goes on.
void setScanProgram(const QString& path)
{
    std::lock_guard lock(programMutex);
    programOverride = path;
}

QList<ScannerInfo> listScanners()
{
    HelperProcess program = startProgram({QStringLiteral("list")}, -1, Kind::NoScanner, {});
    // The deadline is fixed once, so the 60 seconds cover the whole listing and not each record.
    Records in(program, Kind::NoScanner, {}, nullptr, Clock::now() + kListTimeout);
    QList<ScannerInfo> out;
    for (;;) {
        switch (in.value<char>()) {
        case protocol::Device: {
            if (out.size() == kMaxDevices)
                in.garbled();
            // The texts carry no field names, so this order must stay that of the writer.
            ScannerInfo s;
            for (QString* field : {&s.name, &s.vendor, &s.model, &s.type})
                *field = QString::fromLocal8Bit(in.text());
            out.append(s);
            break;
        }
        case protocol::Failure:
            in.failure();
        case protocol::Done:
            // The list is returned only after Done, so a program that dies halfway gives an error
            // and not a short list.
            program.finish();
            return out;
        default:
            in.garbled();
        }
    }
}

QString resolveScanner(const QString& preferred)
{
    // Runs a whole listing, so the caller may be blocked for as long as kListTimeout.
    const QList<ScannerInfo> all = listScanners();
    if (all.isEmpty())
        throw ScanError(Kind::NoScanner, QStringLiteral("No scanner was found"));
    for (const ScannerInfo& s : all)
        if (s.name == preferred)
            return s.name;
    return all.front().name;
}

// Shared by the thread in run() and those that call cancel() or percent(). The two atomics change
// during a scan; the other members are set in the constructor and then only read.
struct ScanRun::Impl {
    QString program;
    QString device;
    int dpi = 150;
    int wake = -1;  // an eventfd: readable once cancelled
    QString wakeError;
    std::atomic<bool> cancelled{false};
    std::atomic<int> percent{0};
};

ScanRun::ScanRun(const QString& device, int dpi) : d(std::make_unique<Impl>())
{
    d->program = scanProgram();
    d->device = device;
    d->dpi = dpi;
    // EFD_NONBLOCK keeps cancel() from hanging in its write, and EFD_CLOEXEC keeps the descriptor
    // from being passed on by an exec. A failure is kept for run() to throw.
    d->wake = ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (d->wake < 0)
        d->wakeError = QString::fromLocal8Bit(std::strerror(errno));
}

ScanRun::~ScanRun()
{
    // run() and cancel() use this descriptor, so both must have returned before the object is
    // destroyed.
    if (d->wake >= 0)
        ::close(d->wake);
}

void ScanRun::cancel() noexcept
{
    // The flag is set before the write, so that run() finds it set when the eventfd wakes it. The
    // result of the write is ignored because run() also checks the flag after each tag.
    d->cancelled = true;
    const quint64 one = 1;
    if (d->wake >= 0)
        (void)!::write(d->wake, &one, sizeof one);  // wakes run() wherever it waits for the program
}

bool ScanRun::cancelled() const noexcept { return d->cancelled; }

int ScanRun::percent() const noexcept { return d->percent; }

QImage ScanRun::run()
{
    // A cancel made before run() ends here, with no program started. Nothing clears the flag, so a
    // cancelled ScanRun stays cancelled.
    if (d->cancelled)
        throw ScanError(Kind::Cancelled, QStringLiteral("The scan was cancelled"), d->device);
    if (d->wake < 0)
        throw ScanError(Kind::CannotOpen, QStringLiteral("The scan could not be prepared: ") + d->wakeError, d->device);
    HelperProcess program = startProgram({QStringLiteral("scan"), d->device, QString::number(d->dpi)}, d->wake,
                                         Kind::CannotOpen, d->device);
    // From here an early end or an unreadable record counts as Lost; CannotOpen and CannotStart
    // can still come from the program's own Failure record.
    Records in(program, Kind::Lost, d->device, &d->cancelled);
    double dpi = 0;
    std::vector<Frame> frames;
    qint64 total = 0;
    QByteArray chunk;
    for (bool done = false; !done;) {
        const char tag = in.value<char>();
        // Needed for a cancel that arrives while records keep coming and no read has to wait.
        if (d->cancelled)
            in.fail(Kind::Cancelled, QStringLiteral("The scan was cancelled"));
        switch (tag) {
        case protocol::Resolution: {
            const auto milliDpi = in.value<qint32>();
            if (milliDpi < 0)
                in.garbled();
            // 299990 becomes 299.99. With 0 the picture keeps the density QImage gave it.
            dpi = milliDpi / 1000.0;
            break;
        }
        case protocol::Parameters: {
            const auto p = in.value<protocol::FrameParameters>();
            if (!readable(p))
                in.fail(Kind::Lost, QStringLiteral("The scanner sent a picture in a form this program cannot read"));
            // Three frames are the most, one for each colour, and none may follow a frame marked
            // last.
            if (frames.size() == 3 || (!frames.empty() && frames.back().p.last_frame))
                in.fail(Kind::Lost, QStringLiteral("The scanner sent frames this program cannot put together"));
            Frame frame;
            frame.p.format = SANE_Frame(p.format);
            frame.p.last_frame = p.lastFrame ? SANE_TRUE : SANE_FALSE;
            frame.p.bytes_per_line = p.bytesPerLine;
            frame.p.pixels_per_line = p.pixelsPerLine;
            frame.p.lines = p.lines;
            frame.p.depth = p.depth;
            frames.push_back(std::move(frame));
            break;
        }
        case protocol::Data: {
            const auto size = in.value<quint32>();
            // Data needs a frame to belong to, and its size is checked before `chunk` grows to it.
            if (frames.empty() || size == 0 || size > protocol::kMaxData)
                in.garbled();
            // `total` runs over all frames, and the sum is made in 64 bits so it cannot wrap.
            if (total + size > kMaxScanBytes)
                in.fail(Kind::Lost, QStringLiteral("The scanner sent more than a picture can hold"));
            chunk.resize(qsizetype(size));
            in.get(chunk.data(), chunk.size());
            Frame& frame = frames.back();
            frame.bytes.append(chunk);
            total += size;
            const SANE_Parameters& p = frame.p;
            // Frames of one picture are taken as equally long, and a single-colour format means
            // three of them. With 30000 bytes expected a frame, 15000 bytes into the second give
            // (30000 + 15000) * 100 / 90000 = 50. The cap of 99 leaves 100 for the finished
            // picture.
            const qint64 expected = p.lines > 0 ? qint64(p.bytes_per_line) * p.lines : -1;
            const qint64 before = qint64(frames.size() - 1) * std::max<qint64>(expected, 0);
            const int framesExpected = p.format >= SANE_FRAME_RED ? 3 : 1;
            if (expected > 0)
                d->percent = int(std::min<qint64>(99, (before + frame.bytes.size()) * 100 / (expected * framesExpected)));
            else
                d->percent = -1;
            break;
        }
        case protocol::Failure:
            in.failure();
        case protocol::Done:
            // Done counts only after a frame marked last, so an early one is not taken for a
            // complete picture.
            if (frames.empty() || !frames.back().p.last_frame)
                in.garbled();
            done = true;
            break;
        default:
            in.garbled();
        }
    }
    program.finish();  // all is read: one that hangs while it closes the scanner is stopped
    QImage image = assemble(frames, d->device);
    if (dpi > 0) {
        // QImage wants dots per metre, and an inch is 0.0254 m: 150 dpi gives 5905.5, rounded to
        // 5906.
        image.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
        image.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    }
    d->percent = 100;
    return image;
}

}  // namespace scan
