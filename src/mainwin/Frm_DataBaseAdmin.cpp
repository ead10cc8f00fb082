/*
 * Runs the album manager window: a tree of the album files in the albums folder, a list with the
 * properties of the chosen one, and the commands on them. Clicks and keys go through Action(),
 * which calls the command methods. A click stores the key and name of the node, and showing
 * properties and opening work from these stored values, while rename, delete, repair and compact
 * ask the tree through selectedAlbum(). Show_Album_Properties() leaves the validity flags that
 * Open_Selected_Album() tests, so it has to run first. A filled `gstrAlbumName` means that an
 * album is open, which blocks opening another.
 */
#include "mainwin/Frm_DataBaseAdmin.h"

#include <algorithm>

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTreeWidget>

#include "album/session/AlbumSession.h"
#include "core/Colors.h"
#include "core/DrawLogo.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/LogFailure.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/Sound.h"
#include "core/Transactions.h"
#include "core/cFrmInput.h"
#include "core/moduleConstants.h"
#include "database/ModuleDBMaintenance.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/MDI_Project.h"
#include "mainwin/frmLogin.h"
#include "platform/ui/KeyPreview.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

using namespace albums;

namespace {

// The node's key lives in its own data role, apart from the label, so editing the label does not
// change it; the rename code has to update both.
constexpr int KeyRole = Qt::UserRole + 1;
const QString kRootKey = QStringLiteral("Root");
const QString kExt = QStringLiteral("mdb");

QString albumPath(const QString& name)
{
    return QDir(gstrAlbumsFolder).filePath(name + QStringLiteral(".mdb"));
}

dao::Workspace& workspace()
{
    // Falls back to the default workspace as long as the main one has not been set.
    return gwsMain ? *gwsMain : dao::DefaultWorkspace();
}

// Two error numbers stand for the same situation to the user, a file held elsewhere, and get the
// same message.
bool isInUse(int number)
{
    return number == dao::err::InUse || number == dao::err::ExclusiveElsewhere;
}

void imageOf(QTreeWidgetItem* item, const QString& key)
{
    auto* mdi = MDI_Project::instance();
    // Without a main window or a picture of that key, the item keeps the icon it has.
    if (mdi && mdi->ImageList_Toolbar().Contains(key))
        item->setIcon(0, mdi->ImageList_Toolbar().Icon(key));
}

// Ends a label edit through the window, which decides whether the new label stands.
class LabelEditDelegate : public QStyledItemDelegate {
public:
    explicit LabelEditDelegate(Frm_DataBaseAdmin* owner) : QStyledItemDelegate(owner), m_owner(owner) {}

    // The window is asked before the model is written, and this order matters:
    // TreeViewAlbums_AfterLabelEdit() reads the old name from the item's text. A refusal writes
    // nothing, so the old label comes back when the editor closes.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        auto* edit = qobject_cast<QLineEdit*>(editor);
        QTreeWidgetItem* item = m_owner->TreeViewAlbums()->itemFromIndex(index);
        if (!edit || !item)
            return;
        const QString text = edit->text();
        if (m_owner->TreeViewAlbums_AfterLabelEdit(item, text))
            model->setData(index, text);
    }

private:
    Frm_DataBaseAdmin* m_owner;
};

// The security settings of an album file, read without disturbing the open album.
struct StoredSecurity {
    // The flags feed modifyRightGranted(); the stored passwords stay beside them for
    // askAlbumPrompt() to check the answers against.
    AlbumSecurity flags;
    QString readPwd, writePwd, ownerPwd;
};

bool flagValue(const QString& text)
{
    // " True " and "-1" count as set; other text, "1" and the empty string included, counts as not
    // set.
    const QString t = text.trimmed().toLower();
    return t == QLatin1String("true") || t == QLatin1String("-1");
}

StoredSecurity readSecurity(dao::Database& db)
{
    StoredSecurity s;
    // Settings are stored as rows of name and value. Names are compared in lower case and unknown
    // ones are skipped. A missing row leaves the default, that is no password required or an empty
    // password, and of two rows with the same name the later one read counts.
    auto rs = db.OpenRecordset(QStringLiteral("SELECT property_name, value_string FROM Application_Property"));
    while (!rs.EOF()) {
        const QString name = rs.Field(QStringLiteral("property_name")).toString().toLower();
        const QString value = rs.Field(QStringLiteral("value_string")).toString();
        if (name == QLatin1String("albumrequiresreadpwd"))
            s.flags.requiresRead = flagValue(value);
        else if (name == QLatin1String("albumrequireswritepwd"))
            s.flags.requiresWrite = flagValue(value);
        else if (name == QLatin1String("albumreadpwd"))
            s.readPwd = value;
        else if (name == QLatin1String("albumwritepwd"))
            s.writePwd = value;
        else if (name == QLatin1String("albumownerpwd"))
            s.ownerPwd = value;
        rs.MoveNext();
    }
    // Worked out after the loop, because the rows may come in any order.
    s.flags.ownerPasswordSet = !s.ownerPwd.isEmpty();
    return s;
}

