// Every command of the album window reached as the user reaches it (the menu item triggered, the
// toolbar button clicked, the key pressed) on a page with pictures, while browsing and while
// modifying: each enabled one must change what it is for. An enabled command that is not in the
// table, or one that changes nothing, fails.

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QPrinter>
#include <QTimer>

#include "AlbumWindowFixture.h"
#include "album/pictures/PictureOutput.h"
#include "core/DatePicker.h"
#include "mainwin/CommonDialog.h"
#include "platform/imaging/AnnotationDialogs.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "support/ModalWatch.h"
#include "support/SaneTestBackend.h"

namespace {

// Tells runTable what to compare. View, Layout, Mode, Page, Clipboard, File and Offers each look
// at one field of Seen before and after the command; Tick and Choice read the item itself, and
// Dialog looks at a counter.
enum class Effect {
    Tick,       // the item's own tick turns over
    Choice,     // the item, not ticked before, is ticked
    View,       // the picture view changes (picture, zoom, turn, marks, gray, tool)
    Layout,     // panes shown, hidden or moved
    Dialog,     // a dialog, a message, a file or printer dialog, or another window is shown
    Mode,       // the window enters another record mode
    Page,       // another page is shown
    Clipboard,  // the clipboard gets the picture or a part of it
    File,       // the page's picture file is written
    Offers,     // other commands are offered (the window asks where a new picture comes from)
    Closes,     // the window closes
};

// The two toolbars are kept apart because they share button keys: kvx_print2, Delete and OPENFOLD1
// occur on both, so a key alone would not say which button is meant.
enum class Reach { Menu, PageButton, PictureButton, Key };

// One row of a table. Rows run in order on the same window, so a row may rely on the state left by
// the one before it, and the same command may appear twice to turn something on and off again.
struct Command {
    Reach reach;
    const char* name;  // menu item or button key; for a key, a label
    Effect effect;
    // Runs first: makes the command's subject (a selection, a mark) or moves off the item's tick.
    std::function<void(Frm_Pictures_Tif*)> prepare = {};
    // Read when reach is Key; the other kinds find their action by name.
    QKeyCombination key = {};
};

// Everything a user could see change, as text, one part per effect.
struct Seen {
    // These are compared for equality and never parsed, so their format is free as long as a
    // visible change alters the text. A default-constructed Seen stands for a window that is gone.
    QString view, layout, page, clipboard, file, offered;
    // A copy of gintDB_Mode. The tests below meet 0 on a new page, 1 while modifying and 5 while
    // searching.
    short mode = 0;
    QHash<QString, bool> ticks;
};

// Drives the real window from tables of commands. The answerers and hooks set here turn whatever a
// command opens into a count in dialogs, seen() takes the state before and after, and runTable()
// compares the two. untested() guards the other side: it reports offered commands that have no
// row.
class ActionTableTest : public AlbumWindowTest {
protected:
    void SetUp() override
    {
        // The base fixture is set up before anything is installed on top of it, and TearDown takes
        // things off in the reverse sense, ending with the base.
        AlbumWindowTest::SetUp();
        // Each dialog a command opens is answered "cancel" and counted.
        CommonDialog::setAnswerer([this](const CommonDialog::Request&) -> std::optional<CommonDialog::Choice> {
            ++dialogs;
            return std::nullopt;
        });
        // Returning false declines the print, so a print command is counted without producing
        // output.
        Set_Printer_Answerer([this](QPrinter&, int) {
            ++dialogs;
            return false;
        });
        // Album security, the about box and opened links go through hooks and not through the
        // answerer, so each needs its own counter here to be seen as a dialog.
        Frm_Pictures_Tif::hooks().showAlbumSecurity = [this] { ++dialogs; };
        main().hooks().showAbout = [this] { ++dialogs; };
        main().hooks().openUrl = [this](const QUrl&) { ++dialogs; };
        modalWatch.start();
        // Opening for writing creates an empty help.html. If that fails, the fatal assertion keeps
        // the test body from running, while TearDown still does.
        QFile help(temp.path("help.html"));
        ASSERT_TRUE(help.open(QIODevice::WriteOnly));
    }
    void TearDown() override
    {
        // The answerers and hooks hold lambdas that captured this fixture object. They must be
        // emptied here, because the object is destroyed after its test and a later call would
        // reach through a dead pointer.
        modalWatch.stop();
        CommonDialog::setAnswerer({});
        Set_Printer_Answerer({});
        Frm_Pictures_Tif::hooks().showAlbumSecurity = {};
        main().hooks().showAbout = {};
        main().hooks().openUrl = {};
        AlbumWindowTest::TearDown();
    }

