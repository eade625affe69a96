// The plan painted offscreen over a small sample guest house: what the user
// sees of the cells, and a picture for looking at (set KV_PLAN_BILD to a PNG
// path to keep it).
#include "PlanFixture.h"

#include "platform/Colour.h"
#include "platform/Fonts.h"

#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QPaintEvent>
#include <QPainter>
#include <QPen>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QToolTip>
#include <QPixmap>
#include <functional>
#include <iterator>
#include <vector>

using namespace kv;
using namespace kv::test;

namespace {

// Month marker colours and day-line colours of the plan's header.
constexpr qint32 Monatsfarbe[12] = {0xC0C0FF, 0xC0FFFF, 0xC0FFC0, 0xFFFFC0, 0xFFC0C0, 0xFFC0FF,
                                    0xD2D200, 0x00FFFF, 0x00FF00, 0xFFFF00, 0xFF8080, 0xFF00FF};
constexpr qint32 LinieHeute = 0xFFFFFF;
constexpr qint32 LinieSonntag = 0x80FFFF;

// Day numbers, month markers and the coloured day lines of the window, as
// the plan's redraw writes them; enough to look at the grid in its frame.
void KopfZeichnen(PlanRaster& r, const QDate& anfang, int tage, const QDate& heute)
{
    for (int j = 0; j < tage; ++j) {
        const QDate d = anfang.addDays(j);
        for (auto* set : {&r.lblTagOben, &r.lblTagUnten}) {
            (*set)[std::size_t(j)].Caption = d.toString(QStringLiteral("dd"));
            (*set)[std::size_t(j)].Visible = true;
        }
        r.shMonate[std::size_t(j)].FillColor = Monatsfarbe[d.month() - 1];
        r.shMonate[std::size_t(j)].Visible = true;
        if (d.dayOfWeek() == 7) {
            r.linTag[std::size_t(j)].BorderColor = LinieSonntag;
            r.linTag[std::size_t(j + 1)].BorderColor = LinieSonntag;
        }
    }
    // The day at offset `tage` has a line but no column.
    r.shMonate[std::size_t(tage)].Visible = false;
    // Separator lines below every fifth row.
    for (int i = 1; i <= Prog().ZimmerSichtbar / 5; ++i) {
        plan::Linie& l = PlanRaster::Laden(r.linTeilung, std::size_t(i), 1);
        l.X1 = r.lblZimmerNr[1].Left;
        l.X2 = r.Line1.X2;
        l.Y1 = l.Y2 = r.lblZimmerNr[std::size_t(5 * i)].Top + Prog().Kastenhoehe - 60;
        l.Visible = true;
    }
    const qint64 t = anfang.daysTo(heute);
    for (qint64 j : {t, t + 1})
        if (j >= 0 && j <= tage)
            r.linTag[std::size_t(j)].BorderColor = LinieHeute;
    static const char* const monate[] = {"Januar", "Februar", "März", "April", "Mai", "Juni", "Juli",
                                         "August", "September", "Oktober", "November", "Dezember"};
    plan::Beschriftung& monat = r.lbMonat[0];
    monat.Caption = QString::fromUtf8(monate[anfang.month() - 1]);
    r.shMonate[0].Left = r.lblTagOben[0].Left;
    monat.Top = r.shMonate[0].Top - 40;
    monat.Left = r.shMonate[0].Left;
    monat.Visible = true;
}

struct Gasthaus {
    Datenbanksatz satz;
    db::DatabasePtr db = satz.link;
    QDate heute;

    explicit Gasthaus(const QDate& heute_) : heute(heute_)
    {
        const char* const zimmer[] = {"EZ 1", "EZ 2", "DZ 3", "DZ 4", "DZ 5", "DZ 6",
                                      "DZ 7", "Suite 8", "Fewo 9", "Fewo 10", "Warteposition"};
        for (int i = 0; i < 11; ++i)
            db->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, "
                                       "AnzahlGästeDefault, Zusatz1) VALUES (?, ?, ?, ?)"),
                        {i + 1, QString::fromUtf8(zimmer[i]), i < 2 ? 1 : 2,
                         i % 3 == 2 ? QVariant(1) : QVariant()});
        const char* const arten[] = {"frei", "Privat", "Firma", "Reisebüro", "Angebot", "teilbelegt"};
        for (int i = 0; i < 6; ++i)
            db->execute(QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                        {i, QString::fromUtf8(arten[i])});
        const char* const gaeste[][2] = {{"Anna", "Berg"}, {"Jonas", "Keller"}, {"Maria", "Vogt"},
                                         {"Peter", "Wolf"}, {"", "Hansen GmbH"}, {"Lea", "Brandt"}};
        for (int i = 0; i < 6; ++i)
            db->execute(QStringLiteral("INSERT INTO Address (ID, FirstName, LastName) VALUES (?, ?, ?)"),
                        {i + 1, QString::fromUtf8(gaeste[i][0]), QString::fromUtf8(gaeste[i][1])});

