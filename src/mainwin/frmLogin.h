#pragma once

// `frmLogin`: the modal password prompt. It checks the typed text against a stored password
// value (a hash, or a plain value found in an existing file) and hides on a match or Cancel.
// Only `Ask_Password` opens it.

#include <QDialog>
#include <QString>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class frmLogin : public QDialog {
    Q_OBJECT
public:
    explicit frmLogin(QWidget* parent = nullptr);
    ~frmLogin() override;

    QString PWD;                      // the stored value the entry must match
    bool mblnLoginSucceeded = false;  // true only after OK with the right password

    QFrame* Frame1 = nullptr;
    QLabel* Label_Note = nullptr;
    QLabel* LabelPassword = nullptr;
    QLineEdit* txtPassword = nullptr;
    QPushButton* cmdOk = nullptr;
    QPushButton* cmdCancel = nullptr;

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void cmdOk_Click();
};

// Shows frmLogin with the stored password value, a title and a note; true when the user entered
// that password, false after Cancel or when the prompt could not be shown.
bool Ask_Password(const QString& expectedPassword, const QString& caption, const QString& note);
