// Cell reset and the marking of single reservations.
#include "PlanFixture.h"

using namespace kv;
using namespace kv::test;

namespace {

// Art1 raised by 60 in each channel, the distance ProgrammFuellen puts in FarbabstandErsterTag,
// and capped at 255: (5, 120, 255) gives (65, 180, 255).
constexpr qint32 Art1ErsteNacht = 0xFFB441;        // (65, 180, 255)
// The same step from Teilbelegt: (255, 165, 0) becomes (255, 225, 60), red already being at its
// limit.
constexpr qint32 TeilbelegtErsteNacht = 0x3CE1FF;  // (255, 225, 60)

// Builds a firm reservation. Tests set Geloescht, Checked or Diff afterwards where they need them.
// The art argument picks the colour from Belegungsfarben, which the fixture fills with the kinds 0
// to 8.
PlanReservierung Res(int id, int zimmer, QDate von, QDate bis, int art = 1)
{
    PlanReservierung r;
    r.ID = id;
    r.Zimmernummer = zimmer;
    r.Von = von;
    r.Bis = bis;
    r.BelegungsID = art;
    r.GastID = 1000 + id;
    r.Nachname = QStringLiteral("Gast %1").arg(id);
    r.Kuerzel = QStringLiteral("K%1").arg(id);
    r.AnzahlGaeste = 2;
    return r;
}

QDate MarkierMaerz(int tag) { return QDate(2024, 3, tag); }

// Runs against a real grid of three rooms and a waiting row. Column c stands for the night that
// ends on 4 March + c days, so an arrival on 8 March starts in column 5 and a departure on 12
// March ends in column 8.
class PlanMarkieren : public testing::Test {
protected:
    void SetUp() override
    {
        // Resets the program-wide state, so settings changed by one test do not reach the next. It
        // has to run before Bauen, which reads room count, days and row height from that state.
        ProgrammFuellen(3, 35, 10, 320);
        a.Bauen();
    }
    // Rows count from 1 and columns from 0. With 35 days a row, Z(2, 0) is element 35.
    const plan::Rechteck& Z(int zeile, int spalte) const { return a.raster->Tag1[std::size_t(a.Zelle(zeile, spalte))]; }
    const ZellenEintrag& E(int zeile, int spalte) const
    {
        return a.raster->ZellenListe[std::size_t(a.Zelle(zeile, spalte))];
    }
    PlanAufbau a;
};

} // namespace

TEST_F(PlanMarkieren, ZuruecksetzenFaerbtWochenendenUndLeertDieZellen)
{
    // Fills columns 5 to 8 of row 1, so that the reset below has something to clear.
    a.plan.subMarkieren(Res(5, 1, MarkierMaerz(8), MarkierMaerz(12)));
    a.plan.subMarkierenWochenenden();
    // The window starts on Monday 4 March: column 5 is Saturday 9 March (the
    // night from Friday), column 6 Sunday.
    for (int zeile : {1, 3, 4}) {
        EXPECT_EQ(Z(zeile, 0).FillColor, Frei);
        EXPECT_EQ(Z(zeile, 5).FillColor, Samstag);
        EXPECT_EQ(Z(zeile, 6).FillColor, Sonntag);
        EXPECT_EQ(Z(zeile, 12).FillColor, Samstag);
        EXPECT_EQ(E(zeile, 5).Datum, "09.03.24");
        EXPECT_EQ(E(zeile, 5).Zeile, zeile);
    }
    EXPECT_EQ(E(1, 5).ID, 0);
    EXPECT_EQ(E(1, 5).Von, "");
    EXPECT_EQ(E(1, 5).IDListe, "");
}

