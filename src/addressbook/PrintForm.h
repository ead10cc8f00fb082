#pragma once

// The image of a record window on the printer, as large as the page allows with its
// proportions kept. The setup runs on the printer first (tests print into a PDF file).

#include <functional>

class QPrinter;
class QWidget;

bool Print_Form_Image(QWidget* form, const std::function<void(QPrinter&)>& setup);
