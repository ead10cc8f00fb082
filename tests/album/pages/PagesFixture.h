/*
 * Creates a password-protected album database in a temporary directory, opens it through the
 * default workspace and gives tests helpers to fill and query it. A page's pictures are drawn as
 * single-colour images, written to one multi-page TIFF on disk and then stored as a blob in a
 * Pictures row, with optional Pictures_Orignal rows beside it. The database has to be created
 * before it is opened, and an open transaction has to end before the album closes.
 */
#pragma once

// A real album file open in the shared workspace, with pages whose TIFFs are made through the
// imaging engine (pictures told apart by colour).

#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include <QColor>
#include <QFile>
#include <QImage>

#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "platform/database/Dao.h"
#include "platform/imaging/PageTiffWriter.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

// GoogleTest finds these printers by argument-dependent lookup, so they stay in the global
// namespace, where the Qt types live.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

class PagesTest : public ::testing::Test {
protected:
    static inline const QString Password = QStringLiteral("Test-Pass-1");

    PagesTest()
    {
        gwsMain = &dao::DefaultWorkspace();
        {
            // The inner scope ends this object once the database exists, so a test can set up its
            // own ScriptedMessages afterwards.
            ScriptedMessages quiet;
            EXPECT_TRUE(Create_Database("Holidays", "mdb", temp.path(), Password));
        }
        // Name, extension and folder went to Create_Database separately; this path has to come to
        // the same file.
        album = gwsMain->OpenDatabase(temp.path("Holidays.mdb"), true, false, Password);
        QDir().mkpath(tempDir());
    }
    ~PagesTest() override
    {
        // The workspace is shared, so a transaction left open by a test that stopped early would
        // carry over into the next one.
        if (gwsMain->InTransaction())
            gwsMain->Rollback();
        album.Close();
    }

    QString tempDir() const { return temp.path("VorliqueTemp"); }

    // A page TIFF of one picture per colour.
    QString makeTiff(const QString& name, const std::vector<QColor>& colors)
    {
        const QString path = temp.path(name);
        imaging::PageTiffWriter writer(path);
        for (const QColor& c : colors) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(c);
            writer.addImage(image);
        }
        // The path is handed out only after the commit, because addPage reads the file back at
        // once.
        writer.commit();
        return path;
    }

    static QByteArray bytesOf(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // A stored page with its TIFF and one picture row per picture (keys from `firstPictureKey`).
    void addPage(const QString& key, const QString& title, const QString& remarks = {}, const QVariant& date = {},
                 int pictures = 1, int firstPictureKey = 0)
    {
        std::vector<QColor> colors(size_t(pictures), QColor(Qt::red));
        const QString tiff = makeTiff(key + ".tif", colors);
        // Empty title and remarks are stored as NULL, not as empty text.
        album.Execute("INSERT INTO Pictures (Cd, Name, Remarks, picture_Date, Picture_Tiff) VALUES (?, ?, ?, ?, ?)",
                      {key, title.isEmpty() ? QVariant() : QVariant(title),
                       remarks.isEmpty() ? QVariant() : QVariant(remarks), date, bytesOf(tiff)});
        // With the default firstPictureKey of 0 the loop never runs, so the page has a TIFF but no
        // picture rows. With 7 and two pictures the keys are " 7" and " 8", numbered 1 and 2.
        for (int i = 0; i < pictures && firstPictureKey > 0; ++i)
            addPicture(QStringLiteral(" %1").arg(firstPictureKey + i), key, i + 1);
    }

    void addPicture(const QString& key, const QString& page, int number, const QString& title = {},
                    const QString& remarks = {})
    {
        album.Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title, Remarks) VALUES (?, ?, ?, ?, ?)",
                      {key, page, number, title.isEmpty() ? QVariant() : QVariant(title),
                       remarks.isEmpty() ? QVariant() : QVariant(remarks)});
    }

    QVariant value(const QString& sql, const QVariantList& params = {}) { return album.Scalar(sql, params); }

    QStringList column(const QString& sql, const QVariantList& params = {})
    {
        QStringList out;
        dao::Recordset rs = album.OpenRecordset(sql, params);
        for (; !rs.EOF(); rs.MoveNext())
            out << rs.Field(rs.FieldNames().first()).toString();
        return out;
    }

    // Declared before the album so that it is destroyed after it.
    TempDir temp;
    dao::Database album;
};
