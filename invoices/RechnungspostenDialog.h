#pragma once
// "Weitere Posten für …": before the reservation editor makes an offer or a
// confirmation, up to five extra charges of the stay (labels and amounts)
// and the number of printouts are entered. OK fills the program-wide record
// DokumentGlobal().Posten (charges, printouts, the total of the stay with
// the VAT in it) and the number of copies Word prints; Cancel, also by the
// window frame or Escape, sets DokumentGlobal().ZusatzpostenAbbruch and
// leaves the record as it was. The reads, writes and rules live in
// invoices/Zusatzpostenwerte.h.
#include "common/Planfenster.h"
#include "invoices/Zusatzpostenwerte.h"

#include <QDialog>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class Rechnungsposten : public QDialog {
public:
    explicit Rechnungsposten(const RechnungspostenAufruf& aufruf, QWidget* parent = nullptr);

    // The Planfenster entry: the dialog, modal, over the active window.
    static void Zeigen(const RechnungspostenAufruf& aufruf);

    // Fills the boxes (the last accepted entries for the same guest, else
    // the defaults row); a database failure is reported.
    void Form_Load();
    void VorgabenLaden();
    void VorgabenSpeichern();
    void cmdOK_Click();
    void cmdWeiter_Click();
    void cmdAbbrechen_Click();
    void cmdVorgabeSpeichern_Click();

    QLineEdit* txtTelefon = nullptr;
    QLineEdit* txtTelefonBetrag = nullptr;
    QLineEdit* txtMiniBar = nullptr;
    QLineEdit* txtMiniBarBetrag = nullptr;
    QLineEdit* txtGEtraenke = nullptr;        // txtGEtränke
    QLineEdit* txtGetraenkeBetrag = nullptr;  // txtGetränkeBetrag
    QLineEdit* txtRestaurant = nullptr;
    QLineEdit* txtRestaurantBetrag = nullptr;
    QLineEdit* txtSonstiges = nullptr;
    QLineEdit* txtSonstigesBetrag = nullptr;
    QLineEdit* txtAnzahlAusdruck = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdWeiter = nullptr;
    QPushButton* cmdAbbrechen = nullptr;
    QPushButton* cmdVorgabeSpeichern = nullptr;
    QLabel* lbTitel = nullptr;
    QLabel* lbName = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;
    void reject() override;

private:
    // The ten label and amount boxes in the order of the defaults row.
    std::array<QLineEdit*, 10> boxen() const;
    // The defaults as loaded into the boxes, which their save compares with.
    Postenvorgabenstand m_vorgaben;
    bool istBetrag(const QObject* o) const;
    bool istBeschriftung(const QObject* o) const;
    // The check on leaving an amount box; false keeps the focus there.
    bool BetragPruefen(QLineEdit* box);
    void Uebernehmen();

    RechnungspostenAufruf m_aufruf;
    bool m_pruefungLaeuft = false;
    bool m_schliesst = false;
};

} // namespace kv
