#pragma once

// `Frm_AddressBook`: the address book, an MDI child of the main window over the main
// database's `AddressBook`. It lists the contacts of its current query in the grid `MsfG1`,
// shows one at a time in the fields of `Frame1`, and adds, modifies, deletes (each write
// committed at once), searches and prints them. While it is open the main toolbar is hidden,
// its own menus replace the main ones and the album manager is unloaded; closing it (only while
// browsing) shows them again. One instance at a time, opened by `Show_Address_Book`.
//
// The window holds the controls (private; tests reach them through Controls()), its menu items
// (AddressBookActions) and the wiring; the contact shown or edited, the record mode and the
// writes are its ContactRecord's, the reminders its AddressReminders'; the decisions are the pure
// functions of AddressRules.h.

#include <functional>
#include <optional>

#include <QList>
#include <QTimer>
#include <QWidget>

#include "addressbook/AddressBookActions.h"
#include "addressbook/AddressFields.h"
#include "addressbook/AddressGrid.h"
#include "addressbook/AddressReminders.h"
#include "addressbook/AddressStore.h"
#include "addressbook/ContactRecord.h"
#include "mainwin/MdiChild.h"

class MDI_Project;
class PictureBox;
class QAction;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QPrinter;
class QToolBar;

class Frm_AddressBook : public QWidget, public MdiChild {
    Q_OBJECT

public:
    explicit Frm_AddressBook(QWidget* parent = nullptr);
    ~Frm_AddressBook() override;

    // Opens the window while browsing (record mode 4), or brings the open one forward; nullptr
    // in any other mode.
    static Frm_AddressBook* Show_Address_Book(MDI_Project& main);
    static Frm_AddressBook* instance();

    // MdiChild
    QList<QMenu*> childMenus() const override;
    bool hidesMainToolbar() const override { return true; }
    void childActivated() override;

    // A toolbar button's command by its key (a click on the button runs it); other keys do nothing.
    void Toolbar1_ButtonClick(const QString& key);
    QAction* button(const QString& key) const;
    const AddressBookActions& Actions() const noexcept { return m_actions; }
    // The contact shown or edited, and the window's record mode.
    const addressbook::ContactRecord& Record() const noexcept { return m_record; }

    // Asks "Print Form?" and prints the window on Yes; false when printing failed.
    bool Print_Record();
    // Prepares the printer before each print (tests print into a PDF file).
    void setPrinterSetup(std::function<void(QPrinter&)> setup) { m_printerSetup = std::move(setup); }

    // The window's controls, for the tests that drive them; the window alone places and wires them.
    struct AddressControls {
        QToolBar* Toolbar1;
        addressbook::AddressGrid* MsfG1;
        addressbook::AddressFields* Frame1;
        QLabel* ImgReminder;
        QTimer* Timer1;
    };
    AddressControls Controls();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void createMenus();
    void Build_Address_Toolbar();
    void connectSignals();
    void Form_Load();
    void Form_Unload();

    // Record modes: the look, the toolbar and the field pointers of browsing, editing, searching.
    void Browse_Record();
    void Edit_Record();
    void Query_Record();
    void applyOwnButtons(short mode);

    // 0 add, 1 modify, 2 delete, 3 close.
    void Change_Address_Mode(short action);
    // 0 save, 1 cancel.
    void Save_Or_Cancel_Address(short action);
    void Clear_Address_Fields();
    void Show_Address_Row();
    void showRecordCount(int row);
    bool Validate_Address();
    bool Save_Address();
    void deleteAddress();
    // Shows a contact in the fields (the dates through the application's format).
    void ShowContact(const addressbook::Contact& contact);

    // 0 first, 1 previous, 2 next, 3 last, 4 the row of `mstrGotoCd`.
    void Move_To_Address(short where);
    void applyNavigation(const QString& status, bool first, bool prev, bool next, bool last);
    // Makes the row of `mstrGotoCd` current; false when the code is empty.
    bool goToCode();

    // Runs the last query or the one built from the fields; false (after an error message)
    // when the query could not be run, leaving the grid and the mode as they were.
    bool Load_Addresses(bool useLastQuery);
    void Cancel_Address_Search();
    void enterSearchMode();

    bool onKey(QKeyEvent* event);
    void Layout_Address_Book();
    bool printWindow();
    // Chooses the date format of the item (0 to 4) for the application.
    void mnuDateFormatVal_Click(int index);
    void setStatus(const QString& key, const QString& text) const;

    // A contact's mail, web, dates and telephone numbers (clicks on its fields).
    void connectContactClicks();
    void Txt_Email_Click();
    void Txt_URL_Click();
    void Mail_Address();
    void Lbl_BirthDay_Click();
    void Lbl_Anniversary_Click();
    // While adding or modifying, the date picked for a stored date ("" none) shown in `label`;
    // nullopt when nothing was picked.
    std::optional<QString> pickDate(const QString& stored, QLabel* label);
    // A click on one of the three voice numbers or its area code: dials while browsing.
    void Phone_Click(QLineEdit* box);

    addressbook::ContactRecord m_record;
    AddressBookActions m_actions;
    addressbook::AddressReminders* m_reminders = nullptr;

    QToolBar* Toolbar1 = nullptr;
    addressbook::AddressGrid* MsfG1 = nullptr;
    PictureBox* picLogo = nullptr;
    addressbook::AddressFields* Frame1 = nullptr;
    QLabel* ImgReminder = nullptr;
    QTimer Timer1;

    // Form-level state
    addressbook::AddressQuery mstrLastQuery;
    bool mblnNoCriteria = true;
    bool mblnFirstLoad = false;
    int mintAddressCount = 0;
    QString mstrGotoCd;

    std::function<void(QPrinter&)> m_printerSetup;
};
