// The exit of the main window runs the address clean-up; "Daten aufbereiten"
// runs the text clean-up.
#include "Hauptfenstertest.h"

#include "addresses/clsDatenaufbereitung.h"

#include <QMenu>

using kv::frmMain;

TEST_F(Hauptfenstertest, SchliessenPflegtDieAdressdaten)
{
    betriebsbereit();
    kv::PlanFenster().AdressdatenPflegen = &kv::AdressdatenBeimBeendenPflegen;
    lokal->execute(QStringLiteral("INSERT INTO Address (LastName, BenutztVon1) VALUES ('Gast', 'Kalvora')"));
    const qint64 gast = lokal->lastInsertId();
    lokal->execute(QStringLiteral("INSERT INTO tbAdresskategorie (AdressKatName) VALUES ('Kalvora')"));
    const qint64 kategorie = lokal->lastInsertId();
    lokal->execute(QStringLiteral("INSERT INTO tbAnsprechpartner (IDAdresse, Nachname) VALUES (?, 'weg')"),
                   {gast + 1000});
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    f->close();
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT COUNT(*) FROM tbAnsprechpartner")).toInt(), 0);
    auto rs = lokal->openRecordset(QStringLiteral("SELECT IDAdresse, IDAdressKategorie FROM tbAdress_zu_Adresskategorie"));
    ASSERT_EQ(rs.recordCount(), 1);
    EXPECT_EQ(rs.field(0).toLongLong(), gast);
    EXPECT_EQ(rs.field(1).toLongLong(), kategorie);
}

TEST_F(Hauptfenstertest, DatenAufbereitenImMenueBearbeiten)
{
    betriebsbereit();
    kv::PlanFenster().DatenAufbereiten = &kv::DatenAufbereiten;
    lokal->execute(QStringLiteral("INSERT INTO Address (LastName) VALUES ('a;b~c')"));
    frmMain* f = laden();
    ASSERT_NE(f, nullptr);
    ASSERT_TRUE(f->mnuBearbeiten->actions().contains(f->mnuAufbereiten));
    EXPECT_EQ(f->mnuAufbereiten->text(), QStringLiteral("Daten &aufbereiten"));
    f->mnuAufbereiten->trigger();
    EXPECT_EQ(lokal->scalar(QStringLiteral("SELECT LastName FROM Address")).toString(), QStringLiteral("a,b,c"));
    EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Die Daten wurden überprüft und Fehler wurden behoben.")});
}
