#pragma once
// The forms name Windows fonts ("MS Sans Serif", "Small Fonts", "Arial",
// "Times New Roman", "Courier New"...). This maps each once to a font present
// on the machine: Liberation fonts where installed (same metrics as the
// Windows fonts), else DejaVu (fonts-dejavu-core).
#include <QFont>
#include <QString>

namespace kv {

// The installed family that stands in for a Windows font name (letter case
// ignored); unknown names get the sans-serif stand-in.
QString fontFamilyFor(const QString& windowsName);
// A font for a Windows font name and size in points.
QFont windowsFont(const QString& windowsName, double pointSize, bool bold = false,
                  bool italic = false);

} // namespace kv
