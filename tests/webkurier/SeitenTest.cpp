// The published pages: the aligned period, the occupancy, the page grid, the
// room labels and colours, both layouts written, valid and escaped, and the
// preview.
#include "tests/webkurier/WebkurierFixture.h"

#include "webkurier/Infoseite.h"
#include "webkurier/Seiten.h"

#include <QDirIterator>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>

using namespace kv;
using namespace kvtest;

namespace {

// Common ground of the page tests. A test fills the tables with einrichten() and belegung(), lets
// SeitenSchreiben() write into framed/ or single/ below ordner, and then reads the result back
// from disk with seite(), dateien() and tag(). The loaded settings live in the shared Inet()
// state, so a test that changes a setting after einrichten() has to reset that state and load
// again before the change counts.
class Seiten : public WebkurierFixture {
protected:
    // The base set-up has to come first, since the lines below it already use ordner, which this
    // class does not declare itself.
    void SetUp() override
    {
        WebkurierFixture::SetUp();
        for (const char* skript : {"link.js", "link2.js"}) {
            // QFile::copy() never overwrites an existing file, so an earlier copy has to go first.
            QFile::remove(ordner + u'/' + QLatin1String(skript));
            QFile::copy(QStringLiteral(KV_SOURCE_DIR "/data/webkurier/") + QLatin1String(skript),
                        ordner + u'/' + QLatin1String(skript));
        }
        QDir().mkpath(ordner + QStringLiteral("/framed"));
        QDir().mkpath(ordner + QStringLiteral("/single"));
    }

    // A complete row for `raeume` rooms from Monday 11.03.2024 over `wochen`
    // weeks, in the layout given, loaded.
    void einrichten(int raeume, int wochen, const char* layout)
    {
        // The tables are filled before laden(), which turns them into the Inet() state; a row
        // added later needs another load.
        zeile(*lokal, QStringLiteral("Räumlichkeiten"), {QString::number(raeume)});
        vollstaendigeZeile();
        setzen("sitelayout", QLatin1String(layout));
        // The minus one makes the period end on a Sunday: one week gives 11.03. + 6 days = 17.03.,
        // six weeks give 11.03. + 41 days = 21.04.
        setzen("Enddatum", QDate(2024, 3, 11).addDays(7 * wochen - 1));
        setzen("zimmerdarstellen", QString::number(raeume));
        laden();
        // Copied only after loading, because the source field is part of the loaded state. Tests
        // that replace Inet() and then write pages repeat this line.
        Inet().RaeumeVeroeffentlicht = Inet().InetZimmerdarstellen;
    }

    // Inserts one stay. `wartend` goes into the column Gelöscht and marks a waiting position,
    // which must leave its days free. Without `naechte` an empty QVariant is bound, so
    // Aufenthaltstage is stored as NULL. Stays may be added after laden(), as they are read when
    // the pages are written.
    void belegung(int zimmer, const QDate& von, const QVariant& bis, bool wartend = false,
                  const QVariant& naechte = QVariant())
    {
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, Gelöscht, Aufenthaltstage) "
                                      "VALUES (?, ?, ?, ?, ?)"),
                       {zimmer, von, bis, wartend, naechte});
    }

    // A name with a leading slash is taken as a full path, any other as relative to ordner. A file
    // that cannot be opened gives an empty string, so a missing page shows up as a failed
    // contains() or a count of 0.
    QString seite(const QString& name)
    {
        QFile f(name.startsWith(u'/') ? name : ordner + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }

    // Hidden files are listed too, so a stray one breaks the comparison with the expected names.
    // The plain sort matches the sort() the tests apply to their own lists.
    QStringList dateien(const char* unterordner)
    {
        QStringList namen = QDir(ordner + u'/' + QLatin1String(unterordner)).entryList(QDir::Files | QDir::Hidden);
        namen.sort();
        return namen;
    }

    // The class of a day cell ("f", "b", "a") of the row of a table page.
    static QString tag(const QString& html, int zeile, const QDate& d)
    {
        // Works on the text line by line, so it relies on the pages ending their lines with CR LF
        // and on each room row standing on one line that begins with <tr>.
        const QStringList zeilen = html.split(QStringLiteral("\r\n"));
        int n = -1;
        for (const QString& z : zeilen) {
            if (!z.startsWith(QStringLiteral("<tr>")) || z.contains(QStringLiteral("<th")))
                continue;
            // Header rows were skipped above, so `zeile` counts from 0 over the room rows of this
            // page alone: row 1 of the second room page is room 12.
            if (++n == zeile) {
                // The cell is found by the date in its title. The optional " w" is accepted but
                // not returned: class "t b w" with title 12.03.2024 gives "b".
                const QRegularExpression zelle(QStringLiteral("class=\"t ([fba])( w)?\" title=\"%1\"")
                                                   .arg(d.toString(QStringLiteral("dd.MM.yyyy"))));
                const QRegularExpressionMatch m = zelle.match(z);
                // "?" means the row exists but has no cell for that date; a row number beyond the
                // page gives "keine Zeile" instead, so a failure tells the two apart.
                return m.hasMatch() ? m.captured(1) : QStringLiteral("?");
            }
        }
        return QStringLiteral("keine Zeile");
    }
};

