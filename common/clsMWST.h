#pragma once
// The VAT object (one program-wide instance, reached through MWSTGlobal()):
// the VAT rates of tbSteuerschluessel by date. A rate is valid on a day when
// neither its first day (GUeltigseit) lies after it nor its last day
// (GUeltigBis) before it; an empty bound is open. A rate may name the rate
// that replaced it (IDNachfolger).
//
// Date texts are German dates read as the date check reads them
// (DatumLesen); a text that is no date throws std::invalid_argument.
#include <QString>
#include <QtGlobal>
#include <optional>

namespace kv {

namespace db {
class Database;
}

class clsMWST {
public:
    // The rate (percent) the last GueltigerMwstSatzFinden found valid;
    // nullopt when its walk ended without one. Unchanged when the starting
    // rate does not exist.
    std::optional<double> GueltSteuerSatz;

    // The keys of the rates valid on SDatum, highest rate first, joined by
    // the character º (code 186): "3º1º2". With no valid rate the default
    // rate (MwStAnlegen) is created first; the test and the insert share one
    // write transaction, so two workstations create it once. With
    // HeutigesDatum the program-wide standard rate Prog().MwStSatz is set
    // (of several valid standard rates the lowest). Reports a failure
    // itself and returns what it had so far.
    QString AktuelleMwStErmitteln(bool HeutigesDatum, const QString& SDatum);
    // Inserts the default rate: 16 %, standard, no bounds, no successor.
    void MwStAnlegen();

    // True when the rate may not be deleted: an invoice item stores its key
    // (tbRePosten.IDSteuerschlüssel), or else another rate names it as its
    // successor. An article's rate key does not count. On the working
    // database, or on `d`; database failures reach the caller.
    bool MWSTInGebrauch(qint64 idSteuer);
    bool MWSTInGebrauch(qint64 idSteuer, db::Database& d);
    // The highest IDSteuerschluessel, -1 when the table has no row.
    qint64 LetzteNummer();
    qint64 LetzteNummer(db::Database& d);

    // The key and the percent of the standard rate valid on SDatum (the
    // highest when several are); 0 when there is none.
    qint32 IDMwSTStandardVonDatum(const QString& SDatum);
    double MwSTSSatztandardVonDatum(const QString& SDatum);
    // The highest rate (percent) valid on SDatum, 0 when there is none: the
    // rate of what is not lodging (the extra charges of a reservation's
    // documents), whereas stays take the standard rate.
    double HoechsterSatzVonDatum(const QString& SDatum);

    // Starting from the rate idSteuerschluessel, the rate valid on SDatum:
    // back through the rates it replaced while it starts after the day,
    // forward through its successors while it has ended. True when one was
    // found (its percent in GueltSteuerSatz). A missing starting rate: False,
    // GueltSteuerSatz unchanged. A walk that ends without a valid rate, or
    // comes back to a rate it has passed (a gap between a rate's end and its
    // successor's start, a chain leading back on itself): False, nullopt.
    bool GueltigerMwstSatzFinden(qint32 idSteuerschluessel, const QString& SDatum);

private:
    // The first rate (lowest key) that names idSteuer as its successor.
    std::optional<qint32> VorgaengerSuchen(qint32 idSteuer);
};

// The program-wide VAT object, created on first use (also after a release).
clsMWST& MWSTGlobal();
// Releases the program-wide VAT object; the next MWSTGlobal() creates it anew.
void MWSTGlobalFreigeben();

} // namespace kv
