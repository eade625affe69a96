#pragma once
// Helpers of the settlement and payment queries (invoices/ only).
#include "platform/db/Database.h"

#include <QList>
#include <QString>

namespace kv::zahlung {

// The ids of a list text ("17" or "17,23"; blanks around an entry allowed).
// An entry that is no whole number throws std::invalid_argument: the list
// never reaches SQL as text.
QList<qint64> IDListe(const QString& liste);
// "?, ?, ?" for n bound values (n >= 1).
QString Platzhalter(qsizetype n);
db::Params Werte(const QList<qint64>& ids);

// The payments assigned to the document add up to its gross amount, to the
// cent; without payments (or only empty amounts) the gross amount must be 0.
// A missing document has gross amount 0.
bool VollstBezahlt(db::Database& d, qint64 idRechnung);

// An overnight share (tbRePosten.IST_Belegung "Y") of the reservation is
// unpaid: on no document, its document without payment, or a payment of its
// document whose amount differs from the document's gross amount (both
// set), each payment compared alone in whole cents.
bool UnbezahlterTeil(db::Database& d, qint64 IDBelegung);

} // namespace kv::zahlung