// The calculation rules on their own, without database or files, hence a plain TEST with a suite
// name different from the fixture's.
TEST(SeitenRegeln, AusrichtungRasterUndFarben)
{
    // 13.03.2024 is a Wednesday.
    EXPECT_EQ(WochenanfangAusrichten(QDate(2024, 3, 13)), QDate(2024, 3, 11));
    EXPECT_EQ(WochenanfangAusrichten(QDate(2024, 3, 11)), QDate(2024, 3, 11));
    // A Sunday moves forward to the next Monday, while the Wednesday above moves back to the
    // Monday of its week.
    EXPECT_EQ(WochenanfangAusrichten(QDate(2024, 3, 17)), QDate(2024, 3, 18));
    EXPECT_EQ(WochenendeAusrichten(QDate(2024, 3, 18)), QDate(2024, 3, 24));
    // A Sunday is already a week's end and stays; a Monday, as in the line above, runs on to the
    // Sunday six days later.
    EXPECT_EQ(WochenendeAusrichten(QDate(2024, 3, 17)), QDate(2024, 3, 17));
    EXPECT_EQ(WochenendeAusrichten(QDate(2024, 3, 13)), QDate(2024, 3, 17));

    // One case of the page grid: the input and the expected rows and week columns of each page.
    // The second number is the week count less one, as zeitraumWochen delivers it, so {11, 5}
    // means 11 rooms over 6 weeks and gives pages of 10 + 1 rooms and 5 + 1 weeks. The case {20,
    // 9} guards the exact multiples, which must not produce an empty last page.
    struct Raster {
        int raeume, wochenMinusEins;
        QList<int> zeilen, spalten;
    } faelle[] = {
        {10, 0, {10}, {1}},
        {11, 5, {10, 1}, {5, 1}},
        {20, 9, {10, 10}, {5, 5}},
        {25, 11, {10, 10, 5}, {5, 5, 2}},
        {31, 4, {10, 10, 10, 1}, {5}},
        {3, 2, {3}, {3}},
    };
    for (const Raster& f : faelle) {
        // The room count differs in every case, so it is enough to name the failing one.
        SCOPED_TRACE(f.raeume);
        const Seitenraster r = RasterBerechnen(f.raeume, f.wochenMinusEins);
        QList<int> zeilen, spalten;
        // letzteZimmerSeite and letzteWochenSeite are the index of the last page, not a count,
        // hence <=; a single page has index 0.
        for (int p = 0; p <= r.letzteZimmerSeite; ++p)
            zeilen << r.zeilen(p);
        for (int q = 0; q <= r.letzteWochenSeite; ++q)
            spalten << r.spalten(q);
        EXPECT_EQ(zeilen, f.zeilen);
        EXPECT_EQ(spalten, f.spalten);
    }

    // The hex text is filled with zeros on the left to six digits, then the first and last pair
    // change places: 4080FF becomes FF8040, and FF is read as 0000FF and becomes FF0000.
    EXPECT_EQ(farbeAnpassen(QStringLiteral("4080FF")), QStringLiteral("FF8040"));
    EXPECT_EQ(farbeAnpassen(QStringLiteral("8000")), QStringLiteral("008000"));
    EXPECT_EQ(farbeAnpassen(QStringLiteral("FF")), QStringLiteral("FF0000"));
    EXPECT_EQ(farbeAnpassen(QStringLiteral("0")), QStringLiteral("000000"));
    // The same swap starting from a decimal number: 4227327 is hex 4080FF and so gives #FF8040.
    EXPECT_EQ(HtmlFarbe(QStringLiteral("4227327")), QStringLiteral("#FF8040"));
    EXPECT_EQ(HtmlFarbe(QStringLiteral("32768")), QStringLiteral("#008000"));
    EXPECT_EQ(HtmlFarbe(QStringLiteral("255")), QStringLiteral("#FF0000"));
    EXPECT_EQ(HtmlFarbe(QStringLiteral("0")), QStringLiteral("#000000"));
    EXPECT_EQ(HtmlFarbe(QStringLiteral("2164260863")), QStringLiteral("#FFFFFF"));  // low 24 bits
    // Text that is no number is an error to the caller, not a silent default colour.
    EXPECT_THROW(HtmlFarbe(QStringLiteral("blau")), SeitenFehler);
}

