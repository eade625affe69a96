#pragma once
// Settlement questions about stored documents and the full payment of the
// rest of an invoice. Objects are made as they are needed and start empty;
// every operation runs on Prog().DBBelegung and leaves a failure to the
// caller (db::DbError, or std::invalid_argument for a payment date that is
// no date).
#include <QDate>
#include <QList>
#include <QVariant>
#include <QString>
#include <QtGlobal>

namespace kv {

namespace db {
class Database;
}

class clsRechnungAbrechnen {
public:
    // The dates of the payments found by the last payments query,
    // "dd.mm.yyyy" separated by ", ", and the sum of their amounts (whole
    // cents).
    QString sDatums;
    double dblSumme = 0;
    // The reservation AlleIDBelegungenEinerRechnung listed first (the block
    // booking's master when the document's reservations form one).
    qint32 MasterID = 0;

    // The document counts as settled: its first line (in line order) is a
    // settled reservation (Abgerechnet 1) or a settled item ("Ja"). False
    // for a document without lines.
    bool RechnungIstAbgerechnet(qint32 idRechnung);
    // The document's payment type; empty when there is no document or none.
    QString RechnungZahlart(qint32 idRechnung);
    // Books the rest of the invoice as one full payment ("Gesamtzahlung"):
    // an amount of 0 becomes the gross amount less the payments booked on
    // the document so far (written back into Betrag). Any amount is booked
    // in whole cents; a rest of 0 books nothing. The read of the rest and
    // the insert are one write transaction, so two workstations settling
    // the same invoice at once book the rest once. The invoice object
    // RechnungGlobal() and the editor header Rechnungskopf() take the
    // payment type.
    // GezeigterRest (the settle dialog's): the rest the user was shown. The
    // rest is read again inside the transaction; when it differs (another
    // workstation booked meanwhile), nothing is booked, GezeigterRest takes
    // the current rest, the payment type is not passed on, and the result
    // is False. True otherwise.
    bool Bezahlen(const QDate& Zahldatum, const QString& Zahlart, qint32 idRechnung, qint32 IDBelegung,
                  double& Betrag, double* GezeigterRest = nullptr);
    // The stored gross amount of the document; 0 when it is missing or
    // has none.
    double RechnungBrutto(qint32 idRechnung);
    // Every payment booked on the document.
    void BisHerigeZahlungenProRechnung(qint32 idRechnung);
    // The reservations of the document joined by "," (lines outside block
    // bookings first, then the block's master, then its members; then the
    // reservations of the overnight shares on it), and MasterID.
    QString AlleIDBelegungenEinerRechnung(qint32 idRechnung);
    // The same on a database of the caller's (the update tool's files).
    QString AlleIDBelegungenEinerRechnung(qint32 idRechnung, db::Database& d);

private:
    void zahlungenLesen(const QString& sql, const QList<QVariant>& werte);
};

} // namespace kv
