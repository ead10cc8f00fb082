#include "album/pages/AlbumOptions.h"

#include <cmath>
#include <initializer_list>

#include <QAction>
#include <QLocale>
#include <QWidget>

#include "album/pages/frm_Dlg_ThumbSize.h"
#include "core/DateFormats.h"
#include "core/DatePicker.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/ClassicFormat.h"
#include "platform/ui/OleColor.h"

namespace {

QAction* item(QWidget* frm, const char* name)
{
    return frm ? frm->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

// Ticks `chosen` among `group` and unticks the others; items the window lacks are passed over.
void tickOnly(QWidget* frm, std::initializer_list<const char*> group, const char* chosen)
{
    for (const char* name : group) {
        if (QAction* a = item(frm, name)) {
            a->setCheckable(true);
            a->setChecked(qstrcmp(name, chosen) == 0);
        }
    }
}

// The classic pattern as a Qt reading pattern ("mmm dd, yyyy" -> "MMM dd, yyyy").
QString qtPattern(const QString& classic, const QLocale& locale)
{
    QString out;
    for (qsizetype i = 0; i < classic.size();) {
        const QChar ch = classic.at(i);
        qsizetype run = 1;
        while (i + run < classic.size() && classic.at(i + run) == ch)
            ++run;
        const QString letters(run, ch);
        if (ch == QLatin1Char('m'))
            out += QString(run, QLatin1Char('M'));
        else if (ch == QLatin1Char('/'))
            out += ui::dateSeparator(locale).repeated(run);
        else
            out += letters;
        i += run;
    }
    return out;
}

}  // namespace

void Choose_Save_Option(QWidget* frm, short option)
{
    static const char* const items[] = {"mnuSaveAll", "mnuSaveTiffOnly", "mnuAskMe"};
    gintSave_Option = option;
    Set_Application_Property(QStringLiteral("Save_Option"), option, gdbAlbum);
    tickOnly(frm, {items[0], items[1], items[2]}, option >= 0 && option <= 2 ? items[option] : "");
}

void Choose_Write_Up_Format(QWidget* frm, short format, const std::function<void()>& setAttachmentButtons)
{
    gintWrite_Up_Format = format;
    Set_Application_Property(QStringLiteral("Write_Up_Format"), format, gdbAlbum);
    tickOnly(frm, {"mnuWriteDoc", "mnuWriteText"}, format == 0 ? "mnuWriteDoc" : "mnuWriteText");
    if (setAttachmentButtons)
        setAttachmentButtons();
}

void Choose_Print_Format(QWidget* frm, short format)
{
    static const char* const items[] = {"mnuPrintPixel", "mnuPrintInch", "mnuPrintFit"};
    gintPrint_Format = format;
    Set_Application_Property(QStringLiteral("Print_Format"), format, gdbAlbum);
    tickOnly(frm, {items[0], items[1], items[2]}, format >= 0 && format <= 2 ? items[format] : "");
}

void Switch_Print_Annotation(QWidget* frm, imaging::ImageAdmin& admin)
{
    // The flag always follows the option; a click has already moved the item's tick.
    const bool print = !admin.PrintAnnotations();
    admin.SetPrintAnnotations(print);
    gstrPrint_Annotation = print ? QStringLiteral("true") : QStringLiteral("false");
    Set_Application_Property(QStringLiteral("Print_Annotation"), gstrPrint_Annotation, gdbAlbum);
    if (QAction* a = item(frm, "mnuPrintWithAnno"))
        a->setChecked(print);
}

void Choose_Order_By(QWidget* frm, qint32 order)
{
    static const char* const items[] = {"mnuOrderBYCd", "mnuOrderByName", "mnuOrderByDate"};
    tickOnly(frm, {items[0], items[1], items[2]}, order >= 0 && order <= 2 ? items[order] : "");
    glngOrder_By = order;
    Set_Application_Property(QStringLiteral("Order_By"), order, gdbAlbum);
}

bool Choose_Album_Date_Format(QWidget* frm, int index)
{
    const QList<QAction*> items = Date_Format_Menu_Items(frm);
    if (index < 1 || index > items.size())
        return false;
    gstrAlbumDate_Format = items.at(index - 1)->text();
    gintAlbumDate_Width = Get_Date_Width(gstrAlbumDate_Format);
    Set_Application_Property(QStringLiteral("Date_Format"), gstrAlbumDate_Format, gdbAlbum);
    Check_Date_Format_Menu(frm, gstrAlbumDate_Format);
    return true;
}

double Album_Date_Label_Width(short dateWidth, double frameWidth, double labelLeft, double titleLeft)
{
    return std::min(double(dateWidth), std::nearbyint(frameWidth - labelLeft - titleLeft));
}

QString Reformat_Date_Caption(const QString& caption, const QDateTime& date)
{
    if (caption.size() <= 1)
        return caption;
    return Format_Album_Date(date);
}

QDateTime Read_Album_Date(const QString& text, const QString& formatFirst)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return iso;
    if (const QDate d = QDate::fromString(t, Qt::ISODate); d.isValid())
        return QDateTime(d, QTime(0, 0));
    QList<DateFormatRow> table;
    Get_Date_Formats(table);
    QStringList formats{formatFirst};
    for (const DateFormatRow& row : table)
        if (row.format != formatFirst)
            formats << row.format;
    for (const QLocale& locale : {QLocale::system(), QLocale(QLocale::C)}) {
        for (const QString& f : formats) {
            if (f.isEmpty())
                continue;
            const QDate d = locale.toDate(t, qtPattern(f, locale));
            if (d.isValid())
                return QDateTime(d, QTime(0, 0));
        }
    }
    return {};
}

bool Choose_Thumb_Color(ThumbColor which, const ColorChooser& choose, imaging::ThumbnailStrip* thumbs)
{
    if (!choose)
        return false;
    const bool back = which == ThumbColor::Background;
    qint32& mirror = back ? glngThumb_Bgcolor : glngThumb_Caption_Color;
    try {
        const std::optional<QColor> picked = choose(
            back ? QStringLiteral("THUMBNAIL BACKGROUND COLOR") : QStringLiteral("THUMBNAIL CAPTION COLOR"),
            olecolor::toQColor(mirror));
        if (!picked || !picked->isValid())
            return false;
        mirror = olecolor::fromQColor(*picked);
        if (thumbs) {
            if (back)
                thumbs->SetBackColor(olecolor::toQColor(mirror));
            else
                thumbs->SetThumbCaptionColor(olecolor::toQColor(mirror));
        }
        Set_Application_Property(back ? QStringLiteral("Thumb_Bgcolor") : QStringLiteral("Thumb_Caption_Color"),
                                 mirror, gdbAlbum);
        return true;
    } catch (...) {
        return false;
    }
}

bool Choose_Thumb_Size(QWidget* parent, imaging::ThumbnailStrip* thumbs)
{
    if (!thumbs)
        return false;
    try {
        frm_Dlg_ThumbSize dialog(thumbs->ThumbWidth(), thumbs->ThumbHeight(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        thumbs->SetThumbSize(dialog.ThumbWidth(), dialog.ThumbHeight());
        thumbs->Refresh();
        gintThumb_Width_Pixel = short(thumbs->ThumbWidth());
        gintThumb_Height_Pixel = short(thumbs->ThumbHeight());
        Set_Application_Property(QStringLiteral("Thumb_Height_Pixel"), gintThumb_Height_Pixel, gdbAlbum);
        Set_Application_Property(QStringLiteral("Thumb_Width_Pixel"), gintThumb_Width_Pixel, gdbAlbum);
        return true;
    } catch (...) {
        return false;
    }
}
