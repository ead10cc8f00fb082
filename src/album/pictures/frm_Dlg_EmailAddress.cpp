/*
 * Lets the user compose an email about one album page and passes it on to a send callback. Two
 * pairs of lists hold the state: rows move from the left list to the right one, and composing
 * reads the right lists, the check boxes and hidden row columns afresh on every Send.
 * Email_This_Page drives it: it wraps the callback, builds the dialog, sets title and remarks,
 * fills the lists and then runs it modally. Files to attach are first written under the temp
 * folder, and one that cannot be produced is left out while the mail goes on.
 */
#include "album/pictures/frm_Dlg_EmailAddress.h"

#include <algorithm>

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QtGlobal>
#include <QTreeWidget>

#include "album/pictures/ModulePictureOperations.h"
#include "album/pictures/ModuleWriteUp.h"
#include "album/pictures/PageAttachments.h"
#include "album/pictures/PageDetails.h"
#include "album/pictures/frm_Dlg_AttachPictureOptions.h"
#include "core/DrawLogo.h"
#include "core/FileOperations.h"
#include "core/FormLook.h"
#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/MsgBox.h"
#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "mainwin/cMessage.h"
#include "platform/imaging/PageOperations.h"
#include "platform/ui/PictureBox.h"
#include "platform/ui/Twips.h"

namespace {

// Places in twips within the 9225 x 6030 window.
constexpr QSize kClient(9225, 6030);
const QRect kLogo(0, 0, 255, 6030);
const QRect kLabel1(420, 60, 8700, 255);
const QRect kSelectFrom(420, 360, 3840, 1740);
const QRect kSelect(4380, 780, 600, 375);
const QRect kUnSelect(4380, 1260, 600, 375);
const QRect kSelected(5100, 360, 3960, 1740);
const QRect kLabel2(420, 2130, 3840, 255);
const QRect kLabel3(5100, 2130, 3960, 255);
const QRect kLabel6(420, 2490, 8700, 255);
const QRect kPicFrom(420, 2790, 3840, 1440);
const QRect kPicSelect(4380, 3090, 600, 375);
const QRect kPicUnSelect(4380, 3570, 600, 375);
const QRect kPicSelected(5100, 2790, 3960, 1440);
const QRect kLabel5(420, 4260, 3840, 255);
const QRect kLabel4(5100, 4260, 3960, 255);
const QRect kChecks[4] = {{420, 4620, 4500, 255}, {420, 4920, 5000, 255}, {420, 5220, 4500, 255}, {420, 5520, 4500, 255}};
const QRect kSend(6420, 5520, 1215, 375);
const QRect kExit(7845, 5520, 1215, 375);

// Hidden columns of the lists.
constexpr int kAddressEmail = 1;
// These indexes must agree with the order of pictureColumns in createControls and with the order
// in which Fill_Picture_List writes its cells. Column 2 is shown; 3 and 5 lie beyond the three
// parts given to Set_Up_List, so they are hidden there.
constexpr int kPicSourceFile = 2, kPicCd = 3, kPicFileOption = 5;

void place(QWidget* w, const QRect& twips) { w->setGeometry(ui::twipsToPixels(twips)); }

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QString::fromLatin1(name));
    return l;
}

