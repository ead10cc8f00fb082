#pragma once

// A running main window with its image list, a real album file with pages whose TIFFs are built
// here (pictures told apart by colour), and the album window opened on it the way the album
// opener opens it.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QPainter>
#include <QTest>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "album/pages/AlbumToolbars.h"
#include "album/pages/ButtonBlock.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "album/pictures/AnnotationCommands.h"
#include "album/pictures/ModulePictureOperations.h"
#include "core/EndProgram.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/MDI_Project.h"
#include "platform/database/Dao.h"
#include "platform/imaging/PageTiffWriter.h"
#include "support/ScriptedMessages.h"
#include "support/SessionFaults.h"
#include "support/TempDir.h"

// A menu item of the album window by its name, as a user or a table of names finds it.
inline QAction* menuItem(Frm_Pictures_Tif* w, const QString& name)
{
    return w ? w->findChild<QAction*>(name) : nullptr;
}

struct PageRow {
    QString cd;
    QString name;
    QString date;  // ISO or ""
    QString remarks;
    int pictures = 0;  // pictures in its TIFF; 0 leaves the column empty
};

// The keys of `Toolbar1` a user can see.
inline const QStringList kPageKeys = {
    "Close1",  "kvx_print2", "MAIL01B",   "SECUR02B",           "DISKS04",         "First7",
    "Prev7",   "Next7",      "Last7",     "Add3",               "Delete",          "PenTip",
    "OPENFOLD1", "WriteUpExtractName", "WriteUpEditName", "WriteUpAttach", "WriteUpAddName", "WriteUpDeleteName",
    "ThumsUp", "ThumsDn",    "Binoculr",  "Binoculr_Start1",    "Binoculr_Cancel1"};

class AlbumWindowTest : public ::testing::Test, protected SessionFaults {
protected:
    static inline const QString Password = QStringLiteral("Test-Pass-1");

    static void SetUpTestSuite()
    {
        gwsMain = &dao::DefaultWorkspace();
        gstrStart_For_Web = QStringLiteral("true");
        setEndProgramHook([](int) {});
        if (!MDI_Project::instance()) {
            auto* main = new MDI_Project;
            main->hooks().showSplash = [](MDI_Project& m) {
                fillImages(m.ImageList_Toolbar());
                return true;
            };
            main->show();
            main->Timer1().stop();
            main->resize(1000, 750);
        }
    }

    // Every key of the icon table, each a small picture of its own.
    static void fillImages(ImageList& list)
    {
        QFile table(QStringLiteral(VQ_SOURCE_DIR "/data/icons/icons.tsv"));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        int n = 0;
        while (!table.atEnd()) {
            const QString key = QString::fromUtf8(table.readLine()).split('\t').value(1).trimmed();
            if (key.isEmpty() || list.Contains(key))
                continue;
            QPixmap p(16, 16);
            p.fill(QColor::fromHsv((n++ * 37) % 360, 200, 200));
            list.Add(key, p);
        }
    }

    static MDI_Project& main() { return *MDI_Project::instance(); }

    void SetUp() override
    {
        gstrTempFolder = temp.path(QStringLiteral("VorliqueTemp"));
        gintDB_Mode = 4;
        gblnEndingProgram = false;
        gstrEnableSoundFX = QStringLiteral("false");
    }

    void TearDown() override
    {
        if (auto* w = Frm_Pictures_Tif::instance()) {
            gblnEndingProgram = true;
            w->mnuExit_Click();
            QCoreApplication::processEvents();
            gblnEndingProgram = false;
        }
        if (gwsMain->InTransaction())
            gwsMain->Rollback();
        made.Close();
        QCoreApplication::processEvents();
    }

    // A page TIFF of `count` pictures: red, green, blue, ...
    QString makeTiff(int count, const QString& name = QStringLiteral("page.tif"))
    {
        static const QColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
        const QString path = temp.path(name);
        imaging::PageTiffWriter writer(path);
        for (int i = 0; i < count; ++i) {
            QImage image(40, 30, QImage::Format_RGB32);
            image.fill(colours[i % 5]);
            writer.addImage(image);
        }
        writer.commit();
        return path;
    }

