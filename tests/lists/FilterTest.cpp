// The filter row, the quick filters and the departures mode of the
// reservation list.
#include "Listenfixture.h"

#include "lists/Filterabfrage.h"
#include "lists/ListenModell.h"
#include "lists/ListenRaster.h"
#include "platform/GermanFormat.h"
#include "platform/db/SqlFunctions.h"
#include "schema/KalvoraSchema.h"

#include <QApplication>
#include <QHash>
#include <QKeyEvent>
#include <algorithm>

using namespace kv;
using kvtest::Listenfixture;

namespace {

const QString kKeineDaten = QStringLiteral("Keine Daten gefunden");

// A guest named as given (a null name: none) with Anzahl reservations.
struct Namensgruppe {
    QVariant Name;
    int Anzahl;
};

class Filter : public Listenfixture {
protected:
    // Types the text into column k of the filter row key by key, as the
    // grid hands keys over, then Enter.
    static void tippen(frmSuchen& f, int k, const QString& text, bool enter = true)
    {
        f.MSFlexSuchen->setZelle(f.MSFlexSuchen->Row(), k);
        for (const QChar c : text) {
            QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
            QApplication::sendEvent(f.MSFlexSuchen, &e);
        }
        if (enter) {
            QKeyEvent e(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
            QApplication::sendEvent(f.MSFlexSuchen, &e);
        }
    }
    // The filtered query with one text in a column, sorted by another.
    static Listenabfrage abfrage(int Spalte, const char* Text, int Sortiert)
    {
        Filterangaben a;
        a.Texte = QStringList(SichtbareSpalten, QString());
        a.Texte[Spalte - 1] = QString::fromUtf8(Text);
        a.Spalte = Sortiert;
        return FilterAbfrageBauen(a, heute());
    }
    static void leeren(frmSuchen& f)
    {
        for (int k = 1; k <= 28; ++k)
            f.MSFlexSuchen->setTextMatrix(1, k, QString());
    }
    QString name(qint32 id)
    {
        return db().scalar(QStringLiteral("SELECT a.LastName FROM tblBelegung b JOIN Address a ON a.ID = b.GastID "
                                          "WHERE b.ID = ?"),
                           {id})
            .toString();
    }
    // The guests of the groups, one after the other, in place of every
    // reservation and address; their reservations in last-name order (the
    // filter removed, sorted by column 8).
    QList<qint32> gruppenAnlegen(const QList<Namensgruppe>& Gruppen)
    {
        db().execute(QStringLiteral("DELETE FROM tblBelegung"));
        db().execute(QStringLiteral("DELETE FROM Address"));
        const QDate d(2025, 3, 1);
        for (const Namensgruppe& g : Gruppen) {
            db().execute(QStringLiteral("INSERT INTO Address (LastName, FirstName) VALUES (?, 'Anna')"), {g.Name});
            const qint32 gast = qint32(db().lastInsertId());
            for (int i = 0; i < g.Anzahl; ++i)
                reservierung(gast, d.addDays(i % 97), d.addDays(i % 97 + 2));
        }
        Filterangaben a;
        a.Texte = QStringList(SichtbareSpalten, QString());
        a.Spalte = 8;
        return ListenIDsLesen(db(), FilterAbfrageBauen(a, heute()));
    }
    // The reservation in row Zeile of the list filtered by "Mü" selected,
    // then the filter removed again.
    std::unique_ptr<frmSuchen> entfernenNachMue(int Zeile)
    {
        auto f = laden();
        tippen(*f, 8, QStringLiteral("Mü"));
        f->adoLokal->Anzahl();
        f->MSFlexSuchen->setZelle(Zeile + 2, 8);
        leeren(*f);
        tippen(*f, 8, QString());
        return f;
    }
    static void zaehlen(frmSuchen& f)
    {
        f.MSFlexSuchen->grab();
        while (!f.adoLokal->Gezaehlt())
            QCoreApplication::processEvents();
    }
    QStringList namen(const frmSuchen& f)
    {
        QStringList n;
        for (qint32 id : f.adoLokal->IDs())
            n << (name(id).isEmpty() ? QStringLiteral("<leer>") : name(id));
        n.sort();
        return n;
    }
};

} // namespace

TEST_F(Filter, TexteDerSpaltenAlsGebundeneMuster)
{
    const QDate d(2025, 3, 1);
    const qint32 mueller = reservierung(adresse(QStringLiteral("Müller")), d, d.addDays(3));
    reservierung(adresse(QStringLiteral("müller")), d.addDays(-1), d.addDays(3));
    reservierung(adresse(QStringLiteral("Meier")), d.addDays(1), d.addDays(3));
    db().execute(QStringLiteral("INSERT INTO Address (FirstName) VALUES ('Ohne')"));
    reservierung(qint32(db().lastInsertId()), d.addDays(2), d.addDays(4));
    reservierung(adresse(QStringLiteral("Me_er")), d.addDays(3), d.addDays(5));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = NULL"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID = ?"), {mueller});

    auto f = oeffnen();
    ASSERT_EQ(f->adoLokal->Anzahl(), 5);
    // "Mü": both spellings and the guest without a last name.
    tippen(*f, 8, QStringLiteral("Mü"));
    EXPECT_EQ(namen(*f), QStringList({"<leer>", "Müller", "müller"}));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 8), "Mü");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "3");

    // "%" stands for any characters, "_" only for itself; an apostrophe is
    // not taken.
    leeren(*f);
    tippen(*f, 8, QStringLiteral("M'%er"));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 8), "M%er");
    EXPECT_EQ(namen(*f), QStringList({"<leer>", "Me_er", "Meier", "Müller", "müller"}));
    leeren(*f);
    tippen(*f, 8, QStringLiteral("Me_"));
    EXPECT_EQ(namen(*f), QStringList({"<leer>", "Me_er"}));

    // Column 3: "n" words the open ones, "j" the settled ones, "x" all.
    const struct {
        const char* text;
        int anzahl;
    } abg[] = {{"n", 4}, {"Nein", 4}, {"nj", 4}, {"J", 1}, {"x", 5}};
    for (const auto& fall : abg) {
        leeren(*f);
        tippen(*f, 3, QString::fromUtf8(fall.text));
        EXPECT_EQ(f->adoLokal->Anzahl(), fall.anzahl) << fall.text;
    }

    // Arrival before, after and on 1 March 2025; a text that is no day
    // compares with the date written out.
    const struct {
        const char* text;
        int anzahl;
    } von[] = {{"<01.03.25", 1}, {">01.03.25", 3}, {"01.03.25", 1}, {"02.03", 1}, {"%.03.2025", 4}};
    for (const auto& fall : von) {
        leeren(*f);
        tippen(*f, 18, QString::fromUtf8(fall.text));
        EXPECT_EQ(f->adoLokal->Anzahl(), fall.anzahl) << fall.text;
    }
}