QTreeWidget* list(QWidget* parent, const char* name, const QStringList& headers, bool multiple)
{
    auto* l = new QTreeWidget(parent);
    l->setObjectName(QString::fromLatin1(name));
    l->setRootIsDecorated(false);
    l->setHeaderLabels(headers);
    l->setSelectionMode(multiple ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    return l;
}

// `Set_Up_Address_List` and `Set_Up_Picture_List`: the visible columns share the width by the
// given parts, each at least as wide as its heading (the others give up what that takes); the
// rest are hidden.
void Set_Up_List(QTreeWidget* l, const QList<double>& parts)
{
    // Clearing removes rows but keeps the headings, so this belongs before the lists are filled.
    l->clear();
    // The list's inner width: its viewport is laid out only once the dialog shows.
    const int width = l->contentsRect().width();
    double total = 0, shared = 0;
    int least = 0;
    QList<int> widths;
    for (qsizetype c = 0; c < parts.size(); ++c) {
        total += parts[c];
        const int heading = l->header()->sectionSizeHint(int(c));
        // A column whose share is narrower than its heading is pinned to the heading width; -1
        // marks one that still takes a share. At width 200 with parts 1/7, 1/3 and 1/2 and a first
        // heading of 50, the first share is about 28, so that column is pinned at 50.
        widths << (width * parts[c] < heading ? heading : -1);
        if (widths.last() > 0)
            least += heading;
        else
            shared += parts[c];
    }
    for (int c = 0; c < l->columnCount(); ++c) {
        if (c >= parts.size()) {
            l->setColumnHidden(c, true);
            continue;
        }
        // What the pinned columns leave is split among the others by their parts. In the example
        // above, 200 * 41/42 - 50 is about 145, which gives 58 and 87 for the other two. When
        // every column is pinned, shared is 0, but this division is then not reached.
        const int w = widths[c] > 0 ? widths[c] : int((width * total - least) * parts[c] / shared);
        l->setColumnWidth(c, std::max(w, l->header()->sectionSizeHint(c)));
    }
}

QTreeWidgetItem* addItem(QTreeWidget* l, const QString& key, const QStringList& columns)
{
    auto* item = new QTreeWidgetItem(l, columns);
    item->setData(0, Qt::UserRole, key);
    return item;
}

// Sorts a list ascending on a column holding numbers.
void Sort_By_Number(QTreeWidget* l, int column)
{
    QList<QTreeWidgetItem*> items;
    while (l->topLevelItemCount() > 0)
        items << l->takeTopLevelItem(0);
    std::stable_sort(items.begin(), items.end(), [column](const QTreeWidgetItem* a, const QTreeWidgetItem* b) {
        return a->text(column).toLongLong() < b->text(column).toLongLong();
    });
    l->addTopLevelItems(items);
}

// Makes the first row both current and selected, so the > button has a row to work on at once. An
// empty list is left alone.
void selectFirst(QTreeWidget* l)
{
    if (l->topLevelItemCount() > 0) {
        l->setCurrentItem(l->topLevelItem(0));
        l->topLevelItem(0)->setSelected(true);
    }
}

}  // namespace

// Walks back from the end over the digits: for "Pic12" start stops at 3 and "12" is converted.
// "Pic" has no digits and "Pic40000" exceeds a short, so both give -1, which
// WriteEmail_SavePictureAsJpgOrBmp turns down as a picture number.
short Picture_Number_Of(const QString& text)
{
    qsizetype start = text.size();
    // isDigit also accepts digits of other scripts; the limit of 128 keeps to 0 to 9.
    while (start > 0 && text.at(start - 1).isDigit() && text.at(start - 1).unicode() < 128)
        --start;
    if (start == text.size())
        return -1;
    bool ok = false;
    const int n = text.mid(start).toInt(&ok);
    return ok && n <= 32767 ? short(n) : short(-1);
}

