/*
 * Builds the windows for annotation marks: a form for colour, line width and font, a list of stamp
 * texts, and a floating two-column palette of tool buttons. Both dialogs take their starting state
 * in the constructor, and their results are read through const getters that query the widgets. The
 * palette keeps no tool state beyond its button group: clicks go out as signals carrying the tool
 * code, and showTool() sets the pressed button from outside without sending one.
 */
#include "platform/imaging/AnnotationDialogs.h"

#include <QButtonGroup>
#include <QCloseEvent>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QListWidget>
#include <QLocale>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace imaging {

namespace {

// The order here is the order in the colour list. A colour matches an entry only by exact value,
// so a green of (0, 255, 0) is not "Green" and gets an entry of its own.
const std::pair<const char*, QRgb> kNamedColors[] = {
    {"Red", qRgb(255, 0, 0)},     {"Green", qRgb(0, 160, 0)},      {"Blue", qRgb(0, 0, 255)},
    {"Yellow", qRgb(255, 255, 0)}, {"Black", qRgb(0, 0, 0)},         {"White", qRgb(255, 255, 255)},
    {"Orange", qRgb(255, 140, 0)}, {"Magenta", qRgb(255, 0, 255)},
};

// Caption and tooltip of each palette button, by tool code (10 the rubber stamp).
const char* const kToolNames[] = {"Selection Pointer", "No Tool",         "Freehand Line",   "Highlight Line",
                                  "Straight Line",     "Hollow Rectangle", "Filled Rectangle", "Typed Text",
                                  "Attach-a-Note",     "Text From File",   "Rubber Stamp"};
// Indexed by the same tool code as kToolNames; the palette loop reads both arrays up to 10, so a
// new tool needs an entry in each and a higher loop bound.
const char* const kToolGlyphs[] = {"\u2196", "\u2205", "\u270E", "\u2588", "\u2571", "\u25A1", "\u25A0", "T", "\u2709", "\u2399", "\u2318"};

}  // namespace

// m_color holds the last real colour picked, so there is a value to return to while "Other..." is
// the current entry.
MarkAttributesDialog::MarkAttributesDialog(const MarkAttributes& start, QWidget* parent)
    : QDialog(parent), m_color(start.color)
{
    setWindowTitle(QStringLiteral("Annotation Properties"));
    auto* form = new QFormLayout;
    colorBox = new QComboBox(this);
    for (const auto& [name, rgb] : kNamedColors)
        colorBox->addItem(QLatin1String(name), QColor(rgb));
    // A starting colour outside the table is added under its hex name: (10, 20, 30) becomes
    // "#0a141e" at index 8, after the eight named ones. Without this the lookup below would give
    // -1 and leave nothing selected.
    if (colorBox->findData(start.color) < 0)
        colorBox->addItem(start.color.name(), start.color);
    // This entry has no data, which is how the handler and attributes() recognise it. It must stay
    // last, because chooseOtherColor() inserts just before the final item.
    colorBox->addItem(QStringLiteral("Other..."));
    colorBox->setCurrentIndex(colorBox->findData(start.color));
    // activated fires on a user's choice but not on setCurrentIndex(), so chooseOtherColor() can
    // change the selection without calling itself again.
    connect(colorBox, &QComboBox::activated, this, [this](int index) {
        if (!colorBox->itemData(index).isValid())
            chooseOtherColor();
        else
            m_color = colorBox->itemData(index).value<QColor>();
    });
    widthBox = new QSpinBox(this);
    // The range comes before the value because a spin box starts with a maximum of 99 and would
    // cut 100 down. A starting width of 0 shows as 1.
    widthBox->setRange(1, 100);
    widthBox->setValue(start.lineWidth);
    fontBox = new QFontComboBox(this);
    fontBox->setCurrentFont(QFont(start.fontFamily));
    sizeBox = new QSpinBox(this);
    sizeBox->setRange(4, 400);
    sizeBox->setValue(start.fontPointSize);
    form->addRow(QStringLiteral("&Colour:"), colorBox);
    form->addRow(QStringLiteral("Line &width:"), widthBox);
    form->addRow(QStringLiteral("&Font:"), fontBox);
    form->addRow(QStringLiteral("Font &size:"), sizeBox);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addWidget(buttons);
    colorBox->setFocus();  // the dialog opens ready for the colour
}

