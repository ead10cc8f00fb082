#pragma once

// `Frm_Client_Info` ("YOUR PERSONAL INFORMATION"): the user's own name, company, addresses
// and numbers, the 15 `Client_...` properties of the main database that sign every mail. One
// record: it rests browsing (record mode 5), edits inside a transaction of the shared
// workspace (mode 1), saves every property or none, and closes only while not editing. From the
// keyboard: Return modifies while browsing and saves while editing, and Tab reaches the toolbar's
// buttons after the fields.

#include <array>
#include <functional>

#include <QDialog>

class PictureBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QToolBar;

class Frm_Client_Info : public QDialog {
    Q_OBJECT

public:
    explicit Frm_Client_Info(QWidget* parent = nullptr);

    // Shows the window modally while the main window is browsing.
    static void Show_Personal_Info_Window(QWidget* parent);

    void Edit_Record();
    void Browse_Record();
    void Query_Record();
    // Asks "Print Form?" and prints the window on Yes; false when printing failed.
    bool Print_Record();

    void Toolbar1_ButtonClick(const QString& key);
    QAction* button(const QString& key) const;
    // Prepares the printer before each print (tests print into a PDF file).
    void setPrinterSetup(std::function<void(QPrinter&)> setup) { m_printerSetup = std::move(setup); }

    QToolBar* Toolbar1 = nullptr;
    PictureBox* picLogo = nullptr;
    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLineEdit *Txt_Client_FName, *Txt_Client_LName, *Txt_Client_Company, *Txt_Client_Email, *Txt_Client_address1,
        *Txt_Client_Address2, *Txt_Client_City, *Txt_Client_State, *Txt_Client_Zip, *Txt_Client_Country,
        *Txt_Client_Phone, *Txt_Client_Cell, *Txt_Client_Fax, *Txt_Client_Phone_Office, *Txt_Client_Fax_Office;

protected:
    void done(int result) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    struct Field {
        QLineEdit* box;
        QLabel* caption;  // none for the second address line
        const char* property;
        QString* mirror;
    };

    void createControls();
    void Build_Personal_Info_Toolbar();
    void Form_Load();
    void Change_Personal_Info_Mode(short action);
    // 0 save, 1 cancel; false when the save failed (still editing, nothing stored).
    bool Save_Or_Cancel_Personal_Info(short action);
    bool Save_Personal_Info();
    void Show_Personal_Info();
    void Clear_Personal_Info();
    void Layout_Personal_Info();
    void Select_Field_Text(QLineEdit* box);
    void applyButtons(bool close, bool print, bool saveCancel, bool edit, bool erase);
    void setStatus(const QString& text) const;
    // The window's own record mode; it publishes `gintDB_Mode` for the main window.
    void Set_Mode(short mode);
    bool editing() const noexcept;

    short m_mode = 4;  // browsing, as the program was when the window opened
    std::array<Field, 15> m_fields{};  // in screen and tab order
    std::function<void(QPrinter&)> m_printerSetup;
};
