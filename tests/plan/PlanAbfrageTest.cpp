// The reservation query of the shown window, over a small database set
// reached through the link database as the program reaches it.
#include "PlanFixture.h"

#include "plan/PlanMaus.h"

#include "tests/support/TestAnswers.h"

using namespace kv;
using namespace kv::test;

namespace {

QDate AbfrageMaerz(int tag) { return QDate(2024, 3, tag); }

struct Buchung {
    int id, zimmer;
    QDate von, bis;
    int art = 1;
    bool wartend = false;
    bool checked = false;
    int gaeste = 2;
    int gast = 1;
};

class PlanAbfrage : public testing::Test {
protected:
    void SetUp() override
    {
        db = satz.link;
        ProgrammFuellen(3, 35, 10, 320);
        Prog().DBBelegung = db;
        Prog().TeilbelegtVorhanden = true;
        Prog().TeilbelegtFarbe = Teilbelegt;

        const QStringList namen{"101", "102", "Alm'hütte", "Warteposition"};
        for (int i = 0; i < 4; ++i)
            db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, "
                                       "Bemerkungen, AnzahlGästeDefault) VALUES (?, ?, ?, ?)"),
                        {i + 1, namen[i], QStringLiteral("Bemerkung %1").arg(i + 1), 2});
        const QStringList arten{"Frei", "Meier", "Schulze", "Tresen", "Angebot"};
        for (int i = 0; i < arten.size(); ++i)
            db->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                        {i, arten[i]});
        // A kind beyond the eight the plan has colours for.
        db->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (9, 'Sonder')"));
        db->execute(QStringLiteral("INSERT INTO Address (ID, FirstName, LastName) VALUES (1, 'Anna', 'Berg')"));
        db->execute(QStringLiteral("INSERT INTO Address (ID, LastName) VALUES (2, 'Huber')"));
        a.Bauen();
    }

    static void Eintragen(db::Database& ziel, const Buchung& b)
    {
        ziel.execute(QStringLiteral(
                         "INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, AnzahlGäste, "
                         "Belegungsart, Gelöscht, Checked) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                     {b.id, b.zimmer, b.von, b.bis, b.gast, QStringLiteral("K%1").arg(b.id), b.gaeste,
                      b.art, b.wartend, b.checked});
    }

    void Neuzeichnen() { a.plan.subReservierungen(Prog().PlanAnfang.date(), Prog().PlanTage); }
    const ZellenEintrag& E(int zeile, int spalte) const
    {
        return a.raster->ZellenListe[std::size_t(a.Zelle(zeile, spalte))];
    }
    const plan::Rechteck& Z(int zeile, int spalte) const { return a.raster->Tag1[std::size_t(a.Zelle(zeile, spalte))]; }
    // The help line with the pointer resting on the cell.
    QString Hilfe(int zeile, int spalte)
    {
        PlanMaus maus(*a.raster);
        maus.NochNichtBezahlt = [](qint32) { return true; };
        maus.lbTagAnzeige_MouseMove(a.Zelle(zeile, spalte), 0, 0, 200, 40);
        return maus.lblHilfe;
    }

    Datenbanksatz satz;
    db::DatabasePtr db;
    PlanAufbau a;
};

} // namespace

