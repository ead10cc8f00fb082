/*
 * Gives each test its own database in a temporary folder and its own main window, and takes both
 * down again. The book is not opened here: a test seeds its contacts first and then calls
 * `open()`, and the helpers that reach the book's controls need that call. Input goes through the
 * toolbar and the boxes as mouse and key events, while `stored()` and `rows()` read the table
 * directly, so a test can compare what is shown with what is saved.
 */
#pragma once

// The address book as the program opens it: a real main database made by the schema code on
// the shared workspace, the main window loaded (without its splash and start-up step) and the
// record mode browsing.

#include <gtest/gtest.h>

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include "addressbook/Frm_AddressBook.h"
#include "core/EndProgram.h"
#include "core/moduleConstants.h"
#include "database/MainDatabase.h"
#include "mainwin/MDI_Project.h"
#include "platform/database/Dao.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

class AddressBookTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        gwsMain = &dao::DefaultWorkspace();
        gdbMain = gwsMain->CreateDatabase(temp.path("Album.mdb"), "Test-Pass-1");
        Make_Main_Database_Tables(gdbMain);
        gstrAppPath = temp.path();
        gstrAlbumsFolder = temp.path("albums");
        QDir().mkpath(gstrAlbumsFolder);
        gblnEndingProgram = false;

        main = new MDI_Project;
        // Plain coloured squares are registered under the toolbar's keys, so no icon files are
        // needed.
        main->hooks().showSplash = [](MDI_Project& m) {
            for (const char* key : {"AddressBook", "Close1", "First7", "Add3", "ThumsUp", "Binoculr"}) {
                QPixmap p(16, 16);
                p.fill(Qt::darkCyan);
                m.ImageList_Toolbar().Add(QLatin1String(key), p);
            }
            return true;
        };
        // The program's end is noted in `endedWith` and does not stop the test run.
        setEndProgramHook([this](int code) { endedWith = code; });
        main->resize(1400, 1000);
        main->show();
        // Stopped before the wait below, which handles events and could let the timer fire.
        main->Timer1().stop();
        main->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(main));
        gstrEnableSoundFX = "false";
        // Set after the window has loaded, so that each test starts browsing whatever the loading
        // left.
        gintDB_Mode = 4;
    }

    // The order matters: the windows go first, while the database is still open, then the hook
    // that points into this fixture, then any open transaction, and the database last.
    void TearDown() override
    {
        gblnEndingProgram = true;
        delete main;
        gblnEndingProgram = false;
        setEndProgramHook({});
        if (gwsMain->InTransaction())
            gwsMain->Rollback();
        gdbMain.Close();
        gintDB_Mode = 4;
    }

    Frm_AddressBook* open()
    {
        book = Frm_AddressBook::Show_Address_Book(*main);
        return book;
    }

    // A contact written straight into the table.
    void seed(const QString& cd, const QString& first, const QString& last, const QVariantList& more = {})
    {
        // `more` holds city, birthday and home telephone in that order. What is left out is stored
        // as null: `{"Paris"}` sets just the city.
        QVariantList values{cd, first, last};
        values << (more.size() > 0 ? more[0] : QVariant()) << (more.size() > 1 ? more[1] : QVariant())
               << (more.size() > 2 ? more[2] : QVariant());
        gdbMain.Execute("INSERT INTO AddressBook (Cd, fName, lName, City, BirthDay, tel_residence)"
                        " VALUES (?, ?, ?, ?, ?, ?)",
                        values);
    }

    QVariant stored(const QString& cd, const QString& column)
    {
        // A column name cannot be a bound value, so it is joined into the text; the code is bound.
        return gdbMain.Scalar("SELECT " + column + " FROM AddressBook WHERE Cd = ?", {cd});
    }

    qlonglong rows() { return gdbMain.Scalar("SELECT COUNT(*) FROM AddressBook").toLongLong(); }

    // The book's controls.
    addressbook::AddressFields* fields() { return book->Controls().Frame1; }
    addressbook::AddressGrid* grid() { return book->Controls().MsfG1; }

    void click(const QString& key)
    {
        QAction* a = book->button(key);
        ASSERT_NE(a, nullptr) << key.toStdString();
        // The toolbar makes a button for each action. Clicking that button, and not triggering the
        // action, means a disabled one stays without effect, as for a user.
        QWidget* w = book->Controls().Toolbar1->widgetForAction(a);
        ASSERT_NE(w, nullptr) << key.toStdString();
        QTest::mouseClick(w, Qt::LeftButton);
    }

    bool enabled(const QString& key) { return book->button(key)->isEnabled(); }

    void type(QLineEdit* box, const QString& text)
    {
        // The keys go into whatever the box already holds, so a test that replaces a text clears
        // the box first.
        box->setFocus();
        QTest::keyClicks(box, text);
    }

    QString status(const QString& key) { return main->PanelText(key); }

    // The grid's cell as shown, data rows counted from 1.
    QString cell(int row, int column) { return grid()->Text(row, column); }

    QStringList gridColumn(int column)
    {
        QStringList out;
        // Row 0 is not data, so counting starts at 1 and includes the last row.
        for (int row = 1; row <= grid()->DataRows(); ++row)
            out << cell(row, column);
        return out;
    }

    TempDir temp;
    MDI_Project* main = nullptr;
    Frm_AddressBook* book = nullptr;
    // Stays -1 until the program asks to end.
    int endedWith = -1;
};
