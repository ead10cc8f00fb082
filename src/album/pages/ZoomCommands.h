#pragma once

// The album window's Zoom menu, zoom box and start zoom on its picture view; the zoom itself is
// in album/pictures/Zoom.h. The window owns one instance and connects each Zoom item to Run.

#include <array>
#include <functional>

#include <QString>

#include "album/pictures/AlbumMenuActions.h"
#include "album/pictures/Zoom.h"

class QComboBox;
class QWidget;

namespace imaging {
class ImageEditView;
}

class ZoomCommands {
public:
    // What the commands need of the window.
    struct Window {
        imaging::ImageEditView* view = nullptr;
        const AlbumMenuActions* items = nullptr;
        QComboBox* cboZoom = nullptr;
        QWidget* dialogParent = nullptr;
        std::function<bool()> hasPage;          // a stored page is shown
        std::function<bool()> selectionDrawn;   // a selection rectangle is drawn on the picture
        std::function<void(const QString&)> setComments;  // the status bar's "Comments" panel
    };
    explicit ZoomCommands(Window window);

    // The items Run takes: the presets, the fits, in, out, to selection and custom.
    static const std::array<MenuItem, 14>& Items();
    // The Zoom menu's tick group and the zoom box.
    ZoomMenu Menu() const;
    void Run(MenuItem item);
    // A pick in the zoom box.
    void Box_Pick(int index);
    // Shows the view's picture at the album's default zoom.
    void Show_At_Start_Zoom(short zoomType, short zoomVal);

private:
    Window w;
};
