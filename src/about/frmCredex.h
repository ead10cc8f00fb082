#pragma once

// `frmCredex`: Credex's only window: the product's name and major version and the notice line
// beside the green-to-red logo strip. Esc or OK unloads it, which ends the program. It owns
// one cLogo, made by the first drawing of the strip.

#include <array>
#include <memory>

#include <QWidget>

class PictureBox;
class QLabel;
class QPushButton;
class cLogo;

namespace ui {
class Line;
}

class frmCredex : public QWidget {
    Q_OBJECT
public:
    explicit frmCredex(QWidget* parent = nullptr);
    ~frmCredex() override;

    // The window's scale: one unit is 1.0649 twips across and 1.4488 twips down.
    static constexpr double UnitTwipsX = 1.0649;
    static constexpr double UnitTwipsY = 1.4488;

    const cLogo* Logo() const { return m_logo.get(); }

    PictureBox* picLogo = nullptr;
    QLabel* Image1 = nullptr;
    QLabel* lblTitle = nullptr;
    QLabel* lblVersion = nullptr;
    std::array<ui::Line*, 2> Line1{};
    QLabel* lblDisclaimer = nullptr;
    QPushButton* CmdOk = nullptr;

signals:
    // The window was unloaded: the program ends.
    void unloaded();

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void Form_Load();
    void Draw_About_Logo();
    void placeControls();

    std::unique_ptr<cLogo> m_logo;
};