        // Stays of one to nine nights with short gaps, in every room; the
        // stays around today are checked in.
        quint32 zufall = 20241214;
        auto naechste = [&](int bis) {
            zufall = zufall * 1664525u + 1013904223u;
            return int((zufall >> 8) % quint32(bis));
        };
        int id = 1;
        for (int raum = 1; raum <= 10; ++raum) {
            QDate von = heute.addDays(-6 - naechste(5));
            while (von < heute.addDays(40)) {
                const QDate bis = von.addDays(1 + naechste(raum >= 9 ? 9 : 5));
                const int art = naechste(10) < 6 ? 1 : naechste(3) == 0 ? 3 : 2;
                const int personen = raum <= 2 ? 1 : (naechste(6) == 0 ? 1 : 2);
                Buchen(id++, raum, von, bis, von <= heute && bis > heute ? art : (naechste(8) == 0 ? 4 : art),
                       false, von <= heute && bis > heute, personen, 1 + naechste(6));
                von = bis.addDays(naechste(3) == 0 ? 0 : 1 + naechste(4));
            }
        }
        Buchen(900, 3, heute.addDays(4), heute.addDays(9), 4, true, false, 2, 3);
        Buchen(901, 7, heute.addDays(6), heute.addDays(8), 1, true, false, 2, 4);

        // The program on it, its window from two days before today.
        ProgrammFuellen(10, 35, 10, 320);
        Prog().DBBelegung = db;
        Prog().PlanAnfang = QDateTime(heute.addDays(-2), QTime(9, 15));
    }

    void Buchen(int id, int raum, QDate von, QDate bis, int art, bool wartend, bool checked,
                int personen, int gast)
    {
        db->execute(QStringLiteral(
                        "INSERT INTO tblBelegung (ID, Zimmernummer, Von, Bis, GastID, Kürzel, AnzahlGäste, "
                        "Belegungsart, Gelöscht, Checked) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                    {id, raum, von, bis, gast, QStringLiteral("R%1").arg(id), personen, art, wartend, checked});
    }
};

// Every caption of the plan hidden, so that a picture shows lines and cells
// alone.
void BeschriftungenVerbergen(PlanRaster& r)
{
    for (auto* set : {&r.lblTagOben, &r.lblTagUnten, &r.lblZimmerNr, &r.txtSpalte1, &r.txtSpalte2, &r.lbMonat,
                      &r.lblMonday})
        for (plan::Beschriftung& b : *set)
            b.Visible = false;
}

// A cell of the picture tests' grid on day tag and row zeile, placed as
// the plan places them (18.4 pixels wide, 18 apart: some neighbours overlap
// by a column), its fill varied by its place (one of them the frame
// colour), framed in the free colour, dotted or drawn through.
plan::Rechteck GitterZelle(int tag, int zeile, bool gepunktet)
{
    static const qint32 fuellungen[] = {0x00A5FF, Frei, 0x7FD3FF, 0x7FD3FF, 0x000000, 0xFFFFFF};
    plan::Rechteck z;
    z.Geladen = z.Visible = true;
    z.Left = 1210 + 270.0 * tag;
    z.Top = 300 + 320.0 * zeile;
    z.Width = 276;
    z.Height = 260;
    z.BorderColor = Frei;
    z.FillColor = fuellungen[(tag + zeile) % 6];
    z.BorderStyle = gepunktet ? plan::Randstil::Gepunktet : plan::Randstil::Durchgezogen;
    return z;
}

// Every cell framed on its own in the free colour (dotted or drawn
// through), as the reference the plan's composed cells must equal.
void EinzelnGerahmtMalen(QPainter& p, PlanRaster& r)
{
    const QColor rahmen = colorFromBgr(std::uint32_t(Frei));
    for (const plan::Rechteck& z : r.Tag1) {
        const QRect px = r.pixel(z.Left, z.Top, z.Width, z.Height);
        const QColor fuellung = colorFromBgr(std::uint32_t(z.FillColor));
        if (z.BorderStyle == plan::Randstil::Gepunktet) {
            p.fillRect(px, fuellung);
            p.setPen(QPen(rahmen, 1, Qt::DotLine));
            p.setBrush(Qt::NoBrush);
            p.drawRect(px.adjusted(0, 0, -1, -1));
        } else {
            p.fillRect(px, rahmen);
            p.fillRect(px.adjusted(1, 1, -1, -1), fuellung);
        }
    }
}

} // namespace

