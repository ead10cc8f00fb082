/*
 * Checks how file dialog filters are translated from the "caption|pattern|" form to Qt's form and
 * how the user's choice is mapped back to a number. The tests run the translated filter against
 * file names, through a real Qt file dialog, and through a complete save in which the modal window
 * is operated by script. Filter numbers count from one, with zero for no match, while positions in
 * the split Qt list count from zero.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QRegularExpression>

#include "mainwin/CommonDialog.h"
#include "support/Modal.h"

namespace {

// Three pairs of caption and pattern, each part closed by a bar; after translation they stand at
// positions 0, 1 and 2.
const QString Classic = QStringLiteral("JPEG files (*.jpg)|*.jpg|GIF files(*.gif)|*.gif|TIFF files (*.tif)|*.tif|");

// Whether the file dialog's filter at `index` shows the file (its last bracketed pattern list).
bool matches(const QString& qtFilter, int index, const QString& fileName)
{
    const QString filter = qtFilter.split(QStringLiteral(";;")).at(index);
    // The caption may hold brackets of its own, so the last opening one is used: "BMP files
    // (*.bmp) (*.[bB][mM][pP])" yields "*.[bB][mM][pP]".
    const QString patterns = filter.mid(filter.lastIndexOf(u'(') + 1).chopped(1);
    // The expression is case-sensitive and must match the whole name. Accepting "a.JPG" is
    // therefore the work of the translated pattern, and "a.jpg.txt" fails.
    for (const QString& p : patterns.split(u' ', Qt::SkipEmptyParts))
        if (QRegularExpression(QRegularExpression::wildcardToRegularExpression(p)).match(fileName).hasMatch())
            return true;
    return false;
}

}  // namespace

TEST(OpenDialogFilter, MatchesTheExtensionInAnyCaseAndItsUsualVariants)
{
    const QString f = CommonDialog::qtFilter(Classic);
    for (const char* name : {"a.jpg", "a.JPG", "a.Jpg", "a.jpeg", "a.JPEG", "a.jpe"})
        EXPECT_TRUE(matches(f, 0, name)) << name;
    EXPECT_FALSE(matches(f, 0, "a.png"));
    EXPECT_FALSE(matches(f, 0, "a.jpg.txt"));
    EXPECT_TRUE(matches(f, 1, "a.GIF"));
    for (const char* name : {"a.tif", "a.TIF", "a.tiff", "a.TIFF"})
        EXPECT_TRUE(matches(f, 2, name)) << name;
    EXPECT_FALSE(matches(f, 2, "a.jpg"));
}

TEST(OpenDialogFilter, TheDialogShowsTheCaptionsAsTheyWere)
{
    QFileDialog dialog;
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    // This option strips the trailing pattern list from each entry. The caption's own "(*.jpg)"
    // must survive it, which works because the translated filter carries the patterns in a further
    // bracket.
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(CommonDialog::qtFilter(Classic));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    EXPECT_EQ(shown, QStringList({"JPEG files (*.jpg)", "GIF files(*.gif)", "TIFF files (*.tif)"}));
}

// The answer is compared loosely: "jpg FILES  (*.JPG)" differs in case and spacing but still gives
// 2, as does the bare pattern. An empty or unknown answer gives 0.
TEST(ChosenFilter, IsFoundInEveryFormAFileDialogHandsItBack)
{
    const QStringList filters =
        CommonDialog::qtFilter("BMP files (*.bmp)|*.bmp|JPG files (*.jpg)|*.jpg|").split(QStringLiteral(";;"));
    const struct {
        const char* answer;
        int number;
    } cases[] = {
        {"", 0},
        {"BMP files (*.bmp) (*.[bB][mM][pP])", 1},
        {"JPG files (*.jpg)", 2},  // the widget dialog without its details
        {"JPG files", 2},          // a caption alone
        {"jpg FILES  (*.JPG)", 2},
        {"*.jpg", 2},
        {"PNG files (*.png)", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CommonDialog::filterNumber(filters, c.answer), c.number) << c.answer;
}

TEST(ChosenFilter, OfTheRealSaveDialogIsTheOneTheUserPicked)
{
    CommonDialog dialog(nullptr);
    dialog.Filter = QStringLiteral("BMP files (*.bmp)|*.bmp|JPG files (*.jpg)|*.jpg|");
    const QString path = QDir::temp().filePath(QStringLiteral("vq-chosen-filter"));
    // Registered before ShowFile, which does not return until the dialog has closed.
    onNextModal([&](QWidget* modal) {
        auto* types = modal->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_NE(types, nullptr);
        types->setCurrentIndex(1);
        // Setting the index from code does not emit activated, so the signal is sent by hand to
        // act as a user's pick.
        emit types->activated(1);
        modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->setText(path);
        QMetaObject::invokeMethod(modal, "accept");
    });
    ASSERT_TRUE(dialog.ShowFile(CommonDialog::Kind::Save, QStringLiteral("SAVE THIS TO DISK"), QDir::tempPath()));
    // Position 1 in the list is filter number 2. The file name comes back exactly as typed, with
    // no extension added.
    EXPECT_EQ(dialog.FilterIndex, 2);
    EXPECT_EQ(dialog.FileName, path);
}

TEST(ChosenFilter, ExtensionIsTheFirstPatternOfTheFilter)
{
    // Entry 2 holds two patterns and the first decides, giving "jpg". Entry 3 is a pure wildcard
    // and gives no extension, as do the numbers 0 and 4, which lie outside the three entries.
    const QString classic = QStringLiteral("BMP files (*.bmp)|*.bmp|JPG files (*.jpg)|*.jpg;*.jpeg|All (*.*)|*.*|");
    EXPECT_EQ(CommonDialog::filterExtension(classic, 1), "bmp");
    EXPECT_EQ(CommonDialog::filterExtension(classic, 2), "jpg");
    EXPECT_EQ(CommonDialog::filterExtension(classic, 3), "");
    EXPECT_EQ(CommonDialog::filterExtension(classic, 0), "");
    EXPECT_EQ(CommonDialog::filterExtension(classic, 4), "");
}
