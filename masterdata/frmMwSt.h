#pragma once
// The VAT rate editor "Mehrwertsteuersätze": the rates of tbSteuerschluessel
// in a grid ordered by rate, one rate in the fields: the rate (locked once
// stored), its last valid day, its successor and the standard flag.
#include "masterdata/MwSt.h"
#include "masterdata/MwStAuswahl.h"
#include "masterdata/Stammdatenfenster.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

namespace kv {

class frmMwSt : public Stammdateneditor {
    Q_OBJECT
public:
    explicit frmMwSt(QWidget* parent = nullptr);

    // Loads the editor and shows it modally (the settings dialog's "Ändern").
    static void Zeigen();

    QTableWidget* ctrflexMwSt = nullptr;
    QLabel* lbName = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lbGueltigBis = nullptr;
    QLineEdit* txtGueltigBis = nullptr;
    QLabel* lbNachfolger = nullptr;
    MwStAuswahl* cboMwStNachfolger = nullptr;
    QCheckBox* chStandard = nullptr;

    void DatenuebergabeMwSt(qint32 key) { DatenUebergabe(key); }
    void FlexgridFuellenMwSt(qint32 key) { FlexgridFuellen(key); }

    // The check when the last valid day is left; false: refused.
    bool txtGueltigBis_Validate();

protected:
    QStringList RasterKopf() const override;
    QList<QStringList> RasterZeilen(int sortSpalte, bool absteigend) override;
    QList<int> Spaltenbreiten() const override;
    Qt::Alignment Spaltenausrichtung(int spalte) const override;
    bool ZeileLaden(qint32 key) override;
    QList<Pflichtfeld> Pflichtfelder() const override;
    bool DatenSpeichern() override;
    bool Pruefen() override;
    std::optional<qint32> Schreiben() override;
    bool LoeschenErlaubt(qint32 key) override;
    QString Loeschfrage() const override;
    void Loeschen(qint32 key) override;
    void NeuVorgaben() override;
    void WeitereFelderLeeren() override;
    bool SchluesselErgaenzenBeimOeffnen() override;
    bool EingabenVorhanden() const override;
    QWidget* ErstesFeld() const override { return txtName; }
    QString ErstesFeldText() const override { return txtName->text(); }
    void ErstesFeldLeeren() override { txtName->clear(); }
    qint32& VorgabeID() override;
    int StandardSortierung() const override { return 1; }

private:
    void NameSperren(bool gesperrt);
    // The rate as the fields hold it now (no key).
    MwStSatz Eingabe() const;
    bool m_neu = false;   // the save writes a new row
    MwStStand m_stand;    // the loaded rate, which a save compares with
};

} // namespace kv