// The arrival column sorted by its day is read in the order of the index
// over arrival and departure, and a typed day (or "<" a day) seeks its
// stretch of the arrival's or the departure's index: the rows and their
// order are still those of the day's text, also where an arrival carries a
// time after its day and two of one day differ only in it.
TEST_F(Filter, AnreiseUndAbreiseNachDemTagWieDerIndex)
{
    const QDate d(2025, 3, 1);
    for (int i = 0; i < 14; ++i)
        reservierung(adresse(QStringLiteral("G%1").arg(i)), d.addDays(i % 4), d.addDays(i % 4 + 1 + i % 3));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Von = Von || ' 14:30:00' WHERE ID % 3 = 0"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Von = Von || ' 09:00:00', Bis = Bis || ' 10:00:00' "
                                "WHERE ID % 3 = 1"));
    const QString nachTag = QStringLiteral("substr(tblBelegung.Von, 1, 10), tblBelegung.Von, tblBelegung.Bis, "
                                           "tblBelegung.ID");
    const struct {
        int Spalte;
        const char* Text;
        const char* Tag;   // the plain test of the day
    } faelle[] = {{18, "", "1"},
                  {18, "02.03.25", "substr(tblBelegung.Von, 1, 10) = '2025-03-02'"},
                  {18, "<03.03.25", "substr(tblBelegung.Von, 1, 10) < '2025-03-03'"},
                  {18, ">02.03.25", "substr(tblBelegung.Von, 1, 10) > '2025-03-02'"},
                  {18, "%.03.2025", "1"},
                  {18, "01.04.25", "0"},
                  {19, "04.03.25", "substr(tblBelegung.Bis, 1, 10) = '2025-03-04'"},
                  {19, "<04.03.25", "substr(tblBelegung.Bis, 1, 10) < '2025-03-04'"}};
    for (const auto& f : faelle) {
        const Listenabfrage q = abfrage(f.Spalte, f.Text, f.Spalte);
        QList<qint32> erwartet;
        db().forEachRow(QStringLiteral("SELECT tblBelegung.ID FROM %1 WHERE %2 ORDER BY %3")
                            .arg(ListenQuelle(), QString::fromUtf8(f.Tag),
                                 f.Spalte == 18 ? nachTag : SortierOrdnung(19, false)),
                        {}, [&](const db::Row& r) { erwartet << qint32(r.integer(0)); });
        // The whole, a first page and one further on; sizes first: two empty
        // lists may hold no data at all.
        for (const auto& [von, anzahl] : {std::pair{0, -1}, {0, 3}, {4, 5}}) {
            const QList<qint32> gelesen = ListenIDsLesen(db(), q, QString(), von, anzahl);
            const QList<qint32> soll = erwartet.mid(von, anzahl);
            ASSERT_EQ(gelesen.size(), soll.size()) << f.Spalte << " " << f.Text << " from " << von;
            if (!soll.isEmpty()) {
                EXPECT_EQ(gelesen, soll) << f.Spalte << " " << f.Text << " from " << von;
            }
        }
    }
    // The window: the day typed and emptied again lists the same rows in the
    // same order.
    auto f = oeffnen();
    tippen(*f, 18, QStringLiteral("02.03.25"));
    EXPECT_EQ(f->adoLokal->Anzahl(), 4);
    leeren(*f);
    tippen(*f, 18, QString());
    QList<qint32> alle;
    db().forEachRow(QStringLiteral("SELECT tblBelegung.ID FROM %1 ORDER BY %2").arg(ListenQuelle(), nachTag), {},
                    [&](const db::Row& r) { alle << qint32(r.integer(0)); });
    EXPECT_EQ(f->adoLokal->IDs(), alle);
}

TEST_F(Filter, NichtsGefundenBehaeltListeUndLetzteTexte)
{
    const qint32 gast = adresse(QStringLiteral("Krause"));
    const qint32 a = reservierung(gast, QDate(2025, 3, 1), QDate(2025, 3, 4));
    const qint32 ohneKuerzel = reservierung(gast, QDate(2025, 3, 2), QDate(2025, 3, 4));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Kürzel = NULL WHERE ID = ?"), {ohneKuerzel});
    auto f = laden();
    ASSERT_EQ(f->adoLokal->Anzahl(), 2);

    // Enter with empty texts: only rows with a short text (and room name,
    // prices, nights).
    f->cmdFilter_Click();
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({a}));

    tippen(*f, 8, QStringLiteral("Kr"));
    ASSERT_EQ(f->adoLokal->Anzahl(), 1);
    tippen(*f, 7, QStringLiteral("Zz"));
    EXPECT_EQ(antworten->shownTexts(), QStringList({kKeineDaten}));
    EXPECT_EQ(antworten->shown().at(0).style.icon, MsgIcon::Information);
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({a}));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 7), "");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 8), "Kr");

    // Backspace and removing all filters.
    int bs = 8;
    f->MSFlexSuchen->setZelle(2, 8);
    f->FilterzeileTaste(bs);
    EXPECT_EQ(f->Filterbedingungen.at(7), "K");
    f->mnuFilterEntfernen_Click();
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 8), "");
    EXPECT_EQ(f->adoLokal->Anzahl(), 2);

    // Tab skips hidden columns and wraps after 28; all hidden keeps the column.
    f->MSFlexSuchen->setColWidth(1, 0);
    f->MSFlexSuchen->setZelle(2, 28);
    int tab = 9;
    f->FilterzeileTaste(tab);
    EXPECT_EQ(f->MSFlexSuchen->Col(), 2);
    for (int k = 1; k <= 28; ++k)
        f->MSFlexSuchen->setColWidth(k, 0);
    f->FilterzeileTaste(tab);
    EXPECT_EQ(f->MSFlexSuchen->Col(), 2);
}