TEST_F(PlanAbfrage, FenstersReservierungenWerdenGezeichnet)
{
    const QDate anfang = AbfrageMaerz(4);
    const Buchung buchungen[] = {
        {17, 1, AbfrageMaerz(5), AbfrageMaerz(8), 1, true},
        {23, 2, AbfrageMaerz(6), AbfrageMaerz(10), 4, true},
        {40, 1, AbfrageMaerz(11), AbfrageMaerz(14), 1, false, true},
        {41, 2, AbfrageMaerz(15), AbfrageMaerz(18), 1, false, false, 1},   // one guest in a room for two
        {42, 3, AbfrageMaerz(11), AbfrageMaerz(14), 7},                    // kind without a row
        {43, 3, AbfrageMaerz(20), AbfrageMaerz(22), 9},                    // kind without a colour
        {44, 3, AbfrageMaerz(24), AbfrageMaerz(26), 9},
        {45, 3, AbfrageMaerz(4), AbfrageMaerz(8), 2},
        {46, 1, AbfrageMaerz(20), AbfrageMaerz(22), 1, false, false, 2, 99},  // guest missing
        {47, 2, anfang.addDays(-100), AbfrageMaerz(7), 2},          // a long stay
        {48, 1, anfang.addDays(-3), anfang, 2},              // leaves on the window's first day
        {50, 1, QDate(2024, 6, 1), QDate(2024, 6, 5)},      // outside the window
    };
    for (const Buchung& b : buchungen)
        Eintragen(*db, b);

    TestAnswers antworten;
    Neuzeichnen();

    // One message for the two reservations whose kind has no colour.
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown()[0].text, "Index außerhalb des gültigen Bereichs");
    EXPECT_EQ(antworten.shown()[0].style.icon, MsgIcon::Information);
    EXPECT_EQ(antworten.shown()[0].caption, QStringLiteral("Gasthof Test"));

    EXPECT_EQ(E(4, 3).IDListe, "17,23");   // the waiting row
    EXPECT_TRUE(E(4, 2).Angebot);
    EXPECT_EQ(Z(1, 8).BorderStyle, plan::Randstil::Gepunktet);
    EXPECT_EQ(Z(2, 13).FillColor, Teilbelegt);
    EXPECT_EQ(E(3, 8).ID, 0);               // kind 7: no row, not drawn
    EXPECT_EQ(E(3, 17).ID, 0);              // kind 9: not drawn
    EXPECT_EQ(E(3, 1).ID, 45);              // ... and the others are
    EXPECT_EQ(Z(3, 1).FillColor, 0xFFFF3C);
    // The guest's name is read when the pointer rests on the stay, not by
    // the window's query.
    EXPECT_TRUE(E(3, 1).Nachname.isEmpty());
    EXPECT_TRUE(Hilfe(3, 1).contains(QStringLiteral("  von Anna Berg\r\n"))) << qPrintable(Hilfe(3, 1));
    // Guest 99 has no address: the stay is drawn all the same, as the
    // overlap test counts it, with no name in the help line.
    EXPECT_EQ(E(1, 17).ID, 46);
    EXPECT_TRUE(Hilfe(1, 17).contains(QStringLiteral("  von  \r\n"))) << qPrintable(Hilfe(1, 17));
    EXPECT_EQ(E(2, 0).ID, 47);              // began 100 days before the window
    EXPECT_EQ(E(2, 3).ID, 47);
    EXPECT_EQ(Z(2, 0).FillColor, Art2);
    EXPECT_EQ(E(1, 0).ID, 48);              // began before the window, reaches into it
    EXPECT_EQ(Z(1, 0).FillColor, Art2);
    EXPECT_EQ(E(1, 1).ID, 0);

    // The next redraw reports again, once.
    Neuzeichnen();
    EXPECT_EQ(antworten.shown().size(), 2);
}

