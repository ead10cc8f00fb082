/*
 * Builds a modal form of two pixel spin boxes, filled with the caller's width and height, above OK
 * and Cancel. The boxes themselves hold the answer, so ThumbWidth and ThumbHeight also return
 * edited values after a cancel; the caller has to check the dialog's result first.
 */
#include "album/pages/frm_Dlg_ThumbSize.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QSpinBox>

namespace {

QSpinBox* pixelBox(int value, const QString& name, QWidget* parent)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(name);
    // The range has to come before the value: a new QSpinBox runs from 0 to 99 and would cut a
    // value of 120 down to 99.
    box->setRange(1, 32767);  // 16-bit, as the setting is stored; the window's layout limits what shows
    box->setSuffix(QStringLiteral(" pixels"));
    box->setValue(value);
    return box;
}

}  // namespace

frm_Dlg_ThumbSize::frm_Dlg_ThumbSize(int widthPixels, int heightPixels, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frm_Dlg_ThumbSize"));
    setWindowTitle(QStringLiteral("Thumbnail Size"));
    setModal(true);
    Spin_Width = pixelBox(widthPixels, QStringLiteral("Spin_Width"), this);
    Spin_Height = pixelBox(heightPixels, QStringLiteral("Spin_Height"), this);
    Spin_Width->setFocus();  // the dialog opens ready for the width
    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("&Width:"), Spin_Width);
    form->addRow(QStringLiteral("&Height:"), Spin_Height);
    form->addRow(Buttons);
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

int frm_Dlg_ThumbSize::ThumbWidth() const { return Spin_Width->value(); }
int frm_Dlg_ThumbSize::ThumbHeight() const { return Spin_Height->value(); }
