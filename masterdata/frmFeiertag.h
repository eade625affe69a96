#pragma once
// The holiday editor: the public holidays of the house (tbFeiertage) in a
// list by date, one holiday in the fields, and the import of the holidays
// of the delivered holiday file.
//
// Unlike the other master-data editors the list takes a row over only when
// a mouse button is released over it (moving the current row with the keys
// shows nothing until then, and delete takes the current row), its column
// widths are kept per workstation, the date field takes any key but '"' and
// ';', and every request to close, also a refused one, redraws the plan.
#include "masterdata/Feiertage.h"
#include "masterdata/Stammdatenfenster.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace kv {

class frmFeiertag : public Stammdateneditor {
    Q_OBJECT
public:
    explicit frmFeiertag(QWidget* parent = nullptr);

    // Loads the editor and shows it modally (the plan's menu item).
    static void Zeigen();

    QTableWidget* ctrflexzustand = nullptr;
    QLabel* Label2 = nullptr;
    QLineEdit* txtName = nullptr;
    QLabel* Label3 = nullptr;
    QLineEdit* txtKurzbezeichnung = nullptr;
    QPushButton* cmdImport = nullptr;
    QAction* mnuImport = nullptr;

    void DatenuebergabeZustand(qint32 key) { DatenUebergabe(key); }
    void FlexgridFuellenZustand(qint32 key) { FlexgridFuellen(key); }

    // The check when the date field is left; false: refused, message shown.
    bool txtKurzbezeichnung_Validate();

public slots:
    // The import; the button leaves the unsaved flag at "0", the menu item
    // keeps it as it was.
    void cmdImport_Click();
    void mnuImport_Click();

protected:
    QStringList RasterKopf() const override;
    QList<QStringList> RasterZeilen(int sortSpalte, bool absteigend) override;
    QList<int> Spaltenbreiten() const override { return m_breiten; }
    bool ZeileLaden(qint32 key) override;
    QList<Pflichtfeld> Pflichtfelder() const override;
    std::optional<qint32> Schreiben() override;
    void Loeschen(qint32 key) override;
    QWidget* ErstesFeld() const override { return txtName; }
    QString ErstesFeldText() const override { return txtName->text(); }
    void ErstesFeldLeeren() override { txtName->clear(); }
    qint32& VorgabeID() override;
    int StandardSortierung() const override { return 2; }

    bool DatenSpeichern() override;
    void FehlerAnzeigen(const std::exception& e) override;
    void done(int r) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    enum class Meldeart { Standard, Anwendungsname, Information };

    // The holiday as the fields hold it now.
    FeiertagZeile Eingabe() const;
    Feiertagstand m_stand;   // the loaded holiday, which a save compares with

    // Takes over the list's current row (after a mouse button was released).
    void ZeileUebernehmen();
    void BreitenSpeichern();
    void importieren(bool flagZuruecksetzen);
    bool SchliessenFragen();
    // Runs a user action whose failure report differs from the standard one.
    bool AusfuehrenAls(Meldeart art, const std::function<void()>& aktion);

    QList<int> m_breiten{0, 2000, 2000};
    bool m_mausGedrueckt = false;
    Meldeart m_meldeart = Meldeart::Standard;
};

} // namespace kv