TEST_F(Seiten, ZeitraumWochen)
{
    einrichten(3, 1, "SINGLE");
    // Monday to Sunday of one week counts as 0, since zeitraumWochen is one less than the number
    // of weeks shown.
    EXPECT_EQ(calcHtmlDate().zeitraumWochen, 0);
    setzen("Anfangsdatum", QDate(2024, 3, 13));
    setzen("Enddatum", QDate(2024, 4, 17));
    // The call above has already aligned the period kept in Inet(); a fresh state makes sure that
    // only the new dates count. They run from Wednesday to Wednesday and widen to 11.03. to
    // 21.04., six weeks, hence 5.
    Inet() = Webkurierzustand{};
    laden();
    const Belegung b = calcHtmlDate();
    EXPECT_EQ(b.anfang, QDate(2024, 3, 11));
    EXPECT_EQ(b.ende, QDate(2024, 4, 21));
    EXPECT_EQ(b.zeitraumWochen, 5);
    // The aligned period stays for the run; aligning again changes nothing.
    EXPECT_EQ(Inet().InetAnfangsdatum, QDate(2024, 3, 11));
    EXPECT_EQ(calcHtmlDate().anfang, QDate(2024, 3, 11));
}

TEST_F(Seiten, RahmenlayoutRasterKnoepfeUndTage)
{
    // 25 rooms make three room pages and 12 weeks make three week pages, so nine inner frames are
    // expected.
    einrichten(25, 12, "FRAMED");
    // Monday 11.03. to Thursday 14.03.; the next guest arrives that Thursday.
    belegung(1, QDate(2024, 3, 11), QDate(2024, 3, 14));
    belegung(1, QDate(2024, 3, 14), QDate(2024, 3, 16));
    belegung(2, QDate(2024, 3, 12), QDate(2024, 3, 20), true);  // waiting position
    belegung(12, QDate(2024, 3, 18), QDate(2024, 3, 19));
    belegung(3, QDate(2024, 3, 20), QDate(2024, 3, 18));        // departure before arrival
    // Departing on the period's first day: the longest short stay and a
    // longer one.
    belegung(4, QDate(2024, 2, 9), QDate(2024, 3, 11), false, 31);
    // 2024 is a leap year: from 09.02. to 11.03. are 31 nights, from 08.02. are 32, which matches
    // the values passed in the last argument.
    belegung(5, QDate(2024, 2, 8), QDate(2024, 3, 11), false, 32);
    TestAnswers antworten;
    SeitenSchreiben();
    QStringList erwartet;
    // In inner_frame<j>_<i> the first number is the room page and the second the week page;
    // inner_frame2_0 holds rooms 21 to 25 in the first five weeks.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            erwartet << QStringLiteral("inner_frame%1_%2.html").arg(j).arg(i);
    erwartet << QStringLiteral("bottom_frame.html") << QStringLiteral("bottom_left_frame.html")
             << QStringLiteral("bottom_right_frame.html") << QStringLiteral("index.html")
             << QStringLiteral("left_frame0.html") << QStringLiteral("left_frame1.html")
             << QStringLiteral("left_frame2.html") << QStringLiteral("link.js") << QStringLiteral("link2.js")
             << QStringLiteral("right_frame.html") << QStringLiteral("top_frame.html")
             << QStringLiteral("top_left_frame.html");
    erwartet.sort();
    // The whole folder is compared, so a surplus file fails as well as a missing one. SetUp() puts
    // the two scripts into ordner only; their place in this list shows that the run copies them
    // next to the pages.
    EXPECT_EQ(dateien("framed"), erwartet);
    EXPECT_TRUE(dateien("single").isEmpty());
    EXPECT_EQ(Inet().FortschrittPos, 3008);

    // Rows 10, 10, 5; weeks 5, 5, 2.
    const auto zeilen = [this](const QString& name) {
        // Counts room rows by their opening day cell. The quote is left open so that free,
        // occupied and arrival cells all match.
        return seite(QStringLiteral("framed/") + name).count(QStringLiteral("<tr><td class=\"t"));
    };
    EXPECT_EQ(zeilen(QStringLiteral("inner_frame0_0.html")), 10);
    EXPECT_EQ(zeilen(QStringLiteral("inner_frame2_0.html")), 5);
    EXPECT_EQ(seite(QStringLiteral("framed/inner_frame0_1.html")).count(QStringLiteral("<th colspan")), 5);
    EXPECT_EQ(seite(QStringLiteral("framed/inner_frame0_2.html")).count(QStringLiteral("<th colspan")), 2);
    // Title j, hidden "woche" i, the week buttons.
    const QString erste = seite(QStringLiteral("framed/inner_frame1_0.html"));
    EXPECT_TRUE(erste.contains(QStringLiteral("<title>1</title>")));
    EXPECT_TRUE(erste.contains(QStringLiteral("<script src=\"link2.js\"></script>")));
    EXPECT_TRUE(erste.contains(QStringLiteral("<input type=\"hidden\" name=\"woche\" value=\"0\">")));
    // On the first week page the way back is plain text and only the way forward is a button; on
    // the last page it is the other way round, and a middle page has both buttons.
    EXPECT_TRUE(erste.contains(QStringLiteral("<small>- 5 Wochen</small>")));
    EXPECT_TRUE(erste.contains(QStringLiteral("value=\"+ 5 Wochen\" onclick=\"rechts()\"")));
    const QString mitte = seite(QStringLiteral("framed/inner_frame0_1.html"));
    EXPECT_TRUE(mitte.contains(QStringLiteral("value=\"- 5 Wochen\" onclick=\"linkser()\"")));
    EXPECT_TRUE(mitte.contains(QStringLiteral("value=\"+5 Wochen\" onclick=\"rechts()\"")));
    const QString letzte = seite(QStringLiteral("framed/inner_frame2_2.html"));
    EXPECT_TRUE(letzte.contains(QStringLiteral("value=\"- 5 Wochen\" onclick=\"linkser()\"")));
    EXPECT_TRUE(letzte.contains(QStringLiteral("<small>+ 5 Wochen</small>")));
    // The hidden week number of the last week page, counted from 0.
    EXPECT_TRUE(letzte.contains(QStringLiteral("value=\"2\"")));
    // Left frames: title p, the room buttons.
    const QString links0 = seite(QStringLiteral("framed/left_frame0.html"));
    EXPECT_TRUE(links0.contains(QStringLiteral("<title>0</title>")));
    EXPECT_TRUE(links0.contains(QStringLiteral("<small>- 10 Zimmer</small>")));
    EXPECT_TRUE(links0.contains(QStringLiteral("value=\"+ 10 Zimmer\" onclick=\"plus()\"")));
    const QString links2 = seite(QStringLiteral("framed/left_frame2.html"));
    EXPECT_TRUE(links2.contains(QStringLiteral("value=\"- 10 Zimmer\" onclick=\"minus()\"")));
    EXPECT_TRUE(links2.contains(QStringLiteral("<small>+ 10 Zimmer</small>")));
    // Room pages hold ten rooms each, so room 25 belongs to page 2 and room 12, checked next, to
    // page 1.
    EXPECT_TRUE(links2.contains(QStringLiteral("Zimmer 25")));
    EXPECT_TRUE(seite(QStringLiteral("framed/left_frame1.html")).contains(QStringLiteral("Zimmer 12")));

    // The days.
    const QString woche1 = seite(QStringLiteral("framed/inner_frame0_0.html"));
    EXPECT_EQ(tag(woche1, 0, QDate(2024, 3, 11)), QStringLiteral("a"));
    EXPECT_EQ(tag(woche1, 0, QDate(2024, 3, 12)), QStringLiteral("b"));
    EXPECT_EQ(tag(woche1, 0, QDate(2024, 3, 13)), QStringLiteral("b"));
    // One guest leaves and the next arrives on this day; it stays a single changeover day "a". The
    // nights between arrival and departure are "b", and the day after the last departure is free
    // again.
    EXPECT_EQ(tag(woche1, 0, QDate(2024, 3, 14)), QStringLiteral("a"));
    EXPECT_EQ(tag(woche1, 0, QDate(2024, 3, 15)), QStringLiteral("b"));
    EXPECT_EQ(tag(woche1, 0, QDate(2024, 3, 16)), QStringLiteral("a"));
    EXPECT_EQ(tag(woche1, 0, QDate(2024, 3, 17)), QStringLiteral("f"));
    EXPECT_EQ(tag(woche1, 1, QDate(2024, 3, 13)), QStringLiteral("f"));  // the waiting position
    EXPECT_EQ(tag(woche1, 2, QDate(2024, 3, 19)), QStringLiteral("f"));  // Bis before Von: left out
    for (int zeile : {3, 4}) {
        // Rows 3 and 4 are rooms 4 and 5. Both guests leave on the first day shown, so that day is
        // a changeover and the next one free, whether the stay lasted 31 or 32 nights.
        EXPECT_EQ(tag(woche1, zeile, QDate(2024, 3, 11)), QStringLiteral("a")) << zeile;
        EXPECT_EQ(tag(woche1, zeile, QDate(2024, 3, 12)), QStringLiteral("f")) << zeile;
    }
    const QString zimmer12 = seite(QStringLiteral("framed/inner_frame1_0.html"));
    // The second room page begins with room 11, so room 12 is row 1; row 0 must stay free on the
    // same day.
    EXPECT_EQ(tag(zimmer12, 1, QDate(2024, 3, 18)), QStringLiteral("a"));
    EXPECT_EQ(tag(zimmer12, 0, QDate(2024, 3, 18)), QStringLiteral("f"));
    // The colours of the style.
    EXPECT_TRUE(woche1.contains(QStringLiteral("td.f{background-color:#008000}")));
    EXPECT_TRUE(woche1.contains(QStringLiteral("td.b{background-color:#FF8040}")));
    EXPECT_TRUE(woche1.contains(QStringLiteral("td.a{background-color:#000000}")));
    EXPECT_TRUE(antworten.shown().isEmpty());
}

