// The plan after the reservation editor: only the rows the editor's writes
// touched are read again, and the plan then shows exactly what a redraw of
// the whole window shows. Whatever it cannot bring up to date that way it
// leaves to the whole redraw.
#include "PlanFixture.h"

#include "tests/support/TestAnswers.h"

#include <QRegion>
#include <functional>
#include <tuple>
#include <vector>

using namespace kv;
using namespace kv::test;

namespace {

QDate NachtragMaerz(int tag) { return QDate(2024, 3, tag); }

// Everything a cell shows or hands on to the pointer and the menus.
using Zellbild = std::tuple<qint32, int, qint32, QString, qint32, QString, QString, QString, int, bool, bool, bool,
                            qint32, QString, qint32>;

class PlanNachtragen : public testing::Test {
public:
    void SetUp() override
    {
        db = satz.link;
        ProgrammFuellen(4, 35, 10, 320);
        Prog().DBBelegung = db;
        Prog().TeilbelegtVorhanden = true;
        Prog().TeilbelegtFarbe = Teilbelegt;
        for (int i = 1; i <= 5; ++i)
            db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, AnzahlGästeDefault) "
                                       "VALUES (?, ?, 2)"),
                        {i, i < 5 ? QString::number(100 + i) : QStringLiteral("Warteposition")});
        const QStringList arten{"Frei", "Meier", "Schulze", "Tresen", "Angebot"};
        for (int i = 0; i < arten.size(); ++i)
            db->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                        {i, arten[i]});
        db->execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (1, 'Berg')"));
        // Stays in every row, overlapping ones among them (cells that list
        // several), one in the waiting row and one reaching in from before
        // the window.
        Eintragen(10, 1, NachtragMaerz(5), NachtragMaerz(8), 1);
        Eintragen(11, 1, NachtragMaerz(7), NachtragMaerz(10), 2);
        Eintragen(12, 1, NachtragMaerz(20), NachtragMaerz(24), 4);
        Eintragen(20, 2, NachtragMaerz(6), NachtragMaerz(9), 1);
        Eintragen(21, 2, NachtragMaerz(1), NachtragMaerz(6), 2);
        Eintragen(22, 2, NachtragMaerz(12), NachtragMaerz(15), 1, true);
        Eintragen(30, 3, NachtragMaerz(4), NachtragMaerz(30), 1);
        Eintragen(40, 4, NachtragMaerz(10), NachtragMaerz(12), 2);
        Eintragen(50, 2, NachtragMaerz(14), NachtragMaerz(16), 1, false, true);
        Eintragen(51, 3, NachtragMaerz(15), NachtragMaerz(18), 1, false, true);
        a.Bauen();
        Neuzeichnen();
    }

    void Eintragen(int id, int zimmer, QDate von, QDate bis, int art, bool checked = false, bool wartend = false)
    {
        db->execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, "
                                   "AnzahlGäste, Belegungsart, Gelöscht, Checked) VALUES (?, ?, ?, ?, 1, ?, 2, ?, ?, ?)"),
                    {id, zimmer, von, bis, QStringLiteral("K%1").arg(id), art, wartend, checked});
    }

    void Neuzeichnen() { a.plan.subReservierungen(Prog().PlanAnfang.date(), Prog().PlanTage); }

    std::vector<Zellbild> Bild() const { return Bild(a); }
    // What the cells show of the stays drawn now.
    static std::vector<Zellbild> Gezeichnet(const PlanAufbau& a)
    {
        std::vector<Zellbild> bild = Bild(a);
        for (Zellbild& z : bild)
            if (std::get<2>(z) == 0) {
                std::get<7>(z).clear();
                std::get<8>(z) = 0;
                std::get<9>(z) = std::get<10>(z) = std::get<11>(z) = false;
            }
        return bild;
    }
    static std::vector<Zellbild> Bild(const PlanAufbau& a)
    {
        std::vector<Zellbild> bild;
        for (std::size_t k = 0; k < a.raster->Tag1.size(); ++k) {
            const plan::Rechteck& z = a.raster->Tag1[k];
            const ZellenEintrag& e = a.raster->ZellenListe[k];
            bild.emplace_back(z.FillColor, int(z.BorderStyle), e.ID, e.IDListe, e.GastID, e.Von, e.Bis, e.Kuerzel,
                              e.AnzahlGaeste, e.Checked, e.Angebot, e.Geloescht, e.Zimmernummer, e.Datum,
                              e.IDAdressRechnung);
        }
        return bild;
    }

    // Brings the plan up to date after `schreiben`; expects the rows'
    // reading to manage it, and the same picture as a whole redraw.
    // Returns the part repainted.
    QRegion NachtragenWieNeuzeichnen(const std::function<void()>& schreiben)
    {
        schreiben();
        const std::optional<QRegion> teil = a.plan.subReservierungenNachtragen();
        EXPECT_TRUE(teil.has_value());
        const std::vector<Zellbild> nachgetragen = Bild();
        Neuzeichnen();
        EXPECT_TRUE(nachgetragen == Bild());
        for (std::size_t k = 0; k < nachgetragen.size() && k < Bild().size(); ++k)
            if (nachgetragen[k] != Bild()[k]) {
                ADD_FAILURE() << "cell " << k << " (row " << k / 35 + 1 << ") differs";
                break;
            }
        return teil.value_or(QRegion());
    }

    QRect Zeile(int zeile) const
    {
        const plan::Rechteck& z = a.raster->Tag1[std::size_t(a.Zelle(zeile, 0))];
        return a.raster->pixel(z.Left, z.Top, 270, z.Height);
    }

    Datenbanksatz satz;
    db::DatabasePtr db;
    PlanAufbau a;
};

} // namespace

