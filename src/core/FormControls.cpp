/*
 * Sorts widgets into control kinds by their Qt class and gives them one set of colour, fill and
 * pointer settings. controlKind decides for the rest: formControls uses it to choose what to list
 * and where to descend, the colour functions to choose the palette role. Pointer settings are kept
 * as dynamic properties on the widgets themselves; each pointer setter stores its value and then
 * calls applyPointer, which works out the cursor from code and icon together.
 */
#include "core/FormControls.h"

#include <QAbstractSpinBox>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QStatusBar>
#include <QTabBar>
#include <QTextEdit>
#include <QToolBar>
#include <QTreeView>

#include "platform/ui/MousePointer.h"
#include "platform/ui/OleColor.h"

namespace {

const char* const kMousePointer = "MousePointer";
const char* const kMouseIcon = "MouseIcon";
const char* const kOwnCursor = "vqOwnCursor";
const char* const kOwnCursorKept = "vqOwnCursorKept";

// A compound control draws itself from inner widgets that are not controls of the form.
bool isCompound(const QWidget* w)
{
    // QScrollArea derives from QAbstractScrollArea too, but it holds controls of the form, so it
    // must be let through before the test below.
    if (qobject_cast<const QScrollArea*>(w))
        return false;
    return qobject_cast<const QAbstractScrollArea*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QCalendarWidget*>(w) || qobject_cast<const QMenuBar*>(w)
           || qobject_cast<const QMenu*>(w) || qobject_cast<const QStatusBar*>(w)
           || qobject_cast<const QTabBar*>(w) || qobject_cast<const QAbstractButton*>(w);
}

void collect(QWidget* parent, QList<QWidget*>& out)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child dialogs and popups are windows of their own; their controls are not listed with
        // this form's.
        if (!w || w->isWindow())
            continue;
        const ControlKind kind = controlKind(w);
        if (kind != ControlKind::Other)
            out.append(w);
        // A QGroupBox is listed and then searched, so it comes before its contents. A plain
        // container is searched without being listed, while a QPushButton or a table is neither
        // listed nor entered.
        if ((kind == ControlKind::Other || kind == ControlKind::Frame) && !isCompound(w))
            collect(w, out);
    }
}

// Text boxes, lists and trees draw on their base; labels, buttons and frames on the window colour.
bool drawsOnBase(const QWidget* w)
{
    switch (controlKind(w)) {
    case ControlKind::TextBox:
    case ControlKind::RichTextBox:
    case ControlKind::ComboBox:
    case ControlKind::ListBox:
    case ControlKind::TreeView:
        return true;
    default:
        return false;
    }
}

// The widget that shows the pointer: a text area's viewport rather than its frame.
QWidget* pointerTarget(QWidget* control)
{
    if (auto* area = qobject_cast<QAbstractScrollArea*>(control))
        return area->viewport();
    return control;
}

// Pointer 0 is the control's own pointer (an I-beam over text), as it was before the first change.
void restoreOwnPointer(QWidget* target)
{
    const QVariant own = target->property(kOwnCursor);
    if (own.isValid())
        target->setCursor(own.value<QCursor>());
    else
        target->unsetCursor();
}

void applyPointer(QWidget* control)
{
    QWidget* target = pointerTarget(control);
    // Done once per target: on a later call the cursor found here could be one set below, and
    // pointer 0 would then bring back the wrong one.
    if (!target->property(kOwnCursorKept).toBool()) {
        target->setProperty(kOwnCursorKept, true);
        // Without a cursor of its own the target shows its parent's; nothing is saved then, and
        // restoring unsets the cursor so that it inherits again.
        if (target->testAttribute(Qt::WA_SetCursor))
            target->setProperty(kOwnCursor, QVariant::fromValue(target->cursor()));
    }
    const int code = mousePointer(control);
    const QPixmap icon = mouseIcon(control);
    // Code 99 asks for the icon. Set before there is one, it leaves the own pointer until
    // setMouseIcon comes through here again; an icon given under another code waits until 99 is
    // set.
    if (code == 0 || (code == 99 && icon.isNull()))
        restoreOwnPointer(target);
    else if (code == 99)
        target->setCursor(QCursor(icon));
    else if (const auto shape = ui::cursorShapeFor(code))
        target->setCursor(*shape);
    else
        restoreOwnPointer(target);
}

}  // namespace

