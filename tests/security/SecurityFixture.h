#pragma once

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/Passwords.h"
#include "core/Properties.h"
#include "core/cFrmInput.h"
#include "core/moduleConstants.h"
#include "database/MainDatabase.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/frmLogin.h"
#include "platform/database/Dao.h"
#include "security/frmChangePWD.h"
#include "support/Modal.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

// A main database in a real file, its settings loaded into the mirrors; an album on request.
class SecurityTest : public ::testing::Test {
protected:
    static inline const QString Password = QStringLiteral("Test-Pass-1");

    void SetUp() override
    {
        Init_Logo_Defaults();
        gwsMain = &dao::DefaultWorkspace();
        gdbMain = gwsMain->CreateDatabase(temp.path("Album.mdb"), Password);
        Make_Main_Database_Tables(gdbMain);
        Load_Application_Properties();
    }

    // Makes the album "Trip" and opens it as the album opener leaves it.
    void openAlbum()
    {
        ScriptedMessages quiet;
        ASSERT_TRUE(Create_Database("Trip", "mdb", temp.path(), Password));
        gdbAlbum = gwsMain->OpenDatabase(temp.path("Trip.mdb"), true, false, Password);
        gstrAlbumName = "Trip";
        ASSERT_TRUE(Load_Album_Properties());
    }

    void TearDown() override
    {
        gdbAlbum.Close();
        gdbMain.Close();
        gstrAlbumName.clear();
    }

    static QString stored(dao::Database& db, const QString& key)
    {
        return db.Scalar("SELECT value_string FROM application_property WHERE property_name = ?", {key}).toString();
    }

    TempDir temp;
};

// Answers the next input box: types the entry and presses OK, or presses Cancel.
inline void answerInput(std::optional<QString> entry, QString* caption = nullptr, QString* prompt = nullptr)
{
    onNextModal([=](QWidget* w) {
        auto* box = qobject_cast<FrmInput*>(w);
        ASSERT_NE(box, nullptr) << w->metaObject()->className();
        if (caption)
            *caption = box->windowTitle();
        if (prompt)
            *prompt = box->LblPrompt->text();
        EXPECT_EQ(box->TxtInput->echoMode(), QLineEdit::Password);
        if (entry) {
            QTest::keyClicks(box->TxtInput, *entry);
            QTest::mouseClick(box->cmdOk, Qt::LeftButton);
        } else {
            QTest::mouseClick(box->cmdCancel, Qt::LeftButton);
        }
    });
}

// Answers the next password prompt: each entry is typed and OK pressed; Cancel at the end when
// the prompt is still open.
inline void answerLogin(QStringList entries, QString* caption = nullptr)
{
    onNextModal([=](QWidget* w) {
        auto* login = qobject_cast<frmLogin*>(w);
        ASSERT_NE(login, nullptr) << w->metaObject()->className();
        if (caption)
            *caption = login->windowTitle();
        for (const QString& entry : entries) {
            login->txtPassword->clear();
            QTest::keyClicks(login->txtPassword, entry);
            QTest::mouseClick(login->cmdOk, Qt::LeftButton);
        }
        if (login->isVisible())
            QTest::mouseClick(login->cmdCancel, Qt::LeftButton);
    });
}

// Answers the next change dialog: the three entries, then Submit (and Exit if it stays open).
inline void answerChange(const QString& old, const QString& typedNew, const QString& confirm,
                         QString* caption = nullptr)
{
    onNextModal([=](QWidget* w) {
        auto* d = qobject_cast<frmChangePWD*>(w);
        ASSERT_NE(d, nullptr) << w->metaObject()->className();
        if (caption)
            *caption = d->mstrPicLogoCaption;
        QTest::keyClicks(d->Txt_OldPWD, old);
        QTest::keyClicks(d->Txt_NewPWD, typedNew);
        QTest::keyClicks(d->Txt_ConfirmPWD, confirm);
        QTest::mouseClick(d->cmdChangePassword, Qt::LeftButton);
        if (d->isVisible())
            QTest::mouseClick(d->cmdExit, Qt::LeftButton);
    });
}
