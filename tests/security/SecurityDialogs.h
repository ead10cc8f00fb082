#pragma once

// Answers for the modal windows the security windows open: the input box, the password prompt
// and the change dialog. Each is armed before the click that opens the window.

#include <gtest/gtest.h>

#include <optional>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "core/cFrmInput.h"
#include "mainwin/frmLogin.h"
#include "security/frmChangePWD.h"
#include "support/Modal.h"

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
