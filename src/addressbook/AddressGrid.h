#pragma once

// `MsfG1`: the address book's list of the contacts of its current query. Rows are counted as
// the window counts them: row 0 is the header, data rows are 1 to RowCount() - 1, and there is
// always at least one data row (an empty list has one empty row numbered "1"). Column 0 holds
// the row number, columns 1 to 21 the contact, hidden column 22 its code. Cells hold text; a
// date cell shows the desktop's short date and keeps the stored date as its data.

#include <QTableWidget>

#include "addressbook/AddressStore.h"

namespace addressbook {

class AddressGrid : public QTableWidget {
    Q_OBJECT

public:
    explicit AddressGrid(QWidget* parent = nullptr);

    // Columns, headers and widths; one empty data row.
    void Setup_Address_Grid();
    // Writes the contacts into rows 1..n; returns n.
    int Fill_Address_Grid(const QList<Contact>& contacts);
    // Header and one empty data row (its number kept).
    void Clear_Address_Grid();
    // Removes the row of the code (the only row is emptied instead) and renumbers; nothing
    // happens when no row has it.
    void Remove_Address_Grid_Row(const QString& key);
    void Renumber_Address_Grid();

    // Header plus data rows, as the window counts them.
    int RowCount() const { return rowCount() + 1; }
    int DataRows() const { return rowCount(); }
    // The current data row, 0 when there is none.
    int Row() const;
    // Makes a data row current, highlights it up to the last visible column and scrolls it to the top.
    void SetRow(int row);
    // The first data row whose code is exactly the key; 0 for none.
    int FindKey(const QString& key) const;

    QString Text(int row, int column) const;
    void SetText(int row, int column, const QString& text);
    // Appends an empty data row numbered after the others and returns it.
    int AppendRow();

    // The contact of a data row (its stored values) and writing one into a row.
    Contact ContactAt(int row) const;
    void WriteContact(int row, const Contact& contact);
};

}  // namespace addressbook
