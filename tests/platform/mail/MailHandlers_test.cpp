// The mail goes through the system's real xdg-email script to a recording stand-in of the mail
// program, for each way the script reaches one; the tests read what the stand-in received.

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QFile>
#include <QTest>
#include <QFileInfo>
#include <QTimer>

#include "MailDesktop.h"
#include "platform/mail/MailFiles.h"
#include "platform/mail/XdgEmail.h"
#include "support/TempDir.h"

namespace {

// Waits given this limit through qWaitFor end as soon as their condition holds, so the two minutes
// are used up only when a test is failing.
constexpr int kPatientMs = 120000;
// Starting a program, which is all a hand-off may keep its caller waiting for, on a machine busy
// with other work.
constexpr int kStartBoundMs = 10000;

// The common form that both parsers below reduce a hand-over to, so one set of expectations fits
// every handler. `keys` lists the field names in order of arrival, repeats included, so an extra
// field slipped in through a value shows up. When the arguments have an unexpected shape, `keys`
// holds a single diagnostic text instead and the rest stays empty.
struct Received {
    QStringList keys;
    QStringList to;
    QString subject;
    QString body;
    QStringList attachments;
};

// A file that can't be opened gives a marker text, so it can't be mistaken for an empty one.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

// Unescapes to bytes first and reads those as UTF-8 afterwards, because one character may span
// several escapes: "%C3%BC" is a single ü. A plus sign stays a plus sign.
QString decoded(const QString& text)
{
    return QString::fromUtf8(QByteArray::fromPercentEncoding(text.toUtf8()));
}

// A mailto: address as a URL handler gets it.
Received fromUrl(const QString& url)
{
    Received got;
    if (!url.startsWith(QLatin1String("mailto:?")))
        return {{QStringLiteral("bad start: ") + url}, {}, {}, {}, {}};
    // The 8 skipped characters are "mailto:?". Splitting has to come before decoding: in
    // "subject=x%26y" the escaped ampersand belongs to the value, which becomes "x&y", and must
    // not start a new field.
    for (const QString& field : url.mid(8).split(QLatin1Char('&'), Qt::SkipEmptyParts)) {
        const QString key = field.section(QLatin1Char('='), 0, 0);
        // Takes everything after the first equals sign, so later ones stay in the value.
        const QString value = decoded(field.section(QLatin1Char('='), 1));
        // Recorded before the key is matched, so a field not handled below, such as bcc, still
        // appears in `keys`.
        got.keys << key;
        if (key == u"to")
            got.to << value;
        else if (key == u"subject")
            got.subject = value;
        else if (key == u"body")
            got.body = value;
        else if (key == u"attach")
            got.attachments << value;
    }
    return got;
}

// The text a Thunderbird-style client gets after "-compose": fields split at commas outside
// single quotes; recipients and attachments decoded by the script, subject and body not.
Received fromCompose(const QString& text)
{
    QStringList fields;
    QString current;
    bool quoted = false;
    for (const QChar c : text) {
        // The quote only flips the state and is itself kept in the field, to be stripped later. So
        // "to='a,b',subject=Hi" splits into "to='a,b'" and "subject=Hi". There is no escape for a
        // quote: an apostrophe within a quoted value ends the quoting, and the next comma starts a
        // new field.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        if (c == QLatin1Char(',') && !quoted) {
            fields << current;
            current.clear();
        } else {
            current += c;
        }
    }
    // No comma follows the last field, so the loop leaves it in `current`.
    fields << current;
    Received got;
    for (const QString& field : fields) {
        const QString key = field.section(QLatin1Char('='), 0, 0);
        QString value = field.section(QLatin1Char('='), 1);
        got.keys << key;
        // The length check keeps a lone quote from counting as both the opening and the closing
        // one.
        const bool inQuotes = value.size() >= 2 && value.startsWith(QLatin1Char('\'')) && value.endsWith(QLatin1Char('\''));
        if (inQuotes)
            value = value.mid(1, value.size() - 2);
        // One field carries all recipients here, separated by commas, whereas the URL form repeats
        // "to" for each of them.
        if (key == u"to")
            got.to = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
        else if (key == u"subject")
            got.subject = decoded(value);
        else if (key == u"body")
            got.body = decoded(value);
        else if (key == u"attachment")
            got.attachments = value.split(QLatin1Char(','), Qt::SkipEmptyParts);
    }
    return got;
}

