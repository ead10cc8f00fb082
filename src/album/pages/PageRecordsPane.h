#pragma once

// The album window's page records: the page list and its query, moving through it, and showing
// a page with its picture in the page detail pane and the picture view; while a page is on show,
// the page Next would show is read ahead. The work on the album itself is done by PageRecords and
// PageSearch; what is done to the picture view is asked of the picture pane (PicturePane.h). The
// window owns one instance and wires it; the page commands (PageCommands.h) use it.

#include <functional>
#include <optional>
#include <vector>

#include <QObject>
#include <QString>

#include "album/pages/PagePart.h"
#include "album/session/PageSearch.h"

class QTextEdit;
class QWidget;

class PageRecordsPane : public QObject, private PagePart {
    Q_OBJECT
public:
    // What the pane needs of the window besides the shared parts.
    struct Window {
        QWidget* window = nullptr;               // its caption and colours
        std::function<bool()> closed;            // the window has unloaded
        std::function<void()> closeAlbumWindow;  // after damage was reported; stores nothing
    };
    PageRecordsPane(Shared shared, Window window, QObject* parent = nullptr);

    // The window's caption without the page's date.
    void Set_Base_Caption(const QString& caption) { mstrBaseCaption = caption; }
    // 1 once a page button or page move has run: another page shown after it loads its picture.
    short Page_Command() const { return mintPageCommand; }
    void Set_Page_Command(short command) { mintPageCommand = command; }

    void Set_Base_Query();
    bool Load_All_Pages();
    bool Run_Page_Search(bool useSavedQuery, bool firstRun);
    void Cancel_Search();
    void Move_To_Page(short direction);  // 0 first, 1 previous, 2 next, 3 last
    void Show_Page_Record(bool forceReload);
    void Clear_Page_Display();
    void Show_Album_Title();
    void Show_Page_Summary();
    // The window's caption: the album's, with the page's date when the page has one.
    void Set_Page_Caption();
    // The page's picture rows into its details; false when the album proved damaged (it has closed).
    bool Read_Page_Details();
    // While a page is on show, the pages Next and Previous would show are copied from the album
    // and their pictures decoded on another thread (before the start step: the album's first
    // page, then the page list the start step opens), so that showing them does not wait for the
    // decode; the page just left is kept as it
    // was shown. Used only while nothing was written to the album since. Runs once the view has
    // painted a page just shown (connected here), and at the window's load.
    void Read_Ahead_Page();

private:
    // Copies the shown page's TIFF into a new temp file and shows it.
    void Get_Record_Picture();
    struct PageAhead {
        QString key;       // the page copied
        QString file;      // its picture's copy
        quint64 stamp = 0; // the album's content stamp when copied
    };
    bool Take_Read_Ahead(const QString& pageKey, PageAhead& taken);
    void Keep_Read_Ahead(PageAhead ahead);
    void Drop_Read_Ahead();
    // The page tables' check left by the open has ended: damage it met closes the album.
    void Check_Ended();
    PageSearchCriteria Search_Criteria() const;
    void Set_Search_Order();

    QTextEdit* Rich_Details() const { return p.FrameDetails->Summary(); }

    Window w;
    QString mstrBaseCaption;
    short mintPageCommand = 0;
    bool mblnReloadImage = true;
    std::vector<PageAhead> m_pagesAhead;  // at most two, the older first
    // Before the start step: the whole page list, opened while the start step waits.
    struct ListAhead {
        std::optional<dao::Recordset> rows;
        QString sql;        // its statement, order included
        quint64 stamp = 0;  // the album's content stamp when opened
    };
    ListAhead m_listAhead;
    PageAhead m_shown;                     // the page whose copy is on show
    bool m_readAheadDue = false;  // a page was shown: read ahead once it is painted
    int m_busy = 0;               // a step of this pane is running
};
