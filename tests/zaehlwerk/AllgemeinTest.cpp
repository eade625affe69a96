// The general statistics per room and per booking kind: counting, the data
// file "stat2.rtf" and the window.
#include "tests/zaehlwerk/ZaehlwerkFixture.h"

#include "zaehlwerk/Allgemein.h"
#include "zaehlwerk/frmAnderes.h"

#include <QLineEdit>
#include <QPushButton>

using namespace kv;
using namespace kvtest;

namespace {

// Checks the occupancy figures for rooms and booking kinds on two paths: directly, by reading the
// row labels and handing them to DatenZuordnen, and through frmAnderes, whose buttons write
// stat2.rtf and show a merged copy. Stays go into tblBelegung and, when split, their shares into
// tbRePosten; expected nights, guests and money are then compared by row index. The totals stand
// at the index right after the real rooms or kinds, so row order matters. Clock and settings must
// be in place before a window is created, because its constructor already uses them for dates and
// captions.
QDate D(int t, int m, int j = 2024) { return QDate(j, m, t); }

// Ten real rooms plus one waiting position, one guest and two booking kinds form the common
// ground; each test adds its own stays.
class Allgemein : public ZaehlwerkFixture {
protected:
    void SetUp() override
    {
        ZaehlwerkFixture::SetUp();
        UhrStellen(QDateTime(QDate(2024, 4, 10), QTime(10, 0)));
        lokal->execute(QStringLiteral("INSERT INTO tbZusätze (ZusatzFeld, Beschriftung) VALUES (1, 'Bd')"));
        // Rooms 1 to 10 get the labels 101 to 110. The eleventh row is the waiting position and
        // adds no nights to the totals. Only room 1 points to the extra 'Bd'; the others keep
        // Zusatz1 Null.
        for (int z = 1; z <= 11; ++z)
            lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, Zusatz1) VALUES (?, ?, ?)"),
                           {z, z == 11 ? QStringLiteral("Vorläufig") : QString::number(100 + z),
                            z == 1 ? QVariant(1) : QVariant()});
        // The first field is no kind and the empty fourth field ends the list, which leaves two
        // kinds. The blanks matter in DateiProBelegungsart: 'Einzel ' keeps its trailing blank
        // there, while ' Doppel ' comes out as 'Doppel'.
        zeile(*lokal, QStringLiteral("Belegungsarten"),
              {QStringLiteral("frei"), QStringLiteral("Einzel "), QStringLiteral(" Doppel "), QString()});
        gast = adresse(QStringLiteral("Deutschland"));
    }

    // Preis is the price of the whole stay and ppn the nightly rate; either may be Null. With
    // geteilt "Y" the stay's own price and guests do not count, only the rows added by share() for
    // the returned id.
    qint64 stay(int zimmer, const QDate& von, const QDate& bis, const QVariant& preis, const QVariant& ppn,
                const QVariant& gaeste = 1, int art = 1, bool geloescht = false, const char* geteilt = "N")
    {
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Preis, PreisProNacht, "
                                      "AnzahlGäste, Belegungsart, Gelöscht, IST_Geteilt) "
                                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                       {zimmer, von, bis, gast, preis, ppn, gaeste, art, geloescht, QString::fromLatin1(geteilt)});
        return lokal->lastInsertId();
    }
    // One share of a split stay, with its own dates, guests and price for each unit of menge. An
    // explicit id lets a test give the share the same number as a reservation.
    void share(qint64 belegung, const QDate& von, const QDate& bis, double menge, double preis, const QVariant& gaeste,
               const QVariant& id = QVariant())
    {
        lokal->execute(QStringLiteral("INSERT INTO tbRePosten (IDRePosten, IDBelegung, ArtikelPo, MengePo, PreisPo, DatumPo, "
                                      "DatumPoBis, AnzGästepo, IST_Belegung) VALUES (?, ?, 'Übernachtung', ?, ?, ?, ?, ?, 'Y')"),
                       {id, belegung, menge, preis, von, bis, gaeste});
    }

    // Labels must be read first, since their number tells DatenZuordnen how many rows to count.
    // DatenZuordnen also writes the totals label and the nights of the period into texte, so tests
    // can inspect that list afterwards.
    QList<ZeilenWert> zimmerWerte(const QDate& S, const QDate& E)
    {
        texte.clear();
        const int n = ZimmerInfoEinlesen(*lokal, true, texte);
        return DatenZuordnen(*lokal, S, E, n, QStringLiteral("Zimmer"), texte);
    }

    // The file ends with a line break, so the split leaves one empty piece at the end; without
    // dropping it the row counts would be one too high. An empty file gives an empty list.
    QStringList zeilen()
    {
        QStringList z = QString::fromUtf8(datei(QStringLiteral("stat2.rtf"))).split(QStringLiteral("\r\n"));
        if (!z.isEmpty() && z.last().isEmpty())
            z.removeLast();
        return z;
    }

    qint64 gast = 0;
    QList<ZeilenText> texte;
};

