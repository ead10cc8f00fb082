/*
 * A test calls makePage to write a TIFF with matching detail rows, queues any file dialog answers
 * in the window, and then works through the PictureSources object. That object is built from the
 * page, the window's controls and the window's callback interface. Some callbacks act on the
 * controls and the page, while others just record the call in counters, lists or a map for the
 * test to read. One PageEdit is shared by fixture, window and controller, so a change made by one
 * is seen by the others. Results are read back from the TIFF, the detail rows and the album's
 * property table.
 */
#pragma once

// A page being edited (a real PageEdit) in a small stand-in of the album window: the real picture
// view, thumbnail strip, page administration and scan control, and the page routines reduced to
// what the picture sources observe. A real album file answers the property writes.

#include <gtest/gtest.h>

#include <deque>
#include <optional>

#include <QDir>
#include <QWidget>

#include "album/pictures/PageDetails.h"
#include "album/pictures/PictureSources.h"
#include "album/session/PageEdit.h"
#include "core/AlbumProperties.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/PictureFile.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/imaging/TiffFixtures.h"
#include "platform/scan/ImageScan.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

class SourcesWindow : public QWidget, public PictureSourceWindow {
public:
    // The window keeps only a reference to the page, so the page must outlive it. The controls are
    // members that also have this widget as parent; they are destroyed before the QWidget base, so
    // Qt does not delete them a second time.
    explicit SourcesWindow(PageEdit& edit) : page(edit), view(this), thumbs(this), scanner(this) { resize(640, 480); }

    SourceControls controls() { return {view, thumbs, admin, scanner}; }

    QWidget* Window() override { return this; }
    dao::Database& Album() override { return album; }
    AlbumProperties& Settings() override { return settings; }
    short mintColorDepth() override { return 24; }

    bool Commit_Picture_Changes() override
    {
        short current = short(view.Page());
        bool imageModified = false, detailsChanged = false, changed = page.Pictures_Changed();
        // The leading :: selects the free function, which this member's own name would otherwise
        // hide. The page's changed flag goes in through a local and is written back afterwards,
        // whether or not the commit succeeded; the other two flags are dropped.
        const bool committed = ::Commit_Picture_Changes(page.Details(), view, 1, current, title, page.Pic_Date(), remarks,
                                                        changed, imageModified, detailsChanged);
        page.Set_Pictures_Changed(changed);
        return committed;
    }
    void Enable_Blank_Page_Commands() override { ++sourceChoices; }
    void Enter_Page_Edit_Mode() override { ++editModes; }
    void Save_Or_Cancel_Page(int action) override
    {
        if (action == 1)
            ++pageCancels;
    }
    void Show_Picture_Details() override
    {
        // While a picture is being inserted the fields keep what they hold, since a lookup here
        // would overwrite them with a stored row or with blanks.
        if (page.Inserting())
            return;
        const PageDetails& details = page.Details();
        // A result of zero or less means no row for the picture in view, and all three fields are
        // then blanked.
        const short r = Find_Picture_Row(details, short(view.Page()), 1);
        title = r > 0 ? details.cell(r, PageDetails::Title) : QString();
        page.Set_Pic_Date(r > 0 ? details.cell(r, PageDetails::Date) : QString());
        remarks = r > 0 ? details.cell(r, PageDetails::Remarks) : QString();
    }
    bool Display_Image_File(bool at100, const QString& file) override
    {
        try {
            view.SetImage(file);
            view.SetPage(1);
            if (at100)
                view.SetZoom(100);
            view.Display();
            // The count is updated only once loading and display have succeeded. After an
            // exception the page keeps its old count, though the view may already have changed.
            page.Set_Picture_Count(short(view.PageCount()));
            return true;
        } catch (const std::exception&) {
            return false;
        }
    }
    void Zoom_100() override { view.SetZoom(100); }
    void Clear_Picture_Fields() override { title.clear(), remarks.clear(); }
    std::optional<QString> Show_Open(const QString& t, const QString& filter, const QString& folder) override
    {
        // The request is recorded before an answer is looked for, so a test can check the dialog
        // even when nothing was queued. An empty queue acts like a queued nullopt: no file is
        // chosen.
        dialogs.push_back({t, filter, folder});
        if (answers.empty())
            return std::nullopt;
        const std::optional<QString> a = answers.front();
        answers.pop_front();
        return a;
    }
    void Set_Status_Panel(const QString& key, const QString& text) override { status[key] = text; }

    struct DialogRequest {
        QString title, filter, folder;
    };

    PageEdit& page;
    imaging::ImageEditView view;
    imaging::ThumbnailStrip thumbs;
    imaging::ImageAdmin admin;
    scan::ImageScan scanner;
    QString title, remarks;
    int sourceChoices = 0, editModes = 0, pageCancels = 0;
    std::deque<std::optional<QString>> answers;
    std::vector<DialogRequest> dialogs;
    std::map<QString, QString> status;
    dao::Database album;
    AlbumProperties settings;
};

// An album open in the window, its temp folder, and the window with the controller.
class SourcesTest : public ::testing::Test {
protected:
    static inline const QString Password = QStringLiteral("Test-Pass-1");

