#pragma once
// "allgemeine Statistik": a period and two buttons, evaluation per room or
// per booking kind, written as "stat2.rtf" and shown merged into
// "eigstat.doc".
#include "zaehlwerk/Allgemein.h"

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kv {

class frmAnderes : public QDialog {
    Q_OBJECT
public:
    explicit frmAnderes(QWidget* parent = nullptr);

    QGroupBox* Frame1 = nullptr;
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtAnfang = nullptr;
    QLineEdit* txtEnde = nullptr;
    QPushButton* cmdDrucken = nullptr;
    QPushButton* cmdDruckenBel = nullptr;
    QPushButton* cmdAbbrechen = nullptr;

    // The tables of the last evaluation.
    QList<ZeilenText> ZeilenTexte;
    QList<ZeilenWert> ZeilenWerte;

public slots:
    void cmdDrucken_Click();
    void cmdDruckenBel_Click();
    void cmdAbbrechen_Click();
    void txtAnfang_LostFocus();
    void txtEnde_LostFocus();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void Form_Load();
    void Auswerten(const QString& art);
    bool FeldPruefen(QLineEdit* feld);
    bool m_pruefe = false;
};

} // namespace kv