    // Three pages; the first of three pictures that look different turned or flipped, each with
    // its stored row.
    Frm_Pictures_Tif* openAlbum()
    {
        // The last value of each entry is the page's picture count. Three pages give the page
        // buttons somewhere to go in both directions.
        makeAlbum({{"000001", "Beach", "2024-05-01", "sand", 3}, {"000002", "Hills", "", "", 2},
                   {"000003", "Lake", "", "", 1}});
        const QString path = temp.path("patterned.tif");
        {
            // The inner block ends the writer's life before the file is read into the database, so
            // what is stored is the committed file.
            imaging::PageTiffWriter writer(path);
            for (const QColor colour : {QColor(Qt::red), QColor(Qt::green), QColor(Qt::blue)}) {
                // The sides differ, so a quarter turn also changes the reported width and height.
                QImage image(40, 30, QImage::Format_RGB32);
                image.fill(colour);
                QPainter paint(&image);
                paint.fillRect(0, 0, 12, 6, Qt::black);  // a corner that shows every turn and flip
                paint.end();
                writer.addImage(image);
            }
            writer.commit();
        }
        // The picture column is filled by rowid, so the row of page 000001 is looked up first. Its
        // picture from makeAlbum is then replaced by the patterned file.
        const qint64 rowid = album().Scalar("SELECT rowid FROM Pictures WHERE Cd = '000001'").toLongLong();
        Read_File_To_Field(album(), "Pictures", "Picture_Tiff", rowid, path);
        // Gives each of the three pictures a row. The key is padded on the left with blanks to six
        // characters, unlike the zero-padded page key '000001'.
        for (int i = 1; i <= 3; ++i)
            album().Execute("INSERT INTO Pictures_Orignal (Cd, Picture_Cd, Page, Title) VALUES (?, '000001', ?, ?)",
                             {QString::number(i).rightJustified(6), i, QStringLiteral("Picture %1").arg(i)});
        return openWindow();
    }

    // All checkable items and buttons, by name (the date formats by their text).
    static QList<QAction*> checkables(Frm_Pictures_Tif* w)
    {
        QList<QAction*> out;
        // findChildren searches the whole object tree below the window, so actions owned by nested
        // objects are found too.
        for (QAction* a : w->findChildren<QAction*>())
            if (a->isCheckable())
                out << a;
        return out;
    }
    static QString tickName(QAction* a)
    {
        // The date format items share one object name. Used as a hash key it would let them
        // overwrite one another in Seen::ticks, and a tick moving between formats would go
        // unnoticed.
        return a->objectName() == QLatin1String("mnuDateFormatVal") ? a->text() : a->objectName();
    }

    // Takes the snapshot that runTable compares. It is called again and again while waiting, so it
    // must only read and leave the window as it was.
    Seen seen(Frm_Pictures_Tif* w)
    {
        Seen s;
        // The pointer is compared and not followed: after a closing command w may no longer point
        // to a live window. The empty Seen is returned instead.
        if (Frm_Pictures_Tif::instance() != w)
            return s;
        imaging::ImageEditView& v = *w->Controls().ImgEdit1;
        QString picture;
        try {
            // The rendered pixels are hashed, so a turn, a flip or gray scaling shows even where
            // the numbers below stay equal. If rendering throws, the hash stays empty and the
            // other parts still count.
            const QImage shown = v.RenderPicture(true);
            picture = QString::number(qHashBits(shown.constBits(), size_t(shown.sizeInBytes())));
        } catch (const std::exception&) {
        }
        // The bars keep neighbouring values apart: without them page 1 at zoom 12 and page 11 at
        // zoom 2 would read the same. Undo and redo availability is included, so an edit that
        // leaves the pixels alike can still register.
        s.view = QStringLiteral("%1|%2|%3x%4|%5|%6|%7|%8|%9|%10|%11|")
                     .arg(v.Page())
                     .arg(v.Zoom())
                     .arg(v.ImageWidth())
                     .arg(v.ImageHeight())
                     .arg(v.DisplayScaleAlgorithm())
                     .arg(v.AnnotationsShown())
                     .arg(v.GetAnnotationMarkCount())
                     .arg(v.SelectedTool())
                     .arg(v.ToolPalette() && v.ToolPalette()->isVisible())
                     .arg(v.CanUndo())
                     .arg(v.CanRedo())
                 + picture;
        // Positions are relative to each pane's parent. Visibility is recorded as well, because a
        // hidden widget keeps its last geometry.
        for (QWidget* pane : std::initializer_list<QWidget*>{w->Controls().ImgEdit1, w->Controls().ImgThumbnail1, w->Controls().FrameDetails,
                                                             w->Controls().FramePicDetails, w->Controls().Toolbar2})
            s.layout += QStringLiteral("%1:%2,%3,%4,%5;")
                            .arg(pane->isVisible())
                            .arg(pane->x())
                            .arg(pane->y())
                            .arg(pane->width())
                            .arg(pane->height());
        // Thumbnail width and colours belong to the layout part, so they count as a change there
        // and not as a change of the picture view.
        s.layout += QStringLiteral("%1|%2|%3").arg(w->Controls().ImgThumbnail1->ThumbWidth())
                        .arg(w->Controls().ImgThumbnail1->BackColor().name())
                        .arg(w->Controls().ImgThumbnail1->ThumbCaptionColor().name());
        s.page = w->Page().Key();
        s.mode = gintDB_Mode;
        const QMimeData* clip = QApplication::clipboard()->mimeData();
        // The cache key identifies the image data held and not what it looks like, so copying the
        // same pixels afresh can count as a change.
        s.clipboard = clip ? QString::number(clip->formats().size()) + QString::number(qHash(clip->imageData().value<QImage>().cacheKey()))
                           : QString();
        QFileInfo tiff(w->Page().Temp_Tiff_File());
        // The time carries milliseconds because a rewritten file may keep its size;
        // Pictures_Changed() adds the page's own record of a change.
        s.file = tiff.filePath() + QString::number(tiff.size()) + tiff.lastModified().toString(Qt::ISODateWithMs)
                 + QString::number(w->Page().Pictures_Changed());
        for (QAction* a : checkables(w))
            s.ticks.insert(tickName(a), a->isChecked());
        // Lists the names of enabled actions. A command that merely makes others available, such
        // as mnuInsertPicture, is recognised by this list alone.
        for (QAction* a : w->findChildren<QAction*>())
            if (a->isEnabled())
                s.offered += a->objectName() + QLatin1Char(',');
        return s;
    }