TEST_F(Allgemein, NaechtePersonenUndUmsatzProZimmer)
{
    // E is the day after the last counted night, so the period holds 30 nights, those beginning on
    // 1 to 30 March.
    const QDate S = D(1, 3), E = D(31, 3);
    stay(1, D(28, 2), D(2, 4), QVariant(), QVariant());                  // spanning the period
    stay(2, D(26, 2), D(1, 3), 100, 50);                                 // departing on S
    stay(2, D(31, 3), D(2, 4), 100, 50);                                 // arriving on E
    // Five nights for 500 make 100 a night. Only the nights of 1 and 2 March fall inside, which
    // gives 200.
    stay(3, D(27, 2), D(3, 3), 500, 0);                                  // 5 nights, 2 inside
    // A nightly rate equal to the price is taken as the price of the whole stay: 400 for four
    // nights, not 1600. Null guests count as one person, hence 4 person nights.
    stay(4, D(10, 3), D(14, 3), 400, 400, QVariant());                   // nightly rate = price, guests Null
    // The 999 and the 3 guests must not show up in the result. The shares give 2 × 50 + 1 × 90 =
    // 190, and 2 nights × 2 guests + 3 nights × 1 guest = 7.
    const qint64 geteilt = stay(5, D(5, 3), D(10, 3), 999, 999, 3, 1, false, "Y");
    share(geteilt, D(5, 3), D(7, 3), 2, 50, 2);
    share(geteilt, D(7, 3), D(10, 3), 1, 90, QVariant());
    stay(6, D(5, 3), D(8, 3), 100, 50, 1, 1, true);                      // waiting position
    // A reservation and a share that carry the same number.
    const qint64 r7 = stay(7, D(12, 3), D(14, 3), 100, 50);
    const qint64 geteilt7 = stay(7, D(20, 3), D(22, 3), 0, 0, 1, 1, false, "Y");
    share(geteilt7, D(20, 3), D(22, 3), 2, 40, 1, r7);

    const QList<ZeilenWert> w = zimmerWerte(S, E);
    ASSERT_EQ(w.size(), 12);
    EXPECT_EQ(w[0].BelegteTage, 30);
    EXPECT_EQ(w[0].Personen, 30);
    // Neither stay of room 2 has a night in the period: one leaves on its first day, the other
    // arrives on its excluded end day.
    EXPECT_EQ(w[1].BelegteTage, 0);
    EXPECT_EQ(w[2].BelegteTage, 2);
    EXPECT_TRUE(db::money::equal(w[2].GesamtUmsatz, 200));
    EXPECT_EQ(w[3].BelegteTage, 4);
    EXPECT_EQ(w[3].Personen, 4);
    EXPECT_TRUE(db::money::equal(w[3].GesamtUmsatz, 400));
    EXPECT_EQ(w[4].BelegteTage, 5);
    EXPECT_EQ(w[4].Personen, 7);
    EXPECT_TRUE(db::money::equal(w[4].GesamtUmsatz, 190)) << w[4].GesamtUmsatz;
    EXPECT_EQ(w[5].BelegteTage, 0);
    // Two nights of the reservation and two of the share both count. Matching rows by number alone
    // would lose one of them.
    EXPECT_EQ(w[6].BelegteTage, 4);
    EXPECT_TRUE(db::money::equal(w[6].GesamtUmsatz, 100 + 80));

    // The totals row: 10 real rooms × 30 nights.
    EXPECT_EQ(texte[10].Zimmer, QStringLiteral("Gesamt:"));
    EXPECT_EQ(texte[10].Zusatz1, QStringLiteral("300 Nächte"));
    qint64 belegt = 0;
    double umsatz = 0;
    // Only the ten real rooms are summed; index 10 already holds the totals.
    for (int i = 0; i < 10; ++i) {
        belegt += w[i].BelegteTage;
        umsatz += w[i].GesamtUmsatz;
        EXPECT_EQ(w[i].GesamtTage, 30);
    }
    EXPECT_EQ(w[10].GesamtTage, 300);
    EXPECT_EQ(w[10].BelegteTage, belegt);
    EXPECT_EQ(db::money::cents(w[10].GesamtUmsatz), db::money::cents(umsatz));
    // The rooms above add up to 30 + 2 + 4 + 5 + 4 = 45 nights, which is 15 percent of 300.
    EXPECT_DOUBLE_EQ(w[10].BelegungProzent, belegt / 300.0 * 100);
}

