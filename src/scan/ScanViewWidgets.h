#pragma once
// Small helpers for building the workspace's children: a rectangle in twips
// as pixels, and a child widget made with its control name and caption.
#include "scan/ScanViewLayout.h"

#include <QAbstractButton>
#include <QGroupBox>
#include <QLabel>
#include <QRect>
#include <QString>

#include <type_traits>

namespace scanwidgets {

inline QRect tw(int left, int top, int width, int height)
{
    return ScanViewLayout::toPixels(QRect(left, top, width, height));
}

template <class W> W* make(QWidget* parent, const char* name, const QString& text = QString())
{
    auto* w = new W(parent);
    w->setObjectName(QLatin1String(name));
    if constexpr (std::is_base_of_v<QAbstractButton, W> || std::is_same_v<W, QLabel>)
        w->setText(text);
    else if constexpr (std::is_same_v<W, QGroupBox>)
        w->setTitle(text);
    return w;
}

} // namespace scanwidgets
