// Files handed to the mail program are copies in a per-user folder that outlive the caller; a
// start clears old ones. A mail program started for us outlives the program that started it.

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>

#include <ctime>

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>
#include <QUrl>

#include "MailDesktop.h"
#include "platform/mail/MailFiles.h"
#include "platform/mail/XdgEmail.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr int kPatientMs = 120000;

// XDG_CACHE_HOME set to a folder of the test while it lives.
class CacheHome {
public:
    CacheHome() : m_saved(qgetenv("XDG_CACHE_HOME")), m_wasSet(qEnvironmentVariableIsSet("XDG_CACHE_HOME"))
    {
        qputenv("XDG_CACHE_HOME", QFile::encodeName(m_dir.path("cache")));
    }
    ~CacheHome()
    {
        if (m_wasSet)
            qputenv("XDG_CACHE_HOME", m_saved);
        else
            qunsetenv("XDG_CACHE_HOME");
    }
    QString path(const QString& name) const { return m_dir.path(name); }

private:
    TempDir m_dir;
    QByteArray m_saved;
    bool m_wasSet;
};

void writeFile(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

int modeOf(const QString& path)
{
    struct stat st {};
    return ::lstat(QFile::encodeName(path).constData(), &st) == 0 ? int(st.st_mode & 07777) : -1;
}

// Sets a file's or folder's times `days` days back, without following a link.
void age(const QString& path, int days)
{
    const timespec when{std::time(nullptr) - days * 24 * 60 * 60, 0};
    const timespec times[2] = {when, when};
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, AT_SYMLINK_NOFOLLOW), 0);
}

}  // namespace

TEST(MailFiles, CopiesKeepTheirNamesAndBytesInAPrivateFolderAndOutliveTheOriginals)
{
    CacheHome cache;
    const QStringList originals = {cache.path("temp/Pic1.jpg"), cache.path("temp/Originals/Pic2/Pic1.jpg"),
                                   cache.path("temp/Page/Lake.tif")};
    for (qsizetype i = 0; i < originals.size(); ++i)
        writeFile(originals[i], "bytes of file " + QByteArray::number(i));
    QString problem;
    const std::optional<QStringList> copies = mailfiles::Keep(originals, &problem);
    ASSERT_TRUE(copies) << problem.toStdString();
    ASSERT_EQ(copies->size(), 3);
    QDir(cache.path("temp")).removeRecursively();  // the window's temp folder goes

    EXPECT_EQ(mailfiles::Folder(), cache.path("cache/Vorlique/mail"));
    EXPECT_EQ(modeOf(mailfiles::Folder()), 0700);
    for (qsizetype i = 0; i < copies->size(); ++i) {
        const QString& copy = copies->at(i);
        EXPECT_TRUE(copy.startsWith(mailfiles::Folder() + "/mail-")) << copy.toStdString();
        EXPECT_EQ(QFileInfo(copy).fileName(), QFileInfo(originals[i]).fileName());
        EXPECT_EQ(readAll(copy), "bytes of file " + QByteArray::number(i));
        EXPECT_EQ(modeOf(copy), 0600);
    }
    EXPECT_NE(copies->at(0), copies->at(1));
    EXPECT_EQ(modeOf(QFileInfo(copies->at(0)).path()), 0700);

    // A second mail gets a folder of its own.
    const std::optional<QStringList> again = mailfiles::Keep({copies->at(2)});
    ASSERT_TRUE(again);
    EXPECT_NE(QFileInfo(again->at(0)).path(), QFileInfo(copies->at(2)).path());
}

