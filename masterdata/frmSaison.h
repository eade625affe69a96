#pragma once
// The season editor: the season periods of the house (tbSaisonzeiten) in a
// grid, one period in the fields: its name, first and last day.
#include "masterdata/Saisonzeiten.h"
#include "masterdata/Stammdatenfenster.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

namespace kv {

class frmSaison : public Stammdateneditor {
    Q_OBJECT
public:
    explicit frmSaison(QWidget* parent = nullptr);

    // Loads the editor and shows it modally (the plan's menu item).
    static void Zeigen();

    QTableWidget* ctrflexzustand = nullptr;
    QLabel* lbName = nullptr;
    QComboBox* txtName = nullptr;
    QLabel* lbVon = nullptr;
    QLineEdit* txtVon = nullptr;
    QLabel* lbBis = nullptr;
    QLineEdit* txtBis = nullptr;

    void DatenuebergabeZustand(qint32 key) { DatenUebergabe(key); }
    void FlexgridFuellenZustand(qint32 key) { FlexgridFuellen(key); }

    // The checks when a field is left; false: refused, message shown.
    bool txtName_Validate();
    bool txtVon_Validate();
    bool txtBis_Validate();

protected:
    QStringList RasterKopf() const override;
    QList<QStringList> RasterZeilen(int sortSpalte, bool absteigend) override;
    QList<int> Spaltenbreiten() const override;
    bool ZeileLaden(qint32 key) override;
    QList<Pflichtfeld> Pflichtfelder() const override;
    bool Pruefen() override;
    std::optional<qint32> Schreiben() override;
    void Loeschen(qint32 key) override;
    void NeuVorgaben() override;
    QWidget* ErstesFeld() const override { return txtName; }
    QString ErstesFeldText() const override { return txtName->currentText(); }
    void ErstesFeldLeeren() override { txtName->setEditText(QString()); }
    qint32& VorgabeID() override;
    int StandardSortierung() const override { return 2; }

private:
    bool datumGueltig(QLineEdit* feld);
    // The period as the fields hold it now.
    Saisonzeit Eingabe() const;
    Saisonzeitstand m_stand;   // the loaded period, which a save compares with
};

} // namespace kv
