#include "album/pages/ViewCommands.h"

#include <QAction>
#include <QWidget>

#include "core/Properties.h"
#include "core/moduleConstants.h"

using layout::View;

namespace {

QAction* item(QWidget* frm, const char* name)
{
    return frm ? frm->findChild<QAction*>(QLatin1String(name)) : nullptr;
}

bool ticked(QWidget* frm, const char* name)
{
    const QAction* a = item(frm, name);
    return a && a->isChecked();
}

void tick(QWidget* frm, const char* name, bool on)
{
    if (QAction* a = item(frm, name)) {
        a->setCheckable(true);
        a->setChecked(on);
    }
}

QString flag(bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); }

void run(const std::function<void()>& f)
{
    if (f)
        f();
}

}  // namespace

View Current_View(QWidget* frm)
{
    if (ticked(frm, "mnuOnePage"))
        return View::OnePicture;
    if (ticked(frm, "mnuThumbnail"))
        return View::Thumbnail;
    if (ticked(frm, "mnuPageThumbnail"))
        return View::PictureAndThumbnail;
    return View::None;
}

View View_Of_Settings(const QString& showPage, const QString& showThumb)
{
    const bool page = showPage.toLower() == QLatin1String("true");
    const bool thumb = showThumb.toLower() == QLatin1String("true");
    if (page && thumb)
        return View::PictureAndThumbnail;
    if (page)
        return View::OnePicture;
    if (thumb)
        return View::Thumbnail;
    return View::None;
}

void Tick_View(QWidget* frm, View view)
{
    tick(frm, "mnuOnePage", view == View::OnePicture);
    tick(frm, "mnuThumbnail", view == View::Thumbnail);
    tick(frm, "mnuPageThumbnail", view == View::PictureAndThumbnail);
}

void Choose_View(QWidget* frm, View view, const std::function<void()>& arrange)
{
    if (view == View::None)
        return;
    Tick_View(frm, view);  // the layout reads the ticks
    gstrShow_Page = flag(view != View::Thumbnail);
    gstrShow_Thumb = flag(view != View::OnePicture);
    run(arrange);
    Set_Application_Property(QStringLiteral("Show_Page"), gstrShow_Page, gdbAlbum);
    Set_Application_Property(QStringLiteral("Show_Thumb"), gstrShow_Thumb, gdbAlbum);
}

void Toggle_Details(QWidget* frm, bool& mblnShowDetails, const std::function<void()>& arrange,
                    const std::function<void()>& repaintPicture)
{
    // The flag and the tick go together; a menu click has already flipped the tick.
    const bool on = !mblnShowDetails;
    tick(frm, "mnuDetails", on);
    gstrShow_Details = flag(on);
    mblnShowDetails = on;
    run(arrange);
    Set_Application_Property(QStringLiteral("Show_Details"), gstrShow_Details, gdbAlbum);
    run(repaintPicture);
}

void Toggle_Toolbar(QWidget* frm, bool toolbar2Visible, bool& mblnShowToolbar2, const std::function<void()>& arrange,
                    const std::function<void()>& repaintPicture)
{
    const bool on = !(mblnShowToolbar2 || toolbar2Visible);
    tick(frm, "mnuToolbar", on);
    gstrShow_Toolbar2 = flag(on);
    mblnShowToolbar2 = on;
    run(arrange);
    run(repaintPicture);
    Set_Application_Property(QStringLiteral("Show_Toolbar2"), gstrShow_Toolbar2, gdbAlbum);
}

void Choose_Layout(QWidget* frm, qint32 layoutNumber, const std::function<void()>& arrange)
{
    glngLayout = layoutNumber;
    Set_Application_Property(QStringLiteral("Layout"), layoutNumber, gdbAlbum);
    run(arrange);
    tick(frm, "mnuPageLayout1", layoutNumber == 1);
    tick(frm, "mnuPageLayout2", layoutNumber == 2);
}
