// The picture side of the album window as far as the page side needs it: showing a page's
// picture file, the current picture's details, moving between pictures, the annotation tool
// commands and the page's attachment state.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "album/pages/ButtonBlock.h"
#include "album/pages/Frm_Pictures_Tif.h"
#include "core/Colors.h"
#include "core/DatePicker.h"
#include "core/Sound.h"
#include "core/moduleConstants.h"
#include "mainwin/MDI_Project.h"
#include "platform/imaging/ImageEditView.h"
#include "platform/imaging/ThumbnailStrip.h"

namespace {

void setPanel(const char* key, const QString& text)
{
    if (auto* m = MDI_Project::instance())
        m->SetPanelText(QLatin1String(key), text);
}

const char* const kToolItems[] = {"mnuNoTool",      "mnuSelectPointer", "mnuFreehand", "mnuHilight",
                                  "mnuStraightLine", "mnuHollowRect",    "mnuFillRect", "mnuTypedText",
                                  "mnuAttachNote",   "mnuTextFromFile",  "mnuStamp"};

}  // namespace

void Frm_Pictures_Tif::registerPictureCommands()
{
    Set_Menu_Command(QStringLiteral("mnuFirst"), [this] {
        if (ImgEdit1->PageCount() > 0) {
            ImgEdit1->SetPage(1);
            ImgEdit1->Display();
            Show_Picture_Details();
        }
    });
    Set_Menu_Command(QStringLiteral("mnuLast"), [this] {
        if (ImgEdit1->PageCount() > 0) {
            ImgEdit1->SetPage(ImgEdit1->PageCount());
            ImgEdit1->Display();
            Show_Picture_Details();
        }
    });
    Set_Menu_Command(QStringLiteral("mnuPrevious"), [this] { NavigatePictures(1); });
    Set_Menu_Command(QStringLiteral("mnuNext"), [this] { NavigatePictures(2); });
    Set_Menu_Command(QStringLiteral("mnuSelectPointer"), [this] { Select_Annotation_Tool(0); });
    Set_Menu_Command(QStringLiteral("mnuNoTool"), [this] { Select_Annotation_Tool(1); });
    Set_Menu_Command(QStringLiteral("mnuShowTools"), [this] { Show_Tool_Box(); });
}

bool Frm_Pictures_Tif::Display_Image_File(bool fixedScale, const QString& path)
{
    try {
        ImgEdit1->SetImage(QString());
        ImgEdit1->ClearDisplay();
        if (!path.isEmpty()) {
            if (mintColorDepth > 8)
                ImgEdit1->SetImagePalette(3);
            ImgEdit1->SetImage(path);
            ImgEdit1->SetPage(1);
            if (fixedScale)
                ImgEdit1->SetZoom(100);
            else
                ImgEdit1->FitTo(imaging::ImageEditView::BestFit);
            ImgEdit1->Display();
        }
        ImgAdmin1.SetImage(path);
        ImgThumbnail1->SetImage(path);
        ImgThumbnail1->SetThumbCaption(QStringLiteral("Pic #"));
        if (!path.isEmpty())
            ImgThumbnail1->SetThumbSelected(1, true);
        mintPictureCount = short(path.isEmpty() ? 0 : ImgEdit1->PageCount());
        for (const char* item : {"mnuFirst", "mnuLast", "mnuNext", "mnuPrevious"})
            if (QAction* a = Menu_Item(QLatin1String(item)))
                a->setEnabled(mintPictureCount >= 2);
        return true;
    } catch (...) {
        return false;
    }
}

void Frm_Pictures_Tif::Show_Picture_Details()
{
    try {
        const int page = ImgEdit1->Page();
        const int count = ImgEdit1->Image().isEmpty() ? 0 : ImgEdit1->PageCount();
        setPanel("Files", count > 0 ? QStringLiteral("Picture ") + QString::number(page) + "/" + QString::number(count)
                                    : QString());
        if (count < 1 || mblnInserting)
            return;
        short row = -1;
        for (short r = 1; r <= mstrPageDetails.Count(); ++r)
            if (mstrPageDetails.cell(r, PageDetails::Number) == QString::number(page)) {
                row = r;
                break;
            }
        mintCurrentPicture = row > 0 ? row : short(page);
        const bool known = row > 0;
        Txt_PicTitle->setText(known ? mstrPageDetails.cell(row, PageDetails::Title) : QString());
        Txt_PicRemarks->setPlainText(known ? mstrPageDetails.cell(row, PageDetails::Remarks) : QString());
        const QString date = known ? mstrPageDetails.cell(row, PageDetails::Date) : QString();
        if (date.size() < 2) {
            mstrPicDate.clear();
            Lbl_PicDate->clear();
        } else {
            mstrPicDate = date;
            const QDate d = QDate::fromString(date.left(10), Qt::ISODate);
            Lbl_PicDate->setText(d.isValid() ? Format_Album_Date(QDateTime(d, QTime(0, 0))) : date);
        }
    } catch (...) {
    }
}

