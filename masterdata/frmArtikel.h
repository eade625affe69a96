#pragma once
// The article editor "Artikel": the article templates of invoice items
// (tbArtKategorie) in a sortable grid, one article in the fields: name,
// price, VAT rate, the no-date mark and a remark.
#include "masterdata/Artikel.h"
#include "masterdata/MwStAuswahl.h"
#include "masterdata/Stammdatenfenster.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace kv {

class frmArtikel : public Stammdateneditor {
    Q_OBJECT
public:
    explicit frmArtikel(QWidget* parent = nullptr);

    // Loads the editor and shows it modally (the invoice editor's article
    // button sets Prog().ArtikelVorgabeID to 0 first).
    static void Zeigen();

    QTableWidget* ctrflexArtikel = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* lbPreis = nullptr;
    QLineEdit* txtPreis = nullptr;
    QLabel* lbStandort = nullptr;
    MwStAuswahl* cboMwSt = nullptr;
    QCheckBox* chKeinDatum = nullptr;
    QLabel* lbBemerkung = nullptr;
    QPlainTextEdit* txtBemerkung = nullptr;

    void DatenuebergabeArtikel(qint32 key) { DatenUebergabe(key); }

    // Leaving the price: a number is shown as "1.250,00".
    bool txtPreis_Validate();

protected:
    QStringList RasterKopf() const override;
    QList<QStringList> RasterZeilen(int sortSpalte, bool absteigend) override;
    QList<int> Spaltenbreiten() const override;
    QString Spaltenmuster(int spalte) const override;
    Qt::Alignment Spaltenausrichtung(int spalte) const override;
    bool Sortierbar(int spalte) const override { return spalte != 4; }
    bool AuswahlBeimLoslassen() const override { return true; }
    bool ZeileLaden(qint32 key) override;
    QList<Pflichtfeld> Pflichtfelder() const override;
    bool Pruefen() override;
    std::optional<qint32> Schreiben() override;
    QString Loeschfrage() const override;
    void Loeschen(qint32 key) override;
    void WeitereFelderLeeren() override;
    bool SchluesselErgaenzenBeimOeffnen() override;
    bool EingabenVorhanden() const override;
    QWidget* ErstesFeld() const override { return txtName; }
    QString ErstesFeldText() const override { return txtName->text(); }
    void ErstesFeldLeeren() override { txtName->clear(); }
    qint32& VorgabeID() override;
    int StandardSortierung() const override { return 1; }

private:
    // The article as the fields hold it now.
    Artikel Eingabe() const;
    // The loaded article, which a save compares with.
    Artikelstand m_stand;
};

} // namespace kv
