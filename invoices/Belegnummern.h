#pragma once
// Keys, running counters and number texts of stored documents. The search
// functions run inside the caller's write transaction (the store holds one
// from the read of the highest key to the insert), so two workstations
// never draw the same key or counter. They use the indexes on ReNummer,
// ReZaehler and BesZaehler and never read a whole table into the program.
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <QtGlobal>
#include <functional>

namespace kv {

// The key of a new document: with lueckenFuellen (policy "Alle") the lowest
// free key from 1, else the highest key + 1; 1 for an empty table.
qint64 NaechsterBelegSchluessel(db::Database& d, bool lueckenFuellen);
// The next invoice counter: with lueckenFuellen the highest free counter
// between the lowest and the highest one in use, else (or when there is no
// such gap) the highest + 1; 1 when there is none.
qint64 NaechsterReZaehler(db::Database& d, bool lueckenFuellen);
// The next offer and confirmation counter (one sequence for both): with
// lueckenFuellen the lowest free counter from 1, else the highest + 1.
qint64 NaechsterBesZaehler(db::Database& d, bool lueckenFuellen);

// The printed number of a document: kind letter, blank, prefix, blank, the
// counter with at least four digits, blank, the date part (`datum` in the
// pattern nachNummer through NummernDatum, common/Nummernmuster.h; empty when
// the pattern is empty or the date missing). "R Nr 0007 26".
QString DokumentnummerText(const QString& art, const QString& vorNummer, qint64 zaehler, const QString& nachNummer,
                        const QDate& datum);
// Called by the document store at its named points inside its transaction
// ("Zeile" after each link row); a test sets it to make the store fail or
// to hold it there. Empty in the program.
std::function<void(const char* stelle)>& BelegSpeichernHaken();

} // namespace kv