void Frm_Pictures_Tif::Show_Picture_Summary()
{
    try {
        Show_Rich_Details(Rich_PicDetails, Txt_PicTitle->text(), Lbl_PicDate->text(), Txt_PicRemarks->toPlainText(), 10);
    } catch (...) {
    }
}

void Frm_Pictures_Tif::NavigatePictures(short direction)
{
    try {
        if (ImgEdit1->Image().isEmpty())
            return;
        Play_Sound(QStringLiteral("Zevode_Menu_Command.WAV"));
        const int page = ImgEdit1->Page();
        const int target = direction == 1 ? page - 1 : page + 1;
        if (target >= 1 && target <= ImgEdit1->PageCount()) {
            ImgEdit1->SetPage(target);
            ImgEdit1->Display();
            ImgThumbnail1->ClearThumbSelection();
            ImgThumbnail1->SetThumbSelected(target, true);
        }
        Show_Picture_Details();
        if (gintDB_Mode == 4)
            Show_Picture_Summary();
    } catch (...) {
    }
}

void Frm_Pictures_Tif::ShiftPicture(short) {}

bool Frm_Pictures_Tif::Read_Attachment_Info()
{
    try {
        gstrWriteUpFile.clear();
        gstrWriteUpSourceFile.clear();
        if (!gdbAlbum.IsOpen() || gstrPicture_Cd.isEmpty())
            return false;
        dao::Recordset rs = gdbAlbum.OpenRecordset(
            QStringLiteral("SELECT DocType, SourceFile, writeUp IS NOT NULL AS HasWriteUp FROM WriteUp WHERE Picture_cd = ?"),
            {gstrPicture_Cd});
        if (rs.EOF())
            return false;
        if (!rs.Field(QStringLiteral("HasWriteUp")).toBool()) {
            gintWriteUpDocType = -1;
            return false;
        }
        gintWriteUpDocType = short(rs.Field(QStringLiteral("DocType")).toInt());
        gstrWriteUpSourceFile = rs.Field(QStringLiteral("SourceFile")).toString();
        return true;
    } catch (...) {
        return false;
    }
}

void Frm_Pictures_Tif::Run_Attachment_Action() {}

bool Frm_Pictures_Tif::Delete_Attachment(bool)
{
    return false;
}

void Frm_Pictures_Tif::Extract_Attachment() {}

void Frm_Pictures_Tif::Email_This_Page() {}

void Frm_Pictures_Tif::Select_Annotation_Tool(short tool)
{
    ImgEdit1->SelectTool(tool);
    mintAnnotationTool = tool;
    ImgEdit1->SetMousePointer(tool == 0 ? 2 : 1);
    if (QAction* select = Picture_Button(QStringLiteral("Select")))
        select->setChecked(tool == 0);
    const QString chosen = tool == 0 ? QStringLiteral("mnuSelectPointer") : QStringLiteral("mnuNoTool");
    for (const char* item : kToolItems)
        if (QAction* a = Menu_Item(QLatin1String(item)))
            a->setChecked(chosen == QLatin1String(item));
}

void Frm_Pictures_Tif::Show_Tool_Box()
{
    mblnToolPaletteShown = !mblnToolPaletteShown;
    if (QAction* item = Menu_Item(QStringLiteral("mnuShowTools")))
        item->setChecked(mblnToolPaletteShown);
    if (QAction* button = Picture_Button(QStringLiteral("Annotation")))
        button->setChecked(mblnToolPaletteShown);
}

void Frm_Pictures_Tif::Delete_Selected_Annotations()
{
    // The marks the selection rectangle touches are the selected ones.
    const QRect selection = ImgEdit1->Selection();
    if (selection.isEmpty())
        return;
    imaging::MarkList kept;
    for (const imaging::AnnotationMark& mark : ImgEdit1->Marks()) {
        QRect bounds = mark.rect;
        for (const QPoint& p : mark.points)
            bounds = bounds.united(QRect(p, QSize(1, 1)));
        if (!bounds.intersects(selection))
            kept.append(mark);
    }
    if (kept.size() != ImgEdit1->Marks().size())
        ImgEdit1->SetMarks(kept);
}
