#pragma once

// The picture view's annotation dialogs: the attributes of marks ("Pr&operties"), the rubber
// stamps, and the floating tool palette.

#include <QColor>
#include <QDate>
#include <QDialog>
#include <QList>
#include <QStringList>

class QButtonGroup;
class QComboBox;
class QFontComboBox;
class QListWidget;
class QSpinBox;
class QToolButton;

namespace imaging {

// What the attributes dialog edits: of the selected marks, or of the marks drawn next.
struct MarkAttributes {
    QColor color = Qt::red;
    int lineWidth = 2;
    QString fontFamily = QStringLiteral("Liberation Sans");
    int fontPointSize = 12;

    friend bool operator==(const MarkAttributes&, const MarkAttributes&) = default;
};

class MarkAttributesDialog : public QDialog {
    Q_OBJECT
public:
    MarkAttributesDialog(const MarkAttributes& start, QWidget* parent = nullptr);
    MarkAttributes attributes() const;

    QComboBox* colorBox = nullptr;  // named colours; "Other..." opens the colour chooser
    QSpinBox* widthBox = nullptr;
    QFontComboBox* fontBox = nullptr;
    QSpinBox* sizeBox = nullptr;

private:
    void chooseOtherColor();
    QColor m_color;
};

class RubberStampDialog : public QDialog {
    Q_OBJECT
public:
    explicit RubberStampDialog(QWidget* parent = nullptr);
    // The stamps offered, one with the given day's date.
    static QStringList stamps(const QDate& today);
    QString stampText() const;

    QListWidget* list = nullptr;
};

// A small window of tool buttons that floats over the album window. Closing it by its own
// close box says so through closed(); hiding it from the program does not.
class AnnotationToolPalette : public QWidget {
    Q_OBJECT
public:
    explicit AnnotationToolPalette(QWidget* parent = nullptr);
    // Shows `tool` (0 to 9; 10 the rubber stamp) as the one pressed.
    void showTool(int tool);
    QToolButton* button(int tool) const;

signals:
    void toolChosen(int tool);  // 0 to 9
    void stampChosen();
    void closed();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    QButtonGroup* m_group = nullptr;
};

}  // namespace imaging