// A name many guests share, typed into its column: the first page is read
// along arrival, a stretch after another as far as the span of arrivals
// suggests, and is the whole query's first page wherever the name's stays
// lie: spread over the history, only at its end (the first stretches find
// none), bunched on a few days, or with arrivals that carry a time of day.
TEST_F(Filter, HaeufigerNameEntlangDerAnkunft)
{
    struct Fall {
        const char* Name;
        const char* Tag;   // the day of the name's stays after 1 Jan 2000 (g: guest, k: 0 or 1)
        const char* Zeit;  // appended to some of their arrivals
    };
    const Fall faelle[] = {{"spread", "(g * 37 + k * 11) % 3650", ""},
                           {"at the end", "3600 + (g + k) % 50", ""},
                           {"on few days", "1000 + (g % 3) * 900", ""},
                           {"with a time of day", "(g * 37 + k * 11) % 3650", " 10:00:00"}};
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.Name);
        db().execute(QStringLiteral("DELETE FROM tblBelegung"));
        db().execute(QStringLiteral("DELETE FROM Address"));
        db().execute(QStringLiteral("WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 400) "
                                    "INSERT INTO Address (ID, LastName, FirstName) SELECT g, CASE WHEN g % 7 = 0 "
                                    "THEN 'Müller' ELSE 'Adler' || g END, 'Anna' FROM n"));
        db().execute(QStringLiteral("WITH RECURSIVE n(g) AS (SELECT 1 UNION ALL SELECT g + 1 FROM n WHERE g < 400), "
                                    "k(k) AS (VALUES (0), (1)), t AS (SELECT g, k, CASE WHEN g % 7 = 0 THEN %1 "
                                    "ELSE (g * 53 + k * 17) % 3650 END AS tag FROM n, k) "
                                    "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel, "
                                    "AnzahlGäste, Preis, PreisProNacht, AnzahlÜbernachtungen) "
                                    "SELECT 1, date('2000-01-01', '+' || tag || ' days') "
                                    "|| CASE WHEN g % 2 = 0 THEN ? ELSE '' END, date('2000-01-01', '+' || (tag + 2) || "
                                    "' days'), g, 1, 'K' || g || '-' || k, 2, 240.5, 120.25, 2 FROM t")
                         .arg(QLatin1String(f.Tag)),
                     {QString::fromLatin1(f.Zeit)});
        const Listenabfrage q = abfrage(8, "Mü", 8);
        QList<qint32> erwartet;
        db().forEachRow(QStringLiteral("SELECT tblBelegung.ID FROM ") + ListenQuelle() + QStringLiteral(" WHERE ")
                            + q.Bedingung + QStringLiteral(" ORDER BY ") + SortierOrdnung(8, false),
                        q.Werte, [&](const db::Row& r) { erwartet << qint32(r.integer(0)); });
        ASSERT_EQ(erwartet.size(), 2 * 57);
        // Along the narrow arrival index, and along the wide one of a file
        // that lacks it (before the start built it).
        const db::DatabasePtr zentral = db::Workspace::instance().openDatabase(pfade.central, kennwort);
        for (const bool schmal : {true, false}) {
            SCOPED_TRACE(schmal ? "narrow index" : "without it");
            if (!schmal)
                zentral->execute(QStringLiteral("DROP INDEX \"tblBelegung.Liste_Ankunft\""));
            for (int anzahl : {1, 25, 100})
                EXPECT_EQ(ListenIDsLesen(db(), q, QString(), 0, anzahl), erwartet.mid(0, anzahl)) << anzahl;
        }
        for (const schema::SchemaObjectDef& o : schema::schemaObjects(schema::DbFile::Central))
            if (o.name == QLatin1String("tblBelegung.Liste_Ankunft"))
                zentral->execute(o.sql);
    }
}

// The filter removed again (the last-name cell emptied, Enter) lists every
// reservation in last-name order and keeps the reservation selected under
// the filter selected, with the rows around it, on the first screen: rows
// past the first page are read around it by its key, and its row comes
// with the count of the rows before it (the top row keeps its
// reservation). The groups hold Null and empty names and names that sort as numbers (the
// parts before the letters), names the German order weighs alike, and a
// selected reservation among Null names.
TEST_F(Filter, FilterEntferntBehaeltDieReservierungAnIhrerStelle)
{
    const QVariant ohne{QMetaType(QMetaType::QString)};
    struct Fall {
        const char* Name;
        QList<Namensgruppe> Gruppen;
        int Gewaehlt;   // the row of the reservation selected under "Mü"
    };
    const Fall faelle[] = {
        {"far down",
         {{ohne, 12}, {QString(), 8}, {QStringLiteral("12"), 5}, {QStringLiteral("Adler"), 150},
          {QStringLiteral("Müller"), 3}, {QStringLiteral("müller"), 3}, {QStringLiteral("Zander"), 250}},
         12 + 4},
        {"near the last row",
         {{QStringLiteral("Adler"), 150}, {QStringLiteral("Müller"), 4}, {QStringLiteral("Zander"), 20}}, 3},
        {"among Null names", {{ohne, 160}, {QStringLiteral("Adler"), 50}, {QStringLiteral("Müller"), 2}}, 130},
        {"first of a name larger than the rows read",
         {{QStringLiteral("Adler"), 150}, {QStringLiteral("Müller"), 350}, {QStringLiteral("Zander"), 20}}, 0},
        {"last of a name larger than the rows read",
         {{QStringLiteral("Adler"), 150}, {QStringLiteral("Müller"), 350}, {QStringLiteral("Zander"), 20}}, 349},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const QList<qint32> erwartet = gruppenAnlegen(fall.Gruppen);
        auto f = entfernenNachMue(fall.Gewaehlt);
        const qint32 gewaehlt = f->AktuelleBelegungID;
        const int zeile = int(erwartet.indexOf(gewaehlt));
        ASSERT_GT(zeile, ListenModell::Seitengroesse);
        EXPECT_TRUE(antworten->shownTexts().isEmpty());
        ListenRaster& g = *f->MSFlexSuchen;
        // The first screen: the reservation and its neighbours, their texts
        // of the same read.
        const auto umgebungPasst = [&] {
            for (int r = -3; r <= 5; ++r) {
                if (zeile + r < 0 || zeile + r >= erwartet.size())
                    continue;
                const qint32 id = erwartet.at(zeile + r);
                EXPECT_EQ(g.TextMatrix(g.Row() + r, SpalteID), QString::number(id)) << r;
                EXPECT_EQ(g.TextMatrix(g.Row() + r, 8), name(id)) << r;
            }
            EXPECT_EQ(g.TopRow(), g.Row() - 3);
        };
        umgebungPasst();
        zaehlen(*f);
        EXPECT_EQ(g.Row(), zeile + 2);
        EXPECT_EQ(f->adoLokal->rowCount(), erwartet.size());
        EXPECT_EQ(g.TextMatrix(0, 0), QString::number(erwartet.size()));
        umgebungPasst();
        EXPECT_EQ(f->AktuelleBelegungID, gewaehlt);
        // Rows further up and down: read by key next to those held, or by
        // their place.
        for (int r : {zeile - 150, zeile + 250, zeile - 101, 0, ListenModell::Seitengroesse, int(erwartet.size()) - 1})
            if (r >= 0 && r < erwartet.size()) {
                EXPECT_EQ(g.TextMatrix(r + 2, SpalteID), QString::number(erwartet.at(r))) << r;
            }
        EXPECT_EQ(f->adoLokal->IDs(), erwartet);
    }
}