    SourcesTest()
    {
        {
            ScriptedMessages quiet;
            // EXPECT is used because GoogleTest's ASSERT macros return from the function and so
            // cannot be used in a constructor.
            EXPECT_TRUE(Create_Database("album", "mdb", dir.path(), Password));
        }
        window.album = dao::DefaultWorkspace().OpenDatabase(dir.path("album.mdb"), true, false, Password);
        QDir(dir.path()).mkdir("VorliqueTemp");
        page.Set_Temp_Dir(dir.path("VorliqueTemp"));
        // These globals outlive a single test, so they are set again for each one; otherwise a
        // folder left by an earlier test would carry over.
        gstrAppPath = dir.path();
        page.Set_Key("000001");
        gstrDir_Path.clear();
        window.settings.scanFileType = 6;
        window.settings.numberOfScans = 0;
    }
    ~SourcesTest() override
    {
        // The images are let go and the album closed while every member still exists. The folder
        // object goes last, as it is declared first.
        window.view.SetImage({});
        window.thumbs.SetImage({});
        window.album.Close();
    }

    QString file(const QString& name) const { return dir.path(name); }

    // A page of the colours in its temp TIFF, shown at picture `shown`, with one stored row per
    // picture titled "T1", "T2"...
    void makePage(const std::vector<QColor>& colours, int shown = 1)
    {
        QString tif = "tif";
        // The counter gives each call its own file, page1.tif and then page2.tif, so a second page
        // never overwrites the TIFF the controls still show.
        page.Set_Temp_Tiff_File(page.Temp_Dir() + QStringLiteral("/page%1.tif").arg(++pageFiles));
        std::vector<fixtures::FixturePage> pages;
        for (const QColor& c : colours)
            pages.push_back({.color = c});
        fixtures::writeTiff(page.Temp_Tiff_File(), pages);
        page.Details().clear();
        for (size_t i = 0; i < colours.size(); ++i) {
            const QString n = QString::number(i + 1);
            // For the first colour the row is 10, the page key, 1, empty, 1, T1, empty, R1; the
            // second starts with 11 and carries 2, T2 and R2.
            page.Details().append({QString::number(10 + i), page.Key(), n, {}, n, "T" + n, {}, "R" + n});
        }
        window.view.SetImage(page.Temp_Tiff_File());
        window.view.SetPage(shown);
        window.view.Display();
        window.thumbs.SetImage(page.Temp_Tiff_File());
        window.admin.SetImage(page.Temp_Tiff_File());
        page.Set_Picture_Count(short(colours.size()));
        // This must come last, because it looks up the row by the picture number the view now
        // shows.
        window.Show_Picture_Details();
    }

    // The colours of the page TIFF's pictures, by name ("#ff0000").
    static QStringList coloursOf(const QString& path)
    {
        QStringList out;
        const imaging::PictureFile page(path);
        for (int p = 1; p <= page.pageCount(); ++p) {
            const QColor c = fixtures::centre(page.readPage(p));
            // Snap to the fixture colours so that JPEG's small shifts do not matter.
            QColor snapped = c;
            // Each known colour is compared with the colour as read, not with an earlier match,
            // and a later match replaces an earlier one. A colour near none of them keeps its own
            // name, so an unexpected picture still shows up in a failed comparison.
            for (const QColor known : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue), QColor(Qt::yellow),
                                       QColor(Qt::cyan), QColor(Qt::magenta), QColor(Qt::white), QColor(Qt::black),
                                       QColor(Qt::gray)})
                if (fixtures::near(c, known, 40))
                    snapped = known;
            out << snapped.name();
        }
        return out;
    }

    // Live rows (number, source file, title) in the order of their picture numbers.
    QStringList liveRows() const
    {
        // The integer key sorts picture 10 after picture 2, which text order would not. If two
        // live rows share a number, only the later one is returned, so a duplicate shows as a
        // shorter list.
        std::map<int, QString> byNumber;
        for (short r = 1; r <= page.Details().Count(); ++r) {
            const QString number = page.Details().cell(r, PageDetails::Number);
            if (number != kDeletedPicture)
                byNumber[number.toInt()] = number + ":" + QFileInfo(page.Details().cell(r, PageDetails::SourceFile)).fileName() +
                                           ":" + page.Details().cell(r, PageDetails::Title);
        }
        QStringList out;
        for (const auto& [n, row] : byNumber)
            out << row;
        return out;
    }

    qint64 storedLong(const QString& name)
    {
        // The value comes from the album's table and not from the settings object, so it shows
        // what was really written.
        return window.album.Scalar("SELECT value_long FROM application_property WHERE property_name = ?", {name}).toLongLong();
    }
    QString storedText(const QString& name)
    {
        return window.album.Scalar("SELECT value_string FROM application_property WHERE property_name = ?", {name}).toString();
    }

    TempDir dir;
    // The order of these three matters: the window refers to the page, and the controller is built
    // from both.
    PageEdit page;
    SourcesWindow window{page};
    PictureSources sources{page, window.controls(), window};
    int pageFiles = 0;
};

// GoogleTest finds these overloads through the arguments' global namespace and uses them to print
// readable text when a comparison fails.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }
