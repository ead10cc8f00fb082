#include <gtest/gtest.h>

#include <QComboBox>
#include <QFileDialog>
#include <QRegularExpression>

#include "mainwin/CommonDialog.h"

namespace {

const QString Classic = QStringLiteral("JPEG files (*.jpg)|*.jpg|GIF files(*.gif)|*.gif|TIFF files (*.tif)|*.tif|");

// Whether the file dialog's filter at `index` shows the file (its last bracketed pattern list).
bool matches(const QString& qtFilter, int index, const QString& fileName)
{
    const QString filter = qtFilter.split(QStringLiteral(";;")).at(index);
    const QString patterns = filter.mid(filter.lastIndexOf(u'(') + 1).chopped(1);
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
    dialog.setOption(QFileDialog::HideNameFilterDetails);
    dialog.setNameFilter(CommonDialog::qtFilter(Classic));
    auto* types = dialog.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    ASSERT_NE(types, nullptr);
    QStringList shown;
    for (int i = 0; i < types->count(); ++i)
        shown << types->itemText(i);
    EXPECT_EQ(shown, QStringList({"JPEG files (*.jpg)", "GIF files(*.gif)", "TIFF files (*.tif)"}));
}
