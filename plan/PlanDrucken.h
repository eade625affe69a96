#pragma once
// Printing the plan (cmdDrucken, "Kalvora dr&ucken"): the main window goes to
// the printer as it is shown, with the short text (Kürzel) of every
// reservation that arrives or departs in the shown period written into the
// grid, so that the printout tells the coloured bars apart. The user chooses
// the printer in the printer dialog (a PDF file is one of its choices);
// Cancel prints nothing.
//
// The short texts are drawn on the printout only; the window itself does not
// change.
#include <QDateTime>
#include <QString>
#include <vector>

class QImage;
class QPrinter;
class QWidget;

namespace kv {

class PlanRaster;
namespace db {
class Database;
}

// One reservation of the print query.
struct PlanDruckZeile {
    QString Kuerzel;
    int Zimmernummer = 0;
    QDateTime Von;
    QDateTime Bis;  // invalid: the stay counts one night
    bool Geloescht = false;  // a waiting position
};

// Which room stands on which row of cells, as the plan draws them: room r
// on row r - ErsterRaum + 1, waiting positions on the row after the last
// room; rows past ZimmerSichtbar + 1 are not shown. The defaults put room r
// on row r and waiting positions on their room's row.
struct PlanZeilen {
    int ErsterRaum = 1;      // the room on the first row (the scroll bar's place)
    int AnzahlZimmer = 0;    // 0: no waiting row of its own
    int ZimmerSichtbar = 0;  // 0: every row
};

// The reservations whose arrival or departure lies between PlanAnfang and
// PlanAnfang + PlanTage days (both ends included, the time of day of
// PlanAnfang counting), waiting positions included; stays that span the
// whole period are not among them. In the order of the table.
std::vector<PlanDruckZeile> PlanDruckAbfrage(db::Database& db, const QDateTime& PlanAnfang,
                                             int PlanTage);

// A short text at its place in the grid (window twips).
struct PlanBeschriftung {
    QString Caption;
    double Left = 0;
    double Top = 0;
    double Width = 0; // the stay's cells in the window: the text is clipped there
    int Zelle = 0; // the cell whose Left it takes
};

// Label height in twips.
inline constexpr int kPlanBeschriftungHoehe = 225;

// Places the short texts: the column of the first night of the stay (the
// cell after the arrival day; the first column when the arrival lies before
// the window), the row the plan draws the room on (see PlanZeilen), raised
// to the middle of the box, as wide as the stay's cells in the window (from
// its first night to its departure day or the window's end), so that a long
// short text is cut at the end of its stay as a label of that width cuts it.
// Stays whose first night lies after the window, stays without a night in it
// and rooms without a shown row get no label.
std::vector<PlanBeschriftung> PlanBeschriftungen(const PlanRaster& raster,
                                                 const std::vector<PlanDruckZeile>& zeilen,
                                                 const QDateTime& PlanAnfang, int PlanTage,
                                                 int Kastenhoehe, const PlanZeilen& reihen = {});

// The window (with its children) as a picture with the short texts written
// into it, at `schaerfe` times the screen's pixels.
QImage PlanBild(QWidget& fenster, const PlanRaster& raster,
                const std::vector<PlanBeschriftung>& beschriftungen, qreal schaerfe = 1);

// Shows the printer dialog and prints the window with the short texts onto
// the printer's page. False when the dialog was cancelled or printing failed;
// nothing is printed then.
bool PlanFensterDrucken(QWidget& fenster, const PlanRaster& raster,
                        const std::vector<PlanBeschriftung>& beschriftungen, QPrinter& printer);

// The whole command: with Prog().HardcopyDrucken the query on
// Prog().DBBelegung, the labels and the window print (on `printer`, or the
// system's default printer when none is given); otherwise the database file
// (the data paths dialog's current database) is handed to the desktop's
// default program. Cancel in the printer dialog and a failed print end it
// silently; a failed query is reported.
void PlanDrucken(QWidget& fenster, const PlanRaster& raster, const QString& datenbankAktuell,
                 QPrinter* printer = nullptr, int ErsterRaum = 1);

} // namespace kv
