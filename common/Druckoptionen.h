#pragma once
// Print options of the three document kinds ("A" offer, "B" reservation
// confirmation, "R" invoice), the words printed for nights and the default of
// the invoice editor's deposit option, loaded from settings rows into
// Prog().Druckoptionen, WortUebernachtung(en) and RechnungAnzahlungVorgabe.
//
// An option row's key is the option name followed by the kind letter
// ("MitGästezahlA"); its F1 holds "Ja" or "Nein".
#include <QList>
#include <QString>

namespace kv {

struct DruckoptionVorgabe {
    QString option;  // "MitGästezahl"
    QString arten;   // the kinds that have a row for it, e.g. "ABR"
    QString vorgabe; // the value when the row is missing
};

// Every print option with its kinds and its default, in loading order
// (33 option rows in all).
const QList<DruckoptionVorgabe>& DruckoptionenListe();

// Loads all print options, the night words and 'RechnungAnzahlung' from the
// working database. Missing rows take their defaults in memory (no row is
// created); 'RechnungAnzahlung' missing leaves RechnungAnzahlungVorgabe as it
// was. A failure (also an option row whose F1 is Null) is thrown as
// kv::db::DbError; values loaded before it keep their new texts.
void DokumentEinstellungenLaden();

// The print options of the document being built (the program-wide group
// the invoice body reads): the kind's "Ja"/"Nein" texts, copied in right
// before a document is built, and the two night words, loaded at start.
struct Druckoptionensatz {
    QString MitGaestezahl;
    QString Zimmerbemerkung;
    QString Zwischen;
    QString Gastname;
    QString TextMitFruehstueck;
    QString Saisonaufteilung;
    QString Artikel_Bemerkung;
    QString Keine_MWST;
    QString WortUebernachtung;
    QString WortUebernachtungen;
    QString TextZimmerNummer;
    QString Zahlung;
    QString DatumZusatzposten;
    QString Blockbez;
};

// The one group of the running program.
Druckoptionensatz& AktuelleDruckoptionen();

// Copies the loaded options of the kind ("A", "B", "R") and the night words
// into AktuelleDruckoptionen(); an option the kind has no row for becomes
// "Nein" (Keine_MWST of an invoice, Zahlung and Blockbez of an offer).
void AktuelleDruckoptionenSetzen(const QString& art);

// True only while an invoice is printed or stored as an invoice.
bool& DruckIstRechnung();
// The settle dialog is to open while the invoice is printed.
bool& NachDruckBezahlen();

// True when the option is on for the kind: its value is exactly "Ja". A kind
// without a row for the option counts as "Nein".
bool DruckoptionAn(const QString& art, const QString& option);

} // namespace kv
