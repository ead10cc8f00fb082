#pragma once

// What a user meets in a window, checked on the real widgets as they are shown: every control
// inside its parent, every text whole in its control (captions, buttons, fields, list headers and
// cells), and a keyboard that can complete the dialog (a first focus, a default button or a Return
// of its own, every enabled control reached by Tab).

#include <algorithm>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSet>
#include <QStyleOptionButton>
#include <QStyleOptionComboBox>
#include <QStyleOptionFrame>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>

namespace windowchecks {

inline QString nameOf(const QWidget* w)
{
    const QString name = w->objectName().isEmpty() ? QString::fromLatin1(w->metaObject()->className()) : w->objectName();
    return name;
}

// Notes `text` of `w` when it needs more than the `room` pixels it has.
inline void noteIfTooWide(const QWidget* w, const QString& text, int need, int room, QStringList& faults)
{
    if (need > room)
        faults << nameOf(w) + ": \"" + text + "\" needs " + QString::number(need) + " pixels, has " + QString::number(room);
}

// Parts of a control made by Qt itself (a calendar's table, a spin box's edit, a list's
// viewport), and whatever a toolbar, menu bar or MDI area holds: they are checked as the whole.
inline bool insideComposite(const QWidget* w, const QWidget* window)
{
    for (const QWidget* p = w->parentWidget(); p && p != window; p = p->parentWidget())
        if (qobject_cast<const QAbstractItemView*>(p) || qobject_cast<const QCalendarWidget*>(p) ||
            qobject_cast<const QAbstractSpinBox*>(p) || qobject_cast<const QComboBox*>(p) ||
            qobject_cast<const QToolBar*>(p) || qobject_cast<const QMenuBar*>(p) || qobject_cast<const QMdiArea*>(p) ||
            qobject_cast<const QAbstractScrollArea*>(p))
            return true;
    return w->objectName().startsWith(QLatin1String("qt_"));
}

inline QString withoutMnemonic(QString text)
{
    text.replace(QLatin1String("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

inline void checkLabel(const QLabel* l, QStringList& faults)
{
    QString text = l->text();
    if (text.isEmpty() || !l->pixmap().isNull() || Qt::mightBeRichText(text))
        return;
    if (l->buddy())
        text = withoutMnemonic(text);
    text.replace(QLatin1String("\r\n"), QLatin1String("\n")).remove(u'\r');
    const int m = l->margin();
    const QRect room = l->contentsRect().adjusted(m, m, -m, -m);
    const QFontMetrics fm(l->font());
    if (l->wordWrap()) {
        const QRect need = fm.boundingRect(room, int(l->alignment()) | Qt::TextWordWrap, text);
        if (need.height() > room.height() + 1 || need.width() > room.width())
            faults << nameOf(l) + ": \"" + text + "\" needs " + QString::number(need.width()) + "x" +
                          QString::number(need.height()) + ", has " + QString::number(room.width()) + "x" +
                          QString::number(room.height());
        return;
    }
    const QStringList lines = text.split(u'\n');
    for (const QString& line : lines)
        noteIfTooWide(l, line, fm.horizontalAdvance(line), room.width(), faults);
    if (fm.height() + (lines.size() - 1) * fm.lineSpacing() > room.height() + 2)
        faults << nameOf(l) + ": \"" + text + "\" is cut at the foot (" + QString::number(room.height()) + " high)";
}

inline void checkButton(const QAbstractButton* b, QStringList& faults)
{
    const QString text = withoutMnemonic(b->text());
    if (text.isEmpty() || qobject_cast<const QToolButton*>(b))
        return;
    QStyleOptionButton opt;
    opt.initFrom(b);
    opt.text = b->text();
    opt.icon = b->icon();
    opt.iconSize = b->iconSize();
    QStyle::SubElement contents = QStyle::SE_PushButtonContents;
    if (qobject_cast<const QCheckBox*>(b))
        contents = QStyle::SE_CheckBoxContents;
    else if (qobject_cast<const QRadioButton*>(b))
        contents = QStyle::SE_RadioButtonContents;
    const QRect room = b->style()->subElementRect(contents, &opt, b);
    int need = b->fontMetrics().horizontalAdvance(text);
    if (!b->icon().isNull())
        need += b->iconSize().width() + 4;
    noteIfTooWide(b, text, need, room.width(), faults);
}

inline void checkLineEdit(const QLineEdit* e, QStringList& faults)
{
    const QString text = e->displayText();
    if (text.isEmpty())
        return;
    QStyleOptionFrame opt;
    opt.initFrom(e);
    opt.lineWidth = e->hasFrame() ? e->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &opt, e) : 0;
    const QMargins margins = e->textMargins();
    const QRect room = e->style()->subElementRect(QStyle::SE_LineEditContents, &opt, e) - margins;
    const int need = e->fontMetrics().horizontalAdvance(text) + 4;  // the edit's own 2-pixel margins
    noteIfTooWide(e, text, need, room.width(), faults);
}

inline void checkCombo(const QComboBox* c, QStringList& faults)
{
    const QString text = c->currentText();
    if (text.isEmpty())
        return;
    QStyleOptionComboBox opt;
    opt.initFrom(c);
    opt.editable = c->isEditable();
    opt.currentText = text;
    const QRect room = c->style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, c);
    if (c->fontMetrics().horizontalAdvance(text) > room.width())
        faults << nameOf(c) + ": \"" + text + "\" is cut";
}

// Header captions and cell texts of a list or grid; a list (not a grid) also shows every column
// without scrolling sideways.
inline void checkItemView(const QAbstractItemView* v, QStringList& faults)
{
    const QAbstractItemModel* model = v->model();
    if (!model)
        return;
    const QHeaderView* header = nullptr;
    bool list = false;
    if (auto* tree = qobject_cast<const QTreeView*>(v)) {
        header = tree->header();
        list = true;
    } else if (auto* table = qobject_cast<const QTableView*>(v)) {
        header = table->horizontalHeader();
    }
    const int margin = 2 * (v->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, v) + 1);
    const int viewportWidth = v->viewport()->width();
    for (int col = 0; header && col < model->columnCount(); ++col) {
        if (header->isSectionHidden(col) || header->sectionSize(col) == 0)
            continue;
        const QString caption = model->headerData(col, Qt::Horizontal).toString();
        if (header->isVisible()) {
            const int need = header->fontMetrics().horizontalAdvance(caption) +
                             2 * v->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, header);
            if (need > header->sectionSize(col))
                faults << nameOf(v) + ": heading \"" + caption + "\" is cut";
        }
        if (list && header->sectionViewportPosition(col) + header->sectionSize(col) > viewportWidth)
            faults << nameOf(v) + ": column \"" + caption + "\" runs past the list's right edge (" +
                          QString::number(header->sectionViewportPosition(col)) + "+" +
                          QString::number(header->sectionSize(col)) + " in " + QString::number(viewportWidth) + ")";
    }
    const int rows = std::min(model->rowCount(), 40);
    for (int row = 0; row < rows; ++row)
        for (int col = 0; col < model->columnCount(); ++col) {
            if (header && (header->isSectionHidden(col) || header->sectionSize(col) == 0))
                continue;
            const QModelIndex index = model->index(row, col);
            const QString text = index.data().toString();
            if (text.isEmpty())
                continue;
            const QRect cell = v->visualRect(index);
            int need = v->fontMetrics().horizontalAdvance(text) + margin;
            if (!index.data(Qt::DecorationRole).isNull())
                need += v->iconSize().isValid() ? v->iconSize().width() : 16;
            noteIfTooWide(v, text, need, cell.width(), faults);
        }
}

