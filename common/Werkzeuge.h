#pragma once
// Small shared routines of the main program: the standard failure message,
// the yes/no settings rows, the address-search options, the article cache,
// the default country, the colour lightening, the larger of two values, the
// comma test of amount fields and the tab order switch of tabbed forms.
#include <QString>
#include <algorithm>
#include <Qt>
#include <QVariant>
#include <exception>

class QWidget;

namespace kv {

// ---- failure reports ----

// The description of a caught failure: the database layer's German text, or
// what() of any other exception.
QString FehlerBeschreibung(const std::exception& e);
// The program's standard failure message: the description, the information
// icon, the program title as caption, OK only.
void FehlerMelden(const QString& beschreibung);
void FehlerMelden(const std::exception& e);

// ---- companion windows and files ----

// True when a file or folder matches the path; the last part of the path may
// hold the wildcards * and ?. An empty path is False. A failure is reported
// (description and "(number/3)", no icon) and gives False.
bool DateiExistiert(const QString& pfad);

// True when a companion program this program started is still running under
// a window title that contains `titel` (letter case ignored). Unless
// `nurTesten`, every such program is asked to close; the request is not
// waited for, so a caller that needs it gone tests again later. Only
// processes started here are looked at; an empty title matches nothing.
// `eigenesFenster` is the calling window (kept for the callers' sake).
bool FensterSuchen(bool nurTesten, const QString& titel, QWidget* eigenesFenster = nullptr);

// ---- settings rows ----

// Stores a check box's state in the settings row `satz` of the working
// database: F1 "Ja" for 1 (checked), "Nein" for 0 and 2 (greyed). Creates the
// row when it is missing. Failures are reported, not thrown.
void ParameterJaNeinSpeichern(const QString& satz, int wert);
// The same for a Qt check box state. Qt numbers its states differently
// (Checked is 2), so pass the state itself, never its number: only
// Qt::Checked stores "Ja".
void ParameterJaNeinSpeichern(const QString& satz, Qt::CheckState zustand);

// Fills Prog().Suche from the rows 'Such_Nachname', 'Such_Vorname',
// 'Such_Strasse', 'Such_Ort': 1 when F1 is exactly "Ja", 0 for any other
// value, 1 when the row is missing (missing rows are not created).
// Database failures are thrown (kv::db::DbError).
void SuchEinstellungenLaden();

// Reloads Prog().ArtKategorien: one clsArtikel per row of tbArtKategorie in
// name order; with no row one empty entry. Failures are reported.
void ArtKategorienLaden();

// Adds the country row 'Deutschland' (country key "13") to tbLänder when it
// is missing. Database failures are thrown.
void LandVorgabeAnlegen();

// ---- small helpers ----

// Lightens a colour (24-bit, red in the low byte) by adding `differenz` to
// each of red, green and blue; a part above 255 becomes 255.
qint32 FarbeVerschieben(qint32 farbe, int differenz);

// a when a > b, otherwise b (so b when they are equal).
template <class T>
T Maximum(const T& a, const T& b)
{
    return std::max(b, a);
}
// The same for variants: numbers compare as numbers, texts as texts.
QVariant Maximum(const QVariant& a, const QVariant& b);

// Switches the tab order of a tabbed form: every child widget whose dynamic
// property "Tag" equals `tag` takes part in the tab order, one with another
// non-empty tag drops out, untagged ones are left alone. Widgets that never
// take keyboard focus (labels) stay as they are.
void TabStopsSetzen(QWidget* form, const QString& tag);

} // namespace kv