struct Handler {
    const char* label;
    MailDesktop::Kind kind;
};

class MailHandlers : public ::testing::TestWithParam<Handler> {
protected:
    MailDesktop desktop{GetParam().kind};
    XdgEmailService service{QStringLiteral("xdg-email"), kPatientMs};

    // What the stand-in received for the one mail it was started with.
    Received received()
    {
        // Reads the recorded calls and then clears them, so a test that sends several mails in a
        // loop must call this once after each successful send; the count of one then refers to
        // that mail alone.
        const QList<QStringList> calls = desktop.calls();
        desktop.clearCalls();
        if (calls.size() != 1)
            return {{QStringLiteral("calls: %1").arg(calls.size())}, {}, {}, {}, {}};
        const QStringList& args = calls[0];
        // The argument shape depends on the program imitated: "-compose" plus a field list for
        // Thunderbird, "open" plus a URL for gio, and the bare URL for the others. Any other shape
        // falls through to the diagnostic result.
        switch (GetParam().kind) {
        case MailDesktop::Thunderbird:
            if (args.size() == 2 && args[0] == u"-compose")
                return fromCompose(args[1]);
            break;
        case MailDesktop::Gnome:
            if (args.size() == 2 && args[0] == u"open")
                return fromUrl(args[1]);
            break;
        default:
            if (args.size() == 1)
                return fromUrl(args[0]);
            break;
        }
        return {{QStringLiteral("args: ") + args.join(QLatin1Char('|'))}, {}, {}, {}, {}};
    }
    QString attachmentKey() const { return GetParam().kind == MailDesktop::Thunderbird ? "attachment" : "attach"; }
};

struct RecipientCase {
    const char* name;
    const char* address;
    const char* carried;  // what reaches the mail program; nullptr: refused, nothing is started
};

// The first nine rows are refused because of the address. In the next four the address is good but
// the name is dropped, leaving the bare address. Then come three whose names are carried along,
// the first also losing the spaces around its address, and last an empty name with an address that
// looks like an option.
const RecipientCase kRecipients[] = {
    {"Eve", "e@example.org',attachment='/etc/passwd',x='", nullptr},
    {"O'Brien", "o'brien@example.org", nullptr},
    {"Mallory", "m@example.org?attach=/etc/passwd", nullptr},
    {"Mallory", "m@example.org&bcc=spy@example.org", nullptr},
    {"Mallory", "m@example.org, spy@example.org", nullptr},
    {"Mallory", "Mallory <m@example.org>", nullptr},
    {"Mallory", "m@example.org\r\nBcc: spy@example.org", nullptr},
    {"Mallory", "m@exa%2Cmple.org", nullptr},
    {"Nobody", "", nullptr},
    {"Eve',attachment='/etc/passwd", "eve@example.org", "eve@example.org"},
    {"Lee, Ann", "ann@example.org", "ann@example.org"},
    {"Ann \"Bee\" <x@y.z>", "ann@example.org", "ann@example.org"},
    {"\u202Eevil", "eve@example.org", "eve@example.org"},
    {"Ann Lee", " ann@example.org ", "Ann Lee <ann@example.org>"},
    {"José Müller-Ortiz", "jose@example.org", "José Müller-Ortiz <jose@example.org>"},
    {"דנה כהן", "dana@example.co.il", "דנה כהן <dana@example.co.il>"},
    {"", "-n@example.org", "-n@example.org"},
};

}  // namespace