// The booking kind typed into its column and emptied again through the
// window, as the other columns whose text comes from a short table: the
// kind's stays by arrival, then every stay in the column's order with the
// reservation selected under the filter still selected and counted in its
// row; stays of no kind first.
TEST_F(Filter, BelegungsartGefiltertUndWiederGeleert)
{
    db().execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (2, 'Eigen'), "
                                "(3, 'Angebot')"));
    const QDate d(2025, 1, 1);
    for (int i = 0; i < 120; ++i)
        reservierung(adresse(QStringLiteral("Gast%1").arg(i)), d.addDays(i % 50), d.addDays(i % 50 + 2), 1 + i % 4,
                     i % 10 == 9 ? QVariant(7) : QVariant(i % 5 == 0 ? 3 : 1 + i % 2));
    const auto inOrdnung = [&](const QString& bedingung) {
        QList<qint32> ids;
        db().forEachRow(QStringLiteral("SELECT tblBelegung.ID FROM ") + ListenQuelle() + QStringLiteral(" WHERE ")
                            + bedingung + QStringLiteral(" ORDER BY ") + SortierOrdnung(17, false),
                        {}, [&](const db::Row& r) { ids << qint32(r.integer(0)); });
        return ids;
    };
    auto f = laden();
    tippen(*f, 17, QStringLiteral("Ei"));
    // The column admits stays without a kind.
    EXPECT_EQ(f->adoLokal->IDs(),
              inOrdnung(QStringLiteral("(tbBelegArten.BelegungsArt = 'Eigen' OR tbBelegArten.BelegungsArt IS NULL)")));
    f->adoLokal->Anzahl();
    f->MSFlexSuchen->setZelle(20 + 2, 17);
    const qint32 gewaehlt = f->AktuelleBelegungID;
    leeren(*f);
    tippen(*f, 17, QString());
    const QList<qint32> alle = inOrdnung(QStringLiteral("1"));
    ASSERT_EQ(alle.size(), 120);
    EXPECT_EQ(f->AktuelleBelegungID, gewaehlt);
    zaehlen(*f);
    EXPECT_EQ(f->MSFlexSuchen->Row(), alle.indexOf(gewaehlt) + 2);
    EXPECT_EQ(f->adoLokal->IDs(), alle);
    EXPECT_TRUE(antworten->shownTexts().isEmpty());
}

// The reservation selected under the filter is deleted at another
// workstation before the filter is removed: the list shows from its first
// row, which is selected, with no message.
TEST_F(Filter, FilterEntferntOhneDieGewaehlteReservierung)
{
    const QList<qint32> vorher = gruppenAnlegen(
        {{QStringLiteral("Adler"), 150}, {QStringLiteral("Müller"), 3}, {QStringLiteral("Zander"), 20}});
    auto f = laden();
    tippen(*f, 8, QStringLiteral("Mü"));
    f->MSFlexSuchen->setZelle(3, 8);
    const qint32 gewaehlt = f->AktuelleBelegungID;
    ASSERT_NE(gewaehlt, 0);
    const db::DatabasePtr anderer = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    anderer->execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {gewaehlt});
    leeren(*f);
    tippen(*f, 8, QString());
    QList<qint32> erwartet = vorher;
    erwartet.removeOne(gewaehlt);
    zaehlen(*f);
    ListenRaster& g = *f->MSFlexSuchen;
    EXPECT_EQ(g.Row(), 2);
    EXPECT_EQ(f->AktuelleBelegungID, erwartet.first());
    EXPECT_EQ(g.TopRow(), 2);
    EXPECT_EQ(g.TextMatrix(2, SpalteID), QString::number(erwartet.first()));
    EXPECT_EQ(f->adoLokal->IDs(), erwartet);
    EXPECT_TRUE(antworten->shownTexts().isEmpty());
}

// Another workstation saves while the rows before the reservation read
// around it are counted: the count is not taken for the rows shown, the
// list is read anew, and the reservation stands at its row of the new
// state with its neighbours.
TEST_F(Filter, FilterEntferntZaehltDieZeileImStandDerZeilen)
{
    const QList<Namensgruppe> gruppen{{QStringLiteral("Adler"), 150}, {QStringLiteral("Müller"), 3},
                                      {QStringLiteral("Zander"), 250}};
    const db::DatabasePtr anderer = db::Workspace::instance().openDatabase(pfade.central, kennwort);
    struct Fall {
        const char* Name;
        QString Aenderung;   // %1: an "Adler" reservation, %2: the Adler guest
    };
    const Fall faelle[] = {
        {"deleted before it", QStringLiteral("DELETE FROM tblBelegung WHERE ID = %1 AND GastID = %2")},
        {"inserted before it",
         QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Belegungsart, Kürzel, Preis, "
                        "PreisProNacht, AnzahlÜbernachtungen) VALUES (1, '2024-01-01', '2024-01-03', %2, 1, 'neu', "
                        "1, 1, 2)")},
    };
    for (const Fall& fall : faelle) {
        SCOPED_TRACE(fall.Name);
        const qint32 adler = gruppenAnlegen(gruppen).at(7);
        auto f = entfernenNachMue(1);
        const qint32 gewaehlt = f->AktuelleBelegungID;
        ASSERT_NE(gewaehlt, 0);
        ASSERT_FALSE(f->adoLokal->Gezaehlt());
        anderer->execute(fall.Aenderung.arg(adler).arg(
            db().scalar(QStringLiteral("SELECT GastID FROM tblBelegung WHERE ID = ?"), {adler}).toLongLong()));
        zaehlen(*f);
        Filterangaben a;
        a.Texte = QStringList(SichtbareSpalten, QString());
        a.Spalte = 8;
        const QList<qint32> jetzt = ListenIDsLesen(db(), FilterAbfrageBauen(a, heute()));
        const int zeile = int(jetzt.indexOf(gewaehlt));
        ListenRaster& g = *f->MSFlexSuchen;
        EXPECT_EQ(f->AktuelleBelegungID, gewaehlt);
        EXPECT_EQ(g.Row(), zeile + 2);
        EXPECT_EQ(f->adoLokal->rowCount(), jetzt.size());
        for (int r = -3; r <= 3; ++r)
            EXPECT_EQ(g.TextMatrix(zeile + 2 + r, SpalteID), QString::number(jetzt.at(zeile + r))) << r;
        EXPECT_EQ(f->adoLokal->IDs(), jetzt);
    }
}

// An empty text or "%" in a number column keeps the reservations whose
// number exists, whatever it is (0, a fraction, a text the file holds).
TEST_F(Filter, LeererTextInZahlenspaltenVerlangtDieZahl)
{
    const qint32 gast = adresse(QStringLiteral("Krause"));
    QList<qint32> r;
    for (int i = 0; i < 6; ++i)
        r << reservierung(gast, QDate(2025, 3, 1).addDays(i), QDate(2025, 3, 4).addDays(i));
    db().execute(QStringLiteral("UPDATE tblBelegung SET PreisProNacht = NULL WHERE ID = ?"), {r[1]});
    db().execute(QStringLiteral("UPDATE tblBelegung SET Preis = NULL WHERE ID = ?"), {r[2]});
    db().execute(QStringLiteral("UPDATE tblBelegung SET AnzahlÜbernachtungen = NULL WHERE ID = ?"), {r[3]});
    db().execute(QStringLiteral("UPDATE tblBelegung SET PreisProNacht = 0, Preis = 12.5 WHERE ID = ?"), {r[4]});
    db().execute(QStringLiteral("UPDATE tblBelegung SET Preis = '', AnzahlÜbernachtungen = 'x' WHERE ID = ?"), {r[5]});
    auto f = laden();
    f->cmdFilter_Click();
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({r[0], r[4], r[5]}));
    for (int k : {25, 26, 27}) {
        leeren(*f);
        tippen(*f, k, QStringLiteral("%"));
        QList<qint32> ids = f->adoLokal->IDs();
        std::sort(ids.begin(), ids.end());
        EXPECT_EQ(ids, QList<qint32>({r[0], r[4], r[5]})) << k;
    }
}