TEST_F(Seiten, HoechstensFuenfWochenOhneKnoepfeEinRaumohneNamen)
{
    // Exactly one full page in both directions, ten rooms and five weeks: the limit at which
    // neither a second page nor a button may appear.
    einrichten(10, 5, "FRAMED");
    SeitenSchreiben();
    const QString s = seite(QStringLiteral("framed/inner_frame0_0.html"));
    EXPECT_TRUE(s.contains(QStringLiteral("name=\"woche\" value=\"0\"")));
    EXPECT_FALSE(s.contains(QStringLiteral("Wochen")));
    EXPECT_FALSE(QFile::exists(ordner + QStringLiteral("/framed/inner_frame0_1.html")));
    // Looks for the end of the plain text "10 Zimmer</small>". Room labels carry a number after
    // the word and do not match.
    EXPECT_FALSE(seite(QStringLiteral("framed/left_frame0.html")).contains(QStringLiteral("Zimmer</")));
    EXPECT_FALSE(QFile::exists(ordner + QStringLiteral("/framed/left_frame1.html")));
    // Without a title of the settings the pages are still titled.
    EXPECT_TRUE(seite(QStringLiteral("framed/index.html")).contains(QStringLiteral("<title>Belegung</title>")));
    EXPECT_TRUE(seite(QStringLiteral("framed/top_frame.html")).contains(QStringLiteral("<title>Belegung</title>")));
}

