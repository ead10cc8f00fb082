#pragma once

// Dates in the record windows: the "Date Format" menus, formatting with the album's or the
// application's format, and `Pick_Date`, which lets the user choose a date for a date label
// through the calendar window while a record is added or modified.
//
// A window's date-format menu is a QMenu holding actions named "mnuDateFormatVal"; the window
// makes item 1 (caption "mm/dd/yyyy") and Fill_Date_Format_Menu adds items 2 to 5 after it.
// Dates are QDateTime; an invalid one means "no date".

#include <functional>

#include <QDateTime>
#include <QList>
#include <QString>

class QAction;
class QFontMetrics;
class QLabel;
class QWidget;

// Captions item 1, adds items 2 to 5 in table order (once: existing items are reused) and checks
// the item of the format. False when the window has no item 1.
bool Fill_Date_Format_Menu(QWidget* frm, const QString& strFormat);
// Checks the item whose caption is exactly the format and unchecks the others. False when an
// item of the five is missing; the items before it keep their new state.
bool Check_Date_Format_Menu(QWidget* frm, const QString& strFormat);
// The window's format items in menu order, for wiring their clicks.
QList<QAction*> Date_Format_Menu_Items(QWidget* frm);

// The date in `gstrAlbumDate_Format` / `gstrDate_Format`; an empty pattern gives the general
// date; no date gives "".
QString Format_Album_Date(const QDateTime& dtDate);
QString Format_Date(const QDateTime& dtDate);
// A date in the desktop's short date order with the year in four digits, so that a birth year
// never reads as one of this century; no date gives "".
QString Short_Date_Text(const QDate& date);
// A stored date (ISO text) as above; other text as it is.
QString Short_Date_Text(const QString& stored);
// The width in pixels of the widest text `format` gives for any day of a year.
int Widest_Date_Width(const QFontMetrics& metrics, const std::function<QString(const QDate&)>& format);

// While the record mode is 0 (adding) or 1 (modifying) opens the calendar: at today when adding,
// at the given date when modifying. OK gives the chosen date, Clear no date; the label then
// shows it in the album format (empty for no date). Cancel leaves the label and the date as they
// were. In other modes nothing opens.
void Pick_Date(QDateTime& dtDate, QLabel* lblDate, short mode);

// Today at midnight.
QDateTime Today_Date();
