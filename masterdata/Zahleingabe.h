#pragma once
// Numbers typed into the program's fields: one reading for all of them, and
// the one reader with a field's limits that every typed amount, count and
// price goes through (ZahlLesen).
#include <QString>
#include <optional>
#include <stdexcept>

namespace kv {

// The number the whole text stands for, read as the SQL function val_de
// reads a German number: ',' is the decimal separator, and so is a '.',
// unless it stands between digits before exactly three digits, where it
// groups thousands ("16.5" is 16,5, "1.250,00" is 1250); a whole part of
// zeros only has no thousands ("0.125" is 0,125). Blanks around the
// text are ignored, a sign may lead. nullopt when the text is empty or
// anything but the number is left over ("1,2,3", "16 %", "abc").
std::optional<double> ZahlAusEingabe(const QString& text);
// True when the text is the beginning of a number ZahlAusEingabe reads: one
// already, blanks only, or one more digit makes it one ("-", "12,", "1.");
// with `vorzeichen` false no minus sign may lead it ("-" is no beginning).
// What a number field's key filter lets through (masterdata/Zahltasten.h).
bool ZahlAnfang(const QString& text, bool vorzeichen);

// The limits of a typed number field: its label (named in its message), the
// smallest and largest value it takes, and whether it takes whole numbers
// only.
struct Zahlfeld {
    QString Bezeichnung;
    double Kleinste = 0;
    double Groesste = 0;
    bool Ganzzahl = false;
    // True when the field takes a negative value (and its key filter the
    // minus sign).
    bool Vorzeichen() const { return Kleinste < 0; }
};
// The largest amount an amount or price field takes.
inline constexpr double kHoechstbetrag = 99999999.99;
// Whether an amount field takes a negative value: only those whose typed
// keys hold the minus sign (a payment, a refund, an extra charge, an item's
// price) do; prices, rates and the discount do not.
enum class Vorzeichen { Ohne, Mit };
// An amount or price field: 0 to 99.999.999,99, with Vorzeichen::Mit from
// -99.999.999,99 (to the cent).
Zahlfeld Betragsfeld(const QString& Bezeichnung, Vorzeichen vorzeichen);
// A count stored in a 16-bit (Integer) or 32-bit (Long) column: whole
// numbers from 0 up to what the column holds.
Zahlfeld Anzahlfeld16(const QString& Bezeichnung);
Zahlfeld Anzahlfeld32(const QString& Bezeichnung);
// A whole number from `kleinste` to `groesste` (a count of days, of
// printouts).
Zahlfeld Ganzzahlfeld(const QString& Bezeichnung, double kleinste, double groesste);
// A percentage from 0 to 100, decimals allowed.
Zahlfeld Prozentfeld(const QString& Bezeichnung);
// A VAT rate as the master-data windows take it: a percentage labelled
// 'MwSt-Satz'.
Zahlfeld MwStSatzfeld();

// The number the whole text stands for (as ZahlAusEingabe reads it) when it
// lies within the field's limits (whole when the field takes whole numbers
// only); nullopt for an empty text, a text that is no number, and a number
// outside the limits (a field without a sign refuses every negative
// number, however small: "-0,001" is no 0).
std::optional<double> ZahlLesen(const QString& text, const Zahlfeld& feld);
// The message for a text ZahlLesen refused, naming the field's label and its
// limits ("Bitte geben Sie in das Feld 'Gästezahl' eine ganze Zahl von 0 bis
// 32.767 ein.").
QString ZahlfeldMeldung(const Zahlfeld& feld);
// A typed number a plain function refused: the field and its message
// (ZahlfeldMeldung), for the window to show and to put the focus back.
struct Eingabefehler : std::runtime_error {
    explicit Eingabefehler(const Zahlfeld& feld);
    Zahlfeld Feld;
    QString Meldung;
};
// ZahlLesen for a field that must hold a number: the number, or
// Eingabefehler.
double ZahlOderFehler(const QString& text, const Zahlfeld& feld);
// The text a number field shows for what is stored: whole numbers without
// decimals, others in the German form without grouping and trailing zeros
// ("12,5").
QString Feldtext(double wert, const Zahlfeld& feld);

// The text of a stored VAT rate as the lists show it: German decimal comma,
// no grouping, no trailing zeros (16, 7,5).
QString SatzText(double satz);

} // namespace kv
