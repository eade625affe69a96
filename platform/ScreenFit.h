#pragma once
// Windows on a small screen: a window drawn for a large screen opens whole on
// the free area of its screen (1024×600 included), smaller where it must be,
// and shows scroll bars for what then does not fit, instead of reaching past
// the screen's edge with its buttons out of reach.
#include <QMargins>
#include <QRect>

class QMessageBox;
class QScrollArea;
class QWidget;

namespace kv {

// The frame a window manager adds around a window: the title bar above, a
// border at the other sides.
inline constexpr QMargins kWindowFrame(8, 40, 8, 8);

// Where a window of this size (without its frame) goes: whole on the free
// area with its frame, centred on it, and made smaller where the area is.
QRect WindowPlace(QSize size, const QRect& free);

// Moves the window's content (its layout with the widgets in it; a menu bar
// stays at the top, outside) into a scroll area, so that the window can be
// smaller than its content needs and scrolls then. The widgets keep their
// names and stay children of the window. Returns the scroll area (null when
// the window has no layout).
QScrollArea* ScrollableContent(QWidget& window);

// Sizes and places the window by WindowPlace on the free area of its screen.
void FitOnScreen(QWidget& window);

// Room beside a window's title for the window system's icon and buttons.
inline constexpr int kTitleBarReserve = 140;
// Widens a message box so that the window system shows its whole title (up
// to the width of the screen).
void FitTitle(QMessageBox& box);

} // namespace kv
