#pragma once
// The reads and writes of the document settings dialog frmRenummer and the
// reservation numbering dialog frmBeNummer: the numbering rows 'ReNummer'
// and 'BeNummer', the payment terms 'Zahlungsziele', the night words, the
// deposit default 'RechnungAnzahlung' and the print-option rows. Each write
// stores its row first and then sets the program-wide values, so the next
// document or reservation number uses them; a failed write is thrown
// (kv::db::DbError) and changes neither.
#include <QDate>
#include <QList>
#include <QString>
#include <QValidator>

#include "masterdata/Zahleingabe.h"
#include "settings/Speichern.h"

#include <array>

namespace kv {

// One entry of the date list of the numbering tabs: the list text and the
// pattern stored in F2. Its position in the list (0..8) is stored in F3.
struct Datumseintrag {
    QString Text;
    QString Muster;
};
// The nine entries in list order.
const QList<Datumseintrag>& Datumsformate();
// The pattern of a list position; empty for -1 or a position outside the list.
QString DatumsmusterAn(int position);

// What a numbering row holds for its tab.
struct Nummernzeile {
    QString Vor;           // F1, the prefix
    int Position = -1;     // F3, the chosen date entry, -1 none
    bool Alle = true;      // F4 exactly "Alle"
    bool AlleAngebot = true; // F5 exactly "Alle" ('ReNummer' only)
    // The row as read before these values, with what a save of them would
    // write: the state a later save of the dialog compares with.
    Zeilengezeigt Stand;
};

// 'ReNummer' as the dialog opens: a missing row is added with F1 and F2
// empty, F3 -1, F4 and F5 "Alle"; an existing row with an empty F5 gets
// "Alle". Then its values.
Nummernzeile ReNummerOeffnen();
// Stores 'ReNummer' (F1 prefix, F2 pattern of the position, F3 position,
// F4/F5 "Alle" or "Freilassen"), then sets VorNummer, NachNummer,
// FreieFuellen and FreieFuellenAngebot of the invoice settings. Only the
// fields changed against `geladen` (Nummernzeile::Stand) are written: one
// another workstation changed since is kept (and set as stored), one changed
// on both sides throws a DbError naming it (nothing written); `geladen` is
// the new state afterwards.
void ReNummerSpeichern(const QString& vor, int position, bool alle, bool alleAngebot, Zeilengezeigt& geladen);

// 'BeNummer' as its dialog opens: a missing row is added with F1 and F2
// empty, F3 -1, F4 "Alle"; an existing row is left alone. Then its values.
Nummernzeile BeNummerOeffnen();
// Stores 'BeNummer' (F1..F4), then sets BeNummerVorsatz,
// BeNummerDatumsformat and BeNummerLuecken; against `geladen` as
// ReNummerSpeichern.
void BeNummerSpeichern(const QString& vor, int position, bool alle, Zeilengezeigt& geladen);

// The example of the document numbering tab: "R ", the prefix, " ", the
// sample counter as at least four digits, and with a date entry " " and the
// date in its pattern.
QString ReBeispielnummer(const QString& vor, const QString& zaehler, int position, const QDate& datum);
// The example of the reservation numbering: the prefix, " ", the sample
// counter as it stands, and with a date entry " " and the date in its pattern.
QString BeBeispielnummer(const QString& vor, const QString& zaehler, int position, const QDate& datum);

// The seven payment-term fields as typed, by their columns of 'Zahlungsziele'.
struct Zahlungsfelder {
    QString F2;  // rest payment, days before arrival
    QString F3;  // discount, days
    QString F4;  // deposit, days before arrival
    QString F5;  // deposit percent, before arrival
    QString F6;  // rest payment, days after the invoice date
    QString F7;  // deposit, days after the invoice date
    QString F8;  // deposit percent, after the invoice date
};
// The limits of the seven fields, in the order of Zahlungsfelder: days
// from 0 to 32.767, percentages from 0 to 100, each named by its label.
using Zahlungszielfelder = std::array<Zahlfeld, 7>;
Zahlungszielfelder Zahlungszielgrenzen();
// The columns F2..F8 as a save writes them from the typed fields (a field
// empty after trimming is "0"; each value as the dialog then shows it).
// Eingabefehler for the first field the one number reader refuses.
QMap<QString, QVariant> ZahlungszielSpalten(const Zahlungsfelder& felder);
// 'Zahlungsziele' as stored now (F1..F8): read before the dialog shows the
// fields, with ZahlungszielSpalten of the fields shown as Gezeigt.
db::Zeilenstand ZahlungszielstandLesen();
// Stores F2..F8 of 'Zahlungsziele' in one transaction (a missing row is
// added without F1), then sets the seven payment values of the invoice
// settings to what is stored. Each field is read by the one number reader
// with its limits: Eingabefehler for the first one it refuses, before
// anything is written. Only the fields changed against `geladen` are
// written, as ReNummerSpeichern does.
void ZahlungszieleSpeichern(const Zahlungsfelder& felder, Zeilengezeigt& geladen);

// The two night-word rows as the dialog showed them.
struct Nachtwortstand {
    Zeilengezeigt Eine, Mehrere;
};
// The rows 'TextÜbernachtung' and 'TextÜbernachtungMZ' as stored now (read
// before the fields are filled), with the two words shown as Gezeigt.
Nachtwortstand NachtwortstandLesen(const QString& eine, const QString& mehrere);
// Stores each night word that is not empty after trimming into its row
// ('TextÜbernachtung', 'TextÜbernachtungMZ', keys found whatever their case)
// and sets WortUebernachtung / WortUebernachtungen to what is stored; one
// transaction. Only a word changed against `geladen` is written, as
// ReNummerSpeichern does.
void UebernachtungsworteSpeichern(const QString& eine, const QString& mehrere, Nachtwortstand& geladen);

// 'RechnungAnzahlung' F1 "Ja" / "Nein", then RechnungAnzahlungVorgabe.
void RechnungAnzahlungSpeichern(bool ja);

// The print option of a kind ("A", "B", "R"): its row (option + kind
// letter) is written through ParameterJaNeinSpeichern, which reports its own
// failure; the program-wide value is set in any case.
void DruckoptionSpeichern(const QString& art, const QString& option, bool an);

// Drops the given characters from a line edit's text, typed or pasted.
class Zeichensperre : public QValidator {
public:
    Zeichensperre(const QString& verboten, QObject* parent) : QValidator(parent), m_verboten(verboten) {}
    State validate(QString& text, int& pos) const override;

private:
    QString m_verboten;
};

// Keeps only the digits 0 to 9, the decimal comma, the point and the minus
// sign of a line edit's text (a pasted text loses every other character; a
// stored percentage with decimals stays as it is shown; what is left is
// read, and refused, by the one number reader on saving). The payment
// fields take typed digits only through their key filter.
class Ziffernfilter : public QValidator {
public:
    using QValidator::QValidator;
    State validate(QString& text, int& pos) const override;
};

} // namespace kv