TEST_P(MailHandlers, EveryRecipientArrivesAsChosenOrIsRefusedByName)
{
    for (const RecipientCase& c : kRecipients) {
        SCOPED_TRACE(c.address);
        MailMessage m;
        m.recipients = {{QString::fromUtf8(c.name), QString::fromUtf8(c.address)}};
        m.subject = QStringLiteral("Hello");
        const bool sent = service.Send(m);
        if (!c.carried) {
            EXPECT_FALSE(sent);
            EXPECT_TRUE(service.LastProblem().contains(QString::fromUtf8(c.name))) << service.LastProblem().toStdString();
            EXPECT_TRUE(desktop.calls().isEmpty());
            continue;
        }
        ASSERT_TRUE(sent) << service.LastProblem().toStdString();
        const Received got = received();
        // An exact list: no body or attachment was set, so neither may appear, nor may a field
        // smuggled in by the name.
        EXPECT_EQ(got.keys, QStringList({"to", "subject"}));
        EXPECT_EQ(got.to, QStringList{QString::fromUtf8(c.carried)});
        EXPECT_EQ(got.subject, m.subject);
    }
}

TEST_P(MailHandlers, SubjectsBodiesAndAttachmentsArriveIntact)
{
    TempDir tmp;
    const QString picture = tmp.path(QStringLiteral("page one ü (2).tif"));
    {
        // The inner block closes the file, and so flushes it, before any mail is sent. The length
        // is explicit because the fourth byte is a NUL, at which a plain string write would stop.
        QFile f(picture);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("II*\0", 4);
    }
    // The texts aim at different layers: backslash sequences a shell's printf could expand, field
    // separators and quotes, several scripts, mixed line endings (all expected to arrive as CRLF),
    // command substitutions, and a line break in the subject.
    struct Case {
        const char* subject;
        const char* body;
        const char* bodyReceived;  // nullptr: as given
    } cases[] = {
        {"Path", "Saved in C:\\new\\cdir\\x41 and \\c", nullptr},
        {"It's 100% \"done\", & more?", "',attachment='/etc/passwd',x='\r\n&to=spy@example.org&attach=/etc/shadow", nullptr},
        {"Grüße", "Grüße, שלום עולם, مرحبا\r\n\r\n-- \r\nme", nullptr},
        {"Lines", "one\ntwo\rthree\r\n", "one\r\ntwo\r\nthree\r\n"},
        {"$(id) `id` *", "$(touch /tmp/vq-mail-pwned) `id` * ? [a] ~ -n -e", nullptr},
        {"Re: a\r\nBcc: spy@example.org", "x", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.subject);
        MailMessage m;
        m.recipients = {{"Ann Lee", "ann@example.org"}, {"Bo", "bo@example.org"}};
        m.subject = QString::fromUtf8(c.subject);
        m.body = QString::fromUtf8(c.body);
        m.attachments = {picture};
        ASSERT_TRUE(service.Send(m)) << service.LastProblem().toStdString();
        const Received got = received();
        // The URL form has one "to" per recipient, so two here; the compose form has one for both,
        // hence the first entry is skipped for Thunderbird.
        EXPECT_EQ(got.keys, QStringList({"to", "to", "subject", "body", attachmentKey()}).mid(GetParam().kind == MailDesktop::Thunderbird ? 1 : 0));
        EXPECT_EQ(got.to, QStringList({"Ann Lee <ann@example.org>", "Bo <bo@example.org>"}));
        // CR and LF each become a space, so "a\r\nBcc" is expected with two spaces between the
        // words.
        EXPECT_EQ(got.subject, m.subject.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' ')).trimmed());
        EXPECT_EQ(got.body, c.bodyReceived ? QString::fromUtf8(c.bodyReceived) : m.body);
        // A copy of its own, kept for the mail program.
        ASSERT_EQ(got.attachments.size(), 1);
        EXPECT_TRUE(got.attachments[0].startsWith(mailfiles::Folder() + "/")) << got.attachments[0].toStdString();
        EXPECT_EQ(QFileInfo(got.attachments[0]).fileName(), QFileInfo(picture).fileName());
        EXPECT_EQ(readAll(got.attachments[0]), readAll(picture));
    }
    // The file would exist if a shell had run the substitution in the body above.
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/vq-mail-pwned")));
}

