/*
 * Checks the colour helpers in three groups: the print and screen looks of a whole form, the
 * arithmetic on single colour parts, and the formatted text of the details box. The form tests
 * share a fixture that sets the global colours and puts the form in browse mode before a look is
 * applied, so a look that repaints the data fields shows up as a lost browse colour. The
 * arithmetic and text tests need no form.
 */
#include "core/Colors.h"

#include <deque>

#include <gtest/gtest.h>

#include <QTextBlock>
#include <QTextCursor>

#include "core/FormControls.h"
#include "core/FormLook.h"
#include "core/RecordWindowFixture.h"
#include "core/moduleConstants.h"

namespace {

// The classic value holds red in its lowest byte, then green, then blue. 0x800000 therefore
// becomes QColor(0, 0, 128), a dark blue, not a dark red.
QColor colour(qint32 classic)
{
    return QColor(classic & 0xFF, (classic >> 8) & 0xFF, (classic >> 16) & 0xFF);
}

class ColorScheme : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The globals must be set before Set_Form_Mode, which paints the fields with the browse
        // pair. All four values differ, so a field painted from the wrong global cannot pass.
        glngFore_Color = 0x0000FF;  // red
        glngBack_Color = 0x00FF00;  // green
        glngText_Back_Color_Browse_Mode = 0xFFFF00;
        glngText_Fore_Color_Browse_Mode = 0x800000;
        Set_Form_Mode(&w.form, dbmode::Browse);
    }

    // Compares with the literals from SetUp instead of the globals, so it would also notice a look
    // that changed the globals themselves.
    void expectRecordModeColoursKept()
    {
        for (QWidget* data : std::initializer_list<QWidget*>{w.Lbl_Date, w.txtTitle, w.txtRemarks, w.cboType}) {
            EXPECT_EQ(backColor(data), colour(0xFFFF00)) << data->objectName().toStdString();
            EXPECT_EQ(foreColor(data), colour(0x800000)) << data->objectName().toStdString();
        }
    }

    RecordWindow w;
};

TEST_F(ColorScheme, PrintLookIsBlackOnWhiteAndLeavesTheFieldsAlone)
{
    Set_Form_Colors_White(&w.form);
    for (QWidget* c : std::initializer_list<QWidget*>{&w.form, w.chkPrivate, w.optKind, w.Frame1}) {
        EXPECT_EQ(foreColor(c), QColor(Qt::black)) << c->objectName().toStdString();
        EXPECT_EQ(backColor(c), QColor(Qt::white)) << c->objectName().toStdString();
    }
    EXPECT_EQ(foreColor(w.Label_Title), QColor(Qt::black));
    EXPECT_EQ(backColor(w.Rich_Details), QColor(Qt::white));
    expectRecordModeColoursKept();
}

TEST_F(ColorScheme, ScreenLookDrawsCaptionLabelsTransparentInTheApplicationColours)
{
    Set_Form_Colors_MDI(&w.form);
    for (QLabel* caption : {w.Label_Title, w.LABELmixed}) {
        EXPECT_EQ(foreColor(caption), colour(glngFore_Color));
        EXPECT_FALSE(caption->autoFillBackground());
    }
    EXPECT_EQ(backColor(&w.form), colour(glngBack_Color));
    EXPECT_EQ(backColor(w.chkPrivate), colour(glngBack_Color));
    EXPECT_EQ(foreColor(w.Frame1), colour(glngFore_Color));
    expectRecordModeColoursKept();
}

TEST(InverseColor, GivesTheOppositeOfEachPart)
{
    struct Case {
        short r, g, b;
        // The expected value is packed red first: 10, 20, 30 gives 255-10=245, 255-20=235 and
        // 255-30=225, hence 245 + 235*256 + 225*65536.
        qint32 expected;
    } cases[] = {
        {0, 0, 0, 0xFFFFFF}, {255, 255, 255, 0}, {255, 0, 0, 0xFFFF00}, {10, 20, 30, 245 + 235 * 256 + 225 * 65536},
        {256, 0, 0, 0},  // out of range: the failure value
    };
    for (const Case& c : cases)
        EXPECT_EQ(Inverse_Color(c.r, c.g, c.b), c.expected) << c.r << "," << c.g << "," << c.b;
}

TEST(RandomColor, ScalesEachDrawTo255RoundingHalvesToEven)
{
    // Times 255 these are 0.5, 1.5 and about 254.9997. Rounding halves to even gives 0, 2 and 255,
    // while rounding halves up would turn the first into 1.
    std::deque<double> draws = {0.5 / 255, 1.5 / 255, 0.999999};
    short r = -1, g = -1, b = -1;
    EXPECT_TRUE(Random_Color(r, g, b, [&] {
        const double d = draws.front();
        draws.pop_front();
        return d;
    }));
    EXPECT_EQ(r, 0);
    EXPECT_EQ(g, 2);
    EXPECT_EQ(b, 255);
}

TEST(RandomColor, GivesPartsWithinRange)
{
    for (int i = 0; i < 50; ++i) {
        // Starting at -1 shows that each part was really written, since -1 is outside the accepted
        // range.
        short r = -1, g = -1, b = -1;
        ASSERT_TRUE(Random_Color(r, g, b));
        for (short part : {r, g, b}) {
            EXPECT_GE(part, 0);
            EXPECT_LE(part, 255);
        }
    }
}

struct RichCase {
    QString title, date, remarks;
    QString text;
};

class RichDetails : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichDetails, WritesTitleDateAndRemarksWithOnlyTheTitleSetApart)
{
    const RichCase c = GetParam();
    QTextEdit box;
    box.setPlainText("old text");
    ASSERT_TRUE(Show_Rich_Details(&box, c.title, c.date, c.remarks, 8));
    EXPECT_EQ(box.toPlainText(), c.text);

    QTextCursor cursor(box.document());
    // characterCount includes the document's closing paragraph mark, which is not part of the
    // text, hence the minus one. With three empty texts the loop does not run.
    for (int pos = 0; pos < box.document()->characterCount() - 1; ++pos) {
        cursor.setPosition(pos);
        // With one character selected, charFormat reports the format of that character, the one
        // just before the cursor's position.
        cursor.setPosition(pos + 1, QTextCursor::KeepAnchor);
        const QTextCharFormat f = cursor.charFormat();
        // The line break after the title sits at pos == title.size() and so must already be plain.
        // An empty title makes this false everywhere.
        const bool inTitle = pos < c.title.size();
        EXPECT_EQ(f.fontWeight() == QFont::Bold, inTitle) << "at " << pos;
        EXPECT_EQ(f.fontUnderline(), inTitle) << "at " << pos;
        if (inTitle) {
            EXPECT_EQ(f.fontPointSize(), 8);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RichDetails,
    ::testing::Values(RichCase{"Summer", "03/09/2004", "At the lake\r\nwith friends",
                               "Summer\nDate: 03/09/2004\n\nAt the lake\nwith friends"},
                      RichCase{"", "03/09/2004", "Remarks", "Date: 03/09/2004\n\nRemarks"},
                      RichCase{"Summer", "", "Remarks", "Summer\nRemarks"},
                      RichCase{"", "", "", ""}));

TEST(RichDetails, FailsWithoutABox)
{
    EXPECT_FALSE(Show_Rich_Details(nullptr, "t", "d", "r", 8));
}

}  // namespace