// Every fault of layout in `window` as it stands: a control outside its parent, a text cut.
inline QStringList layoutFaults(QWidget* window)
{
    QStringList faults;
    for (QWidget* w : window->findChildren<QWidget*>()) {
        if (!w->isVisibleTo(window) || insideComposite(w, window) || w->isWindow())
            continue;
        const QWidget* parent = w->parentWidget();
        if (!parent->rect().contains(w->geometry()))
            faults << nameOf(w) + " lies outside " + nameOf(parent) + " (" + QString::number(w->x()) + "," +
                          QString::number(w->y()) + " " + QString::number(w->width()) + "x" +
                          QString::number(w->height()) + " in " + QString::number(parent->width()) + "x" +
                          QString::number(parent->height()) + ")";
        if (auto* l = qobject_cast<QLabel*>(w))
            checkLabel(l, faults);
        else if (auto* b = qobject_cast<QAbstractButton*>(w))
            checkButton(b, faults);
        else if (auto* e = qobject_cast<QLineEdit*>(w))
            checkLineEdit(e, faults);
        else if (auto* c = qobject_cast<QComboBox*>(w))
            checkCombo(c, faults);
        else if (auto* v = qobject_cast<QAbstractItemView*>(w))
            checkItemView(v, faults);
        else if (auto* g = qobject_cast<QGroupBox*>(w); g && !g->title().isEmpty())
            if (g->fontMetrics().horizontalAdvance(withoutMnemonic(g->title())) + 16 > g->width())
                faults << nameOf(g) + ": title \"" + g->title() + "\" is cut";
    }
    return faults;
}

