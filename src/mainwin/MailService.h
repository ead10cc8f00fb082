#pragma once

// The main window's mail service: the one place through which the album window and the
// address book send mail (a new message object per mail binds to it). Owned by `MDI_Project`.
// The mail part of the program fills in how a message reaches the desktop's mail program;
// until then nothing is sent and `Send` says so.

#include <QString>
#include <QStringList>

struct MailMessage {
    QStringList recipients;  // addresses, display names already joined in where wanted
    QString subject;
    QString body;
    QStringList attachments;  // file paths
};

class MailService {
public:
    virtual ~MailService() = default;
    // Hands the message to the mail program; false when it could not.
    virtual bool Send(const MailMessage& message);
};