    // Makes the album with these pages and opens it as the opener does.
    void makeAlbum(const std::vector<PageRow>& pages, bool writeAllowed = true,
                   const QString& name = QStringLiteral("Holiday"))
    {
        {
            ScriptedMessages quiet;
            ASSERT_TRUE(Create_Database(name, QStringLiteral("mdb"), temp.path(), Password));
        }
        made = dao::DefaultWorkspace().OpenDatabase(temp.path(name + QStringLiteral(".mdb")), true, false, Password);
        for (const PageRow& p : pages) {
            made.Execute(QStringLiteral("INSERT INTO Pictures (Cd, Name, picture_Date, Remarks) VALUES (?,?,?,?)"),
                             {p.cd, p.name, p.date.isEmpty() ? QVariant() : QVariant(p.date), p.remarks});
            if (p.pictures > 0) {
                const qint64 rowid = made.LastInsertRowId();
                Read_File_To_Field(made, QStringLiteral("Pictures"), QStringLiteral("Picture_Tiff"), rowid,
                                   makeTiff(p.pictures, name + p.cd + QStringLiteral(".tif")));
            }
        }
        ASSERT_TRUE(Load_Album_Properties(made, settings));
        madeName = name;
        madeWritable = writeAllowed;
    }

    // The session the album opener hands to the window, on the album made last with its
    // settings, and the faults this test sets (SessionFaults).
    std::unique_ptr<AlbumSession> session()
    {
        auto opened = std::make_unique<AlbumSession>(madeName, std::move(made), AlbumSession::Rights{true, madeWritable},
                                                     inject());
        opened->Settings() = settings;
        return opened;
    }

    // Windows of these tests take their start step at the event loop's next pass.
    static constexpr AlbumWindowOptions kAtOnce{0};

    // The album: the window's while its session holds it open, else the file made last.
    dao::Database& album()
    {
        if (auto* w = Frm_Pictures_Tif::instance(); w && w->Session().Is_Open())
            return w->Session().Database();
        return made;
    }
    // Opens the album file made last again, as the album opener does, for the next session.
    void reopenAlbum()
    {
        made = dao::DefaultWorkspace().OpenDatabase(temp.path(madeName + QStringLiteral(".mdb")), true, false, Password);
        EXPECT_TRUE(Load_Album_Properties(made, settings));
    }
    // Some database of the program still holds the album file made last.
    bool albumHeld() const { return gwsMain->Holds(temp.path(madeName + QStringLiteral(".mdb"))); }

    // Shows the window and waits for its start step.
    Frm_Pictures_Tif* openWindow()
    {
        EXPECT_TRUE(Frm_Pictures_Tif::Show_Album_Window(session(), kAtOnce));
        Frm_Pictures_Tif* w = Frm_Pictures_Tif::instance();
        if (!w)
            return nullptr;
        EXPECT_TRUE(QTest::qWaitFor(
            [w] { return !w->Controls().Timer1->isActive() && w->Pages().mrsPages.has_value(); }, 120000));
        QCoreApplication::processEvents();
        return w;
    }

    static QStringList enabledOf(const QList<QAction*>& actions, const QStringList& names)
    {
        QStringList on;
        for (QAction* a : actions)
            if (names.contains(a->objectName()) && a->isEnabled())
                on << a->objectName();
        return on;
    }

    static void clickPage(Frm_Pictures_Tif* w, const QString& key)
    {
        QWidget* button = w->Controls().Toolbar1->widgetForAction(w->Toolbars().Page_Button(key));
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static void clickPicture(Frm_Pictures_Tif* w, const QString& key)
    {
        QWidget* button = w->Controls().Toolbar2->widgetFor(w->Toolbars().Picture_Button(key));
        ASSERT_NE(button, nullptr) << key.toStdString();
        QTest::mouseClick(button, Qt::LeftButton);
    }
    static QStringList pageOn(Frm_Pictures_Tif* w) { return enabledOf(w->Controls().Toolbar1->actions(), kPageKeys); }
    static QStringList pictureOn(Frm_Pictures_Tif* w)
    {
        QStringList on;
        for (QAction* a : w->Controls().Toolbar2->actions())
            if (!a->isSeparator() && a->isEnabled())
                on << a->objectName();
        return on;
    }
    // The enabled items among these names, in the order given.
    static QStringList itemsOn(Frm_Pictures_Tif* w, const QStringList& names)
    {
        QStringList on;
        for (const QString& n : names) {
            QAction* a = menuItem(w, n);
            EXPECT_NE(a, nullptr) << n.toStdString();
            if (a && a->isEnabled())
                on << n;
        }
        return on;
    }

    TempDir temp;
    ScriptedMessages messages;
    dao::Database made;  // the album made last, until a session takes it
    AlbumProperties settings;  // its settings as loaded, for the next session
    QString madeName;
    bool madeWritable = true;
};

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