TEST(PlanBild, ZelleZeigtIhreFarbeUndDasBildWirdGespeichert)
{
    const QDate heute(2024, 7, 10);
    Gasthaus haus(heute);
    Programmzustand& P = Prog();
    P.Belegungsfarben[5] = 0x7FD3FF;
    P.TeilbelegtVorhanden = true;
    P.TeilbelegtFarbe = 0x7FD3FF;
    const char* const zimmer[] = {"EZ 1", "EZ 2", "DZ 3", "DZ 4", "DZ 5", "DZ 6",
                                  "DZ 7", "Suite 8", "Fewo 9", "Fewo 10", "Warteposition"};
    for (std::size_t i = 0; i < 11; ++i) {
        P.ZimmerListe[i].NeueNummer = QString::fromUtf8(zimmer[i]);
        P.ZimmerListe[i].Zusatz1Beschriftung = i % 3 == 2 ? QStringLiteral("B") : QString();
        P.ZimmerListe[i].Zusatz1Farbe = i % 3 == 2 ? 0x80FF80 : plan::SystemfarbeMenue;
        P.ZimmerListe[i].Zusatz1Bedeutung = i % 3 == 2 ? QStringLiteral("Balkon") : QString();
    }

    PlanAufbau a;
    a.Bauen(1);
    a.plan.subReservierungen(P.PlanAnfang.date(), P.PlanTage);
    PlanRaster& r = *a.raster;
    KopfZeichnen(r, P.PlanAnfang.date(), P.PlanTage, heute);

    const QRect flaeche = r.pixel(0, 0, r.Line1.X2 + 400, r.lblTagUnten[0].Top + 400);
    r.resize(flaeche.size());
    const QImage bild = r.grab().toImage();

    // A night in the middle of a stay shows its kind's colour (or the partly
    // occupied colour) with the border of its state.
    int geprueft = 0;
    for (int k = 0; k < P.PlanTage * 10; ++k) {
        const ZellenEintrag& e = r.ZellenListe[std::size_t(k)];
        const plan::Rechteck& z = r.Tag1[std::size_t(k)];
        if (e.ID == 0 || k % P.PlanTage == 0 || r.ZellenListe[std::size_t(k - 1)].ID != e.ID)
            continue;
        const QRect px = r.pixel(z.Left, z.Top, z.Width, z.Height);
        EXPECT_EQ(bild.pixelColor(px.center()), colorFromBgr(std::uint32_t(z.FillColor))) << k;
        const QColor rand = bild.pixelColor(px.left() + 4, px.top());
        if (e.Checked) {
            EXPECT_TRUE(rand == colorFromBgr(Frei) || rand == colorFromBgr(std::uint32_t(z.FillColor))) << k;
        } else {
            EXPECT_EQ(rand, colorFromBgr(Frei)) << k;
        }
        ++geprueft;
    }
    EXPECT_GT(geprueft, 100);
    // A free Saturday cell and the room label are painted too.
    const QRect frei = r.pixel(r.Tag1[0].Left, r.Tag1[0].Top, 1, 1);
    EXPECT_NE(bild.pixelColor(frei.topLeft() + QPoint(2, 2)), r.palette().color(QPalette::Window));

    const QByteArray ziel = qgetenv("KV_PLAN_BILD");
    if (!ziel.isEmpty()) {
        EXPECT_TRUE(bild.save(QString::fromLocal8Bit(ziel), "PNG"));
    }

    haus.db.reset();
}

