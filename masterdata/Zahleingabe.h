#pragma once
// Numbers typed into the master-data editors (VAT rates, article prices, the
// answer of "Steuersatz ändern"): one reading for all of them.
#include <QString>
#include <optional>

namespace kv {

// The number the whole text stands for, read as the SQL function val_de
// reads a German number: ',' is the decimal separator, and so is a '.',
// unless it stands between digits before exactly three digits, where it
// groups thousands ("16.5" is 16,5, "1.250,00" is 1250). Blanks around the
// text are ignored, a sign may lead. nullopt when the text is empty or
// anything but the number is left over ("1,2,3", "16 %", "abc").
std::optional<double> ZahlAusEingabe(const QString& text);
// The same for a text that must be a number: db::DbError "Typen
// unverträglich" when it is none, as the database refuses a text for a
// number field.
double ZahlAusEingabeOderFehler(const QString& text);

// The text of a stored VAT rate as the lists show it: German decimal comma,
// no grouping, no trailing zeros (16, 7,5).
QString SatzText(double satz);

} // namespace kv
