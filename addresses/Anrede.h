#pragma once
// The salutation of an address as letters and documents print it. An address
// names its salutation by IDAnrede (a row of tbAnreden); the data update moves
// the old text of Address.Anrede there and empties the text. Addresses that
// no salutation row matched keep their text, so the text is the fallback.
#include <QString>

namespace kv {

// An SQL expression for the printed salutation of the Address row that
// `adresse` (the table's name or alias in the statement, a fixed name of the
// code, never outside text) stands for: the salutation its IDAnrede names
// when that is not empty, else its Anrede text.
QString AnredeAusdruck(const QString& adresse = QStringLiteral("Address"));

} // namespace kv