// After the window moves on, only what the plan's elements cover is painted
// again: a control on the widget outside them is not, nor a scroll bar over
// the cells, and the screen shows exactly the picture of the whole widget
// painted anew.
TEST(PlanBild, NeuzeichnenMaltNurDenPlanUndGleichtDemGanzenBild)
{
    const QDate heute(2024, 7, 10);
    Gasthaus haus(heute);
    Programmzustand& P = Prog();
    PlanAufbau a;
    a.Bauen(1);
    PlanRaster& r = *a.raster;
    a.plan.subReservierungen(P.PlanAnfang.date(), P.PlanTage);
    KopfZeichnen(r, P.PlanAnfang.date(), P.PlanTage, heute);

    const QRect flaeche = r.pixel(0, 0, r.Line1.X2 + 400, r.lblTagUnten[0].Top + 1700);
    r.resize(flaeche.size());
    QPushButton knopf(QStringLiteral("Neu"), &r);
    knopf.setGeometry(r.pixel(2000, r.lblTagUnten[0].Top + 1100, 1200, 400));
    QScrollBar leiste(Qt::Vertical, &r);
    leiste.setGeometry(r.pixel(r.Tag1[5].Left + 100, r.Tag1[0].Top, 255, 2000));
    int knopfGemalt = 0, leisteGemalt = 0;
    struct Zaehler : QObject {
        int* n;
        explicit Zaehler(int* z) : n(z) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                ++*n;
            return false;
        }
    } zaehler(&knopfGemalt), leistenZaehler(&leisteGemalt);
    knopf.installEventFilter(&zaehler);
    leiste.installEventFilter(&leistenZaehler);
    r.show();
    for (int runde = 0; runde < 50 && (knopfGemalt == 0 || leisteGemalt == 0); ++runde)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_GT(knopfGemalt, 0);
    ASSERT_GT(leisteGemalt, 0);

    // A week on with the floating label shown, then a week on with it hidden.
    for (int schritt = 1; schritt <= 2; ++schritt) {
        knopfGemalt = 0;
        leisteGemalt = 0;
        const QDate anfang = P.PlanAnfang.date().addDays(7);
        P.PlanAnfang = QDateTime(anfang, QTime(9, 15));
        r.lblKuerzel.Caption = QStringLiteral("Eine lange schwebende Beschriftung");
        // Below the grid, where nothing else of the plan lies.
        r.lblKuerzel.Left = r.Tag1[3].Left;
        r.lblKuerzel.Top = r.lblTagUnten[0].Top + 400;
        r.lblKuerzel.Visible = schritt == 1;
        a.plan.subReservierungen(anfang, P.PlanTage);
        KopfZeichnen(r, anfang, P.PlanTage, heute);
        r.Neuzeichnen();
        QApplication::processEvents();
        EXPECT_EQ(knopfGemalt, 0) << schritt;
        EXPECT_EQ(leisteGemalt, 0) << schritt;
        const QImage schirm = r.screen()->grabWindow(r.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage ganz = r.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(schirm.size(), ganz.size());
        EXPECT_TRUE(schirm == ganz) << schritt;
    }
    haus.db.reset();
}

// A redraw that changes little (another workstation's stay a night longer,
// the floating label shown or hidden) paints only what changed, nothing
// when nothing did; and after every step, one that changes everything and
// one after a part was repainted on its own among them, the screen shows
// exactly the picture of the whole widget painted anew.
TEST(PlanBild, NeuzeichnenMaltNurWasSichGeaendertHat)
{
    const QDate heute(2024, 7, 10);
    Gasthaus haus(heute);
    Programmzustand& P = Prog();
    PlanAufbau a;
    a.Bauen(1);
    PlanRaster& r = *a.raster;
    // As the plan's redraw does it: the cells' reset, their marking and the
    // header ask for one repaint.
    const auto zeichnen = [&] {
        const PlanRaster::Sammlung einmal(r);
        a.plan.subReservierungen(P.PlanAnfang.date(), P.PlanTage);
        KopfZeichnen(r, P.PlanAnfang.date(), P.PlanTage, heute);
        r.Neuzeichnen();
    };
    zeichnen();
    r.resize(r.pixel(0, 0, r.Line1.X2 + 400, r.lblTagUnten[0].Top + 1700).size());
    struct Maler : QObject {
        QRegion gemalt;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Paint)
                gemalt += static_cast<QPaintEvent*>(e)->region();
            return false;
        }
    } maler;
    r.installEventFilter(&maler);
    r.show();
    for (int runde = 0; runde < 50 && maler.gemalt.isEmpty(); ++runde)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    ASSERT_FALSE(maler.gemalt.isEmpty());

    const auto zeile = [&](int z) {
        const plan::Rechteck& erste = r.Tag1[std::size_t(a.Zelle(z, 0))];
        const plan::Rechteck& letzte = r.Tag1[std::size_t(a.Zelle(z, P.PlanTage - 1))];
        return r.pixel(erste.Left, erste.Top, letzte.Left + letzte.Width - erste.Left, erste.Height)
            .adjusted(-1, -1, 1, 1);
    };
    // A stay whose next night is free and in the window, and its row.
    int verlaengerteZeile = 0;
    qint32 verlaengert = 0;
    for (int z = 1; z <= 10 && !verlaengert; ++z)
        for (int t = 0; t + 1 < P.PlanTage - 1 && !verlaengert; ++t) {
            const ZellenEintrag& e = r.ZellenListe[std::size_t(a.Zelle(z, t))];
            if (e.ID > 0 && r.ZellenListe[std::size_t(a.Zelle(z, t + 1))].ID == 0) {
                verlaengert = e.ID;
                verlaengerteZeile = z;
            }
        }
    ASSERT_GT(verlaengert, 0);
    plan::Rechteck& zelle = r.Tag1[std::size_t(a.Zelle(5, 10))];
    const qint32 farbe = zelle.FillColor;

    struct Schritt {
        const char* was;
        std::function<void()> tun;
        std::function<void(const QRegion&)> gemalt;
    };
    const std::vector<Schritt> schritte = {
        {"nichts geändert", zeichnen, [](const QRegion& g) { EXPECT_TRUE(g.isEmpty()); }},
        {"eine Nacht mehr von einem anderen Arbeitsplatz",
         [&] {
             db::DatabasePtr andere =
                 db::Workspace::instance().openDatabase(haus.satz.pfade.central, Datenbanksatz::Kennwort);
             const QDate bis =
                 andere->scalar(QStringLiteral("SELECT Bis FROM tblBelegung WHERE ID = ?"), {verlaengert}).toDate();
             andere->execute(QStringLiteral("UPDATE tblBelegung SET Bis = ? WHERE ID = ?"),
                             {bis.addDays(1), verlaengert});
             zeichnen();
         },
         [&](const QRegion& g) {
             EXPECT_FALSE(g.isEmpty());
             EXPECT_TRUE(zeile(verlaengerteZeile).contains(g.boundingRect()));
         }},
        {"schwebende Beschriftung gezeigt",
         [&] {
             r.lblKuerzel.Caption = QStringLiteral("R17 Berg");
             r.lblKuerzel.Left = r.Tag1[std::size_t(a.Zelle(2, 4))].Left;
             r.lblKuerzel.Top = r.Tag1[std::size_t(a.Zelle(2, 4))].Top;
             r.lblKuerzel.Visible = true;
             r.Neuzeichnen();
         },
         [&](const QRegion& g) {
             EXPECT_FALSE(g.isEmpty());
             EXPECT_FALSE(g.intersects(zeile(8)));
         }},
        {"schwebende Beschriftung verborgen", [&] { r.KuerzelVerbergen(); },
         [&](const QRegion& g) {
             EXPECT_FALSE(g.isEmpty());
             EXPECT_FALSE(g.intersects(zeile(8)));
         }},
        {"ein Teil für sich gemalt, dann wieder wie zuvor",
         [&] {
             zelle.FillColor = 0x123456;
             r.Neuzeichnen(r.pixel(zelle.Left, zelle.Top, zelle.Width, zelle.Height));
             QApplication::processEvents();
             zelle.FillColor = farbe;
             r.Neuzeichnen();
         },
         nullptr},
        {"längere Beschriftungen, eine Trennlinie weniger",
         [&] {
             r.txtSpalte1[3].Caption = QStringLiteral("Eine viel längere Beschriftung");
             r.txtSpalte1[3].Visible = true;
             r.lbMonat[0].Caption = QStringLiteral("Juli 2024");
             ASSERT_TRUE(r.linTeilung.back().Visible);
             r.linTeilung.pop_back();
             r.Neuzeichnen();
         },
         nullptr},
        {"eine Woche weiter",
         [&] {
             P.PlanAnfang = P.PlanAnfang.addDays(7);
             zeichnen();
         },
         nullptr},
    };
    for (const Schritt& s : schritte) {
        SCOPED_TRACE(s.was);
        QApplication::processEvents();
        maler.gemalt = QRegion();
        s.tun();
        QApplication::processEvents();
        if (s.gemalt)
            s.gemalt(maler.gemalt);
        const QImage schirm = r.screen()->grabWindow(r.winId()).toImage().convertToFormat(QImage::Format_RGB32);
        const QImage ganz = r.grab().toImage().convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(schirm.size(), ganz.size());
        EXPECT_TRUE(schirm == ganz);
    }
    haus.db.reset();
}

