/*
 * Builds a group box with a title, date, remarks and summary, and controls their input through one
 * event filter. The infix given to the constructor goes into the object names, which lets several
 * such frames be told apart. The filter asks m_mode() for the record mode as events arrive, so a
 * change of mode takes effect without a call to this class.
 */
#include "album/pages/DetailFrame.h"

#include <algorithm>

#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QTimer>

#include "core/FormControls.h"

namespace {

template <typename T>
T* makeControl(QWidget* parent, const QString& name)
{
    auto* w = new T(parent);
    w->setObjectName(name);
    return w;
}

bool editing(short mode)
{
    return mode == 0 || mode == 1;
}

}  // namespace

// A plain text box has no length limit of its own, so the text is cut after each change. With
// limit 250 and a full box, typing at position 10 keeps the new character and the cursor at 11 and
// drops the last character. Replacing the text also clears the undo history.
void Limit_Plain_Text(QPlainTextEdit* box, int limit)
{
    QObject::connect(box, &QPlainTextEdit::textChanged, box, [box, limit] {
        const QString text = box->toPlainText();
        if (text.size() > limit) {
            // Without this, setPlainText() would emit textChanged and run this handler again from
            // within itself.
            QSignalBlocker block(box);
            QTextCursor c = box->textCursor();
            const int pos = std::min(c.position(), limit);
            box->setPlainText(text.left(limit));
            c = box->textCursor();
            c.setPosition(pos);
            box->setTextCursor(c);
        }
    });
}

DetailFrame::DetailFrame(QWidget* parent, const QString& infix, const QString& titleCaption,
                         const QString& remarksCaption)
    : QGroupBox(parent)
{
    setObjectName("Frame" + infix + "Details");
    m_titleLabel = makeControl<QLabel>(this, "Label_" + infix + "Title");
    m_titleLabel->setText(titleCaption);
    m_title = makeControl<QLineEdit>(this, "Txt_" + infix + "Title");
    m_title->setMaxLength(80);
    m_dateLabel = makeControl<QLabel>(this, "Label_" + infix + "Date");
    m_dateLabel->setText(QStringLiteral("Date"));
    m_date = makeControl<QLabel>(this, "Lbl_" + infix + "Date");
    m_remarksLabel = makeControl<QLabel>(this, "Label_" + infix + "Remarks");
    m_remarksLabel->setText(remarksCaption);
    m_remarks = makeControl<QPlainTextEdit>(this, "Txt_" + infix + "Remarks");
    m_summary = makeControl<QTextEdit>(this, "Rich_" + infix + "Details");

    m_date->setFrameShape(QFrame::Box);
    m_date->setAlignment(Qt::AlignCenter);
    m_date->setWordWrap(true);
    setBackColor(m_date, qint32(0x80000009u));
    m_summary->setReadOnly(true);
    m_summary->setTextInteractionFlags(Qt::TextSelectableByMouse);
    Limit_Plain_Text(m_remarks, 250);
    m_remarks->setTabChangesFocus(true);  // the pane's tab order holds; no tab is typed

    // Comes after all four exist, since eventFilter() tells them apart by comparing these
    // pointers.
    for (QWidget* w : std::initializer_list<QWidget*>{m_date, m_title, m_remarks, m_summary})
        w->installEventFilter(this);
}

bool DetailFrame::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if (type == QEvent::MouseButtonRelease && watched == m_date) {
        emit dateClicked();
        return true;
    }
    if (type == QEvent::FocusIn) {
        // A line box selects its whole text when tabbed into while editing, and none otherwise.
        // A mouse click would place the cursor after us; act once the focus has settled.
        if (watched == m_title) {
            // The box is also the timer's context, so the delayed call is dropped if the box is
            // destroyed first.
            QLineEdit* line = m_title;
            if (editing(m_mode()))
                QTimer::singleShot(0, line, [line] { line->selectAll(); });
            else
                QTimer::singleShot(0, line, [line] { line->deselect(); });
        } else if (watched == m_remarks && editing(m_mode())) {
            QPlainTextEdit* box = m_remarks;
            QTimer::singleShot(0, box, [box] { box->selectAll(); });
        }
        return false;
    }
    if (type == QEvent::KeyPress) {
        // Stops every key press here, not only typing, so keyboard shortcuts do not reach the
        // summary either.
        if (watched == m_summary)
            return true;
        auto* key = static_cast<QKeyEvent*>(event);
        // Only printable text is held back while browsing; arrow keys and Ctrl+C pass, so the text
        // can still be read and copied.
        if (m_lockedWhileBrowsing && (watched == m_title || watched == m_remarks) && m_mode() == 4
            && !key->text().isEmpty() && key->text().at(0).isPrint())
            return true;
    }
    // Input methods deliver composed text without a key press, which the test above would miss.
    if (type == QEvent::InputMethod && watched == m_summary)
        return true;
    return QGroupBox::eventFilter(watched, event);
}