TEST(MailFiles, ALinkOrAnotherFolderAtThePlaceIsNeverWrittenThrough)
{
    CacheHome cache;
    writeFile(cache.path("Pic1.jpg"), "picture");
    QDir().mkpath(cache.path("elsewhere"));
    QDir().mkpath(cache.path("cache/Vorlique"));
    ASSERT_TRUE(QFile::link(cache.path("elsewhere"), mailfiles::Folder()));
    QString problem;
    EXPECT_FALSE(mailfiles::Keep({cache.path("Pic1.jpg")}, &problem));
    EXPECT_FALSE(problem.isEmpty());
    EXPECT_TRUE(QDir(cache.path("elsewhere")).isEmpty());
    EXPECT_EQ(mailfiles::Clear_Older_Than(0), 0);
    EXPECT_TRUE(QFileInfo(mailfiles::Folder()).isSymLink());

    // A file that cannot be copied leaves nothing behind.
    QFile::remove(mailfiles::Folder());
    EXPECT_FALSE(mailfiles::Keep({cache.path("Pic1.jpg"), cache.path("gone.jpg")}, &problem));
    EXPECT_TRUE(problem.contains("gone.jpg")) << problem.toStdString();
    EXPECT_TRUE(QDir(mailfiles::Folder()).isEmpty());
}

TEST(MailFiles, MailsOlderThanAWeekAreClearedAndLinksInsideAreNotFollowed)
{
    CacheHome cache;
    writeFile(cache.path("outside/keep.txt"), "keep");
    writeFile(cache.path("Pic1.jpg"), "picture");
    const auto mailOf = [&](int days) {
        const std::optional<QStringList> copies = mailfiles::Keep({cache.path("Pic1.jpg")});
        const QString folder = copies ? QFileInfo(copies->at(0)).path() : QString();
        if (!folder.isEmpty()) {
            age(copies->at(0), days);
            age(folder, days);
        }
        return folder;
    };
    const QString fresh = mailOf(0), lastWeek = mailOf(6), old = mailOf(8);
    ASSERT_FALSE(fresh.isEmpty() || lastWeek.isEmpty() || old.isEmpty());
    ASSERT_TRUE(QFile::link(cache.path("outside"), old + "/link"));
    age(old, 8);
    const QString oldLink = mailfiles::Folder() + "/mail-link";
    ASSERT_TRUE(QFile::link(cache.path("outside"), oldLink));
    age(oldLink, 30);

    EXPECT_EQ(mailfiles::Clear_Older_Than(mailfiles::kKeepDays), 2);
    EXPECT_TRUE(QFileInfo::exists(fresh));
    EXPECT_TRUE(QFileInfo::exists(lastWeek));
    EXPECT_FALSE(QFileInfo::exists(old));
    EXPECT_FALSE(QFileInfo(oldLink).isSymLink());
    EXPECT_EQ(readAll(cache.path("outside/keep.txt")), "keep");
}