TEST_F(Seiten, EinteiligEineDateiUndWenigerZimmer)
{
    einrichten(12, 2, "SINGLE");
    setzen("zimmerdarstellen", QStringLiteral("4"));
    // einrichten() has already loaded 12 rooms to show; the fresh state and the second load bring
    // in the 4.
    Inet() = Webkurierzustand{};
    laden();
    Inet().RaeumeVeroeffentlicht = Inet().InetZimmerdarstellen;
    const QString start = SeitenSchreiben();
    EXPECT_EQ(start, ordner + QStringLiteral("/single/index.html"));
    // The single layout consists of one file, without frames and without the two scripts.
    EXPECT_EQ(dateien("single"), QStringList{QStringLiteral("index.html")});
    EXPECT_TRUE(dateien("framed").isEmpty());
    EXPECT_EQ(Inet().FortschrittPos, 2200);
    // The information entries cover all 12 rooms of the house, though only 4 are published.
    EXPECT_EQ(Inet().AppInfo.size(), 12);
    const QString s = seite(QStringLiteral("single/index.html"));
    EXPECT_EQ(s.count(QStringLiteral("<td class=\"z\">")), 4);
    // 18.03. is the second Monday of the period: both weeks stand on the same page, each under a
    // heading seven days wide.
    EXPECT_TRUE(s.contains(QStringLiteral("<th colspan=\"7\">18.03.2024</th>")));
}