TEST_F(PlanAbfrage, NeueLangeAufenthalteErscheinenBeimNaechstenNeuzeichnen)
{
    const QDate anfang = AbfrageMaerz(4);
    Eintragen(*db, {1, 1, anfang.addDays(-20), anfang.addDays(2)});
    Neuzeichnen();
    EXPECT_EQ(E(1, 2).ID, 1);

    // A longer stay saved on this connection ...
    Eintragen(*db, {2, 2, anfang.addDays(-400), anfang.addDays(3)});
    Neuzeichnen();
    EXPECT_EQ(E(2, 0).ID, 2);
    EXPECT_EQ(E(2, 3).ID, 2);

    // ... and one saved by another workstation on the central file.
    db::DatabasePtr andere = db::Workspace::instance().openDatabase(satz.pfade.central, Datenbanksatz::Kennwort);
    Eintragen(*andere, {3, 3, anfang.addDays(-900), anfang.addDays(1), 1, false, false, 2, 2});
    Neuzeichnen();
    EXPECT_EQ(E(3, 1).ID, 3);
    EXPECT_TRUE(Hilfe(3, 1).contains(QStringLiteral("  von  Huber\r\n"))) << qPrintable(Hilfe(3, 1));
    // The other workstation renames the guest: the next redraw's help line
    // shows the new name.
    andere->execute(QStringLiteral("UPDATE Address SET LastName = 'Hubertus' WHERE ID = 2"));
    Neuzeichnen();
    EXPECT_TRUE(Hilfe(3, 1).contains(QStringLiteral("  von  Hubertus\r\n"))) << qPrintable(Hilfe(3, 1));
}

TEST_F(PlanAbfrage, WartezeileUndZimmerbemerkung)
{
    // The waiting row's tool tip is the remark stored for its display number.
    EXPECT_EQ(a.raster->lblZimmerNr[4].ToolTipText, "Bemerkung 4");
    // Display numbers are bound, never put into the SQL text.
    EXPECT_EQ(a.plan.ZimmerBemerkungLesen(QStringLiteral("Alm'hütte")), "Bemerkung 3");
    EXPECT_EQ(a.plan.ZimmerBemerkungLesen(QStringLiteral("999")), "");
}

// Where stays overlap, the one drawn last shows: the plan draws them in the
// order of the arrival as stored, as the engine orders its text, then by key.
TEST_F(PlanAbfrage, UeberlappendeAufenthalteInDerReihenfolgeIhrerAnkunft)
{
    // Written in no order; arrivals with and without a time of day, the same
    // arrival under several keys, a long stay (read through the other part
    // of the query).
    const std::vector<std::pair<int, QString>> ankunft = {
        {9, QStringLiteral("2024-03-06")},          {7, QStringLiteral("2024-03-06 08:00:00")},
        {3, QStringLiteral("2024-03-07")},          {5, QStringLiteral("2024-03-06")},
        {8, QStringLiteral("2024-03-06T07:00")},    {2, QStringLiteral("2023-01-01")},
        {6, QStringLiteral("2024-03-05 23:00:00")},
    };
    for (const auto& [id, von] : ankunft)
        db->execute(QStringLiteral("INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, "
                                   "AnzahlGäste, Belegungsart, Gelöscht, Checked) VALUES (?, 1, ?, ?, 1, ?, 2, 1, 0, 0)"),
                    {id, von, AbfrageMaerz(12), QStringLiteral("K%1").arg(id)});
    Neuzeichnen();
    QStringList erwartet;
    for (db::Recordset rs = db->openRecordset(
             QStringLiteral("SELECT ID FROM tblBelegung ORDER BY Von || '', ID"));
         !rs.eof(); rs.moveNext())
        erwartet << rs.field(0).toString();
    EXPECT_EQ(E(1, 4).IDListe, erwartet.join(u','));   // 8 March: every one of them
    EXPECT_EQ(E(1, 4).ID, erwartet.constLast().toInt());
}