// The mail program gets the copies; when none takes the mail, they go at once.
TEST(MailFiles, TheMailProgramGetsCopiesAndAFailedHandOverLeavesNone)
{
    CacheHome cache;
    writeFile(cache.path("temp/Pic1.jpg"), "picture");
    MailMessage m;
    m.recipients = {{"Ann", "ann@example.org"}};
    m.attachments = {cache.path("temp/Pic1.jpg")};
    {
        MailDesktop desktop(MailDesktop::Generic);
        XdgEmailService service(QStringLiteral("xdg-email"), kPatientMs);
        ASSERT_TRUE(service.Send(m)) << service.LastProblem().toStdString();
        ASSERT_EQ(desktop.calls().size(), 1);
        const QString url = desktop.calls()[0].value(0);
        const QString handed = QUrl::fromPercentEncoding(url.section("attach=", 1).toUtf8());
        EXPECT_TRUE(handed.startsWith(mailfiles::Folder() + "/mail-")) << url.toStdString();
        EXPECT_EQ(readAll(handed), "picture");
    }
    MailDesktop none(MailDesktop::None);
    XdgEmailService service(QStringLiteral("xdg-email"), kPatientMs);
    const int before = int(QDir(mailfiles::Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size());
    EXPECT_FALSE(service.Send(m));
    EXPECT_EQ(QDir(mailfiles::Folder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).size(), before);
}

// A failed hand-off says why in a few plain words, headed by what was tried, and logs what
// failed but nothing of the mail.
TEST(MailFiles, AFailedHandOffNamesItsCauseAndLogsNothingOfTheMail)
{
    CacheHome cache;
    writeFile(cache.path("temp/Pic1.jpg"), "picture");
    MailMessage m;
    m.recipients = {{"Ann Lee", "ann.lee@example.org"}};
    m.subject = "Our secret plans";
    m.body = "To: Ann Lee\r\n\r\nKim Doe\r\n12 Hidden Lane\r\nPhone 555-0199";
    m.attachments = {cache.path("temp/Pic1.jpg")};
    MailDesktop none(MailDesktop::None);
    LogCapture log;
    XdgEmailService service(QStringLiteral("xdg-email"), kPatientMs);
    EXPECT_FALSE(service.Send(m));
    EXPECT_EQ(service.LastProblem(), "Could not start the mail program !! \r\n\r\nNo mail program is set up on this computer.");
    EXPECT_TRUE(log.logged("xdg-email ended with code 3")) << log.lines.join('\n').toStdString();
    for (const char* secret : {"ann.lee", "secret", "Hidden", "555", "Pic1", "Kim"})
        EXPECT_FALSE(log.logged(secret) || log.logged(QUrl::toPercentEncoding(secret))) << secret;

    XdgEmailService missing(QStringLiteral("vq-no-such-mail-tool"));
    EXPECT_FALSE(missing.Send(m));
    EXPECT_EQ(missing.LastProblem(),
              "Could not start the mail program !! \r\n\r\nxdg-email, which hands mails to the mail program, is not installed.");
}

// Run twice: as the test, which starts itself again as the caller and lets the mail program go
// on only once that caller has ended; and as that caller, which hands one mail over and ends.
TEST(MailProgramLife, AMailProgramThatWritesAfterItsCallerEndedLivesOn)
{
    if (qEnvironmentVariableIsSet("VQ_MAIL_CALLER")) {
        MailMessage m;
        m.recipients = {{"Ann", "ann@example.org"}};
        XdgEmailService service(QStringLiteral("xdg-email"), 500);
        QEventLoop loop;
        bool taken = false;
        service.Start(m, &loop, [&](bool ok, const QString&) {
            taken = ok;
            loop.quit();
        });
        loop.exec();
        EXPECT_TRUE(taken);
        return;
    }
    // The stand-in writes with a program that fails on a broken pipe, where the shell's own echo
    // would not say so when the signal is ignored.
    TempDir tmp;
    const QByteArray go = QFile::encodeName(tmp.path("go")), lived = QFile::encodeName(tmp.path("lived"));
    MailDesktop desktop(MailDesktop::Generic,
                        "while [ ! -e '" + go + "' ]; do sleep 0.1; done\n"
                        "i=0; while [ $i -lt 20 ]; do /bin/echo 'mail program: still writing' >&2 || exit 9; i=$((i+1)); done\n"
                        "echo lived > '" + lived + "'\n");
    QProcess caller;
    caller.setProcessChannelMode(QProcess::MergedChannels);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("VQ_MAIL_CALLER", "1");
    caller.setProcessEnvironment(env);
    caller.start(QCoreApplication::applicationFilePath(),
                 {"--gtest_filter=MailProgramLife.AMailProgramThatWritesAfterItsCallerEndedLivesOn"});
    ASSERT_TRUE(caller.waitForFinished(kPatientMs));
    ASSERT_EQ(caller.exitCode(), 0) << caller.readAll().toStdString();
    // The caller may have ended before xdg-email found the mail program: it goes on alone.
    QTest::qWaitFor([&] { return desktop.calls().size() == 1; }, kPatientMs);
    ASSERT_EQ(desktop.calls().size(), 1);

    QFile(QFile::decodeName(go)).open(QIODevice::WriteOnly);
    QTest::qWaitFor([&] { return QFile::exists(QFile::decodeName(lived)); }, kPatientMs);
    EXPECT_TRUE(QFile::exists(QFile::decodeName(lived)));
}