TEST_F(Filter, SchnellfilterAnreiseKundennummerOffene)
{
    db().execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (4, 'Angebot')"));
    const qint32 gast = adresse(QStringLiteral("Anders"));
    db().execute(QStringLiteral("UPDATE Address SET AdressNr = '1234' WHERE ID = ?"), {gast});
    const qint32 an = reservierung(gast, heute(), heute().addDays(2));
    const qint32 angebot = reservierung(gast, heute(), heute().addDays(2), 2, 4);
    const qint32 warte = reservierung(gast, heute(), heute().addDays(2), 3);
    db().execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = 1 WHERE ID = ?"), {warte});
    const qint32 spaeter = reservierung(adresse(QStringLiteral("Berger")), heute().addDays(5), heute().addDays(7));
    auto f = oeffnen();
    ASSERT_EQ(f->adoLokal->Anzahl(), 4);

    // Arrivals: offers and the waiting position are never listed; a wrong
    // day asks again; Cancel filters nothing.
    antworten->replyInput(QStringLiteral("31.02.2025")).reply(MsgResult::OK).replyInput(germanDate(heute()));
    f->mnuAnreise_Click();
    EXPECT_EQ(antworten->shown().at(0).defaultText, germanDate(heute()));
    EXPECT_EQ(antworten->shown().at(1).text, "Bitte wiederholen Sie die Eingabe.");
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({an}));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "Anreise");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 0), germanDate(heute()));
    antworten->replyInput(QStringLiteral("01.01.2025"));
    EXPECT_FALSE(f->AnreiseAnzeigen());
    EXPECT_EQ(antworten->shownTexts().last(), kKeineDaten);
    EXPECT_EQ(f->adoLokal->Anzahl(), 4);   // the filters were removed first
    antworten->cancelInput();
    EXPECT_FALSE(f->AnreiseAnzeigen());
    EXPECT_EQ(f->adoLokal->Anzahl(), 4);

    // Customer number: "*" as wildcard, an apostrophe is just a character.
    antworten->replyInput(QStringLiteral("12*"));
    f->mnuKundennummer_Click();
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({an, angebot, warte}));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "Kundennummer");
    antworten->replyInput(QStringLiteral("1'2"));
    f->mnuKundennummer_Click();
    EXPECT_EQ(antworten->shownTexts().last(), kKeineDaten);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "Kundennummer");

    // Unsettled: open and arrived by today.
    antworten->reply(MsgResult::OK);
    f->mnuOffenPosten_Click();
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 0), "Offene");
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({an}));
    Q_UNUSED(spaeter);

    // Guests in the house: checked in, outside the waiting position.
    db().execute(QStringLiteral("UPDATE tblBelegung SET Checked = 1 WHERE ID IN (?, ?)"), {warte, spaeter});
    EXPECT_TRUE(f->AlleImHausAnzeigen());
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({spaeter}));
}

TEST_F(Filter, AbreiseAusDemPlan)
{
    const qint32 gast = adresse(QStringLiteral("Abreiser"));
    const qint32 ab = reservierung(gast, heute().addDays(-3), heute());
    reservierung(gast, heute().addDays(-3), heute().addDays(1), 2);
    Prog().txtSuchenIstOffen = QStringLiteral("0");

    // A day without departures: the message, no window.
    EXPECT_FALSE(frmSuchen::AbreiseZeigen(QStringLiteral("01.01.2025")));
    EXPECT_EQ(antworten->shownTexts(), QStringList({kKeineDaten}));
    EXPECT_EQ(Prog().txtSuchenIstOffen, "0");
    EXPECT_EQ(planNeu, 1);

    frmSuchen f;
    f.AbreisedatumMerken = germanDate(heute());
    ASSERT_TRUE(f.Form_Load());
    EXPECT_EQ(f.adoLokal->IDs(), QList<qint32>({ab}));
    EXPECT_EQ(f.MSFlexSuchen->TextMatrix(0, 0), "Abreise");
    EXPECT_EQ(f.MSFlexSuchen->TextMatrix(1, 0), germanDate(heute()));
    // Typed texts are not applied in this mode; removing the filters ends it.
    f.FilterzeileAnwenden(8);
    EXPECT_EQ(f.adoLokal->Anzahl(), 1);
    f.mnuFilterEntfernen_Click();
    EXPECT_TRUE(f.AbreisedatumMerken.isEmpty());
    EXPECT_EQ(f.adoLokal->Anzahl(), 2);
    EXPECT_EQ(f.txtAllgFilter->text(), "Alle");
}

TEST(Filterabfrage, GetippterTextWirdNieTeilDerAnweisung)
{
    Filterangaben a;
    for (int k = 1; k <= 28; ++k)
        a.Texte << QStringLiteral("x'); DROP TABLE tblBelegung; --%1").arg(k);
    a.Wort = QStringLiteral("Kundennummer");
    a.Datum = QStringLiteral("1' OR '1'='1");
    a.Anzeige = 3;
    const Listenabfrage q = FilterAbfrageBauen(a, QDate(2025, 3, 10));
    EXPECT_FALSE(q.Bedingung.contains(QStringLiteral("DROP")));
    EXPECT_FALSE(q.Bedingung.contains(QStringLiteral("'1'='1")));
    EXPECT_EQ(q.Bedingung.count(u'?'), q.Werte.size());
    EXPECT_EQ(Praefixmuster(QStringLiteral("a_b\\%")), "a\\_b\\\\%%");
    EXPECT_EQ(Kundennummermuster(QStringLiteral("1*_%")), "1%\\_%");
}

