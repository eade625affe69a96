#pragma once
// The titled lists of the reservation list window: the arrivals or
// departures of a day, all guests in the house and the reservation data as
// filtered ("Belegungsdaten"). Each writes exactly the reservations the grid
// holds, in the grid's order, as records of the general layout of
// allgdat.doc (lists/Listendatei.h), with two values the grid does not show:
// the number of children and the last name of the billing address.
#include "platform/db/Database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kv {

// The line naming the active filters: "Gesetzte Filter: " followed by
// "caption: text" of every column (1 to 28, in order) whose filter text is
// not empty, joined by ", ". No filter text: the empty text. Index 0 of both
// lists is column 1.
QString FilterZusammenfassung(const QStringList& Ueberschriften, const QStringList& Filtertexte);

// The records of the given reservations, in the given order, each ended by
// '~': the 34 fields of the general layout from the list's shown texts (the
// remarks quoted), Firma the billing address's last name (empty without
// one), Zahlart empty, Anz_Kinder the number of children (0 when empty).
// Reservations that no longer meet the list's joins are left out. Read a
// few hundred at a time with bound IDs.
QString TitellistenDatensaetze(db::Database& Datenbank, const QList<qint32>& IDs);
// The same, telling Weiter after every read how many of the IDs are done;
// when Weiter returns false the read ends and nothing is returned.
std::optional<QString> TitellistenDatensaetze(db::Database& Datenbank, const QList<qint32>& IDs,
                                              const std::function<bool(qint64 Erledigt)>& Weiter);

} // namespace kv
