#pragma once
// The one overlap rule of the program: when a stay collides with a firm
// reservation of the same room. The save's test before the write, its
// re-test after an insert and the editor's warning (ZeitraumPruefen, the
// free-room list) all ask through these functions, so they never disagree.
//
// A stored row (Von, Bis) collides with the stay S..E when
//     S+1 <= Von <= E-1   or   S+1 <= Bis <= E-1
//  or Von <= S < Bis      or   Von < E < Bis.
// For S < E this is "the two stays share a night" (the day one guest leaves
// may be the next one's arrival day). The four clauses are kept as they are
// and not simplified to "Von < E AND Bis > S": for a stay of no night (S = E)
// the simpler form misses a row that arrives on S, while these clauses find
// it, so a save of such a stay is refused before the write and never left
// for a re-test to delete.
// Rows in the waiting position (Gelöscht) occupy no room and never collide.
#include <QDate>
#include <QList>
#include <QString>
#include <QVariant>

namespace kv {

namespace db {
class Database;
}

// The four clauses as SQL over the columns Von and Bis of tblBelegung, in
// parentheses, with eight positional parameters; UeberschneidungsParameter
// gives their values in that order.
QString UeberschneidungsBedingung();
QList<QVariant> UeberschneidungsParameter(const QDate& S, const QDate& E);

// The identifiers of the firm reservations of room `zimmer` that collide
// with S..E, ascending; the row `ausserID` never counts (0 or less: none
// left out). Room 0 or invalid dates find nothing. Throws db::DbError.
QList<qint32> UeberschneidendeBelegungen(db::Database& d, qint32 zimmer, const QDate& S, const QDate& E,
                                         qint32 ausserID = 0);

} // namespace kv
