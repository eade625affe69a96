#pragma once
// "Abrechnen" — "Rechnung bezahlt?": after an invoice has been written, how
// was it paid? Shows the rest still to pay, the payment date and the payment
// kind. "&Vollständig bezahlt" books the rest as one full payment,
// "&Teilzahlung" opens the payment dialog for a new payment, "&Keine
// Zahlung" (also Escape and the window frame) closes without booking.
// Opened modally by the invoice editor's pay button and by the printed
// invoice body (PlanFenster().Abrechnen). Reads: invoices/Abrechnendaten.h.
#include "common/Planfenster.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class ZahlartAuswahl;

class frmAbrechnen : public QDialog {
    Q_OBJECT
public:
    explicit frmAbrechnen(const AbrechnenAufruf& aufruf, QWidget* parent = nullptr);

    // The Planfenster entry: the dialog, modal, over the active window.
    static void Zeigen(const AbrechnenAufruf& aufruf);

    // --- public variables, set by the opener ---
    qint32 idRechnung = 0;
    qint32 IDBelegung = 0;
    double dblSummeVergl = 0;

    void Form_Load();
    void cmdOK_Click();
    void cmdZahlDetail_Click();
    void cmdAbrrechen_Click();
    // The date check on leaving the date box; false keeps the focus there.
    bool txtDatumRechnung_Validate();

    QLabel* lbFrage = nullptr;
    QLineEdit* txtBetrag = nullptr;
    QLineEdit* txtDatumRechnung = nullptr;
    ZahlartAuswahl* cboZahlart = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* cmdZahlDetail = nullptr;
    QPushButton* cmdAbrrechen = nullptr;

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    // The rest shown to the user; the full payment books it only while it
    // is still the rest.
    double m_rest = 0;
    bool m_pruefungLaeuft = false;
};

} // namespace kv