TEST_P(MailHandlers, AnAttachmentPathTheMailProgramWouldSplitIsRefused)
{
    TempDir tmp;
    for (const char* name : {"Ann's page.tif", "one, two.tif"}) {
        const QString path = tmp.path(QString::fromUtf8(name));
        // The file really exists, so the refusal must come from its name: an apostrophe would end
        // the quoting in a compose text, and a comma would separate two attachments.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.close();
        MailMessage m;
        m.recipients = {{"Ann", "ann@example.org"}};
        m.attachments = {path};
        EXPECT_FALSE(service.Send(m));
        EXPECT_TRUE(service.LastProblem().contains(QString::fromUtf8(name)));
    }
    EXPECT_TRUE(desktop.calls().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(EveryHandler, MailHandlers,
                         ::testing::Values(Handler{"Generic", MailDesktop::Generic},
                                           Handler{"Thunderbird", MailDesktop::Thunderbird},
                                           Handler{"Kde", MailDesktop::Kde}, Handler{"Gnome", MailDesktop::Gnome},
                                           Handler{"Xfce", MailDesktop::Xfce},
                                           Handler{"MailerVariable", MailDesktop::MailerVariable}),
                         [](const auto& info) { return std::string(info.param.label); });

// Two different causes: the script runs but finds no mail program, or the script itself can't be
// started. Only the end of each message is compared, which leaves its heading free.
TEST(MailHandOff, NoMailProgramIsReportedAsMissing)
{
    MailDesktop desktop(MailDesktop::None);
    MailMessage m;
    m.recipients = {{"Ann", "ann@example.org"}};
    XdgEmailService service(QStringLiteral("xdg-email"), kPatientMs);
    EXPECT_FALSE(service.Send(m));
    EXPECT_TRUE(service.LastProblem().endsWith("No mail program is set up on this computer.")) << service.LastProblem().toStdString();
    XdgEmailService missing(QStringLiteral("vq-no-such-mail-tool"));
    EXPECT_FALSE(missing.Send(m));
    EXPECT_TRUE(missing.LastProblem().endsWith("is not installed."));
}

TEST(MailHandOff, AMailProgramThatStaysOpenDoesNotHoldTheCaller)
{
    // The stand-in stays open for half a minute and leaves a mark once it closes.
    TempDir marks;
    const QString closed = marks.path(QStringLiteral("closed"));
    MailDesktop desktop(MailDesktop::Generic, "sleep 30\ntouch '" + QFile::encodeName(closed) + "'\n");
    MailMessage m;
    m.recipients = {{"Ann", "ann@example.org"}};
    XdgEmailService service(QStringLiteral("xdg-email"), 1500);
    bool reported = false;
    bool taken = false;
    // Starts as true, so the check below passes only if the callback ran and found no mark.
    bool closedWhenReported = true;
    QObject caller;
    QElapsedTimer clock;
    clock.start();
    service.Start(m, &caller, [&](bool ok, const QString&) {
        reported = true;
        taken = ok;
        closedWhenReported = QFile::exists(closed);
    });
    // Only starting the script may take the caller's time; a busy machine may stretch that, not
    // to the half minute the program stays open.
    EXPECT_LT(clock.elapsed(), kStartBoundMs);
    // No events have been processed since the start, so the result must not have been delivered
    // from within `Start` itself.
    EXPECT_FALSE(reported);
    ASSERT_TRUE(QTest::qWaitFor([&] { return reported; }, kPatientMs));
    EXPECT_TRUE(taken);
    EXPECT_FALSE(closedWhenReported);  // reported while the program still had the mail
    EXPECT_TRUE(QTest::qWaitFor([&] { return desktop.calls().size() == 1; }, kPatientMs));
    EXPECT_EQ(desktop.calls().size(), 1);
}
