#pragma once
// The overlap correction dialog "Korrektur von Überschneidungen": the new
// stay of the reservation editor and, one row each, the firm reservations it
// collides with (Prog().Ueberschneidungen), each with the rooms free during
// its own stay and a box for the waiting position. Its four buttons answer
// through the program-wide flags the save reads. The editor shows it with
//
//   frmCollision d(editor);
//   if (d.Laden()) ShowModal(d);   // false: it closed itself while loading
//
// Widgets and handlers only; the moves are booked by UmbuchungenVerbuchen.
#include <QDialog>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace kv {

class frmReservierung;

class frmCollision : public QDialog {
    Q_OBJECT
public:
    explicit frmCollision(frmReservierung* editor, QWidget* parent = nullptr);

    // True after the dialog closed itself for a block member without a free
    // room: the save ends without its overlap message (the block message
    // told the user). Read and reset by the overlap test.
    static inline bool BlockAbbruch = false;

    // Form_Load: fills the rows and runs the block-booking check. False when
    // the dialog closed itself (a block member without a free room).
    bool Laden();
    // Fills the rows, skipping `k` list elements before row 1.
    void subAktualisieren(int k);

    QLabel* lblText = nullptr;
    QLabel* lbBezeichnung1 = nullptr;
    QLabel* lbBezeichnung2 = nullptr;
    QLineEdit* txtKuerzel = nullptr;   // txtKürzel
    QLineEdit* txtVon = nullptr;
    QLineEdit* txtBis = nullptr;
    QLineEdit* txtBezeichnungNeu = nullptr;
    QWidget* sspColl = nullptr;
    QScrollBar* scrColli = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdAendern = nullptr;  // cmdÄndern
    QPushButton* cmdAbbrechen = nullptr;
    QPushButton* cmdWarten = nullptr;
    QLabel* sspHilfe = nullptr;

    // One row of the row area (index 0 is row 1).
    struct Zeile {
        QWidget* rahmen = nullptr;
        QLabel* lblKuerzel = nullptr;   // lblKürzel
        QLabel* lblVon = nullptr;
        QLabel* lblBis = nullptr;
        QComboBox* cboBez = nullptr;
        QCheckBox* chkLoeschen = nullptr;   // chkLöschen
    };
    const std::vector<Zeile>& Zeilen() const { return m_zeilen; }
    // Height of one row in pixels (360 twips).
    static int Zeilenhoehe();

public slots:
    void cmdOK_Click();
    void cmdAendern_Click();
    void cmdAbbrechen_Click();
    void cmdWarten_Click();
    void scrColli_Change(int wert);
    void txtVon_LostFocus();
    void txtBis_LostFocus();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Hilfe(QWidget* w, const QString& text);
    void Schliessen();

    frmReservierung* m_editor;
    std::vector<Zeile> m_zeilen;
    int m_AlteBildlaufPosition = 0;
    bool m_geschlossen = false;
};

} // namespace kv
