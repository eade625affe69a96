#pragma once
// Date and number text in the German form the users type and read
// ("24.12.2024", "1.250,00"), the same on every machine whatever its locale,
// and the number conversions of the old system's text handling.
#include <QDate>
#include <QDateTime>
#include <QString>
#include <optional>

namespace kv {

// "24.12.2024"; the empty text for an invalid date.
QString germanDate(const QDate& d);
// Reads day.month.year ('.', '/' or '-' between them, blanks around the text
// ignored). Two-digit years mean 1930 to 2029. An invalid QDate when the text
// is no date.
QDate parseGermanDate(const QString& text);

// 1250 -> "1.250,00" (grouping) or "1250,00"; decimals after the comma.
QString germanNumber(double value, int decimals = 2, bool grouping = true);
// Converts the whole text, German style ("1.250,5", "-3", "2,5E3"; '.' may
// group thousands): the number, or nullopt when the text is not one.
std::optional<double> parseGermanNumber(const QString& text);

// The leading number of a text, as the old system's Val: blanks anywhere are
// skipped, '.' is the decimal point (whatever the locale), an exponent E or D
// is taken, "&H"/"&O" start a hexadecimal/octal number; reading stops at the
// first character that does not fit; 0 when there is no number.
double Val(const QString& text);

} // namespace kv
