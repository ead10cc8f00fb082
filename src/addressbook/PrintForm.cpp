/*
 * Renders a widget scaled onto one printer page, returning false once the printer or painter
 * cannot be used.
 */
#include "addressbook/PrintForm.h"

#include <algorithm>

#include <QPainter>
#include <QPrinter>
#include <QWidget>

bool Print_Form_Image(QWidget* form, const std::function<void(QPrinter&)>& setup)
{
    QPrinter printer(QPrinter::HighResolution);
    if (setup)
        setup(printer);
    if (!printer.isValid())
        return false;
    QPainter painter;
    if (!painter.begin(&printer))
        return false;
    const QRect page = painter.viewport();
    // A 600 by 300 form on a 6000 by 9000 page scales by 10, the smaller ratio, so neither side
    // overflows.
    const double scale = std::min(double(page.width()) / std::max(1, form->width()),
                                  double(page.height()) / std::max(1, form->height()));
    painter.scale(scale, scale);
    form->render(&painter, QPoint(), QRegion(), QWidget::DrawWindowBackground | QWidget::DrawChildren);
    return painter.end();
}
