#pragma once
// Reading settings rows (tblParameter) and text blocks (tblTexte) and the
// conversions their values go through. Settings values are stored as text;
// a loader either converts the whole value (a value that is not a number is
// a failure) or takes the leading number of the text.
#include "platform/db/Database.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kv {

// The whole part of the leading number of the text (Val); 0 when there is
// none. A Null field and a number beyond the whole-number range are
// failures.
int FuehrendeZahl(const db::Field& f);
int FuehrendeZahl(const QString& text);
// The whole value as a whole number (German number form, rounded); other
// text or Null is a failure.
int GanzeZahl(const db::Field& f);
// The whole value as a decimal number (German number form); other text or
// Null is a failure.
double Dezimalzahl(const db::Field& f);
// True exactly when the text is "Ja" (letter case counts); Null gives False.
bool JaWort(const db::Field& f);
// The text; Null is a failure.
QString TextWert(const db::Field& f);

// The failures the conversions throw (Type mismatch, Invalid use of Null).
[[noreturn]] void TypenUnvertraeglich();
[[noreturn]] void NullUnzulaessig();

// A stored setting the load cannot use never ends the start: the load takes
// the setting's default and notes its name (German, as the settings dialog
// labels it); the names noted are shown once each, in one message, when the
// load is through.
void EinstellungUnbrauchbar(const QString& name);
// The names noted since the last call, in the order noted, each once; the
// list is emptied.
QStringList UnbrauchbareEinstellungenNehmen();
// Shows the message naming the settings noted, when there are any, and
// empties the list.
void UnbrauchbareEinstellungenMelden();
// The whole number `lesen` converts (one of the conversions above) when it
// lies from `kleinste` to `groesste`; otherwise (a failed conversion too)
// `vorgabe`, and `name` is noted.
int ZahlOderVorgabe(const QString& name, int kleinste, int groesste, int vorgabe,
                    const std::function<int()>& lesen);
// The same for a decimal number.
double DezimalOderVorgabe(const QString& name, double kleinste, double groesste, double vorgabe,
                          const std::function<double()>& lesen);
// The text of a field; for Null the empty text, and `name` is noted.
QString TextOderLeer(const QString& name, const db::Field& f);

// The settings row 'satz' (key compared case-blind), or nullopt.
std::optional<db::Recordset> ParameterZeile(db::Database& datenbank, const QString& satz);
// Appends a settings row: Satz and the given fields (F1.., in order from F1;
// an invalid QVariant leaves a field Null).
void ParameterZeileAnlegen(db::Database& datenbank, const QString& satz,
                           const QList<QVariant>& felder);
// Writes the given fields (one or more, F1.. in order from F1) into the settings row
// 'satz' (key compared case-blind), or appends the row when there is none;
// both in one transaction.
void ParameterZeileSchreiben(db::Database& datenbank, const QString& satz,
                             const QList<QVariant>& felder);
// Appends the settings row 'satz' with the given fields when there is none:
// test and insert in one write transaction, so that workstations starting
// together on a database without the row create it once between them. True
// when this call created it.
bool ParameterZeileSicherstellen(db::Database& datenbank, const QString& satz,
                                 const QList<QVariant>& felder);
// The same for the text block 'baustein' with its content.
bool TextbausteinSicherstellen(db::Database& datenbank, const QString& baustein, const QString& inhalt);
// The text block 'baustein' (the later row when a name occurs twice).
std::optional<db::Recordset> TextbausteinZeile(db::Database& datenbank, const QString& baustein);

} // namespace kv