TEST_F(Seiten, WerteErscheinenAlsTextUndAllesIstGueltig)
{
    einrichten(12, 6, "FRAMED");
    // The labels hold markup, quotes and a letter outside Latin-1. They must come out as text and
    // as valid UTF-8.
    lokal->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (1, ?), (2, ?)"),
                   {QStringLiteral("<b>Zi & \"1\"</b>"), QStringLiteral("Łukasz")});
    // appnum counts from 0: row 11 belongs to room 12 and row 1 to room 2, whose page is named
    // appinfo2.html.
    lokal->execute(QStringLiteral("INSERT INTO inetApp (appnum, link, picturepath, picturename, title, info) VALUES "
                                  "(1, 'DEFAULT', 'DEFAULT', 'foto.jpg', 'DEFAULT', 'DEFAULT'), "
                                  "(11, 'https://x.example/?a=1&b=\"2\"', 'DEFAULT', 'DEFAULT', 'DEFAULT', 'DEFAULT')"));
    setzen("title", QStringLiteral("<script>x</script>"));
    setzen("email", QStringLiteral("a'b@c.de"));
    setzen("inclinfo", true);
    setzen("logo", QStringLiteral("mein logo\".gif"));
    setzen("logolink", QStringLiteral("https://pension.example/'x'"));
    // The rows and settings above were written after einrichten() had loaded, so everything is
    // loaded once more.
    Inet() = Webkurierzustand{};
    laden();
    Inet().RaeumeVeroeffentlicht = Inet().InetZimmerdarstellen;
    belegung(1, QDate(2024, 3, 12), QDate(2024, 3, 15));
    SeitenSchreiben();

    const QString links = seite(QStringLiteral("framed/left_frame0.html"));
    EXPECT_TRUE(links.contains(QStringLiteral("&lt;b&gt;Zi &amp; &quot;1&quot;&lt;/b&gt;")));
    EXPECT_FALSE(links.contains(QStringLiteral("<b>Zi")));
    EXPECT_TRUE(links.contains(QStringLiteral("Łukasz")));
    EXPECT_TRUE(links.contains(QStringLiteral("<a href=\"appinfo2.html\" target=\"mainFrame\">Łukasz</a>")));
    // Inside a link the quote is percent-encoded as %22 and the ampersand written as &amp;, so the
    // address neither ends the attribute early nor makes the page invalid.
    EXPECT_TRUE(seite(QStringLiteral("framed/left_frame1.html"))
                    .contains(QStringLiteral("<a href=\"https://x.example/?a=1&amp;b=%222%22\" "
                                             "target=\"mainFrame\">Zimmer 12</a>")));
    const QString haupt = seite(QStringLiteral("framed/index.html"));
    EXPECT_TRUE(haupt.contains(QStringLiteral("<title>&lt;script&gt;x&lt;/script&gt;</title>")));
    EXPECT_FALSE(haupt.contains(QStringLiteral("<script>x")));
    // The room links name mainFrame as their target, so a renamed frame would break them.
    for (const char* rahmen : {"topLeftFrame", "leftFrame", "bottomLeftFrame", "topFrame", "mainFrame",
                               "bottomFrame", "rightFrame", "bottomRightFrame"})
        EXPECT_TRUE(haupt.contains(QStringLiteral("name=\"%1\"").arg(QLatin1String(rahmen)))) << rahmen;
    EXPECT_TRUE(haupt.contains(QStringLiteral("src=\"inner_frame0_0.html\"")));
    EXPECT_TRUE(seite(QStringLiteral("framed/bottom_right_frame.html"))
                    .contains(QStringLiteral("mailto:a&#39;b@c.de?subject=Reservierungsanfrage")));
    const QString logo = seite(QStringLiteral("framed/top_left_frame.html"));
    // The file name of the logo is encoded as an address: the space becomes %20 and the quote %22.
    EXPECT_TRUE(logo.contains(QStringLiteral("src=\"mein%20logo%22.gif\"")));
    EXPECT_TRUE(logo.contains(QStringLiteral("href=\"https://pension.example/&#39;x&#39;\" target=\"_parent\"")));
    const QString oben = seite(QStringLiteral("framed/top_frame.html"));
    EXPECT_TRUE(oben.contains(QStringLiteral("Belegungsdaten vom 11.03.2024 bis 21.04.2024")));
    // A literal time, so it holds only while the fixture keeps the clock of the pages fixed.
    EXPECT_TRUE(oben.contains(QStringLiteral("Stand : 13.03.2024 10:00")));
    EXPECT_TRUE(seite(QStringLiteral("framed/right_frame.html")).contains(QStringLiteral("An-/Abreisetag")));

    // The single layout of the same data.
    setzen("sitelayout", QStringLiteral("SINGLE"));
    // Same rows, fresh state, other layout. The framed pages stay on disk and are checked together
    // with this one further down.
    Inet() = Webkurierzustand{};
    laden();
    Inet().RaeumeVeroeffentlicht = Inet().InetZimmerdarstellen;
    SeitenSchreiben();
    const QString einzel = seite(QStringLiteral("single/index.html"));
    EXPECT_TRUE(einzel.contains(QStringLiteral("&lt;b&gt;Zi &amp; &quot;1&quot;&lt;/b&gt;")));
    // Without frames the link has no target attribute.
    EXPECT_TRUE(einzel.contains(QStringLiteral("<a href=\"appinfo2.html\">Łukasz</a>")));

    // An information page with markup and a picture, in both folders.
    Infoseite info;
    info.k = 2;
    info.titel = QStringLiteral("<i>Titel");
    info.raumname = QStringLiteral("Łukasz");
    info.hintergrund = 16777215;
    info.picturename = QStringLiteral("mein foto.jpg");
    // Mixes simple markup, a script, attributes and a tag left open. What becomes of it is judged
    // by the checker below: the finished page must be valid.
    info.info = InfotextSpeicherform(QStringLiteral("<b>x</b> & \"y\"\n<script>s</script> <img onerror=x> <b class=x> <i>offen"));
    InfoseiteSchreiben(info);

    // Every page of both layouts passes the Nu Html Checker, in one call.
    QString jar = qEnvironmentVariable("KV_VNU_JAR");
    // KV_VNU_JAR takes precedence; otherwise the global npm folder is searched. If npm does not
    // start, the path built here leads nowhere and the next check stops the test.
    if (jar.isEmpty()) {
        QProcess npm;
        npm.start(QStringLiteral("npm"), {QStringLiteral("root"), QStringLiteral("-g")});
        npm.waitForFinished(30000);
        jar = QString::fromUtf8(npm.readAllStandardOutput()).trimmed() + QStringLiteral("/vnu-jar/build/dist/vnu.jar");
    }
    // A missing checker fails the test instead of skipping it, so the validity of the pages cannot
    // go unchecked unnoticed.
    ASSERT_TRUE(QFile::exists(jar)) << "The HTML checker vnu.jar is missing (" << jar.toStdString()
                                    << "): scripts/deps.sh installs it (npm vnu-jar).";
    const QString java = QStandardPaths::findExecutable(QStringLiteral("java"));
    ASSERT_FALSE(java.isEmpty()) << "Java is missing: scripts/deps.sh installs it (default-jre-headless).";
    // The checker needs a larger thread stack; the quick compiler keeps its
    // start short.
    QStringList argumente{QStringLiteral("-Xss16m"), QStringLiteral("-XX:TieredStopAtLevel=1"),
                          QStringLiteral("-XX:+UseSerialGC"), QStringLiteral("-jar"), jar,
                          QStringLiteral("--errors-only"), QStringLiteral("--format"), QStringLiteral("gnu")};
    int anzahl = 0;
    for (const char* o : {"framed", "single"}) {
        for (const QString& f : QDir(ordner + u'/' + QLatin1String(o)).entryList({QStringLiteral("*.html")}, QDir::Files)) {
            argumente << ordner + u'/' + QLatin1String(o) + u'/' + f;
            ++anzahl;
        }
    }
    // 13 framed pages (2 x 2 inner frames, 2 left frames, 7 others), the single page, and the
    // information page once in each folder. The number changes with the room count, the weeks and
    // the set of frames.
    EXPECT_EQ(anzahl, 16);
    // One page known to be wrong shows that the checker really checked.
    const QString falsch = ordner + QStringLiteral("/falsch.html");
    {
        QFile f(falsch);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("<!DOCTYPE html><html lang=\"de\"><head><meta charset=\"utf-8\"><title>x</title></head>"
                "<body><table><td>x</table></body></html>");
    }
    // Added after the count and stored outside both layout folders, so it is not one of the 16.
    argumente << falsch;
    QProcess pruefer;
    pruefer.start(java, argumente);
    ASSERT_TRUE(pruefer.waitForFinished(120000));
    const QString bericht = QString::fromUtf8(pruefer.readAllStandardError() + pruefer.readAllStandardOutput());
    QStringList fehler = bericht.split(u'\n', Qt::SkipEmptyParts);
    // removeIf() returns how many lines it took out, here the reports on the wrong page. Whatever
    // remains concerns a real page or the start of Java itself and must be empty.
    const qsizetype erwartete = fehler.removeIf([](const QString& z) { return z.contains(QStringLiteral("falsch.html")); });
    EXPECT_GT(erwartete, 0) << "the checker did not report the wrong page:\n" << bericht.toStdString();
    EXPECT_TRUE(fehler.isEmpty()) << bericht.toStdString();
    QFile::remove(falsch);
}

