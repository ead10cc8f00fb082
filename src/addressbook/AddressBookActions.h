#pragma once

// The address book's menus and menu items as typed members, made once by the window
// (Frm_AddressBook::createMenus), each with the member's name as its objectName; a menu is here
// as its own item (QAction::menu() gives the menu). The date-format items share the name
// mnuDateFormatVal and are found by place (core/DatePicker.h).

class QAction;

struct AddressBookActions {
    // Each menu, then its items.
    QAction *mnuFile = nullptr, *mnuExit = nullptr;
    QAction *mnuOptions = nullptr, *mnuBirthdayReminder = nullptr, *mnuAutoRemind = nullptr, *mnuDateFormat = nullptr;
    QAction *mnuHelp = nullptr, *mnuHelpFile = nullptr, *mnuAboutMe = nullptr;
};
