// The reservation list window: the base query and its display range, the
// re-selection after a fill, the range box, the default range, refresh and
// closing.
#include "Listenfixture.h"

#include "lists/Filterabfrage.h"
#include "lists/ListenModell.h"
#include "lists/Reservierungsliste.h"
#include "lists/Statuspflege.h"
#include "platform/Colour.h"
#include "schema/KalvoraSchema.h"

#include <QFile>
#include <QTimer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSignalSpy>
#include <optional>
#include <sqlite3.h>

using namespace kv;
using kvtest::Listenfixture;

namespace {

QList<qint32> einzelneGaeste(db::Database& d, int n);

class Reservierungsliste : public Listenfixture {
protected:
    // The IDs of the query in its order, read as one plain statement over
    // the list's joins.
    QList<qint32> ganzSortiert(const Listenabfrage& q)
    {
        QList<qint32> ids;
        db().forEachRow(QStringLiteral("SELECT tblBelegung.ID FROM ") + ListenQuelle()
                            + (q.Bedingung.isEmpty() ? QString() : QStringLiteral(" WHERE ") + q.Bedingung)
                            + QStringLiteral(" ORDER BY ") + q.Ordnung,
                        q.Werte, [&](const db::Row& r) { ids << qint32(r.integer(0)); });
        return ids;
    }
    // A model filled with "Alle" over that many single guests, not counted
    // yet, its count's clock moved by Schritt at each question.
    std::unique_ptr<ListenModell> ungezaehlt(int Gaeste, qint64& Jetzt, qint64 Schritt)
    {
        einzelneGaeste(db(), Gaeste);
        auto m = std::make_unique<ListenModell>();
        m->Fuellen(Prog().DBBelegung, Basisabfrage(0, heute()));
        m->setZaehluhr([&Jetzt, Schritt] { return Jetzt += Schritt; });
        return m;
    }
};

int index(const char* text)
{
    return AnzeigeFinden(QString::fromUtf8(text));
}

} // namespace

TEST_F(Reservierungsliste, AnzeigebereichRechnetWochenUndKalendermonate)
{
    ASSERT_EQ(AnzeigeEintraege().size(), 27);
    EXPECT_EQ(AnzeigeEintraege().at(17).Text, "1 Jahr");
    EXPECT_EQ(AnzeigeEintraege().at(26).Text, "10 Jahre");
    EXPECT_EQ(AnzeigeGrenze(0, heute()), std::nullopt);
    EXPECT_EQ(AnzeigeGrenze(index("1 Woche"), QDate(2025, 3, 10)), QDate(2025, 3, 3));
    EXPECT_EQ(AnzeigeGrenze(index("1 Monat"), QDate(2025, 3, 31)), QDate(2025, 2, 28));
    EXPECT_EQ(AnzeigeGrenze(index("1 Jahr"), QDate(2024, 2, 29)), AnzeigeGrenze(index("12 Monate"), QDate(2024, 2, 29)));
    EXPECT_EQ(AnzeigeGrenze(index("10 Jahre"), QDate(2025, 3, 10)), QDate(2015, 3, 10));
    // Typed texts: letter case does not count; empty counts as "0".
    EXPECT_EQ(index("2 wochen"), 2);
    EXPECT_EQ(index("abc"), -1);
    EXPECT_EQ(index(""), -1);
}

TEST_F(Reservierungsliste, BasisabfrageListetNachAnreiseMitGrenzeUndVerknuepfungen)
{
    const qint32 gast = adresse(QStringLiteral("Müller"));
    const qint32 spaet = reservierung(gast, QDate(2025, 3, 1), QDate(2025, 3, 3));     // at the bound
    const qint32 frueh = reservierung(gast, QDate(2025, 2, 20), QDate(2025, 3, 4));
    reservierung(gast, QDate(2025, 2, 25), QDate(2025, 3, 2));                         // before it
    const qint32 ohneArt = reservierung(gast, QDate(2025, 4, 1), QDate(2025, 4, 5), 2, 7);
    reservierung(gast + 100, QDate(2025, 3, 5), QDate(2025, 3, 8));                    // no address row
    reservierung(gast, QDate(2025, 3, 5), QDate(2025, 3, 8), 9);                       // no room row

    auto f = laden();
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "4");   // "Alle"
    f->cboAnzeige->setCurrentIndex(index("1 Woche"));
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({frueh, spaet, ohneArt}));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "3");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 0), "Filter");

    // The row's texts as the list shows them.
    const int r = f->adoLokal->ZeileVon(ohneArt) + 2;
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 1), "Nein");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 5), "Nein");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 6), "102");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 8), "Müller");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 17), "");   // no kind row
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 18), "01.04.25");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 19), "05.04.25");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 25), "120,25");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 26), "240,50");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 27), "4");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 28), "Nein");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 29), QString::number(ohneArt));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r, 30), "20250401");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(2, 17), "Meier");
    const QModelIndex preis = f->adoLokal->index(0, 24);
    EXPECT_EQ(f->adoLokal->data(preis, Qt::TextAlignmentRole).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));

    // Without the display table's row for "Nein" nothing is listed.
    db().execute(QStringLiteral("DELETE FROM TblHilfeDarstellung WHERE WahrNichtWahr = 0"));
    f->Datensuchen(QString(), 0, 0);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "0");
    EXPECT_EQ(f->MSFlexSuchen->Rows(), 2);
}

TEST_F(Reservierungsliste, AuswahlFolgtDerReservierungNachFuellenUndAktualisieren)
{
    const qint32 gast = adresse(QStringLiteral("Berg"));
    QList<qint32> ids;
    for (int i = 0; i < 40; ++i)
        ids << reservierung(gast, QDate(2025, 1, 1).addDays(i), QDate(2025, 1, 3).addDays(i));
    auto f = laden();
    f->MSFlexSuchen->resize(600, 200);
    // More rows than the first page: counted after it.
    EXPECT_EQ(f->adoLokal->Anzahl(), 40);
    ASSERT_EQ(f->MSFlexSuchen->Rows(), 42);
    EXPECT_EQ(f->MSFlexSuchen->Row(), 2);
    EXPECT_EQ(f->AktuelleBelegungID, ids.at(0));
    EXPECT_EQ(f->MSFlexSuchen->CellBackColor(), colorFromBgr(0xADFF95));

    // The user picks row 9, column 8; a refresh keeps it and scrolls it to
    // the fourth visible row.
    f->MSFlexSuchen->setCurrentIndex(f->adoLokal->index(7, 7));
    EXPECT_EQ(f->txtRow->text(), "9");
    EXPECT_EQ(f->txtCol->text(), "8");
    EXPECT_EQ(f->AktuelleBelegungID, ids.at(7));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Von = ? WHERE ID = ?"), {QDate(2024, 12, 1), ids.at(20)});
    f->cmdAktualisieren_Click();
    EXPECT_EQ(f->MSFlexSuchen->Row(), 10);   // one row came before it
    EXPECT_EQ(f->AktuelleBelegungID, ids.at(7));
    EXPECT_EQ(f->MSFlexSuchen->Col(), 8);
    EXPECT_EQ(f->MSFlexSuchen->TopRow(), 7);
    f->MSFlexSuchen->setCurrentIndex(f->adoLokal->index(7, 7));
    f->cmdAktualisieren_Click();
    EXPECT_EQ(f->MSFlexSuchen->TopRow(), 6);

    // A reservation gone meanwhile: row 2, ID 0, scrolled to the top.
    db().execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {f->AktuelleBelegungID});
    f->cmdAktualisieren_Click();
    EXPECT_EQ(f->MSFlexSuchen->Row(), 2);
    EXPECT_EQ(f->MSFlexSuchen->TopRow(), 2);
    EXPECT_EQ(f->adoLokal->Anzahl(), 39);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "39");

    // Refresh from the filter row does nothing.
    db().execute(QStringLiteral("DELETE FROM tblBelegung"));
    f->MSFlexSuchen->setZelle(1, 3);
    f->cmdAktualisieren_Click();
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "39");
}

TEST_F(Reservierungsliste, AnzeigefeldPrueftDenGetipptenText)
{
    reservierung(adresse(QStringLiteral("Jetzt")), heute(), heute().addDays(2));
    auto f = laden();
    f->cboAnzeige->setEditText(QStringLiteral("2 wochen"));
    EXPECT_TRUE(f->cboAnzeige_Validate());
    EXPECT_EQ(f->cboAnzeige->currentIndex(), 2);
    EXPECT_EQ(f->cboAnzeige->currentText(), "2 Wochen");

    const QString hinweis = QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste.");
    f->cboAnzeige->setEditText(QStringLiteral("abc"));
    EXPECT_FALSE(f->cboAnzeige_Validate());
    f->cboAnzeige->setEditText(QString());
    EXPECT_FALSE(f->cboAnzeige_Validate());
    EXPECT_EQ(antworten->shownTexts(), QStringList({hinweis, hinweis}));
    EXPECT_EQ(antworten->shown().at(0).caption, Caption(QStringLiteral("Pension Test")));
    EXPECT_EQ(f->cboAnzeige->currentIndex(), 2);
}

TEST_F(Reservierungsliste, VorgabeWirdGespeichertUndBeimNaechstenOeffnenGenommen)
{
    const qint32 gast = adresse(QStringLiteral("Alt"));
    reservierung(gast, QDate(2024, 1, 1), QDate(2024, 1, 5));
    reservierung(gast, QDate(2025, 1, 1), QDate(2025, 1, 5));
    {
        auto f = laden();
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "2");
        f->cboAnzeige->setCurrentIndex(index("6 Monate"));
        f->cmdVorgabe_Click();
    }
    EXPECT_EQ(feld(QStringLiteral("AnzeigeSuchen"), 1).toString(), "10");
    EXPECT_EQ(Prog().SuchenAnsicht, 10);
    auto f = laden();
    EXPECT_EQ(f->cboAnzeige->currentText(), "6 Monate");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "1");
}

