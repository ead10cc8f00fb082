#pragma once

#include <QDir>
#include <QTemporaryDir>

// A fresh folder per test, removed afterwards.
struct TempDir {
    QTemporaryDir dir;
    QString path(const QString& name = {}) const { return name.isEmpty() ? dir.path() : QDir(dir.path()).filePath(name); }
};
