#pragma once

// One of the album window's two detail panes: the page details (`FrameDetails`) and the
// picture details (`FramePicDetails`). Each holds a title box, a date label the user clicks to
// pick a date, a remarks box of up to 250 characters and a read-only summary shown in place of
// the boxes. The controls are named after the pane: an empty infix gives `Label_Title`,
// `Txt_Title`, `Label_Date`, `Lbl_Date`, `Label_Remarks`, `Txt_Remarks` and `Rich_Details`;
// "Pic" gives `Label_PicTitle`, `Txt_PicTitle` and so on.
//
// While adding or modifying (record mode 0 or 1) a box selects its text when it takes the
// focus; otherwise a title box does not. The summary takes no key.

#include <functional>

#include <QGroupBox>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QTextEdit;

class DetailFrame : public QGroupBox {
    Q_OBJECT
public:
    DetailFrame(QWidget* parent, const QString& infix, const QString& titleCaption, const QString& remarksCaption);

    QLabel* TitleLabel() const { return m_titleLabel; }
    QLineEdit* Title() const { return m_title; }
    QLabel* DateLabel() const { return m_dateLabel; }
    QLabel* Date() const { return m_date; }
    QLabel* RemarksLabel() const { return m_remarksLabel; }
    QPlainTextEdit* Remarks() const { return m_remarks; }
    QTextEdit* Summary() const { return m_summary; }

    // While browsing (record mode 4) the title and remarks take no typed character.
    void Set_Locked_While_Browsing(bool locked) { m_lockedWhileBrowsing = locked; }
    // Where the pane reads the window's record mode; browsing until one is given.
    void Set_Record_Mode(std::function<short()> mode) { m_mode = std::move(mode); }

signals:
    // The date label was clicked.
    void dateClicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLabel* m_titleLabel = nullptr;
    QLineEdit* m_title = nullptr;
    QLabel* m_dateLabel = nullptr;
    QLabel* m_date = nullptr;
    QLabel* m_remarksLabel = nullptr;
    QPlainTextEdit* m_remarks = nullptr;
    QTextEdit* m_summary = nullptr;
    bool m_lockedWhileBrowsing = false;
    std::function<short()> m_mode = [] { return short(4); };
};

// Keeps a plain text box to `limit` characters (a plain text box has no limit of its own); a
// longer text is cut there and the cursor kept where it was.
void Limit_Plain_Text(QPlainTextEdit* box, int limit);
