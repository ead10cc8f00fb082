#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QStringList>
#include <QTemporaryDir>
#include <QUrl>
#include <QUrlQuery>

// A temporary desktop: a folder with bin/, config/ and data/applications/, put first on PATH and
// named by the XDG variables (and cache/, for XDG_CACHE_HOME), with no desktop session, browser or mail variable to fall back on.
// Every variable it sets is restored when it goes.
class TemporaryDesktop {
public:
    TemporaryDesktop()
    {
        const QString root = m_dir.path();
        for (const char* sub : {"bin", "config", "data/applications"})
            QDir(root).mkpath(QLatin1String(sub));
        set("PATH", root.toUtf8() + "/bin:" + qgetenv("PATH"));
        set("XDG_CONFIG_HOME", root.toUtf8() + "/config");
        set("XDG_CONFIG_DIRS", root.toUtf8() + "/config");
        set("XDG_DATA_HOME", root.toUtf8() + "/data");
        set("XDG_DATA_DIRS", root.toUtf8() + "/data");
        set("XDG_CACHE_HOME", root.toUtf8() + "/cache");  // where mailed files are kept
        set("WAYLAND_DISPLAY", "vq-test");  // the tools only look for handlers with a display
        set("BROWSER", "false");            // no browser fallback
        set("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + root.toUtf8() + "/no-bus");  // no desktop session to ask
        for (const char* name : {"XDG_CURRENT_DESKTOP", "DESKTOP_SESSION", "KDE_FULL_SESSION", "KDE_SESSION_VERSION",
                                 "GNOME_DESKTOP_SESSION_ID", "MATE_DESKTOP_SESSION_ID", "MAILER", "XDG_UTILS_DEBUG_LEVEL"})
            set(name, QByteArray());
    }
    ~TemporaryDesktop()
    {
        for (auto it = m_saved.cbegin(); it != m_saved.cend(); ++it) {
            if (it.value().isNull())
                qunsetenv(it.key().constData());
            else
                qputenv(it.key().constData(), it.value());
        }
    }
    TemporaryDesktop(const TemporaryDesktop&) = delete;
    TemporaryDesktop& operator=(const TemporaryDesktop&) = delete;

protected:
    QString root() const { return m_dir.path(); }
    static void write(const QString& path, const QByteArray& bytes)
    {
        QFile f(path);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
    }
    // A program on the desktop's PATH.
    void writeProgram(const QString& name, const QByteArray& script) const
    {
        const QString path = root() + QStringLiteral("/bin/") + name;
        write(path, script);
        QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ExeOwner);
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

private:
    QTemporaryDir m_dir;
    QHash<QByteArray, QByteArray> m_saved;
};

// A temporary desktop whose handler for one URL scheme ("mailto", "tel") or one file type
// ("text/plain") is a script on PATH that records each URL it is given, as xdg-open and
// xdg-email find it through the XDG folders.
class RecordingDesktopHandler : public TemporaryDesktop {
public:
    explicit RecordingDesktopHandler(const QString& scheme, bool installed = true)
    {
        m_record = root() + QStringLiteral("/record.txt");
        const QByteArray type = scheme.contains(QLatin1Char('/')) ? scheme.toUtf8() : "x-scheme-handler/" + scheme.toUtf8();
        if (!installed)
            return;
        writeProgram(QStringLiteral("vq-recording-handler"),
                     "#!/bin/sh\nprintf '%s\\n' \"$1\" >> '" + m_record.toUtf8() + "'\n");
        write(root() + QStringLiteral("/data/applications/vq-recording-handler.desktop"),
              "[Desktop Entry]\nType=Application\nName=Recorder\nExec=vq-recording-handler %u\n"
              "MimeType=" + type + ";\n");
        write(root() + QStringLiteral("/config/mimeapps.list"),
              "[Default Applications]\n" + type + "=vq-recording-handler.desktop\n");
    }

    // The URLs the handler received, in order.
    QStringList urls() const
    {
        QFile f(m_record);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }

private:
    QString m_record;
};

// A mailto: URL as the mail program receives it from xdg-email.
struct RecordedMail {
    QStringList to;
    QString subject;
    QString body;
    QStringList attachments;

    static RecordedMail fromUrl(const QString& url)
    {
        const QUrl u(url);
        const QUrlQuery q(u);
        RecordedMail mail;
        if (!u.path().isEmpty())
            mail.to << u.path(QUrl::FullyDecoded);
        mail.to << q.allQueryItemValues(QStringLiteral("to"), QUrl::FullyDecoded);
        mail.subject = q.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded);
        mail.body = q.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded);
        mail.attachments = q.allQueryItemValues(QStringLiteral("attach"), QUrl::FullyDecoded);
        return mail;
    }
};
