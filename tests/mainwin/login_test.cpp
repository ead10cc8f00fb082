#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include "core/Passwords.h"
#include "mainwin/frmLogin.h"
#include "support/Modal.h"
#include "support/ScriptedMessages.h"

namespace {

frmLogin* asLogin(QWidget* w)
{
    return qobject_cast<frmLogin*>(w);
}

// Types each entry and presses OK; after the last one, presses OK or Cancel.
void answerLogin(QStringList entries, bool cancelAtEnd, QString* title = nullptr, QString* note = nullptr)
{
    onNextModal([=](QWidget* w) {
        frmLogin* login = asLogin(w);
        ASSERT_NE(login, nullptr);
        if (title)
            *title = login->windowTitle();
        if (note)
            *note = login->Label_Note->text();
        for (const QString& entry : entries) {
            login->txtPassword->selectAll();
            QTest::keyClicks(login->txtPassword, entry);
            QTest::mouseClick(login->cmdOk, Qt::LeftButton);
        }
        if (cancelAtEnd && login->isVisible())
            QTest::mouseClick(login->cmdCancel, Qt::LeftButton);
    });
}

}  // namespace

TEST(Login, TheRightPasswordAgainstAHashSucceeds)
{
    ScriptedMessages messages;
    QString title, note;
    answerLogin({"Open Sesame"}, false, &title, &note);
    EXPECT_TRUE(Ask_Password(Hash_Password("Open Sesame"), "AUTHENTICATION", "Please enter your password"));
    EXPECT_EQ(title, "AUTHENTICATION");
    EXPECT_EQ(note, "Please enter your password");
    EXPECT_TRUE(messages.asked.empty());
}

TEST(Login, AWrongEntryIsAnsweredAndTheWindowStaysForAnotherTry)
{
    ScriptedMessages messages;
    messages.then(1).then(1);
    answerLogin({"wrong", "open sesame", "Open Sesame"}, false);
    EXPECT_TRUE(Ask_Password(Hash_Password("Open Sesame"), "VIEW PERMISSION", "Please enter View password."));
    ASSERT_EQ(messages.asked.size(), 2u);
    EXPECT_EQ(messages.asked[0].prompt, "Invalid Password, try again!");
    EXPECT_EQ(messages.asked[0].buttonOption, 0);
    EXPECT_EQ(messages.asked[0].caption, "VIEW PERMISSION");
}

TEST(Login, CancelAfterWrongEntriesFails)
{
    ScriptedMessages messages;
    messages.then(1);
    answerLogin({"wrong"}, true);
    EXPECT_FALSE(Ask_Password(Hash_Password("Open Sesame"), "AUTHENTICATION", "Please enter your password"));
}

TEST(Login, EscCancels)
{
    onNextModal([](QWidget* w) { QTest::keyClick(asLogin(w)->txtPassword, Qt::Key_Escape); });
    EXPECT_FALSE(Ask_Password("", "AUTHENTICATION", "Please enter your password"));
}

TEST(Login, APlainStoredValueFromAnOldFileIsMatchedExactly)
{
    ScriptedMessages messages;
    messages.then(1);
    answerLogin({"OLD", "old"}, false);
    EXPECT_TRUE(Ask_Password("old", "MODIFY PERMISSION", "Please enter Modify password."));
    EXPECT_EQ(messages.asked.size(), 1u);
}

TEST(Login, AnEmptyStoredValueIsMatchedByAnEmptyEntry)
{
    answerLogin({""}, false);
    EXPECT_TRUE(Ask_Password("", "AUTHENTICATION", "Please enter your password"));
}

TEST(Login, TheEntryIsMaskedAndTakesFiftyCharacters)
{
    bool masked = false;
    int length = 0;
    onNextModal([&](QWidget* w) {
        frmLogin* login = asLogin(w);
        masked = login->txtPassword->echoMode() == QLineEdit::Password;
        QTest::keyClicks(login->txtPassword, QString(60, 'p'));
        length = login->txtPassword->text().size();
        QTest::mouseClick(login->cmdCancel, Qt::LeftButton);
    });
    EXPECT_FALSE(Ask_Password(QString(50, 'p'), "AUTHENTICATION", "Please enter your password"));
    EXPECT_TRUE(masked);
    EXPECT_EQ(length, 50);
}
