/*
 * Chooses a side by the room above and below the anchor, then clamps the popup into the screen.
 */
#include "popupplace.h"

#include <algorithm>

QPoint PopupPlace(const QRect& anchor, const QSize& size, const QRect& screen) {
    const int below = screen.bottom() + 1 - (anchor.bottom() + 1);
    const int above = anchor.top() - screen.top();
    int y = anchor.bottom() + 1;
    // With 100 below and 150 above, a height of 120 goes above, and so does 200, which fits
    // neither.
    if (size.height() > below && (size.height() <= above || above > below))
        y = anchor.top() - size.height();
    y = std::clamp(y, screen.top(), std::max(screen.top(), screen.bottom() + 1 - size.height()));
    const int x = std::clamp(anchor.left(), screen.left(),
                             std::max(screen.left(), screen.right() + 1 - size.width()));
    return QPoint(x, y);
}