TEST_F(PlanMarkieren, WechseltagTeiltKeineZelle)
{
    // The nights of 6 to 9 March take columns 3 to 5, and the next stay starts in column 6. The
    // shared day 9 March therefore puts both guests in neighbouring cells, not in one.
    a.plan.subMarkieren(Res(5, 2, MarkierMaerz(6), MarkierMaerz(9)));
    a.plan.subMarkieren(Res(8, 2, MarkierMaerz(9), MarkierMaerz(12)));
    const int erwartet[] = {0, 0, 0, 5, 5, 5, 8, 8, 8, 0};
    for (int c = 0; c < 10; ++c) {
        EXPECT_EQ(E(2, c).ID, erwartet[c]) << c;
        // For firm reservations the list stays empty while a cell holds just one; waiting ones are
        // listed even when alone.
        EXPECT_EQ(E(2, c).IDListe, "") << c;
    }
    // Each arrival night in the first-night shade, the other nights in the
    // kind's colour.
    EXPECT_EQ(Z(2, 3).FillColor, Art1ErsteNacht);
    EXPECT_EQ(Z(2, 4).FillColor, Art1);
    EXPECT_EQ(Z(2, 5).FillColor, Art1);
    EXPECT_EQ(Z(2, 6).FillColor, Art1ErsteNacht);
    EXPECT_EQ(Z(2, 9).FillColor, Frei);
    EXPECT_EQ(E(2, 6).Von, "09.03.2024");
    EXPECT_EQ(E(2, 6).Bis, "12.03.2024");
    EXPECT_EQ(E(2, 6).Nachname, "Gast 8");
    EXPECT_EQ(E(2, 6).Kuerzel, "K8");
    EXPECT_EQ(E(2, 6).GastID, 1008);
}

TEST_F(PlanMarkieren, UeberschneidungenFuehrenAlleIDsInDerZelle)
{
    // Two waiting reservations of different rooms share the waiting row.
    PlanReservierung w17 = Res(17, 1, MarkierMaerz(5), MarkierMaerz(8));
    PlanReservierung w23 = Res(23, 2, MarkierMaerz(6), MarkierMaerz(10));
    // Geloescht sends a reservation to the waiting row, here row 4, whatever its room number. The
    // first covers columns 2 to 4, the second 3 to 6, so they overlap in columns 3 and 4.
    w17.Geloescht = w23.Geloescht = true;
    a.plan.subMarkieren(w17);
    a.plan.subMarkieren(w23);
    EXPECT_EQ(E(4, 2).IDListe, "17");  // alone, still listed
    EXPECT_EQ(E(4, 3).IDListe, "17,23");
    EXPECT_EQ(E(4, 4).IDListe, "17,23");
    // ID holds the reservation drawn last, while IDListe keeps all of them in drawing order.
    EXPECT_EQ(E(4, 4).ID, 23);
    EXPECT_EQ(E(4, 5).IDListe, "23");
    EXPECT_TRUE(E(4, 3).Angebot);
    EXPECT_TRUE(E(4, 3).Geloescht);
    EXPECT_EQ(E(1, 3).ID, 0);  // not in their rooms' rows

    // Three firm reservations overlapping in one room: the last drawn decides.
    PlanReservierung r31 = Res(31, 1, MarkierMaerz(5), MarkierMaerz(7), 2);
    a.plan.subMarkieren(Res(17, 1, MarkierMaerz(5), MarkierMaerz(7)));
    a.plan.subMarkieren(Res(23, 1, MarkierMaerz(5), MarkierMaerz(7)));
    a.plan.subMarkieren(r31);
    EXPECT_EQ(E(1, 2).IDListe, "17,23,31");
    EXPECT_EQ(E(1, 2).ID, 31);
    // Column 3 is the second night, so it shows the plain colour of kind 2 and not the first-night
    // shade.
    EXPECT_EQ(Z(1, 3).FillColor, Art2);
    EXPECT_FALSE(E(1, 2).Angebot);
}

TEST_F(PlanMarkieren, EingechecktGepunktetBisZumNaechstenZuruecksetzen)
{
    // Three nights from the first window day fill columns 1 to 3; column 4 is the first free cell
    // and keeps its solid border.
    PlanReservierung r = Res(4, 3, MarkierMaerz(4), MarkierMaerz(7));
    r.Checked = true;
    a.plan.subMarkieren(r);
    for (int c = 1; c <= 3; ++c)
        EXPECT_EQ(Z(3, c).BorderStyle, plan::Randstil::Gepunktet) << c;
    EXPECT_EQ(Z(3, 4).BorderStyle, plan::Randstil::Durchgezogen);
    EXPECT_TRUE(E(3, 2).Checked);
    a.plan.subMarkierenWochenenden();
    EXPECT_EQ(Z(3, 2).BorderStyle, plan::Randstil::Durchgezogen);
}

