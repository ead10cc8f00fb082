#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include "album/session/AlbumSession.h"
#include "core/EndProgram.h"
#include "core/Passwords.h"
#include "core/Properties.h"
#include "core/cFrmInput.h"
#include "core/moduleConstants.h"
#include "database/MainDatabase.h"
#include "database/ModuleMakeTables.h"
#include "mainwin/Frm_DataBaseAdmin.h"
#include "mainwin/MDI_Project.h"
#include "mainwin/frmLogin.h"
#include "platform/database/Dao.h"
#include "support/Modal.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(", ").toStdString() << ']'; }

// Answers the modal windows that open one after another (input boxes, password prompts) from a
// script, and records what each one showed.
class ModalScript {
public:
    struct Seen {
        QString kind;  // "input" or "login"
        QString caption;
        QString prompt;  // the input box's prompt, the login's note
        QString defaultText;
    };

    ~ModalScript() { *m_alive = false; }

    // Types the text into the next input box or password prompt and presses OK.
    ModalScript& type(const QString& text) { return add(text); }
    // Presses Cancel on the next one.
    ModalScript& cancel() { return add(std::nullopt); }

    // Starts answering; call before the command that opens the windows.
    void arm()
    {
        // A script that ends before its window opens leaves that window to the next test's script.
        if (!m_steps.empty())
            onNextModal([this, alive = m_alive](QWidget* w) {
                if (*alive)
                    answer(w);
            });
    }

    std::vector<Seen> seen;
    bool done() const { return m_steps.empty(); }

private:
    ModalScript& add(std::optional<QString> step)
    {
        m_steps.push_back(std::move(step));
        return *this;
    }

    void answer(QWidget* w)
    {
        const std::optional<QString> step = m_steps.front();
        m_steps.pop_front();
        arm();  // the next window opens after this one has closed
        if (auto* box = qobject_cast<FrmInput*>(w)) {
            seen.push_back({"input", box->windowTitle(), box->LblPrompt->text(), box->TxtInput->text()});
            if (step) {
                box->TxtInput->selectAll();
                box->TxtInput->del();
                QTest::keyClicks(box->TxtInput, *step);
                QTest::mouseClick(box->cmdOk, Qt::LeftButton);
            } else {
                QTest::mouseClick(box->cmdCancel, Qt::LeftButton);
            }
        } else if (auto* login = qobject_cast<frmLogin*>(w)) {
            seen.push_back({"login", login->windowTitle(), login->Label_Note->text(), {}});
            if (step) {
                QTest::keyClicks(login->txtPassword, *step);
                QTest::mouseClick(login->cmdOk, Qt::LeftButton);
            } else {
                QTest::mouseClick(login->cmdCancel, Qt::LeftButton);
            }
        } else {
            ADD_FAILURE() << "unexpected modal " << w->metaObject()->className();
        }
    }

    std::deque<std::optional<QString>> m_steps;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

// A program folder with its main database, an albums folder, and the main window started
// without the splash (a few drawn icons stand in for the icon table). The end of the program
// is only counted, the browser only recorded.
class MainWindowTest : public ::testing::Test {
public:
    struct Security {
        QString view, modify, owner;  // plain passwords, stored hashed; empty: not required / not set
    };

protected:
    static inline const QString Password = QStringLiteral("Test-Pass-1");

    void SetUp() override
    {
        setEndProgramHook([this](int) { ++programEnds; });
        gwsMain = &dao::DefaultWorkspace();
        gstrAppPath = temp.path("prog");
        gstrAlbumsFolder = temp.path("albums");
        gstrDBPassword = Password;
        gblnEndingProgram = false;
        gintDB_Mode = 0;
        QDir().mkpath(gstrAppPath);
        gdbMain = gwsMain->CreateDatabase(QDir(gstrAppPath).filePath("Album.mdb"), Password);
        Make_Main_Database_Tables(gdbMain);
    }

    void TearDown() override
    {
        if (mdi) {
            gblnEndingProgram = true;
            delete mdi;
        }
        session.reset();
        gdbMain.Close();
        gblnEndingProgram = false;
        setEndProgramHook({});
    }