// One password prompt of an album, with the stored value it is checked against.
bool askAlbumPrompt(Prompt prompt, const QString& readPwd, const QString& writePwd, const QString& ownerPwd)
{
    switch (prompt) {
    case Prompt::Modify:
        return Ask_Password(writePwd, QStringLiteral("MODIFY PERMISSION"), QStringLiteral("Please enter Modify password."));
    case Prompt::View:
        return Ask_Password(readPwd, QStringLiteral("VIEW PERMISSION"), QStringLiteral("Please enter View password."));
    case Prompt::Owner:
        return Ask_Password(ownerPwd, QStringLiteral("ALBUM OWNER'S PASSWORD"), QStringLiteral("Please enter Owner's password."));
    }
    // Reached only by a value outside the enumeration, which is refused.
    return false;
}

}  // namespace

Frm_DataBaseAdmin::Frm_DataBaseAdmin(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Frm_DataBaseAdmin"));
    setWindowTitle(tr("Album Manager"));
    // Just builds the controls. The tree and the list columns are filled by Form_Load().
    createControls();
}

void Frm_DataBaseAdmin::createControls()
{
    picLogo = New_Logo_Surface(this);

    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("TreeViewAlbums"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    // A click on an album that is already selected starts the label edit; the delegate set next
    // decides how the edit ends.
    m_tree->setEditTriggers(QAbstractItemView::SelectedClicked);
    m_tree->setItemDelegate(new LabelEditDelegate(this));
    m_tree->installEventFilter(this);

    m_list = new QTreeWidget(this);
    m_list->setObjectName(QStringLiteral("ListViewProperties"));
    m_list->setRootIsDecorated(false);
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    m_list->setEditTriggers(QAbstractItemView::NoEditTriggers);

    // F2 anywhere in the window renames the selected album.
    new ui::KeyPreview(this, [this](QKeyEvent* key) {
        // During a label edit F2 is left alone, so the rename prompt does not open over the
        // editor.
        if (key->key() != Qt::Key_F2 || editingLabel())
            return false;
        Action(1);
        return true;
    });

    connect(m_tree, &QTreeWidget::itemClicked, this, [this] { TreeViewAlbums_Click(); });
    connect(m_tree, &QTreeWidget::itemDoubleClicked, this, [this] { TreeViewAlbums_DblClick(); });
    // Open and closed pictures belong to the root alone; album nodes keep theirs.
    connect(m_tree, &QTreeWidget::itemExpanded, this, [](QTreeWidgetItem* item) {
        if (NodeKey(item) == kRootKey)
            imageOf(item, QStringLiteral("OpenAlbum"));
    });
    connect(m_tree, &QTreeWidget::itemCollapsed, this, [](QTreeWidgetItem* item) {
        if (NodeKey(item) == kRootKey)
            imageOf(item, QStringLiteral("CloseAlbum"));
    });
}

// Lays the window out first and fills it afterwards. An exception becomes a message and false. A
// failed album listing does not end up here, since Load_Album_Tree() catches and logs its own
// exceptions.
bool Frm_DataBaseAdmin::Form_Load()
{
    try {
        End_Transaction();
        if (auto* mdi = MDI_Project::instance(); mdi && mdi->ImageList_Toolbar().Contains(QStringLiteral("Hammer2")))
            setWindowIcon(mdi->ImageList_Toolbar().Icon(QStringLiteral("Hammer2")));
        Set_Form_Fonts(this);
        Arrange_Album_Manager();
        // Lets waiting events run, so the arranged window can be painted before the album folder
        // is read.
        QCoreApplication::processEvents();
        Set_Form_Colors_MDI(this);
        Load_Album_Tree();
        Setup_Album_Properties_List();
        return true;
    } catch (const std::exception&) {
        Msg_Box(QStringLiteral("Critical Error !!!"), 16, QStringLiteral("LOADING VORLIQUE"));
        return false;
    }
}

void Frm_DataBaseAdmin::Setup_Album_Properties_List()
{
    // The third column carries the short row codes and is hidden below. Arrange_Album_Manager()
    // takes the count of 3 as the sign that the columns are ready to be sized.
    m_list->setColumnCount(3);
    m_list->setHeaderLabels({tr("Item"), tr("Description"), QStringLiteral("cd")});
    m_list->header()->setVisible(true);
    m_list->header()->setStretchLastSection(false);
    m_list->setColumnHidden(2, true);
    sizePropertyColumns();
}

void Frm_DataBaseAdmin::Arrange_Album_Manager()
{
    const double tx = ui::twipsPerPixelX(), ty = ui::twipsPerPixelY();
    // A window without a real size yet is not laid out. At 15 twips to the pixel, 100 twips are
    // not quite 7 pixels.
    if (width() * tx < 100 || height() * ty < 100)
        return;
    Draw_Logo(this, QStringLiteral("     A L B U M    M A N A G E R"), picLogo);
    const QRect strip = picLogo->geometry();
    // QRect::right() is the last pixel inside, so 1 is added to make the neighbours touch: a strip
    // from 0 with width 40 ends at 39 and the tree starts at 40. At 15 twips to the pixel the tree
    // is 200 pixels wide.
    m_tree->setGeometry(strip.right() + 1, strip.top(), ui::twipsToPixelsX(3000), strip.height());
    const int listLeft = m_tree->geometry().right() + 1;
    // The floor of 0 keeps the list from getting a negative width when the window is narrower than
    // the logo and the tree.
    m_list->setGeometry(listLeft, strip.top(), std::max(0, width() - listLeft), strip.height());
    if (m_list->columnCount() == 3)
        sizePropertyColumns();
}

void Frm_DataBaseAdmin::sizePropertyColumns()
{
    // From the list's own width: its viewport follows only when the list is next laid out.
    const int w = m_list->width() - 2 * m_list->frameWidth();
    // A quarter and three quarters: 400 gives 100 and 300. Rounding goes down in both, as 402
    // gives 100 and 301, so the two together do not exceed the width.
    m_list->setColumnWidth(0, w / 4);
    m_list->setColumnWidth(1, w * 3 / 4);
}

void Frm_DataBaseAdmin::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // Kept maximised: a sub-window put back to its normal size is maximised again.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
        if (sub->isVisible() && !sub->isMaximized() && !sub->isMinimized())
            QMetaObject::invokeMethod(sub, &QMdiSubWindow::showMaximized, Qt::QueuedConnection);
    // Laid out for the present size too. The maximising above is queued so that it does not resize
    // the window in the middle of this event; when it runs, the new size brings this handler, and
    // the layout, round again.
    Arrange_Album_Manager();
}

