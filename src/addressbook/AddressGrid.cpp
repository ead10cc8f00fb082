/*
 * Shows contacts as rows of a read-only table and reads them back from its cells, which hold the
 * only copy kept here. Row arguments count from 1 and are lowered by one where the table's own
 * calls need it. WriteContact and ContactAt are the two directions of one mapping by column
 * number. SetText keeps a date's stored text beside the shown one, so the way back loses nothing.
 * Setup_Address_Grid has to run first, since it makes the columns the other methods write into.
 */
#include "addressbook/AddressGrid.h"

#include <algorithm>

#include <QHeaderView>

#include "addressbook/AddressRules.h"
#include "core/DatePicker.h"
#include "platform/ui/Twips.h"

namespace addressbook {

namespace {

constexpr int kBirthDayColumn = 4;
constexpr int kAnniversaryColumn = 5;

bool isDateColumn(int column)
{
    return column == kBirthDayColumn || column == kAnniversaryColumn;
}

// The contact's values by grid column 1..22.
QStringList cells(const Contact& c)
{
    // The empty entry at index 0 stands for the row number, so that an index here equals its grid
    // column. The order must match ContactAt and Grid_Columns. Negative ReminderDays becomes empty
    // text, while 0 stays "0".
    return {QString(), c.Title, c.fName, c.lName, c.BirthDay, c.Anniversary,
            c.ReminderDays < 0 ? QString() : QString::number(c.ReminderDays), c.Company, c.Email, c.URL,
            c.Address, c.Address2, c.City, c.State, c.Zip, c.Country, c.tel_residence, c.Mobile,
            c.Fax_residence, c.tel_office, c.Fax_office, c.Remarks, c.Cd};
}

}  // namespace

AddressGrid::AddressGrid(QWidget* parent) : QTableWidget(parent)
{
    setObjectName(QStringLiteral("MsfG1"));
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    verticalHeader()->setVisible(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    setWordWrap(false);
}

void AddressGrid::Setup_Address_Grid()
{
    const auto& columns = Grid_Columns();
    setColumnCount(int(columns.size()));
    QStringList headers;
    for (const GridColumn& c : columns)
        headers << QLatin1String(c.header);
    setHorizontalHeaderLabels(headers);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    // Measured with the same Short_Date_Text that SetText shows dates with, so the width fits what
    // the cells will hold.
    const int widestDate = Widest_Date_Width(fontMetrics(), [](const QDate& d) { return Short_Date_Text(d); });
    for (int col = 0; col < int(columns.size()); ++col) {
        // A width of 0 marks a column that is kept as data but not shown; its cells are still
        // written and read like the others.
        if (columns[col].widthTwips == 0) {
            setColumnHidden(col, true);
            continue;
        }
        // Never narrower than its caption, nor a date column than its dates.
        int width = std::max(ui::twipsToPixelsX(columns[col].widthTwips),
                             horizontalHeader()->fontMetrics().horizontalAdvance(headers[col]) + 16);
        if (isDateColumn(col))
            width = std::max(width, widestDate + 16);
        setColumnWidth(col, width);
    }
    setRowCount(1);
    SetText(1, 0, QStringLiteral("1"));
}

int AddressGrid::Fill_Address_Grid(const QList<Contact>& contacts)
{
    // An empty list returns before any row is touched; emptying the grid is the work of
    // Clear_Address_Grid.
    if (contacts.isEmpty())
        return 0;
    const int count = int(contacts.size());
    setRowCount(count);
    for (int row = 1; row <= count; ++row) {
        SetText(row, 0, QString::number(row));
        WriteContact(row, contacts[row - 1]);
    }
    return count;
}

void AddressGrid::Clear_Address_Grid()
{
    // Shrinking to one row discards the others. The loop starts at column 1, so the number in
    // column 0 stays.
    setRowCount(1);
    for (int col = 1; col <= kKeyColumn; ++col)
        SetText(1, col, QString());
}

void AddressGrid::Remove_Address_Grid_Row(const QString& key)
{
    const int row = FindKey(key);
    if (row == 0)
        return;
    if (DataRows() > 1)
        removeRow(row - 1);
    else
        Clear_Address_Grid();
    // After row 2 of three is removed, the old row 3 has moved up but still reads "3" until this
    // writes "2".
    Renumber_Address_Grid();
}

void AddressGrid::Renumber_Address_Grid()
{
    for (int row = 1; row <= DataRows(); ++row)
        SetText(row, 0, QString::number(row));
}

int AddressGrid::Row() const
{
    const int r = currentRow();
    return r < 0 ? 0 : r + 1;
}

void AddressGrid::SetRow(int row)
{
    // The 0 that FindKey returns for an unknown key ends here too and leaves the current row
    // alone.
    if (row < 1 || row > DataRows())
        return;
    setCurrentCell(row - 1, 0);
    // Making the cell current has also selected its row. That selection is dropped, so the blank
    // row ends up current but unmarked.
    clearSelection();
    if (DataRows() == 1 && ContactAt(1).Cd.isEmpty())
        return;  // the empty book's blank row is no contact to mark
    setRangeSelected(QTableWidgetSelectionRange(row - 1, 0, row - 1, kKeyColumn - 1), true);
    if (QTableWidgetItem* it = item(row - 1, 0))
        scrollToItem(it, QAbstractItemView::PositionAtTop);
}

int AddressGrid::FindKey(const QString& key) const
{
    // The comparison is exact, so an empty key finds the blank row of an empty book.
    for (int row = 1; row <= DataRows(); ++row)
        if (ContactAt(row).Cd == key)
            return row;
    return 0;
}

QString AddressGrid::Text(int row, int column) const
{
    // A cell never written has no item and reads as empty. For a date this gives the shown form;
    // ContactAt gives the stored one.
    const QTableWidgetItem* it = item(row - 1, column);
    return it ? it->text() : QString();
}

void AddressGrid::SetText(int row, int column, const QString& text)
{
    QTableWidgetItem* it = item(row - 1, column);
    if (!it) {
        it = new QTableWidgetItem;
        setItem(row - 1, column, it);
    }
    if (isDateColumn(column)) {
        // The stored text is kept under its own role because the shown form follows the desktop;
        // reading that back would change the contact's date text.
        it->setData(Qt::UserRole, text);
        it->setText(Short_Date_Text(text));
    } else {
        it->setText(text);
    }
}

int AddressGrid::AppendRow()
{
    const int row = DataRows() + 1;
    setRowCount(row);
    SetText(row, 0, QString::number(row));
    return row;
}

Contact AddressGrid::ContactAt(int row) const
{
    const auto stored = [this, row](int column) {
        const QTableWidgetItem* it = item(row - 1, column);
        // A missing item counts as empty text, so a fresh row from AppendRow reads as a contact
        // with empty fields.
        if (!it)
            return QString();
        return isDateColumn(column) ? it->data(Qt::UserRole).toString() : it->text();
    };
    Contact c;
    c.Title = stored(1);
    c.fName = stored(2);
    c.lName = stored(3);
    c.BirthDay = stored(4);
    c.Anniversary = stored(5);
    bool ok = false;
    const int days = stored(6).toInt(&ok);
    // Reverses cells(): "7" gives 7, and empty text fails to convert and gives -1, the mark for no
    // value.
    c.ReminderDays = ok ? days : -1;
    c.Company = stored(7);
    c.Email = stored(8);
    c.URL = stored(9);
    c.Address = stored(10);
    c.Address2 = stored(11);
    c.City = stored(12);
    c.State = stored(13);
    c.Zip = stored(14);
    c.Country = stored(15);
    c.tel_residence = stored(16);
    c.Mobile = stored(17);
    c.Fax_residence = stored(18);
    c.tel_office = stored(19);
    c.Fax_office = stored(20);
    c.Remarks = stored(21);
    c.Cd = stored(22);
    return c;
}

void AddressGrid::WriteContact(int row, const Contact& contact)
{
    const QStringList values = cells(contact);
    for (int col = 1; col <= kKeyColumn; ++col)
        SetText(row, col, values[col]);
}

}  // namespace addressbook