// Returns true only when the file exists at the end. Exceptions from the imaging code become
// false, so one unreadable picture costs its own attachment and not the whole mail.
bool WriteEmail_SavePictureAsJpgOrBmp(const QString& pageTiff, const QString& FullPath, short PicNo,
                                      bool BurnInAnnotations)
{
    try {
        // Four characters would be no more than an extension such as ".jpg", with no name before
        // it.
        if (FullPath.size() <= 4 || !File_Exists(pageTiff))
            return false;
        const QString extension = Get_File_Extension(FullPath).toLower();
        const imaging::FileType type = extension == u"bmp"   ? imaging::FileType::Bmp
                                       : extension == u"jpg" ? imaging::FileType::Jpeg
                                                             : imaging::FileType::Unknown;
        if (type == imaging::FileType::Unknown)
            return false;
        const imaging::PictureFile page(pageTiff);
        // Pictures are counted from 1, so the last valid number equals the page count.
        if (PicNo < 1 || PicNo > page.pageCount())
            return false;
        const imaging::MarkList marks = page.marks(PicNo);
        // With no marks to draw, the picture is exported straight from the page file, without the
        // detour through a QImage.
        if (!BurnInAnnotations || marks.isEmpty()) {
            imaging::exportPage(page, PicNo, FullPath, type);
        } else {
            // The marks are drawn on a copy; the page keeps its picture and marks apart.
            QImage picture = page.readPage(PicNo);
            // QPainter cannot draw on indexed images, so the picture is brought to 32-bit colour
            // before the marks are painted.
            picture = picture.convertToFormat(QImage::Format_RGB32);
            QPainter painter(&picture);
            imaging::paintMarks(painter, marks);
            // Painting has to be finished before the image is saved.
            painter.end();
            imaging::savePicture(picture, FullPath, type);
        }
        return File_Exists(FullPath);
    } catch (const std::exception&) {
        return false;
    }
}

// The order matters: the controls must exist before they are connected, and the lists are set up
// after placing and fonts because Set_Up_List measures their inner width and heading sizes. The
// lists are still empty when this returns; the caller fills them.
frm_Dlg_EmailAddress::frm_Dlg_EmailAddress(PageMailSources sources, bool hasWriteUp, QWidget* parent)
    : QDialog(parent), m(std::move(sources))
{
    setObjectName(QStringLiteral("frm_Dlg_EmailAddress"));
    setWindowTitle(QStringLiteral("Email This Page ..."));
    setModal(true);
    createControls();
    connectSignals();
    Set_Form_Fonts(this);
    if (const ImageList* images = toolbarImages(); images && images->Contains(QStringLiteral("MAIL01B")))
        setWindowIcon(images->Icon(QStringLiteral("MAIL01B")));
    Set_Up_List(ListViewSelectFrom, {0.5, 0.5});
    Set_Up_List(ListViewSelected, {0.5, 0.5});
    Set_Up_List(ListViewPicFrom, {1.0 / 7, 1.0 / 3, 0.5});
    Set_Up_List(ListViewPicSelected, {1.0 / 7, 1.0 / 3, 0.5});
    // The disabled state is also the record that there is no write-up: Attach_Page_Attachment
    // checks it again when the mail is composed.
    CheckAttachWriteUp->setEnabled(hasWriteUp);
    Play_Sound(QStringLiteral("start.wav"));
}

frm_Dlg_EmailAddress::~frm_Dlg_EmailAddress() = default;

