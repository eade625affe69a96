#pragma once
// The header of the invoice editor frmRechnungPo as the invoice store reads
// and writes it: one program-wide record of the header controls' values and
// the editor's public variables Ist_Angebot and NichtFuellen. The editor
// copies its controls in before it calls a store operation and shows the
// written values afterwards; the store reads and writes only this record.
// It lives with the program-wide state, so that the editor's stand-in in
// PlanFenster() reaches it as well as the store in invoices/.
#include <QString>
#include <QtGlobal>

namespace kv {

struct RechnungsKopf {
    QString txtReNummer = QStringLiteral("0");  // document key as digits, "0" for none
    QString txtReNummer_Eigen;                  // printed number text
    QString txtDatum;                           // item date (the number's date part)
    QString txtDatumRechnung;                   // document date
    QString cboZahlart;                         // payment type
    qint32 cboGastNeu = 0;                      // bound value: the billing address ID, 0 none
    bool chAnzahlung = false;                   // "An- und Rest- zahlung ausweisen"
    int opBerechnung = -1;                      // 0 invoice date, 1 before arrival, 2 split; -1 none
    QString txtReText;                          // free text of the document
    QString txtMWST;                            // VAT total
    QString txtBrutto;                          // gross total
    QString txtNetto;                           // net total
    QString cboRabatt;                          // discount kind
    QString cboRabattText;                      // discount label
    QString cboRabatt_betrag;                   // discount value
    QString txtIDBelegung;                      // reservation of the selected row, as digits
    bool Ist_Angebot = false;                   // the editor makes an offer
    bool NichtFuellen = false;                  // the key change must not reload the header
};

// The one record of the running program.
RechnungsKopf& Rechnungskopf();

} // namespace kv
