#pragma once

// A real album file opened as the album manager opens it, ready to be handed to an AlbumSession
// with the test's faults; no window.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "album/session/AlbumSession.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "platform/database/Dao.h"
#include "support/ScriptedMessages.h"
#include "support/SessionFaults.h"
#include "support/TempDir.h"

class SessionTest : public ::testing::Test, protected SessionFaults {
protected:
    static inline const QString Password = QStringLiteral("Test-Pass-1");

    SessionTest()
    {
        gwsMain = &dao::DefaultWorkspace();
        {
            ScriptedMessages quiet;
            EXPECT_TRUE(Create_Database("Trip", "mdb", temp.path(), Password));
        }
        open();
    }
    ~SessionTest() override
    {
        session.reset();
        if (gwsMain->InTransaction())
            gwsMain->Rollback();
        opened.Close();
    }

    void open() { opened = gwsMain->OpenDatabase(file(), true, false, Password); }
    QString file() const { return temp.path("Trip.mdb"); }

    // Hands the open file to a new session, with the faults this test sets (SessionFaults).
    std::unique_ptr<AlbumSession> makeSession(AlbumSession::Rights rights = {})
    {
        return std::make_unique<AlbumSession>(QStringLiteral("Trip"), std::move(opened), rights, inject());
    }
    // The album: the session's while it holds it open, else the file opened last.
    dao::Database& album() { return session && session->Is_Open() ? session->Database() : opened; }

    void addPage(const QString& key, const QString& name)
    {
        album().Execute("INSERT INTO Pictures (Cd, Name) VALUES (?, ?)", {key, name});
    }
    int pages(const QString& key) { return album().Scalar("SELECT count(*) FROM Pictures WHERE Cd = ?", {key}).toInt(); }

    // Makes the next commit fail in the engine itself: a deferred key that names no contact.
    void breakCommit()
    {
        album().Execute("PRAGMA defer_foreign_keys = ON");
        album().Execute("UPDATE Pictures SET Patient_cd = 'nobody' WHERE Cd = 'Blank'");
    }

    TempDir temp;
    dao::Database opened;
    std::unique_ptr<AlbumSession> session;
};
