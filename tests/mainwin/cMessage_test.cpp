/*
 * Checks the mail wrapper against a recording mail service, so no mail leaves the machine and each
 * call can be inspected. The tests hand the same session and message store to a cMessage, drive it
 * through sign-on, association, composing, sending and sign-off, and compare both its answers and
 * what the service recorded. A table covers right and wrong orders of these steps; the later tests
 * cover limits, text handling, the sign-on guard and the sending of a whole draft.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>

#include <QFile>

#include "mainwin/cMessage.h"
#include "support/RecordingMail.h"
#include "support/ScriptedMessages.h"
#include "support/TempDir.h"

namespace {

// The message store keeps the address of the session, so the session is declared first and
// outlives it.
struct MailFixture : ::testing::Test {
    RecordingMailService session;
    MailMessages messages{&session};
    TempDir tmp;

    // Hands over both controls, which a cMessage needs before sign-on can succeed. Doing it again
    // on an associated message breaks the association, as one row of the state table shows.
    void given(cMessage& m)
    {
        m.Set_objMAPISession(&session);
        m.Set_objMAPIMessages(&messages);
    }
    // Creates a real one-byte file in the temporary folder and returns its path, since attachments
    // are accepted only when the file exists.
    QString file(const QString& name)
    {
        QFile f(tmp.path(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
        return f.fileName();
    }
};

// Each step is "<operation><expected result>": + true, - false.
struct StateCase {
    const char* name;
    // Make the recording service refuse that operation for the whole case.
    bool failSignOn, failSend;
    QStringList steps;
    int mailsSent;
};

}  // namespace

TEST_F(MailFixture, StateTable)
{
    // The rows fix the order: sign-on needs the controls, Associate needs a sign-on, Compose needs
    // an association, and Send needs all of these. Recipients are accepted without a sign-on. In
    // the first row the second "off" expects false because the session has already ended.
    const StateCase cases[] = {
        {"in order", false, false, {"give", "on+", "assoc+", "compose+", "recip+", "attach+", "send+", "off+", "off-"}, 1},
        {"associate before sign-on", false, false, {"give", "assoc-", "compose-", "on+", "compose-", "assoc+", "compose+"}, 0},
        {"no controls", false, false, {"on-", "assoc-", "compose-", "recip-", "send-", "off-"}, 0},
        {"sign-on refused", true, false, {"give", "on-", "assoc-", "compose-", "recip+", "send-", "off-"}, 0},
        {"send refused", false, true, {"give", "on+", "assoc+", "compose+", "send-", "off+"}, 0},
        {"giving a control again unties", false, false, {"give", "on+", "assoc+", "give", "compose-", "assoc+", "compose+"}, 0},
        {"signed off before send", false, false, {"give", "on+", "assoc+", "compose+", "off+", "send-", "assoc-"}, 0},
        {"a second sign-on starts a new session", false, false, {"give", "on+", "assoc+", "on+", "compose-", "send-"}, 0},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The fixture's objects are assigned afresh, not replaced, so their addresses stay valid
        // for given. This clears the sent mails, the refusal flags and the recipients left by the
        // previous case.
        session = RecordingMailService{};
        session.failSignOn = c.failSignOn;
        session.failSend = c.failSend;
        messages = MailMessages(&session);
        cMessage m;
        const QString attachment = file("a.tif");
        // Maps each step's word to a call on this case's message. The lambdas hold references, so
        // the map must not outlive the loop pass.
        const std::map<QString, std::function<bool()>> ops = {
            {"give", [&] { given(m); return true; }},
            {"on", [&] { return m.SignOn(); }},
            {"off", [&] { return m.SignOff(); }},
            {"assoc", [&] { return m.Associate(); }},
            {"compose", [&] { return m.Compose(); }},
            {"recip", [&] { return m.RecipientAdd("Ann", "ann@example.org"); }},
            {"attach", [&] { return m.AttachmentAdd(attachment); }},
            {"send", [&] { return m.SendEmail(); }},
        };
        for (const QString& step : c.steps) {
            if (step == "give") {
                ops.at(step)();
                continue;
            }
            // Splits off the sign: "assoc-" becomes the operation "assoc" with the expected result
            // false.
            const QString op = step.chopped(1);
            EXPECT_EQ(ops.at(op)(), step.endsWith('+')) << step.toStdString();
        }
        EXPECT_EQ(session.sent.size(), c.mailsSent);
    }
}

// No length cut: a page title of up to 80 characters is mailed as it stands.
TEST_F(MailFixture, ASubjectOfAnyLengthIsTakenWhole)
{
    for (const int length : {75, 76, 80, 500}) {
        // The closing "z" marks the end of the text: length 75 gives 74 times "a" and then "z".
        const QString subject = QString(length - 1, 'a') + 'z';
        cMessage m;
        given(m);
        m.SignOn();
        m.Associate();
        m.Compose();
        m.SetMessageSubject(subject);
        EXPECT_EQ(m.MessageSubject(), subject);
        // Stops the test here on failure, because last() on an empty list of sent mails would be
        // invalid. The list grows over the loop, so the newest entry belongs to this length.
        ASSERT_TRUE(m.SendEmail());
        EXPECT_EQ(session.sent.last().subject, subject) << length;
        m.SignOff();
    }
}

// Indexes count from zero: with two recipients, 1 is the last valid one and 2 is refused for both
// changing and deleting.
TEST_F(MailFixture, RecipientAndAttachmentIndexesAreBounded)
{
    cMessage m;
    given(m);
    ASSERT_TRUE(m.RecipientAdd("Ann", "ann@example.org"));
    ASSERT_TRUE(m.RecipientAdd("Bo", "bo@example.org"));
    EXPECT_FALSE(m.RecipientModify(2, "X", "x@example.org"));
    EXPECT_FALSE(m.RecipientDelete(2));
    EXPECT_TRUE(m.RecipientModify(1, "Cy", "cy@example.org"));
    EXPECT_EQ(messages.Message().recipients.last().displayName, "Cy");
    EXPECT_TRUE(m.RecipientDelete(1));
    EXPECT_EQ(messages.RecipCount(), 1);

    const QString a = file("a.tif"), b = file("b.jpg");
    // An empty path, a missing file and a folder are each refused, and the count shows that none
    // left an entry behind.
    EXPECT_FALSE(m.AttachmentAdd(""));
    EXPECT_FALSE(m.AttachmentAdd(tmp.path("missing.tif")));
    EXPECT_FALSE(m.AttachmentAdd(tmp.path()));  // a folder is no file
    EXPECT_EQ(messages.AttachmentCount(), 0);
    ASSERT_TRUE(m.AttachmentAdd(a));
    EXPECT_FALSE(m.AttachmentModify(1, b));
    // The index is valid here, so the refusal comes from the missing file alone.
    EXPECT_FALSE(m.AttachmentModify(0, tmp.path("missing.tif")));
    EXPECT_TRUE(m.AttachmentModify(0, b));
    EXPECT_EQ(messages.Message().attachments, QStringList{b});
    EXPECT_FALSE(m.AttachmentDelete(1));
    EXPECT_TRUE(m.AttachmentDelete(0));
    EXPECT_EQ(messages.AttachmentCount(), 0);
}

// Two texts are kept. Appending feeds both, setting the message text replaces only the body that
// will be mailed, and Clear empties both.
TEST_F(MailFixture, AppendedTextAndClear)
{
    cMessage m;
    given(m);
    m.MessageAppend("one ");
    m.MessageAppend("two");
    EXPECT_EQ(m.MessageText(), "one two");
    EXPECT_EQ(m.FileMsgText(), "one two");
    m.SetMessageText("other");
    EXPECT_EQ(m.FileMsgText(), "one two");
    EXPECT_EQ(messages.Message().body, "other");
    m.Clear();
    EXPECT_EQ(m.MessageText(), "");
    EXPECT_EQ(m.FileMsgText(), "");
    EXPECT_EQ(messages.Message().body, "");
}

TEST_F(MailFixture, SignOnGuardSignsOffWhenTheRoutineEndsEarly)
{
    cMessage m;
    given(m);
    try {
        // The guard must be a named object inside the try block: its destructor runs while the
        // exception unwinds, so the sign-off is already done when the checks after the catch are
        // reached.
        const cMessageSignOn signOn(m);
        EXPECT_TRUE(signOn.SignedOn());
        throw std::runtime_error("mail routine failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_FALSE(m.SignedOn());
    EXPECT_EQ(session.calls, QStringList({"SignOn", "SignOff"}));
    EXPECT_EQ(session.SessionID(), 0);
}

TEST_F(MailFixture, DraftIsComposedInOrderAndSignedOff)
{
    ScriptedMessages boxes;
    const QString a = file("a.tif");
    // One of the two attachments does not exist. The draft is still sent with the other one and
    // without a message box, and the body pieces are joined with nothing added between them.
    MailDraft draft{{{"Ann Lee", "ann@example.org"}}, {a, tmp.path("gone.tif")}, "Hello", {"To: Ann Lee", "\r\n\r\n", "Me"}};
    ASSERT_TRUE(Send_Mail_Draft(session, messages, draft));
    ASSERT_EQ(session.sent.size(), 1);
    const MailMessage& sent = session.sent[0];
    ASSERT_EQ(sent.recipients.size(), 1);
    EXPECT_EQ(MailboxText(sent.recipients[0]), "Ann Lee <ann@example.org>");
    EXPECT_EQ(sent.attachments, QStringList{a});
    EXPECT_EQ(sent.subject, "Hello");
    EXPECT_EQ(sent.body, "To: Ann Lee\r\n\r\nMe");
    EXPECT_EQ(session.calls, QStringList({"SignOn", "Send", "SignOff"}));
    EXPECT_TRUE(boxes.asked.empty());
}

TEST_F(MailFixture, RefusedSendTellsTheUserAndStillSignsOff)
{
    ScriptedMessages boxes;
    session.failSend = true;
    EXPECT_FALSE(Send_Mail_Draft(session, messages, MailDraft{{{"Ann", "ann@example.org"}}, {}, "Hi", {"x"}}));
    ASSERT_EQ(boxes.asked.size(), 1u);
    EXPECT_EQ(boxes.asked[0].prompt, "Could not start the mail program !! \r\n\r\nThe mail program could not be started.");
    EXPECT_EQ(boxes.asked[0].buttonOption, 16);
    EXPECT_EQ(boxes.asked[0].caption, "EMAIL");
    // The sign-off follows the failed send, so a refusal leaves no open session.
    EXPECT_EQ(session.calls, QStringList({"SignOn", "Send", "SignOff"}));
}
