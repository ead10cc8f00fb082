#pragma once

// A real album file opened into `gdbAlbum` as the album manager opens it, ready to be handed to
// an AlbumSession; no window.

#include <gtest/gtest.h>

#include <memory>

#include "album/session/AlbumSession.h"
#include "core/Transactions.h"
#include "core/moduleConstants.h"
#include "database/ModuleMakeTables.h"
#include "platform/database/Dao.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

class SessionTest : public ::testing::Test {
protected:
    static inline const QString Password = QStringLiteral("Test-Pass-1");

    SessionTest()
    {
        gwsMain = &dao::DefaultWorkspace();
        gblnInTransaction = false;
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
        gblnInTransaction = false;
        gdbAlbum.Close();
        gstrAlbumName.clear();
    }

    void open() { gdbAlbum = gwsMain->OpenDatabase(file(), true, false, Password); }
    QString file() const { return temp.path("Trip.mdb"); }

    std::unique_ptr<AlbumSession> makeSession(AlbumSession::Rights rights = {})
    {
        return std::make_unique<AlbumSession>(QStringLiteral("Trip"), gdbAlbum, rights);
    }

    void addPage(const QString& key, const QString& name)
    {
        gdbAlbum.Execute("INSERT INTO Pictures (Cd, Name) VALUES (?, ?)", {key, name});
    }
    int pages(const QString& key) { return gdbAlbum.Scalar("SELECT count(*) FROM Pictures WHERE Cd = ?", {key}).toInt(); }

    // Makes the next commit fail in the engine itself: a deferred key that names no contact.
    static void breakCommit()
    {
        gdbAlbum.Execute("PRAGMA defer_foreign_keys = ON");
        gdbAlbum.Execute("UPDATE Pictures SET Patient_cd = 'nobody' WHERE Cd = 'Blank'");
    }

    TempDir temp;
    std::unique_ptr<AlbumSession> session;
};