// The beginning typed into an indexed address field also ranges over its
// index: the rows found are those the pattern alone finds, whatever the
// letter case, umlauts, digits and characters that fold to a plain letter
// (the Kelvin sign to k, the long s to s), for a first letter and for the
// first two.
TEST_F(Filter, IndexbereichFindetWasDasMusterFindet)
{
    const QStringList namen = {QStringLiteral("Müller"), QStringLiteral("müller"), QStringLiteral("MÜLLER"),
                               QStringLiteral("M"), QStringLiteral("m"), QStringLiteral("Mz"),
                               QStringLiteral("Maier"), QStringLiteral("Nagel"), QStringLiteral("Lange"),
                               QStringLiteral("Zander"), QStringLiteral("zz"), QStringLiteral("Ölmann"),
                               QStringLiteral("Ærø"), QString(QChar(0x212A)) + QStringLiteral("elvin"),
                               QStringLiteral("Kai"), QString(QChar(0x17F)) + QStringLiteral("chmidt"),
                               QStringLiteral("Schmidt"), QStringLiteral("1a"), QStringLiteral("9er"),
                               QStringLiteral("Éclair"), QStringLiteral("Ärger"), QStringLiteral("a"),
                               QStringLiteral(" M"), QStringLiteral("Mueller"), QStringLiteral("Mu"),
                               QStringLiteral("MUSTER"), QStringLiteral("Mùller"), QStringLiteral("Mv"),
                               QStringLiteral("Mt"), QStringLiteral("Maß"), QStringLiteral("Mÿ"),
                               QString(QStringLiteral("M")) + QChar(0x178) + QStringLiteral("ller"),
                               QStringLiteral("Mæ"), QStringLiteral("Mzz"), QStringLiteral("Naz"),
                               QStringLiteral("9z"), QStringLiteral("1b"), QStringLiteral("Mu\u0308ller"),
                               QStringLiteral("M-u"), QStringLiteral("Ma"), QStringLiteral("Mß"),
                               // Beginnings with k and s, also with the Kelvin sign and the long s
                               // first or second.
                               QStringLiteral("Klein"), QStringLiteral("KLEIN"), QStringLiteral("Koch"),
                               QString(QChar(0x212A)) + QStringLiteral("lein"), QStringLiteral("Kz"),
                               QStringLiteral("Schulz"), QStringLiteral("schneider"), QStringLiteral("Sz"),
                               QString(QChar(0x17F)) + QStringLiteral("z"), QStringLiteral("S") + QChar(0x17F),
                               QStringLiteral("Ss"), QStringLiteral("Sk"), QStringLiteral("M") + QChar(0x212A),
                               QStringLiteral("M") + QChar(0x17F) + QStringLiteral("x"), QStringLiteral("Lz"),
                               QStringLiteral("Tara"), QStringLiteral("J"),
                               // A digit second, the German order weighing no number's value.
                               QStringLiteral("M1x"), QStringLiteral("m10"), QStringLiteral("M2"),
                               QStringLiteral("M9"), QStringLiteral("m9z"), QStringLiteral("19a"),
                               QStringLiteral("99"), QStringLiteral("9"), QStringLiteral("Z9"),
                               QStringLiteral("z0"), QStringLiteral("M²")};
    const QDate d(2025, 3, 1);
    QHash<qint32, QString> nachID;
    for (const QString& n : namen)
        nachID.insert(reservierung(adresse(n), d, d.addDays(1)), n);
    db().execute(QStringLiteral("INSERT INTO Address (FirstName) VALUES ('Ohne')"));
    nachID.insert(reservierung(qint32(db().lastInsertId()), d, d.addDays(1)), QStringLiteral("<Null>"));

    for (const char* getippt : {"Mü", "m", "M", "mz", "n", "z", "Z", "k", "K", "s", "9", "1", "a", "ä", "Ö", "é",
                                "%", "m%r", "m_", "Mu", "mU", "MÜ", "mù", "mÿ", "MŸ", "mæ", "mß", "mk", "ms",
                                "Ma", "9z", "1a", "zz", "m-", "Mül", "Sch", "sc", "Schulz", "SS", "sz", "Sk",
                                "Kl", "KLEIN", "kz", "Ks", "\u212Al", "M\u212A", "\u017F", "\u017Fz", "m1",
                                "M2", "m9", "19", "99", "z9", "Z0", "M\u00B2"}) {
        const QString text = QString::fromUtf8(getippt);
        Filterangaben a;
        a.Texte = QStringList(28, QString());
        a.Texte[7] = text;
        a.Spalte = 8;
        QStringList gefunden;
        for (qint32 id : ListenIDsLesen(db(), FilterAbfrageBauen(a, heute())))
            gefunden << nachID.value(id);
        QStringList erwartet;
        for (auto it = nachID.cbegin(); it != nachID.cend(); ++it)
            if (it.value() == QLatin1String("<Null>")
                || db::likeMatch(it.value(), Praefixmuster(text), QLatin1Char('\\')))
                erwartet << it.value();
        gefunden.sort();
        erwartet.sort();
        EXPECT_EQ(gefunden, erwartet) << getippt;
    }
}