void frm_Dlg_EmailAddress::createControls()
{
    picLogo = New_Logo_Surface(this);
    Label1 = label(this, "Label1",
                   QStringLiteral("Select recipients. You can also select recipients from your mail program, after "
                                  "clicking on 'Send'..."));
    Label2 = label(this, "Label2", QStringLiteral("Emails from the Address Book"));
    Label3 = label(this, "Label3", QStringLiteral("Selected recipients"));
    Label6 = label(this, "Label6", QStringLiteral("Select the pictures to attach  and click on 'Send'..."));
    Label5 = label(this, "Label5", QStringLiteral("Pictures in the current page"));
    Label4 = label(this, "Label4", QStringLiteral("Selected pictures"));
    // The order is a contract with Fill_Address_List, kAddressEmail and miAddressLV_SortCol. Only
    // the first two columns get a width; "cd" and "SortIndex" travel hidden with the row.
    const QStringList addressColumns{QStringLiteral("Name"), QStringLiteral("Email"), QStringLiteral("cd"),
                                     QStringLiteral("SortIndex")};
    const QStringList pictureColumns{QStringLiteral("Pic No"), QStringLiteral("Title"), QStringLiteral("Source File"),
                                     QStringLiteral("cd"), QStringLiteral("SortIndex"), QStringLiteral("FileOption")};
    ListViewSelectFrom = list(this, "ListViewSelectFrom", addressColumns, true);
    ListViewSelected = list(this, "ListViewSelected", addressColumns, true);
    // This is the one list with single selection, because Ask_Attach_Option asks for one format
    // and stores it in one row.
    ListViewPicFrom = list(this, "ListViewPicFrom", pictureColumns, false);
    ListViewPicSelected = list(this, "ListViewPicSelected", pictureColumns, true);
    const auto button = [this](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(QString::fromLatin1(name));
        // An auto-default button in a dialog takes over Enter while it has the focus. Switching
        // that off leaves Enter with cmdSend, the explicit default.
        b->setAutoDefault(false);
        return b;
    };
    CmdSelect = button("CmdSelect", QStringLiteral(">"));
    CmdUnSelect = button("CmdUnSelect", QStringLiteral("<"));
    CmdPicSelect = button("CmdPicSelect", QStringLiteral(">"));
    CmdPicUnSelect = button("CmdPicUnSelect", QStringLiteral("<"));
    const auto check = [this](const char* name, const QString& text) {
        auto* c = new QCheckBox(text, this);
        c->setObjectName(QString::fromLatin1(name));
        return c;
    };
    CheckAttachWriteUp = check("CheckAttachWriteUp", QStringLiteral("Attach Page Attachment"));
    CheckAddRemarksToBodyText =
        check("CheckAddRemarksToBodyText", QStringLiteral("Add remarks about this page to the body of the email."));
    CheckBurnAnnotations = check("CheckBurnAnnotations", QStringLiteral("Attach pictures alogwith their annotations"));
    CheckBurnAnnotations->setChecked(true);
    CheckAttachTiff = check("CheckAttachTiff", QStringLiteral("Attach the full page"));
    cmdSend = button("cmdSend", QStringLiteral("Send"));
    cmdSend->setDefault(true);
    cmdExit = button("cmdExit", QStringLiteral("Exit"));

    place(picLogo, kLogo);
    place(Label1, kLabel1);
    place(ListViewSelectFrom, kSelectFrom);
    place(CmdSelect, kSelect);
    place(CmdUnSelect, kUnSelect);
    place(ListViewSelected, kSelected);
    place(Label2, kLabel2);
    place(Label3, kLabel3);
    place(Label6, kLabel6);
    place(ListViewPicFrom, kPicFrom);
    place(CmdPicSelect, kPicSelect);
    place(CmdPicUnSelect, kPicUnSelect);
    place(ListViewPicSelected, kPicSelected);
    place(Label5, kLabel5);
    place(Label4, kLabel4);
    // Paired by index with kChecks, so both arrays must keep the same order.
    QCheckBox* checks[4] = {CheckAttachWriteUp, CheckAddRemarksToBodyText, CheckBurnAnnotations, CheckAttachTiff};
    for (int i = 0; i < 4; ++i)
        place(checks[i], kChecks[i]);
    place(cmdSend, kSend);
    place(cmdExit, kExit);
    ListViewSelectFrom->setFocus();  // the dialog opens ready for the first recipient
    setFixedSize(ui::twipsToPixels(kClient));
}

// Each move passes the list's full column count, hidden columns included. Rows going back to a
// left list are followed by a sort on SortIndex, which returns them to their first order: picture
// 2 lands between 1 and 3 again.
void frm_Dlg_EmailAddress::connectSignals()
{
    connect(CmdSelect, &QPushButton::clicked, this,
            [this] { Move_Selected_ListItems(ListViewSelectFrom, ListViewSelected, miAddressLV_NCols); });
    connect(CmdUnSelect, &QPushButton::clicked, this, [this] {
        Move_Selected_ListItems(ListViewSelected, ListViewSelectFrom, miAddressLV_NCols);
        Sort_By_Number(ListViewSelectFrom, miAddressLV_SortCol);
    });
    connect(CmdPicSelect, &QPushButton::clicked, this, [this] {
        // The format is stored in the row before the move, since Attach_Picture later reads it
        // from the right list. Cancelling the options leaves the picture where it was.
        if (Ask_Attach_Option())
            Move_Selected_ListItems(ListViewPicFrom, ListViewPicSelected, miPicLV_NCols);
    });
    connect(CmdPicUnSelect, &QPushButton::clicked, this, [this] {
        Move_Selected_ListItems(ListViewPicSelected, ListViewPicFrom, miPicLV_NCols);
        Sort_By_Number(ListViewPicFrom, miPicLV_SortCol);
    });
    connect(cmdSend, &QPushButton::clicked, this, &frm_Dlg_EmailAddress::Send_Page_Email);
    connect(cmdExit, &QPushButton::clicked, this, &QDialog::reject);
}