    // Gives null for a key row and for a date format when the list is empty, so callers test the
    // result before using it.
    QAction* actionOf(Frm_Pictures_Tif* w, const Command& c)
    {
        switch (c.reach) {
        case Reach::Menu:
            // The date formats share one name; the first stands for them.
            return qstrcmp(c.name, "mnuDateFormatVal") == 0 ? Date_Format_Menu_Items(w).value(0)
                                                            : menuItem(w, QLatin1String(c.name));
        case Reach::PageButton: return w->Toolbars().Page_Button(QLatin1String(c.name));
        case Reach::PictureButton: return w->Toolbars().Picture_Button(QLatin1String(c.name));
        case Reach::Key: return nullptr;
        }
        return nullptr;
    }

    void reach(Frm_Pictures_Tif* w, const Command& c)
    {
        switch (c.reach) {
        // trigger() does nothing on a disabled action, which is why runTable checks that the item
        // is enabled before coming here.
        case Reach::Menu: actionOf(w, c)->trigger(); break;
        case Reach::PageButton: clickPage(w, QLatin1String(c.name)); break;
        case Reach::PictureButton: clickPicture(w, QLatin1String(c.name)); break;
        case Reach::Key: {
            // A key goes to whichever widget has the focus, as it would for a user; the picture
            // view takes it when nothing has.
            QWidget* focus = QApplication::focusWidget() ? QApplication::focusWidget() : w->Controls().ImgEdit1;
            QTest::keyClick(focus, c.key.key(), c.key.keyboardModifiers());
            break;
        }
        }
    }

    // Runs each command in turn and says which did not do what the table says.
    QStringList runTable(Frm_Pictures_Tif* w, const std::vector<Command>& table)
    {
        // Faults are collected and not asserted one by one, so a failing row does not hide those
        // after it. Rows that expect a dialog get a second check: since the dialog is cancelled,
        // no tick may differ from before.
        QStringList faults;
        for (const Command& c : table) {
            const QString name = QLatin1String(c.name);
            // The command must be on offer before its preparation runs. A row with selectArea
            // therefore needs its item enabled even without a selection. Key rows have no action
            // to check.
            if (c.reach != Reach::Key) {
                QAction* a = actionOf(w, c);
                if (!a || !a->isEnabled() || !a->isVisible()) {
                    faults << name + QStringLiteral(": not offered");
                    continue;
                }
            }
            // Preparation comes before the snapshot, so the selection, mark or tick it makes is
            // not mistaken for the command's own effect.
            if (c.prepare)
                c.prepare(w);
            const Seen before = seen(w);
            // Message boxes are recorded in messages.asked and other windows in dialogs. Both only
            // grow during a run, so the difference from this sum tells whether the command showed
            // something.
            const int dialogsBefore = dialogs + int(messages.asked.size());
            const QAction* item = actionOf(w, c);
            // Read before the command runs, because item is the live action and its state is about
            // to change.
            const bool tickBefore = item && item->isChecked();
            reach(w, c);
            Seen after;
            // Refreshes after on each call, so when the wait ends it holds the latest state for
            // the tick check further down. The action is looked up anew as well.
            const auto happened = [&] {
                after = seen(w);
                const int shown = dialogs + int(messages.asked.size()) - dialogsBefore;
                switch (c.effect) {
                case Effect::Tick: return actionOf(w, c) && actionOf(w, c)->isChecked() != tickBefore;
                // An item already ticked fails here even if it works, since nothing would show
                // that the command did it. Rows avoid this by running off() first or by following
                // another choice of the same group.
                case Effect::Choice: return !tickBefore && actionOf(w, c) && actionOf(w, c)->isChecked();
                case Effect::View: return after.view != before.view;
                case Effect::Layout: return after.layout != before.layout;
                case Effect::Dialog: return shown > 0;
                case Effect::Mode: return after.mode != before.mode;
                case Effect::Page: return after.page != before.page;
                case Effect::Clipboard: return after.clipboard != before.clipboard;
                case Effect::File: return after.file != before.file;
                case Effect::Offers: return after.offered != before.offered;
                case Effect::Closes: return Frm_Pictures_Tif::instance() == nullptr;
                }
                return false;
            };
            // Queued work, the modal watch and a command that works through another process (the
            // scanner list) answer later.
            const bool done = happened() || QTest::qWaitFor(happened, 120000);
            // The next command waits until this one has run its course (a cancelled scan ends).
            QTest::qWaitFor([] { return QApplication::activeModalWidget() == nullptr; }, 120000);
            // A Closes row ends the run, so it has to be the last one in its table.
            if (c.effect == Effect::Closes)
                break;
            if (!done)
                faults << name + QStringLiteral(": nothing happened");
            // Other checkable items keep their ticks unless the command chose among them.
            if (c.effect == Effect::Dialog)
                for (auto it = after.ticks.cbegin(); it != after.ticks.cend(); ++it)
                    if (before.ticks.value(it.key()) != it.value())
                        faults << name + QStringLiteral(": tick of ") + it.key() + QStringLiteral(" moved");
        }
        return faults;
    }

    // The enabled, visible commands of the window's menus and toolbars that the table leaves out.
    static QStringList untested(Frm_Pictures_Tif* w, const std::vector<Command>& table)
    {
        // Toolbar names get a prefix so that a button is not taken as covered by a row for the
        // same key on the other toolbar. Menu names stay bare.
        QSet<QString> listed;
        for (const Command& c : table)
            listed.insert((c.reach == Reach::PageButton ? "page:" : c.reach == Reach::PictureButton ? "picture:" : "")
                          + QLatin1String(c.name));
        QStringList out;
        // The lambda receives itself as self because it cannot name itself while being defined;
        // this lets it descend into submenus of any depth.
        const auto walk = [&](auto&& self, QMenu* menu) -> void {
            for (QAction* a : menu->actions()) {
                // A disabled or hidden submenu is skipped with all its items, since a user could
                // not open it.
                if (a->isSeparator() || !a->isVisible() || !a->isEnabled())
                    continue;
                if (a->menu())
                    self(self, a->menu());
                else if (!listed.contains(a->objectName()))
                    out << a->objectName();
            }
        };
        // A top-level menu that is disabled is left out whole, in the same way.
        for (QMenu* m : w->childMenus())
            if (m->menuAction()->isEnabled())
                walk(walk, m);
        for (QAction* a : w->Controls().Toolbar1->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !listed.contains("page:" + a->objectName()))
                out << "page:" + a->objectName();
        for (QAction* a : w->Controls().Toolbar2->actions())
            if (!a->isSeparator() && a->isVisible() && a->isEnabled() && !listed.contains("picture:" + a->objectName()))
                out << "picture:" + a->objectName();
        // Items sharing a name, such as the date formats, are reported once.
        out.removeDuplicates();
        return out;
    }

    // A selection drawn with the mouse; each call takes the next place, so no two cut the same.
    static void selectArea(Frm_Pictures_Tif* w)
    {
        // Counts across tests in the same process. The places form a grid of four columns and
        // three rows: n = 5 gives x = 2 + 1*9 = 11 and y = 8 + 1*7 = 15. The largest start, (29,
        // 22), still leaves room for a 7 by 6 area in an unturned 40 by 30 picture. After twelve
        // calls the grid starts over.
        static int n = 0;
        const QPoint from(2 + (n % 4) * 9, 8 + (n / 4 % 3) * 7);
        ++n;
        // The selection pointer is chosen first; otherwise the drag would be made with the tool an
        // earlier row left active.
        w->Run_Menu_Command(w->Actions().mnuSelectPointer);
        QWidget* port = w->Controls().ImgEdit1->viewport();
        const auto at = [w](QPoint p) {
            // Turns picture pixels into viewport pixels. With the origin at (10, 10) and scale 2,
            // the point (2, 8) becomes (15, 27); the added pixel keeps it off the edge. Origin and
            // scale are read on each call, so zoom set by earlier rows is respected.
            return (w->Controls().ImgEdit1->PictureOrigin() + QPointF(p) * w->Controls().ImgEdit1->DisplayScale() + QPointF(1, 1)).toPoint();
        };
        QTest::mousePress(port, Qt::LeftButton, {}, at(from));
        QTest::mouseMove(port, at(from + QPoint(3, 3)));
        QTest::mouseMove(port, at(from + QPoint(7, 6)));
        QTest::mouseRelease(port, Qt::LeftButton, {}, at(from + QPoint(7, 6)));
    }
    // A picture of its own on the clipboard.
    static void clipPicture(Frm_Pictures_Tif*)
    {
        // Magenta is not among the fixture's colours, so the pasted piece changes the rendered
        // picture wherever it lands.
        QImage piece(6, 6, QImage::Format_RGB32);
        piece.fill(Qt::magenta);
        QApplication::clipboard()->setImage(piece);
    }
    static void addMark(Frm_Pictures_Tif* w)
    {
        // The mark is handed straight to the view, without drawing it by mouse, so the selected
        // tool does not matter.
        imaging::AnnotationMark mark;
        mark.kind = imaging::MarkKind::HollowRectangle;
        mark.rect = QRect(3, 3, 10, 8);
        w->Controls().ImgEdit1->AddMark(mark);
    }
    // Moves the tick of a choice off `item` by choosing `other` first.
    static std::function<void(Frm_Pictures_Tif*)> off(const char* item, const char* other)
    {
        // The lambda keeps the two pointers and not copies of the text, so the arguments must
        // outlive it, as string literals do. Nothing is triggered when item is not ticked.
        return [item, other](Frm_Pictures_Tif* w) {
            if (menuItem(w, QLatin1String(item))->isChecked())
                menuItem(w, QLatin1String(other))->trigger();
        };
    }

