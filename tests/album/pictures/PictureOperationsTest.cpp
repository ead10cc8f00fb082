// File names, path parts and the chunked long-binary transfer, on real album files.

#include <gtest/gtest.h>

#include <csignal>
#include <sys/resource.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include "album/pictures/ModulePictureOperations.h"
#include "core/moduleConstants.h"
#include "platform/database/Dao.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

// Checks how the picture code names files, splits paths and moves large binary fields between disk
// and album, using real files and a real database. Temporary names count on for the whole process,
// while scan and attachment names count in the caller's variable and in a property row of the
// album. The transfer tests write bytes into a field by rowid, read them back into a file and
// compare the two. The failure tests then check that neither the field nor an existing file is
// harmed.
constexpr const char* kPassword = "test-password";

// A new album with the two picture tables and the two counters at 0. The folder is declared first,
// so it is there before the database file is created in it and goes only after the database object
// is gone.
struct Album {
    TempDir dir;
    dao::Workspace workspace;
    dao::Database db = workspace.CreateDatabase(dir.path("album.mdb"), kPassword);

    Album()
    {
        db.Execute("CREATE TABLE Pictures (Cd TEXT PRIMARY KEY, Picture_Tiff BLOB)");
        db.Execute("CREATE TABLE Pictures_Orignal (Cd TEXT PRIMARY KEY, Picture BLOB)");
        db.Execute("CREATE TABLE application_property (property_cd INTEGER PRIMARY KEY, property_name TEXT, "
                   "value_long INTEGER, value_string TEXT)");
        db.Execute("INSERT INTO application_property VALUES (1, 'NumberOfScans', 0, NULL), "
                   "(2, 'NumberOfWriteUps', 0, NULL)");
    }
    // Adds a row with only its key, so the binary column starts as Null, and returns the rowid
    // that the blob calls need. A table name cannot be a bound value in SQL and is put into the
    // text; the key is bound.
    qint64 addRow(const QString& table, const QString& key)
    {
        db.Execute(QStringLiteral("INSERT INTO %1 (Cd) VALUES (?)").arg(table), {key});
        return db.LastInsertRowId();
    }
    // Reads a counter straight from the table, so a test sees what was stored and not what the
    // caller's variable holds.
    qint64 stored(const QString& name)
    {
        return db.Scalar("SELECT value_long FROM application_property WHERE property_name = ?", {name}).toLongLong();
    }
};

// The fixed seed gives the same bytes on every run. The generator fills whole 32-bit words and the
// loop adds the rest: for 30001 bytes it fills 7500 words, and the last byte is 30000 cut to eight
// bits, which is 48.
QByteArray randomBytes(qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(42);
    generator.fillRange(reinterpret_cast<quint32*>(bytes.data()), size / 4);
    for (qint64 i = size / 4 * 4; i < size; ++i)
        bytes[i] = char(i);
    return bytes;
}

// The marker text lets a comparison tell a file that cannot be opened from one that is empty.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

}  // namespace

TEST(PictureOperations, TempNamesCountOnThroughTheRunWithoutRunningOut)
{
    TempDir a, b;
    QString extension;
    const QString first = Get_Temp_File_Name(extension, a.path());
    EXPECT_EQ(extension, "tif");  // an empty extension becomes tif in the caller's variable
    // The number is read from the first name because earlier tests in the same process may have
    // moved the counter. For temp7.tif this cuts out 7. The last "temp" is searched for, since the
    // folder path may contain the word too.
    const int n = first.mid(first.lastIndexOf("temp") + 4).section('.', 0, 0).toInt();
    EXPECT_EQ(first, a.path(QStringLiteral("temp%1.tif").arg(n)));
    QString tif = "tif";
    // Another folder does not start the count again.
    EXPECT_EQ(Get_Temp_File_Name(tif, b.path()), b.path(QStringLiteral("temp%1.tif").arg(n + 1)));
    // The names n and n+1 are used, so the loop takes n+2 to n+32769 and the next name has
    // n+32770. That is more steps than a signed 16-bit counter could hold.
    for (int i = 0; i < 32768; ++i)
        Get_Temp_File_Name(tif, b.path());
    EXPECT_EQ(Get_Temp_File_Name(tif, b.path()), b.path(QStringLiteral("temp%1.tif").arg(n + 32770)));
}