void frm_Dlg_EmailAddress::showEvent(QShowEvent* event)
{
    Center_Form(this);
    QDialog::showEvent(event);
}

void frm_Dlg_EmailAddress::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Draw_Logo(this, QStringLiteral("     Email This Page"), picLogo);
}

// Rows are counted from 1, so element 0 is skipped, and the second test stops at the end of the
// list if count claims more: with count 3 and a list of size 3, only rows 1 and 2 are added. The
// row number becomes the SortIndex.
void frm_Dlg_EmailAddress::Fill_Address_List(const QList<ReminderRow>& rows, short count)
{
    for (short n = 1; n <= count && n < rows.size(); ++n) {
        const ReminderRow& row = rows[n];
        addItem(ListViewSelectFrom, QStringLiteral("key%1").arg(n),
                {row[4], row[5], row[0], QString::number(n)});
    }
    selectFirst(ListViewSelectFrom);
}

// "Pic" plus the number is more than a caption: Attach_Picture gets the TIFF picture number back
// from it through Picture_Number_Of and also builds file names from it. FileOption starts empty
// and is filled by Ask_Attach_Option.
void frm_Dlg_EmailAddress::Fill_Picture_List(const PageDetails& details)
{
    for (short n = 1; n <= details.Count(); ++n) {
        addItem(ListViewPicFrom, QStringLiteral("pic%1").arg(n),
                {QStringLiteral("Pic%1").arg(n), details.cell(n, PageDetails::Title),
                 details.cell(n, PageDetails::SourceFile), details.cell(n, PageDetails::Key), QString::number(n),
                 QString()});
    }
    selectFirst(ListViewPicFrom);
}

// Returns true only when a format has been written into the selected row; with no selection or a
// cancelled dialog nothing changes.
bool frm_Dlg_EmailAddress::Ask_Attach_Option()
{
    QTreeWidgetItem* item = nullptr;
    for (int i = 0; i < ListViewPicFrom->topLevelItemCount(); ++i)
        if (ListViewPicFrom->topLevelItem(i)->isSelected())
            item = ListViewPicFrom->topLevelItem(i);
    if (!item)
        return false;
    // Created on first use and kept for later pictures; as a child of this dialog it is deleted
    // along with it.
    if (!m_options)
        m_options = new frm_Dlg_AttachPictureOptions(this);
    // The third choice sends the stored original, whose file name comes from the source path, so
    // it is offered only when that path is longer than four characters.
    m_options->Option1[2]->setEnabled(item->text(kPicSourceFile).trimmed().size() > 4);
    m_options->exec();
    if (!m_options->mblnOK_Clicked)
        return false;
    // The codes run against the order of the buttons: first button 2, written as .jpg; second 1,
    // written as .bmp; third 0, the original file. Attach_Picture compares the same digits as
    // text.
    const int code = m_options->Option1[0]->isChecked() ? 2 : m_options->Option1[1]->isChecked() ? 1 : 0;
    item->setText(kPicFileOption, QString::number(code));
    return true;
}

