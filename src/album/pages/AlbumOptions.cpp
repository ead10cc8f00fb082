/*
 * Carries out the commands of the Options menu and reads and formats the album's dates. A choice
 * is written to the album database first; only when that succeeds do the settings, the shared
 * globals or the thumbnail strip take the new value. Where the command has a tick, it is then
 * drawn from the value in memory and not from the request, so a failed write puts the tick back on
 * the old choice. The date functions at the centre stand apart: they turn text into dates and
 * captions and write nothing.
 */
#include "album/pages/AlbumOptions.h"

#include <cmath>
#include <initializer_list>

#include <QAction>
#include <QLocale>
#include <QWidget>

#include "album/pages/frm_Dlg_ThumbSize.h"
#include "album/session/Outcome.h"
#include "core/DateFormats.h"
#include "core/DatePicker.h"
#include "core/MsgBox.h"
#include "core/Properties.h"
#include "core/moduleConstants.h"
#include "platform/imaging/ImageAdmin.h"
#include "platform/imaging/ThumbnailStrip.h"
#include "platform/ui/ClassicFormat.h"
#include "platform/ui/OleColor.h"

namespace {

using A = AlbumMenuActions;

// Ticks `chosen` among `group` and unticks the others; items the window lacks are passed over.
void tickOnly(const AlbumMenuActions& items, std::initializer_list<MenuItem> group, MenuItem chosen)
{
    // With a null chosen no item matches, so the whole group ends up unticked.
    for (MenuItem item : group) {
        if (QAction* a = items.*item) {
            // Qt shows a tick only on a checkable action, so this has to precede setChecked.
            a->setCheckable(true);
            a->setChecked(item == chosen);
        }
    }
}

// The classic pattern as a Qt reading pattern ("mmm dd, yyyy" -> "MMM dd, yyyy").
QString qtPattern(const QString& classic, const QLocale& locale)
{
    // The pattern is read in runs of one repeated character. "mm/dd/yyyy" splits into mm, /, dd, /
    // and yyyy, and with a locale whose date separator is a dot it comes out as "MM.dd.yyyy".
    QString out;
    for (qsizetype i = 0; i < classic.size();) {
        const QChar ch = classic.at(i);
        qsizetype run = 1;
        while (i + run < classic.size() && classic.at(i + run) == ch)
            ++run;
        const QString letters(run, ch);
        // In Qt patterns a small m means minutes and a capital M the month, so without this change
        // the month would not be read. Other runs, such as d, y, spaces and commas, pass through
        // as they are.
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

// The result tells whether the row was written; callers change their copies in memory only on
// true.
bool store(dao::Database& album, const QString& key, const QVariant& value)
{
    return Store_Setting(key, value, album, QStringLiteral("OPTIONS"));
}

}  // namespace

void Choose_Save_Option(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, short option)
{
    // The index in this array is the option number, so the order must not change.
    static const MenuItem group[] = {&A::mnuSaveAll, &A::mnuSaveTiffOnly, &A::mnuAskMe};
    if (store(album, QStringLiteral("Save_Option"), option))
        settings.saveOption = option;
    // Read back from the settings, not from the argument. If the settings hold 0 and storing 1
    // fails, ticked stays 0 and mnuSaveAll gets its tick back, although the click may have toggled
    // another item. A value outside 0..2 ticks nothing.
    const short ticked = settings.saveOption;
    tickOnly(items, {group[0], group[1], group[2]}, ticked >= 0 && ticked <= 2 ? group[ticked] : nullptr);
}

void Choose_Write_Up_Format(const AlbumMenuActions& items, dao::Database& album, short format,
                            const std::function<void()>& setAttachmentButtons)
{
    const bool stored = store(album, QStringLiteral("Write_Up_Format"), format);
    if (stored)
        gintWrite_Up_Format = format;
    // Any format other than 0 counts as text for the tick.
    tickOnly(items, {&A::mnuWriteDoc, &A::mnuWriteText}, gintWrite_Up_Format == 0 ? &A::mnuWriteDoc : &A::mnuWriteText);
    // The callback runs after the global has changed, so a callback that reads it sees the new
    // kind. It may be empty, and it is not called when nothing was stored.
    if (stored && setAttachmentButtons)
        setAttachmentButtons();
}

void Choose_Print_Format(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, short format)
{
    // Indexed by the format number; the tick follows the settings as in Choose_Save_Option.
    static const MenuItem group[] = {&A::mnuPrintPixel, &A::mnuPrintInch, &A::mnuPrintFit};
    if (store(album, QStringLiteral("Print_Format"), format))
        settings.printFormat = format;
    const short ticked = settings.printFormat;
    tickOnly(items, {group[0], group[1], group[2]}, ticked >= 0 && ticked <= 2 ? group[ticked] : nullptr);
}

void Switch_Print_Annotation(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings,
                             imaging::ImageAdmin& admin)
{
    // The flag always follows the option and the tick the flag.
    const bool print = !admin.PrintAnnotations();
    // The new state is the opposite of what the image admin holds now, and it is stored as a word,
    // not as a number or a boolean.
    const QString flag = print ? QStringLiteral("true") : QStringLiteral("false");
    if (store(album, QStringLiteral("Print_Annotation"), flag)) {
        admin.SetPrintAnnotations(print);
        settings.printAnnotation = flag;
    }
    // The click has already toggled a checkable item, so the tick is set from the admin's flag,
    // which is unchanged if the write failed.
    if (QAction* a = items.mnuPrintWithAnno)
        a->setChecked(admin.PrintAnnotations());
}

void Choose_Order_By(const AlbumMenuActions& items, dao::Database& album, AlbumProperties& settings, qint32 order)
{
    // Indexed by the order number, which differs from the order of the items in the menu: 1 is the
    // name and 2 the date.
    static const MenuItem group[] = {&A::mnuOrderBYCd, &A::mnuOrderByName, &A::mnuOrderByDate};
    if (store(album, QStringLiteral("Order_By"), order))
        settings.orderBy = order;
    const qint32 ticked = settings.orderBy;
    tickOnly(items, {group[0], group[1], group[2]}, ticked >= 0 && ticked <= 2 ? group[ticked] : nullptr);
}

bool Choose_Album_Date_Format(QWidget* frm, dao::Database& album, int index)
{
    const QList<QAction*> items = Date_Format_Menu_Items(frm);
    // The index counts from 1, so index 1 reads items.at(0).
    if (index < 1 || index > items.size())
        return false;
    // The item's caption is itself the format that gets stored, so changing a caption changes the
    // stored value.
    const QString format = items.at(index - 1)->text();
    const bool stored = store(album, QStringLiteral("Date_Format"), format);
    if (stored) {
        // Format and width change together, since the width is derived from the format.
        gstrAlbumDate_Format = format;
        gintAlbumDate_Width = Get_Date_Width(gstrAlbumDate_Format);
    }
    Check_Date_Format_Menu(frm, gstrAlbumDate_Format);
    return stored;
}

double Album_Date_Label_Width(short dateWidth, double frameWidth, double labelLeft, double titleLeft)
{
    // All values are in one unit. With a frame of 5000, the label at 3800 and the title at 100,
    // 1100 remain, so a date width of 1500 is cut to 1100 and one of 900 is kept.
    return std::min(double(dateWidth), std::nearbyint(frameWidth - labelLeft - titleLeft));
}

QString Reformat_Date_Caption(const QString& caption, const QDateTime& date)
{
    // The old caption only decides whether a date is shown at all; the new text comes from the
    // date argument.
    if (caption.size() <= 1)
        return caption;
    return Format_Album_Date(date);
}

QDateTime Read_Album_Date(const QString& text, const QString& formatFirst)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return {};
    // ISO text is tried before the album formats because it reads the same in any locale.
    QDateTime iso = QDateTime::fromString(t, Qt::ISODate);
    if (iso.isValid())
        return iso;
    if (const QDate d = QDate::fromString(t, Qt::ISODate); d.isValid())
        return QDateTime(d, QTime(0, 0));
    QList<DateFormatRow> table;
    Get_Date_Formats(table);
    // The given format leads because one text can fit several: "03/04/2020" is 4 March under
    // mm/dd/yyyy but 3 April under dd/mm/yyyy. The loop leaves it out of the rest, so it is not
    // tried twice.
    QStringList formats{formatFirst};
    for (const DateFormatRow& row : table)
        if (row.format != formatFirst)
            formats << row.format;
    // All formats are tried in the system's locale before the C locale, which adds English month
    // names for text written under another language.
    for (const QLocale& locale : {QLocale::system(), QLocale(QLocale::C)}) {
        for (const QString& f : formats) {
            if (f.isEmpty())
                continue;
            // The pattern is rebuilt for each locale because the separator depends on it. A date
            // read this way gets midnight as its time.
            const QDate d = locale.toDate(t, qtPattern(f, locale));
            if (d.isValid())
                return QDateTime(d, QTime(0, 0));
        }
    }
    return {};
}

bool Choose_Thumb_Color(ThumbColor which, dao::Database& album, AlbumProperties& settings, const ColorChooser& choose,
                        imaging::ThumbnailStrip* thumbs)
{
    if (!choose)
        return false;
    const bool back = which == ThumbColor::Background;
    // A reference into the settings, so the dialog starts from the current colour and the
    // assignment further down updates the right field.
    qint32& mirror = back ? settings.thumbBgcolor : settings.thumbCaptionColor;
    std::optional<QColor> picked;
    if (!Trap("Choose_Thumb_Color", [&] {
            picked = choose(back ? QStringLiteral("THUMBNAIL BACKGROUND COLOR") : QStringLiteral("THUMBNAIL CAPTION COLOR"),
                            olecolor::toQColor(mirror));
        })) {
        Msg_Box(QStringLiteral("The colour could not be chosen."), 48, QStringLiteral("OPTIONS"));
        return false;
    }
    // An empty result is Cancel; an invalid colour is treated the same way.
    if (!picked || !picked->isValid())
        return false;
    const qint32 chosen = olecolor::fromQColor(*picked);
    if (!store(album, back ? QStringLiteral("Thumb_Bgcolor") : QStringLiteral("Thumb_Caption_Color"), chosen))
        return false;
    mirror = chosen;
    // Without a strip the colour is still stored and kept in the settings.
    if (thumbs) {
        if (back)
            thumbs->SetBackColor(olecolor::toQColor(mirror));
        else
            thumbs->SetThumbCaptionColor(olecolor::toQColor(mirror));
    }
    return true;
}

bool Choose_Thumb_Size(QWidget* parent, dao::Database& album, AlbumProperties& settings,
                       imaging::ThumbnailStrip* thumbs)
{
    if (!thumbs)
        return false;
    // The sizes are copied out so that the dialog is gone before anything is stored or redrawn.
    short height = 0, width = 0;
    {
        frm_Dlg_ThumbSize dialog(thumbs->ThumbWidth(), thumbs->ThumbHeight(), parent);
        if (dialog.exec() != QDialog::Accepted)
            return false;
        height = short(dialog.ThumbHeight());
        width = short(dialog.ThumbWidth());
    }
    // Both sides go into one call with one result, so on failure neither the settings nor the
    // strip is touched.
    if (!Store_Settings({{QStringLiteral("Thumb_Height_Pixel"), height}, {QStringLiteral("Thumb_Width_Pixel"), width}},
                        album, QStringLiteral("OPTIONS")))
        return false;
    settings.thumbWidthPixel = width;
    settings.thumbHeightPixel = height;
    thumbs->SetThumbSize(width, height);
    // The size is taken; only the drawing of the thumbnails in it can fail.
    const Outcome drawn = Trap("Choose_Thumb_Size", [&] { thumbs->Refresh(); });
    if (!drawn)
        Msg_Box(Reason_Message(QStringLiteral("The thumbnails could not be drawn in their new size."), drawn.reason()),
                48, QStringLiteral("OPTIONS"));
    return true;
}
