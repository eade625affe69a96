// Hover, drag selection and release on the plan widget, with the reservation
// editor, the redraw and the context menu as recording stand-ins.
#include "MausFixture.h"

using namespace kv;
using namespace kv::test;

namespace {

const QString WartezeileText = QStringLiteral(
    "Diese Zeile ist für vorläufige Reservierungen vorgesehen. Wählen Sie ein anderes Zimmer und "
    "speichern die Reservierung dann in der Warteposition.");

} // namespace

// The left part of a cell belongs to the day before (the night that ends on
// the cell's day), with the long date form; the right part is the cell's day.
TEST_F(MausPlan, SchwebenZeigtDatumWochentagFeiertagUndZimmer)
{
    maus->FeiertagName = [](const QDate& d) {
        return d == Maerz(11) ? QStringLiteral("Probefeiertag") : QString();
    };
    const int k = Zelle(2, 8);   // room 102, 12.03.2024
    struct Fall {
        double x;
        bool ueberWidget;
        const char* datum;
        const char* tag;
        const char* feiertag;
    } faelle[] = {
        {124, false, "11.03.24", "Mo", "Probefeiertag"},
        {125, false, "12.03.24", "Di", ""},
        {0, false, "11.03.24", "Mo", "Probefeiertag"},
        {120, true, "11.03.24", "Mo", "Probefeiertag"},
        {135, true, "12.03.24", "Di", ""},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.x);
        if (f.ueberWidget)
            Bewegen(Punkt(k, f.x));
        else
            maus->lbTagAnzeige_MouseMove(k, 0, 0, f.x, 40);
        EXPECT_EQ(maus->fldDatum, QString::fromUtf8(f.datum));
        EXPECT_EQ(maus->fldWochentag, QString::fromUtf8(f.tag));
        EXPECT_EQ(maus->txtFeiertag, QString::fromUtf8(f.feiertag));
        EXPECT_EQ(maus->txtAktIndex, QString::number(k));
        EXPECT_EQ(maus->txtIDZimmer, "2");
        EXPECT_EQ(maus->fldZimmer, "2");
        EXPECT_EQ(maus->txtZimmerKontrolle, "102");
        EXPECT_EQ(maus->txtIDBelegung, "0");
        EXPECT_EQ(maus->lblHilfe, "");
    }
}

TEST_F(MausPlan, SchwebenUeberReservierungZeigtHilfeKuerzelUndZustand)
{
    Markieren(17, 1, Maerz(6), Maerz(9));
    R().ZellenListe[std::size_t(Zelle(1, 3))].Vorname.clear();   // a guest without first name
    R().ZellenListe[std::size_t(Zelle(1, 4))].Checked = true;

    struct Fall {
        int spalte;
        const char* hilfe;
        const char* kuerzel;
    } faelle[] = {
        {3, "Reservierung vom: 06.03.2024 bis: 09.03.2024  von  Berg\r\n"
            "Sie können die Reservierung mit der rechten Maustaste öffnen.",
         "2/K17"},
        {4, "Reservierung vom: 06.03.2024 bis: 09.03.2024  von Anna Berg\r\n"
            "Sie können die Reservierung mit der rechten Maustaste öffnen.",
         "2/CH/K17"},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.spalte);
        const int k = Zelle(1, f.spalte);
        Bewegen(Punkt(k, 200));
        EXPECT_EQ(maus->lblHilfe, QString::fromUtf8(f.hilfe));
        EXPECT_EQ(maus->txtIDBelegung, "17");
        EXPECT_EQ(maus->txtIDAdrReservierung, "117");
        EXPECT_EQ(maus->txtIdAdrRechnung, "217");
        const plan::Beschriftung& l = R().lblKuerzel;
        EXPECT_TRUE(l.Visible);
        EXPECT_EQ(l.Caption, QString::fromUtf8(f.kuerzel));
        EXPECT_EQ(l.Left, R().Tag1[std::size_t(k)].Left);
        EXPECT_EQ(l.Top, 2200 + (320 - 60) / 2);
        EXPECT_EQ(l.Height, 320);
        EXPECT_EQ(maus->txtPosition, QString::number(2200 + 130));
    }

    Bewegen(Punkt(Zelle(1, 10), 200));   // a free cell
    EXPECT_FALSE(R().lblKuerzel.Visible);
    EXPECT_EQ(maus->lblHilfe, "");

    // In the window's font, and gone when the pointer leaves the cells:
    // onto the window's surface, or out of the plan.
    EXPECT_EQ(R().lblKuerzel.Font, plan::Schrift::Normal);
    Bewegen(Punkt(Zelle(1, 3), 200));
    ASSERT_TRUE(R().lblKuerzel.Visible);
    Bewegen(QPointF(30, 30));
    EXPECT_FALSE(R().lblKuerzel.Visible);
    Bewegen(Punkt(Zelle(1, 3), 200));
    ASSERT_TRUE(R().lblKuerzel.Visible);
    QEvent hinaus(QEvent::Leave);
    QCoreApplication::sendEvent(&R(), &hinaus);
    EXPECT_FALSE(R().lblKuerzel.Visible);
}