// Besides building the draft this writes the attachment files, so every call repeats that work.
// The body is the line of names, the remarks if wanted, and the client information, in that order.
MailDraft frm_Dlg_EmailAddress::Compose_Page_Mail()
{
    MailDraft mail;
    QString toLine;
    for (int i = 0; i < ListViewSelected->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* item = ListViewSelected->topLevelItem(i);
        const QString name = item->text(0);
        const QString email = item->text(kAddressEmail);
        // A row without a usable address is dropped from both the recipients and the line of
        // names.
        if (email.trimmed().size() <= 1)
            continue;
        mail.recipients.append({name, email});
        // Names are joined as they come: "Ann" and "Bob" give "To: Ann, Bob". A recipient without
        // a name still gets the mail but is not listed, and with no names the line stays empty.
        if (!name.trimmed().isEmpty())
            toLine += (toLine.isEmpty() ? QStringLiteral("To: ") : QStringLiteral(", ")) + name;
    }
    Attach_Page_Attachment(mail);
    Attach_Selected_Pictures(mail);
    Attach_Full_Page(mail);
    mail.subject = mstrPageTitle;
    mail.textParts << toLine;
    if (CheckAddRemarksToBodyText->isChecked())
        mail.textParts << QStringLiteral("\r\n\r\n") + mstrRemarksAboutPage;
    mail.textParts << QStringLiteral("\r\n\r\n") << Get_Client_Info();
    return mail;
}

// Neither accepts nor rejects the dialog, which is why it remains open. The second argument is an
// empty callback, which the wrapper in Email_This_Page checks for before calling.
void frm_Dlg_EmailAddress::Send_Page_Email()
{
    try {
        const MailDraft mail = Compose_Page_Mail();
        if (m.send)
            m.send(mail, {});
    } catch (const std::exception& e) {
        // The dialog stays open for another try.
        qWarning("Email This Page: the mail was not composed: %s", e.what());
    }
}

// Attaches nothing unless the box is enabled and ticked, and both a write-up file name and a page
// key are present.
void frm_Dlg_EmailAddress::Attach_Page_Attachment(MailDraft& mail)
{
    if (!CheckAttachWriteUp->isEnabled() || !CheckAttachWriteUp->isChecked() || !m.attachments)
        return;
    if (m.attachments->WriteUp_File().trimmed().size() < 5 || m.pageKey.trimmed().isEmpty())
        return;
    // The returned path serves as the sign of success; the file attached is the one WriteUp_File
    // names, and it must exist after the extraction.
    const QString path = m.attachments->Extract_WriteUp({}, m.pageKey, false);
    if (path.size() > 4 && File_Exists(m.attachments->WriteUp_File()))
        mail.attachments << m.attachments->WriteUp_File();
}

void frm_Dlg_EmailAddress::Attach_Selected_Pictures(MailDraft& mail)
{
    for (int i = 0; i < ListViewPicSelected->topLevelItemCount(); ++i)
        Attach_Picture(mail, ListViewPicSelected->topLevelItem(i));
}

// The hidden FileOption decides the way: "0" extracts the original from the album database, "1"
// and "2" render the picture from the page TIFF. Any other value, such as the empty one a row
// starts with, attaches nothing.
void frm_Dlg_EmailAddress::Attach_Picture(MailDraft& mail, const QTreeWidgetItem* item)
{
    const QString option = item->text(kPicFileOption);
    const QString text = item->text(0);
    if (option == u"0") {
        const QString source = item->text(kPicSourceFile);
        // The key as stored (" 4"): a trimmed one finds nothing.
        const QString cd = item->text(kPicCd);
        const QString name = Mail_File_Name(Get_File_Name_Part(source.trimmed()));
        // An original needs a source name, a key and an open album; without one of them the
        // picture is skipped before any folder is made.
        if (source.trimmed().size() <= 1 || cd.trimmed().isEmpty() || name.isEmpty() || !m.album)
            return;
        // Stored files keep their names, each picture in a folder of its own so that two
        // originals of the same name stay apart, clear of the page's working files.
        const QString folder = m.tempFolder + QStringLiteral("/Originals/") + Mail_File_Name(text);
        if (!QDir().mkpath(folder))
            return;
        const QString path = Temp_Path_For(folder, name);
        if (!path.isEmpty() && Extract_Picture_To_File(path, cd, QStringLiteral("Pictures_Orignal"), *m.album) &&
            File_Exists(path))
            mail.attachments << path;
    } else if (option == u"1" || option == u"2") {
        // Here the picture label is the file name, so Pic3 becomes Pic3.jpg or Pic3.bmp. That
        // ending also tells WriteEmail_SavePictureAsJpgOrBmp which format to write.
        const QString path = Join_Path(m.tempFolder, text + (option == u"1" ? QStringLiteral(".bmp") : QStringLiteral(".jpg")));
        if (!path.isEmpty() &&
            WriteEmail_SavePictureAsJpgOrBmp(m.pageTiff, path, Picture_Number_Of(text), CheckBurnAnnotations->isChecked()))
            mail.attachments << path;
    }
}