// Redraw requests collected over a step repaint, when the step ends, what
// the elements covered before it and cover after it: the floating label
// moved twice leaves nothing behind at its first place, and the screen
// equals the whole widget painted anew.
TEST(PlanBild, GesammeltesNeuzeichnenLaesstNichtsZurueck)
{
    PlanRaster r;
    r.resize(300, 200);
    r.lblKuerzel.Caption = QStringLiteral("Schwebend");
    r.lblKuerzel.Visible = true;
    const double t = 1.0 / r.pixelProTwip();
    auto setzen = [&](int x, int y) {
        r.lblKuerzel.Left = x * t;
        r.lblKuerzel.Top = y * t;
        r.Neuzeichnen();
    };
    setzen(20, 150);
    r.show();
    for (int runde = 0; runde < 20; ++runde)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    {
        const PlanRaster::Sammlung schritt(r);
        setzen(150, 160);
        setzen(200, 10);
    }
    QApplication::processEvents();
    const QImage schirm = r.screen()->grabWindow(r.winId()).toImage().convertToFormat(QImage::Format_RGB32);
    const QImage ganz = r.grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(schirm.size(), ganz.size());
    EXPECT_TRUE(schirm == ganz);
}

// The plan's lines (day lines, frame and separator lines) show the pixels a
// line of one pixel's width shows: from either end, of one pixel and of
// many, along a row and along a column; a slanted one as ever.
TEST(PlanBild, LinienZeigenDiePixelEinerLinie)
{
    PlanRaster r;
    r.resize(200, 120);
    BeschriftungenVerbergen(r);
    for (auto* set : {&r.shMonate, &r.Tag1})
        for (plan::Rechteck& z : *set)
            z.Visible = false;
    const double t = 1.0 / r.pixelProTwip();  // one pixel in twips
    struct Strecke {
        QPoint a, b;
    };
    const Strecke strecken[] = {{{10, 5}, {10, 60}},  {{20, 60}, {20, 5}},   {{5, 70}, {150, 70}},
                                {{150, 80}, {5, 80}}, {{30, 90}, {30, 90}},   {{40, 100}, {41, 100}},
                                {{60, 5}, {120, 50}}};
    const qint32 farben[] = {0x0000FF, 0x00FF00, 0xFF0000, 0x808080, 0x000000, 0xFFFFFF, 0x404040};
    PlanRaster::Laden(r.linTag, 1);
    PlanRaster::Laden(r.linTag, 2);
    plan::Linie* linien[] = {&r.linTag[0], &r.linTag[1], &r.Line1, &r.Line2, &r.Line3, &r.linTag[2],
                             &r.linTeilung[1]};
    QImage soll(r.size(), QImage::Format_RGB32);
    soll.fill(r.palette().color(QPalette::Window));
    QPainter p(&soll);
    for (std::size_t i = 0; i < std::size(strecken); ++i) {
        plan::Linie& l = *linien[i];
        l.Visible = true;
        l.X1 = strecken[i].a.x() * t;
        l.Y1 = strecken[i].a.y() * t;
        l.X2 = strecken[i].b.x() * t;
        l.Y2 = strecken[i].b.y() * t;
        l.BorderColor = farben[i];
        p.setPen(QPen(colorFromBgr(std::uint32_t(farben[i])), 1));
        p.drawLine(strecken[i].a, strecken[i].b);
    }
    p.end();
    QImage ist(r.size(), QImage::Format_RGB32);
    r.render(&ist);
    EXPECT_TRUE(ist == soll);
}