TEST_F(Allgemein, JahresumsatzAufDenCent)
{
    // Stays of room 1 over 2023 and the turn of the years, each priced by
    // the night or as a whole; the expected share of 2023 is worked out
    // here night by night.
    struct Aufenthalt {
        QDate von, bis;
        double preis, ppn;
    } stays[] = {
        {D(28, 12, 2022), D(3, 1, 2023), 333.33, 0},  {D(5, 1, 2023), D(8, 1, 2023), 0, 61.17},
        {D(10, 2, 2023), D(17, 2, 2023), 700.01, 0}, {D(1, 5, 2023), D(4, 5, 2023), 123.45, 123.45},
        {D(20, 7, 2023), D(3, 8, 2023), 0, 89.99},    {D(29, 12, 2023), D(2, 1, 2024), 410, 0},
    };
    qint64 soll = 0;
    for (const Aufenthalt& a : stays) {
        stay(1, a.von, a.bis, a.preis, a.ppn);
        // Same pricing rule as in the counting: the nightly rate applies unless it is zero or
        // equals the price. The stay with 123.45 twice therefore costs 41.15 a night over three
        // nights.
        const double proNacht = (a.ppn != 0 && a.ppn != a.preis) ? a.ppn : a.preis / a.von.daysTo(a.bis);
        double anteil = 0;
        // A night belongs to the year of the evening it begins. The first stay has two of its six
        // nights in 2023, the last one three of its four.
        for (QDate n = a.von; n < a.bis; n = n.addDays(1))
            if (n.year() == 2023)
                anteil += proNacht;
        soll += db::money::cents(anteil);
    }
    const QList<ZeilenWert> w = zimmerWerte(D(1, 1, 2023), D(1, 1, 2024));
    // Rounding six stays to whole cents can shift the sum by at most half a cent each, three cents
    // together.
    EXPECT_LE(std::abs(db::money::cents(w[0].GesamtUmsatz) - soll), 3);  // each stay rounded once above
    EXPECT_EQ(db::money::cents(w[0].GesamtUmsatz), db::money::cents(w[10].GesamtUmsatz));
    EXPECT_EQ(w[0].GesamtTage, 365);
}