void frm_Dlg_EmailAddress::Attach_Full_Page(MailDraft& mail)
{
    if (!CheckAttachTiff->isChecked() || !File_Exists(m.pageTiff))
        return;
    // The page goes under its title, copied apart from the working file.
    QString name = Mail_File_Name(mstrPageTitle);
    // A title that is blank or made only of dots leaves no name, so a fixed one is used.
    if (name.isEmpty())
        name = QStringLiteral("Page");
    const QString folder = m.tempFolder + QStringLiteral("/Page");
    const QString path = QDir().mkpath(folder) ? Join_Path(folder, name + QStringLiteral(".tif")) : QString();
    if (path.isEmpty())
        return;
    // QFile::copy refuses to overwrite, so without this a second Send of the same page would
    // attach no full page.
    QFile::remove(path);
    if (QFile::copy(m.pageTiff, path))
        mail.attachments << path;
}

// Replaces first, then trims, then strips leading dots: " ..a/b" becomes "a_b". The cut to 120
// characters comes last, and Attach_Full_Page adds ".tif" after it.
QString Mail_File_Name(const QString& name)
{
    static const QString unsafe = QStringLiteral("/\\:*?\"<>|',");
    QString out;
    for (const QChar c : name)
        out += unsafe.contains(c) || c.category() == QChar::Other_Control ? QLatin1Char('_') : c;
    out = out.trimmed();
    while (out.startsWith(QLatin1Char('.')))
        out.remove(0, 1);
    return out.left(120);
}

void Email_This_Page(PageMailSources sources, const PageDetails& details, const QString& title,
                     const QString& remarks, QWidget* parent, const std::function<void(const QString&)>& setComments)
{
    try {
        // The write-up is read before the dialog exists because its result decides whether the
        // check box is enabled. Without an attachments object the answer is simply false.
        const bool hasWriteUp = sources.attachments && sources.attachments->Read_For_Mail();
        // "Email written" only for a mail the mail program took.
        sources.send = [send = std::move(sources.send), setComments](const MailDraft& mail, std::function<void(bool)> done) {
            if (!send)
                return false;
            return send(mail, [setComments, done](bool taken) {
                if (taken && setComments)
                    setComments(QStringLiteral("Email written"));
                if (done)
                    done(taken);
            });
        };
        frm_Dlg_EmailAddress dialog(std::move(sources), hasWriteUp, parent);
        // Title and remarks are plain members read at compose time, so they have to be set before
        // exec.
        dialog.mstrPageTitle = title;
        dialog.mstrRemarksAboutPage = remarks;
        // The address book is read afresh for every mail.
        short count = 0;
        QList<ReminderRow> rows;
        // A failed read is reported but does not end the work: the dialog still opens, and
        // pictures can be sent to recipients chosen in the mail program.
        if (!Get_Reminder_List(count, rows, {}, QStringLiteral(" ORDER BY lname,fname")))
            Msg_Box(QStringLiteral("The address book could not be read; no addresses are offered."), 48,
                    QStringLiteral("Email This Page ..."), 0, true);
        dialog.Fill_Address_List(rows, count);
        dialog.Fill_Picture_List(details);
        dialog.exec();
    } catch (const std::exception& e) {
        qWarning("Email This Page: %s", e.what());
    }
}