// A name something stands at, a link above all, is passed over; a folder that is not there, or
// a link in its place, gives no name.
TEST(PictureOperations, TempNamesPassOverWhatStandsThereAndNeedTheFolder)
{
    TempDir t;
    QString tif = "tif";
    // This name only tells where the counter stands; the next calls start at n+1.
    const QString probe = Get_Temp_File_Name(tif, t.path());
    const int n = probe.mid(probe.lastIndexOf("temp") + 4).section('.', 0, 0).toInt();
    // The target of this link does not exist, so a plain test for existence, which follows links,
    // would report the name as free.
    ASSERT_TRUE(QFile::link(t.path("elsewhere.tif"), t.path(QStringLiteral("temp%1.tif").arg(n + 1))));  // dangling
    QFile(t.path(QStringLiteral("temp%1.tif").arg(n + 2))).open(QIODevice::WriteOnly);
    // n+1 is taken by the link and n+2 by an ordinary file, so the answer is n+3.
    EXPECT_EQ(Get_Temp_File_Name(tif, t.path()), t.path(QStringLiteral("temp%1.tif").arg(n + 3)));

    ASSERT_TRUE(QDir().mkdir(t.path("real")));
    ASSERT_TRUE(QFile::link(t.path("real"), t.path("linked")));
    for (const QString& folder : {t.path("missing"), t.path("linked")})
        EXPECT_EQ(Get_Temp_File_Name(tif, folder), QString()) << folder.toStdString();
}

TEST(PictureOperations, ScanAndAttachmentNamesCountInTheAlbum)
{
    Album album;
    qint32 scans = 0, writeUps = 0;
    const QString folder = album.dir.path();
    // Types 6, 3 and 1 give jpg, bmp and tif. One counter serves all three, so the numbers run on
    // when the type changes.
    EXPECT_EQ(Get_Next_Scan_File_Name(6, folder, scans, album.db), folder + "/ScanPic1.jpg");
    EXPECT_EQ(Get_Next_Scan_File_Name(3, folder, scans, album.db), folder + "/ScanPic2.bmp");
    EXPECT_EQ(Get_Next_Scan_File_Name(1, folder, scans, album.db), folder + "/ScanPic3.tif");
    // An unknown type gives no name and uses up no number: both counters are still 3 below.
    EXPECT_EQ(Get_Next_Scan_File_Name(8, folder, scans, album.db), "");
    EXPECT_EQ(scans, 3);
    EXPECT_EQ(album.stored("NumberOfScans"), 3);
    EXPECT_EQ(Get_Next_Attachment_File_Name(1, folder, writeUps, album.db), folder + "/Attachment1.txt");
    EXPECT_EQ(Get_Next_Attachment_File_Name(0, folder, writeUps, album.db), folder + "/Attachment2.doc");
    EXPECT_EQ(Get_Next_Attachment_File_Name(2, folder, writeUps, album.db), "");
    EXPECT_EQ(writeUps, 2);
    EXPECT_EQ(album.stored("NumberOfWriteUps"), 2);
}

TEST(PictureOperations, ACounterThatCannotBeStoredIsLoggedAndStillCountsOn)
{
    Album album;
    // The trigger makes every update of the table fail while reads still work.
    album.db.Execute("CREATE TRIGGER refuse BEFORE UPDATE ON application_property BEGIN SELECT RAISE(ABORT, 'no'); END");
    qint32 scans = 4;
    LogCapture log;
    // The count goes on from the caller's 4 to 5, so the name is new although the album still
    // holds 0.
    EXPECT_EQ(Get_Next_Scan_File_Name(1, album.dir.path(), scans, album.db), album.dir.path("ScanPic5.tif"));
    EXPECT_EQ(scans, 5);
    EXPECT_EQ(album.stored("NumberOfScans"), 0);
    EXPECT_TRUE(log.logged("File name counter - settings not saved: NumberOfScans")) << log.lines.join('\n').toStdString();
}