TEST_F(Reservierungsliste, LadenUndSchliessen)
{
    Prog().Beispielmodus = true;
    Prog().PfadBeispielDB = QStringLiteral("/beispiel/Beispiel.mdb");
    {
        auto f = laden();
        EXPECT_EQ(Prog().txtSuchenIstOffen, "1");
        EXPECT_EQ(Prog().PfadLokalDB, "/beispiel/Beispiel.mdb");
        EXPECT_FALSE(f->mnuDruckenAllg->menuAction()->isVisible());
        EXPECT_FALSE(f->mnuExport->menuAction()->isVisible());
        ASSERT_EQ(f->mnuDok.size(), 5);
        EXPECT_EQ(f->mnuDok.at(4)->text(), "Dokument 5");
        EXPECT_TRUE(f->mnuDok.at(4)->isEnabled());
        f->mnuFormSchliessen_Click();
        EXPECT_EQ(Prog().txtSuchenIstOffen, "0");
        EXPECT_EQ(planNeu, 1);
    }
    EXPECT_EQ(planNeu, 1);   // unloaded once
    Prog().Beispielmodus = false;
    auto f = laden();
    EXPECT_TRUE(f->mnuDruckenAllg->menuAction()->isVisible());
    QStringList drucken, export_;
    for (QAction* a : f->mnuDruckenAllg->actions())
        drucken << a->text();
    for (QAction* a : f->mnuExport->actions())
        export_ << a->text();
    EXPECT_EQ(drucken, QStringList({"&Tagesliste", "&Frühstücksliste", "&Liste für Mittagessen",
                                    "Liste für &Abendessen", "&Wäschelisten", "&Vorgabedatum für Essenslisten", "",
                                    "A&breisedaten ", "&Anreisedaten", "alle &Gäste im Haus",
                                    "B&elegungsdaten (mit Filter)", "",
                                    "Sichtbaren Bereich des Bildschirms &drucken"}));
    EXPECT_EQ(export_, QStringList({"&Tagesliste", "&Frühstücksliste", "&Wäscheliste", "", "A&breisedaten",
                                    "&Anreisedaten", "alle &Gäste im Haus", "B&elegungsdaten (mit Filter)"}));

    // A hidden current column: loading moves to the next visible one.
    kvtest::parameterZeile(db(), QStringLiteral("Spaltenbreiten"),
                           {QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("900")});
    auto g = laden();
    EXPECT_EQ(g->MSFlexSuchen->Col(), 3);
}

// A result of several blocks: the count, the rows at the blocks' edges, a
// reservation found far behind what was read, the full list for the export
// and a sort all agree with one read of the whole ordered result.
TEST_F(Reservierungsliste, GrosseListeBlockweiseWieGanzGelesen)
{
    constexpr int B = ListenModell::Blockgroesse;
    constexpr int n = 2 * B + B / 2;
    const qint32 erster = adresse(QStringLiteral("Block0"));
    for (int i = 1; i < 40; ++i)
        adresse(QStringLiteral("Block%1").arg(i));
    // Arrivals out of key order, many on the same day; every 97th guest
    // has no address row and is not listed.
    db().execute(QStringLiteral(
                     "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                     "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel, Preis, "
                     "PreisProNacht, AnzahlÜbernachtungen) "
                     "SELECT 1 + i % 4, date('2000-01-01', '+' || (i * 7919 % 1500) || ' days'), "
                     "date('2000-01-03', '+' || (i * 7919 % 1500) || ' days'), "
                     "CASE WHEN i % 97 = 0 THEN -1 ELSE ? + i % 40 END, 1, 'B' || i, i, i / 2.0, 2 FROM n"),
                 {n, erster});
    const Listenabfrage alle = Basisabfrage(0, heute());
    const QList<qint32> ganz = ListenIDsLesen(db(), alle);
    ASSERT_EQ(ganz.size(), n - n / 97);
    ASSERT_GT(ganz.size(), 2 * B);

    auto f = laden();
    ListenModell& m = *f->adoLokal;
    // Opened to the first page; the count follows once the grid is drawn.
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "");
    EXPECT_EQ(m.rowCount(), ListenModell::Seitengroesse);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(ListenModell::Seitengroesse + 1, SpalteID),
              QString::number(ganz.at(ListenModell::Seitengroesse - 1)));
    f->MSFlexSuchen->grab();
    while (!m.Gezaehlt())
        QCoreApplication::processEvents();
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QString::number(ganz.size()));
    EXPECT_EQ(m.rowCount(), ganz.size());
    const int letzte = int(ganz.size()) - 1;
    // Far behind the first block, before anything there was read.
    EXPECT_EQ(m.ZeileVon(ganz.at(2 * B + 10)), 2 * B + 10);
    const qint32 ohneAdresse =
        qint32(db().scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE GastID = -1 ORDER BY ID DESC")).toLongLong());
    EXPECT_EQ(m.ZeileVon(ohneAdresse), -1);
    for (int r : {0, B - 1, B, B + 1, 2 * B - 1, 2 * B, letzte}) {
        EXPECT_EQ(m.ID(r), ganz.at(r)) << r;
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(r + 2, SpalteID), QString::number(ganz.at(r))) << r;
    }
    EXPECT_EQ(m.ID(letzte + 1), 0);
    EXPECT_EQ(m.IDs(), ganz);

    // The current reservation, far down, is selected again after a refresh.
    f->AktuelleBelegungID = ganz.at(B + B / 2);
    f->Datensuchen(QString(), 0, 0);
    EXPECT_EQ(f->MSFlexSuchen->Row(), B + B / 2 + 2);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(f->MSFlexSuchen->Row(), SpalteID), QString::number(ganz.at(B + B / 2)));

    // Sorted by the total price, highest first.
    const QList<qint32> sortiert = ListenIDsLesen(db(), alle, SortierOrdnung(26, true));
    m.Sortieren(26, true);
    EXPECT_EQ(m.Anzahl(), sortiert.size());
    for (int r : {0, B, letzte})
        EXPECT_EQ(m.ID(r), sortiert.at(r)) << r;
    EXPECT_EQ(m.ZeileVon(sortiert.at(B + 7)), B + 7);
    EXPECT_EQ(m.IDs(), sortiert);

    // A filter typed into the last name's column opens the same way, in
    // its column's order: the first page, the count once the grid is drawn,
    // the blocks read further on agreeing with one read of the whole.
    Filterangaben fa;
    fa.Texte = QStringList(SichtbareSpalten, QString());
    fa.Texte[7] = QStringLiteral("Block");
    fa.Spalte = 8;
    const QList<qint32> gefiltert = ListenIDsLesen(db(), FilterAbfrageBauen(fa, heute()));
    ASSERT_EQ(gefiltert.size(), ganz.size());
    ASSERT_NE(gefiltert, ganz);
    auto g = laden();
    ListenModell& gm = *g->adoLokal;
    g->MSFlexSuchen->setZelle(1, 8);   // no current reservation
    filterTippen(*g, 8, QStringLiteral("Block"));
    EXPECT_EQ(gm.rowCount(), ListenModell::Seitengroesse);
    EXPECT_FALSE(gm.Gezaehlt());
    EXPECT_EQ(g->MSFlexSuchen->TextMatrix(0, 0), "");
    g->MSFlexSuchen->grab();
    while (!gm.Gezaehlt())
        QCoreApplication::processEvents();
    EXPECT_EQ(g->MSFlexSuchen->TextMatrix(0, 0), QString::number(gefiltert.size()));
    for (int r : {0, ListenModell::Seitengroesse - 1, ListenModell::Seitengroesse, B - 1, B, 2 * B, letzte})
        EXPECT_EQ(g->MSFlexSuchen->TextMatrix(r + 2, SpalteID), QString::number(gefiltert.at(r))) << r;
    EXPECT_EQ(gm.IDs(), gefiltert);

    // The current reservation, on the first screen of "Alle" and far down
    // in the filter's order, stays selected.
    int vorn = 0;
    while (gefiltert.indexOf(ganz.at(vorn)) < B)
        ASSERT_LT(++vorn, ListenModell::Seitengroesse);
    auto h = laden();
    h->MSFlexSuchen->setZelle(vorn + 2, 8);
    ASSERT_EQ(h->AktuelleBelegungID, ganz.at(vorn));
    filterTippen(*h, 8, QStringLiteral("Block"));
    // Read around it by its key; its row comes with the count.
    EXPECT_EQ(h->MSFlexSuchen->TextMatrix(h->MSFlexSuchen->Row(), SpalteID), QString::number(ganz.at(vorn)));
    h->MSFlexSuchen->grab();
    while (!h->adoLokal->Gezaehlt())
        QCoreApplication::processEvents();
    EXPECT_EQ(h->MSFlexSuchen->Row(), gefiltert.indexOf(ganz.at(vorn)) + 2);
    EXPECT_EQ(h->MSFlexSuchen->TextMatrix(h->MSFlexSuchen->Row(), SpalteID), QString::number(ganz.at(vorn)));
    EXPECT_EQ(h->adoLokal->IDs(), gefiltert);
}

namespace {

// Guests 1 to 12 with two reservations each, guest 5 with 30 (more than a
// step), and the rows the joins drop: no guest key, a guest without an
// address row, a room without its row, a flag without its display row.
struct Zaehlfall {
    const char* Name;
    int Anzeige;               // index of the range box
    const char* Bedingung;     // extra condition, "" for none
    int Schritt;
    bool OhneListenindizes = false;   // a file the start could not add them to
};

} // namespace

TEST_F(Reservierungsliste, ZaehlschritteZaehlenJedeGelisteteReservierungGenauEinmal)
{
    QList<qint32> gaeste;
    for (int i = 1; i <= 12; ++i)
        gaeste << adresse(QStringLiteral("Gast%1").arg(i));
    for (int i = 0; i < 12; ++i)
        for (int k = 0; k < (i == 4 ? 30 : 2); ++k)
            reservierung(gaeste.at(i), QDate(2025, 1, 1).addDays(i * 7 + k), QDate(2025, 1, 3).addDays(i * 7 + k), 1 + k % 4);
    reservierung(gaeste.at(0), QDate(2025, 3, 9), QDate(2025, 3, 12), 9);              // no room row
    reservierung(gaeste.last() + 50, QDate(2025, 3, 9), QDate(2025, 3, 12));           // no address row
    const qint32 ohneGast = reservierung(gaeste.at(1), QDate(2025, 3, 9), QDate(2025, 3, 12));
    db().execute(QStringLiteral("UPDATE tblBelegung SET GastID = NULL WHERE ID = ?"), {ohneGast});
    const qint32 ohneAnzeige = reservierung(gaeste.at(2), QDate(2025, 3, 9), QDate(2025, 3, 12));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Checked = 5 WHERE ID = ?"), {ohneAnzeige});

    const Zaehlfall faelle[] = {
        {"Alle, one row a step", 0, "", 1},
        {"Alle, a guest spans steps", 0, "", 7},
        {"Alle, one step", 0, "", 20000},
        {"1 Woche", 1, "", 3},
        {"a column's filter", 0, "Address.LastName LIKE 'Gast1%'", 2},
        {"Alle, without the list's indexes", 0, "", 7, true},
        {"1 Woche, without the list's indexes", 1, "", 3, true},
    };
    const db::DatabasePtr zentral = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    const auto indizesZurueck = qScopeGuard([&] {
        for (const schema::SchemaObjectDef& o : schema::schemaObjects(schema::DbFile::Central))
            if (o.kind == QLatin1String("index") && o.table == QLatin1String("tblBelegung"))
                zentral->execute(o.sql.left(12) + QStringLiteral(" IF NOT EXISTS") + o.sql.mid(12));
    });
    for (const Zaehlfall& fall : faelle) {
        if (fall.OhneListenindizes)
            for (const char* index : {"tblBelegung.Zaehlung", "tblBelegung.Liste"})
                zentral->execute(QStringLiteral("DROP INDEX IF EXISTS \"%1\"").arg(QLatin1String(index)));
        Listenabfrage a = Basisabfrage(fall.Anzeige, heute());
        if (*fall.Bedingung)
            a.Bedingung = a.Bedingung.isEmpty() ? QString::fromUtf8(fall.Bedingung)
                                                : QStringLiteral("(%1) AND %2").arg(a.Bedingung, QString::fromUtf8(fall.Bedingung));
        int summe = 0, schritte = 0;
        QVariant ab;
        do {
            const Zaehlschritt s = ListenAnzahlSchritt(db(), a, ab, fall.Schritt);
            summe += s.Anzahl;
            ab = s.Weiter;
            ASSERT_LT(++schritte, 100) << fall.Name;
        } while (ab.isValid());
        const int gelistet = int(ListenIDsLesen(db(), a).size());
        EXPECT_EQ(summe, gelistet) << fall.Name;
        EXPECT_EQ(ListenAnzahl(db(), a), gelistet) << fall.Name;
        if (fall.Schritt == 1) {
            EXPECT_GE(schritte, 12) << fall.Name;   // at least one a guest
        }
    }
    EXPECT_EQ(ListenAnzahl(db(), Basisabfrage(0, heute())), 22 + 30);
}