TEST_F(Allgemein, DateiProZimmer)
{
    // The preset period is the month before the clock's date, here across the turn of the year.
    UhrStellen(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
    // The first caption names the booking kind and the second the room, as the two button texts
    // below confirm.
    zeile(*lokal, QStringLiteral("Beschriftungen"), {QStringLiteral("Art"), QStringLiteral("Raum")});
    stay(2, D(1, 12, 2023), D(3, 12, 2023), 100, 50);
    TestAnswers antworten;
    frmAnderes f;
    EXPECT_EQ(f.txtAnfang->text(), QStringLiteral("01.12.2023"));
    EXPECT_EQ(f.txtEnde->text(), QStringLiteral("01.01.2024"));
    EXPECT_EQ(f.cmdDrucken->text(), QStringLiteral("&Auswertungen für 'Raum'"));
    EXPECT_EQ(f.cmdDruckenBel->text(), QStringLiteral("Aus&wertungen für 'Art'"));
    // The period now has three nights, of which the stay of room 2 covers two.
    f.txtEnde->setText(QStringLiteral("04.12.2023"));
    f.cmdDrucken_Click();
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
    const QStringList z = zeilen();
    // A heading row, a row with period and captions, ten rooms and the totals. The waiting
    // position gets no row.
    ASSERT_EQ(z.size(), 13);
    EXPECT_EQ(z[0], QStringLiteral("Beginn;Ende;Zimmer;Zusatz1;Zusatz2;GesamtTage;BelegteTage;Personen;"
                                   "PersonenProZimmer;Belegung%;GesamtUmsatz;PreisProNacht;PreisProPerson;"
                                   "PreisProNachtAlles;WasDarstellen"));
    EXPECT_EQ(z[1], QStringLiteral("01.12.2023;04.12.2023;Raum;Z1;Z2;3;Nächte belegt;Anzahl Pers.;Pers. pro Zimmer;"
                                   "Belegung in %;Umsatz;Preis pro Nacht;Preis pro Pers.;Preis pro Nacht Ges.;Zimmer"));
    EXPECT_EQ(z[2], QStringLiteral(";;101;Bd;;3;0;0;0;0;0;0;0;0;Zimmer"));
    // 2 of 3 nights give 66.67 percent. The 100 of revenue is divided by 2 occupied nights, by 2
    // person nights and, in the last price, by the 3 nights of the period.
    EXPECT_EQ(z[3], QStringLiteral(";;102;;;3;2;2;1;66,6666666666667;100;50;50;33,3333333333333;Zimmer"));
    EXPECT_TRUE(z[12].startsWith(QStringLiteral(";;Gesamt:;30 Nächte;;30;2;2;")));
    EXPECT_TRUE(z[12].endsWith(QStringLiteral(";Zimmer")));
    // Shown merged into eigstat.doc: money with two decimals.
    ASSERT_EQ(ausgabe.shown().size(), 1);
    QFile kopie(ausgabe.shown().at(0));
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
    const QByteArray rtf = kopie.readAll();
    EXPECT_TRUE(rtf.contains("100,00")) << rtf.right(2000).toStdString();
    // The data file keeps the full precision of the percentage; the merged copy rounds it to one
    // decimal.
    EXPECT_TRUE(rtf.contains("66,7"));
    kopie.remove();
}

TEST_F(Allgemein, DateiProBelegungsart)
{
    // Two guests for two nights on booking kind 2, so this revenue belongs in the 'Doppel' row: 4
    // person nights and 100 / 4 = 25 per person.
    stay(2, D(1, 3), D(3, 3), 100, 50, 2, 2);
    TestAnswers antworten;
    frmAnderes f;
    f.txtAnfang->setText(QStringLiteral("01.03.2024"));
    f.txtEnde->setText(QStringLiteral("01.04.2024"));
    f.cmdDruckenBel_Click();
    QStringList z = zeilen();
    ASSERT_EQ(z.size(), 2 + 3);
    EXPECT_EQ(z[1].section(u';', 2, 2), QStringLiteral("Belegungsart"));
    EXPECT_EQ(z[2], QStringLiteral(";;Einzel ;;;31;0;0;0;0;0;0;0;0;Belegung"));
    EXPECT_EQ(z[3], QStringLiteral(";;Doppel;;;31;2;4;2;0;100;50;25;0;Belegung"));
    // Kinds share the ten rooms, so each kind row shows the 31 nights of March while the totals
    // use 10 × 31 = 310.
    EXPECT_TRUE(z[4].startsWith(QStringLiteral(";;Gesamt:;310 Nächte;;310;2;4;2;")));
    // The totals row ends in 'Zimmer' even when the rows above it end in 'Belegung'.
    EXPECT_TRUE(z[4].endsWith(QStringLiteral(";Zimmer")));

    // A kinds row with F3 empty gives one kind; eight kinds put the totals
    // in row 9.
    zeile(*lokal, QStringLiteral("Belegungsarten"),
          {QStringLiteral("frei"), QStringLiteral("Einzel"), QString(), QStringLiteral("Gruppe")});
    QList<ZeilenText> t;
    // Reading stops at the first empty field, so 'Gruppe' behind the gap is not reached.
    EXPECT_EQ(BelegungInfoEinlesen(*lokal, t), 1);
    zeile(*lokal, QStringLiteral("Belegungsarten"),
          {"frei", "A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"});
    EXPECT_EQ(BelegungInfoEinlesen(*lokal, t), 8);
    DatenZuordnen(*lokal, D(1, 3), D(1, 4), 8, QStringLiteral("Belegung"), t);
    EXPECT_EQ(t[8].Zimmer, QStringLiteral("Gesamt:"));
    for (const QString& p : ausgabe.shown())
        QFile::remove(p);
}

TEST_F(Allgemein, ZeitraumPruefenUndTauschen)
{
    TestAnswers antworten;
    frmAnderes f;
    f.txtAnfang->setText(QStringLiteral("01.03.2024"));
    // The two texts differ but mean the same day. A period without a night brings the message and
    // no data file.
    f.txtEnde->setText(QStringLiteral("1.3.2024"));
    f.cmdDrucken_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Bitte überprüfen Sie den Zeitraum der Auswertung."));
    EXPECT_EQ(antworten.shown().at(0).caption, QStringLiteral("Zeitraum der Auswertung"));
    EXPECT_EQ(antworten.shown().at(0).style, MsgButtons::OK | MsgIcon::Exclamation);
    EXPECT_TRUE(datei(QStringLiteral("stat2.rtf")).isEmpty());
    EXPECT_TRUE(f.cmdDrucken->isEnabled());

    f.txtAnfang->setText(QStringLiteral("01.04.2024"));
    f.txtEnde->setText(QStringLiteral("01.03.2024"));
    // A start after the end is swapped without being refused, and the report then runs over the 31
    // nights of March.
    f.cmdDrucken_Click();
    EXPECT_EQ(f.txtAnfang->text(), QStringLiteral("01.03.2024"));
    EXPECT_EQ(f.txtEnde->text(), QStringLiteral("01.04.2024"));
    EXPECT_EQ(zeilen().value(1).section(u';', 5, 5), QStringLiteral("31"));
    for (const QString& p : ausgabe.shown())
        QFile::remove(p);

    // Leaving the end field before the start swaps the two.
    f.txtAnfang->setText(QStringLiteral("10.03.2024"));
    f.txtEnde->setText(QStringLiteral("5.3.2024"));
    f.txtEnde_LostFocus();
    EXPECT_EQ(f.txtAnfang->text(), QStringLiteral("05.03.2024"));
    EXPECT_EQ(f.txtEnde->text(), QStringLiteral("10.03.2024"));
}

TEST_F(Allgemein, MaerzEinesSchaltjahres)
{
    UhrStellen(QDateTime(QDate(2024, 3, 20), QTime(9, 0)));
    TestAnswers antworten;
    frmAnderes f;
    // The month of the preset start has no leading zero, and the window must still read it back:
    // February 2024 gives the 29 nights expected below.
    EXPECT_EQ(f.txtAnfang->text(), QStringLiteral("01.2.2024"));
    EXPECT_EQ(f.txtEnde->text(), QStringLiteral("01.03.2024"));
    f.cmdDrucken_Click();
    EXPECT_EQ(zeilen().value(1).section(u';', 5, 5), QStringLiteral("29"));
    for (const QString& p : ausgabe.shown())
        QFile::remove(p);
}

TEST_F(Allgemein, NurWarteplatzGibtBelegungNull)
{
    // With a single room row left, that row is itself the waiting position, so no real room
    // remains and the totals move to index 0.
    lokal->execute(QStringLiteral("DELETE FROM tbZimmernummern WHERE Zimmernummer > 1"));
    const QList<ZeilenWert> w = zimmerWerte(D(1, 3), D(31, 3));
    ASSERT_EQ(w.size(), 2);
    EXPECT_EQ(w[0].GesamtTage, 0);
    // Zero possible nights must give zero percent instead of a division by zero.
    EXPECT_EQ(w[0].BelegungProzent, 0);
    EXPECT_EQ(texte[0].Zusatz1, QStringLiteral("0 Nächte"));
}

TEST_F(Allgemein, FehlendeVerknuepfungsdatenbank)
{
    einstellen(QStringLiteral("Lokaldb"), ordner + QStringLiteral("/fehlt.mdb"));
    TestAnswers antworten;
    frmAnderes f;   // the captions: one message
    f.txtAnfang->setText(QStringLiteral("01.03.2024"));
    f.txtEnde->setText(QStringLiteral("01.04.2024"));
    // The second message comes from the click, which stops before a data file or a copy exists.
    f.cmdDrucken_Click();
    ASSERT_EQ(antworten.shown().size(), 2);
    for (const auto& s : antworten.shown())
        EXPECT_TRUE(s.text.contains(QStringLiteral("fehlt.mdb")));
    EXPECT_TRUE(datei(QStringLiteral("stat2.rtf")).isEmpty());
    EXPECT_TRUE(ausgabe.shown().isEmpty());
}

} // namespace
