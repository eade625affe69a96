#pragma once
// Window geometry of the forms is given in twips (1/1440 inch). These convert
// between twips and device-independent pixels at the screen's logical DPI
// (96 when there is no screen), so every window uses the same rule.
#include <QRect>

namespace kv {

inline constexpr int kTwipsPerInch = 1440;

// Logical DPI of the primary screen, horizontally and vertically.
double logicalDpiX();
double logicalDpiY();

inline int twipsToPixels(int twips, double dpi) { return qRound(twips * dpi / kTwipsPerInch); }
inline int pixelsToTwips(int pixels, double dpi) { return qRound(pixels * kTwipsPerInch / dpi); }

inline int twipsToPixelsX(int twips) { return twipsToPixels(twips, logicalDpiX()); }
inline int twipsToPixelsY(int twips) { return twipsToPixels(twips, logicalDpiY()); }
inline int pixelsToTwipsX(int pixels) { return pixelsToTwips(pixels, logicalDpiX()); }
inline int pixelsToTwipsY(int pixels) { return pixelsToTwips(pixels, logicalDpiY()); }

// A design rectangle in twips (left, top, width, height), in pixels.
inline QRect Twips(int left, int top, int width, int height)
{
    return QRect(twipsToPixelsX(left), twipsToPixelsY(top), twipsToPixelsX(width), twipsToPixelsY(height));
}
inline QRect Twips(const QRect& r) { return Twips(r.x(), r.y(), r.width(), r.height()); }

} // namespace kv