// The count runs between events; what is written meanwhile, here or by
// another workstation, is in the count shown, and a new fill or the window
// closed ends it.
TEST_F(Reservierungsliste, ZaehlungNachDemErstenBildschirmBleibtBeiAenderungenRichtig)
{
    QList<qint32> gaeste;
    for (int i = 1; i <= 30; ++i)
        gaeste << adresse(QStringLiteral("Gast%1").arg(i));
    QList<qint32> ids;
    for (int i = 0; i < 150; ++i)
        ids << reservierung(gaeste.at(i % 30), QDate(2025, 1, 1).addDays(i), QDate(2025, 1, 3).addDays(i));
    // Another guest's, which the filter "Gast" in the last name leaves out.
    constexpr int weber = 20;
    const qint32 gastWeber = adresse(QStringLiteral("Weber"));
    for (int i = 0; i < weber; ++i)
        reservierung(gastWeber, QDate(2024, 6, 1).addDays(i), QDate(2024, 6, 3).addDays(i));
    const Listenabfrage alle = Basisabfrage(0, heute());

    auto weiterzaehlen = [](ListenModell& m) {
        for (int i = 0; i < 1000 && !m.Gezaehlt(); ++i)
            QCoreApplication::processEvents();
    };
    // A reservation of the first guest (counted in the first step) moved
    // to the last guest, and another one deleted, after the first step;
    // on "Alle" and on a typed filter.
    for (int fall = 0; fall < 4; ++fall) {
        const bool gefiltert = fall >= 2;
        const bool andererArbeitsplatz = fall % 2 == 1;
        SCOPED_TRACE(andererArbeitsplatz ? "another workstation" : "this workstation");
        SCOPED_TRACE(gefiltert ? "filter" : "Alle");
        auto f = laden();
        ListenModell& m = *f->adoLokal;
        m.setZaehlschritt(40);
        if (gefiltert) {
            f->MSFlexSuchen->setZelle(1, 8);
            filterTippen(*f, 8, QStringLiteral("Gast"));
        }
        QList<int> gemeldet;
        QObject::connect(&m, &ListenModell::AnzahlBekannt, [&](int n) { gemeldet << n; });
        ASSERT_EQ(m.rowCount(), ListenModell::Seitengroesse);
        ASSERT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "");
        f->MSFlexSuchen->grab();
        QCoreApplication::processEvents();
        ASSERT_FALSE(m.Gezaehlt());
        const db::DatabasePtr anderer =
            andererArbeitsplatz ? db::Workspace::instance().openDatabase(pfade.central, kennwort) : Prog().DBBelegung;
        const qint32 verschoben = ids.takeFirst();
        anderer->execute(QStringLiteral("UPDATE tblBelegung SET GastID = ? WHERE ID = ?"), {gaeste.last(), verschoben});
        anderer->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {ids.takeFirst()});
        ids << verschoben;
        weiterzaehlen(m);
        ASSERT_TRUE(m.Gezaehlt());
        const int erwartet = int(ids.size()) + (gefiltert ? 0 : weber);
        EXPECT_EQ(m.rowCount(), ListenAnzahl(db(), m.Abfrage()));
        EXPECT_EQ(gemeldet, QList<int>({erwartet}));
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QString::number(erwartet));
        EXPECT_EQ(f->MSFlexSuchen->Rows(), erwartet + 2);
    }

    // A sort while counting: its own count at once, the old count dropped.
    {
        auto f = laden();
        ListenModell& m = *f->adoLokal;
        // The filter "Gast" anew, its first screen drawn, its count under way.
        const auto neuGefiltert = [&] {
            f->FilterEntfernen(false);
            f->MSFlexSuchen->setZelle(1, 8);
            filterTippen(*f, 8, QStringLiteral("Gast"));
            f->MSFlexSuchen->grab();
            QCoreApplication::processEvents();
        };
        m.setZaehlschritt(40);
        f->MSFlexSuchen->grab();
        QCoreApplication::processEvents();
        ASSERT_FALSE(m.Gezaehlt());
        f->MSFlexSuchen->setZelle(2, 8);
        f->mnuZBISA_Click();
        EXPECT_TRUE(m.Gezaehlt());
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QString::number(ids.size() + weber));
        EXPECT_EQ(m.IDs(), ListenIDsLesen(db(), alle, SortierOrdnung(8, true)));
        // A filter typed meanwhile: only its rows, counted by their first page.
        f->Datensuchen(QString(), 0, 0);
        f->MSFlexSuchen->grab();
        QCoreApplication::processEvents();
        ASSERT_FALSE(m.Gezaehlt());
        filterTippen(*f, 8, QStringLiteral("Gast9"));
        EXPECT_TRUE(m.Gezaehlt());
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "5");
        weiterzaehlen(m);
        EXPECT_EQ(m.rowCount(), 5);
        // A sort of a filtered list while counting: its own count at once.
        neuGefiltert();
        ASSERT_FALSE(m.Gezaehlt());
        f->MSFlexSuchen->setZelle(2, 8);
        f->mnuZBISA_Click();
        EXPECT_TRUE(m.Gezaehlt());
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QString::number(ids.size()));
        // A filter that finds nothing while counting: the list stays and
        // its count goes on to the end.
        neuGefiltert();
        ASSERT_FALSE(m.Gezaehlt());
        filterTippen(*f, 7, QStringLiteral("Zz"));
        ASSERT_FALSE(m.Gezaehlt());
        weiterzaehlen(m);
        EXPECT_TRUE(m.Gezaehlt());
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QString::number(ids.size()));
        // Closed while counting: nothing runs after it.
        neuGefiltert();
        ASSERT_FALSE(m.Gezaehlt());
    }
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
    // A count asked for at once (the export, a far selection) is exact too.
    auto f = laden();
    EXPECT_EQ(f->adoLokal->Anzahl(), ids.size() + weber);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QString::number(ids.size() + weber));
    f->MSFlexSuchen->setZelle(1, 8);
    filterTippen(*f, 8, QStringLiteral("Gast"));
    ASSERT_FALSE(f->adoLokal->Gezaehlt());
    EXPECT_EQ(f->adoLokal->Anzahl(), ids.size());
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QString::number(ids.size()));
    EXPECT_EQ(f->adoLokal->IDs(), ListenIDsLesen(db(), f->adoLokal->Abfrage()));
}

// A fill that may find nothing tells so from its own first read (its first
// page), in the arrival order and in a column's order, and
// then leaves the list untouched; a reservation the joins drop is no find.
TEST_F(Reservierungsliste, FuellenWennGefundenLaesstDieListeBeiLeeremErgebnis)
{
    const qint32 gast = adresse(QStringLiteral("Krause"));
    QList<qint32> alle;
    for (int i = 0; i < ListenModell::Seitengroesse + 5; ++i)
        alle << reservierung(gast, QDate(2024, 1, 1).addDays(i), QDate(2024, 1, 3).addDays(i));
    // Its guest has no address row.
    db().execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel, Preis, "
                                "PreisProNacht, AnzahlÜbernachtungen) VALUES (1, '2024-06-01', '2024-06-02', -5, "
                                "'Z', 1, 1, 1)"));
    const qint32 ohneGast = qint32(db().lastInsertId());

    ListenModell m;
    m.Fuellen(Prog().DBBelegung, Basisabfrage(0, heute()));
    ASSERT_EQ(m.rowCount(), ListenModell::Seitengroesse);
    int zurueckgesetzt = 0;
    QObject::connect(&m, &QAbstractItemModel::modelReset, [&] { ++zurueckgesetzt; });
    const auto ohneTreffer = [](const QString& bedingung, const db::Params& werte, const QString& ordnung) {
        Listenabfrage a;
        a.Bedingung = bedingung;
        a.Werte = werte;
        if (!ordnung.isEmpty())
            a.Ordnung = ordnung;
        return a;
    };
    const QString nachName = SortierOrdnung(8, false);
    for (const Listenabfrage& a :
         {ohneTreffer(QStringLiteral("Address.LastName LIKE ?"), {QStringLiteral("Zz%")}, QString()),
          ohneTreffer(QStringLiteral("Address.LastName LIKE ?"), {QStringLiteral("Zz%")}, nachName),
          ohneTreffer(QStringLiteral("tblBelegung.ID = ?"), {ohneGast}, QString()),
          ohneTreffer(QStringLiteral("tblBelegung.ID = ?"), {ohneGast}, nachName)}) {
        EXPECT_FALSE(m.FuellenWennGefunden(Prog().DBBelegung, a)) << qPrintable(a.Bedingung + u' ' + a.Ordnung);
        EXPECT_EQ(m.rowCount(), ListenModell::Seitengroesse);
        EXPECT_FALSE(m.Gezaehlt());
        EXPECT_EQ(m.Abfrage().Bedingung, QString());
    }
    EXPECT_EQ(zurueckgesetzt, 0);
    EXPECT_EQ(m.Anzahl(), alle.size());

    // A find fills as Fuellen does.
    Listenabfrage eine;
    eine.Bedingung = QStringLiteral("tblBelegung.ID = ?");
    eine.Werte = {alle.at(7)};
    EXPECT_TRUE(m.FuellenWennGefunden(Prog().DBBelegung, eine));
    EXPECT_EQ(m.IDs(), QList<qint32>({alle.at(7)}));
    EXPECT_TRUE(m.Gezaehlt());
}

