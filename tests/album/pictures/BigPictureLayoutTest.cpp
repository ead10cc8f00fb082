// The large-picture view's layout in twips.

#include <gtest/gtest.h>

#include "album/pictures/frm_Dlg_BigPicture.h"

// The expected rectangles are worked out by hand from the inner size. For 15000 x 11000 the
// details box is 15000 - 275 - 735 - 735 - 1215 - 40 = 12000 wide, and the picture is 11000 - 1266
// - 20 = 9714 high. The second case has 5400 / 9 = 600, below the minimum, so 750 applies.
TEST(BigPictureLayout, DetailsThenMoveButtonsAcrossTheTopAndThePictureBelow)
{
    struct Case {
        QSize inner;
        int outerHeight;
        int detailsHeight;  // a ninth of the outer height, at least a move button's height
    };
    for (const Case& c : {Case{{15000, 11000}, 11400, 1266}, Case{{9000, 5000}, 5400, 750}}) {
        const BigPictureLayout l = Big_Picture_Layout(c.inner, c.outerHeight, 255);
        EXPECT_EQ(l.details, QRect(275, 0, c.inner.width() - 275 - 735 - 735 - 1215 - 40, c.detailsHeight));
        EXPECT_EQ(l.picture, QRect(275, c.detailsHeight + 20, c.inner.width() - 275,
                                   c.inner.height() - c.detailsHeight - 20));
        // Edges are computed as left plus width because QRect::right() gives left + width - 1.
        EXPECT_EQ(l.previous.left(), l.details.left() + l.details.width() + 20);
        EXPECT_EQ(l.position.left(), l.previous.left() + l.previous.width());
        EXPECT_EQ(l.next.left(), l.position.left() + l.position.width());
        EXPECT_EQ(l.next.left() + l.next.width(), c.inner.width() - 20);
        for (const QRect& r : {l.previous, l.position, l.next})
            EXPECT_EQ(r.top() + r.height(), c.detailsHeight);
        EXPECT_GE(l.exit.left(), l.position.left());
        EXPECT_LE(l.exit.top() + l.exit.height(), l.position.top());
    }
}