    // The Zoom menu's items, offered alike while browsing and while editing a page.
    static std::vector<Command> zoomRows()
    {
        // The order carries the ticks: each choice takes the tick from the one before, so
        // mnuFitHeight alone needs off(). mnuZoomToSelection draws its own selection first.
        return {
            {Reach::Menu, "mnuZoomIn", Effect::View},
            {Reach::Menu, "mnuZoomOut", Effect::View},
            {Reach::Menu, "mnuZoomToSelection", Effect::View, selectArea},
            {Reach::Menu, "mnuFitHeight", Effect::Choice, off("mnuFitHeight", "mnu50")},
            {Reach::Menu, "mnuFitWidth", Effect::Choice},
            {Reach::Menu, "mnuBestFit", Effect::Choice},
            {Reach::Menu, "mnuActual", Effect::Choice},
            {Reach::Menu, "mnu25", Effect::Choice},
            {Reach::Menu, "mnu50", Effect::Choice},
            {Reach::Menu, "mnu75", Effect::Choice},
            {Reach::Menu, "mnu100", Effect::Choice},
            {Reach::Menu, "mnu200", Effect::Choice},
            {Reach::Menu, "mnu400", Effect::Choice},
            {Reach::Menu, "mnuCustom", Effect::Dialog},
        };
    }

    static std::vector<Command> concat(std::initializer_list<std::vector<Command>> parts)
    {
        // Elements of an initializer list are const, so the rows are copied and not moved.
        std::vector<Command> all;
        for (const std::vector<Command>& part : parts)
            all.insert(all.end(), part.begin(), part.end());
        return all;
    }

    int dialogs = 0;
    // Declared after dialogs, so the counter its callback raises exists before the watch and
    // outlives it.
    ModalWatch modalWatch{[this] { ++dialogs; }, {QStringLiteral("ScanProgress")}};
    SaneTestBackend sane;
};

using E = Effect;
using R = Reach;

// The date formats share one name; each is reached by its place.
void chooseDateFormat(Frm_Pictures_Tif* w, int index)
{
    // index must lie within the format list: value() gives null beyond its end, and the result is
    // used at once.
    Date_Format_Menu_Items(w).value(index)->trigger();
}

}  // namespace

