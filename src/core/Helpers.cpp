/*
 * Gives the windows common helpers for text, keys, lists and placement, around two registered
 * pointers: the main window and the toolbar image list. Centring a window and clearing the status
 * bar both start from the registered main window and manage without one. Opening a web page runs
 * in two stages: the address is first brought into one form, and the browser's answer arrives
 * later through a callback.
 */
#include "core/Helpers.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QScreen>
#include <QSet>
#include <QStatusBar>
#include <QTreeWidget>
#include <QUrl>
#include <QWidget>

#include "core/MsgBox.h"
#include "core/Sound.h"
#include "platform/database/Dao.h"
#include "platform/ui/HandOff.h"

namespace {
// QPointer turns null by itself when the window is destroyed, so mainWindow() then gives nullptr.
// The image list below is a plain pointer: whoever registers it must keep it alive while windows
// read it.
QPointer<QWidget> g_mainWindow;
const ImageList* g_toolbarImages = nullptr;

// findChild searches the bar's whole child tree by object name. A null bar or an unknown key gives
// nullptr, which the callers take as nothing to write or as an empty text.
QLabel* panel(QStatusBar* bar, const QString& key)
{
    return bar ? bar->findChild<QLabel*>(key) : nullptr;
}
}  // namespace

void setMainWindow(QWidget* window) { g_mainWindow = window; }
QWidget* mainWindow() { return g_mainWindow.data(); }
void setToolbarImages(const ImageList* images) { g_toolbarImages = images; }
const ImageList* toolbarImages() { return g_toolbarImages; }

void Set_Status_Panel_Text(QStatusBar* bar, const QString& key, const QString& text)
{
    if (QLabel* label = panel(bar, key))
        label->setText(text);
}

QString Status_Panel_Text(QStatusBar* bar, const QString& key)
{
    const QLabel* label = panel(bar, key);
    return label ? label->text() : QString();
}

QString SQL_Value(const QString& value, short form)
{
    // Tested before the form, so an empty value becomes null for text and dates too. O'Neil as
    // Text becomes " 'O''Neil' ".
    if (value.isEmpty())
        return QStringLiteral(" null ");
    switch (form) {
    case sqlform::Number:
        return u' ' + value + u' ';
    case sqlform::Text:
    case sqlform::Date:
        return QStringLiteral(" '") + QString(value).replace(u'\'', QStringLiteral("''")) + QStringLiteral("' ");
    default:
        return {};
    }
}

void Filter_KeyAscii(const QLineEdit* box, short& keyAscii, short maximum, const QStringList& allowed)
{
    if (keyAscii == 8)
        return;
    if (box && box->text().size() > maximum) {
        keyAscii = 0;
        return;
    }
    // Just the first character of each element counts, and case matters: an element "-x" lets "-"
    // through but not "x".
    for (const QString& a : allowed)
        if (!a.isEmpty() && a.at(0).unicode() == keyAscii)
            return;
    if (keyAscii >= 48 && keyAscii <= 57)
        return;
    keyAscii = 0;
}

QString Web_Address(const QString& address)
{
    const QString trimmed = address.trimmed();
    if (trimmed.isEmpty())
        return {};
    for (const QChar c : trimmed)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return {};
    const int colon = trimmed.indexOf(u':');
    const int slash = trimmed.indexOf(u'/');
    const bool hasScheme = colon > 0 && (slash < 0 || colon < slash) && !trimmed.mid(colon + 1).isEmpty()
                           && !trimmed.mid(colon + 1).front().isDigit();
    // Blanks and other characters an address may not hold as they stand are percent-encoded
    // (a blank in the path becomes %20); a blank in the host leaves no valid address.
    const QUrl url(hasScheme ? trimmed : QStringLiteral("http://") + trimmed, QUrl::TolerantMode);
    if (!url.isValid())
        return {};
    const QString scheme = url.scheme().toLower();
    if (scheme == u"http" || scheme == u"https")
        return url.host().isEmpty() ? QString() : url.toString(QUrl::FullyEncoded);
    return {};
}

bool Open_URL(const QString& address, QObject* context)
{
    const QString url = Web_Address(address);
    if (url.isEmpty()) {
        if (!address.trimmed().isEmpty())
            Msg_Box(QStringLiteral("This web address cannot be opened: only the complete address of a web page "
                                   "(http:// or https://) is opened."),
                    48, QStringLiteral("WEB PAGE"));
        return false;
    }
    Play_Sound(QStringLiteral("start.wav"));
    // The browser's answer comes later; the window goes on meanwhile.
    handoff::OpenUrl(QUrl(url), context, [](const handoff::Result& r) {
        if (r.ok())
            return;
        Msg_Box(r.outcome == handoff::Outcome::NoProgram
                    ? QStringLiteral("The web page could not be shown: no web browser is set up on this computer.")
                    : QStringLiteral("The web page could not be shown: the web browser did not open it."),
                48, QStringLiteral("WEB PAGE"));
    });
    // True means only that the address was handed over; a failure to show the page is told later
    // by the callback.
    return true;
}

