#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Points SANE at its own `test` backend while it lives: a dll.conf naming only `test`, and the
// given lines as the backend's test.conf (picture, depth, read errors, delays). SANE reads
// SANE_CONFIG_DIR once per process, so every instance writes its files into the same folder;
// they are read again each time SANE starts.
class SaneTestBackend {
public:
    explicit SaneTestBackend(const QByteArray& testConf = "number_of_devices 2\n", bool withTestBackend = true)
    {
        static QTemporaryDir dir;
        m_dir = dir.path();
        qputenv("SANE_CONFIG_DIR", m_dir.toLocal8Bit());
        write("dll.conf", withTestBackend ? "test\n" : "");
        write("test.conf", testConf);
    }
    ~SaneTestBackend() { write("test.conf", "number_of_devices 2\n"); }
    SaneTestBackend(const SaneTestBackend&) = delete;
    SaneTestBackend& operator=(const SaneTestBackend&) = delete;

private:
    void write(const QString& name, const QByteArray& text)
    {
        QFile file(m_dir + QLatin1Char('/') + name);
        if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            file.write(text);
    }

    QString m_dir;
};