// The count reads the reservations from its own narrow index alone, a
// filter on the guest's fields from the list's index alone (whatever else
// the engine chooses for the guests), also with the conditions empty filter
// texts add.
TEST_F(Reservierungsliste, ZaehlungUndGastfilterLesenNurDenIndex)
{
    const qint32 gast = adresse(QStringLiteral("Müller"));
    for (int i = 0; i < 20; ++i)
        reservierung(gast, QDate(2024, 1, 1).addDays(3 * i), QDate(2024, 1, 3).addDays(3 * i));
    db().execute(QStringLiteral("ANALYZE"));
    // The suite's later tests plan without these figures: they go through
    // other connections, so that the list's connection reads its files'
    // schemas anew (the figures of a table stay in a connection that read
    // them until then).
    const auto ohneZahlen = qScopeGuard([] {
        for (const QString& datei : {pfade.central, pfade.main, pfade.link})
            db::Workspace::instance().openDatabase(datei, kennwort)->execute(QStringLiteral("DROP TABLE IF EXISTS sqlite_stat1"));
    });
    const auto plan = [&](const QString& sql, const db::Params& werte) {
        QStringList zeilen;
        db().forEachRow(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, werte,
                        [&](const db::Row& r) { zeilen << r.text(3); });
        return zeilen;
    };
    QList<QPair<QString, QStringList>> faelle;
    faelle << qMakePair(QStringLiteral("count"), plan(QStringLiteral("SELECT COUNT(*) FROM ") + ListenQuelle(false)
                                                          + QStringLiteral(" WHERE tblBelegung.GastID IS NOT NULL"),
                                                      {}));
    for (int spalte : {7, 8, 12}) {
        Filterangaben a;
        a.Texte = QStringList(SichtbareSpalten, QString());
        a.Texte[spalte - 1] = QStringLiteral("Mü");
        a.Spalte = spalte;
        const Listenabfrage f = FilterAbfrageBauen(a, heute());
        // The town is empty, which a filter on it admits.
        ASSERT_EQ(ListenIDsLesen(db(), f).size(), spalte == 7 ? 0 : 20) << spalte;
        faelle << qMakePair(QStringLiteral("filter %1").arg(spalte),
                            plan(ListenIDsAnweisung(db(), f), f.Werte));
    }
    for (const auto& [was, zeilen] : faelle) {
        const QStringList belegung = zeilen.filter(QRegularExpression(QStringLiteral("TABLE tblBelegung\\b")));
        ASSERT_EQ(belegung.size(), 1) << qPrintable(was + u'\n' + zeilen.join(u'\n'));
        const QString index = was == QLatin1String("count") ? QStringLiteral("COVERING INDEX tblBelegung.Zaehlung")
                                                            : QStringLiteral("COVERING INDEX tblBelegung.Liste");
        EXPECT_TRUE(belegung.first().contains(index)) << qPrintable(was + u'\n' + zeilen.join(u'\n'));
    }
}

// A typed beginning in a guest field no index serves (name 2, postcode,
// e-mail) and a customer number are tested on the guests first, each kept
// guest's reservations then read through the list's index by the guest key
// (so is the whole list sorted by such a field, the postcode emptied):
// not the guest looked up for every reservation, nor the reservations read
// from the count's index, which lacks the days the order needs. The first
// page as the list reads it (its limit a bound value), and the count.
TEST_F(Reservierungsliste, UnindiziertesGastfeldLiestDieGaesteZuerst)
{
    const qint32 gast = adresse(QStringLiteral("Müller"));
    for (int i = 0; i < 20; ++i)
        reservierung(gast, QDate(2024, 1, 1).addDays(3 * i), QDate(2024, 1, 3).addDays(3 * i));
    db().execute(QStringLiteral("UPDATE Address SET AdressNr = 4711 WHERE ID = ?"), {gast});
    const auto plan = [&](const QString& sql, const db::Params& werte) {
        QStringList zeilen;
        db().forEachRow(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, werte,
                        [&](const db::Row& r) { zeilen << r.text(3); });
        return zeilen.join(u'\n');
    };
    struct Fall {
        int spalte;
        const char* text;
        const char* wort;
    };
    for (const Fall& f : {Fall{9, "Mü", "Alle"}, Fall{11, "80", "Alle"}, Fall{14, "m", "Alle"},
                          Fall{8, "-x", "Alle"}, Fall{0, "", "Kundennummer"}, Fall{11, "", "Alle"}}) {
        Filterangaben a;
        a.Texte = QStringList(SichtbareSpalten, QString());
        if (f.spalte > 0)
            a.Texte[f.spalte - 1] = QString::fromUtf8(f.text);
        a.Spalte = f.spalte;
        a.Wort = QString::fromLatin1(f.wort);
        a.Datum = QStringLiteral("47*");
        const Listenabfrage q = FilterAbfrageBauen(a, heute());
        const QString p = plan(ListenIDsAnweisung(db(), q) + QStringLiteral(" LIMIT ? OFFSET ?"),
                               q.Werte + db::Params{100, 0});
        const QString was = QStringLiteral("column %1 %2\n").arg(f.spalte).arg(QString::fromUtf8(f.text)) + p;
        EXPECT_TRUE(p.contains(QLatin1String("TABLE tblBelegung USING COVERING INDEX tblBelegung.Liste (GastID=?)")))
            << qPrintable(was);
        EXPECT_LT(p.indexOf(QLatin1String("TABLE Address")), p.indexOf(QLatin1String("TABLE tblBelegung")))
            << qPrintable(was);
        // The empty guest fields are admitted, the customer number matches.
        EXPECT_EQ(ListenAnzahl(db(), q), f.spalte == 8 ? 0 : 20) << qPrintable(was);
    }
}

// A column no index serves, sorted by its values (guest fields: postcode,
// e-mail, name 2, fax; the stay's own: remarks, settled mark, price), both ways,
// with and without a condition on other fields: Null and empty values,
// numbers with a decimal comma, texts, and ties between guests and between
// stays of one day. The list reads the same order as the plain sort of the
// whole: in one read, a page at a time, a reservation's row, and the model
// filled around a reservation far down (its row once counted, all its IDs).
TEST_F(Reservierungsliste, UnindizierteSpalteSortiertWieDieGanzeAbfrage)
{
    const QVariantList werte{QVariant(), QString(), QStringLiteral("9"), QStringLiteral("10"),
                             QStringLiteral("1,5"), QStringLiteral("80331"), QStringLiteral("12a"),
                             QStringLiteral("Berg"), QStringLiteral("Ärger"), QStringLiteral("-1"),
                             QStringLiteral("0"), QStringLiteral("1,50")};
    const qsizetype n = werte.size();
    int stay = 0;
    for (int g = 0; g < 2 * n; ++g) {
        const qint32 gast = adresse(QStringLiteral("G%1").arg(g), g % 3 ? QStringLiteral("Anna") : QStringLiteral("Otto"));
        db().execute(QStringLiteral("UPDATE Address SET PostalCode = ?, Email = ?, Companyname = ?, \"Tele-Fax\" = ? "
                                    "WHERE ID = ?"),
                     {werte.at(g % n), werte.at((g + 5) % n), werte.at((g * 7) % n), werte.at((g + 3) % n), gast});
        for (int j = 0; j < 5; ++j, ++stay) {
            const QDate von = QDate(2024, 1, 1).addDays((g + j) % 3);
            const qint32 id = reservierung(gast, von, von.addDays(1 + j % 2));
            db().execute(QStringLiteral("UPDATE tblBelegung SET Info = ?, Abg_Temp = ?, Preis = ? WHERE ID = ?"),
                         {werte.at(stay % n), werte.at((stay / 2) % n), stay % 4 ? QVariant(stay % 7 * 10.5) : QVariant(), id});
        }
    }
    ASSERT_GT(stay, ListenModell::Seitengroesse);
    Listenabfrage bedingt;
    bedingt.Bedingung = QStringLiteral("Address.FirstName LIKE ? AND tblBelegung.Bis >= ?");
    bedingt.Werte = {QStringLiteral("A%"), QDate(2024, 1, 3)};

    for (int spalte : {11, 14, 9, 16, 23, 3, 26})
        for (bool ab : {false, true})
            for (const Listenabfrage& quelle : {Basisabfrage(0, heute()), bedingt}) {
                Listenabfrage q = quelle;
                q.Ordnung = SortierOrdnung(spalte, ab);
                const QString was = QStringLiteral("column %1%2, condition \"%3\"")
                                        .arg(spalte)
                                        .arg(ab ? QStringLiteral(" descending") : QString(), q.Bedingung);
                const QList<qint32> erwartet = ganzSortiert(q);
                const int m = int(erwartet.size());
                ASSERT_GT(m, 40) << qPrintable(was);
                EXPECT_EQ(ListenIDsLesen(db(), q), erwartet) << qPrintable(was);
                for (int von : {0, 1, m / 2, m - 3})
                    EXPECT_EQ(ListenIDsLesen(db(), q, QString(), von, 3), erwartet.mid(von, 3)) << qPrintable(was) << von;
                EXPECT_EQ(ListenZeileSuchen(db(), q, QString(), erwartet.at(m / 3)), m / 3) << qPrintable(was);

                ListenModell modell;
                ASSERT_TRUE(modell.FuellenWennGefunden(Prog().DBBelegung, q, erwartet.at(m - 2))) << qPrintable(was);
                EXPECT_EQ(modell.Anzahl(), m) << qPrintable(was);
                EXPECT_EQ(modell.GehalteneZeile(erwartet.at(m - 2)), m - 2) << qPrintable(was);
                EXPECT_EQ(modell.ZeileVon(erwartet.at(m - 2)), m - 2) << qPrintable(was);
                EXPECT_EQ(modell.IDs(), erwartet) << qPrintable(was);
                // So does the record source run again.
                modell.Erneuern();
                EXPECT_TRUE(modell.Gezaehlt()) << qPrintable(was);
                EXPECT_EQ(modell.GehalteneZeile(erwartet.at(m / 2)), m / 2) << qPrintable(was);
            }

    // The postcodes as the list orders them: Null, then the empty one (both
    // of the first class), the numbers by their value, then the other texts;
    // each value's stays by arrival, departure and key.
    Listenabfrage alle = Basisabfrage(0, heute());
    alle.Ordnung = SortierOrdnung(11, false);
    QList<std::optional<QString>> plz;
    QList<QStringList> tage;
    for (qint32 id : ListenIDsLesen(db(), alle)) {
        db().forEachRow(QStringLiteral("SELECT Address.PostalCode, tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID "
                                       "FROM tblBelegung JOIN Address ON Address.ID = tblBelegung.GastID "
                                       "WHERE tblBelegung.ID = ?"),
                        {id}, [&](const db::Row& r) {
                            const std::optional<QString> wert =
                                r.isNull(0) ? std::nullopt : std::optional<QString>(r.text(0));
                            if (plz.isEmpty() || plz.last() != wert) {
                                plz << wert;
                                tage << QStringList();
                            }
                            tage.last() << r.text(1) + u' ' + r.text(2) + u' '
                                               + QStringLiteral("%1").arg(r.integer(3), 8, 10, QLatin1Char('0'));
                        });
    }
    ASSERT_GE(plz.size(), 7);
    EXPECT_FALSE(plz.at(0).has_value());
    QStringList vorn;
    for (int i = 1; i <= 6; ++i)
        vorn << plz.at(i).value_or(QStringLiteral("Null"));
    EXPECT_EQ(vorn, QStringList({"", "0", "1,5", "1,50", "9", "10"}));
    EXPECT_EQ(plz.size(), n);
    for (const QStringList& t : std::as_const(tage)) {
        QStringList sortiert = t;
        std::sort(sortiert.begin(), sortiert.end());
        EXPECT_EQ(t, sortiert);
    }
}