void Frm_DataBaseAdmin::childActivated()
{
    // Centring moves the sub-window; a maximised one stays where it is.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()); sub && !sub->isMaximized())
        Center_Form(sub);
}

bool Frm_DataBaseAdmin::Unload()
{
    // Closing may delete this object, so the pointer is watched and the flag is touched afterwards
    // only if the window still exists.
    QPointer<Frm_DataBaseAdmin> self(this);
    QWidget* window = parentWidget() ? parentWidget() : this;
    // This flag is what makes closeEvent() accept. It is taken back after a close that left the
    // window alive, or the next ordinary close request would be let through.
    m_unloading = true;
    const bool closed = window->close();
    if (self)
        m_unloading = false;
    return closed;
}

void Frm_DataBaseAdmin::closeEvent(QCloseEvent* event)
{
    // A close request passes only while the program is ending or Unload() is at work; otherwise
    // the window stays.
    if (!gblnEndingProgram && !m_unloading) {
        event->ignore();
        return;
    }
    event->accept();
    if (auto* mdi = MDI_Project::instance())
        mdi->Clear_StatusBar();
}

bool Frm_DataBaseAdmin::editingLabel() const
{
    const QWidget* focus = QApplication::focusWidget();
    // The label editor is a child somewhere inside the tree, so a focused descendant other than
    // the tree itself means that an edit is going on.
    return focus && focus != m_tree && m_tree->isAncestorOf(focus);
}