TEST_F(ActionTableTest, EveryCommandOfferedWhileBrowsingDoesWhatItIsFor)
{
    Frm_Pictures_Tif* w = openAlbum();
    ASSERT_NE(w, nullptr);
    // The picture rows count on three pictures: next goes from 1 to 2, last to 3, previous to 2
    // and first to 1, so each one moves. With fewer, some would stay where they are and fail.
    ASSERT_EQ(w->Controls().ImgEdit1->PageCount(), 3);
    // Order matters throughout. A repeated toggle such as mnuDetails restores what it changed,
    // while mnuScaleToGray and mnuHideAnnotation are judged by their tick the first time and by
    // the picture the second. The page buttons walk from page 1 to 2, 3, 2 and back to 1, and the
    // rows that change mode stand at the end because they alter what is offered.
    const std::vector<Command> table = concat({{
        {R::Menu, "mnuSaveAs", E::Dialog},
        {R::Menu, "mnuPrintPage", E::Dialog},
        {R::Menu, "mnuAuthentication", E::Dialog},
        {R::Menu, "mnuOnePage", E::Choice, off("mnuOnePage", "mnuThumbnail")},
        {R::Menu, "mnuThumbnail", E::Choice},
        {R::Menu, "mnuPageThumbnail", E::Choice},
        {R::Menu, "mnuDetails", E::Tick},
        {R::Menu, "mnuDetails", E::Tick},
        {R::Menu, "mnuPageLayout1", E::Choice, off("mnuPageLayout1", "mnuPageLayout2")},
        {R::Menu, "mnuPageLayout2", E::Choice},
        {R::Menu, "mnuScaleToGray", E::Tick},
        {R::Menu, "mnuScaleToGray", E::View},
        {R::Menu, "mnuNext", E::View},
        {R::Menu, "mnuLast", E::View},
        {R::Menu, "mnuPrevious", E::View},
        {R::Menu, "mnuFirst", E::View},
        {R::Menu, "mnuLeft", E::View},
        {R::Menu, "mnuRight", E::View},
        {R::Menu, "mnuFlip", E::View},
        {R::Menu, "mnuPrintThisPicture", E::Dialog},
        {R::Menu, "mnuSavePictureOrignal", E::Dialog},
        {R::Menu, "mnuHideAnnotation", E::Tick},
        {R::Menu, "mnuHideAnnotation", E::View},
    }, zoomRows(), {
        {R::Menu, "mnuThumbSize", E::Dialog},
        {R::Menu, "mnuThumbBgcolor", E::Dialog},
        {R::Menu, "mnuThumbCaptionColor", E::Dialog},
        {R::Menu, "mnuSaveTiffOnly", E::Choice, off("mnuSaveTiffOnly", "mnuAskMe")},
        {R::Menu, "mnuSaveAll", E::Choice},
        {R::Menu, "mnuAskMe", E::Choice},
        {R::Menu, "mnuPrintWithAnno", E::Tick},
        {R::Menu, "mnuPrintPixel", E::Choice, off("mnuPrintPixel", "mnuPrintFit")},
        {R::Menu, "mnuPrintInch", E::Choice},
        {R::Menu, "mnuPrintFit", E::Choice},
        {R::Menu, "mnuStartZoom", E::Dialog},
        {R::Menu, "mnuWriteText", E::Choice, off("mnuWriteText", "mnuWriteDoc")},
        {R::Menu, "mnuWriteDoc", E::Choice},
        {R::Menu, "mnuDateFormatVal", E::Choice, [](Frm_Pictures_Tif* w) {
             // Choosing the second format moves the tick away, so that choosing the first one is a
             // visible change.
             if (Date_Format_Menu_Items(w).value(0)->isChecked())
                 chooseDateFormat(w, 1);
         }},
        {R::Menu, "mnuSelectScanner", E::Dialog},
        {R::Menu, "mnuScanFileType_Jpg", E::Choice, off("mnuScanFileType_Jpg", "mnuScanFileType_Bmp")},
        {R::Menu, "mnuScanFileType_Bmp", E::Choice},
        {R::Menu, "mnuOrderBYCd", E::Choice, off("mnuOrderBYCd", "mnuOrderByDate")},
        {R::Menu, "mnuOrderByDate", E::Choice},
        {R::Menu, "mnuOrderByName", E::Choice},
        {R::Menu, "mnuGotoHelp", E::Dialog},
        {R::Menu, "mnuAbout", E::Dialog},

        {R::PageButton, "kvx_print2", E::Dialog},
        {R::PageButton, "MAIL01B", E::Dialog},
        {R::PageButton, "SECUR02B", E::Dialog},
        {R::PageButton, "DISKS04", E::Dialog},
        {R::PageButton, "Next7", E::Page},
        {R::PageButton, "Last7", E::Page},
        {R::PageButton, "Prev7", E::Page},
        {R::PageButton, "First7", E::Page},
        {R::PageButton, "Delete", E::Dialog},

        {R::PictureButton, "kvx_print2", E::Dialog},
        {R::PictureButton, "DISK04", E::Dialog},
        {R::PictureButton, "Select", E::View},
        {R::PictureButton, "ZoomIn1", E::View},
        {R::PictureButton, "ZoomOut1", E::View},
        {R::PictureButton, "RotateLeft", E::View},
        {R::PictureButton, "RotateRight", E::View},
        {R::PictureButton, "PageNext1", E::View},
        {R::PictureButton, "PagePrevious1", E::View},
        {R::PictureButton, "Expand", E::Dialog},

        {R::Key, "Shift+PageDown", E::View, {}, QKeyCombination(Qt::ShiftModifier, Qt::Key_PageDown)},
        {R::Key, "Shift+PageUp", E::View, {}, QKeyCombination(Qt::ShiftModifier, Qt::Key_PageUp)},
        {R::Key, "PageDown", E::Page, {}, QKeyCombination(Qt::Key_PageDown)},
        {R::Key, "PageUp", E::Page, {}, QKeyCombination(Qt::Key_PageUp)},

        // Last: these leave browsing and come back, then the window is closed.
        {R::PageButton, "Binoculr", E::Mode},
        {R::PageButton, "Binoculr_Cancel1", E::Mode},
        {R::PageButton, "Add3", E::Mode},
        {R::PageButton, "ThumsDn", E::Mode},
        {R::PageButton, "PenTip", E::Mode},
        {R::PageButton, "ThumsDn", E::Mode},
        {R::Menu, "mnuExit", E::Closes},
    }});
    // Key rows are sent to the focused widget, so the window is activated and the picture view
    // focused before the table runs.
    w->activateWindow();
    w->Controls().ImgEdit1->setFocus();
    // Taken before the table runs, because running it changes modes and ends by closing the
    // window.
    QStringList left = untested(w, table);
    left.removeAll("page:Close1");  // the twin of the menu's close, reached below
    EXPECT_EQ(left, QStringList());
    EXPECT_EQ(runTable(w, table), QStringList());
}