// The whole list in the value sort of a guest column no index serves (the
// order a filter on it leaves when it is emptied again): the rows around a
// reservation and the first rows are read by the guests' keys, nearest
// first, and are those of the plain sort of the whole, for every
// reservation, near and far, with and without a condition of the query's
// own. Equal keys of different texts
// ("Berg" and "BERG", "1067" and "01067") make one group whose stays follow
// by arrival; many guests without a listed stay share the keys, so the
// guests are taken in several stretches, and a stretch never cuts a group.
TEST_F(Reservierungsliste, GastsortierteListeLiestDieZeilenUmEineReservierungWieDasGanze)
{
    const QVariantList werte{QVariant(),           QString(),           QStringLiteral("1067"),
                             QStringLiteral("01067"), QStringLiteral("1,5"), QStringLiteral("80331"),
                             QStringLiteral("12a"), QStringLiteral("Berg"), QStringLiteral("BERG"),
                             QStringLiteral("Ärger"), QStringLiteral("0")};
    const qsizetype n = werte.size();
    const auto setzen = [&](qint32 gast, int i) {
        db().execute(QStringLiteral("UPDATE Address SET PostalCode = ?, Email = ?, Companyname = ? WHERE ID = ?"),
                     {werte.at(i % n), werte.at((i + 4) % n), werte.at((i * 7) % n), gast});
    };
    {
        db::Transaction t(db());
        for (int g = 0; g < 3 * n; ++g) {
            const qint32 gast = adresse(QStringLiteral("G%1").arg(g), g % 3 ? QStringLiteral("Anna") : QStringLiteral("Otto"));
            setzen(gast, g);
            for (int j = 0; j < 3; ++j) {
                const QDate von = QDate(2024, 1, 1).addDays((g + j) % 4);
                reservierung(gast, von, von.addDays(1 + j % 2));
            }
        }
        for (int g = 0; g < 20 * n; ++g)
            setzen(adresse(QStringLiteral("Ohne%1").arg(g)), g);
        t.commit();
    }
    Listenabfrage bedingt;
    bedingt.Bedingung = QStringLiteral("tblBelegung.Bis >= ? AND tblBelegung.Zimmernummer IS NOT NULL");
    bedingt.Werte = {QDate(2024, 1, 3)};

    for (int spalte : {11, 14, 9})
        for (const Listenabfrage& quelle : {Basisabfrage(0, heute()), bedingt}) {
            Listenabfrage q = quelle;
            q.Ordnung = SortierOrdnung(spalte, false);
            const QString was = QStringLiteral("column %1, condition \"%2\"").arg(spalte).arg(q.Bedingung);
            const QList<qint32> erwartet = ganzSortiert(q);
            const int m = int(erwartet.size());
            ASSERT_GT(m, 40) << qPrintable(was);
            for (int zeile = 0; zeile < m; ++zeile)
                for (const auto& [davor, danach] : {std::pair{3, 4}, std::pair{1, 30}, std::pair{25, 1}}) {
                    const std::optional<Listenumgebung> u = ListenUmgebungLesen(db(), q, erwartet.at(zeile), davor, danach);
                    ASSERT_TRUE(u) << qPrintable(was);
                    EXPECT_EQ(u->IDs, erwartet.mid(std::max(0, zeile - davor), std::min(zeile, davor) + 1 + danach))
                        << qPrintable(was) << " at " << zeile << ", " << davor << "/" << danach;
                    EXPECT_EQ(u->Stelle, std::min(zeile, davor)) << qPrintable(was) << " at " << zeile;
                    EXPECT_EQ(u->AmAnfang, zeile < davor) << qPrintable(was) << " at " << zeile;
                    EXPECT_EQ(u->AmEnde, m - zeile - 1 < danach) << qPrintable(was) << " at " << zeile;
                    if (davor == 3) {
                        EXPECT_EQ(ListenAnzahl(db(), u->Vorher), zeile) << qPrintable(was) << " at " << zeile;
                    }
                }
            // Its first rows, also past the guests' first stretch.
            for (int anzahl : {1, 3, 40, m + 5})
                EXPECT_EQ(ListenIDsLesen(db(), q, QString(), 0, anzahl), erwartet.mid(0, anzahl)) << qPrintable(was);
            // A reservation the query does not list.
            const qint32 fremd = reservierung(adresse(QStringLiteral("Fremd"), QStringLiteral("Xaver")),
                                              QDate(2023, 1, 1), QDate(2023, 1, 2));
            if (!q.Bedingung.isEmpty()) {
                EXPECT_EQ(ListenUmgebungLesen(db(), q, fremd, 3, 4)->Stelle, -1) << qPrintable(was);
            }
            db().execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {fremd});
        }
    // No postcode for most guests. A reservation of a guest without one is
    // read by arrival among those (the first group of the order), as long as
    // that group fills the rows after it; one whose nearest guests on a side
    // reach into the group is left to the sort of the whole, and one whose
    // neighbours lie elsewhere is read as before.
    {
        db::Transaction t(db());
        for (int g = 0; g < 4500; ++g)
            adresse(QStringLiteral("Leer%1").arg(g));
        t.commit();
    }
    Listenabfrage plz = Basisabfrage(0, heute());
    plz.Ordnung = SortierOrdnung(11, false);
    const QList<qint32> alle = ListenIDsLesen(db(), plz);
    const int leere = 3 * 3;   // the stays of the guests without a postcode, first
    for (int zeile = 0; zeile < leere; ++zeile) {
        const std::optional<Listenumgebung> u = ListenUmgebungLesen(db(), plz, alle.at(zeile), 3, leere - 1 - zeile);
        ASSERT_TRUE(u) << zeile;
        EXPECT_EQ(u->IDs, alle.mid(std::max(0, zeile - 3), std::min(zeile, 3) + leere - zeile)) << zeile;
        EXPECT_EQ(u->Stelle, std::min(zeile, 3)) << zeile;
        EXPECT_EQ(u->AmAnfang, zeile < 3) << zeile;
        EXPECT_FALSE(u->AmEnde) << zeile;
        EXPECT_EQ(ListenAnzahl(db(), u->Vorher), zeile) << zeile;
        EXPECT_FALSE(ListenUmgebungLesen(db(), plz, alle.at(zeile), 3, leere - zeile)) << zeile;
    }
    EXPECT_FALSE(ListenUmgebungLesen(db(), plz, alle.at(leere + 1), 30, 4));
    const std::optional<Listenumgebung> hinten = ListenUmgebungLesen(db(), plz, alle.last(), 3, 4);
    ASSERT_TRUE(hinten);
    EXPECT_EQ(hinten->IDs, alle.mid(alle.size() - 4));
    // A group of thousands of guests that is not most of them (a town's
    // postcode) is read whole where a side reaches into it: every
    // reservation past the guests without a postcode and the empty ones.
    {
        db::Transaction t(db());
        for (int g = 0; g < 4100; ++g)
            db().execute(QStringLiteral("INSERT INTO Address (LastName, PostalCode) VALUES (?, '1067')"),
                         {QStringLiteral("Stadt%1").arg(g)});
        t.commit();
    }
    for (int zeile = 2 * leere; zeile < alle.size(); ++zeile) {
        const std::optional<Listenumgebung> u = ListenUmgebungLesen(db(), plz, alle.at(zeile), 3, 4);
        ASSERT_TRUE(u) << zeile;
        EXPECT_EQ(u->IDs, alle.mid(zeile - 3, 8)) << zeile;
    }

    // Descending, sorted by a field of the stay, or with a condition on the
    // guest's fields (most guests would have no reservation it keeps): not
    // read this way.
    Listenabfrage ab = Basisabfrage(0, heute());
    ab.Ordnung = SortierOrdnung(11, true);
    EXPECT_FALSE(ListenUmgebungLesen(db(), ab, 1, 3, 4));
    ab.Ordnung = SortierOrdnung(23, false);
    EXPECT_FALSE(ListenUmgebungLesen(db(), ab, 1, 3, 4));
    ab.Ordnung = SortierOrdnung(11, false);
    ab.Bedingung = QStringLiteral("Address.FirstName LIKE ?");
    ab.Werte = {QStringLiteral("A%")};
    EXPECT_FALSE(ListenUmgebungLesen(db(), ab, 1, 3, 4));
}

// A filter on a guest field most guests leave empty (name 2, remarks, fax)
// keeps the guests without a value, whose rows come first: the first rows
// are read along the arrival index and are those of the plain sort of the
// whole, for the text's order and the value's, with and without a display
// range, also where the empty rows do not fill them.
TEST_F(Reservierungsliste, FastLeeresGastfeldLiestDieErstenZeilenNachAnkunft)
{
    {
        db::Transaction t(db());
        for (int g = 0; g < 240; ++g) {
            const qint32 gast = adresse(QStringLiteral("G%1").arg(g));
            if (g % 10 == 3)
                db().execute(QStringLiteral("UPDATE Address SET Companyname = ?, \"Tele-Fax\" = ? WHERE ID = ?"),
                             {g % 20 == 3 ? QStringLiteral("xaver") : QStringLiteral("Xylo"), QStringLiteral("1%1").arg(g),
                              gast});
            for (int j = 0; j < 2; ++j) {
                const QDate von = QDate(2023, 12, 1).addDays((g * 7 + j * 13) % 60);
                reservierung(gast, von, von.addDays(1 + (g + j) % 3));
            }
        }
        t.commit();
    }
    struct Fall {
        int spalte;
        const char* text;
        int anzeige;
    };
    for (const Fall& f : {Fall{9, "x", 0}, Fall{16, "1", 0}, Fall{9, "x", 3}, Fall{9, "", 0}}) {
        Filterangaben a;
        a.Texte = QStringList(SichtbareSpalten, QString());
        a.Texte[f.spalte - 1] = QString::fromUtf8(f.text);
        a.Spalte = f.spalte;
        a.Wort = QStringLiteral("Alle");
        a.Anzeige = f.anzeige;
        Listenabfrage q = FilterAbfrageBauen(a, QDate(2024, 1, 10));
        if (*f.text == 0)
            q.Ordnung = SortierOrdnung(f.spalte, false);
        const QString was = QStringLiteral("column %1 \"%2\", range %3").arg(f.spalte).arg(QString::fromUtf8(f.text)).arg(f.anzeige);
        const QList<qint32> erwartet = ganzSortiert(q);
        const int m = int(erwartet.size());
        ASSERT_GT(m, 20) << qPrintable(was);
        for (int anzahl : {1, 3, 50, m - 30, m - 1, m + 5})
            EXPECT_EQ(ListenIDsLesen(db(), q, QString(), 0, anzahl), erwartet.mid(0, anzahl))
                << qPrintable(was) << ", " << anzahl;
    }
}