bool Frm_DataBaseAdmin::eventFilter(QObject* watched, QEvent* event)
{
    // Enter that ends a label edit reaches the tree too; it is the editor's, not a command.
    if (watched == m_tree && event->type() == QEvent::KeyPress && !editingLabel()) {
        // Enter on the tree opens the stored album. Returning true uses the key up, so the tree
        // does not act on it as well.
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            Action(13);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Tree and properties ---------------------------------------------------------------

QString Frm_DataBaseAdmin::NodeKey(const QTreeWidgetItem* item)
{
    // A null item gives an empty key, which isAlbumNodeKey() refuses, so callers need no null test
    // of their own.
    return item ? item->data(0, KeyRole).toString() : QString();
}

QTreeWidgetItem* Frm_DataBaseAdmin::Node(const QString& key) const
{
    // Walks the whole tree and compares keys exactly, letter case included; null when no node has
    // the key.
    for (QTreeWidgetItemIterator it(m_tree); *it; ++it)
        if (NodeKey(*it) == key)
            return *it;
    return nullptr;
}

// Rebuilds the listing and the tree from the folder. The old items are deleted, so node pointers
// held from before must not be used afterwards; the stored key is a string, survives the rebuild
// and finds its new node at the end.
void Frm_DataBaseAdmin::Load_Album_Tree()
{
    try {
        // Creates the folder when it is missing, so a first start shows an empty tree.
        QDir().mkpath(gstrAlbumsFolder);
        // Only the exact extension: the album's file is always built as name + ".mdb".
        QDir folder(gstrAlbumsFolder);
        folder.setFilter(QDir::Files | QDir::Hidden);  // an album's name may start with "."
        folder.setNameFilters({QStringLiteral("*.mdb")});
        folder.setSorting(QDir::Unsorted);
        mvarAlbumFiles.clear();
        // The name filter ignores letter case by default, so "Trip.MDB" gets through it and is
        // dropped by the exact test here. albumPath() would look for "Trip.mdb", which can be a
        // different file name.
        for (const QString& f : folder.entryList())
            if (f.endsWith(QLatin1String(".mdb")))
                mvarAlbumFiles << f;

        if (m_tree->topLevelItemCount() > 0) {
            m_tree->topLevelItem(0)->setExpanded(false);
            QCoreApplication::processEvents();
        }
        m_tree->clear();

        auto* root = new QTreeWidgetItem(m_tree, {tr("Albums")});
        root->setData(0, KeyRole, kRootKey);
        // The root is no file, so its label must not start an edit, which would end in a rename.
        root->setFlags(root->flags() & ~Qt::ItemIsEditable);
        imageOf(root, QStringLiteral("CloseAlbum"));

        QStringList names;
        for (const QString& f : std::as_const(mvarAlbumFiles))
            names << albumNameFromFile(f);
        // Puts names in order without regard to case: "alps", "Beach", "coast". Being stable, it
        // leaves names that differ only in case in the order the folder gave them.
        std::stable_sort(names.begin(), names.end(),
                         [](const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) < 0; });
        for (const QString& name : std::as_const(names))
            Add_Album_Node(root, name);
        root->setExpanded(true);
        imageOf(root, QStringLiteral("OpenAlbum"));
        reselectStoredAlbum();
    } catch (const std::exception& e) {
        Log_Failure("Album manager: album list not filled", e);  // the tree keeps what was added so far
    }
}

// A stored root key, or the key of an album that no longer has a node, leaves the tree's selection
// alone. Setting the current item does not raise itemClicked, so the properties are not read again
// by this.
void Frm_DataBaseAdmin::reselectStoredAlbum()
{
    // The commands act on the tree's selection: it stays on the album the details show.
    if (QTreeWidgetItem* node = isAlbumNodeKey(mstrSelectedKey) ? Node(mstrSelectedKey) : nullptr)
        m_tree->setCurrentItem(node);
}

void Frm_DataBaseAdmin::Add_Album_Node(QTreeWidgetItem* root, const QString& name)
{
    // Giving the parent appends the node to it, so the tree's order is the order of these calls.
    // "Trip" gets the key "PTrip".
    auto* node = new QTreeWidgetItem(root, {name});
    node->setData(0, KeyRole, albumNodeKey(name));
    node->setFlags(node->flags() | Qt::ItemIsEditable);
    imageOf(node, QStringLiteral("Snapshot"));
}

// Stores the selection before the command runs, because Show_Album_Properties() works from the
// stored key and name. A click on the root stores its key as well, and that empties the properties
// list.
void Frm_DataBaseAdmin::TreeViewAlbums_Click()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    mstrSelectedKey = NodeKey(item);
    mstrSelectedAlbum = item->text(0);
    Action(14);
    Play_Sound(QStringLiteral("Zevode_Restore_Down.WAV"));
}

// The first click of the pair has already gone through TreeViewAlbums_Click(), so the validity of
// the album is known when the open command tests it.
void Frm_DataBaseAdmin::TreeViewAlbums_DblClick()
{
    QTreeWidgetItem* item = m_tree->currentItem();
    if (!item)
        return;
    mstrSelectedKey = NodeKey(item);
    mstrSelectedAlbum = item->text(0);
    Action(13);
}

