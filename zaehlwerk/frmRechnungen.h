#pragma once
// "Rechnungen/Zahlungen": a period, a payment kind and four evaluations
// (invoices, payments of invoices, deposits, all payments), written as
// "ReStat.rtf" and shown merged into "staRech.doc" or "staZahl.doc".
#include "zaehlwerk/Rechnungsstatistik.h"

#include <QDialog>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class frmRechnungen : public QDialog {
    Q_OBJECT
public:
    explicit frmRechnungen(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* Frame3 = nullptr;
    QLineEdit* txtAnfang = nullptr;
    QLineEdit* txtEnde = nullptr;
    QComboBox* cboZahlart = nullptr;
    QPushButton* cmdDrucken = nullptr;
    QPushButton* cmdZahlungen = nullptr;
    QPushButton* cmdAnzahlung = nullptr;
    QPushButton* cmdAlle = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

    // The mode word of the last invoice or payment button.
    QString AuswertungsModus;

public slots:
    void cmdDrucken_Click();
    void cmdZahlungen_Click();
    void cmdAnzahlung_Click();
    void cmdAlle_Click();
    void cmdAbbrechen_Click();
    bool txtAnfang_Validate();
    bool txtEnde_Validate();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void Schreiben(Statistikart art);
    bool m_pruefe = false;
};

} // namespace kv
