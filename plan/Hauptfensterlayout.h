#pragma once
// Geometry of the main window: the design positions of its controls (in
// twips of the client area) and the rules with which every load moves and
// sizes them from the settings, so that the frame of the plan fits the grid.
// The controls drawn by the plan widget (lines, cells, labels) are moved in
// the widget's arrays; the window's own controls (buttons, frames, help
// line, scroll bar) in a Fensterlayout that the window then applies.
#include "common/Programm.h"
#include "plan/PlanRaster.h"

#include <QFontMetrics>
#include <QString>
#include <QStringList>
#include <array>

namespace kv {

struct Mass {
    double Left = 0, Top = 0, Width = 0, Height = 0;
    bool Visible = true;
    double Rechts() const { return Left + Width; }
    double Unten() const { return Top + Height; }
};

enum Navigationsknopf {
    cmdPrev3Months, cmdPrevMonth, cmdPrevWeek, cmdPrevDay, cmdHeute,
    cmdNextDay, cmdNextWeek, cmdNextMonth, cmdNext3Months, AnzahlNavigationsknoepfe
};

struct Fensterlayout {
    Mass sspAktDatum{100, 20, 2235, 855};
    Mass fldWochentag{40, 220, 340, 285};
    Mass fldDatum{380, 220, 780, 285};
    Mass txtFeiertag{40, 500, 2130, 285};
    Mass txtZimmerKontrolle{1220, 220, 950, 285};
    Mass fraBelegungsart{1065, 20, 9795, 855};
    std::array<Mass, 9> optBelArt{};        // 1..8
    std::array<Mass, AnzahlNavigationsknoepfe> Navigation{};
    Mass lbZimmerUeberschrift{90, 1320, 1110, 360};
    Mass VScroll1{10080, 0, 315, 4932};
    Mass cmdErster{9720, 0, 315, 288};
    Mass cmdLetzter{9720, 4560, 315, 288};
    Mass cmdAktualisieren{6360, 4920, 1500, 300};
    Mass cmdReservierung{7740, 4980, 1500, 300};
    Mass cmdBezahlt{3645, 4410, 1500, 300};
    Mass cmdSchliessen{9855, 5175, 760, 630};
    Mass cmdDrucken{6360, 5270, 1500, 300};
    Mass lblHilfe{100, 5625, 10275, 1005};
    Mass lbWarnung{3825, 6255, 4425, 330};

    // Window: top left corner, height and width (twips).
    double Hoehe = 0;
    double Breite = 0;
    // Number of the last row shown (the hidden field txtLetztesZimmer).
    QString txtLetztesZimmer;
    int AnzahlTrennlinien = 0;

    Fensterlayout();
};

// Whole number of a value, halves to the even number.
int GanzzahlGerade(double wert);

// The rules, in the order of the window's loading. K = Kastenhoehe,
// m = extra-column mode (0 none, 1 first, 2 second, 3 both).

// Window placement: top left corner of the screen, full screen height.
void Fensterplatzierung(Fensterlayout& L, double Bildschirmhoehe);
// Heights of the cell template and the extra-column templates.
void VorlagenHoehen(PlanRaster& R, int K);
// Twips the room column needs beyond its design width so that the longest
// room name and the column's caption show whole at the font fm (the room
// labels' font); 0 when they fit, at most twice the design width.
double Zimmerspaltenzusatz(const PlanRaster& R, const Fensterlayout& L, const QFontMetrics& fm,
                           const QStringList& Zimmernamen, const QString& Ueberschrift);
// Design positions of the grid templates and the shift right of the plan and
// the navigation buttons for the extra columns and for a room column
// widened by Zusatz twips (Zimmerspaltenzusatz).
void VorlagenPlatzieren(PlanRaster& R, Fensterlayout& L, int K, int m, double Zusatz = 0);
// Rows shown, the last row shown, and the scroll bar with its values
// (Prog().Bildlauf) or no scroll bar. Clamps ZimmerSichtbar to AnzahlZimmer.
void ZeilenUndBildlauf(PlanRaster& R, Fensterlayout& L, Programmzustand& P);
// Separator lines below every fifth shown row.
void Trennlinien(PlanRaster& R, Fensterlayout& L, const Programmzustand& P);
// Booking-kind frame, help line, warning, action buttons, window size.
// Shown[k]: booking-kind button k (1..8) is shown.
void Schlussanordnung(const PlanRaster& R, Fensterlayout& L, const std::array<bool, 9>& Shown,
                      double Bildschirmhoehe);
// After the final arrangement: a window wider than the screen (many days on
// a narrow screen) is made as wide as the screen, and the controls that
// stand right of the grid (scroll bar with its two buttons, the end of the
// help line and the warning, the buttons beside the help line, the close
// button) move left by the overflow, so that all of them stay on the
// screen; the days beyond the window's edge are cut off. A window that fits
// is left as it is.
void AufDenBildschirm(Fensterlayout& L, double Bildschirmbreite);

// The caption of a booking-kind button in the window's font: unchanged when
// it fits the width (pixels); otherwise on two lines, broken at a blank or a
// hyphen, or else inside the word between two consonants (not inside ch,
// ck, sch, ph, th, qu) with a hyphen, as late as the first line allows. A
// word with no such place breaks after the last letter that fits.
QString KnopfBeschriftung(const QString& Text, const QFontMetrics& Schrift, int Breite);

// Bounds of the settings that size the plan: at most 121 days, at most 70
// rooms and rows shown at once.
inline constexpr int HoechstePlanTage = 121;
inline constexpr int HoechsteZimmerzahl = 70;
void PlanGroessenBegrenzen(Programmzustand& P);

} // namespace kv
