/*
 * Plays the user of the password prompt. Ask_Password does not return until the prompt is gone, so
 * a test first hands onNextModal the clicks and keystrokes to make, then calls Ask_Password and
 * checks its result. ScriptedMessages supplies the answers to the boxes that follow a wrong entry
 * and records what they said. Stored values are tried both hashed and plain.
 */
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

// Gives null for a window of another class, so a handler can tell that something other than the
// prompt came up.
frmLogin* asLogin(QWidget* w)
{
    return qobject_cast<frmLogin*>(w);
}

// Types each entry and presses OK; after the last one, presses OK or Cancel.
void answerLogin(QStringList entries, bool cancelAtEnd, QString* title = nullptr, QString* note = nullptr)
{
    // Captures by copy because the handler runs after this function has returned. The two pointers
    // are copied as pointers, so their strings must outlive the call to Ask_Password.
    onNextModal([=](QWidget* w) {
        frmLogin* login = asLogin(w);
        ASSERT_NE(login, nullptr);
        if (title)
            *title = login->windowTitle();
        if (note)
            *note = login->Label_Note->text();
        for (const QString& entry : entries) {
            // A refused entry may still be in the box; selecting it makes the next one replace it
            // instead of being added to it.
            login->txtPassword->selectAll();
            QTest::keyClicks(login->txtPassword, entry);
            QTest::mouseClick(login->cmdOk, Qt::LeftButton);
        }
        // An accepted entry has already closed the window, and then there is no Cancel to press.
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
    // One answer for each refused entry: "wrong", and "open sesame", which differs from the
    // password in case alone.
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
    // The stored value is empty, so pressing OK here would succeed; a false result shows that Esc
    // is not taken as OK.
    onNextModal([](QWidget* w) { QTest::keyClick(asLogin(w)->txtPassword, Qt::Key_Escape); });
    EXPECT_FALSE(Ask_Password("", "AUTHENTICATION", "Please enter your password"));
}

TEST(Login, APlainStoredValueFromAnOldFileIsMatchedExactly)
{
    ScriptedMessages messages;
    messages.then(1);
    // "OLD" uses up the one scripted answer and "old" is accepted, so plain values are compared
    // with case too.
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
    // The stored value equals the 50 characters left of the 60 typed, so the failure comes from
    // Cancel and not from a mismatch.
    EXPECT_FALSE(Ask_Password(QString(50, 'p'), "AUTHENTICATION", "Please enter your password"));
    EXPECT_TRUE(masked);
    EXPECT_EQ(length, 50);
}

// The prompt as each caller shows it: every control inside the window, clickable, whatever the note.
TEST(Login, EveryControlIsInsideThePromptAndTheButtonsTakeAClick)
{
    for (const QString& note : {QString("Please enter your password"),
                                QString("Please enter the password to modify this album. It was set by its owner.")}) {
        ScriptedMessages messages;
        QStringList outside;
        bool clicked = false;
        onNextModal([&](QWidget* w) {
            frmLogin* login = asLogin(w);
            ASSERT_NE(login, nullptr);
            // Lets pending layout work finish before positions are read.
            QCoreApplication::processEvents();
            const QRect inside = login->rect();
            for (QWidget* c : std::initializer_list<QWidget*>{login->Label_Note, login->txtPassword, login->cmdOk,
                                                              login->cmdCancel}) {
                // Positions are relative to a widget's parent; mapping them to the window makes
                // them comparable with its rectangle.
                const QRect at(c->mapTo(login, QPoint(0, 0)), c->size());
                // A control squeezed below half its preferred height counts as outside too.
                if (!c->isVisible() || !inside.contains(at) || at.height() < c->sizeHint().height() / 2)
                    outside << c->objectName();
            }
            EXPECT_FALSE(login->Label_Note->text().isEmpty());
            QTest::keyClicks(login->txtPassword, "pw");
            QTest::mouseClick(login->cmdOk, Qt::LeftButton);
            clicked = !login->isVisible();
        });
        EXPECT_TRUE(Ask_Password(Hash_Password("pw"), "AUTHENTICATION", note));
        EXPECT_TRUE(clicked);
        EXPECT_EQ(outside, QStringList());
    }
}
