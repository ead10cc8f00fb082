#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>

#include "support/DesktopHandler.h"

// A temporary home whose mail program is a recording stand-in, reached the way the real
// xdg-email script reaches one for each kind of desktop. Each stand-in writes its arguments,
// NUL-separated, to a file of its own. Sets HOME as well while it lives.
class MailDesktop : public TemporaryDesktop {
public:
    enum Kind { Generic, Thunderbird, Kde, Gnome, Xfce, MailerVariable, None };

    // `then`: what the stand-in does after recording (a mail program that stays open sleeps).
    explicit MailDesktop(Kind kind, const QByteArray& then = {})
    {
        for (const char* sub : {"calls", "home"})
            QDir(root()).mkpath(QLatin1String(sub));
        m_calls = root() + QStringLiteral("/calls");
        const QByteArray record = "f=$(mktemp '" + m_calls.toUtf8() + "/call.XXXXXX')\n"
                                  "for a in \"$@\"; do printf '%s\\0' \"$a\"; done > \"$f\"\n" + then;
        auto standIn = [&](const QString& name, const QByteArray& body) { writeProgram(name, "#!/bin/sh\n" + body); };
        auto defaultHandler = [&](const QByteArray& desktopFile, const QByteArray& program) {
            write(root() + QStringLiteral("/data/applications/") + QString::fromUtf8(desktopFile),
                  "[Desktop Entry]\nType=Application\nName=Mail\nExec=" + program +
                      " %u\nMimeType=x-scheme-handler/mailto;\n");
            write(root() + QStringLiteral("/config/mimeapps.list"),
                  "[Default Applications]\nx-scheme-handler/mailto=" + desktopFile + "\n");
        };
        set("HOME", root().toUtf8() + "/home");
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
    QString m_calls;
};
