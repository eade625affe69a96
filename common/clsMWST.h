#pragma once
// The VAT object (one program-wide instance, Prog().MWSTGlobal): the VAT
// rates valid on a day, read from tbSteuerschluessel.
#include <QList>
#include <QString>

namespace kv {

namespace db {
class Database;
}

class clsMWST {
public:
    // The program's current rates (set by a lookup for today), highest first.
    QList<double> AktuelleSaetze;
    // The current standard rate (the valid rate marked standard, else the highest).
    double MwStSatz = 0;

    // Looks up the rates valid on a day (today when heutigesDatum, else the
    // German date text sDatum); with heutigesDatum they become the current
    // rates. With no valid rate the standard rate of 16 % is created first.
    // Returns the rates, highest first, as text separated by ";".
    QString AktuelleMwStErmitteln(bool heutigesDatum, const QString& sDatum);

    // True when the rate may not be deleted: an invoice item stores its key
    // (tbRePosten.IDSteuerschlüssel), or else another rate names it as its
    // successor. An article's rate key does not count. On the working
    // database, or on `d`; database failures reach the caller.
    bool MWSTInGebrauch(qint64 idSteuer);
    bool MWSTInGebrauch(qint64 idSteuer, db::Database& d);
    // The highest IDSteuerschluessel, -1 when the table has no row.
    qint64 LetzteNummer();
    qint64 LetzteNummer(db::Database& d);
};

// The program-wide VAT object, created on first use.
clsMWST& MWSTGlobal();

} // namespace kv
