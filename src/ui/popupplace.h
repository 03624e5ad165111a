#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// Where a popup of `size` opens for the control at `anchor` (both in screen coordinates) on a
// screen whose room is `screen`: below the control when it fits there, above it when it fits
// there instead, else where it shows the most of itself; moved sideways and, when taller than the
// room, up to lie within the screen, so that every choice in it can be seen.
QPoint PopupPlace(const QRect& anchor, const QSize& size, const QRect& screen);