    // Loads and shows the main window and runs its start-up step.
    MDI_Project* start()
    {
        mdi = new MDI_Project;
        mdi->hooks().showSplash = [](MDI_Project& m) {
            fillImages(m.ImageList_Toolbar());
            return true;
        };
        mdi->hooks().openUrl = [this](const QUrl& url) { opened << url; };
        mdi->hooks().showAlbumWindow = [this](std::unique_ptr<AlbumSession> s) {
            ++albumWindows;
            session = std::move(s);
            return true;
        };
        EXPECT_TRUE(mdi->Start());
        mdi->Timer1_Timer();
        return mdi;
    }

    // Every key of the program's icon table, each a small picture.
    static void fillImages(ImageList& list)
    {
        QFile table(QStringLiteral(VQ_SOURCE_DIR "/data/icons/icons.tsv"));
        ASSERT_TRUE(table.open(QIODevice::ReadOnly));
        while (!table.atEnd()) {
            const QStringList row = QString::fromUtf8(table.readLine()).split('\t');
            const QString key = row.value(1).trimmed();
            if (key.isEmpty() || list.Contains(key) || row.value(0).toInt() >= 2000)
                continue;
            QPixmap p(16, 16);
            p.fill(Qt::darkCyan);
            list.Add(key, p);
        }
    }

    Frm_DataBaseAdmin* manager() { return mdi->LoadedAlbumManager(); }
    QTreeWidget* tree() { return manager()->TreeViewAlbums(); }

    QString comments() const { return mdi->PanelText("Comments"); }

    QStringList treeNames()
    {
        QStringList names;
        QTreeWidgetItem* root = tree()->topLevelItem(0);
        for (int i = 0; root && i < root->childCount(); ++i)
            names << root->child(i)->text(0);
        return names;
    }

    // A database of the program holds the album's file.
    static bool albumHeld(const QString& name)
    {
        return gwsMain->Holds(QDir(gstrAlbumsFolder).filePath(name + QStringLiteral(".mdb")));
    }

    QStringList albumFiles() const
    {
        return QDir(gstrAlbumsFolder).entryList({"*.mdb"}, QDir::Files, QDir::Name);
    }

    // Makes an album with the given passwords and forgets the messages it showed.
    void makeAlbum(const QString& name, const Security& s = {}, const QString& title = {})
    {
        ScriptedMessages quiet;
        QDir().mkpath(gstrAlbumsFolder);
        ASSERT_TRUE(Create_Database(name, "mdb", gstrAlbumsFolder, Password));
        dao::Database db = dao::DefaultWorkspace().OpenDatabase(QDir(gstrAlbumsFolder).filePath(name + ".mdb"), true,
                                                                false, Password);
        const auto flag = [](const QString& pwd) { return pwd.isEmpty() ? "False" : "True"; };
        const auto hash = [](const QString& pwd) { return pwd.isEmpty() ? QString() : Hash_Password(pwd); };
        Set_Application_Property("AlbumRequiresReadPWD", flag(s.view), db);
        Set_Application_Property("AlbumRequiresWritePWD", flag(s.modify), db);
        Set_Application_Property("AlbumReadPWD", hash(s.view), db);
        Set_Application_Property("AlbumWritePWD", hash(s.modify), db);
        Set_Application_Property("AlbumOwnerPWD", hash(s.owner), db);
        if (!title.isEmpty())
            Set_Application_Property("AlbumTitle", title, db);
    }

    // Selects an album's node (without the click handling).
    void select(const QString& name)
    {
        QTreeWidgetItem* node = manager()->Node("P" + name);
        ASSERT_NE(node, nullptr) << name.toStdString();
        tree()->setCurrentItem(node);
    }

    // Clicks a node with the mouse: selection and the click handling.
    void click(const QString& key)
    {
        QTreeWidgetItem* node = manager()->Node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        tree()->scrollToItem(node);
        const QRect r = tree()->visualItemRect(node);
        QTest::mouseClick(tree()->viewport(), Qt::LeftButton, {}, r.center());
    }

    QString property(const QString& item)
    {
        QTreeWidget* list = manager()->ListViewProperties();
        for (int i = 0; i < list->topLevelItemCount(); ++i)
            if (list->topLevelItem(i)->text(0) == item)
                return list->topLevelItem(i)->text(1);
        return "<none>";
    }

    TempDir temp;
    MDI_Project* mdi = nullptr;
    int programEnds = 0;
    int albumWindows = 0;
    std::unique_ptr<AlbumSession> session;  // the album handed to the album window
    QList<QUrl> opened;
};
