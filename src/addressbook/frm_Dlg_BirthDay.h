#pragma once

// `frm_Dlg_BirthDay` ("Reminder"): the modal list of contacts whose birthday or anniversary is
// due. A click on a name, or Return on it, composes a greeting mail to the selected contacts through the main
// window's mail session. Made and filled by the address book's `Show_Reminders`, which owns it.

#include <QDialog>

struct MailDraft;
class PictureBox;
class QCheckBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QTreeWidget;

class frm_Dlg_BirthDay : public QDialog {
    Q_OBJECT

public:
    explicit frm_Dlg_BirthDay(QWidget* parent = nullptr);

    // Columns of `ListViewSelectFrom`.
    enum Column { Name, Birthday, Anniversary, Email, WhichDate, Cd, SortIndex };

    void Setup_Reminder_List(QTreeWidget* list);
    // The address column takes the width the other columns leave.
    static void Fit_Address_Column(QTreeWidget* list);
    void Mail_Greeting();
    // The subject for the selected entries: the last one with a due date decides.
    QString Greeting_Subject() const;
    // Adds each selected entry with an address as a recipient; `body` becomes "To: " and the
    // last selected name. True when a recipient or a name was taken.
    bool Add_Greeting_Recipients(MailDraft& message, QString& body) const;

    bool mblnReminderExists = false;

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QTreeWidget* ListViewSelectFrom = nullptr;
    QPushButton* cmdExit = nullptr;
    PictureBox* picLogo = nullptr;
    QCheckBox* CheckAutoRemind = nullptr;

protected:
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void connectSignals();

    // While a greeting is being handed over, a deactivation only marks the list to close after.
    bool m_mailing = false;
    bool m_closeAfterMail = false;
};
