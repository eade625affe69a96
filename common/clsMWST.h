#pragma once
// The VAT object (one program-wide instance, Prog().MWSTGlobal): the VAT
// rates valid on a day, read from tbSteuerschluessel.
#include <QList>
#include <QString>

namespace kv {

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
};

} // namespace kv
