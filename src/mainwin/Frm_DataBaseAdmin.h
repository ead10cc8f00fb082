#pragma once

// `Frm_DataBaseAdmin`: the album manager, an MDI child of the main window kept maximised.
// It lists the album files of the albums folder as a tree, shows the properties of the album
// clicked last, and carries out every album command through `Action`: create, rename, delete,
// repair, compact and open. Only the program's end or a window that replaces it may close it.

#include <QWidget>

#include "mainwin/AlbumManagerRules.h"
#include "platform/database/Dao.h"
#include "mainwin/MdiChild.h"

class AlbumSession;
struct AlbumProperties;
class PictureBox;
class QStatusBar;
class QTreeWidget;
class QTreeWidgetItem;

class Frm_DataBaseAdmin : public QWidget, public MdiChild {
    Q_OBJECT

public:
    explicit Frm_DataBaseAdmin(QWidget* parent = nullptr);

    // Set-up; false (after "Critical Error !!!") when the window cannot be used.
    bool Form_Load();

    // 0 create, 1 rename, 2 delete, 3 close, 11 compact, 12 repair, 13 open, 14 properties.
    void Action(short index);

    void Load_Album_Tree();
    bool Show_Album_Properties();
    bool Open_Selected_Album();
    // Asks the open album's passwords and grants `session` the rights they give.
    bool Check_Album_Passwords(AlbumSession& session);

    QTreeWidget* TreeViewAlbums() const { return m_tree; }
    QTreeWidget* ListViewProperties() const { return m_list; }
    QTreeWidgetItem* Node(const QString& key) const;
    static QString NodeKey(const QTreeWidgetItem* item);

    QString SelectedKey() const { return mstrSelectedKey; }
    QString SelectedAlbum() const { return mstrSelectedAlbum; }
    QStringList AlbumFiles() const { return mvarAlbumFiles; }
    // The last properties read of the selected album (or the open command's settings load) succeeded.
    bool AlbumValid() const { return mblnAlbumValid; }

    // The tree's click handling (also run after a new album was created).
    void TreeViewAlbums_Click();
    void TreeViewAlbums_DblClick();
    // The label edit's end: true when the new label stands.
    bool TreeViewAlbums_AfterLabelEdit(QTreeWidgetItem* item, const QString& newLabel);

    void childActivated() override;
    // Closes the manager's window, which the user cannot close; true when it closed.
    bool Unload();

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createControls();
    void Setup_Album_Properties_List();
    void Arrange_Album_Manager();
    void sizePropertyColumns();
    bool editingLabel() const;
    void Fill_Album_Properties(const QString& folder, const QString& fileName, const AlbumProperties& settings);
    void Add_Album_Node(QTreeWidgetItem* root, const QString& name);
    void reselectStoredAlbum();

    // Commands
    void Create_New_Album();
    void Rename_Album_By_Dialog();
    void Delete_Album();
    void Repair_Album();
    void Compact_Album();
    QString Ask_New_Album_Name(const QString& caption);
    bool Title_New_Album(const QString& name);

    // The album selected in the tree now, or "" when no album node is.
    QString selectedAlbum() const;
    // Opens an album file into `album`; an album held elsewhere is reported as in use, a damaged
    // one is repaired only when the user agrees. False when it did not open; `reported` then says
    // whether the user has been told why.
    // The pages of the tables in `checkLater` are checked after the open returns (OpenDatabase).
    bool openAlbumFile(const QString& name, const QString& caption, bool& reported, dao::Database& album,
                       const QStringList& checkLater = {});
    bool repairAndOpen(const QString& name, const QString& caption, dao::Database& album);
    // Asks the album's modify (or owner) password when it has one; false when refused.
    bool Check_Modify_Right(const QString& name);
    void followRename(const QString& oldName, const QString& newName);
    void setStatus(const QString& text);
    // The main window's status bar, where the album services write their own texts.
    static QStatusBar* statusBar();

    PictureBox* picLogo = nullptr;
    QTreeWidget* m_tree = nullptr;
    QTreeWidget* m_list = nullptr;
    QString mstrSelectedKey;
    QString mstrSelectedAlbum;
    bool mblnAlbumValid = false;
    bool m_unloading = false;           // Unload is closing the window: the close goes ahead
    bool m_selectedUnreadable = false;  // the clicked album's file could not be opened for its properties
    QStringList mvarAlbumFiles;
};
