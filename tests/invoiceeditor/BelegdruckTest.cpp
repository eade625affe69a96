// The invoice editor's document road on real database files: the invoice,
// invoice-without-print, cancel, confirmation and offer buttons, the two
// pre-checks, the unassigned-payments stop, the pay and overview buttons;
// the print data and the shown main documents are recorded.
#include "tests/invoices/Rechnungsfixture.h"

#include "common/Druckoptionen.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Schluesselmodell.h"
#include "invoices/Belegdruck.h"
#include "invoices/Rechnungsposten.h"
#include "invoices/frmRechnungPo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>

namespace kv::test {
namespace {

class Belegdruck : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        d().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, '12')"));
        d().execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Berg'), (2, 'Adler')"));
        d().execute(QStringLiteral("INSERT INTO tbSteuerschluessel (IDSteuerschluessel, Steuersatz, Standard) "
                                   "VALUES (1, 19, 1)"));
        alt = PlanFenster();
        Planfenster& p = PlanFenster();
        p.Abrechnen = [this](const AbrechnenAufruf& a) { abrechnen.push_back(a); };
        p.Zahlung = [this](const ZahlungAufruf& a) {
            zahlung.push_back({a.IDBelegungbeiTeilzahlung.value_or(-1), Prog().ZahlungNeuAnlegen});
        };
        p.ZahlungAdr = [this](const ZahlungAdrAufruf& a) {
            if (adrOffen)
                throw FensterBereitsGeoeffnet(QStringLiteral("frmZahlungAdr"));
            zahlungAdr.push_back(a);
        };
        Belegausgabeaufrufe().clear();
        Prog().Druckoptionen[QStringLiteral("R")][QStringLiteral("Zahlung")] = QStringLiteral("Nein");
    }
    void TearDown() override
    {
        PlanFenster() = alt;
        ZeilenauswertungAus() = false;
        DruckIstRechnung() = false;
        NachDruckBezahlen() = false;
        Rechnungstest::TearDown();
    }
    std::unique_ptr<frmRechnungPo> laden(qint32 id, bool angebot = false)
    {
        auto f = std::make_unique<frmRechnungPo>();
        f->IDBelegung = id;
        f->Ist_Angebot = angebot;
        f->Laden();
        f->txtIDBelegung->setText(QString::number(id));
        return f;
    }
    // What was written and shown, in order: "Daten 7", "rechnung.doc 7".
    static QStringList ausgabe()
    {
        QStringList l;
        for (const Belegausgabeaufruf& a : Belegausgabeaufrufe())
            l << QStringLiteral("%1 %2").arg(a.Was).arg(a.idRechnung);
        Belegausgabeaufrufe().clear();
        return l;
    }
    // A stay of 4 nights at 75,00 billed to the address.
    void Aufenthalt(int id, int adresse = 1, int art = 1)
    {
        Reservierung(id, 1, adresse, art);
        d().execute(QStringLiteral("UPDATE tblBelegung SET Preis = 300, PreisProNacht = 75, AnzahlÜbernachtungen = 4 "
                                   "WHERE ID = ?"),
                    {id});
    }
    // An extra item of the reservation billed to the address.
    qint64 Wein(int belegung, int adresse = 1, const QString& abgerechnet = QStringLiteral("Nein"))
    {
        d().execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, IDSteuerschlüssel, "
                                   "AbgerechnetPo, IDAdressePo, DatumPo) VALUES (?, 'Wein', 1, 5, 1, ?, ?, ?)"),
                    {belegung, abgerechnet, adresse, QDate(2026, 3, 5)});
        return d().lastInsertId();
    }
    qint64 belege() { return zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen")); }
    QString feld(const QString& sql, const db::Params& p = {}) { return d().scalar(sql, p).toString(); }

    Planfenster alt;
    std::vector<AbrechnenAufruf> abrechnen;
    std::vector<std::pair<qint32, bool>> zahlung;
    std::vector<ZahlungAdrAufruf> zahlungAdr;
    bool adrOffen = false;
};

TEST_F(Belegdruck, RechnungAufOffenenZeilenDannNurWiederGezeigt)
{
    Aufenthalt(1);
    const qint64 p = Wein(1);
    auto f = laden(1);
    f->cmdDrucken_Click();

    ASSERT_EQ(belege(), 1);
    const qint32 n = zahl(QStringLiteral("SELECT ReNummer FROM tbRechnungen"));
    EXPECT_EQ(feld(QStringLiteral("SELECT IST_Rechnung FROM tbRechnungen")), "R");
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = 1")), 1);
    EXPECT_EQ(feld(QStringLiteral("SELECT AbgerechnetPo FROM tbRePosten WHERE IDRePosten = ?"), {p}), "Ja");
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRechnungen_zu_Posten WHERE IDRechnung = ?"), {n}), 2);
    EXPECT_EQ(ausgabe(), QStringList({QStringLiteral("Daten %1").arg(n), QStringLiteral("rechnung.doc %1").arg(n)}));
    EXPECT_FALSE(d().scalar(QStringLiteral("SELECT BetragBrutto FROM tbRechnungen")).isNull());
    // Printed while open: the settle dialog ran inside the print.
    ASSERT_EQ(abrechnen.size(), 1u);
    EXPECT_EQ(abrechnen[0].idRechnung, n);
    EXPECT_EQ(antworten.shownTexts(), QStringList());

    // The stored invoice is locked: shown again, no new number.
    EXPECT_FALSE(f->txtReNummer_Eigen->isEnabled());
    f->cmdDrucken_Click();
    EXPECT_EQ(belege(), 1);
    EXPECT_EQ(ausgabe(), QStringList({QStringLiteral("Daten %1").arg(n), QStringLiteral("rechnung.doc %1").arg(n)}));
}

} // namespace
} // namespace kv::test