// A filter on a name whose groups of equal names (any letter case) hold
// many guests reads its first rows group by group, a large group's stays
// in arrival order: the same rows in the same order as the whole list, for
// each page length, whether a group's first rows lie among the first
// arrivals, further on, or only after many others' (some arriving and
// leaving on the same days), also with a second filter that keeps few of
// the group's stays, and for a name most guests bear.
TEST_F(Reservierungsliste, GrosseNamensgruppenLesenDieErstenZeilenWieDasGanze)
{
    const auto gaeste = [&](const QString& name, int n) {
        QList<qint32> g;
        for (int i = 0; i < n; ++i)
            g << adresse(i % 3 == 1 ? name.toUpper() : name);
        return g;
    };
    const QList<qint32> mueller = gaeste(QStringLiteral("Müller"), 15);
    const QList<qint32> muelz = gaeste(QStringLiteral("Mülz"), 14);
    const qint32 muench = adresse(QStringLiteral("Münch"));
    const QList<qint32> muetze = gaeste(QStringLiteral("Mütze"), 15);
    const QList<qint32> adler = gaeste(QStringLiteral("Adler"), 200);
    {
        db::Transaction t(db());
        for (int i = 0; i < 1200; ++i) {
            // A season with a Müller arriving every day among the others.
            const bool saison = i / 3 >= 80 && i / 3 < 110 && i % 3 == 1;
            const qint32 gast = i % 37 == 0 || saison ? mueller.at((i / 3) % 15)
                                : i % 41 == 5 ? muelz.at((i / 41) % 14)
                                : i % 53 == 7 ? muetze.at((i / 53) % 15)
                                : i % 101 == 3 ? muench
                                               : adler.at(i % 200);
            const QDate von = QDate(2000, 1, 1).addDays(i / 3);
            reservierung(gast, von, von.addDays(1 + (i * 7) % 5));
        }
        for (int i : {3, 4, 5})
            reservierung(mueller.at(i), QDate(2000, 2, 1), QDate(2000, 2, i == 5 ? 2 : 3));
        t.commit();
    }
    struct Fall {
        const char* name;
        int spalte;       // a second filter column (0: none)
        const char* text;
    };
    for (const Fall& f : {Fall{"Mü", 0, ""}, Fall{"MÜL", 0, ""}, Fall{"mü", 19, "<01.03.2000"},
                          Fall{"Mü", 18, ">01.06.2000"}, Fall{"Ad", 0, ""}, Fall{"Ad", 18, ">01.06.2000"}}) {
        Filterangaben a;
        a.Texte = QStringList(SichtbareSpalten, QString());
        a.Texte[7] = QString::fromUtf8(f.name);
        if (f.spalte > 0)
            a.Texte[f.spalte - 1] = QString::fromUtf8(f.text);
        a.Spalte = 8;
        const Listenabfrage q = FilterAbfrageBauen(a, heute());
        const QList<qint32> alle = ListenIDsLesen(db(), q, QString(), 0, -1);
        const QString was = QStringLiteral("%1 %2 %3").arg(QString::fromUtf8(f.name)).arg(f.spalte).arg(QString::fromUtf8(f.text));
        ASSERT_GT(alle.size(), 5) << qPrintable(was);
        for (int n : {1, 4, 7, 8, 9, 12, 20, 30, 40, 60})
            EXPECT_EQ(ListenIDsLesen(db(), q, QString(), 0, n), alle.mid(0, n)) << qPrintable(was) << " " << n;
    }
}

namespace {

// Reservations 0 .. n-1 in arrival order, each of its own guest "Nn" and
// with the short text "Kn"; their IDs in that order.
QList<qint32> einzelneGaeste(db::Database& d, int n)
{
    d.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                             "INSERT INTO Address (ID, LastName, FirstName) SELECT 100000 + i, 'N' || i, 'A' FROM n"),
              {n});
    d.execute(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < ? - 1) "
                             "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel, Preis, "
                             "PreisProNacht, AnzahlÜbernachtungen) "
                             "SELECT 1, date('2000-01-01', '+' || i || ' days'), date('2000-01-02', '+' || i || ' days'), "
                             "100000 + i, 1, 'K' || i, 1, 1, 1 FROM n"),
              {n});
    return ListenIDsLesen(d, Basisabfrage(0, QDate(2025, 3, 10)));
}

// The short texts of the reservations, by ID, as they stand now.
QHash<qint32, QString> kuerzel(db::Database& d)
{
    QHash<qint32, QString> k;
    d.forEachRow(QStringLiteral("SELECT ID, Kürzel FROM tblBelegung"), {},
                 [&](const db::Row& r) { k.insert(qint32(r.integer(0)), r.text(1)); });
    return k;
}

// Whether row r shows the texts of the reservation whose ID it gives.
void zeilePasst(ListenModell& m, const QHash<qint32, QString>& k, int r)
{
    const qint32 id = m.ID(r);
    ASSERT_NE(id, 0) << r;
    EXPECT_EQ(m.Text(r, 24), k.value(id, QStringLiteral("?"))) << r;
    EXPECT_EQ(m.Text(r, SpalteID), QString::number(id)) << r;
}

} // namespace

// Another workstation deletes stays ahead of the rows in view: the list
// shows one state. The rows held still show their own IDs; the next read
// (a scroll past the first page) reads the list anew, and the current
// reservation and the top row stay where the user had them.
TEST_F(Reservierungsliste, ListeZeigtNachAenderungAmAnderenArbeitsplatzEinenStand)
{
    const QList<qint32> ids = einzelneGaeste(db(), 250);
    auto f = laden();
    ListenModell& m = *f->adoLokal;
    ListenRaster& g = *f->MSFlexSuchen;
    g.resize(600, 300);
    g.grab();
    while (!m.Gezaehlt())
        QCoreApplication::processEvents();
    ASSERT_EQ(m.rowCount(), 250);
    g.setZelle(122, 8);
    g.setTopRow(115);
    ASSERT_EQ(f->AktuelleBelegungID, ids.at(120));
    const QHash<qint32, QString> alt = kuerzel(db());
    for (int r = 0; r < 5; ++r)
        zeilePasst(m, alt, r);

    const db::DatabasePtr anderer = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    anderer->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID IN (SELECT ID FROM tblBelegung ORDER BY Von LIMIT 10)"));
    // Held rows keep their own IDs: a double click opens what the row shows.
    zeilePasst(m, alt, 0);
    EXPECT_EQ(m.ID(0), ids.at(0));
    // Row 150 needs a read: not of the old state. The list is read anew.
    EXPECT_EQ(g.TextMatrix(152, 24), "");
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    const QList<qint32> jetzt = ListenIDsLesen(db(), m.Abfrage());
    ASSERT_EQ(jetzt, ids.mid(10));
    EXPECT_EQ(m.rowCount(), 240);
    EXPECT_EQ(g.TextMatrix(0, 0), "240");
    EXPECT_EQ(g.Row(), 112);
    EXPECT_EQ(f->AktuelleBelegungID, ids.at(120));
    EXPECT_EQ(g.TopRow(), 105);
    for (int r : {0, 99, 100, 150, 239}) {
        zeilePasst(m, kuerzel(db()), r);
        EXPECT_EQ(m.ID(r), jetzt.at(r)) << r;
    }
}

// The list closed and opened again: the second window reads over the
// connection the first one left (not opened again), and still lists what
// another workstation wrote meanwhile. Closing the files closes it too; the
// next read opens it anew.
TEST_F(Reservierungsliste, WiederGeoeffnetUeberDieVerbindungDerLetztenListe)
{
    const QList<qint32> ids = einzelneGaeste(db(), 30);
    const auto anzahl = [](db::Database& d) { return d.scalar(QStringLiteral("SELECT count(*) FROM tblBelegung")).toInt(); };
    {
        auto f = oeffnen();
        EXPECT_EQ(f->adoLokal->Anzahl(), 30);
        f->Form_Unload();
    }
    std::unique_ptr<Listenleser> leser = Listenleser::Nehmen();
    const quint64 verbindung = leser->Verbindung();
    EXPECT_EQ(leser->Lesen(Prog().DBBelegung, anzahl), 30);
    EXPECT_EQ(leser->Verbindung(), verbindung);
    const Listenleser* derselbe = leser.get();
    Listenleser::Zuruecklegen(std::move(leser));

    const db::DatabasePtr anderer = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    anderer->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {ids.at(0)});
    {
        auto f = oeffnen();
        EXPECT_EQ(f->adoLokal->Anzahl(), 29);
        EXPECT_EQ(f->adoLokal->ZeileVon(ids.at(0)), -1);
        f->Form_Unload();
    }
    leser = Listenleser::Nehmen();
    EXPECT_EQ(leser.get(), derselbe);
    EXPECT_EQ(leser->Verbindung(), verbindung);

    db::Workspace::instance().closeAll();
    ArbeitsdatenbankOeffnen();
    EXPECT_EQ(leser->Lesen(Prog().DBBelegung, anzahl), 29);
    EXPECT_EQ(leser->Verbindung(), verbindung + 1);
}

// Past the first block: a reservation another workstation inserts or
// deletes ahead neither doubles nor drops a row, and the export reads the
// state the rows show.
TEST_F(Reservierungsliste, BloeckeUndExportBleibenBeimStandDerZeilen)
{
    constexpr int B = ListenModell::Blockgroesse;
    const QList<qint32> ids = einzelneGaeste(db(), B + 300);
    const db::DatabasePtr anderer = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    const QString einfuegen = QStringLiteral(
        "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel, Preis, PreisProNacht, "
        "AnzahlÜbernachtungen) VALUES (1, '1999-12-31', '2000-01-01', 100000, 1, 'neu', 1, 1, 1)");
    struct Fall {
        const char* Name;
        QString Aenderung;
        bool Export;   // the export asked for right after the change
    };
    const Fall faelle[] = {
        {"deleted ahead, scrolled", QStringLiteral("DELETE FROM tblBelegung WHERE ID = %1").arg(ids.at(7)), false},
        {"inserted ahead, scrolled", einfuegen, false},
        {"deleted ahead, exported", QStringLiteral("DELETE FROM tblBelegung WHERE ID = %1").arg(ids.at(8)), true},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        ListenModell m;
        m.Fuellen(Prog().DBBelegung, Basisabfrage(0, heute()));
        m.Anzahl();
        zeilePasst(m, kuerzel(db()), B - 1);   // the first block read whole
        const int vorher = m.rowCount();
        anderer->execute(fall.Aenderung);
        const QList<qint32> jetzt = ListenIDsLesen(db(), m.Abfrage());
        ASSERT_NE(int(jetzt.size()), 0);
        if (fall.Export) {
            EXPECT_EQ(m.IDs(), jetzt);
        } else {
            EXPECT_EQ(m.ID(B), 0);   // block 1 is not read into the old state
            for (int i = 0; i < 5; ++i)
                QCoreApplication::processEvents();
        }
        EXPECT_EQ(m.Anzahl(), jetzt.size());
        EXPECT_NE(m.rowCount(), vorher);
        const QHash<qint32, QString> k = kuerzel(db());
        for (int r : {0, B - 2, B - 1, B, B + 1, int(jetzt.size()) - 1}) {
            EXPECT_EQ(m.ID(r), jetzt.at(r)) << r;
            zeilePasst(m, k, r);
        }
        EXPECT_EQ(m.IDs(), jetzt);
    }
}

