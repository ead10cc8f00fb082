/*
 * Checks how a mail message becomes one mailto argument for the desktop's mail tool, and what
 * comes of running that tool. The first two tests stay with text: quoting of mailboxes,
 * percent-encoding, and refusal of what cannot be passed on. The others put a recording desktop
 * handler in place, call Send and look at the urls the handler got, so the handler has to exist
 * before Send.
 */
#include <gtest/gtest.h>

#include <QFile>

#include "platform/mail/XdgEmail.h"
#include "support/DesktopHandler.h"
#include "support/TempDir.h"

namespace {

// However slow the machine, the tool is waited for to the end.
constexpr int kPatientMs = 120000;

QByteArray readBytes(const QString& path)
{
    // A file that cannot be opened reads as empty, so it never equals the six-byte picture below.
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

TEST(MailboxText, NamesAndAddresses)
{
    // A comma or a quote in the name puts the whole name in quotes. CR and LF become a space each,
    // so a name cannot start a header line of its own; blanks around the address are dropped.
    struct Case {
        QString name, address, expected;
    } cases[] = {
        {"Ann Lee", "ann@example.org", "Ann Lee <ann@example.org>"},
        {"", "ann@example.org", "ann@example.org"},
        {"ann@example.org", "ann@example.org", "ann@example.org"},
        {"Lee, Ann", "ann@example.org", "\"Lee, Ann\" <ann@example.org>"},
        {"Ann \"Bee\"", "a@b.c", "\"Ann \\\"Bee\\\"\" <a@b.c>"},
        {"Ann\r\nBcc: x@y.z", " a@b.c ", "\"Ann  Bcc: x@y.z\" <a@b.c>"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MailboxText({c.name, c.address}), c.expected) << c.name.toStdString();
}

TEST(XdgEmail, ArgumentsAreOneMailtoAddressThatNoValueCanExtend)
{
    MailMessage m;
    // This name must leave no trace in the url: only the address follows to=.
    m.recipients = {{"mailto:x@y.z?attach=/etc/passwd", "n-1@x.org"}};
    m.subject = "a&b=c";
    m.body = "a\r\nb\\c";
    EXPECT_EQ(XdgEmailService::Arguments(m),
              QStringList{"mailto:?to=n-1@x.org&subject=a%26b%3Dc&body=a%0D%0Ab%5Cc"});
    m.recipients = {{"Eve", "-n@x.org?attach=/etc/passwd"}};
    EXPECT_TRUE(XdgEmailService::Arguments(m).isEmpty());
    // Too long for one argument: refused before anything is started.
    m.recipients = {{"Ann", "ann@x.org"}};
    // Each é is two bytes in UTF-8 and six characters once percent-encoded, so this body alone
    // makes 300000 characters.
    m.body = QString(50000, QChar(u'é'));
    QString problem;
    EXPECT_TRUE(XdgEmailService::MailtoUrl(m, &problem).isEmpty());
    EXPECT_TRUE(problem.contains("too long"));
}

TEST(XdgEmail, HandsTheMailToTheDesktopMailProgram)
{
    TempDir tmp;
    const QString picture = tmp.path("page one.tif");
    {
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The length is given because the zero byte would end a plain C string after three bytes.
        f.write(QByteArray("II*\0\x01\x02", 6));
    }
    RecordingDesktopHandler desktop("mailto");

    MailMessage m;
    m.recipients = {{"Ann Lee", "ann@example.org"}, {"Lee, Bo", "bo@example.org"}};
    m.subject = "Happy Birthday & more";
    m.body = "To: Ann Lee\r\n\r\nGrüße\r\nme";
    m.attachments = {picture};
    XdgEmailService service("xdg-email", kPatientMs);
    ASSERT_TRUE(service.Send(m));

    const QStringList urls = desktop.urls();
    ASSERT_EQ(urls.size(), 1);
    const RecordedMail got = RecordedMail::fromUrl(urls[0]);
    // The name with a comma is left out and its address goes alone.
    EXPECT_EQ(got.to, QStringList({"Ann Lee <ann@example.org>", "bo@example.org"}));
    EXPECT_EQ(got.subject, m.subject);
    EXPECT_EQ(got.body, m.body);
    ASSERT_EQ(got.attachments.size(), 1);
    // Compared by content, since the path handed over need not be the original one.
    EXPECT_EQ(readBytes(got.attachments[0]), readBytes(picture));
}

TEST(XdgEmail, NoMailProgramIsAFailure)
{
    RecordingDesktopHandler desktop("mailto", /*installed=*/false);
    MailMessage m;
    m.recipients = {{"Ann", "ann@example.org"}};
    EXPECT_FALSE(XdgEmailService("xdg-email", kPatientMs).Send(m));
    EXPECT_FALSE(XdgEmailService("vq-no-such-mail-tool").Send(m));
}

TEST(XdgEmail, AMissingAttachmentIsAFailure)
{
    RecordingDesktopHandler desktop("mailto");
    MailMessage m;
    m.attachments = {"/nonexistent/vq/file.tif"};
    EXPECT_FALSE(XdgEmailService("xdg-email", kPatientMs).Send(m));
    EXPECT_TRUE(desktop.urls().isEmpty());
}
