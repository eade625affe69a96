#pragma once
// Column widths of the grids, stored per workstation, window and grid in the
// table tbSpaltenbreiten of the sample database in the program folder
// (PfadBeispielDB), which is also the workstation store.
//
// A row holds Formular (window name), Steuerelement (grid name), AnzSpalten
// (column count when stored) and Breiten: the widths in twips in column
// order, separated by the character º, e.g. "1200º800º2500".
//
// The stored row lives until the grid's column count changes: the first
// restore after such a change deletes it and the next store writes a new one.
#include <QList>
#include <QString>
#include <QStringList>

class QTableView;
class QWidget;

namespace kv {

class clsSpalten {
public:
    // Stores the grid's current widths under the window's and the grid's
    // object names. A grid without data rows (only its heading) stores
    // nothing. False when nothing was stored; a failure is shown.
    bool BreitenSpeichern(const QWidget& Fenster, const QTableView& Raster);
    // The same for widths in twips; Datenzeilen = rows below the heading.
    bool BreitenSpeichern(const QString& Fenster, const QString& Raster, const QList<int>& BreitenTwips,
                          int Datenzeilen);

    // Fills SpaltenbreitenListe with the stored widths of the grid (entry i:
    // column i as text, or empty). A grid without data rows gets nothing,
    // except "ctrFlexRechnungen". A stored row whose column count differs from
    // the grid's is deleted and the list becomes a single empty entry.
    void BreitenAbrufen(const QString& Fenster, const QTableView& Raster);
    void BreitenAbrufen(const QString& Fenster, const QString& Raster, int Spalten, int Datenzeilen);

    // Entries from index 0, filled by BreitenAbrufen.
    QStringList SpaltenbreitenListe;
};

// The program-wide instance.
clsSpalten& SpaltenGlobal();

} // namespace kv