TEST(PictureOperations, PathParts)
{
    // In every row the folder and the name put together give the input again, and the folder keeps
    // its last separator. Both kinds of slash count as separators. The extension is what follows
    // the last dot and keeps its case.
    const struct {
        QString in, extension, name, folder;
    } cases[] = {
        {"photo.JPG", "JPG", "photo.JPG", ""},
        {"a.tar.gz", "gz", "a.tar.gz", ""},
        {"ends.", "", "ends.", ""},
        {"abc", "abc", "abc", ""},
        {"/home/me/pics/a.jpg", "jpg", "a.jpg", "/home/me/pics/"},
        {"C:\\pics\\a.jpg", "jpg", "a.jpg", "C:\\pics\\"},
        {"/home/me/pics/", "/home/me/pics/", "", "/home/me/pics/"},  // no "." at all: the whole name
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(qPrintable(c.in));
        EXPECT_EQ(Get_File_Extension(c.in), c.extension);
        EXPECT_EQ(Get_File_Name_Part(c.in), c.name);
        EXPECT_EQ(Get_Folder_Part(c.in), c.folder);
    }
}

TEST(PictureOperations, LongBinaryRoundTripsByteForByte)
{
    Album album;
    // The sizes cover an empty file, 30000 bytes, one byte more, which leaves a remainder for a
    // transfer in pieces of that size, and 64 MiB.
    for (qint64 size : {qint64(0), qint64(30000), qint64(30001), qint64(64) << 20}) {
        SCOPED_TRACE(size);
        const QByteArray bytes = randomBytes(size);
        const QString in = album.dir.path("in.bin"), out = album.dir.path("out.bin");
        QFile file(in);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        // Closing writes out what is still buffered; without it the transfer could read a file
        // that is too short.
        file.close();
        const qint64 row = album.addRow("Pictures", QString::number(size));
        EXPECT_NO_THROW(Read_File_To_Field(album.db, "Pictures", "Picture_Tiff", row, in));
        EXPECT_EQ(album.db.BlobSize("Pictures", "Picture_Tiff", row), size);
        // out.bin is still there from the size before, so this also checks that an existing file
        // is replaced and not added to.
        EXPECT_TRUE(Write_Field_To_File(album.db, "Pictures", "Picture_Tiff", row, out));
        // A plain comparison keeps a failure from printing 64 MiB of bytes.
        EXPECT_TRUE(readAll(out) == bytes);
    }
    // A field never written (Null) gives an empty file.
    const qint64 empty = album.addRow("Pictures", "null");
    EXPECT_TRUE(Write_Field_To_File(album.db, "Pictures", "Picture_Tiff", empty, album.dir.path("null.bin")));
    EXPECT_EQ(readAll(album.dir.path("null.bin")), QByteArray());
}