// A run ends at its first closing command, and the browsing table uses mnuExit for that, so the
// button gets a window of its own.
TEST_F(ActionTableTest, TheCloseButtonClosesTheAlbum)
{
    Frm_Pictures_Tif* w = openAlbum();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(runTable(w, {{R::PageButton, "Close1", E::Closes}}), QStringList());
}

TEST_F(ActionTableTest, EveryCommandOfferedWhileModifyingDoesWhatItIsFor)
{
    Frm_Pictures_Tif* w = openAlbum();
    ASSERT_NE(w, nullptr);
    clickPage(w, "PenTip");
    // The page goes into modifying before the table is checked; the assertion stops the test if it
    // did not, since the rows below would then be measured against the wrong set of commands.
    ASSERT_EQ(gintDB_Mode, 1);
    // Several rows feed the next: mnuBurnIn gives mnuUndo something to take back, which in turn
    // gives mnuRedo its subject. Insert, append and Add2 first switch the offered commands, and
    // the row after each picks a source. mnuCopyPage empties the clipboard first so that the
    // earlier copy cannot stand in for its own. ThumsUp comes last because it leaves modifying.
    const std::vector<Command> table = concat({{
        {R::Menu, "mnuNoTool", E::Choice, off("mnuNoTool", "mnuFreehand")},
        {R::Menu, "mnuSelectPointer", E::Choice},
        {R::Menu, "mnuFreehand", E::Choice},
        {R::Menu, "mnuHilight", E::Choice},
        {R::Menu, "mnuStraightLine", E::Choice},
        {R::Menu, "mnuHollowRect", E::Choice},
        {R::Menu, "mnuFillRect", E::Choice},
        {R::Menu, "mnuTypedText", E::Choice},
        {R::Menu, "mnuAttachNote", E::Choice},
        {R::Menu, "mnuTextFromFile", E::Choice},
        {R::Menu, "mnuStamp", E::Dialog},
        {R::Menu, "mnuShowTools", E::Tick},
        {R::Menu, "mnuShowTools", E::Tick},
        {R::Menu, "mnuHideAnnotation", E::Tick, addMark},
        {R::Menu, "mnuHideAnnotation", E::Tick},
        {R::Menu, "mnuBurnIn", E::View, addMark},
        {R::Menu, "mnuUndo", E::View},
        {R::Menu, "mnuRedo", E::View},
        {R::Menu, "mnuCopy", E::Clipboard, selectArea},
        {R::Menu, "mnuCut", E::View, selectArea},
        {R::Menu, "mnuPaste", E::View, clipPicture},
        {R::Menu, "mnuDelete", E::View, selectArea},
        {R::Menu, "mnuProperties", E::Dialog},
        {R::Menu, "mnuCopyPage", E::Clipboard, [](Frm_Pictures_Tif*) { QApplication::clipboard()->clear(); }},
        {R::Menu, "mnuLeft", E::View},
        {R::Menu, "mnuRight", E::View},
        {R::Menu, "mnuFlip", E::View},
        {R::Menu, "mnuConvert", E::File},
        {R::Menu, "mnuNext", E::View},
        {R::Menu, "mnuLast", E::View},
        {R::Menu, "mnuPrevious", E::View},
        {R::Menu, "mnuFirst", E::View},
        // Insert and append ask where the new picture comes from; the hand goes back to the page.
        {R::Menu, "mnuInsertPicture", E::Offers},
        {R::Menu, "mnuNewBlankPicture", E::View},
        {R::Menu, "mnuAppendPicture", E::Offers},
        {R::Menu, "mnuLoadPicture", E::Dialog},
        // A scan runs to its end and puts its picture in.
        {R::Menu, "mnuScan", E::File},
        {R::PictureButton, "Add2", E::Offers},
        {R::PictureButton, "New_File", E::View},
        {R::PictureButton, "Add2", E::Offers},
        {R::PictureButton, "OPENFOLD1", E::Dialog},
        {R::PictureButton, "Scanner", E::File},
        {R::PictureButton, "Add2", E::Offers},
        {R::PictureButton, "Palm", E::Offers},
        {R::PictureButton, "Add3", E::Offers},
        {R::PictureButton, "Palm", E::Offers},
        {R::Menu, "mnuDeletePicture", E::Dialog},
    }, zoomRows(), {
        {R::Menu, "mnuGotoHelp", E::Dialog},
        {R::Menu, "mnuAbout", E::Dialog},

        {R::PageButton, "OPENFOLD1", E::Dialog},
        {R::PageButton, "WriteUpAttach", E::Dialog},
        {R::PageButton, "WriteUpAddName", E::Dialog},

        {R::PictureButton, "Delete", E::Dialog},
        {R::PictureButton, "Annotation", E::View},
        {R::PictureButton, "Annotation", E::View},
        {R::PictureButton, "Select", E::View},
        {R::PictureButton, "Copy", E::Clipboard, selectArea},
        {R::PictureButton, "Cut", E::View, selectArea},
        {R::PictureButton, "Paste", E::View, clipPicture},
        {R::PictureButton, "ARW08UP", E::File},
        {R::PictureButton, "ARW08DN", E::File},
        {R::PictureButton, "ZoomIn1", E::View},
        {R::PictureButton, "ZoomOut1", E::View},
        {R::PictureButton, "RotateLeft", E::View},
        {R::PictureButton, "RotateRight", E::View},
        {R::PictureButton, "PageNext1", E::View},
        {R::PictureButton, "PagePrevious1", E::View},

        {R::Key, "Shift+End", E::View, {}, QKeyCombination(Qt::ShiftModifier, Qt::Key_End)},
        {R::Key, "Shift+Home", E::View, {}, QKeyCombination(Qt::ShiftModifier, Qt::Key_Home)},
        {R::Key, "Shift+PageDown", E::View, {}, QKeyCombination(Qt::ShiftModifier, Qt::Key_PageDown)},
        // The key deletes the marks chosen with the selection pointer.
        {R::Key, "Delete", E::View,
         [](Frm_Pictures_Tif* w) {
             addMark(w);
             // Marks are numbered from 0, so the one just added has the index count - 1. It has to
             // be selected, or the key would have nothing to delete.
             w->Controls().ImgEdit1->SelectMarks({w->Controls().ImgEdit1->GetAnnotationMarkCount() - 1});
         },
         QKeyCombination(Qt::Key_Delete)},

        {R::PageButton, "ThumsUp", E::Mode},
    }});
    // Puts the focus on the picture view for the key rows, among them Delete, which a text field
    // would take for itself.
    w->Controls().ImgEdit1->setFocus();
    QStringList left = untested(w, table);
    // The save leaves with the cancel's twin; both are offered.
    left.removeAll("page:ThumsDn");
    EXPECT_EQ(left, QStringList());
    EXPECT_EQ(runTable(w, table), QStringList());
}

