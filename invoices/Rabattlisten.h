#pragma once
// The invoice editor's two lists of discount suggestions (amounts in
// tbRabatt_Betrag, labels in tbRabatt_text) and the settings rows that set
// how its header opens. The lists hold suggestions only: a document keeps
// its own discount. Reads and writes run on the working database, values
// as bound parameters, and throw db::DbError.
#include "masterdata/Zahleingabe.h"

#include <QString>

#include <optional>

namespace kv {

// The document's discount field 'Rabatt' (an amount or a percentage): its
// keys hold no minus sign, so it takes 0 and up.
Zahlfeld Rabattfeld();
// A discount amount as typed or pasted, read by the one number reader as
// the document's discount field reads it (Rabattfeld: "12.5" and "12,5" are
// 12,5, "1.250" is 1250); nullopt for a text that is none ("12,5%", "abc",
// "-5") or beyond its limits.
std::optional<double> RabattBetragAusText(const QString& text);
// Adds the amount, rounded to whole cents, unless a stored amount has the
// same number of cents. True when a row was added.
bool RabattBetragHinzufuegen(double betrag);
// Deletes every stored amount with the same number of cents. True when one
// was deleted.
bool RabattBetragEntfernen(double betrag);
// Adds the label unless one equal to it (letter case ignored) is stored.
// True when a row was added. A label longer than the column allows is
// refused by the database (DbError); nothing is added then.
bool RabattTextHinzufuegen(const QString& text);
// Deletes the stored labels equal to it. True when one was deleted.
bool RabattTextEntfernen(const QString& text);

// Opening defaults, each written into its settings row (created when
// missing): "RechnungAnzahlung" "Ja"/"Nein" (also the program-wide
// RechnungAnzahlungVorgabe), "AuchBlock" "Ja" (the single reservation) or
// "Nein" (the whole block), "RechnungAnzBerechnung" "0", "1" or "2".
void AnzahlungVorgabeSpeichern(bool ja);
void AuchBlockSpeichern(bool nurEinzel);
void AnzBerechnungSpeichern(int Option);

} // namespace kv
