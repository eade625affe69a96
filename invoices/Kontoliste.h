#pragma once
// One list of the account overview (frmZahlungAdr): a read-only grid of
// whole rows with its headers, inner key columns of width 0, default
// widths in twips, the widths stored per workstation, and the events the
// window reacts to (header press and release, selection, double click or
// Return, focus, mouse position for the help line).
//
// The window keeps the rows and what a selection means; the list only shows
// them and reports what the user does.
#include <QColor>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

class QTableWidget;
class QWidget;

namespace kv {

class Kontoliste : public QObject {
    Q_OBJECT
public:
    enum class Sicht {
        Sichtbar,     // shown
        Verborgen,    // an inner column: width 0 always
        NurMitZeilen, // shown only while the list has rows
    };
    struct Spalte {
        QString Kopf;
        int Twips = 0; // default width
        Sicht Art = Sicht::Sichtbar;
        bool Rechts = false;
    };

    // The grid is created as a child of eltern under the object name name;
    // its widths are stored under the object name of fenster.
    Kontoliste(QWidget& fenster, QWidget* eltern, const QString& name, QList<Spalte> spalten, QString hilfe);

    QTableWidget* Tabelle() const { return m_t; }
    // The help line's text while the mouse is over the list.
    const QString& Hilfe() const { return m_hilfe; }

    // Empties the list down to its headers, with n empty rows.
    void Leeren(int n = 0);
    // Fills row i (below the header) with the texts, each aligned as its
    // column; a valid colour paints the row's background.
    void Zeile(int i, const QStringList& werte, const QColor& grund = QColor());

    // The stored widths when all columns are stored, else the defaults, at
    // least as wide as their headers and their texts; inner columns 0.
    void BreitenAnwenden();
    // An empty list shows its header only: inner columns and those shown
    // only with rows get width 0, every other header is whole.
    void BreitenOhneZeilen();
    // Stores the current widths (a list without rows stores nothing).
    void BreitenSpeichern();

    // Selects the row (0 = first row below the header) and, when asked,
    // scrolls it to the second line.
    void Waehlen(int zeile, bool rollen);

signals:
    void KopfGedrueckt(int spalte);
    void KopfLosgelassen();
    void AuswahlGeaendert();
    // A double click into a row, or Return/Enter in the list.
    void Oeffnen();
    void Fokus();
    // The mouse moved over the list; y in twips from the list's top
    // (header included).
    void MausBewegt(int twipsY);
    // A press into the rows (not the header).
    void ZeileGedrueckt();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    QWidget& m_fenster;
    QTableWidget* m_t = nullptr;
    QList<Spalte> m_spalten;
    QString m_hilfe;
};

} // namespace kv
