#pragma once

// A control made with its parent and the object name tests and lookups find it by.

#include <QLatin1String>
#include <QWidget>

namespace ui {

template <typename T>
T* makeControl(QWidget* parent, const char* name)
{
    auto* w = new T(parent);
    w->setObjectName(QLatin1String(name));
    return w;
}

}  // namespace ui
