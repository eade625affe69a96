#pragma once
// The program-wide payment list the document writers print the payments
// made so far from. Each fill rebuilds it: entry 0 always exists (cleared,
// Betrag 0, no date, when there is no payment), ZahlungsListeAnzahl() is the
// index of the last entry.
#include <QDate>
#include <QString>
#include <vector>

namespace kv {

struct ZahlungsListenEintrag {
    qint32 IdZahlung = 0;   // 0 in the per-day list
    QString Neuenummer;     // room display number; empty in the per-day list
    QString WasBezahlt;
    QString Zahlart;
    double Betrag = 0;      // in the per-day list the day's sum
    QDate ZahlDatum;
};

std::vector<ZahlungsListenEintrag>& ZahlungsListe();
int ZahlungsListeAnzahl();

// Empties the list to the one cleared entry 0.
void ZahlungsListeLeeren();

} // namespace kv
