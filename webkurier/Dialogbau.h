#pragma once
// What Webkurier's windows share in building themselves: the design
// placement in twips, a dialog's frame (title, fixed size, the program's
// font), labels, text fields and buttons by name, the colour swatches with
// the colour dialog, and the delivered pages a help button opens.
#include "platform/Twips.h"

#include <QRect>
#include <QString>
#include <cstdint>
#include <optional>

class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

// A fixed-size dialog with a title and the close button, in the program's
// font; its size in twips.
void DialogEinrichten(QDialog& dialog, const char* name, const QString& titel, int breite, int hoehe);

// Controls of a dialog, each named for tests and placed at a rectangle in
// pixels (see Twips).
class Dialogbau {
public:
    explicit Dialogbau(QDialog* dialog) : m_dialog(dialog) {}

    // A tool tip only when hilfe is not empty.
    QLabel* label(const char* name, const QString& text, const QRect& r, const QString& hilfe = QString()) const;
    // The dialog filters its events (focus, keys).
    QLineEdit* feld(const char* name, const QRect& r, const QString& hilfe = QString()) const;
    // Never the default button by focus alone.
    QPushButton* knopf(const char* name, const QString& text, const QRect& r) const;

private:
    QDialog* m_dialog;
};

// A colour swatch: the label filled with the colour (BGR as the settings
// store it), which it keeps for SwatchFarbe.
void Einfaerben(QLabel* swatch, std::uint32_t bgr);
std::uint32_t SwatchFarbe(const QLabel* swatch);

// The colour dialog, starting from the last choice of its window (which it
// updates); nullopt when cancelled or failed (the failure reported).
std::optional<std::uint32_t> FarbeWaehlen(std::uint32_t& letzteWahl);

// The picture files a page may show.
QString Bilddateifilter();

// Opens a delivered page of the program folder (help, first steps); a
// failure is reported.
void WebkurierSeiteZeigen(const QString& datei);

} // namespace kv