// A day line lies under the cells: it shows above them, in the gaps between
// the rows and where a cell is drawn without a frame (not at all), and the
// cells drawn over it show whole.
TEST(PlanBild, TageslinieZeigtSichNebenDenZellen)
{
    PlanRaster r;
    r.resize(120, 110);
    BeschriftungenVerbergen(r);
    for (plan::Rechteck& m : r.shMonate)
        m.Visible = false;
    for (plan::Linie* l : {&r.Line1, &r.Line2, &r.Line3, &r.linTeilung[1]})
        l->Visible = false;
    const double t = 1.0 / r.pixelProTwip();  // one pixel in twips
    QImage soll(r.size(), QImage::Format_RGB32);
    soll.fill(r.palette().color(QPalette::Window));
    QPainter p(&soll);
    // Lines at x 20 (through every row) and x 60 (beside the cells), 5 .. 100.
    const int spalten[] = {20, 60};
    for (std::size_t j = 0; j < std::size(spalten); ++j) {
        plan::Linie& l = PlanRaster::Laden(r.linTag, j);
        l.Visible = true;
        l.X1 = l.X2 = spalten[j] * t;
        l.Y1 = 5 * t;
        l.Y2 = 100 * t;
        l.BorderColor = 0x00FF00;
        p.fillRect(QRect(spalten[j], 5, 1, 96), colorFromBgr(0x00FF00));
    }
    // Rows 20 .. 39, 44 .. 63 (a gap of four pixels) and 70 .. 89 without a
    // frame; the second row's cell dotted.
    const struct {
        int oben;
        bool rahmen;
        plan::Randstil stil;
    } zeilen[] = {{20, true, plan::Randstil::Durchgezogen}, {44, true, plan::Randstil::Gepunktet},
                  {70, false, plan::Randstil::Durchgezogen}};
    r.Tag1.resize(std::size(zeilen));
    for (std::size_t k = 0; k < std::size(zeilen); ++k) {
        plan::Rechteck& z = r.Tag1[k];
        z.Geladen = z.Visible = true;
        z.Left = 10 * t;
        z.Top = zeilen[k].oben * t;
        z.Width = 41 * t;
        z.Height = 20 * t;
        z.Rahmen = zeilen[k].rahmen;
        z.BorderStyle = zeilen[k].stil;
        z.BorderColor = 0x000000;
        z.FillColor = 0x0000FF;
        const QRect px(10, zeilen[k].oben, 41, 20);
        if (!zeilen[k].rahmen)
            continue;
        p.fillRect(px, Qt::black);
        if (zeilen[k].stil == plan::Randstil::Durchgezogen) {
            p.fillRect(px.adjusted(1, 1, -1, -1), colorFromBgr(0x0000FF));
        } else {
            p.fillRect(px, colorFromBgr(0x0000FF));
            p.setPen(QPen(Qt::black, 1, Qt::DotLine));
            p.drawRect(px.adjusted(0, 0, -1, -1));
        }
    }
    p.end();
    QImage ist(r.size(), QImage::Format_RGB32);
    r.render(&ist);
    EXPECT_TRUE(ist == soll);
    // The line's own pixels where no cell is drawn over it.
    for (const int y : {5, 19, 40, 43, 64, 75, 100})
        EXPECT_EQ(ist.pixel(20, y), colorFromBgr(0x00FF00).rgb()) << y;
}