// The reader's order is the engine's: texts by the bytes of their UTF-8
// (code points), not by UTF-16 units, then by key.
TEST_F(PlanAbfrage, ReihenfolgeWieDieDatenbankTexteOrdnet)
{
    const QStringList texte = {QStringLiteral("2024-03-06"), QString::fromUtf8("2024-03-06\xEF\xBC\xA1"),
                               QString::fromUtf8("2024-03-06\xF0\x9F\x98\x80"), QStringLiteral("2024-03-06 "),
                               QStringLiteral("2024-03-0"), QString(), QStringLiteral("2024-03-06"),
                               QString::fromUtf8("2024-03-06\xEE\x80\x80"), QStringLiteral("2024-03-06z")};
    db->execute(QStringLiteral("CREATE TEMP TABLE Ankuenfte (ID INTEGER, Text TEXT)"));
    std::vector<PlanReservierung> liste;
    for (int i = 0; i < texte.size(); ++i) {
        const int id = 100 - 7 * i;
        db->execute(QStringLiteral("INSERT INTO Ankuenfte VALUES (?, ?)"), {id, texte[i].isNull() ? QStringLiteral("") : texte[i]});
        PlanReservierung r;
        r.ID = id;
        r.Ankunft = texte[i];
        liste.push_back(r);
    }
    std::vector<qint32> erwartet;
    for (db::Recordset rs = db->openRecordset(QStringLiteral("SELECT ID FROM Ankuenfte ORDER BY Text || '', ID"));
         !rs.eof(); rs.moveNext())
        erwartet.push_back(rs.field(0).toInt());
    ReihenfolgeHerstellen(liste);
    std::vector<qint32> gelesen;
    for (const PlanReservierung& r : liste)
        gelesen.push_back(r.ID);
    EXPECT_EQ(gelesen, erwartet);
}

// What a redraw keeps for the next ones (the rooms' guest counts, the offer
// kind, the longest of the short stays) counts only while nothing was
// written: after a write here or another workstation's commit the redraw
// shows the new state.
TEST_F(PlanAbfrage, GemerktesGiltNurBisZumNaechstenSchreiben)
{
    Eintragen(*db, {1, 1, AbfrageMaerz(5), AbfrageMaerz(8), 1, false, false, 1});  // one guest in a room for two
    Eintragen(*db, {2, 2, AbfrageMaerz(5), AbfrageMaerz(8), 4});                    // an offer
    Neuzeichnen();
    ASSERT_EQ(Z(1, 3).FillColor, Teilbelegt);
    ASSERT_TRUE(E(2, 2).Angebot);
    ASSERT_EQ(E(3, 0).ID, 0);

    db::DatabasePtr haupt = db::Workspace::instance().openDatabase(satz.pfade.main, Datenbanksatz::Kennwort);
    db::DatabasePtr zentral = db::Workspace::instance().openDatabase(satz.pfade.central, Datenbanksatz::Kennwort);
    for (const bool hier : {true, false}) {
        SCOPED_TRACE(hier ? "hier geschrieben" : "von einer anderen Arbeitsstation");
        db::Database& zimmer = hier ? *db : *haupt;
        db::Database& belegung = hier ? *db : *zentral;
        Neuzeichnen();  // the state before the write kept
        zimmer.execute(QStringLiteral("UPDATE tbZimmernummern SET AnzahlGästeDefault = 1 WHERE Zimmernummer = 1"));
        zimmer.execute(QStringLiteral("UPDATE tbBelegArten SET BelegungsArt = 'Tresen2' WHERE BelegungsID = 4"));
        // 20 days, longer than any short stay so far, reaching into the window.
        Eintragen(belegung, {3, 3, AbfrageMaerz(4).addDays(-19), AbfrageMaerz(5), 1});
        Neuzeichnen();
        EXPECT_EQ(Z(1, 3).FillColor, Art1);
        EXPECT_FALSE(E(2, 2).Angebot);
        EXPECT_EQ(E(3, 0).ID, 3);

        zimmer.execute(QStringLiteral("UPDATE tbZimmernummern SET AnzahlGästeDefault = 2 WHERE Zimmernummer = 1"));
        zimmer.execute(QStringLiteral("UPDATE tbBelegArten SET BelegungsArt = 'Angebot' WHERE BelegungsID = 4"));
        belegung.execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = 3"));
        Neuzeichnen();
        EXPECT_EQ(Z(1, 3).FillColor, Teilbelegt);
        EXPECT_TRUE(E(2, 2).Angebot);
        EXPECT_EQ(E(3, 0).ID, 0);
    }
}