void MarkAttributesDialog::chooseOtherColor()
{
    const QColor chosen = QColorDialog::getColor(m_color, this);
    // Cancelling returns an invalid colour, so m_color stays and the code below moves the list
    // from "Other..." back to it.
    if (chosen.isValid())
        m_color = chosen;
    int index = colorBox->findData(m_color);
    if (index < 0) {
        // With nine items "Other..." is at 8; the new colour takes 8 and pushes it to 9, still
        // last.
        index = colorBox->count() - 1;
        colorBox->insertItem(index, m_color.name(), m_color);
    }
    colorBox->setCurrentIndex(index);
}

MarkAttributes MarkAttributesDialog::attributes() const
{
    MarkAttributes a;
    const QVariant data = colorBox->currentData();
    // While "Other..." is current there is no data to read, so the last real colour is used.
    a.color = data.isValid() ? data.value<QColor>() : m_color;
    a.lineWidth = widthBox->value();
    a.fontFamily = fontBox->currentFont().family();
    a.fontPointSize = sizeBox->value();
    return a;
}

RubberStampDialog::RubberStampDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Rubber Stamp"));
    list = new QListWidget(this);
    list->addItems(stamps(QDate::currentDate()));
    // Preselecting the first row means that pressing OK at once yields a stamp instead of an empty
    // string.
    list->setCurrentRow(0);
    list->setFocus();  // the arrow keys pick a stamp at once
    connect(list, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(list);
    layout->addWidget(buttons);
}

// Only the last text depends on the date, written in the default locale's short format. The dialog
// calls this once, so an open list keeps the date it was built with.
QStringList RubberStampDialog::stamps(const QDate& today)
{
    return {QStringLiteral("APPROVED"), QStringLiteral("REVIEWED"), QStringLiteral("CONFIDENTIAL"),
            QStringLiteral("DRAFT"), QStringLiteral("RECEIVED ") + QLocale().toString(today, QLocale::ShortFormat)};
}

// Returns a null string when the list has no current item.
QString RubberStampDialog::stampText() const
{
    return list->currentItem() ? list->currentItem()->text() : QString();
}

AnnotationToolPalette::AnnotationToolPalette(QWidget* parent) : QWidget(parent, Qt::Tool)
{
    setWindowTitle(QStringLiteral("Annotation"));
    m_group = new QButtonGroup(this);
    m_group->setExclusive(true);
    auto* grid = new QGridLayout(this);
    grid->setSpacing(2);
    grid->setContentsMargins(4, 4, 4, 4);
    for (int tool = 0; tool <= 10; ++tool) {
        auto* b = new QToolButton(this);
        b->setText(QString::fromUtf8(kToolGlyphs[tool]));
        b->setToolTip(QLatin1String(kToolNames[tool]));
        b->setAccessibleName(QLatin1String(kToolNames[tool]));
        b->setCheckable(true);
        b->setFixedSize(28, 28);
        // The tool code doubles as the button id, which is what idClicked, showTool() and button()
        // rely on.
        m_group->addButton(b, tool);
        // Fills two columns row by row: tool 7 lands in row 3, column 1, and tool 10 alone in row
        // 5.
        grid->addWidget(b, tool / 2, tool % 2);
    }
    connect(m_group, &QButtonGroup::idClicked, this, [this](int tool) {
        // The stamp goes out by its own signal, so toolChosen carries only 0 to 9. Its button
        // still stays pressed until another is checked.
        if (tool == 10)
            emit stampChosen();
        else
            emit toolChosen(tool);
    });
}

void AnnotationToolPalette::showTool(int tool)
{
    // Checking a button releases the previous one, as the group is exclusive, and does not emit
    // idClicked, so no signal loops back to the caller. An unknown code is ignored.
    if (QAbstractButton* b = m_group->button(tool))
        b->setChecked(true);
}

QToolButton* AnnotationToolPalette::button(int tool) const
{
    // Null for a code that has no button.
    return qobject_cast<QToolButton*>(m_group->button(tool));
}

void AnnotationToolPalette::closeEvent(QCloseEvent* event)
{
    QWidget::closeEvent(event);
    // Sent while the close is still being handled, so connected slots run before the palette is
    // hidden. A plain hide() does not come through here.
    emit closed();
}

}  // namespace imaging