void Move_Selected_ListItems(QTreeWidget* source, QTreeWidget* target, short columns)
{
    if (!source || !target)
        return;
    QSet<QString> targetKeys;
    for (int i = 0; i < target->topLevelItemCount(); ++i)
        targetKeys.insert(target->topLevelItem(i)->data(0, Qt::UserRole).toString());
    QList<QTreeWidgetItem*> moved;
    for (int i = 0; i < source->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = source->topLevelItem(i);
        if (!item->isSelected())
            continue;
        const QString key = item->data(0, Qt::UserRole).toString();
        if (targetKeys.contains(key))
            return;  // a list holds each key once: stop here, remove nothing
        auto* copy = new QTreeWidgetItem(target);
        copy->setText(0, item->text(0));
        copy->setData(0, Qt::UserRole, key);
        for (int c = 1; c < columns; ++c)
            copy->setText(c, item->text(c));
        // Added as the loop goes, so two selected items with the same key also stop the move.
        targetKeys.insert(key);
        moved << item;
    }
    // The originals are deleted after the loop, because deleting an item takes it out of the tree
    // and would shift the indexes the loop counts through.
    for (QTreeWidgetItem* item : moved)
        delete item;
}

void Center_Form(QWidget* window)
{
    if (!window)
        return;
    const QRect frame = window->frameGeometry();
    QRect over;
    if (!window->isWindow()) {
        // A child window (an MDI sub-window) moves in its parent's coordinates.
        QWidget* parent = window->parentWidget();
        if (!parent)
            return;
        over = parent->rect();
    } else if (QWidget* main = mainWindow(); main && main != window && main->isVisible() && !main->isMinimized()) {
        over = main->frameGeometry();
    } else if (const QScreen* screen = (main ? main : window)->screen()) {
        // Reached when there is no main window, when it is hidden or minimised, or when it is
        // itself the window being placed.
        over = screen->availableGeometry();
    } else {
        return;
    }
    // Half the spare room plus the area's own edge: a window 400 wide over an area 1000 wide that
    // starts at 100 goes to 300 + 100 = 400.
    window->move((over.width() - frame.width()) / 2 + over.left(), (over.height() - frame.height()) / 2 + over.top());
}

void Clear_StatusBar()
{
    QWidget* main = mainWindow();
    QStatusBar* bar = main ? main->findChild<QStatusBar*>() : nullptr;
    for (const char* key : {"Comments", "Others", "Files", "Records", "Cords", "WriteUp"})
        Set_Status_Panel_Text(bar, QString::fromLatin1(key), QString());
}

QString Join_Words(const QString& first, const QString& second, const QString& third)
{
    QString out;
    if (!first.isEmpty())
        out += first + u' ';
    if (!second.isEmpty())
        out += second + u' ';
    if (!third.isEmpty())
        out += third;
    // The first two words each bring a blank after them, so "Ann" alone would end in one without
    // the trim.
    return out.trimmed();
}

QString Pad_Left(const QString& text, const QString& pad, short width)
{
    if (text.isEmpty() || text.size() > width || pad.size() != 1)
        return text;
    // "7" with pad "0" and width 3 becomes "007".
    return QString(width - text.size(), pad.at(0)) + text;
}

HourglassPointer::HourglassPointer()
{
    // Override cursors form a stack, so nested objects each undo their own. The destructor makes
    // the same test, which keeps setting and restoring in pairs.
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
}

HourglassPointer::~HourglassPointer()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

QString Field_Too_Long_Message(const QString& name)
{
    return name + QStringLiteral(" is too long or not a valid value.");
}

QString Field_Rule_Message(const dao::Error& error, const std::function<QString(const QString& column)>& label)
{
    const int number = error.number();
    if (number != dao::err::ValidationRule && number != dao::err::ZeroLength && number != dao::err::FieldRequired)
        return {};
    // "CHECK constraint failed: vr_Name" or "NOT NULL constraint failed: Table.Name".
    QString column = error.text().section(u':', -1).trimmed();
    // "Table.Name" becomes "Name"; a text without a dot stays whole.
    column = column.section(u'.', -1);
    // The cut below is three characters for either prefix, so the zero-length prefix has to be as
    // long as "vr_".
    if (column.startsWith(QLatin1String("vr_")) || column.startsWith(QLatin1String(dao::err::ZeroLengthPrefix)))
        column = column.mid(3);
    if (column.isEmpty())
        return {};
    QString name = label ? label(column) : QString();
    if (name.isEmpty())
        name = column;
    switch (number) {
    case dao::err::ZeroLength: return name + QStringLiteral(" cannot be left empty.");
    case dao::err::FieldRequired: return name + QStringLiteral(" must be filled in.");
    default: return Field_Too_Long_Message(name);
    }
}
