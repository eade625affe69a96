#pragma once
// Vertical scrolling of the plan's room rows.
//
// The plan shows ZimmerSichtbar rows at a time; with more rooms the scroll
// bar beside it moves the rows: the room labels and their extra-column boxes
// move up or down by whole row heights, the rows that leave the visible band
// are hidden, the separator line after every fifth row follows, and the
// window's row counters (txtZimmer1, txtLetztesZimmer) are kept up to date.
// The cells stay where they are: the redraw after a move puts the
// reservations of the rooms now shown on them.
//
// The main window creates one PlanBildlauf per load, after the rows were
// built, and calls Aendern from the scroll bar's change; a true answer asks
// for one redraw of the plan.
#include "plan/PlanRaster.h"

#include <QString>
#include <functional>

namespace kv {

class PlanBildlauf {
public:
    // txtZimmer1 and txtLetztesZimmer are the window's counters of the first
    // and the last plan row shown; this class moves them with the rows.
    PlanBildlauf(PlanRaster& raster, int& txtZimmer1, QString& txtLetztesZimmer);

    // Set when the rows are built: the number of separator lines
    // (ZimmerSichtbar / 5) and the top of the first row's label as built,
    // where the first shown row always stands.
    void Einrichten(int AnzahlTrennlinien, double ErsteZeileOben);

    // Which extra columns the rows have (0 none, 1 first, 2 second, 3 both);
    // only their boxes move. Unset: none.
    std::function<int()> ZusatzspaltenModus;

    // The scroll state, as the window's hidden fields held it: the value
    // handled last and the counter (how many row steps the value stands at).
    QString txtValueMerken = QStringLiteral("1");
    QString txtZaehlerScrollBar = QStringLiteral("0");

    // The scroll bar's value changed to Wert (its maximum: Maximum). Moves
    // the rows when the counter changed, in the direction and by the amount
    // of the counter's change. True when rows moved: the plan must be
    // redrawn once. Throws std::runtime_error when a row is missing; the
    // rows keep the positions they reached.
    bool Aendern(int Wert, int Maximum);

    // The counter for a value: 0 at the top, the last step at the maximum,
    // else the step the value falls into; never past the last step, so the
    // waiting position is at most the last row shown.
    static int Zaehler(int Wert, int Maximum, int AnzahlZimmer, int ZimmerSichtbar);

    // Moves every row up (later rooms come into view) or down (earlier
    // rooms) by Anzahl rows. Down does nothing while the first room is shown.
    void subZeilenNachOben(int Anzahl);
    void subZeilenNachUnten(int Anzahl);

private:
    void Verschieben(int Anzahl, bool nachOben);
    bool Ausserhalb(double Top) const;
    void TrennlinienVerbergen();
    void Trennlinie(int Zeile, double LabelOben, bool zeigen);

    PlanRaster& m_raster;
    int& m_zimmer1;
    QString& m_letztesZimmer;
    int m_anzahlTrennlinien = 0;
    double m_ersteZeileOben = 0;
    bool m_eingerichtet = false;
};

} // namespace kv