TEST_F(MausPlan, ZustandsfeldInaktivOffenBezahlt)
{
    Markieren(17, 1, Maerz(6), Maerz(9));
    const int belegt = Zelle(1, 3), frei = Zelle(1, 10);
    bool offen = false;
    maus->NochNichtBezahlt = [&](qint32 id) {
        EXPECT_EQ(id, 17);
        return offen;
    };
    struct Fall {
        bool anzeigen;
        bool offen;
        int zelle;
        const char* text;
        qint32 farbe;
    } faelle[] = {
        {false, true, belegt, "inaktiv", plan::SystemfarbeGrauText},
        {false, true, frei, "inaktiv", plan::SystemfarbeGrauText},
        {true, true, belegt, "Offen", 10796031},
        {true, false, belegt, "Bezahlt", 11403157},
        {true, false, frei, "Offen", 10796031},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        Prog().Waesche.ZahlstatusAnzeigen = f.anzeigen;
        offen = f.offen;
        maus->ZahlstatusVergessen();
        Bewegen(Punkt(f.zelle, 200));
        EXPECT_EQ(maus->cmdBezahltCaption, f.text);
        EXPECT_EQ(maus->cmdBezahltBackColor, f.farbe);
    }
}

// The payment state is asked once per reservation and drawing of the plan,
// not at every movement.
TEST_F(MausPlan, ZahlstatusJeReservierungBisZumNeuzeichnen)
{
    Markieren(17, 1, Maerz(6), Maerz(9));
    Markieren(23, 2, Maerz(6), Maerz(9));
    QList<qint32> gefragt;
    maus->NochNichtBezahlt = [&](qint32 id) {
        gefragt << id;
        return false;
    };
    for (int runde = 0; runde < 3; ++runde)
        for (int spalte = 3; spalte <= 5; ++spalte)
            for (int zeile = 1; zeile <= 2; ++zeile)
                for (double x : {20.0, 140.0, 250.0})
                    Bewegen(Punkt(Zelle(zeile, spalte), x));
    EXPECT_EQ(gefragt, (QList<qint32>{17, 23}));
    EXPECT_EQ(maus->cmdBezahltCaption, "Bezahlt");

    // A release on an occupied cell redraws the plan: asked again afterwards.
    Druecken(Punkt(Zelle(1, 3), 200));
    Loslassen(Punkt(Zelle(1, 3), 200));
    Bewegen(Punkt(Zelle(1, 4), 200));
    EXPECT_EQ(gefragt, (QList<qint32>{17, 23, 17}));
}

