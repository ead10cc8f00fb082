#include "DaoFixture.h"

using namespace dao;

namespace {

// Byte `i` of a test value: varies with the position so that shifted or repeated chunks show.
char byteAt(qint64 i) { return char((i * 2654435761u) >> 13); }

class BlobTest : public DaoTest {
protected:
    void SetUp() override
    {
        db = create("b.mdb");
        db.Execute("CREATE TABLE Pictures (Cd TEXT PRIMARY KEY, Picture_Tiff BLOB)");
        db.Execute("INSERT INTO Pictures (Cd) VALUES ('000001')");
        row = db.LastInsertRowId();
    }
    void write(qint64 size)
    {
        qint64 offset = 0;
        db.WriteBlob("Pictures", "Picture_Tiff", row, size, [&](char* data, int n) {
            for (int i = 0; i < n; ++i)
                data[i] = byteAt(offset + i);
            offset += n;
            return n;
        });
    }
    // Reads the value back, checking every byte in place; returns the size read.
    qint64 readAndCheck(int chunk = 30000)
    {
        qint64 offset = 0;
        bool same = true;
        db.ReadBlob("Pictures", "Picture_Tiff", row, [&](const char* data, int n) {
            EXPECT_LE(n, chunk);
            for (int i = 0; i < n && same; ++i)
                same = data[i] == byteAt(offset + i);
            offset += n;
        }, chunk);
        EXPECT_TRUE(same);
        return offset;
    }
    Database db;
    qint64 row = 0;
};

}  // namespace

TEST_F(BlobTest, RoundTripsAtChunkBoundaries)
{
    for (qint64 size : {qint64(0), qint64(1), qint64(30000), qint64(30001), qint64(100000)}) {
        write(size);
        EXPECT_EQ(db.BlobSize("Pictures", "Picture_Tiff", row), size);
        EXPECT_EQ(readAndCheck(), size);
        EXPECT_EQ(db.Scalar("SELECT typeof(Picture_Tiff) FROM Pictures").toString(), "blob");
    }
}

TEST_F(BlobTest, SixtyFourMebibytesRoundTripByteForByte)
{
    const qint64 size = qint64(64) << 20;
    write(size);
    db.Close();
    db = open("b.mdb");
    EXPECT_EQ(db.BlobSize("Pictures", "Picture_Tiff", row), size);
    EXPECT_EQ(readAndCheck(), size);
}

TEST_F(BlobTest, NullFieldHasSizeZeroAndReadsNothing)
{
    EXPECT_EQ(db.BlobSize("Pictures", "Picture_Tiff", row), 0);
    int calls = 0;
    db.ReadBlob("Pictures", "Picture_Tiff", row, [&](const char*, int) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST_F(BlobTest, FailingSourceLeavesTheOldValue)
{
    write(50000);
    int calls = 0;
    EXPECT_EQ(errorOf([&] {
                  db.WriteBlob("Pictures", "Picture_Tiff", row, 90000, [&](char* data, int n) {
                      if (++calls == 2)
                          throw Error(err::DiskError, "source failed");
                      std::fill(data, data + n, 'z');
                      return n;
                  });
              }),
              err::DiskError);
    EXPECT_EQ(db.BlobSize("Pictures", "Picture_Tiff", row), 50000);
    EXPECT_EQ(readAndCheck(), 50000);
    // A source that runs dry before the stated size is refused the same way.
    EXPECT_EQ(errorOf([&] { db.WriteBlob("Pictures", "Picture_Tiff", row, 10, [](char*, int) { return 0; }); }),
              err::InvalidArgument);
    EXPECT_EQ(db.BlobSize("Pictures", "Picture_Tiff", row), 50000);
}

TEST_F(BlobTest, MissingRowIsNoCurrentRecord)
{
    EXPECT_EQ(errorOf([&] { db.BlobSize("Pictures", "Picture_Tiff", 99); }), err::NoCurrentRecord);
    EXPECT_EQ(errorOf([&] { db.WriteBlob("Pictures", "Picture_Tiff", 99, 1, [](char*, int n) { return n; }); }),
              err::NoCurrentRecord);
}

// A page of a long value damaged in the file: the read fails as damage, wherever the page lies in
// the value and whether its bytes are garbled or zeroed (the engine hands a zeroed page back as
// zeros without a word, and a garbled last page as zeros the first time it is read). The file
// opens: its tree pages are whole.
TEST_F(BlobTest, ADamagedPageOfAValueFailsItsRead)
{
    const struct {
        const char* name;
        bool lastPage;
        bool zeroed;
    } cases[] = {{"garbledLast", true, false}, {"zeroedLast", true, true}, {"garbledMiddle", false, false}, {"zeroedMiddle", false, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db.Close();
        QFile::remove(path("b.mdb"));
        SetUp();
        db.Execute("INSERT INTO Pictures (Cd) VALUES ('000002')");  // a later row, on the tree page
        db.Close();
        const auto contents = [&] {
            QFile f(path("b.mdb"));
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        const QByteArray before = contents();
        db = open("b.mdb");
        write(40000);
        db.Close();
        const QByteArray after = contents();
        std::vector<qint64> valuePages;  // pages the value was written to, besides the tree's
        for (qint64 p = 3; p <= after.size() / 4096; ++p)
            if (after.mid((p - 1) * 4096, 4096) != before.mid((p - 1) * 4096, 4096))
                valuePages.push_back(p);
        ASSERT_GE(valuePages.size(), 8u);
        const qint64 page = c.lastPage ? valuePages.back() : valuePages[valuePages.size() / 2];
        if (c.zeroed)
            patchFile(path("b.mdb"), (page - 1) * 4096, QByteArray(4096, '\0'));
        else
            patchFile(path("b.mdb"), (page - 1) * 4096 + 1000, QByteArray(200, 'x'));
        db = open("b.mdb");
        EXPECT_EQ(errorOf([&] { db.ReadBlob("Pictures", "Picture_Tiff", row, [](const char*, int) {}); }), err::Corrupt);
    }
}