// A room name longer than the widest room column ends in "…" inside its
// label: no pixel of it lands on the cells or on another row, and the
// tooltip shows it whole above the room's note. A short name is painted
// and shown as before.
TEST(PlanBild, LangerZimmernameBleibtInSeinemFeld)
{
    const QString lang = QStringLiteral("Ferienwohnung Seeblick mit Bergpanorama, Dachterrasse und Sauna im Haus "
                                        "Sonnenhang");
    ProgrammFuellen(4, 14, 4, 320);
    Programmzustand& P = Prog();
    P.ZimmerListe[1].NeueNummer = lang;
    P.ZimmerListe[1].Bemerkungen = QStringLiteral("Balkon");
    PlanAufbau a;
    a.Bauen(0);
    PlanRaster& r = *a.raster;
    r.resize(r.pixel(0, 0, r.Line1.X2 + 400, r.lblZimmerNr[5].Top + 800).size());
    const plan::Beschriftung& label = r.lblZimmerNr[2];
    const QRect feld = r.pixel(label.Left, label.Top, label.Width, label.Height);
    // Room names are painted in the plan's bold font.
    const QFontMetrics fett(windowsFont(QStringLiteral("MS Sans Serif"), 8.25, true));
    ASSERT_GT(fett.horizontalAdvance(lang), 3 * feld.width());

    auto bild = [&](const QString& name) {
        r.lblZimmerNr[2].Caption = name;
        QImage b(r.size(), QImage::Format_RGB32);
        r.render(&b);
        return b;
    };
    const QImage ohne = bild(QString());
    const QImage mit = bild(lang);
    QRect gemalt;
    for (int y = 0; y < ohne.height(); ++y)
        for (int x = 0; x < ohne.width(); ++x)
            if (ohne.pixel(x, y) != mit.pixel(x, y))
                gemalt |= QRect(x, y, 1, 1);
    ASSERT_FALSE(gemalt.isEmpty());
    EXPECT_TRUE(feld.contains(gemalt)) << "Feld " << feld.x() << "," << feld.y() << " " << feld.width() << "x"
                                       << feld.height() << ", gemalt bis x " << gemalt.right();
    // The shortened name fills the label to its last few pixels.
    EXPECT_GT(gemalt.right(), feld.right() - fett.horizontalAdvance(QStringLiteral("…")) - 8);

    auto tipp = [&](int zeile) {
        const plan::Beschriftung& b = r.lblZimmerNr[std::size_t(zeile)];
        const QPoint ort = r.pixel(b.Left, b.Top, b.Width, b.Height).center();
        QHelpEvent e(QEvent::ToolTip, ort, r.mapToGlobal(ort));
        QApplication::sendEvent(&r, &e);
        return QToolTip::text();
    };
    r.show();
    EXPECT_EQ(tipp(2), lang + QStringLiteral("\nBalkon"));
    r.lblZimmerNr[2].ToolTipText.clear();
    EXPECT_EQ(tipp(2), lang);
    r.lblZimmerNr[1].ToolTipText = QStringLiteral("Dusche");
    EXPECT_EQ(tipp(1), QStringLiteral("Dusche"));
    QToolTip::hideText();
}

// A row of cells drawn as one band shows what framing every cell on its own
// shows: each cell the frame colour one pixel wide around its fill, in the
// order of the cells where neighbours share a column of pixels; a dotted
// frame (a checked stay) among them; the background beside the bands; and
// a repaint of a part of the widget paints the same pixels there.
TEST(PlanBild, ZellenbandGleichtEinzelnGerahmtenZellen)
{
    PlanRaster r;
    for (auto* set : {&r.linTag, &r.linTeilung})
        for (plan::Linie& l : *set)
            l.Visible = false;
    for (plan::Linie* l : {&r.Line1, &r.Line2, &r.Line3})
        l->Visible = false;
    BeschriftungenVerbergen(r);
    r.shMonate[0].Visible = false;

    // Two rows of 12 cells as the plan places them (18.4 pixels wide,
    // 18 apart: some neighbours overlap by a column), the fills varied, one
    // in the frame colour, the second row with a dotted cell in it and a
    // row of its own with one cell alone.
    r.Tag1.clear();
    for (int zeile = 0; zeile < 3; ++zeile)
        for (int tag = 0; tag < (zeile == 2 ? 1 : 12); ++tag)
            r.Tag1.push_back(GitterZelle(tag, zeile, zeile == 1 && (tag == 4 || tag == 5)));
    r.resize(r.pixel(0, 0, 5000, 1400).size());

    QImage erwartet(r.size(), QImage::Format_RGB32);
    erwartet.fill(r.palette().color(QPalette::Window));
    {
        QPainter p(&erwartet);
        EinzelnGerahmtMalen(p, r);
    }
    EXPECT_TRUE(r.grab().toImage().convertToFormat(QImage::Format_RGB32) == erwartet);

    // A part from the middle of the first row into the gap below it.
    const QRect erste = r.pixel(r.Tag1[0].Left, r.Tag1[0].Top, r.Tag1[0].Width, r.Tag1[0].Height);
    const QRect teil(erste.left() + 60, erste.center().y(), 80, erste.bottom() - erste.center().y() + 4);
    QImage stueck(teil.size(), QImage::Format_RGB32);
    stueck.fill(Qt::magenta);
    r.render(&stueck, QPoint(), QRegion(teil));
    EXPECT_TRUE(stueck == erwartet.copy(teil));
}

