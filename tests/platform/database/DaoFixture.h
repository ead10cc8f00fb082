#pragma once

#include <gtest/gtest.h>

#include <QFile>

#include "platform/database/Dao.h"
#include "support/TempDir.h"

// A fresh folder with its own workspace; databases made here use one test password.
class DaoTest : public ::testing::Test {
protected:
    static inline const QString Password = QStringLiteral("Test-Pass-1");

    QString path(const QString& name) const { return temp.path(name); }
    dao::Database create(const QString& name) { return ws.CreateDatabase(path(name), Password); }
    dao::Database open(const QString& name, const QString& password = Password)
    {
        return ws.OpenDatabase(path(name), true, false, password);
    }
    // The engine number that `action` throws, or 0 when it throws nothing.
    template <typename F>
    static int errorOf(F&& action)
    {
        try {
            action();
        } catch (const dao::Error& e) {
            return e.number();
        }
        return 0;
    }

    TempDir temp;
    dao::Workspace ws;
};

// Overwrites bytes of a file in place.
inline void patchFile(const QString& file, qint64 offset, const QByteArray& bytes)
{
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(offset));
    ASSERT_EQ(f.write(bytes), bytes.size());
}