// A connection that gets slower while the list counts (a clock moved on by
// the engine's own questions whether the time is up: 0.1 ms each for the
// first step, then 1 ms, about a page read each, as when the shared folder
// slows down): no turn of
// the event loop runs past a step's limit and one question, since the step
// under way is stopped there and taken up again smaller. The count is exact
// and of one state, also when another workstation deletes a reservation
// after a stopped step.
TEST_F(Reservierungsliste, ZaehlschrittEndetRechtzeitigWennDieVerbindungLangsamerWird)
{
    const QList<qint32> ids = einzelneGaeste(db(), 3000);
    ListenModell m;
    m.Fuellen(Prog().DBBelegung, Basisabfrage(0, heute()));
    ASSERT_FALSE(m.Gezaehlt());
    qint64 jetzt = 0;
    qint64 kosten = 100'000;   // ns
    m.setZaehluhr([&] { return jetzt += kosten; });
    QList<int> gemeldet;
    QObject::connect(&m, &ListenModell::AnzahlBekannt, [&](int n) { gemeldet << n; });
    const db::DatabasePtr anderer = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    bool geloescht = false;
    qint64 laengste = 0;
    m.ZaehlenAnstossen();
    for (int runde = 0; !m.Gezaehlt(); ++runde) {
        ASSERT_LT(runde, 20000);
        if (runde == 1)
            kosten = 1'000'000;
        if (!geloescht && m.GestoppteZaehlschritte() > 0) {
            anderer->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {ids.at(1500)});
            geloescht = true;
        }
        const qint64 vorher = jetzt;
        QCoreApplication::processEvents();
        laengste = std::max(laengste, jetzt - vorher);
    }
    EXPECT_TRUE(geloescht);
    EXPECT_LE(laengste, qint64(ListenModell::Zaehlschrittgrenze) * 1'000'000 + 2 * kosten);
    EXPECT_EQ(m.rowCount(), 2999);
    EXPECT_EQ(gemeldet, QList<int>({2999}));
    EXPECT_EQ(m.IDs(), ListenIDsLesen(db(), m.Abfrage()));
}

// Another workstation's change after the list was counted: the count and
// the row of a reservation asked for afterwards are those of the files as
// they stand now (the list is read anew first), never of the rows held.
TEST_F(Reservierungsliste, AnzahlUndZeileNachAenderungAmAnderenArbeitsplatz)
{
    const QList<qint32> ids = einzelneGaeste(db(), 250);
    ListenModell m;
    m.Fuellen(Prog().DBBelegung, Basisabfrage(0, heute()));
    ASSERT_EQ(m.Anzahl(), 250);
    ASSERT_EQ(m.ZeileVon(ids.at(120)), 120);
    const db::DatabasePtr anderer = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    anderer->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID IN (SELECT ID FROM tblBelegung ORDER BY Von LIMIT 10)"));
    EXPECT_EQ(m.Anzahl(), 240);
    EXPECT_EQ(m.rowCount(), 240);
    EXPECT_EQ(m.ZeileVon(ids.at(120)), 110);
    EXPECT_EQ(m.ZeileVon(ids.at(5)), -1);
    // A reservation ahead of all, the row asked for first.
    anderer->execute(QStringLiteral(
        "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel, Preis, PreisProNacht, "
        "AnzahlÜbernachtungen) VALUES (1, '1999-12-31', '2000-01-01', 100000, 1, 'neu', 1, 1, 1)"));
    EXPECT_EQ(m.ZeileVon(ids.at(120)), 111);
    EXPECT_EQ(m.Anzahl(), 241);
    EXPECT_EQ(m.IDs(), ListenIDsLesen(db(), m.Abfrage()));
}

namespace {
// Another workstation's connection to the central file, which holds it
// (BEGIN EXCLUSIVE: no other connection reads it) until frei().
class ZentraleSperre {
public:
    ZentraleSperre(const QString& pfad, const QString& kennwort)
    {
        const QByteArray pw = kennwort.toUtf8();
        m_offen = sqlite3_open_v2(QFile::encodeName(pfad).constData(), &m_h, SQLITE_OPEN_READWRITE, nullptr)
                      == SQLITE_OK
                  && sqlite3_key(m_h, pw.constData(), int(pw.size())) == SQLITE_OK;
    }
    ~ZentraleSperre() { sqlite3_close_v2(m_h); }
    ZentraleSperre(const ZentraleSperre&) = delete;
    ZentraleSperre& operator=(const ZentraleSperre&) = delete;
    bool halten() { return m_offen && sqlite3_exec(m_h, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) == SQLITE_OK; }
    bool frei() { return sqlite3_exec(m_h, "ROLLBACK", nullptr, nullptr, nullptr) == SQLITE_OK; }

private:
    sqlite3* m_h = nullptr;
    bool m_offen = false;
};

// Another workstation's lock on the central file, which a timer of the
// window's event loop ends at its fifth turn: a read that waits for it
// without stopping the window sees at least five turns. Zwischendurch runs
// at the second turn, while the lock is held.
class SperreBisZurFuenftenRunde {
public:
    SperreBisZurFuenftenRunde(const QString& pfad, const QString& kennwort,
                              std::function<void()> Zwischendurch = {})
        : m_sperre(pfad, kennwort)
    {
        m_gehalten = m_sperre.halten();
        QObject::connect(&m_uhr, &QTimer::timeout, [this, Zwischendurch] {
            ++m_runden;
            if (m_runden == 2 && Zwischendurch)
                Zwischendurch();
            if (m_runden == 5)
                m_sperre.frei();
        });
        m_uhr.start(1);
    }
    bool gehalten() const { return m_gehalten; }
    int runden() const { return m_runden; }

private:
    ZentraleSperre m_sperre;
    QTimer m_uhr;
    bool m_gehalten = false;
    int m_runden = 0;
};
} // namespace

// A typed filter whose read meets another workstation's lock on the central
// file waits for it on the list's reader thread: the window's events go on
// meanwhile (here a timer, which ends the other workstation's transaction),
// and once the file is free the filter shows its rows, without a message.
TEST_F(Reservierungsliste, FilterWartetAufEineSperreOhneDasFensterAnzuhalten)
{
    const qint32 gast = adresse(QStringLiteral("Gastmann"));
    const qint32 andere = adresse(QStringLiteral("Weber"));
    QList<qint32> erwartet;
    for (int i = 0; i < 5; ++i) {
        erwartet << reservierung(gast, QDate(2025, 4, 1).addDays(3 * i), QDate(2025, 4, 3).addDays(3 * i));
        reservierung(andere, QDate(2025, 4, 2).addDays(3 * i), QDate(2025, 4, 4).addDays(3 * i), 2);
    }
    auto f = laden();
    const SperreBisZurFuenftenRunde sperre(pfade.central, kennwort);
    ASSERT_TRUE(sperre.gehalten());
    f->MSFlexSuchen->setZelle(1, 8);
    filterTippen(*f, 8, QStringLiteral("Gast"));
    EXPECT_GE(sperre.runden(), 5);
    EXPECT_EQ(f->adoLokal->IDs(), erwartet);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(2, 8), QStringLiteral("Gastmann"));
}

// The list window's look at the "Abg." marks (and its write of a mark out of
// date) runs on the list's reader too: while another workstation holds the
// central file, the window's events go on (the timer ends the other
// workstation's transaction), then the mark is written.
TEST_F(Reservierungsliste, MarkenWartenAufEineSperreOhneDasFensterAnzuhalten)
{
    const qint32 id = reservierung(adresse(QStringLiteral("Krause")), QDate(2025, 4, 1), QDate(2025, 4, 3));
    Prog().DBBelegung->execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = 'Ja' WHERE ID = ?"), {id});
    auto f = laden();
    const SperreBisZurFuenftenRunde sperre(pfade.central, kennwort);
    ASSERT_TRUE(sperre.gehalten());
    ersterBildschirm(*f);
    EXPECT_GE(sperre.runden(), 5);
    EXPECT_EQ(Prog().DBBelegung->scalar(QStringLiteral("SELECT Abg_Temp FROM tblBelegung WHERE ID = ?"), {id}).toString(),
              QStringLiteral("Nein"));
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>{id});
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(2, 3), QStringLiteral("Nein"));
}

namespace {
// The mark "Abg." of a reservation as stored.
QString abgGespeichert(db::Database& d, qint32 id)
{
    return d.scalar(QStringLiteral("SELECT Abg_Temp FROM tblBelegung WHERE ID = ?"), {id}).toString();
}

// Turns of the event loop until the window's list is counted and nothing
// is due after its first screen.
void bisGezaehlt(frmSuchen& f)
{
    f.MSFlexSuchen->grab();
    for (int i = 0; i < 100000 && (!f.adoLokal->Gezaehlt() || f.adoLokal->MarkenpruefungFaellig()); ++i)
        QCoreApplication::processEvents();
}
} // namespace

// The list opens to its rows first; the "Abg." marks are checked after the
// first screen, before the count. A mark out of date is written, and the
// rows are read anew once, so the grid shows it; the count is taken after
// the write.
TEST_F(Reservierungsliste, MarkenNachDemErstenBildschirmGeprueftUndNachgelesen)
{
    const QList<qint32> ids = einzelneGaeste(db(), 250);
    AbgTempAktualisieren(db());
    const qint32 veraltet = ids.at(1);
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = 'Ja' WHERE ID = ?"), {veraltet});

    auto f = laden();
    ListenModell& m = *f->adoLokal;
    QSignalSpy nachgelesen(&m, &ListenModell::Nachgelesen);
    QSignalSpy gezaehlt(&m, &ListenModell::AnzahlBekannt);
    // The first screen, with the mark as stored: not checked yet.
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(3, SpalteID), QString::number(veraltet));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(3, 3), QStringLiteral("Ja"));
    EXPECT_EQ(abgGespeichert(db(), veraltet), QStringLiteral("Ja"));
    EXPECT_TRUE(m.MarkenpruefungFaellig());

    f->MSFlexSuchen->grab();
    bisGezaehlt(*f);
    EXPECT_EQ(abgGespeichert(db(), veraltet), QStringLiteral("Nein"));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(3, 3), QStringLiteral("Nein"));
    EXPECT_EQ(nachgelesen.count(), 1);
    // Counted once, after the write (a count before it would have been of no
    // use).
    ASSERT_EQ(gezaehlt.count(), 1);
    EXPECT_EQ(gezaehlt.at(0).at(0).toInt(), 250);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QStringLiteral("250"));

    // Marks that are right: looked at, nothing read anew.
    auto g = laden();
    QSignalSpy nochmal(g->adoLokal, &ListenModell::Nachgelesen);
    g->MSFlexSuchen->grab();
    bisGezaehlt(*g);
    EXPECT_EQ(nochmal.count(), 0);
    EXPECT_EQ(g->MSFlexSuchen->TextMatrix(0, 0), QStringLiteral("250"));

    // Opened for a departure day: the same order, "Abreise" stays in the
    // corner.
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = 'Ja' WHERE ID = ?"), {veraltet});
    frmSuchen h;
    h.AbreisedatumMerken = QStringLiteral("03.01.2000");
    ASSERT_TRUE(h.Form_Load());
    ASSERT_EQ(h.MSFlexSuchen->TextMatrix(2, SpalteID), QString::number(veraltet));
    EXPECT_EQ(h.MSFlexSuchen->TextMatrix(2, 3), QStringLiteral("Ja"));
    h.MSFlexSuchen->grab();
    bisGezaehlt(h);
    EXPECT_EQ(abgGespeichert(db(), veraltet), QStringLiteral("Nein"));
    EXPECT_EQ(h.MSFlexSuchen->TextMatrix(2, 3), QStringLiteral("Nein"));
    EXPECT_EQ(h.MSFlexSuchen->TextMatrix(0, 0), QStringLiteral("Abreise"));
    EXPECT_EQ(h.adoLokal->rowCount(), 1);
}