// Rows of cells from one left edge to one right edge, with day lines under
// them, are put together as one grid: it shows what painting the
// background, the month marker, each whole day line and then each cell
// framed on its own shows. The lines in their order (a later one over an
// earlier one in the same column), one that begins and one that ends
// between the rows, one beside the grid; a row with dotted cells; cells in
// the frame colour; and a repaint of a part of it.
TEST(PlanBild, GitterGleichtLinienUndEinzelnGerahmtenZellen)
{
    PlanRaster r;
    for (plan::Linie* l : {&r.Line1, &r.Line2, &r.Line3, &r.linTeilung[1]})
        l->Visible = false;
    BeschriftungenVerbergen(r);
    r.shMonate[0].Left = 1300;
    r.shMonate[0].Top = 60;
    r.shMonate[0].Width = 900;
    r.shMonate[0].Height = 150;
    r.shMonate[0].FillColor = 0x3060C0;

    r.Tag1.clear();
    for (int zeile = 0; zeile < 4; ++zeile)
        for (int tag = 0; tag < 12; ++tag)
            r.Tag1.push_back(GitterZelle(tag, zeile, zeile == 2 && (tag == 4 || tag == 5)));
    // Day lines: on the cells' edges through the grid, two in one column
    // (the later one shows), one from between the first rows down, one
    // ending between the last rows, one right of the grid.
    const struct {
        double x, y1, y2;
        qint32 farbe;
    } linien[] = {{1210, 200, 1700, 0x00FF00}, {1480, 200, 1700, 0x00FF00}, {1480, 200, 1700, 0xFF0000},
                  {2290, 590, 1700, 0x0000FF}, {2830, 200, 1230, 0x00FFFF}, {3100, 200, 1700, 0x00FF00},
                  {4800, 200, 1700, 0x00FF00}};
    r.linTag.clear();
    for (const auto& l : linien) {
        plan::Linie& t = PlanRaster::Laden(r.linTag, r.linTag.size());
        t.Geladen = t.Visible = true;
        t.X1 = t.X2 = l.x;
        t.Y1 = l.y1;
        t.Y2 = l.y2;
        t.BorderColor = l.farbe;
    }
    r.resize(r.pixel(0, 0, 5000, 1800).size());

    QImage erwartet(r.size(), QImage::Format_RGB32);
    erwartet.fill(r.palette().color(QPalette::Window));
    {
        QPainter p(&erwartet);
        const plan::Rechteck& m = r.shMonate[0];
        p.fillRect(r.pixel(m.Left, m.Top, m.Width, m.Height), colorFromBgr(std::uint32_t(m.FillColor)));
        for (const plan::Linie& l : r.linTag) {
            const double s = r.pixelProTwip();
            const QPoint a(qRound(l.X1 * s), qRound(l.Y1 * s)), b(qRound(l.X2 * s), qRound(l.Y2 * s));
            p.fillRect(QRect(a, b), colorFromBgr(std::uint32_t(l.BorderColor)));
        }
        EinzelnGerahmtMalen(p, r);
    }
    EXPECT_TRUE(r.grab().toImage().convertToFormat(QImage::Format_RGB32) == erwartet);

    // From the middle of the second row over the gap into the dotted cells.
    const QRect zweite = r.pixel(r.Tag1[12].Left, r.Tag1[12].Top, r.Tag1[12].Width, r.Tag1[12].Height);
    const QRect teil(zweite.left() + 30, zweite.center().y(), 90, 30);
    QImage stueck(teil.size(), QImage::Format_RGB32);
    stueck.fill(Qt::magenta);
    r.render(&stueck, QPoint(), QRegion(teil));
    EXPECT_TRUE(stueck == erwartet.copy(teil));
}