// Press on one day, drag along the row, release on another: the editor gets
// the dates as they were (not swapped), the room and the new-reservation
// flag, opens once, and the plan is redrawn after it.
TEST_F(MausPlan, ZiehenOeffnetEditorMitVorgaben)
{
    struct Fall {
        const char* name;
        int zeile, spalte;
        double druckX;
        double zielX;   // release point, twips right of the pressed cell
        QDate von, bis;
        int zielZelle;
    } faelle[] = {
        {"nach rechts", 2, 5, 130, 4 * 270 + 130, Maerz(9), Maerz(13), Zelle(2, 9)},
        {"nach links", 1, 9, 130, -4 * 270 + 130, Maerz(13), Maerz(9), Zelle(1, 5)},
        {"Klick rechts", 3, 6, 200, 200, Maerz(10), Maerz(10), Zelle(3, 6)},
        {"Klick links", 3, 6, 60, 60, Maerz(9), Maerz(10), Zelle(3, 6)},
        {"über das Zeilenende", 1, Tage - 1, 130, 2 * 270 + 130, QDate(2024, 4, 7), Maerz(5), Zelle(2, 1)},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        editor.clear();
        ablauf.clear();
        Prog().NeueReservierung = false;
        const int k = Zelle(f.zeile, f.spalte);
        Bewegen(Punkt(k, f.druckX));
        Druecken(Punkt(k, f.druckX));
        if (f.zielX != f.druckX) {
            Bewegen(Punkt(k, (f.druckX + f.zielX) / 2), Qt::LeftButton);
            Bewegen(Punkt(k, f.zielX), Qt::LeftButton);
            EXPECT_EQ(maus->txtAktIndex, QString::number(f.zielZelle));
            EXPECT_EQ(maus->fldDatum, f.bis.toString(QStringLiteral("dd.MM.yy")));
            EXPECT_EQ(R().Tag1[std::size_t(f.zielZelle)].FillColor, Art2);
            EXPECT_EQ(maus->cmdBezahltCaption, "Offen");
        }
        Loslassen(Punkt(k, f.zielX));

        EXPECT_EQ(Prog().VorgabeVon, f.von);
        EXPECT_EQ(Prog().VorgabeBis, f.bis);
        EXPECT_TRUE(Prog().NeueReservierung);
        ASSERT_EQ(editor.size(), 1u);
        EXPECT_EQ(editor[0].lnIDzimmer, f.zeile);
        EXPECT_EQ(editor[0].lnIdBelegung, 0);
        EXPECT_EQ(editor[0].IDAdresseVorgabe, 0);
        EXPECT_EQ(ablauf, (QStringList{"Editor", "Neuzeichnen"}));
    }
    EXPECT_TRUE(antworten.shown().isEmpty());
}

// Only the release cell counts; an occupied one and the free waiting-position
// row are refused with their messages; the right button opens a reservation.
TEST_F(MausPlan, LoslassenWirdAbgewiesen)
{
    Markieren(17, 1, Maerz(6), Maerz(9));
    Markieren(30, 2, Maerz(6), Maerz(9), true);   // in the waiting position (row 4)
    struct Fall {
        const char* name;
        int zeile, spalte, ziel;
        Qt::MouseButton taste;
        QString meldung;   // empty: none
        MsgIcon symbol;
        Caption titel;
        QStringList ablauf;
        size_t editor;
    } faelle[] = {
        {"auf Reservierung", 1, 1, 3, Qt::LeftButton, "Hier besteht bereits eine Reservierung.",
         MsgIcon::Information, QStringLiteral("Reservierung"), {"Neuzeichnen"}, 0},
        {"über Reservierung hinweg", 1, 1, 7, Qt::LeftButton, "", MsgIcon::None, std::nullopt,
         {"Editor", "Neuzeichnen"}, 1},
        {"Warteposition frei", 4, 10, 12, Qt::LeftButton, WartezeileText,
         MsgIcon::None, std::nullopt, {"Neuzeichnen"}, 0},
        // a reservation in the waiting position opens with the right button
        {"Warteposition rechts", 4, 3, 3, Qt::RightButton, "", MsgIcon::None, std::nullopt,
         {QStringLiteral("Oeffnen %1").arg(Zelle(4, 3))}, 0},
        {"rechts auf Reservierung", 1, 4, 4, Qt::RightButton, "", MsgIcon::None, std::nullopt,
         {QStringLiteral("Menue %1").arg(Zelle(1, 4))}, 0},
        {"rechts auf freie Zelle", 1, 10, 10, Qt::RightButton, "", MsgIcon::None, std::nullopt, {}, 0},
    };
    int gezeigt = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        editor.clear();
        ablauf.clear();
        const int k = Zelle(f.zeile, f.spalte);
        const double ziel = (f.ziel - f.spalte) * 270 + 150;
        Bewegen(Punkt(k, 150));
        Druecken(Punkt(k, 150), f.taste);
        if (f.ziel != f.spalte)
            for (double x = 150; x <= ziel; x += 270)
                Bewegen(Punkt(k, x), f.taste);
        Loslassen(Punkt(k, ziel), f.taste);

        const QString& meldung = f.meldung;
        if (meldung.isEmpty()) {
            EXPECT_EQ(antworten.shown().size(), gezeigt);
        } else {
            ASSERT_EQ(antworten.shown().size(), gezeigt + 1) << antworten.shownTexts().join("|").toStdString();
            const auto& m = antworten.shown().at(gezeigt++);
            EXPECT_EQ(m.text, meldung);
            EXPECT_EQ(m.style, MsgStyle(MsgButtons::OK, f.symbol));
            EXPECT_EQ(m.caption, f.titel);
        }
        EXPECT_EQ(ablauf, f.ablauf);
        EXPECT_EQ(editor.size(), f.editor);
    }
}

