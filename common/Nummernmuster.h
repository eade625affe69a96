#pragma once
// The date part of document and reservation numbers: a date written with one
// of the stored numbering patterns. The invoice store, the reservation editor
// and the numbering dialogs all write it through this one rule.
#include <QDate>
#include <QString>

namespace kv {

// A date formatted with a numbering pattern: "yyyy" four-digit year, "yy"
// two-digit year, "mmm" the German month abbreviation ("Jan", "Feb", "Mär",
// ... "Dez"), "mm" two-digit month, "dd" two-digit day, "ww" the week of the
// year without leading zero (weeks start on Sunday; the week of 1 January is
// week 1). Letters are matched without regard to case; every other character
// stands as it is. An invalid date gives an empty text.
QString NummernDatum(const QString& muster, const QDate& datum);

} // namespace kv