bool Frm_DataBaseAdmin::Show_Album_Properties()
{
    // Cleared at the start, so each early return below leaves the album marked as not valid.
    mblnAlbumValid = false;
    if (!isAlbumNodeKey(mstrSelectedKey)) {
        m_list->clear();
        return false;
    }
    // While an album is open no second file is opened for its settings; the list keeps what it
    // shows.
    if (!gstrAlbumName.isEmpty())
        return false;
    const QString name = mstrSelectedAlbum;
    // Tells a file that could not be opened from one that opened but holds no valid settings.
    // Open_Selected_Album() tries the first kind again and refuses the second.
    m_selectedUnreadable = false;
    try {
        dao::Database album;
        bool reported = false;
        // Only the settings are read: the page tables' check is left for later, and stops at the close.
        if (!openAlbumFile(name, QStringLiteral("ALBUM PROPERTIES"), reported, album, Album_Page_Tables())) {
            m_selectedUnreadable = true;
            return false;
        }
        AlbumProperties settings;
        mblnAlbumValid = Load_Album_Properties(album, settings);
        // The file is let go before its size and date are read. When the settings did not load,
        // the list is filled all the same, with the single row saying that the database is not
        // valid.
        album.Close();
        Fill_Album_Properties(gstrAlbumsFolder, name + QStringLiteral(".mdb"), settings);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// `mblnAlbumValid` has to be set before this is called: it decides between the full set of rows
// and the single message row.
void Frm_DataBaseAdmin::Fill_Album_Properties(const QString& folder, const QString& fileName,
                                              const AlbumProperties& settings)
{
    const QFileInfo info(QDir(folder).filePath(fileName));
    AlbumFacts facts;
    facts.valid = mblnAlbumValid;
    facts.title = settings.albumTitle;
    facts.path = info.filePath();
    facts.sizeBytes = info.size();
    facts.modified = info.lastModified();
    facts.requiresRead = settings.albumRequiresReadPWD;
    facts.requiresWrite = settings.albumRequiresWritePWD;
    facts.saveOption = settings.saveOption;
    m_list->clear();
    for (const auto& row : albumPropertyRows(facts))
        new QTreeWidgetItem(m_list, {row.item, row.description, row.cd});
}

// ---- Dispatcher ---------------------------------------------------------------------------

void Frm_DataBaseAdmin::Action(short index)
{
    // In this window 1 comes from F2, 13 from Enter and double-click, and 14 from a click. Results
    // of the commands are not passed on, and an unknown number does nothing.
    try {
        switch (index) {
        case 0: Create_New_Album(); break;
        case 1: Rename_Album_By_Dialog(); break;
        case 2: Delete_Album(); break;
        case 3:
            if (auto* sub = qobject_cast<QMdiSubWindow*>(parentWidget()))
                sub->close();
            else
                close();
            break;
        case 11: Compact_Album(); break;
        case 12: Repair_Album(); break;
        case 13: Open_Selected_Album(); break;
        case 14: Show_Album_Properties(); break;
        default: break;
        }
    } catch (const std::exception&) {
        // Override cursors are stacked, and a command that ended in an exception may have left
        // several, so they are taken off until none is left.
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
    }
}

void Frm_DataBaseAdmin::setStatus(const QString& text)
{
    if (auto* mdi = MDI_Project::instance())
        mdi->SetPanelText(QStringLiteral("Comments"), text);
}

QString Frm_DataBaseAdmin::selectedAlbum() const
{
    // The current item may be unselected, so both states are tested. The root or no selection
    // gives an empty name, on which the maintenance commands return without a word.
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || !item->isSelected() || !isAlbumNodeKey(NodeKey(item)))
        return {};
    return item->text(0);
}

QStatusBar* Frm_DataBaseAdmin::statusBar()
{
    auto* mdi = MDI_Project::instance();
    return mdi ? mdi->statusBar() : nullptr;
}

// Opens an album file and sorts out the failures. True means that `album` is open. On false,
// `reported` tells whether the user has already been informed, so the caller does not show a
// second message. Tables named in `checkLater` are passed to the first open only.
bool Frm_DataBaseAdmin::openAlbumFile(const QString& name, const QString& caption, bool& reported, dao::Database& album,
                                      const QStringList& checkLater)
{
    reported = false;
    try {
        album = workspace().OpenDatabase(albumPath(name), true, false, gstrDBPassword, checkLater);
        return true;
    } catch (const dao::Error& e) {
        // Another program's album is only reported: ending the program is for the main database.
        if (isInUse(e.number())) {
            Msg_Box(QStringLiteral("'") + name + QStringLiteral("' is in use by another program."), 48, caption);
            reported = true;
            return false;
        }
        // Damage leads to the repair question, which does its own reporting whether the user
        // declines or the repair fails.
        if (e.number() == dao::err::Corrupt) {
            reported = true;
            return repairAndOpen(name, caption, album);
        }
    }
    // Any other failure gets the service's own message, with its reason.
    const bool opened = Open_Database(gstrAlbumsFolder, name + QStringLiteral(".mdb"), gstrDBPassword, album);
    reported = !opened;
    return opened;
}

bool Frm_DataBaseAdmin::repairAndOpen(const QString& name, const QString& caption, dao::Database& album)
{
    // Declining leaves the file as it is and notes that in the status bar, without another box.
    if (Msg_Box(Path_Message(QStringLiteral("Database Damaged, Repair It? "), albumPath(name)), 4, caption) != msgbox::Yes) {
        setStatus(QStringLiteral("Album not repaired: ") + name);
        return false;
    }
    // A repair counts only when the file then opens. A failed open falls through to the same
    // message as a failed repair.
    if (Repair_Database(gstrAlbumsFolder, name + QStringLiteral(".mdb"), gstrDBPassword)) {
        try {
            album = workspace().OpenDatabase(albumPath(name), true, false, gstrDBPassword);
            setStatus(QStringLiteral("Album repaired: ") + name);  // replaces an earlier "not repaired"
            return true;
        } catch (const dao::Error&) {
        }
    }
    Msg_Box(QStringLiteral("Error: Couldn't Repair Album!"), 16, caption);
    setStatus(QStringLiteral("Error: Couldn't Repair Album!"));
    return false;
}

// Asks for the right to change an album file before rename, delete and repair. The file is opened
// just long enough to copy its security settings: the database object ends with the try block,
// before a prompt appears and before the caller touches the file. An album in use elsewhere is
// refused, since its settings cannot be read now.
bool Frm_DataBaseAdmin::Check_Modify_Right(const QString& name)
{
    StoredSecurity s;
    try {
        dao::Database db = workspace().OpenDatabase(albumPath(name), true, false, gstrDBPassword);
        s = readSecurity(db);
    } catch (const dao::Error& e) {
        if (isInUse(e.number())) {
            Msg_Box(QStringLiteral("'") + name + QStringLiteral("' is in use by another program."), 48,
                    QStringLiteral("ALBUM MANAGER"));
            return false;
        }
        // A file whose settings cannot be read protects nothing (a damaged album can be repaired or removed).
        return true;
    }
    return modifyRightGranted(s.flags, [&](Prompt p) { return askAlbumPrompt(p, s.readPwd, s.writePwd, s.ownerPwd); });
}

// ---- Maintenance commands -------------------------------------------------------------------

QString Frm_DataBaseAdmin::Ask_New_Album_Name(const QString& caption)
{
    // The input box is shared, so an earlier user's answer is cleared before it can appear as the
    // default. On later rounds the default is the box's last return value, and its settings are
    // renewed on every round.
    cFrmInput& input = sharedInput();
    input.setReturnValue(QString());
    QString prompt = QStringLiteral("Enter New Album Name:");
    for (;;) {
        input.setMaxLength(50);
        input.setPrompt(prompt);
        input.setCaption(caption);
        input.setDefault(input.ReturnValue());
        input.setIconName(QStringLiteral("Add3"));
        input.setIsPassword(false);
        const QString typed = input.Start();
        // Cancel and an empty entry both return an empty name, which the callers take as giving
        // up. An unusable or taken name changes the prompt and asks again.
        if (input.CancelClicked())
            return {};
        // The listing may be older than the folder, so the disk is asked too.
        const auto check = checkNewAlbumName(typed, mvarAlbumFiles, [](const QString& fileName) {
            return QFileInfo::exists(QDir(gstrAlbumsFolder).filePath(fileName));
        });
        switch (check) {
        case NewNameCheck::Empty:
            return {};
        case NewNameCheck::NotPlain:
            prompt = QStringLiteral("That name cannot be used for an album file.\r\nPlease Enter A New Album Name:");
            break;
        case NewNameCheck::Taken:
            prompt = QStringLiteral("Name Already Exist! \r\nPlease Enter A New Album Name:");
            break;
        case NewNameCheck::Ok:
            return typed;
        }
    }
}

void Frm_DataBaseAdmin::Create_New_Album()
{
    if (Msg_Box(QStringLiteral("This action will create a new album."), 1, QStringLiteral("CREATE A NEW ALBUM")) != msgbox::OK)
        return;
    const QString name = Ask_New_Album_Name(QStringLiteral("Create A New Album.").toUpper());
    if (name.isEmpty()) {
        setStatus({});
        return;
    }
    // Nothing has been added to the tree at this point, so a failure needs no more than the cursor
    // and the status bar put right.
    if (!Create_Database(name, kExt, gstrAlbumsFolder, gstrDBPassword)) {
        while (QApplication::overrideCursor())
            QApplication::restoreOverrideCursor();
        setStatus(QStringLiteral("Couldn't Create Album!"));
        return;
    }
    Load_Album_Tree();
    setStatus(QStringLiteral("Album Created."));
    // Runs before the click below, so the properties are read after the title question. Its result
    // is not used: the album stays, titled or not.
    Title_New_Album(name);
    // Setting the current item raises no itemClicked, so the click handler is called by hand to
    // store the selection and show the properties.
    if (QTreeWidgetItem* node = Node(albumNodeKey(name))) {
        m_tree->setCurrentItem(node);
        m_tree->setFocus();
        TreeViewAlbums_Click();
    }
}

bool Frm_DataBaseAdmin::Title_New_Album(const QString& name)
{
    // Follows the rule of the properties list: no second album file is opened while one is open.
    if (name.isEmpty() || !gstrAlbumName.isEmpty())
        return false;
    try {
        dao::Database album;
        bool reported = false;
        if (!openAlbumFile(name, QStringLiteral("CREATE A NEW ALBUM"), reported, album))
            return false;
        AlbumProperties settings;
        Ask_Album_Title(album, settings);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

void Frm_DataBaseAdmin::Rename_Album_By_Dialog()
{
    const QString name = selectedAlbum();
    if (name.isEmpty())
        return;
    // The open album is ruled out before the question and the password prompts, so the user does
    // not answer them in vain. Delete and repair keep the same order: selection, open album,
    // question, right, action.
    if (name == gstrAlbumName) {
        Msg_Box(QStringLiteral("Cannot Rename, album is open!"), 64, QStringLiteral("RENAME ALBUM"));
        return;
    }
    if (Msg_Box(QStringLiteral("Do you want to rename '") + name + QStringLiteral("' ?"), 4, QStringLiteral("RENAME ALBUM")) != msgbox::Yes)
        return;
    if (!Check_Modify_Right(name))
        return;
    // Only a result of 1 counts as renamed. The call does not hand back the name that was given,
    // so it is found below by comparing listings.
    if (::Rename_Album(name, kExt, gstrAlbumsFolder, statusBar(), QString()) != 1)
        return;
    // The new name is the one file of the folder that the old listing lacks.
    const QStringList before = mvarAlbumFiles;
    Msg_Box(QStringLiteral("Album Renamed Successfully!"), 64, QStringLiteral("RENAME ALBUM"));
    // Refills `mvarAlbumFiles`, so the copy of the old listing has to be taken before it. With
    // A.mdb and B.mdb before and A.mdb and C.mdb after, C.mdb is the file that is new, and
    // followRename() gets "C".
    Load_Album_Tree();
    for (const QString& f : std::as_const(mvarAlbumFiles))
        if (!before.contains(f))
            followRename(name, albumNameFromFile(f));
}

// Answers the delegate: true lets the new label stand, false keeps the old one. The item still
// shows the old name during this call.
bool Frm_DataBaseAdmin::TreeViewAlbums_AfterLabelEdit(QTreeWidgetItem* item, const QString& newLabel)
{
    try {
        if (!item || newLabel.isEmpty() || !isAlbumNodeKey(NodeKey(item)))
            return false;
        const QString oldName = item->text(0);
        if (oldName == gstrAlbumName) {
            Msg_Box(QStringLiteral("Cannot Rename, album is already open!"), 64, QStringLiteral("RENAME ALBUM"));
            return false;
        }
        if (!Check_Modify_Right(oldName))
            return false;
        if (::Rename_Album(oldName, kExt, gstrAlbumsFolder, statusBar(), newLabel) != 1)
            return false;
        // The key must change with the name, or Node() would no longer find the item by its album;
        // followRename() below relies on this.
        item->setData(0, KeyRole, albumNodeKey(newLabel));
        // The listing is corrected in place. Load_Album_Tree() would delete the item whose label
        // the delegate is about to write.
        const int i = mvarAlbumFiles.indexOf(oldName + QStringLiteral(".mdb"));
        if (i >= 0)
            mvarAlbumFiles[i] = newLabel + QStringLiteral(".mdb");
        followRename(oldName, newLabel);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Moves the stored selection to the new name if it was on the renamed album; another album's
// details are left alone. After a rename by dialog the rebuilt tree had no node for the old key,
// so this call is also what selects the album again.
void Frm_DataBaseAdmin::followRename(const QString& oldName, const QString& newName)
{
    if (mstrSelectedKey == albumNodeKey(oldName)) {
        mstrSelectedKey = albumNodeKey(newName);
        mstrSelectedAlbum = newName;
        reselectStoredAlbum();
        Show_Album_Properties();  // the list shows the file under its new name
    }
}

void Frm_DataBaseAdmin::Delete_Album()
{
    const QString name = selectedAlbum();
    if (name.isEmpty())
        return;
    if (name == gstrAlbumName) {
        Msg_Box(QStringLiteral("Cannot Delete, album is open!"), 64, QStringLiteral("DELETE ALBUM"));
        return;
    }
    if (Msg_Box(QStringLiteral("Are you sure you want to delete  '") + name + QStringLiteral("' ?"), 4,
                QStringLiteral("DELETE ALBUM")) != msgbox::Yes)
        return;
    if (!Check_Modify_Right(name))
        return;
    if (::Delete_Album(name, kExt, gstrAlbumsFolder)) {
        // The list is emptied only if it shows the deleted album; the details of another one stay.
        if (mstrSelectedKey == albumNodeKey(name))
            m_list->clear();
        Load_Album_Tree();
        setStatus(QStringLiteral("Album Deleted."));
    } else {
        setStatus(QStringLiteral("Error: Couldn't Delete Album!"));
    }
}

void Frm_DataBaseAdmin::Repair_Album()
{
    const QString name = selectedAlbum();
    if (name.isEmpty())
        return;
    if (name == gstrAlbumName) {
        Msg_Box(QStringLiteral("Cannot Repair, album is open!"), 64, QStringLiteral("REPAIR ALBUM"));
        return;
    }
    if (Msg_Box(QStringLiteral("This action will correct any problems with '") + name + QStringLiteral("' ."), 1,
                QStringLiteral("REPAIR ALBUM")) != msgbox::OK)
        return;
    if (!Check_Modify_Right(name))
        return;
    if (Repair_Database(gstrAlbumsFolder, name + QStringLiteral(".mdb"))) {
        // The tree is rebuilt before the properties are read again, so the node is selected by the
        // time the list changes.
        Load_Album_Tree();
        if (mstrSelectedKey == albumNodeKey(name))
            Show_Album_Properties();  // the repaired file is a new one: its size and date change
        setStatus(QStringLiteral("Album Repaired."));
    } else {
        setStatus(QStringLiteral("Error: Couldn't Repair Album!"));
    }
}

void Frm_DataBaseAdmin::Compact_Album()
{
    const QString name = selectedAlbum();
    if (name.isEmpty())
        return;
    if (name == gstrAlbumName) {
        Msg_Box(QStringLiteral("Cannot Compact, album is open!"), 64, QStringLiteral("COMPACT ALBUM"));
        return;
    }
    if (Msg_Box(QStringLiteral("This action will create a compact version of '") + name + QStringLiteral("' ."), 1,
                QStringLiteral("COMPACT ALBUM")) != msgbox::OK)
        return;
    // The compact copy keeps the album's passwords, so it needs no right beyond the source's.
    const QString newName = Ask_New_Album_Name(compactCaption(name));
    // Giving up on the name ends the command before a file is written.
    if (newName.isEmpty()) {
        setStatus(QStringLiteral("Operation Cancelled!"));
        return;
    }
    if (Compact_Database(name, newName, kExt, gstrAlbumsFolder, gstrDBPassword, gstrDBPassword)) {
        // Brings the copy into the tree. The selection goes back to the stored album and does not
        // move to the copy, unlike after creating an album.
        Load_Album_Tree();
        setStatus(QStringLiteral("Compact Album Created."));
    } else {
        setStatus(QStringLiteral("Error: Couldn't Create Compact Album!"));
    }
}

// ---- Opening --------------------------------------------------------------------------------

bool Frm_DataBaseAdmin::Open_Selected_Album()
{
    // Works from the stored selection in a fixed order: quick refusals, the question, opening the
    // file, its settings, the passwords, and last the hand-over to the album window. Each step
    // that fails returns false, and the album that was opened is closed again.
    const QString caption = QStringLiteral("OPEN ALBUM");
    const QString name = mstrSelectedAlbum;
    try {
        if (!isAlbumNodeKey(mstrSelectedKey))
            return false;
        if (!gstrAlbumName.isEmpty()) {
            Msg_Box(QStringLiteral("Cannot Open! \r\nAn album is already open!"), 64, caption);
            return false;
        }
        // A file that could not be opened for its properties is tried again: its own failure is reported then.
        if (!mblnAlbumValid && !m_selectedUnreadable) {
            Msg_Box(QStringLiteral("'") + name + QStringLiteral("' Is Not A Valid Album!!!"), 16, caption);
            return false;
        }
        if (Msg_Box(QStringLiteral("Open '") + name + QStringLiteral("' ?"), 1, caption) != msgbox::OK)
            return false;
        // The box leaves the screen, and what it covered is painted again, before the album is read.
        QGuiApplication::sync();
        // User input is held back, so a waiting click or key cannot start another command in the
        // middle of this one.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);

        dao::Database album;
        bool reported = false;
        // The page tables' own pages are checked while the window is made; the window waits for
        // that check before it shows a page.
        if (!openAlbumFile(name, caption, reported, album, Album_Page_Tables())) {
            if (!reported)
                Msg_Box(QStringLiteral("Unexpected Error: Couldn't Open Album!!"), 16, caption);
            setStatus(QStringLiteral("Couldn't open album: ") + name);
            return false;
        }
        // From here the session owns the open album: dropping it closes the file.
        auto session = std::make_unique<AlbumSession>(name, std::move(album), AlbumSession::Rights{false, false});
        // Must come before the password check, which takes the flags and passwords from the loaded
        // settings. Until that check the session holds neither right.
        mblnAlbumValid = session->Load_Settings();
        if (!mblnAlbumValid) {
            // Dropped before the message, so the file is already closed while the box waits for an
            // answer.
            session.reset();
            Msg_Box(QStringLiteral("'") + name + QStringLiteral("' Is Not A Valid Album!!!"), 16, caption);
            setStatus(QStringLiteral("Invalid album: ") + name);
            return false;
        }
        // The first test fails when the check itself broke off, the second when the answers did
        // not grant viewing. Both close the file and leave just a note in the status bar.
        if (!Check_Album_Passwords(*session) || !session->Rights_Granted().view) {
            session.reset();
            setStatus(QStringLiteral("Couldn't open album: ") + name);
            return false;
        }
        // Adding the index changes the file, so it is tried only with the right to modify.
        if (session->Rights_Granted().modify)
            Ensure_Page_List_Index(session->Database());  // an older album; without it the list is only slower

        setStatus(QStringLiteral("Opened album: ") + name);
        auto* mdi = MDI_Project::instance();
        // Without an album window to show it in, or when its load fails, the session closes the album again.
        if (mdi && mdi->hooks().showAlbumWindow && mdi->hooks().showAlbumWindow(std::move(session)))
            return true;
        // Replaces the "Opened album" text set above. The session may already have been moved away
        // here, so it must not be used any more.
        setStatus(QStringLiteral("Couldn't open album: ") + name);
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

// Turns the prompts into the session's rights. True means that the check ran to its end, not that
// access was granted, so the caller has to look at the rights as well. With both passwords
// required, a wrong modify password followed by the right view password sets view without modify.
bool Frm_DataBaseAdmin::Check_Album_Passwords(AlbumSession& session)
{
    try {
        const AlbumProperties& s = session.Settings();
        // An owner password counts as set when it is not empty, the same rule as in
        // readSecurity().
        const AlbumSecurity album{s.albumRequiresReadPWD, s.albumRequiresWritePWD, !s.albumOwnerPWD.isEmpty()};
        const Permissions p = checkAlbumPasswords(album, [&s](Prompt prompt) {
            return askAlbumPrompt(prompt, s.albumReadPWD, s.albumWritePWD, s.albumOwnerPWD);
        });
        session.Set_Rights({p.read, p.write});
        return true;
    } catch (const std::exception&) {
        return false;
    }
}
