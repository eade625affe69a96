#pragma once
// The program-wide list the invoice object builds for the document writers
// and the payment windows: the payments of a document or a reservation
// (ZahlungsListe). Each build starts the list anew; a build that finds
// nothing leaves one empty entry 0. The builders are members of clsRechnung.
#include <QDate>
#include <QString>
#include <QtGlobal>
#include <vector>

namespace kv {

// One payment, or one day's sum of a reservation's payments (then IdZahlung
// 0 and the texts empty).
struct ZahlungsListenEintrag {
    qint32 IdZahlung = 0;
    QString Neuenummer;  // display number of the payment's room; "" without room
    QString WasBezahlt;
    QString Zahlart;
    double Betrag = 0;
    QDate ZahlDatum;     // invalid: missing
};

// The list; never empty. Readers tell "no payments" by IdZahlung 0 in
// entry 0 (a listed payment may have no room).
std::vector<ZahlungsListenEintrag>& ZahlungsListe();

} // namespace kv
