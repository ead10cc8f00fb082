#pragma once

// `frm_Dlg_InsertPage` ("INSERTING PICTURES FROM A TIFF FILE"): asks which pictures of a
// multi-picture file go into the page, all or a range From..To. It is made for the file's path
// and picture count; `Ask` answers the range, 1 <= From <= To <= count always. The range's scroll
// bars hold the negated picture numbers, so that they count upward.

#include <optional>

#include <QDialog>

class PictureBox;
class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;
class QScrollBar;

// The pictures chosen: From..To of the file.
struct InsertRange {
    short from = 1;
    short to = 1;
};

class frm_Dlg_InsertPage : public QDialog {
    Q_OBJECT
public:
    frm_Dlg_InsertPage(const QString& sourceFile, short pageCount, QWidget* parent = nullptr);

    // Shows the dialog modally; the range chosen with OK, nullopt when cancelled.
    std::optional<InsertRange> Ask();

    QPushButton* cmdOKbutton;
    QPushButton* cmdCancelButton;
    PictureBox* picLogo;
    QGroupBox* Frame_Range;
    QLabel* Label4;
    QLabel* Label_img;
    QLabel* Lbl_Image;
    QRadioButton* OptionRange[2];
    QLabel* Label_From;
    QLabel* Lbl_From;
    QScrollBar* VS_From;
    QLabel* Label_To;
    QLabel* Lbl_To;
    QScrollBar* VS_To;

    void reject() override;  // Cancel and Esc

protected:
    void showEvent(QShowEvent* event) override;

private:
    void createControls();
    void connectSignals();
    void Arrange_Insert_Dialog();
    void Enable_Page_Range(bool enabled);
    void Show_Page_Range(int from, int to);
    void Show_Source_File();

    QString m_sourceFile;
    short m_pageCount = 1;
    std::optional<InsertRange> m_range;
    bool m_arranged = false;
};