ControlKind controlKind(const QWidget* w)
{
    if (!w)
        return ControlKind::Other;
    if (qobject_cast<const QLabel*>(w))
        return ControlKind::Label;
    if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QPlainTextEdit*>(w))
        return ControlKind::TextBox;
    if (qobject_cast<const QTextEdit*>(w))
        return ControlKind::RichTextBox;
    if (qobject_cast<const QCheckBox*>(w))
        return ControlKind::CheckBox;
    if (qobject_cast<const QRadioButton*>(w))
        return ControlKind::OptionButton;
    if (qobject_cast<const QComboBox*>(w))
        return ControlKind::ComboBox;
    if (qobject_cast<const QListView*>(w))
        return ControlKind::ListBox;
    if (qobject_cast<const QGroupBox*>(w))
        return ControlKind::Frame;
    if (qobject_cast<const QToolBar*>(w))
        return ControlKind::Toolbar;
    if (qobject_cast<const QTreeView*>(w))
        return ControlKind::TreeView;
    // Asked by class name, so the header of that class is not needed here.
    if (w->inherits("ImgThumbnail"))
        return ControlKind::Thumbnail;
    return ControlKind::Other;
}

bool isCaptionLabel(const QWidget* control)
{
    // "Label12" passes, "lblDate" does not. A null control is of kind Other and gives false before
    // its name is read.
    return controlKind(control) == ControlKind::Label
           && control->objectName().left(5).compare(QLatin1String("LABEL"), Qt::CaseInsensitive) == 0;
}

QList<QWidget*> formControls(QWidget* form)
{
    QList<QWidget*> out;
    if (form)
        collect(form, out);
    return out;
}

void setBackColor(QWidget* control, qint32 colour)
{
    const QColor c = olecolor::toQColor(colour);
    QPalette p = control->palette();
    if (drawsOnBase(control)) {
        p.setColor(QPalette::Base, c);
        // A style may draw a closed combo box as a button, so both roles get the colour; backColor
        // reads Base alone.
        if (controlKind(control) == ControlKind::ComboBox)
            p.setColor(QPalette::Button, c);
    } else {
        p.setColor(QPalette::Window, c);
        // A child widget does not paint its Window colour by itself unless it fills its
        // background. This also undoes an earlier setBackStyle(0), so a see-through label needs
        // that call after its colour is set.
        if (!control->isWindow())
            control->setAutoFillBackground(true);
    }
    control->setPalette(p);
}

void setForeColor(QWidget* control, qint32 colour)
{
    const QColor c = olecolor::toQColor(colour);
    QPalette p = control->palette();
    if (drawsOnBase(control)) {
        p.setColor(QPalette::Text, c);
        if (controlKind(control) == ControlKind::ComboBox)
            p.setColor(QPalette::ButtonText, c);
    } else {
        p.setColor(QPalette::WindowText, c);
    }
    control->setPalette(p);
}

QColor backColor(const QWidget* control)
{
    return control->palette().color(drawsOnBase(control) ? QPalette::Base : QPalette::Window);
}

QColor foreColor(const QWidget* control)
{
    return control->palette().color(drawsOnBase(control) ? QPalette::Text : QPalette::WindowText);
}

void setBackStyle(QWidget* control, int style)
{
    control->setAutoFillBackground(style != 0);
}

void setMousePointer(QWidget* control, int code)
{
    control->setProperty(kMousePointer, code);
    applyPointer(control);
}

int mousePointer(const QWidget* control)
{
    return control->property(kMousePointer).toInt();
}

void setMouseIcon(QWidget* control, const QPixmap& picture)
{
    control->setProperty(kMouseIcon, picture);
    applyPointer(control);
}

QPixmap mouseIcon(const QWidget* control)
{
    return control->property(kMouseIcon).value<QPixmap>();
}