// The controls Tab should reach: visible, enabled and taking focus by Tab.
inline QList<QWidget*> tabStops(QWidget* window)
{
    QList<QWidget*> stops;
    for (QWidget* w : window->findChildren<QWidget*>())
        if (w->isVisibleTo(window) && w->isEnabled() && (w->focusPolicy() & Qt::TabFocus) && !w->isWindow() &&
            !insideComposite(w, window))
            stops << w;
    return stops;
}

// The stop that holds the focus widget (a calendar for its table, a spin box for its edit).
inline QWidget* stopOf(QWidget* focus, const QList<QWidget*>& stops)
{
    for (QWidget* w = focus; w; w = w->parentWidget())
        if (stops.contains(w))
            return w;
    return nullptr;
}

// A first focus inside the window, a default button unless `ownReturn` says Return has an action
// of its own, and every tab stop reached by pressing Tab (a radio group counts as one stop).
inline QStringList keyboardFaults(QWidget* window, bool ownReturn)
{
    QStringList faults;
    // The window's own focus widget: where keys go whenever the window is active.
    QWidget* first = window->focusWidget();
    if (!first || !window->isAncestorOf(first)) {
        faults << "no first focus";
        return faults;
    }
    if (!ownReturn) {
        bool hasDefault = false;
        for (QPushButton* b : window->findChildren<QPushButton*>())
            hasDefault = hasDefault || (b->isDefault() && b->isVisibleTo(window) && b->isEnabled());
        if (!hasDefault)
            faults << "no default button";
    }
    const QList<QWidget*> stops = tabStops(window);
    QSet<QWidget*> reached;
    for (int i = 0; i < 3 * stops.size() + 6; ++i) {
        if (QWidget* stop = stopOf(window->focusWidget(), stops))
            reached.insert(stop);
        QWidget* focus = window->focusWidget();
        if (!focus || !window->isAncestorOf(focus))
            break;
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    for (QWidget* stop : stops) {
        if (reached.contains(stop))
            continue;
        if (auto* radio = qobject_cast<QRadioButton*>(stop); radio && radio->autoExclusive()) {
            bool groupReached = false;
            for (QRadioButton* other : radio->parentWidget()->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
                groupReached = groupReached || reached.contains(other);
            if (groupReached)
                continue;
        }
        faults << nameOf(stop) + " is not reached by Tab";
    }
    return faults;
}

}  // namespace windowchecks
