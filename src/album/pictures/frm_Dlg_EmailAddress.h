#pragma once

// `frm_Dlg_EmailAddress` ("Email This Page ..."): mails the page on show. The user picks
// recipients from the address book, pictures of the page with a format for each, and whether
// the page attachment, the whole page TIFF, the pictures' annotations and the page remarks go
// with it. Send composes the mail and hands it to the desktop's mail program; the dialog stays
// open for another send until Exit, Esc or the close box.

#include <functional>

#include <QDialog>
#include <QList>
#include <QString>

#include "core/Reminders.h"

class PageAttachments;
class PageDetails;
class PictureBox;
class QCheckBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class frm_Dlg_AttachPictureOptions;
struct MailDraft;
namespace dao {
class Database;
}

// What a page mail is made from; none of it is owned.
struct PageMailSources {
    QString pageKey;     // the page model's key
    QString pageTiff;    // `mstrTempTiffFile`, the page with all its pictures
    QString tempFolder;  // where the files to attach are written
    dao::Database* album = nullptr;
    PageAttachments* attachments = nullptr;
    // Hands the mail to the mail program (the main window's `Send_Mail`) without waiting; the
    // second argument learns whether the mail program took it.
    std::function<bool(const MailDraft&, std::function<void(bool taken)>)> send;
};

class frm_Dlg_EmailAddress : public QDialog {
    Q_OBJECT
public:
    frm_Dlg_EmailAddress(PageMailSources sources, bool hasWriteUp, QWidget* parent = nullptr);
    ~frm_Dlg_EmailAddress() override;

    short miAddressLV_NCols = 4;
    short miAddressLV_SortCol = 3;
    short miPicLV_NCols = 6;
    short miPicLV_SortCol = 4;
    QString mstrPageTitle;
    QString mstrRemarksAboutPage;

    PictureBox* picLogo;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* Label5;
    QLabel* Label6;
    QTreeWidget* ListViewSelectFrom;
    QTreeWidget* ListViewSelected;
    QTreeWidget* ListViewPicFrom;
    QTreeWidget* ListViewPicSelected;
    QPushButton* CmdSelect;
    QPushButton* CmdUnSelect;
    QPushButton* CmdPicSelect;
    QPushButton* CmdPicUnSelect;
    QCheckBox* CheckAttachWriteUp;
    QCheckBox* CheckAddRemarksToBodyText;
    QCheckBox* CheckBurnAnnotations;
    QCheckBox* CheckAttachTiff;
    QPushButton* cmdSend;
    QPushButton* cmdExit;

    // Rows 1 to count of the reminder list, and the page's picture rows in page order.
    void Fill_Address_List(const QList<ReminderRow>& rows, short count);
    void Fill_Picture_List(const PageDetails& details);

    // The format of the selected picture of the left list, asked in the options dialog.
    bool Ask_Attach_Option();
    // The mail as Send composes it; the files to attach are written into the temp folder.
    MailDraft Compose_Page_Mail();
    void Send_Page_Email();

    // The options dialog, once a picture has been chosen.
    frm_Dlg_AttachPictureOptions* Options() const { return m_options; }

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void createControls();
    void connectSignals();
    void Attach_Page_Attachment(MailDraft& mail);
    void Attach_Selected_Pictures(MailDraft& mail);
    void Attach_Picture(MailDraft& mail, const QTreeWidgetItem* item);
    void Attach_Full_Page(MailDraft& mail);

    PageMailSources m;
    frm_Dlg_AttachPictureOptions* m_options = nullptr;
};

// The number of the trailing digits of a text ("Pic12" gives 12); -1 when there are none.
short Picture_Number_Of(const QString& text);

// Writes picture `PicNo` of the page TIFF as a BMP or JPEG file (by the path's extension), with
// its annotations drawn on a copy when `BurnInAnnotations`; the page itself is not touched.
bool WriteEmail_SavePictureAsJpgOrBmp(const QString& pageTiff, const QString& FullPath, short PicNo,
                                      bool BurnInAnnotations);

// A file name a mail can carry: the name with path separators, quotes, commas, wildcards and
// control characters made "_"; "" when nothing is left.
QString Mail_File_Name(const QString& name);

// The album window's "MAIL01B": fills the dialog from the page and the address book and shows it
// until the user leaves it; `setComments` writes the status panel "Comments" ("Email written"
// once the mail program has taken a mail, nothing when none was).
void Email_This_Page(PageMailSources sources, const PageDetails& details, const QString& title,
                     const QString& remarks, QWidget* parent, const std::function<void(const QString&)>& setComments);