TEST_F(PlanNachtragen, ZeigtNachDemSchreibenWasDasGanzeFensterZeigt)
{
    struct Fall {
        const char* was;
        std::function<void(db::Database&)> schreiben;
    };
    const std::vector<Fall> faelle = {
        {"in ein anderes Zimmer", [](db::Database& d) {
             d.execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = 4 WHERE ID = 11"));
         }},
        {"andere Tage", [](db::Database& d) {
             d.execute(QStringLiteral("UPDATE tblBelegung SET Von = ?, Bis = ? WHERE ID = 20"),
                       {NachtragMaerz(2), NachtragMaerz(13)});
         }},
        {"aus dem Fenster hinaus", [](db::Database& d) {
             d.execute(QStringLiteral("UPDATE tblBelegung SET Von = ?, Bis = ? WHERE ID = 40"),
                       {QDate(2024, 6, 1), QDate(2024, 6, 3)});
         }},
        {"gelöscht", [](db::Database& d) { d.execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = 10")); }},
        {"storniert in die Warteposition", [](db::Database& d) {
             d.execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = 1 WHERE ID = 30"));
         }},
        {"aus der Warteposition zurück", [](db::Database& d) {
             d.execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = 0, Zimmernummer = 1 WHERE ID = 50"));
         }},
        {"Art, Gäste und eingecheckt", [](db::Database& d) {
             d.execute(QStringLiteral("UPDATE tblBelegung SET Belegungsart = 4, AnzahlGäste = 1, Checked = 1 "
                                      "WHERE ID = 12"));
         }},
        {"neu", [](db::Database& d) {
             d.execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, AnzahlGäste, "
                                      "Belegungsart, Gelöscht, Checked) VALUES (60, 2, ?, ?, 1, 2, 1, 0, 0)"),
                       {NachtragMaerz(8), NachtragMaerz(11)});
         }},
        {"Blockbuchung in einer Transaktion", [](db::Database& d) {
             db::Transaction t(d);
             d.execute(QStringLiteral("UPDATE tblBelegung SET Von = ?, Bis = ? WHERE ID IN (21, 22)"),
                       {NachtragMaerz(22), NachtragMaerz(25)});
             d.execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = 3 WHERE ID = 22"));
             d.execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, AnzahlGäste, "
                                      "Belegungsart, Gelöscht, Checked) VALUES (61, 1, ?, ?, 1, 2, 2, 0, 0)"),
                       {NachtragMaerz(9), NachtragMaerz(21)});
             t.commit();
         }},
        {"zurückgenommene Transaktion", [](db::Database& d) {
             db::Transaction t(d);
             d.execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = 2 WHERE ID = 40"));
         }},
        {"ohne Gast nicht gezeichnet", [](db::Database& d) {
             d.execute(QStringLiteral("UPDATE tblBelegung SET GastID = NULL WHERE ID = 51"));
         }},
    };
    TestAnswers antworten;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        NachtragenWieNeuzeichnen([&] { f.schreiben(*db); });
    }
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(PlanNachtragen, ZeichnetNurDieBetroffenenZeilenNeu)
{
    const QRegion teil = NachtragenWieNeuzeichnen([&] {
        db->execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = 2 WHERE ID = 40"));
    });
    EXPECT_TRUE(teil.intersects(Zeile(2)));
    EXPECT_TRUE(teil.intersects(Zeile(4)));
    EXPECT_FALSE(teil.intersects(Zeile(1)));
    EXPECT_FALSE(teil.intersects(Zeile(3)));
    // Nothing written: nothing to repaint.
    const std::optional<QRegion> nichts = a.plan.subReservierungenNachtragen();
    ASSERT_TRUE(nichts.has_value());
    EXPECT_TRUE(nichts->isEmpty());
}