// An error of the check (here its write refused) is reported once; the
// rows shown stay and are counted.
TEST_F(Reservierungsliste, MarkenFehlerNachDemErstenBildschirmEinmalGemeldet)
{
    const QList<qint32> ids = einzelneGaeste(db(), 150);
    const db::DatabasePtr zentral = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    zentral->execute(QStringLiteral("CREATE TRIGGER AbgGesperrt BEFORE UPDATE OF Abg_Temp ON tblBelegung "
                                    "BEGIN SELECT RAISE(ABORT, 'Abg gesperrt'); END"));
    const auto weg = qScopeGuard([&] { zentral->execute(QStringLiteral("DROP TRIGGER AbgGesperrt")); });
    auto f = laden();
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(2, SpalteID), QString::number(ids.at(0)));
    bisGezaehlt(*f);
    EXPECT_EQ(antworten->shownTexts(), QStringList{QStringLiteral("Datenbankfehler (Code 1811).")});
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QStringLiteral("150"));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(151, SpalteID), QString::number(ids.at(149)));
    EXPECT_EQ(abgGespeichert(db(), ids.at(0)), QString());
}

// A window closed while its marks' check is due checks nothing; one closed
// while the check waits for another workstation's lock finishes that check
// but reads nothing anew after it, and goes without harm.
TEST_F(Reservierungsliste, FensterZuWaehrendDieMarkenpruefungAnstehtOderLaeuft)
{
    const qint32 id = reservierung(adresse(QStringLiteral("Krause")), QDate(2025, 4, 1), QDate(2025, 4, 3));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = 'Ja' WHERE ID = ?"), {id});
    {
        auto f = laden();
        f->MSFlexSuchen->grab();
        f->cmdAbbrechen->click();
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        EXPECT_EQ(abgGespeichert(db(), id), QStringLiteral("Ja"));
    }
    auto f = laden();
    QSignalSpy nachgelesen(f->adoLokal, &ListenModell::Nachgelesen);
    f->MSFlexSuchen->grab();
    bool unterwegs = false;
    const SperreBisZurFuenftenRunde sperre(pfade.central, kennwort, [&] {
        unterwegs = !f->adoLokal->MarkenpruefungFaellig();
        f->cmdAbbrechen->click();
    });
    ASSERT_TRUE(sperre.gehalten());
    for (int i = 0; i < 100000 && sperre.runden() < 6; ++i)
        QCoreApplication::processEvents();
    EXPECT_TRUE(unterwegs);
    EXPECT_EQ(abgGespeichert(db(), id), QStringLiteral("Nein"));
    EXPECT_EQ(nachgelesen.count(), 0);
    f.reset();
}

// A filter typed while the marks' check is due comes first, and the check
// follows its rows; one typed while the check waits for another
// workstation's lock waits on the reader behind it (the window answers
// meanwhile). Either way the filter is applied, its rows carry the mark
// written, and its count is right.
TEST_F(Reservierungsliste, FilterGetipptWaehrendDieMarkenpruefungAnstehtOderLaeuft)
{
    const QList<qint32> ids = einzelneGaeste(db(), 250);
    AbgTempAktualisieren(db());
    for (const bool waehrend : {false, true}) {
        SCOPED_TRACE(waehrend ? "while under way" : "while due");
        db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = 'Ja' WHERE ID = ?"), {ids.at(1)});
        auto f = laden();
        f->MSFlexSuchen->grab();
        f->MSFlexSuchen->setZelle(1, 8);
        std::optional<SperreBisZurFuenftenRunde> sperre;
        if (waehrend) {
            // Typed from an event of its own (the lock's timer turns on).
            sperre.emplace(pfade.central, kennwort, [&] {
                EXPECT_FALSE(f->adoLokal->MarkenpruefungFaellig());   // under way
                QTimer::singleShot(0, f.get(), [&] { filterTippen(*f, 8, QStringLiteral("N1")); });
            });
            ASSERT_TRUE(sperre->gehalten());
            for (int i = 0; i < 100000 && sperre->runden() < 6; ++i)
                QCoreApplication::processEvents();
        } else {
            filterTippen(*f, 8, QStringLiteral("N1"));
        }
        bisGezaehlt(*f);
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 8), QStringLiteral("N1"));
        // N1, N10 to N19, N100 to N199.
        EXPECT_EQ(f->adoLokal->rowCount(), 111);
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), QStringLiteral("111"));
        EXPECT_EQ(abgGespeichert(db(), ids.at(1)), QStringLiteral("Nein"));
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(2, SpalteID), QString::number(ids.at(1)));
        EXPECT_EQ(f->MSFlexSuchen->TextMatrix(2, 3), QStringLiteral("Nein"));
    }
}

// The list's reader holds a connection of its own to the files: the
// workspace closing every file (before a compact or a restore) closes it
// too, so the compact finds the file free, and the next read opens it again.
TEST_F(Reservierungsliste, KomprimierenFindetDieDateiNachDemLesenDerListeFrei)
{
    const qint32 gast = adresse(QStringLiteral("Krause"));
    const qint32 id = reservierung(gast, QDate(2025, 4, 1), QDate(2025, 4, 3));
    auto f = laden();
    ASSERT_EQ(f->adoLokal->IDs(), QList<qint32>{id});
    db::Workspace::instance().closeAll();
    EXPECT_NO_THROW(db::Workspace::instance().compact(pfade.central, kennwort));
    ArbeitsdatenbankOeffnen();
    ListenModell m;
    m.Fuellen(Prog().DBBelegung, Basisabfrage(0, heute()));
    EXPECT_EQ(m.IDs(), QList<qint32>{id});
}

// The list's own connection opens while the window sets itself up. An open
// that fails (the file gone for a moment) leaves it to the first read, which
// opens it again or reports; one still due when the workspace closes every
// file (before a compact) is closed with them.
TEST_F(Reservierungsliste, VorbereiteteVerbindungOeffnetNeuOderMeldet)
{
    const qint32 id = reservierung(adresse(QStringLiteral("Krause")), QDate(2025, 4, 1), QDate(2025, 4, 3));
    // The files closed and opened again: a reader a list before left has
    // no connection open, so the first model opens its own here.
    db::Workspace::instance().closeAll();
    ArbeitsdatenbankOeffnen();
    const QString pfad = Prog().DBBelegung->path();
    {
        ListenModell m;
        ASSERT_TRUE(QFile::rename(pfad, pfad + QStringLiteral(".weg")));
        m.Vorbereiten(Prog().DBBelegung);
        EXPECT_THROW(m.Fuellen(Prog().DBBelegung, Basisabfrage(0, heute())), db::DbError);
        ASSERT_TRUE(QFile::rename(pfad + QStringLiteral(".weg"), pfad));
        m.Fuellen(Prog().DBBelegung, Basisabfrage(0, heute()));
        EXPECT_EQ(m.IDs(), QList<qint32>{id});
    }
    ListenModell m;
    m.Vorbereiten(Prog().DBBelegung);
    db::Workspace::instance().closeAll();
    EXPECT_NO_THROW(db::Workspace::instance().compact(pfade.central, kennwort));
    ArbeitsdatenbankOeffnen();
    m.Fuellen(Prog().DBBelegung, Basisabfrage(0, heute()));
    EXPECT_EQ(m.IDs(), QList<qint32>{id});
}

// Another workstation holds the central file while the list counts (its
// commit on a slow shared folder, a backup): no turn of the event loop
// waits past a step's limit (the clock moved on by the wait's own
// questions, 1 ms each), no message comes, and the count ends exact once
// the file is free.
// A folder so slow that even a step of one guest's reservations runs past
// the step's limit (every question of the clock a limit later): the count
// still ends, exact, since such a step is taken up again with more time.
TEST_F(Reservierungsliste, ZaehlenEndetAuchWennJederSchrittZuLangeLiest)
{
    qint64 jetzt = 0;
    const auto m = ungezaehlt(300, jetzt, qint64(ListenModell::Zaehlschrittgrenze) * 1'000'000);
    ASSERT_FALSE(m->Gezaehlt());
    m->ZaehlenAnstossen();
    for (int runde = 0; runde < 20000 && !m->Gezaehlt(); ++runde)
        QCoreApplication::processEvents();
    ASSERT_TRUE(m->Gezaehlt());
    EXPECT_GT(m->GestoppteZaehlschritte(), 0);
    EXPECT_EQ(m->rowCount(), 300);
}

TEST_F(Reservierungsliste, ZaehlenWartetNichtAufDieSperreEinesAnderenArbeitsplatzes)
{
    qint64 jetzt = 0;
    constexpr qint64 kosten = 1'000'000;   // ns
    const auto mp = ungezaehlt(3000, jetzt, kosten);
    ListenModell& m = *mp;
    ASSERT_FALSE(m.Gezaehlt());
    ZentraleSperre sperre(pfade.central, kennwort);
    ASSERT_TRUE(sperre.halten());
    m.ZaehlenAnstossen();
    for (int runde = 0; runde < 4; ++runde) {
        const qint64 vorher = jetzt;
        QCoreApplication::processEvents();
        EXPECT_LE(jetzt - vorher, qint64(ListenModell::Zaehlschrittgrenze) * 1'000'000 + 2 * kosten) << runde;
    }
    EXPECT_FALSE(m.Gezaehlt());
    EXPECT_GT(m.GestoppteZaehlschritte(), 0);
    ASSERT_TRUE(sperre.frei());
    for (int runde = 0; runde < 20000 && !m.Gezaehlt(); ++runde)
        QCoreApplication::processEvents();
    ASSERT_TRUE(m.Gezaehlt());
    EXPECT_EQ(m.rowCount(), 3000);
    EXPECT_EQ(m.IDs(), ListenIDsLesen(db(), m.Abfrage()));
}
