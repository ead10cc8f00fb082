#pragma once

// The album window's menus: the nine menus the main window's menu bar shows while the album
// window is active, and every item in them, made here once as the typed members of
// AlbumMenuActions. The window owns one instance and wires each item to its command
// (Frm_Pictures_Tif::Set_Menu_Command) and says which states apply; nothing here runs a command.

#include <QList>

#include "album/pages/AlbumWindowRules.h"
#include "album/pictures/AlbumMenuActions.h"

class QMenu;
class QWidget;

class AlbumMenus {
public:
    // Makes the menus with `window` as their parent, so they are found among its children.
    explicit AlbumMenus(QWidget* window);
    ~AlbumMenus();
    AlbumMenus(const AlbumMenus&) = delete;
    AlbumMenus& operator=(const AlbumMenus&) = delete;

    const AlbumMenuActions& Actions() const noexcept { return m_actions; }
    // The menus of the menu bar, in order.
    const QList<QMenu*>& Bar_Menus() const noexcept { return m_barMenus; }
    // The menu of a menu item (mnuEdit, mnuDateFormat, ...); nullptr for a plain item.
    QMenu* Menu_Of(MenuItem item) const;

    // Sets the enabled state of each item named, as the rules of AlbumWindowRules.h give them.
    void Apply_States(const albumwin::MenuStates& states) const;
    // Sets the tick of each item named; a later entry for the same item wins.
    void Apply_Ticks(const albumwin::MenuStates& ticks) const;

private:
    QAction* item(MenuItem member) const;
    QMenu* addMenu(QMenu* parent, MenuItem item, const char* name, const QString& caption);
    QAction* addItem(QMenu* menu, MenuItem item, const char* name, const QString& caption, bool checkable = false);
    void addSeparator(QMenu* menu, MenuItem item = nullptr, const char* name = nullptr);
    void createMenus();

    AlbumMenuActions m_actions;
    QList<QMenu*> m_barMenus;
};
