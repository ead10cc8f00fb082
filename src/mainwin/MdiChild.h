#pragma once

// What an MDI child window brings to the main window. A child widget shown through
// `MDI_Project::ShowChild` may also derive from this: while it is the active child its menus
// take the place of the main window's menus in the menu bar, and while it is open the main
// toolbar is hidden when it asks so. A child without menus leaves the main menus in place.

#include <QList>

class QMenu;

class MdiChild {
public:
    virtual ~MdiChild() = default;

    // Menus shown in the bar while this child is active; owned by the child.
    virtual QList<QMenu*> childMenus() const { return {}; }
    // The main toolbar stays hidden while this child is open.
    virtual bool hidesMainToolbar() const { return false; }
    // Called each time the child becomes the active one.
    virtual void childActivated() {}
};