TEST_F(Seiten, VorschauUeberDasFensterUndIhreFehler)
{
    einrichten(12, 8, "FRAMED");
    TestAnswers antworten;
    auto fenster = WebkurierStarten();
    ASSERT_NE(fenster, nullptr);
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
    fenster->Command1_Click();
    // The fixture records the page to be opened in geoeffnet, which lets the test check the path
    // and the number of previews.
    EXPECT_EQ(geoeffnet, QStringList{ordner + QStringLiteral("/framed/index.html")});
    EXPECT_EQ(Inet().FortschrittPos, 3008);
    // Both buttons must be usable again once the run has ended; the same is checked below after a
    // failed run.
    EXPECT_TRUE(fenster->Command1->isEnabled());
    EXPECT_TRUE(fenster->cmdKhz->isEnabled());
    EXPECT_EQ(seite(QStringLiteral("framed/link.js")), seite(QStringLiteral("link.js")));
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();

    // The central file unreachable: a message, and no page changes.
    const QString vorher = seite(QStringLiteral("framed/inner_frame0_0.html"));
    // This stay would change the first inner frame if it were written again, so the comparison
    // with `vorher` really shows that the page was left alone.
    belegung(1, QDate(2024, 3, 12), QDate(2024, 3, 15));
    // Every holder of the connection lets go before closeAll(), so that the file is renamed with
    // no connection still open and the next open cannot reuse an old one.
    lokal.reset();
    beispiel.reset();
    Inet().DBLokal.reset();
    db::Workspace::instance().closeAll();
    ASSERT_TRUE(QFile::rename(pfade.central, pfade.central + QStringLiteral(".weg")));
    // Only the link file can still be opened; the central file behind it is gone, so reading the
    // occupancy has to fail.
    Inet().DBLokal = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    fenster->Command1_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_TRUE(antworten.shown().at(0).text.startsWith(
        QStringLiteral("Die Belegung konnte nicht gelesen werden; es wurden keine Seiten geschrieben.")));
    EXPECT_EQ(seite(QStringLiteral("framed/inner_frame0_0.html")), vorher);
    // Still the one entry from the first click: a failed run opens no preview.
    EXPECT_EQ(geoeffnet.size(), 1);
    // The way back in the same order: close, rename, open again. lokal and Inet().DBLokal then
    // share one connection as before.
    Inet().DBLokal.reset();
    db::Workspace::instance().closeAll();
    ASSERT_TRUE(QFile::rename(pfade.central + QStringLiteral(".weg"), pfade.central));
    lokal = db::Workspace::instance().openLinkDatabase(pfade.link, databasePassword());
    Inet().DBLokal = lokal;

    // A page that cannot be written: its name in the message.
    QFile::remove(ordner + QStringLiteral("/framed/top_frame.html"));
    // A folder bearing the page's name makes opening it for writing fail even for root, where
    // missing file permissions would not.
    QDir().mkpath(ordner + QStringLiteral("/framed/top_frame.html"));
    fenster->Command1_Click();
    ASSERT_EQ(antworten.shown().size(), 2);
    EXPECT_TRUE(antworten.shown().at(1).text.contains(QStringLiteral("top_frame.html")));
    EXPECT_TRUE(fenster->Command1->isEnabled());
    // The folder has to go, or the next click would fail on the same page instead of reaching the
    // preview.
    QDir(ordner + QStringLiteral("/framed/top_frame.html")).removeRecursively();

    // No program for the page.
    oeffnenGelingt = false;
    // The pages are written as usual; only opening the start page fails, and that has its own
    // message.
    fenster->Command1_Click();
    ASSERT_EQ(antworten.shown().size(), 3);
    EXPECT_TRUE(antworten.shown().at(2).text.startsWith(QStringLiteral("Die Vorschau konnte nicht geöffnet werden.")));

    // Incomplete settings: the message, nothing written.
    Inet().EinstellungenKomplett = false;
    // The folder is emptied first, so any file found at the end must come from the clicks below.
    QDir(ordner + QStringLiteral("/framed")).removeRecursively();
    QDir().mkpath(ordner + QStringLiteral("/framed"));
    fenster->Command1_Click();
    fenster->cmdKhz_Click();
    // Three messages so far and one more from each of the two buttons; entry 3 is the one from
    // Command1_Click().
    ASSERT_EQ(antworten.shown().size(), 5);
    EXPECT_EQ(antworten.shown().at(3).text,
              QStringLiteral("Sie haben nicht alle erforderlichen Daten für die Internetverbindung angegeben. Sie "
                             "können die Daten im Menu Internet unter dem Punkt Einstellungen eingeben."));
    EXPECT_TRUE(dateien("framed").isEmpty());
}

} // namespace
