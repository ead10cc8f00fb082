#pragma once

// A block of small tool buttons that wraps into rows to fit its width, as the album window's
// picture toolbar `Toolbar2` does at the window's right edge (a Qt tool bar cannot wrap).
// Each button is a QAction named by its key; separators are actions too, and take room only
// where a row has space left for them.

#include <QString>
#include <QWidget>

class QToolButton;

class ButtonBlock : public QWidget {
    Q_OBJECT
public:
    explicit ButtonBlock(QWidget* parent = nullptr);

    QAction* addButton(const QString& key, const QIcon& icon, const QString& toolTip);
    QAction* addSeparator(const QString& key = {});
    void clear();
    // The action with this key (the first one when a key repeats); nullptr for none.
    QAction* button(const QString& key) const;
    QToolButton* widgetFor(QAction* action) const;

    // Square buttons, in pixels.
    void setButtonSize(const QSize& size);
    QSize buttonSize() const { return m_buttonSize; }
    // Height the buttons take when wrapped to `width`.
    int heightForWidth(int width) const override;
    bool hasHeightForWidth() const override { return true; }
    QSize sizeHint() const override;

signals:
    void ButtonClick(QAction* button);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // Places the buttons for a width; returns the height used.
    int flow(int width, bool apply) const;

    QList<QAction*> m_entries;
    QSize m_buttonSize{24, 24};
    int m_separatorWidth = 8;
};
