// Writes then reads one long-binary value through the database layer (30000-byte chunks through
// the incremental blob API) and, as the baseline, in the same process on a file with the same
// settings (keyed, 4096-byte pages, exclusive): the write as one raw bind-and-step of the same
// bytes, the read as one sqlite3_blob_read into a buffer that already exists.
// Usage: bench_blob [MiB ...]   (default 16 64 256; seven pairs a size, alternating which side
// runs first; min and median of the per-pair ratios)

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <vector>

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>

#include <sqlite3.h>

#include "common/Pairs.h"
#include "platform/database/Dao.h"

namespace {

const QString Password = QStringLiteral("bench-password");
constexpr int Chunk = 30000;

// Timed on the steady clock, so a change of the system time during a run cannot distort the
// result.
double seconds(const std::function<void()>& f)
{
    const auto t0 = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

// SQLITE_DONE and SQLITE_ROW pass as well as SQLITE_OK because sqlite3_step reports success with
// them; the UPDATE in rawRun ends with SQLITE_DONE. Any other code ends the process with status 1.
void must(int rc, sqlite3* db, const char* what)
{
    if (rc != SQLITE_OK && rc != SQLITE_DONE && rc != SQLITE_ROW) {
        std::fprintf(stderr, "%s: %s\n", what, sqlite3_errmsg(db));
        std::exit(1);
    }
}

// Both times are in seconds; main turns them into milliseconds. The large defaults are overwritten
// by both runs.
struct Times {
    double write = 1e9, read = 1e9;
};

// Making the file, the table and its empty row stays outside both timings, and so does closing,
// since db and ws live until the return. `out` must already be as large as `in`.
Times layerRun(const QString& file, const std::vector<char>& in, std::vector<char>& out)
{
    QFile::remove(file);
    dao::Workspace ws;
    dao::Database db = ws.CreateDatabase(file, Password);
    db.Execute("CREATE TABLE t (id INTEGER PRIMARY KEY, data BLOB)");
    db.Execute("INSERT INTO t (id) VALUES (1)");
    Times t;
    t.write = seconds([&] {
        qint64 offset = 0;
        // The callback keeps its own position, so chunks must be asked for in order and add up to
        // no more than in.size(). 16 MiB is 16777216 bytes: 559 chunks of 30000 and a last one of
        // 7216.
        db.WriteBlob("t", "data", 1, qint64(in.size()), [&](char* data, int n) {
            std::memcpy(data, in.data() + offset, size_t(n));
            offset += n;
            return n;
        }, Chunk);
    });
    t.read = seconds([&] {
        size_t offset = 0;
        db.ReadBlob("t", "data", 1, [&](const char* data, int n) {
            std::memcpy(out.data() + offset, data, size_t(n));
            offset += size_t(n);
        }, Chunk);
    });
    return t;
}

Times rawRun(const QString& file, const std::vector<char>& in, std::vector<char>& out)
{
    // A file left by the previous pair would make CREATE TABLE fail.
    QFile::remove(file);
    sqlite3* db = nullptr;
    must(sqlite3_open_v2(file.toUtf8().constData(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr), db, "open");
    const QByteArray key = Password.toUtf8();
    // The key has to be set before the first statement that touches the file, and the page sizes
    // before CREATE TABLE writes the first page.
    must(sqlite3_key(db, key.constData(), int(key.size())), db, "key");
    for (const char* sql : {"PRAGMA cipher_page_size = 4096", "PRAGMA page_size = 4096", "PRAGMA locking_mode = EXCLUSIVE",
                            "PRAGMA foreign_keys = ON", "CREATE TABLE t (id INTEGER PRIMARY KEY, data BLOB)",
                            "INSERT INTO t (id) VALUES (1)"})
        must(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), db, sql);
    Times t;
    t.write = seconds([&] {
        sqlite3_stmt* stmt = nullptr;
        must(sqlite3_prepare_v2(db, "UPDATE t SET data = ? WHERE id = 1", -1, &stmt, nullptr), db, "prepare");
        // SQLITE_STATIC makes SQLite use the caller's bytes without copying them, so `in` must
        // stay unchanged until the statement is finalized.
        must(sqlite3_bind_blob64(stmt, 1, in.data(), in.size(), SQLITE_STATIC), db, "bind");
        // No transaction is open, so this step also commits and the write time includes that.
        must(sqlite3_step(stmt), db, "step");
        sqlite3_finalize(stmt);
    });
    t.read = seconds([&] {
        sqlite3_blob* blob = nullptr;
        // The 1 is the rowid of the row inserted above; the 0 opens the value for reading only.
        must(sqlite3_blob_open(db, "main", "t", "data", 1, 0, &blob), db, "blob open");
        must(sqlite3_blob_read(blob, out.data(), sqlite3_blob_bytes(blob), 0), db, "blob read");
        sqlite3_blob_close(blob);
    });
    sqlite3_close(db);
    return t;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    std::vector<int> sizes;
    for (int i = 1; i < argc; ++i)
        sizes.push_back(std::atoi(argv[i]));
    if (sizes.empty())
        sizes = {16, 64, 256};

    // Made in the current folder, so the disk measured is the one the program is started on.
    QTemporaryDir dir(QDir::current().filePath(QStringLiteral("bench_blob.XXXXXX")));
    std::printf("%6s | %9s %9s %11s | %9s %9s %11s\n", "MiB", "write ms", "raw ms", "ratio", "read ms", "raw ms", "ratio");
    std::printf("%6s | %9s %9s %11s | %9s %9s %11s\n", "", "median", "median", "min/median", "median", "median",
                "min/median");
    for (int mib : sizes) {
        // Widened before the shift: 2048 << 20 would overflow an int.
        const size_t size = size_t(mib) << 20;
        std::vector<char> in(size);
        // Repeatable, varied bytes: bits 13 to 20 of the product, so i = 0, 1, 2 give 0, 187, 119
        // as unsigned values.
        for (size_t i = 0; i < size; ++i)
            in[i] = char((i * 2654435761u) >> 13);
        std::vector<char> out(size);
        bench::PairResult write, read;
        for (int pair = 0; pair < 7; ++pair) {
            Times l, r;
            const auto layerSide = [&] {
                // Cleared so that bytes left by the other side cannot pass the comparison below.
                std::fill(out.begin(), out.end(), 0);
                l = layerRun(dir.filePath("layer.mdb"), in, out);
                if (out != in) {
                    std::fprintf(stderr, "layer read back different bytes\n");
                    std::exit(1);
                }
            };
            const auto rawSide = [&] {
                std::fill(out.begin(), out.end(), 0);
                r = rawRun(dir.filePath("raw.mdb"), in, out);
                if (out != in) {
                    std::fprintf(stderr, "raw read back different bytes\n");
                    std::exit(1);
                }
            };
            // With seven pairs the layer goes first four times and the raw side three.
            if (pair % 2 == 0) {
                layerSide();
                rawSide();
            } else {
                rawSide();
                layerSide();
            }
            write.ours.push_back(l.write * 1000);
            write.base.push_back(r.write * 1000);
            // Above 1 the layer is slower: 0.3 s against 0.2 s gives 1.5.
            write.ratios.push_back(l.write / r.write);
            read.ours.push_back(l.read * 1000);
            read.base.push_back(r.read * 1000);
            read.ratios.push_back(l.read / r.read);
        }
        using bench::PairResult;
        std::printf("%6d | %9.1f %9.1f %5.2f/%5.2f | %9.1f %9.1f %5.2f/%5.2f\n", mib, PairResult::medianOf(write.ours),
                    PairResult::medianOf(write.base), write.minRatio(), write.medianRatio(), PairResult::medianOf(read.ours),
                    PairResult::medianOf(read.base), read.minRatio(), read.medianRatio());
        std::fflush(stdout);
    }
    return 0;
}