// A release whose target cell is unknown reports the failure with the
// program title and opens nothing.
TEST_F(MausPlan, LoslassenOhneZielMeldetFehler)
{
    maus->lbTagAnzeige_MouseUp(0, 1, 0, 100, 40);
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).caption, Caption(QStringLiteral("Gasthof Test")));
    EXPECT_TRUE(editor.empty());
    EXPECT_TRUE(ablauf.isEmpty());
}

// With the scroll bar shown the cell rows show other rooms: the room comes
// from the last room row shown; a row outside the room list ends the
// movement before anything is written.
TEST_F(MausPlan, RollbalkenVerschiebtDasZimmer)
{
    Prog().ZimmerSichtbar = 2;
    QString letztes = QStringLiteral("3");
    maus->VScroll1Sichtbar = [] { return true; };
    maus->txtLetztesZimmer = [&] { return letztes; };
    Bewegen(Punkt(Zelle(1, 8), 200));
    EXPECT_EQ(maus->txtIDZimmer, "2");
    EXPECT_EQ(maus->txtZimmerKontrolle, "102");
    EXPECT_EQ(maus->txtAktIndex, QString::number(Zelle(1, 8)));

    letztes = QStringLiteral("0");   // row -1
    Bewegen(Punkt(Zelle(1, 9), 200));
    EXPECT_EQ(maus->txtIDZimmer, "2");
    EXPECT_EQ(maus->txtAktIndex, QString::number(Zelle(1, 8)));
}

// The date shown has a two-digit year; the preset dates keep the century.
TEST_F(MausPlan, VorgabedatenNach2029)
{
    const int k = Zelle(1, 8);
    ZellenEintrag& z = R().ZellenListe[std::size_t(k)];
    z.DatumWert = QDate(2031, 3, 12);
    z.Datum = QStringLiteral("12.03.31");
    Bewegen(Punkt(k, 200));
    Druecken(Punkt(k, 200));
    Loslassen(Punkt(k, 200));
    EXPECT_EQ(maus->fldDatum, "12.03.31");
    EXPECT_EQ(Prog().VorgabeVon, QDate(2031, 3, 12));
    EXPECT_EQ(Prog().VorgabeBis, QDate(2031, 3, 12));
    EXPECT_EQ(editor.size(), 1u);

    // In the cell's left part: the day before, in the same short form.
    Bewegen(Punkt(k, 10));
    Druecken(Punkt(k, 10));
    Loslassen(Punkt(k, 10));
    EXPECT_EQ(maus->fldDatum, "11.03.31");
    EXPECT_EQ(Prog().VorgabeVon, QDate(2031, 3, 11));
    EXPECT_EQ(editor.size(), 2u);
}
