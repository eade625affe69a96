#pragma once
// "Weitere Personen im Zimmer": the persons staying in the room of one saved
// reservation, one row each (salutation, names, street, postcode, town,
// country), stored in WeitereGäste; rows can be turned into addresses.
// Opened modally by the reservation editor, which hands in what the dialog
// reads of it (frmWeitere::Eingaben). The reads and writes live in
// addresses/WeitereGaeste.h and addresses/GastAdresse.h.
#include "addresses/GastAdresse.h"
#include "addresses/WeitereGaeste.h"
#include "common/clsDoppAnf.h"

#include <QComboBox>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVector>
#include <functional>

namespace kv {

class frmWeitere : public QDialog {
    Q_OBJECT
public:
    // What the dialog takes from the reservation editor when it opens.
    struct Eingaben {
        qint32 IDBelegung = 0;          // fldID
        QString Zimmer;                 // fldZimmer: the room's display number
        QString AnzahlGaeste;           // fldAnzahlGäste
        WeitererGastZeile Gast;         // the editor's guest, offered for row 1
        // Refreshes the editor's address list after rows became addresses.
        std::function<void()> AdresslisteAktualisieren;
    };

    explicit frmWeitere(Eingaben e, QWidget* parent = nullptr);

    // Opens the dialog for the reservation and shows it modally; a failure
    // is reported.
    static void Zeigen(Eingaben e, QWidget* parent = nullptr);

    void Form_Load();
    void subAktualisieren(bool Fragen);

    // Row fields, index 0 is row 1.
    QVector<QLineEdit*> txtAuswahl;
    QVector<QComboBox*> cboAnrede;
    QVector<QLineEdit*> txtName;
    QVector<QLineEdit*> txtVorname;
    QVector<QLineEdit*> txtStrasse;
    QVector<QLineEdit*> txtPLZ;
    QVector<QLineEdit*> txtOrt;
    QVector<QComboBox*> cboLand;
    QVector<QLineEdit*> txtID_Gast;
    QVector<QLineEdit*> txtID_Adresse;

    QWidget* pnlZeilen = nullptr;
    QScrollBar* scrColli = nullptr;
    QLabel* lbHilfe = nullptr;
    QPushButton* cmdAdressSpeichern = nullptr;
    QPushButton* cmdLoeschen = nullptr;   // cmdLöschen
    QPushButton* cmdAlleSpeichern = nullptr;
    QPushButton* cmdReservieren = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

    bool Geaendert() const { return m_Geaendert; }
    bool Markiert(int zeile) const;   // zeile from 1

public slots:
    void cmdReservieren_Click();
    void cmdLoeschen_Click();
    void cmdAdressSpeichern_Click();
    void cmdAlleSpeichern_Click();
    void cmdAbbrechen_Click();
    void scrColli_Change(int v);
    void txtAuswahl_Click(int zeile);
    // Leaving a field of row zeile; false when the text was refused and the
    // focus must stay.
    bool Feld_LostFocus(QWidget* feld, int zeile);

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void ZeileAnlegen(int i);
    void ZeileLeeren(int i, const QStringList& anreden, const QStringList& laender);
    void ZeilenSetzen();
    void GaesteLaden(bool Fragen);
    WeitererGastZeile Zeile(int i) const;
    void ZeileZeigen(int i, const WeitererGastZeile& z);
    void MarkeSetzen(int i, bool an);
    bool AdressenSpeichern(bool nurMarkierte);
    void Hilfe(QWidget* w, const QString& text);

    Eingaben m_e;
    int m_AnzahlZeilen = 1;
    bool m_Geaendert = false;
    int m_LetzterWert = 0;
    bool m_laden = false;
    QStringList m_laender;
    clsDoppAnf m_dopp;
    // The stored rows as loaded: a save writes only what the user changed.
    WeitereGeladen m_geladen;
};

} // namespace kv
