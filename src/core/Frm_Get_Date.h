#pragma once

// `Frm_Get_Date` ("GET DATE"): the small modal calendar that `Pick_Date` opens for one date
// label. It starts at the date it is made with (today for no date) and answers through
// `Answer` and `Picked_Date`: OK gives the calendar's date, Clear no date (an invalid
// QDateTime), Today only moves the calendar, Cancel (or Esc) leaves the date as it was. Made for
// one pick and released after it.

#include <QDateTime>

#include <QDialog>
#include <QRect>
#include <QSize>

class QCalendarWidget;
class QPushButton;

class Frm_Get_Date : public QDialog {
    Q_OBJECT
public:
    enum Answers { Cancelled, Chosen, Cleared };

    explicit Frm_Get_Date(QWidget* parent = nullptr, const QDateTime& start = {});

    // The caption of the label being edited, as it stood when the window opened.
    QString Lbl_Date;

    Answers Answer() const { return m_answer; }
    // The date chosen with OK; invalid after Clear or Cancel.
    QDateTime Picked_Date() const { return m_picked; }

    QCalendarWidget* MonthView1;
    QPushButton* Cmd_Clear;
    QPushButton* Cmd_today;
    QPushButton* Cmd_ok;
    QPushButton* Cmd_Cancel;

    // Places in twips: the calendar centred under a 100-twip margin, the four buttons in a row
    // below it, 50 twips apart.
    struct Layout {
        QSize client;
        QRect calendar, clear, today, ok, cancel;
    };
    static Layout Arrange(const QSize& calendarTwips);

    // Cancel and Esc.
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void connectSignals();
    void finish(Answers answer);

    Answers m_answer = Cancelled;
    QDateTime m_start;
    QDateTime m_picked;
    bool m_arranged = false;
};
