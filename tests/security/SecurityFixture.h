#pragma once

#include <gtest/gtest.h>

#include <optional>

#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QTest>

#include "album/session/AlbumSession.h"
#include "core/Passwords.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"
#include "database/MainDatabase.h"
#include "database/ModuleMakeTables.h"
#include "platform/database/Dao.h"
#include "security/SecurityDialogs.h"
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

    // Makes the album "Trip" and opens it as the album opener leaves it: a session with its settings.
    void openAlbum()
    {
        ScriptedMessages quiet;
        ASSERT_TRUE(Create_Database("Trip", "mdb", temp.path(), Password));
        session.emplace("Trip", gwsMain->OpenDatabase(temp.path("Trip.mdb"), true, false, Password), AlbumSession::Rights{});
        ASSERT_TRUE(session->Load_Settings());
    }

    void TearDown() override
    {
        session.reset();
        gdbMain.Close();
    }

    dao::Database& album() { return session->Database(); }

    static QString stored(dao::Database& db, const QString& key)
    {
        return db.Scalar("SELECT value_string FROM application_property WHERE property_name = ?", {key}).toString();
    }

    TempDir temp;
    std::optional<AlbumSession> session;
};
