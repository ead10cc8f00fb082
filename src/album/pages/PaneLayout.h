#pragma once

// The album window's panes on screen: keeps the twips layout between passes, applies it to the
// window's controls (found by their names) in pixels, draws the pane borders on the window's
// surface, shows the dotted splitter lines and lets the user drag them while browsing. Made by
// the window once its controls exist; lives as the window's child.

#include <functional>

#include <QObject>

#include "album/pages/SplitterDrag.h"
#include "album/pages/WindowLayout.h"
#include "core/AlbumProperties.h"

class QWidget;

class PaneLayout : public QObject {
    Q_OBJECT
public:
    // What the window knows: its view, flags, toolbar sizes and counts (sizes in twips).
    using InputsSource = std::function<layout::LayoutInputs()>;

    // `settings` (the album's thumbnail settings and splitter places) must outlive the layout.
    PaneLayout(QWidget* frm, InputsSource inputs, AlbumProperties& settings);
    ~PaneLayout() override;

    // The full pass: thumbnail settings, then every control placed and shown as the view asks.
    void Arrange_Window();
    // Puts the splitter lines at stored positions (twips), hidden; the next pass raises them to
    // their floor.
    void Place_Splitters(double x, double y);

    const layout::LayoutMetrics& metrics() const { return m_metrics; }
    const layout::AlbumWindowControls& controls() const { return m_controls; }
    layout::AlbumWindowControls& controls() { return m_controls; }
    // The window's MousePointer (0 default, 7 north-south, 9 west-east, 11 hourglass).
    int pointer() const;
    bool dragging() const { return m_drag.dragging(); }

    // Sets the page date label's width (twips) and shows it.
    void Set_Page_Date_Width(double twips);
    void Set_Picture_Date_Width(double twips);

    // Runs after every full pass, with the metrics it left.
    std::function<void(const layout::LayoutMetrics&)> arranged;
    // Stores the splitter positions (twips) a drag ended at in the open album; false when refused.
    std::function<bool(qint32 x, qint32 y)> storeSplitters;
    // The window's record mode: a splitter moves only while browsing.
    std::function<short()> recordMode = [] { return short(4); };

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    class LinesOverlay;

    QWidget* control(const char* name) const;
    void applyThumbnailSettings();
    void readPlatformSizes();
    void apply();
    void applyMovers();
    void setPointer(int value);
    void mouseOnSurface(QEvent* event);

    QWidget* m_frm;
    InputsSource m_inputs;
    AlbumProperties& m_settings;
    layout::LayoutInputs m_lastInputs;
    layout::LayoutMetrics m_metrics;
    layout::AlbumWindowControls m_controls;
    layout::SplitterDrag m_drag;
    LinesOverlay* m_overlay = nullptr;
};
