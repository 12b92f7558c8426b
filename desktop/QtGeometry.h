// Conversions between the element table's plain geometry and Qt's, for the
// parts of the program that paint or receive mouse events through Qt.
#pragma once

#include "board/ElementTable.h"

#include <QPoint>
#include <QRect>
#include <QSize>

namespace tiraluk {

inline QRect toQRect(const Rect& r)
{
    return QRect(r.x, r.y, r.w, r.h);
}

inline QSize toQSize(Size s)
{
    return QSize(s.w, s.h);
}

inline Point toPoint(QPoint p)
{
    return {p.x(), p.y()};
}

}  // namespace tiraluk
