#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

// A temporary home whose mail program is a recording stand-in, reached the way the real
// xdg-email script reaches one for each kind of desktop. Each stand-in writes its arguments,
// NUL-separated, to a file of its own. Sets PATH, HOME and the XDG variables while it lives.
class MailDesktop {
public:
    enum Kind { Generic, Thunderbird, Kde, Gnome, Xfce, MailerVariable, None };

    // `then`: what the stand-in does after recording (a mail program that stays open sleeps).
    explicit MailDesktop(Kind kind, const QByteArray& then = {})
    {
        const QString root = m_dir.path();
        for (const char* sub : {"bin", "config", "data/applications", "calls", "home"})
            QDir(root).mkpath(QLatin1String(sub));
        m_calls = root + QStringLiteral("/calls");
        const QByteArray record = "f=$(mktemp '" + m_calls.toUtf8() + "/call.XXXXXX')\n"
                                  "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$f\"\n" + then;
        auto standIn = [&](const QString& name, const QByteArray& body) {
            const QString path = root + QStringLiteral("/bin/") + name;
            write(path, "#!/bin/sh\n" + body);
            QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
        };
        auto defaultHandler = [&](const QByteArray& desktopFile, const QByteArray& program) {
            write(root + QStringLiteral("/data/applications/") + QString::fromUtf8(desktopFile),
                  "[Desktop Entry]\nType=Application\nName=Mail\nExec=" + program +
                      " %u\nMimeType=x-scheme-handler/mailto;\n");
            write(root + QStringLiteral("/config/mimeapps.list"),
                  "[Default Applications]\nx-scheme-handler/mailto=" + desktopFile + "\n");
        };
        set("PATH", root.toUtf8() + "/bin:" + qgetenv("PATH"));
        set("HOME", root.toUtf8() + "/home");
        set("XDG_CONFIG_HOME", root.toUtf8() + "/config");
        set("XDG_CONFIG_DIRS", root.toUtf8() + "/config");
        set("XDG_DATA_HOME", root.toUtf8() + "/data");
        set("XDG_DATA_DIRS", root.toUtf8() + "/data");
        set("WAYLAND_DISPLAY", "vq-test");  // the tools only look for handlers with a display
        set("BROWSER", "false");            // no browser fallback
        set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root.toUtf8() + "/no-bus");
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "MAILER", "XDG_UTILS_DEBUG_LEVEL"})
            set(name, QByteArray());
        switch (kind) {
        case Generic:
            standIn(QStringLiteral("vq-mail-recorder"), record);
            defaultHandler("vq-mail-recorder.desktop", "vq-mail-recorder");
            break;
        case Thunderbird:
            standIn(QStringLiteral("thunderbird"), record);
            defaultHandler("thunderbird.desktop", "thunderbird");
            break;
        case Kde:
            set("XDG_CURRENT_DESKTOP", "KDE");
            set("KDE_SESSION_VERSION", "5");
            standIn(QStringLiteral("kde-open5"), record);
            break;
        case Gnome:
            set("XDG_CURRENT_DESKTOP", "GNOME");
            standIn(QStringLiteral("gio"), "case \"$1\" in help) exit 0;; open) ;; *) exit 1;; esac\n" + record);
            break;
        case Xfce:
            set("XDG_CURRENT_DESKTOP", "XFCE");
            standIn(QStringLiteral("exo-open"), record);
            break;
        case MailerVariable:
            standIn(QStringLiteral("vq-mail-recorder"), record);
            set("MAILER", "vq-mail-recorder");
            break;
        case None: break;
        }
    }
    ~MailDesktop()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }
    MailDesktop(const MailDesktop&) = delete;
    MailDesktop& operator=(const MailDesktop&) = delete;

    // The argument lists the stand-in was started with, one per start.
    QList<QStringList> calls() const
    {
        QList<QStringList> out;
        const QDir dir(m_calls);
        for (const QString& name : dir.entryList(QDir::Files, QDir::Name)) {
            QFile f(dir.filePath(name));
            if (!f.open(QIODevice::ReadOnly))
                continue;
            QStringList args;
            const QByteArray all = f.readAll();
            for (const QByteArray& a : all.split('\0'))
                args << QString::fromUtf8(a);
            args.removeLast();  // after the last NUL
            out << args;
        }
        return out;
    }
    void clearCalls() const
    {
        QDir dir(m_calls);
        for (const QString& name : dir.entryList(QDir::Files))
            dir.remove(name);
    }

private:
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    void set(const char* name, const QByteArray& value)
    {
        if (!m_saved.contains(name))
            m_saved.insert(name, qEnvironmentVariableIsSet(name) ? qgetenv(name) : QByteArray());
        if (value.isNull())
            qunsetenv(name);
        else
            qputenv(name, value);
    }

    QTemporaryDir m_dir;
    QString m_calls;
    QHash<QByteArray, QByteArray> m_saved;
};