TEST_F(PlanMarkieren, TeilbelegtFaerbtNachGaestezahl)
{
    // The partly occupied colour needs both the setting and a Diff of 1; with either one lacking,
    // the kind's own colours apply.
    struct Fall {
        bool vorhanden;
        double diff;
        qint32 erste, weitere;
    };
    const Fall faelle[] = {
        {true, 1, TeilbelegtErsteNacht, Teilbelegt},
        {true, 0, Art1ErsteNacht, Art1},
        {false, 1, Art1ErsteNacht, Art1},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(testing::Message() << f.vorhanden << " " << f.diff);
        Prog().TeilbelegtVorhanden = f.vorhanden;
        Prog().TeilbelegtFarbe = Teilbelegt;
        PlanReservierung r = Res(9, 1, MarkierMaerz(11), MarkierMaerz(14));
        r.Diff = f.diff;
        // Clears the previous case, which occupies the same cells 8 to 10.
        a.plan.subMarkierenWochenenden();
        a.plan.subMarkieren(r);
        EXPECT_EQ(Z(1, 8).FillColor, f.erste);
        EXPECT_EQ(Z(1, 9).FillColor, f.weitere);
    }
    // A partly occupied room is shown so whatever the kind, even one without
    // a colour of its own.
    Prog().TeilbelegtVorhanden = true;
    // Kind 9 lies past the nine colours, indexes 0 to 8. With the partly occupied colour in force
    // it must still draw without an error.
    PlanReservierung r = Res(10, 2, MarkierMaerz(11), MarkierMaerz(13), 9);
    r.Diff = 1;
    EXPECT_NO_THROW(a.plan.subMarkieren(r));
    EXPECT_EQ(Z(2, 9).FillColor, Teilbelegt);
}

TEST_F(PlanMarkieren, FensterraenderUndNichtGezeichnetes)
{
    struct Fall {
        const char* was;
        QDate von, bis;
        int erste, letzte;   // columns drawn, erste > letzte: none
        bool ersteNacht;
    };
    const QDate anfang = MarkierMaerz(4);
    // Column 0 is the night before the window's first day. An arrival on 3 March starts there and
    // still gets the plain colour; one on 4 March starts in column 1 with the first-night shade.
    // The last column, 34, ends on 7 April, so an arrival on that day would need column 35 and
    // nothing is drawn.
    const Fall faelle[] = {
        {"began before the window", MarkierMaerz(1), MarkierMaerz(7), 0, 3, false},
        {"arrived the day before", MarkierMaerz(3), MarkierMaerz(5), 0, 1, false},
        {"arrives on the first day", anfang, MarkierMaerz(6), 1, 2, true},
        {"departs after the window", QDate(2024, 4, 3), QDate(2024, 4, 20), 31, 34, true},
        {"arrives on the last day", anfang.addDays(34), QDate(2024, 4, 20), 1, 0, false},
        {"ended five days before", QDate(2024, 2, 20), QDate(2024, 2, 28), 1, 0, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        a.plan.subMarkierenWochenenden();
        a.plan.subMarkieren(Res(3, 2, f.von, f.bis));
        // Goes through the whole row, so a cell drawn outside the expected range fails as well.
        for (int c = 0; c < 35; ++c)
            EXPECT_EQ(E(2, c).ID, (c >= f.erste && c <= f.letzte) ? 3 : 0) << c;
        if (f.erste <= f.letzte) {
            EXPECT_EQ(Z(2, f.erste).FillColor, f.ersteNacht ? Art1ErsteNacht : Art1);
        }
    }

    // A room above the managed rooms is not drawn; a kind without a colour
    // is an error that leaves every cell as it was.
    a.plan.subMarkierenWochenenden();
    // With three rooms, number 4 would fall on the waiting row. Column 3 lies within the stay and
    // must stay empty.
    a.plan.subMarkieren(Res(6, 4, MarkierMaerz(5), MarkierMaerz(9)));
    EXPECT_EQ(E(4, 3).ID, 0);
    try {
        a.plan.subMarkieren(Res(7, 1, MarkierMaerz(5), MarkierMaerz(9), 9));
        ADD_FAILURE() << "kind 9 drawn";
    } catch (const PlanFehler& f) {
        EXPECT_EQ(f.Beschreibung, "Index außerhalb des gültigen Bereichs");
    }
    // Column 2 would be the arrival night. Finding it untouched shows that the error comes before
    // the first cell is written.
    EXPECT_EQ(E(1, 2).ID, 0);
    EXPECT_EQ(Z(1, 2).FillColor, Frei);
}
