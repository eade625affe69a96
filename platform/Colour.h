#pragma once
// Colours are stored and passed as 24-bit numbers with red in the low byte,
// green in the middle and blue in the high byte (C0C0FF: red FF, green C0,
// blue C0). These convert between that form and QColor.
#include <QColor>
#include <cstdint>

namespace kv {

inline QColor colorFromBgr(std::uint32_t bgr)
{
    return QColor(int(bgr & 0xFF), int((bgr >> 8) & 0xFF), int((bgr >> 16) & 0xFF));
}

inline std::uint32_t bgrFromColor(const QColor& c)
{
    const QColor rgb = c.toRgb();
    return std::uint32_t(rgb.red()) | (std::uint32_t(rgb.green()) << 8)
        | (std::uint32_t(rgb.blue()) << 16);
}

} // namespace kv
