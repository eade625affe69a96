#pragma once
// The read-only lists of the payment windows (the payment dialog and the
// account overview): one record per row with its key in column 0, sorted
// by a press on a column heading. The heading area is the top 240 twips of
// the grid. The window keeps the sort column and the direction in its
// hidden boxes (txtKESortMerken: the column number, txtKESortDesc: "Ja"
// descending, anything else ascending), which several lists of one window
// may share. A press on a heading picks the column (the same column again
// turns the direction round) and remembers the record to select again; the
// release asks the window to refill (Neusortieren). A change of the current
// row counts as the user's choice (Auswahl) only while the mouse last moved
// 240 twips or more below the top of the grid; entering the grid with the
// keyboard sets that remembered position to 500.
#include <QLineEdit>
#include <QTableWidget>
#include <functional>

namespace kv {

class Sortierliste : public QTableWidget {
    Q_OBJECT
public:
    explicit Sortierliste(const QString& name, QWidget* parent = nullptr);

    // The window's sort boxes.
    void SortierfelderSetzen(QLineEdit* merken, QLineEdit* absteigend);
    int Sortierspalte() const;
    bool Absteigend() const;

    // The record the window shows (reselected after a re-sort; 0: none, then
    // a heading press only changes the sort boxes).
    std::function<qint32()> AngezeigteID = [] { return 0; };
    // Whether a column sorts (all by default).
    std::function<bool(int)> Sortierbar = [](int) { return true; };

    // Fills the list: headings, then rows of texts (column 0 the key).
    void Fuellen(const QStringList& kopf, const std::vector<QStringList>& zeilen);
    // The key in column 0 of a row (0-based), 0 when there is none.
    qint32 ID(int zeile) const;
    // Makes the row of the key current (0 or a key not listed: the first
    // row, or the last row walked) and selects it from column 0 to BisSpalte;
    // the user's choice is not signalled meanwhile.
    void ZeileMarkieren(qint32 id, int BisSpalte);

    // The heading press and release at a horizontal position (pixels in the
    // grid), as the mouse does it; public for the windows' tests.
    void KopfDruecken(int x);
    void Loslassen();
    // The column a heading press at x picks: the last column whose left
    // edge is not right of x; the last column right of every column.
    int KopfSpalte(int x) const;

    // Vertical position (twips from the grid's top) of the last mouse
    // movement over the grid; 0 until the mouse moved over it.
    int LetzteMausY = 0;
    // True from a heading press to its release and while ZeileMarkieren runs.
    bool KopfzeileGeklickt = false;
    // The record to select after the pending re-sort; 0: none.
    qint32 IDNachSortieren = 0;

signals:
    // A heading was released: refill in the new order and select the id.
    void Neusortieren(qint32 id);
    // The user moved the current row (see above).
    void Auswahl();
    // The mouse moved over the grid (for the help line).
    void MausBewegt();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void focusInEvent(QFocusEvent* e) override;

private:
    QLineEdit* m_merken = nullptr;
    QLineEdit* m_absteigend = nullptr;
};

} // namespace kv