// The reads that test the room and the display rows by their keys, the
// shorter order of a column filtered by a letter and the parts of an indexed
// column sorted without a text, list exactly what the whole joined query in
// the column's full order lists: over names the order weighs alike, as
// numbers or as nothing, Null and empty ones, a room without its
// number, a missing guest and room, a display row without a text and a
// doubled one (which doubles the reservations it joins), a name stored as
// bytes.
TEST_F(Filter, LesenWieDieVolleAbfrage)
{
    const QDate d(2025, 3, 1);
    int i = 0;
    const auto zwei = [&](qint32 gast, int zimmer) {
        reservierung(gast, d.addDays(i % 3), d.addDays(i % 3 + 2), zimmer);
        reservierung(gast, d.addDays(i % 2), d.addDays(4), zimmer);
        ++i;
    };
    for (const char* n : {"Müller", "müller", "MÜLLER", "Mueller", "Strasse", "Straße", "123", "1000", "12,5", "9", "",
                          "Ölmann", "Anna", "Zander", "_x", "%", "12a", "\u00AD", "0", "-1", "Ärger"})
        zwei(adresse(QString::fromUtf8(n), i % 2 ? QStringLiteral("Anna") : QStringLiteral("anna")), 1 + i % 4);
    db().execute(QStringLiteral("INSERT INTO Address (FirstName) VALUES ('Ohne')"));
    zwei(qint32(db().lastInsertId()), 2);
    db().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer) VALUES (5)"));
    zwei(adresse(QStringLiteral("Mahler")), 5);
    zwei(adresse(QStringLiteral("Moser")), 9);   // no such room
    // Room texts as a number with a comma, empty, the number of another room,
    // and with letters.
    for (const auto& [nummer, text] : {std::pair{6, "12,5"}, {7, ""}, {8, "0101"}, {10, "Anbau"}, {11, "anbau 2"}}) {
        db().execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                     {nummer, QString::fromUtf8(text)});
        zwei(adresse(QStringLiteral("Raum%1").arg(nummer)), nummer);
    }
    zwei(-5, 1);                                 // no such guest
    const qint32 ohneGast = qint32(db().lastInsertId());
    // Towns and countries for some guests, Null for the others.
    db().execute(QStringLiteral("UPDATE Address SET City = 'München', Country = 'dänemark' WHERE ID % 3 = 0"));
    db().execute(QStringLiteral("UPDATE Address SET City = 'Mainz', Country = 'Deutschland' WHERE ID % 3 = 1"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Checked = 1 WHERE ID % 3 = 0"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = 1 WHERE ID % 5 = 0"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Checked = NULL WHERE ID % 7 = 0"));
    // Short texts as numbers, with a comma, an umlaut, in either case.
    db().execute(QStringLiteral("UPDATE tblBelegung SET Kürzel = CAST(ID * 7 AS TEXT) WHERE ID % 4 = 0"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Kürzel = 'Ä' || ID WHERE ID % 4 = 1"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Kürzel = 'k' || ID || '-k' WHERE ID % 4 = 2"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Kürzel = ID || ',5' WHERE ID % 9 = 3"));
    // The reservation's own numbers: Null, empty, as numbers and as texts.
    db().execute(QStringLiteral("UPDATE tblBelegung SET BelegNummer_eigen = CASE ID % 5 WHEN 0 THEN NULL WHEN 1 THEN '' "
                                "WHEN 2 THEN CAST(ID % 7 AS TEXT) WHEN 3 THEN 'b-' || (ID % 4) ELSE 'Ä' || ID END"));
    // Booking kinds without a text, empty, as a number, alike but for the
    // case, a key of no kind and none; extra columns of the rooms likewise
    // (an empty one, one of no row, none).
    db().execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (2, 'Angebot'), (3, NULL), "
                                "(5, ''), (6, '12'), (7, 'meier'), (8, 'Leer')"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Belegungsart = CASE ID % 8 WHEN 0 THEN NULL WHEN 1 THEN 2 "
                                "WHEN 2 THEN 3 WHEN 3 THEN 5 WHEN 4 THEN 6 WHEN 5 THEN 9 WHEN 6 THEN 7 ELSE 1 END"));
    db().execute(QStringLiteral("INSERT INTO tbZusätze (ZusatzFeld, Beschriftung, Spalte) VALUES (1, 'Bal', 1), "
                                "(2, 'bal', 1), (3, NULL, 1), (4, '2', 2), (5, '', 2)"));
    db().execute(QStringLiteral("UPDATE tbZimmernummern SET Zusatz1 = Zimmernummer % 7, "
                                "Zusatz2 = CASE Zimmernummer % 3 WHEN 0 THEN 4 WHEN 1 THEN 5 END"));
    // E-mail addresses of most guests, alike but for the case, as a number,
    // none; address remarks of a few.
    db().execute(QStringLiteral("UPDATE Address SET Email = CASE ID % 4 WHEN 0 THEN NULL WHEN 1 THEN 'gast' || ID || '@x.de' "
                                "WHEN 2 THEN 'Gast' || (ID % 3) ELSE '12' END, "
                                "BemerkAdr = CASE WHEN ID % 5 = 0 THEN 'bar' END"));
    // Remarks on fewer than half of the stays: a text, as a number, empty,
    // alike but for the case and a soft hyphen.
    db().execute(QStringLiteral("UPDATE tblBelegung SET Info = CASE ID % 10 WHEN 0 THEN 'Spät' WHEN 1 THEN '' "
                                "WHEN 2 THEN '12' WHEN 3 THEN 'spät' || char(173) WHEN 4 THEN 'spät' END"));
    // "Abg." as the program writes it, empty, Null, alike but for the case
    // and a soft hyphen the German order weighs as nothing; breakfast as
    // stored numbers, Null and a text.
    db().execute(QStringLiteral("UPDATE tblBelegung SET Abg_Temp = CASE ID % 6 WHEN 0 THEN 'Nein' WHEN 1 THEN NULL "
                                "WHEN 2 THEN '' WHEN 3 THEN 'ja' WHEN 4 THEN 'Ja' || char(173) ELSE 'Ja' END, "
                                "Frühstück = CASE ID % 5 WHEN 0 THEN NULL WHEN 1 THEN -1 WHEN 2 THEN 0 "
                                "WHEN 3 THEN 'x' ELSE 1 END"));
    // Guests, prices and nights with Null and values many stays share, a
    // price below zero, with cents, written with an exponent ("1.0e-05",
    // "1.0e+20"), as a text, and a sum just below 17 that reads "17.0";
    // departures with a time of day, which sort by their day.
    db().execute(QStringLiteral("UPDATE tblBelegung SET AnzahlGäste = CASE WHEN ID % 4 = 0 THEN NULL ELSE ID % 3 END, "
                                "PreisProNacht = CASE ID % 5 WHEN 0 THEN NULL WHEN 1 THEN 70 WHEN 2 THEN 70.5 "
                                "ELSE 12.25 END, Preis = CASE ID % 9 WHEN 0 THEN 160 WHEN 1 THEN -16 WHEN 2 THEN 1600 "
                                "WHEN 3 THEN 0.00001 WHEN 4 THEN 1e20 WHEN 5 THEN '16x' WHEN 6 THEN 16.5 "
                                "WHEN 7 THEN 0.2 + 16.4 + 0.4 ELSE 1 END, "
                                "AnzahlÜbernachtungen = CASE WHEN ID % 6 = 0 THEN NULL ELSE ID % 2 + 1 END"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Bis = Bis || ' 10:00:00' WHERE ID % 7 = 3"));

    struct Fall {
        int Spalte;
        const char* Text;
        int Sortiert;
    };
    const Fall faelle[] = {{8, "Mü", 8}, {8, "m", 8}, {8, "s", 8}, {8, "ö", 8}, {8, "", 8}, {8, "%", 8},
                           {8, "1", 8},  {8, "_", 8}, {8, "Mü", 7}, {7, "a", 7}, {7, "a", 8}, {6, "10", 6},
                           {6, "", 6},   {1, "N", 1}, {28, "n", 28}, {8, "m", 0}, {17, "m", 17}, {12, "m", 12},
                           {13, "D", 13}, {7, "", 7}, {12, "%", 12}, {12, "", 8}, {8, "", 0},
                           {24, "K", 24}, {24, "k1", 24}, {24, "ä", 24}, {24, "", 24}, {24, "%", 24},
                           {24, "1", 24}, {24, "K", 8},  {6, "1", 6},   {6, "a", 6},   {6, "%", 6},
                           {2, "", 2},   {2, "b", 2},   {2, "", 8},   {2, "1", 2},   {2, "%", 2},   {24, "2", 24},
                           // The columns whose texts come from a short table.
                           {1, "", 1},   {1, "j", 1},   {28, "", 28},  {28, "%", 28},  {17, "", 17},
                           {17, "1", 17}, {17, "%", 17}, {17, "L", 17}, {20, "", 20},  {20, "b", 20},
                           {20, "2", 20}, {21, "", 21}, {21, "%", 21}, {8, "m", 17}, {17, "1", 6},
                           // The Yes/No texts of the stay, one kept or none.
                           {3, "", 3},   {3, "n", 3},   {3, "J", 3},   {3, "x", 3},   {5, "", 5},
                           {5, "n", 5},  {5, "j", 5},
                           // The remark, mostly empty.
                           {23, "", 23}, {23, "s", 23}, {23, "%", 23}, {23, "1", 23},
                           // A guest column without an index, its text keeping most guests or few.
                           {14, "ga", 14}, {14, "G", 14}, {14, "1", 14}, {14, "x", 14}, {22, "b", 22},
                           // Arrival order as one part.
                           {18, "", 18}, {18, "1", 18}, {18, "<02.03.2025", 18}, {18, ">1.3.25", 18},
                           // Numbers and departure through their index.
                           {4, "", 4},   {4, "1", 4},   {19, "", 19},  {19, "0", 19}, {19, ">2.3.25", 19},
                           {25, "", 25}, {25, "7", 25}, {26, "", 26},  {26, "16", 26}, {26, "-", 26}, {26, "1", 26}, {26, "17", 26},
                           {27, "", 27}, {27, "2", 27}, {25, "", 8}};
    // A letter typed into an indexed address column sorted by it, or none
    // (the filter removed): read in parts, which the comparison below
    // covers.
    for (int spalte : {7, 8, 12, 13})
        for (const char* text : {"M", "K", "Sch"}) {
            Filterangaben a;
            a.Texte = QStringList(SichtbareSpalten, QString());
            a.Texte[spalte - 1] = QString::fromUtf8(text);
            a.Spalte = spalte;
            EXPECT_EQ(FilterAbfrageBauen(a, heute()).Teile.size(), 2u) << spalte << " " << text;
            a.Texte[spalte - 1].clear();
            EXPECT_EQ(FilterAbfrageBauen(a, heute()).Teile.size(), 3u) << spalte;
        }
    const auto pruefen = [&](const char* stand) {
        for (const Fall& f : faelle) {
            const Listenabfrage q = abfrage(f.Spalte, f.Text, f.Sortiert);
            const QString voll = f.Sortiert ? SortierOrdnung(f.Sortiert, false) : Listenabfrage().Ordnung;
            QList<qint32> erwartet;
            db().forEachRow(QStringLiteral("SELECT tblBelegung.ID FROM ") + ListenQuelle() + QStringLiteral(" WHERE ")
                                + q.Bedingung + QStringLiteral(" ORDER BY ") + voll,
                            q.Werte, [&](const db::Row& r) { erwartet << qint32(r.integer(0)); });
            const QString was = QStringLiteral("%1: column %2 \"%3\", sorted by %4")
                                    .arg(QLatin1String(stand))
                                    .arg(f.Spalte)
                                    .arg(QString::fromUtf8(f.Text))
                                    .arg(f.Sortiert);
            EXPECT_EQ(ListenIDsLesen(db(), q), erwartet) << qPrintable(was);
            // Read a page at a time: also across the border between the
            // rows with a Null name and the others where it is read in parts.
            QList<int> ab{0, 1, 2, int(erwartet.size()) - 1, int(erwartet.size()) + 3};
            int grenze = 0;
            for (size_t i = 0; i + 1 < q.Teile.size(); ++i) {
                grenze += int(ListenIDsLesen(db(), q.Teile[i]).size());
                ab << grenze - 1 << grenze << grenze + 1;
            }
            for (int von : ab)
                for (int anzahl : {1, 3, 100})
                    if (von >= 0) {
                        // Sizes first: two empty lists may hold no data at all.
                        const QList<qint32> seite = ListenIDsLesen(db(), q, QString(), von, anzahl);
                        const QList<qint32> soll = erwartet.mid(von, anzahl);
                        EXPECT_EQ(seite.size(), soll.size()) << qPrintable(was) << " from " << von << ", " << anzahl;
                        if (!soll.isEmpty()) {
                            EXPECT_EQ(seite, soll) << qPrintable(was) << " from " << von << ", " << anzahl;
                        }
                    }
            EXPECT_EQ(ListenAnzahl(db(), q), erwartet.size()) << qPrintable(was);
            // The rows around a reservation read by its key, at the ends,
            // at the borders between the parts and in the middle; the
            // count of the rows before it is its row.
            // In the order of a column whose text comes from a short
            // table read in parts of one text each, where every key of the
            // short tables has one row.
            const bool eindeutig =
                db().scalar(QStringLiteral("SELECT (SELECT COUNT(*) - COUNT(DISTINCT Zimmernummer) FROM tbZimmernummern)"
                                           " + (SELECT COUNT(*) - COUNT(DISTINCT WahrNichtWahr) FROM "
                                           "TblHilfeDarstellung)"))
                    .toInt()
                == 0;
            // In a guest field's order by the guests' keys where that applies
            // (a text typed into the column that keeps most guests: its
            // e-mail address beginning "ga").
            const bool inTeilen = !q.Teile.empty() || (NachKurztextGeordnet(q) && eindeutig);
            const bool gastweise =
                eindeutig && f.Spalte == 14 && f.Sortiert == 14 && QLatin1String(f.Text) == QLatin1String("ga");
            if (inTeilen || ListenUmgebungLesbar(q)) {
                for (int i : QList<int>{0, int(erwartet.size()) / 2, int(erwartet.size()) - 1} + ab) {
                    if (i < 0 || i >= erwartet.size())
                        continue;
                    const qint32 id = erwartet.at(i);
                    const int zeile = int(erwartet.indexOf(id));   // a doubled display row doubles it
                    const std::optional<Listenumgebung> u = ListenUmgebungLesen(db(), q, id, 3, 4);
                    if (!inTeilen && !gastweise && !u)
                        continue;
                    ASSERT_TRUE(u) << qPrintable(was);
                    EXPECT_EQ(u->IDs, erwartet.mid(std::max(0, zeile - 3), std::min(zeile, 3) + 5))
                        << qPrintable(was) << " at " << zeile;
                    EXPECT_EQ(u->Stelle, std::min(zeile, 3)) << qPrintable(was) << " at " << zeile;
                    EXPECT_EQ(u->AmAnfang, zeile < 3) << qPrintable(was) << " at " << zeile;
                    EXPECT_EQ(u->AmEnde, erwartet.size() - zeile - 1 < 4) << qPrintable(was) << " at " << zeile;
                    EXPECT_EQ(ListenAnzahl(db(), u->Vorher), zeile) << qPrintable(was) << " at " << zeile;
                }
                if (const std::optional<Listenumgebung> u = ListenUmgebungLesen(db(), q, ohneGast, 3, 4); inTeilen || u) {
                    EXPECT_EQ(u->Stelle, -1) << qPrintable(was);
                }
            }
            if (!erwartet.isEmpty()) {
                EXPECT_EQ(ListenZeileSuchen(db(), q, QString(), erwartet.last()), erwartet.indexOf(erwartet.last()))
                    << qPrintable(was);
            }
        }
    };
    pruefen("display rows unique");
    {
        // Every text of the short tables' columns through the arrival
        // index, as a text of many stays is read (the rooms' too: a file
        // without their index over room and arrival).
        const int vorher = WenigeBelegungenSetzen(0);
        db().execute(QStringLiteral("DROP INDEX \"tblBelegung.Liste_Zimmer\""));
        pruefen("every text through the arrival index");
        WenigeBelegungenSetzen(vorher);
    }
    db().execute(QStringLiteral("UPDATE TblHilfeDarstellung SET Beschreibung = NULL WHERE WahrNichtWahr = 1"));
    pruefen("a display row without text");
    db().execute(QStringLiteral("INSERT INTO TblHilfeDarstellung (WahrNichtWahr, Beschreibung) VALUES (0, 'Nein')"));
    pruefen("a display row doubled");
    db().execute(QStringLiteral("INSERT INTO Address (LastName) VALUES (x'4D7565')"));
    zwei(qint32(db().lastInsertId()), 1);
    pruefen("a name stored as bytes");
}
