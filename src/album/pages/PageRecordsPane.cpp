// The album window's page records: the page list and its query, showing a page with its image,
// and reading ahead the page Next would show.

#include "album/pages/PageRecordsPane.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextEdit>
#include <QTimer>

#include "album/pages/AlbumDamage.h"
#include "album/pages/PageRecords.h"
#include "album/pages/PicturePane.h"
#include "album/pictures/PageAttachments.h"
#include "album/pictures/ModulePictureOperations.h"
#include "album/session/PageNavigation.h"
#include "core/Colors.h"
#include "core/DatePicker.h"
#include "core/FileOperations.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/MsgBox.h"
#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"

namespace {

void setPanel(const char* key, const QString& text)
{
    if (auto* m = MDI_Project::instance())
        m->SetPanelText(QLatin1String(key), text);
}

QString textOf(const dao::Recordset& rs, const char* field)
{
    const QVariant v = rs.Field(QLatin1String(field));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

// Counts a running step for as long as it runs.
class Busy {
public:
    explicit Busy(int& count) : m_count(count) { ++m_count; }
    ~Busy() { --m_count; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    int& m_count;
};

// Puts a recordset's cursor back on the row it was on, however the code between ends.
class CursorKept {
public:
    explicit CursorKept(dao::Recordset& rows) : m_rows(rows), m_here(rows.Bookmark()) {}
    ~CursorKept()
    {
        try {
            m_rows.SetBookmark(m_here);
        } catch (const std::exception& e) {
            Log_Failure("CursorKept", QString::fromLocal8Bit(e.what()));
        }
    }
    CursorKept(const CursorKept&) = delete;
    CursorKept& operator=(const CursorKept&) = delete;

private:
    dao::Recordset& m_rows;
    const QByteArray m_here;
};

}  // namespace

PageRecordsPane::PageRecordsPane(Shared shared, Window window, QObject* parent)
    : QObject(parent), PagePart(std::move(shared)), w(std::move(window))
{
    connect(&Pictures(), &PicturePane::painted, this, [this] {
        if (!m_readAheadDue)
            return;
        m_readAheadDue = false;
        // Once the paint is done, unless another page is shown by then.
        QTimer::singleShot(0, this, [this, shown = Page().Key()] {
            if (shown == Page().Key())
                Read_Ahead_Page();
        });
    });
    // A saved page stays on show: its caption follows its date.
    connect(&Page(), &PageEdit::saved, this, [this] { Set_Page_Caption(); });
}

void PageRecordsPane::Set_Base_Query()
{
    // The page list's index is made with the album, or added when it is opened to be changed.
}

bool PageRecordsPane::Load_All_Pages()
{
    Pages().mstrQuery = PageQuery();
    // The page tables' check left by the open goes on while pages are shown: damage it finds
    // closes the album then. (The database stops the check before this pane can go.)
    Session().Database().WhenChecked([this] { QMetaObject::invokeMethod(this, &PageRecordsPane::Check_Ended, Qt::QueuedConnection); });
    return Run_Page_Search(true, true);
}

void PageRecordsPane::Check_Ended()
{
    if (w.closed() || !Session().Is_Open())
        return;
    // Not from inside a step of this window, nor under a box or dialog: when they are done.
    if (m_busy > 0 || QApplication::activeModalWidget()) {
        QTimer::singleShot(100, this, &PageRecordsPane::Check_Ended);
        return;
    }
    try {
        Session().Database().FinishCheck();
    } catch (const dao::Error& e) {
        if (!Is_Album_Damage(e.number())) {
            Log_Failure("Check_Ended", e.text());
            return;
        }
        Close_Damaged_Album(Session().Database().Name(), w.closeAlbumWindow);
    }
}

PageSearchCriteria PageRecordsPane::Search_Criteria() const
{
    return {Txt_Title()->text(), Txt_Remarks()->toPlainText(), Pictures().Picture_Title(), Pictures().Picture_Remarks()};
}

void PageRecordsPane::Set_Search_Order()
{
    Pages().mstrOrderBy = Search_Order_Clause(Session().Settings().orderBy, Pages().mstrOrderBy);
}

bool PageRecordsPane::Run_Page_Search(bool repeat, bool firstRun)
{
    // Album damage closes the album; any other fault is logged and the search fails.
    const Busy busy(m_busy);
    return Trap("Run_Page_Search", [&] {
        try {
            if (!firstRun)
                Pages().Close();
            const PageQuery query = repeat ? Pages().mstrQuery : Build_Search_Query(Search_Criteria());
            Set_Search_Order();
            ListAhead ahead = std::exchange(m_listAhead, {});
            if (firstRun && ahead.rows && ahead.sql == query.Sql() + Pages().mstrOrderBy && query.Params().isEmpty() &&
                ahead.stamp == Session().Database().ContentStamp())
                Pages().mrsPages = std::move(ahead.rows);  // the list opened while the start step waited
            else
                Pages().Open(Session().Database(), query);
            if (Pages().mrsPages->RecordCount() > 0 || firstRun) {
                Pages().mstrQuery = query;
                Page().Set_Loaded_Page_Cd({});
                Move_To_Page(0);
                return true;
            }
            // Nothing found: the criteria go with the page display, so browse mode shows no page
            // made of typed criteria.
            Clear_Page_Display();
            Pages().mvarBookmark.clear();
            Msg_Box(QStringLiteral("Your serach criteria did not return any records!"), 48,
                    QStringLiteral("SEARCHING FOR PAGES"), 0, true);
            p.enterBrowseMode();
            return true;
        } catch (const dao::Error& e) {
            if (Is_Album_Damage(e.number())) {
                Close_Damaged_Album(Session().Database().Name(), w.closeAlbumWindow);
                return false;
            }
            if (e.number() == dao::err::NoCurrentRecord && !firstRun)
                Msg_Box(QStringLiteral("Your serach criteria did not return any records!"), 48,
                        QStringLiteral("SEARCHING FOR PAGES"), 0, true);
            else if (e.number() != dao::err::NoCurrentRecord)
                Log_Failure("Run_Page_Search", e.text());
            return false;
        }
    }).ok();
}

void PageRecordsPane::Cancel_Search()
{
    Clear_Page_Display();
    Run_Page_Search(true, false);
    setPanel("Comments", QStringLiteral("Search Cancelled!"));
}

void PageRecordsPane::Move_To_Page(short direction)
{
    Guard("Move_To_Page", [&] {
        Pictures().Enable_View();
        mintPageCommand = 1;
        auto& rows = Pages().mrsPages;
        const PageMove move = Page_Move(direction, rows ? rows->AbsolutePosition() : -1, rows ? rows->RecordCount() : 0);
        if (!move.show)
            return;
        rows->SetAbsolutePosition(move.position);
        if (!move.comment.isEmpty())
            setPanel("Comments", move.comment);
        Show_Page_Record(false);
    });
}

void PageRecordsPane::Show_Page_Record(bool forceReload)
{
    const Busy busy(m_busy);
    Guard("Show_Page_Record", [&] {
        // A page row the engine cannot read means a damaged album, as a failed page list does.
        try {
            if (!Pages().mrsPages || Pages().mrsPages->EOF() || Pages().mrsPages->BOF()) {
                Clear_Page_Display();
                return;
            }
            Play_Sound(QStringLiteral("Zevode_Menu_Command.WAV"));
            Page().Set_Pictures_Changed(false);
            Pictures().Enable_View();
            Page().Set_Key(textOf(*Pages().mrsPages, "cd"));
            if (Page_Key_Value(Page().Key()) < 1) {
                Clear_Page_Display();
                Page().Set_Loaded_Page_Cd(Page().Key());
                return;
            }
            Txt_Title()->setText(textOf(*Pages().mrsPages, "Name"));
            const QString date = textOf(*Pages().mrsPages, "picture_Date");
            const QDate day = dao::dateOfIsoText(date);
            if (!day.isValid()) {
                Page().Set_Page_Date(Today_Date());
                Lbl_Date()->clear();
            } else {
                Page().Set_Page_Date(QDateTime(day, QTime(0, 0)));
                Lbl_Date()->setText(Format_Album_Date(Page().Page_Date()));
            }
            Txt_Remarks()->setPlainText(textOf(*Pages().mrsPages, "Remarks"));
            Set_Page_Caption();

            if ((Page().Loaded_Page_Cd() != Page().Key() && mintPageCommand == 1) || mblnReloadImage || forceReload) {
                mblnReloadImage = false;
                Get_Record_Picture();
                if (w.closed())
                    return;  // the album was damaged and has closed
                Page().Set_Loaded_Page_Cd(Page().Key());
            }

            Pages().mvarBookmark = Pages().mrsPages->Bookmark();
            Pages().mrsPages->MoveFirst();
            Pages().mrsPages->MoveLast();
            Pages().mrsPages->SetBookmark(Pages().mvarBookmark);
            Attachments().Read_Page_Attachment();
            setPanel("Records", QStringLiteral("Page: %1/%2 ").arg(Pages().mrsPages->AbsolutePosition() + 1).arg(Pages().mrsPages->RecordCount()));
            Populate_pageDetails(Page().Details(), Session().Database(), Page().Key());
            Pictures().Show_Picture_Details();
            p.enterBrowseMode();
            Pictures().Enable_View();
            m_readAheadDue = true;
        } catch (const dao::Error& e) {
            if (!Is_Album_Damage(e.number()))
                throw;
            Close_Damaged_Album(Session().Database().Name(), w.closeAlbumWindow);
        }
    });
}

bool PageRecordsPane::Read_Page_Details()
{
    try {
        Populate_pageDetails(Page().Details(), Session().Database(), Page().Key());
        return true;
    } catch (const dao::Error& e) {
        if (!Is_Album_Damage(e.number()))
            throw;
        Close_Damaged_Album(Session().Database().Name(), w.closeAlbumWindow);
        return false;
    }
}

void PageRecordsPane::Get_Record_Picture()
{
    HourglassPointer hourglass;
    dao::Database& album = Session().Database();
    PageAhead copy{Page().Key(), {}, album.ContentStamp()};
    const PageImageCopy copied = Take_Read_Ahead(copy.key, copy) ? PageImageCopy::Copied
                                                                   : Copy_Page_Image(album, copy.key, Page().Temp_Dir(), copy.file);
    if (copied == PageImageCopy::NoRow)
        return;
    if (copied == PageImageCopy::Damaged) {
        Close_Damaged_Album(album.Name(), w.closeAlbumWindow);
        return;
    }
    // The picture pane shows unless the view is thumbnails alone.
    Pictures().Show_View();
    const QString old = Page().Temp_Tiff_File();
    // The page left, shown from its copy as it is in the album, is kept for a move back to it,
    // under a new name: the name shown goes with the picture shown.
    PageAhead left = m_shown;
    bool keepLeft = Session().Mode() == 4 && !left.key.isEmpty() && left.key != copy.key && left.file == old &&
                    left.stamp == copy.stamp && copy.stamp == album.ContentStamp() &&
                    !Page().View_Edited() && QFileInfo::exists(old);
    if (keepLeft) {
        QString extension = QStringLiteral("tif");
        left.file = Get_Temp_File_Name(extension, Page().Temp_Dir());
        keepLeft = QFile::rename(old, left.file);  // never over a file already there
        if (keepLeft)
            Pictures().Keep_Shown_As_Read_Ahead(left.file);
    }
    m_shown = {};
    QString reason;
    bool shown = copied == PageImageCopy::Copied && Pictures().Display_Image_File(false, copy.file, &reason);
    if (copied == PageImageCopy::Copied && !shown) {
        // The engine can hand back a damaged page of the file as zeros without an error: the
        // album is asked again before the picture is called one the reader refuses.
        Kill_File(copy.file);
        if (Page_Image_Damaged(album, Page().Key())) {
            Close_Damaged_Album(album.Name(), w.closeAlbumWindow);
            return;
        }
        Msg_Box(Reason_Message(QStringLiteral("This page's picture cannot be shown."), reason), 48,
                QStringLiteral("LOADING PAGE"), 0, true);
    }
    Page().Set_Image_Missing(!shown);
    const auto letGo = [&] {
        if (keepLeft)
            Keep_Read_Ahead(left);
        else
            Kill_File(old);
    };
    if (!shown) {
        // Nothing of another page stays on show, and no later save can store a file that does
        // not hold this page.
        Page().Set_Temp_Tiff_File({});
        Guard("Get_Record_Picture", [this] { Pictures().Release_Picture(); });
        Page().Set_Picture_Count(0);
        letGo();
        return;
    }
    Page().Set_Temp_Tiff_File(copy.file);
    m_shown = copy;
    letGo();
    Pictures().Show_Picture_Summary();
}

void PageRecordsPane::Read_Ahead_Page()
{
    m_readAheadDue = false;
    // Only while browsing (or before the start step lists the pages), with the picture pane shown.
    if (w.closed() || !Session().Is_Open() || (Pages().mrsPages && Session().Mode() != 4) || !Pictures().View_Shown())
        return;
    const Busy busy(m_busy);
    try {
        dao::Database& album = Session().Database();
        QStringList wanted;  // Next's page first, then Previous's
        if (!Pages().mrsPages) {
            // Before the start step: the first page of the whole album, as it will list them.
            const PageQuery all;
            wanted << album.Scalar(all.Sql() + Search_Order_Clause(Session().Settings().orderBy, Pages().mstrOrderBy) + QStringLiteral(" LIMIT 1"),
                                   all.Params())
                          .toString();
        } else if (dao::Recordset& rows = *Pages().mrsPages; !rows.EOF() && !rows.BOF()) {
            const CursorKept kept(rows);
            const QByteArray here = rows.Bookmark();
            rows.MoveNext();
            Session().Reach_Step("ReadAhead");
            wanted << (rows.EOF() ? QString() : textOf(rows, "cd"));
            rows.SetBookmark(here);
            rows.MovePrevious();
            wanted << (rows.BOF() ? QString() : textOf(rows, "cd"));
        }
        const quint64 stamp = album.ContentStamp();
        // What is no longer wanted, or was copied before the album changed, goes.
        for (auto it = m_pagesAhead.begin(); it != m_pagesAhead.end();) {
            if (it->stamp == stamp && wanted.contains(it->key) && QFileInfo::exists(it->file)) {
                ++it;
                continue;
            }
            Kill_File(it->file);
            it = m_pagesAhead.erase(it);
        }
        for (const QString& key : std::as_const(wanted)) {
            if (Page_Key_Value(key) < 1 || key == Page().Key() ||
                std::any_of(m_pagesAhead.begin(), m_pagesAhead.end(), [&](const PageAhead& a) { return a.key == key; }))
                continue;
            PageAhead ahead{key, {}, stamp};
            if (Copy_Page_Image(album, key, Page().Temp_Dir(), ahead.file) != PageImageCopy::Copied)
                return;  // showing that page reads it again and says what is wrong
            Keep_Read_Ahead(ahead);
            Pictures().Read_Ahead(ahead.file);
            // The other page in a later turn, after a key pressed meanwhile.
            QTimer::singleShot(0, this, [this, shown = Page().Key()] {
                if (shown == Page().Key())
                    Read_Ahead_Page();
            });
            return;
        }
        if (!Pages().mrsPages && !m_listAhead.rows) {
            // Before the start step, its page picture on its way: the list it opens.
            const PageQuery all;
            const QString order = Search_Order_Clause(Session().Settings().orderBy, Pages().mstrOrderBy);
            m_listAhead = {Open_Page_List(album, all, order), all.Sql() + order, stamp};
        }
    } catch (const std::exception& e) {
        Drop_Read_Ahead();  // nothing read ahead; showing the page reads it as always
        Log_Failure("Read_Ahead_Page", e);
    }
}

bool PageRecordsPane::Take_Read_Ahead(const QString& pageKey, PageAhead& taken)
{
    const auto found =
        std::find_if(m_pagesAhead.begin(), m_pagesAhead.end(), [&](const PageAhead& a) { return a.key == pageKey; });
    if (found == m_pagesAhead.end())
        return false;
    PageAhead ahead = std::move(*found);
    m_pagesAhead.erase(found);
    if (pageKey.isEmpty() || !Session().Is_Open() || ahead.stamp != Session().Database().ContentStamp() ||
        !QFileInfo::exists(ahead.file)) {
        Kill_File(ahead.file);
        return false;
    }
    taken = std::move(ahead);
    return true;
}

void PageRecordsPane::Keep_Read_Ahead(PageAhead ahead)
{
    if (m_pagesAhead.size() >= 2) {
        Kill_File(m_pagesAhead.front().file);
        m_pagesAhead.erase(m_pagesAhead.begin());
    }
    m_pagesAhead.push_back(std::move(ahead));
}

void PageRecordsPane::Drop_Read_Ahead()
{
    for (const PageAhead& ahead : m_pagesAhead)
        Kill_File(ahead.file);
    m_pagesAhead.clear();
}

void PageRecordsPane::Clear_Page_Display()
{
    Txt_Title()->clear();
    Page().Set_Key({});
    Lbl_Date()->clear();
    Txt_Remarks()->clear();
    Guard("Clear_Page_Display", [this] { Pictures().Clear_View(); });
    // No page is shown: nothing of the last one stays in the status bar or the caption.
    for (const char* panel : {"Comments", "Records", "Others", "Files", "Cords", "WriteUp"})
        setPanel(panel, QString());
    Set_Page_Caption();
    Pictures().Clear_Picture_Fields();
    Page().Clear_Pictures();
}

void PageRecordsPane::Set_Page_Caption()
{
    QString caption = mstrBaseCaption;
    if (!Lbl_Date()->text().isEmpty())
        caption += QStringLiteral(" Dated: ") + Lbl_Date()->text();
    w.window->setWindowTitle(caption);
}

void PageRecordsPane::Show_Album_Title()
{
    Guard("Show_Album_Title", [&] {
        p.Txt_AlbumTitle->setPlainText(Session().Settings().albumTitle);
        // A title longer than the box shows its start, not the line the typing ended on.
        p.Txt_AlbumTitle->moveCursor(QTextCursor::Start);
        p.Txt_AlbumTitle->verticalScrollBar()->setValue(0);
        QPalette look = p.Txt_AlbumTitle->palette();
        look.setColor(QPalette::Base, w.window->palette().color(QPalette::Window));
        p.Txt_AlbumTitle->setPalette(look);
    });
}

void PageRecordsPane::Show_Page_Summary()
{
    Guard("Show_Page_Summary", [&] {
        Show_Rich_Details(Rich_Details(), Txt_Title()->text(), Lbl_Date()->text(), Txt_Remarks()->toPlainText(), 8);
    });
}