TEST_F(ActionTableTest, EveryCommandOfferedWhileSearchingDoesWhatItIsFor)
{
    Frm_Pictures_Tif* w = openAlbum();
    ASSERT_NE(w, nullptr);
    clickPage(w, "Binoculr");
    // Mode 5 is searching, where few commands are offered; the short table has to cover them all.
    ASSERT_EQ(gintDB_Mode, 5);
    // Cancel leaves the search and Binoculr enters it again, so the start button still has a
    // search to run. The title is typed just before that, into the search entered last.
    const std::vector<Command> table = {
        {R::Menu, "mnuGotoHelp", E::Dialog},
        {R::Menu, "mnuAbout", E::Dialog},
        {R::PageButton, "Binoculr_Cancel1", E::Mode},
        {R::PageButton, "Binoculr", E::Mode},
        {R::PageButton, "Binoculr_Start1", E::Mode, [](Frm_Pictures_Tif* w) { QTest::keyClicks(w->Txt_Title(), "Hills"); }},
    };
    EXPECT_EQ(untested(w, table), QStringList());
    EXPECT_EQ(runTable(w, table), QStringList());
    // "Hills" is the title of the second page alone, so landing there shows that the typed text
    // was used and not merely that the mode changed.
    EXPECT_EQ(w->Page().Key(), "000002");
}

TEST_F(ActionTableTest, EveryCommandOfferedForANewPageWithoutAPictureDoesWhatItIsFor)
{
    Frm_Pictures_Tif* w = openAlbum();
    ASSERT_NE(w, nullptr);
    clickPage(w, "Add3");
    // Mode 0 is a new page, entered here without a picture.
    ASSERT_EQ(gintDB_Mode, 0);
    // A cancelled choice of the first picture's file cancels the new page; Add starts another.
    const std::vector<Command> table = {
        {R::Menu, "mnuGotoHelp", E::Dialog},
        {R::Menu, "mnuAbout", E::Dialog},
        {R::PageButton, "WriteUpAttach", E::Dialog},
        {R::PageButton, "WriteUpAddName", E::Dialog},
        {R::PictureButton, "OPENFOLD1", E::Dialog},
        {R::PageButton, "Add3", E::Mode},
        {R::PageButton, "OPENFOLD1", E::Dialog},
        {R::PictureButton, "Palm", E::Mode},
        {R::PageButton, "Add3", E::Mode},
        {R::PageButton, "ThumsDn", E::Mode},
        {R::PageButton, "Add3", E::Mode},
        {R::PictureButton, "New_File", E::View},
        // A scan runs to its end and its picture takes the placeholder's place.
        {R::PictureButton, "Scanner", E::File},
        {R::Menu, "mnuUndo", E::View, addMark},
        {R::PageButton, "ThumsUp", E::Mode},
    };
    // Looks at the page as first offered, without a picture. Commands that appear later, such as
    // mnuUndo, are checked for being offered when runTable reaches their row.
    QStringList left = untested(w, table);
    left.removeAll("page:ThumsUp");  // a new page without a picture is not saved: reached once it has one
    EXPECT_EQ(left, QStringList());
    EXPECT_EQ(runTable(w, table), QStringList());
}