TEST_F(PlanNachtragen, UebermalteZellenWerdenWiederhergestellt)
{
    // Cells painted while dragging out a new stay stay painted until the
    // next redraw; the rows' reading takes their rows too.
    a.raster->Tag1[std::size_t(a.Zelle(3, 20))].FillColor = 0x123456;
    NachtragenWieNeuzeichnen([] {});
}

TEST_F(PlanNachtragen, UeberlaesstDasGanzeFensterWoEsNichtGenuegt)
{
    struct Fall {
        const char* was;
        std::function<void(PlanNachtragen&)> aendern;
    };
    const std::vector<Fall> faelle = {
        {"Arbeitsplatz", [](PlanNachtragen& t) {
             // Another connection to the reservations' file: another workstation.
             db::DatabasePtr andere = db::Workspace::instance().openDatabase(t.satz.pfade.central,
                                                                             Datenbanksatz::Kennwort);
             andere->execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = 2 WHERE ID = 40"));
         }},
        {"Belegungsarten", [](PlanNachtragen& t) {
             t.db->execute(QStringLiteral("UPDATE tbBelegArten SET BelegungsArt = 'Angebot' WHERE BelegungsID = 2"));
         }},
        {"Zimmer", [](PlanNachtragen& t) {
             t.db->execute(QStringLiteral("UPDATE tbZimmernummern SET AnzahlGästeDefault = 4 WHERE Zimmernummer = 1"));
         }},
        {"Feiertage", [](PlanNachtragen& t) {
             t.db->execute(QStringLiteral("INSERT INTO tbFeiertage (FTBezeichnung, FTDatum) VALUES ('Fest', ?)"),
                           {NachtragMaerz(8)});
         }},
        {"anderes Fenster", [](PlanNachtragen&) { Prog().PlanAnfang = Prog().PlanAnfang.addDays(7); }},
        {"andere Zeilenzahl", [](PlanNachtragen&) { Prog().ZimmerSichtbar = 3; }},
        {"andere Verbindung", [](PlanNachtragen& t) {
             Prog().DBBelegung = db::Workspace::instance().openDatabase(t.satz.pfade.central, Datenbanksatz::Kennwort);
         }},
        {"zu viele Änderungen für das Protokoll", [](PlanNachtragen& t) {
             db::Transaction tr(*t.db);
             for (int i = 0; i < 9000; ++i)
                 t.db->execute(QStringLiteral("UPDATE tblBelegung SET Info = ? WHERE ID = 40"), {i});
             tr.commit();
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        Prog().DBBelegung = db;
        Prog().ZimmerSichtbar = 10;
        Prog().PlanAnfang = Fensteranfang();
        Neuzeichnen();
        f.aendern(*this);
        EXPECT_FALSE(a.plan.subReservierungenNachtragen().has_value());
    }
    // Without a whole read first there is nothing to bring up to date.
    PlanAufbau neu;
    neu.Bauen();
    EXPECT_FALSE(neu.plan.subReservierungenNachtragen().has_value());
}

// A window moved forward while nothing was written takes over what the last
// read found: it shows exactly what reading the whole window shows, and a
// write here or another workstation's commit in between is read in full.
TEST_F(PlanNachtragen, VorgeruecktesFensterZeigtWasGanzesLesenZeigt)
{
    // Stays all through the months ahead in every row, short and long ones
    // (beyond the short-stay bound), some with a time of day, one in a form
    // the engine does not order as a date, waiting ones.
    int id = 100;
    for (int zimmer = 1; zimmer <= 4; ++zimmer)
        for (int k = 0; k < 40; ++k) {
            const QDate von = NachtragMaerz(1).addDays(k * 4 + zimmer);
            Eintragen(id++, zimmer, von, von.addDays(k % 5 + 1), k % 3 + 1, k % 7 == 0, k % 11 == 5);
        }
    Eintragen(id++, 2, NachtragMaerz(1).addDays(-60), NachtragMaerz(1).addDays(100), 2);
    Eintragen(id++, 3, NachtragMaerz(20), NachtragMaerz(20).addDays(45), 1);
    db->execute(QStringLiteral("UPDATE tblBelegung SET Von = Von || ' 14:00:00' WHERE ID % 9 = 0"));
    db::DatabasePtr andere = db::Workspace::instance().openDatabase(satz.pfade.central, Datenbanksatz::Kennwort);

    struct Schritt {
        const char* was;
        int tage;
        std::function<void()> dazwischen;
    };
    const std::vector<Schritt> schritte = {
        {"einen Monat vor", 30, [] {}},
        {"eine Woche vor", 7, [] {}},
        {"dasselbe Fenster", 0, [] {}},
        {"um die Fensterlänge", 35, [] {}},
        {"weiter als das Fenster", 50, [] {}},
        {"zurück", -30, [] {}},
        {"vor, nach einem Commit anderswo", 30, [&] {
             // Arrives inside the old window and reaches into the new one.
             andere->execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, "
                                            "AnzahlGäste, Belegungsart, Gelöscht, Checked) "
                                            "VALUES (900, 1, ?, ?, 1, 'K900', 2, 2, 0, 0)"),
                             {Prog().PlanAnfang.date().addDays(-20), Prog().PlanAnfang.date().addDays(12)});
         }},
        {"vor, nach einem Schreiben hier", 30, [&] {
             db->execute(QStringLiteral("UPDATE tblBelegung SET Bis = ? WHERE ID = 900"),
                         {Prog().PlanAnfang.date().addDays(20)});
         }},
        {"vor, mit einem Datum, das kein Datumstext ist", 30, [&] {
             db->execute(QStringLiteral("UPDATE tblBelegung SET Bis = '2024-6-30' WHERE ID = 150"));
         }},
        {"und weiter", 30, [] {}},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        Prog().PlanAnfang = Prog().PlanAnfang.addDays(s.tage);
        s.dazwischen();
        Neuzeichnen();
        // A plan of its own reads the whole window. (A cell that no stay
        // covers keeps the short text and such of the last one drawn in it:
        // those are compared where a stay is drawn.)
        PlanAufbau ganz;
        ganz.Bauen();
        ganz.plan.subReservierungen(Prog().PlanAnfang.date(), Prog().PlanTage);
        EXPECT_TRUE(Gezeichnet(a) == Gezeichnet(ganz));
        // The same window again, taken over whole.
        Neuzeichnen();
        EXPECT_TRUE(Gezeichnet(a) == Gezeichnet(ganz));
    }
}
