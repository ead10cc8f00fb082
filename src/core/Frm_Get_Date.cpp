/*
 * Asks for a date with a calendar and four buttons, and leaves the outcome in m_answer and
 * m_picked. The constructor creates the controls before connecting them; geometry, the starting
 * date and the sound wait for the first showEvent. OK, Clear and reject each set m_picked and then
 * call finish, which ends the dialog. m_picked is null after both Clear and Cancel, so m_answer is
 * what tells them apart.
 */
#include "core/Frm_Get_Date.h"

#include <algorithm>

#include <QCalendarWidget>
#include <QPushButton>

#include "core/Helpers.h"
#include "core/ImageList.h"
#include "core/Sound.h"
#include "platform/ui/Twips.h"

namespace {

constexpr int kMargin = 100;
constexpr int kButtonHeight = 375;
constexpr QSize kCalendarTwips(2700, 2370);
constexpr int kClientWidth = 3195;  // the 3315-twip window less its borders

QRect toPixels(const QRect& twips)
{
    return ui::twipsToPixels(twips);
}

}  // namespace

Frm_Get_Date::Frm_Get_Date(QWidget* parent, const QDateTime& start)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint), m_start(start)
{
    setObjectName(QStringLiteral("Frm_Get_Date"));
    setWindowTitle(QStringLiteral("GET DATE"));
    if (const ImageList* images = toolbarImages(); images && images->Contains(QStringLiteral("Earth")))
        setWindowIcon(images->Icon(QStringLiteral("Earth")));
    createControls();
    connectSignals();
}

void Frm_Get_Date::createControls()
{
    MonthView1 = new QCalendarWidget(this);
    MonthView1->setObjectName(QStringLiteral("MonthView1"));
    MonthView1->setFirstDayOfWeek(Qt::Sunday);
    auto button = [this](const char* name, const QString& caption) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        // With autoDefault off, a focused button does not become the default, and Enter stays with
        // OK.
        b->setAutoDefault(false);
        return b;
    };
    Cmd_Clear = button("Cmd_Clear", QStringLiteral("Clear"));
    Cmd_today = button("Cmd_today", QStringLiteral("Today"));
    Cmd_ok = button("Cmd_ok", QStringLiteral("OK"));
    Cmd_Cancel = button("Cmd_Cancel", QStringLiteral("Cancel"));
    Cmd_ok->setDefault(true);
    MonthView1->setFocus();  // the arrow keys move the day at once
}

void Frm_Get_Date::connectSignals()
{
    connect(Cmd_today, &QPushButton::clicked, this, [this] { MonthView1->setSelectedDate(QDate::currentDate()); });
    // The result is midnight of the selected day; the time part of m_start is not carried over. It
    // is stored before finish because accept can resume the waiting caller.
    connect(Cmd_ok, &QPushButton::clicked, this, [this] {
        m_picked = QDateTime(MonthView1->selectedDate(), QTime(0, 0));
        finish(Chosen);
    });
    connect(Cmd_Clear, &QPushButton::clicked, this, [this] {
        m_picked = QDateTime();
        finish(Cleared);
    });
    connect(Cmd_Cancel, &QPushButton::clicked, this, &Frm_Get_Date::reject);
    // Double-clicking a day or Enter on the calendar chooses it, as OK does.
    connect(MonthView1, &QCalendarWidget::activated, Cmd_ok, &QPushButton::click);
    // A new year typed, or a month stepped to, moves the highlighted day but not the chosen date:
    // the chosen date follows, so OK takes the day shown.
    connect(MonthView1, &QCalendarWidget::currentPageChanged, this, [this](int year, int month) {
        // Selecting a date can itself turn the page and bring this signal back; the selection then
        // lies on the shown page and the handler stops. Going from 31 January to February 2023,
        // min(31, 28) - 1 = 27 days after the 1st gives the 28th, where 30 days would run into
        // March.
        const QDate chosen = MonthView1->selectedDate();
        if (chosen.year() == year && chosen.month() == month)
            return;
        const QDate first(year, month, 1);
        if (first.isValid())
            MonthView1->setSelectedDate(first.addDays(std::min(chosen.day(), first.daysInMonth()) - 1));
    });
}

// Works in twips throughout. With the 2700 x 2370 calendar the client is 3195 x 3045, the calendar
// sits at (247, 100), and the buttons start at 50, 835, 1620 and 2285 in a row at 2570. A calendar
// wider than 2995 widens the client, but the buttons keep their left edges.
Frm_Get_Date::Layout Frm_Get_Date::Arrange(const QSize& calendarTwips)
{
    Layout l;
    const int clientWidth = std::max(kClientWidth, calendarTwips.width() + 2 * kMargin);
    l.calendar = QRect(QPoint((clientWidth - calendarTwips.width()) / 2, kMargin), calendarTwips);
    const int top = l.calendar.top() + calendarTwips.height() + kMargin;
    l.clear = QRect(kMargin / 2, top, 735, kButtonHeight);
    l.today = QRect(l.clear.left() + l.clear.width() + kMargin / 2, top, 735, kButtonHeight);
    l.ok = QRect(l.today.left() + l.today.width() + kMargin / 2, top, 615, kButtonHeight);
    l.cancel = QRect(l.ok.left() + l.ok.width() + kMargin / 2, top, 735, kButtonHeight);
    l.client = QSize(clientWidth, top + kButtonHeight + kMargin);
    return l;
}

void Frm_Get_Date::showEvent(QShowEvent* event)
{
    // Runs once, so showing the dialog again keeps the selected day and does not replay the sound.
    if (!m_arranged) {
        m_arranged = true;
        // The calendar takes its designed size, or more where the desktop's font needs it.
        const QSize hint = MonthView1->minimumSizeHint();
        const QSize calendar(std::max(kCalendarTwips.width(), ui::pixelsToTwipsX(hint.width())),
                             std::max(kCalendarTwips.height(), ui::pixelsToTwipsY(hint.height())));
        const Layout l = Arrange(calendar);
        MonthView1->setGeometry(toPixels(l.calendar));
        Cmd_Clear->setGeometry(toPixels(l.clear));
        Cmd_today->setGeometry(toPixels(l.today));
        Cmd_ok->setGeometry(toPixels(l.ok));
        Cmd_Cancel->setGeometry(toPixels(l.cancel));
        setFixedSize(ui::twipsToPixels(l.client));
        MonthView1->setSelectedDate(m_start.isValid() ? m_start.date() : QDate::currentDate());
        Center_Form(this);
        Play_Sound(QStringLiteral("start.wav"));
    }
    QDialog::showEvent(event);
}

void Frm_Get_Date::reject()
{
    m_picked = QDateTime();
    finish(Cancelled);
}

// The base class must be named in QDialog::reject: a plain reject would call the override, which
// calls finish again without end. Chosen and Cleared both end as accepted.
void Frm_Get_Date::finish(Answers answer)
{
    m_answer = answer;
    if (answer == Cancelled)
        QDialog::reject();
    else
        accept();
}