TEST(PictureOperations, AFailedTransferIsReportedAndLeavesNoPartialFile)
{
    Album album;
    const qint64 row = album.addRow("Pictures", "1");
    const QByteArray bytes = randomBytes(100000);
    QFile source(album.dir.path("in.bin"));
    ASSERT_TRUE(source.open(QIODevice::WriteOnly));
    source.write(bytes);
    source.close();
    Read_File_To_Field(album.db, "Pictures", "Picture_Tiff", row, source.fileName());

    // A disk that fills up after 40000 bytes.
    const QString out = album.dir.path("out.bin");
    // Going over the file size limit raises this signal, which ends the process by default. Once
    // it is ignored, the write fails with an error that the code can handle.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit old{};
    getrlimit(RLIMIT_FSIZE, &old);
    rlimit small = old;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = 40000;
    setrlimit(RLIMIT_FSIZE, &small);
    const bool written = Write_Field_To_File(album.db, "Pictures", "Picture_Tiff", row, out);
    // The limit holds for the whole process, so it is lifted before anything else, such as the
    // test's own output, writes to a file.
    setrlimit(RLIMIT_FSIZE, &old);
    EXPECT_FALSE(written);
    // The field holds 100000 bytes and the limit is 40000, so the write stops part of the way and
    // the piece already written must be removed.
    EXPECT_FALSE(QFile::exists(out));

    // A missing file reaches the caller; the field keeps its bytes.
    EXPECT_THROW(Read_File_To_Field(album.db, "Pictures", "Picture_Tiff", row, album.dir.path("missing.bin")),
                 std::exception);
    EXPECT_EQ(album.db.BlobSize("Pictures", "Picture_Tiff", row), 100000);
}

TEST(PictureOperations, ATransferNeverWritesThroughALink)
{
    Album album;
    const qint64 row = album.addRow("Pictures", "1");
    album.db.Execute("UPDATE Pictures SET Picture_Tiff = ? WHERE rowid = ?", {QByteArray("stored"), row});
    QFile target(album.dir.path("theirs.txt"));
    ASSERT_TRUE(target.open(QIODevice::WriteOnly));
    target.write("theirs");
    target.close();
    ASSERT_TRUE(QFile::link(album.dir.path("theirs.txt"), album.dir.path("out.tif")));

    // The link points to an existing file that could be written, so only a check of the link
    // itself can make this fail.
    EXPECT_FALSE(Write_Field_To_File(album.db, "Pictures", "Picture_Tiff", row, album.dir.path("out.tif")));
    EXPECT_EQ(readAll(album.dir.path("theirs.txt")), QByteArray("theirs"));
}

TEST(PictureOperations, ExtractsAStoredPictureOnlyWhenItsRowExists)
{
    Album album;
    const QByteArray photo = randomBytes(45000);
    const qint64 row = album.addRow("Pictures_Orignal", "000007");
    // The callback is asked for n bytes at a time and must remember its place, hence the captured
    // position and the mutable lambda. Requests for 30000 and then 15000 bytes would move it from
    // 0 to 30000 and 45000.
    album.db.WriteBlob("Pictures_Orignal", "Picture", row, photo.size(), [&, at = qint64(0)](char* data, int n) mutable {
        std::memcpy(data, photo.constData() + at, size_t(n));
        at += n;
        return n;
    });
    // The destination already has content, so a failed extraction that opened or emptied the file
    // would be noticed.
    const QString destination = album.dir.path("photo.jpg");
    QFile existing(destination);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep me");
    existing.close();

    EXPECT_FALSE(Extract_Picture_To_File(destination, "000008", "Pictures_Orignal", album.db));
    EXPECT_EQ(readAll(destination), QByteArray("keep me"));
    // The table name becomes part of an SQL statement, so a text that is more than a name must be
    // refused before it is run.
    EXPECT_FALSE(Extract_Picture_To_File(destination, "000007", "Pictures_Orignal; DROP TABLE Pictures", album.db));
    EXPECT_TRUE(album.db.TableExists("Pictures"));
    // Pasted into the statement, this key would match every row. Taken as a value it matches none,
    // so nothing is extracted.
    EXPECT_FALSE(Extract_Picture_To_File(destination, "x' OR '1'='1", "Pictures_Orignal", album.db));
    EXPECT_EQ(readAll(destination), QByteArray("keep me"));

    // With an existing row the old content of the destination is replaced completely.
    EXPECT_TRUE(Extract_Picture_To_File(destination, "000007", "Pictures_Orignal", album.db));
    EXPECT_TRUE(readAll(destination) == photo);
}
