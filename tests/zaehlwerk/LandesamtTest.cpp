// The accommodation statistics for the state statistics office: counting
// arrivals and guest nights of a month, the missing-country questions, the
// data file and the print.
#include "tests/zaehlwerk/ZaehlwerkFixture.h"

#include "zaehlwerk/Landesamt.h"
#include "zaehlwerk/frmStatistik.h"

#include <QDir>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>

using namespace kv;
using namespace kvtest;

namespace {

// Tests the monthly count of arrivals and guest nights by country, from the plain functions on a
// single row up to the finished report. AnkuenfteIm and NaechteIm are checked against a table of
// stays; the other tests put guests and stays into the database, press cmdDrucken in frmStatistik
// and read back zaehlwerk.rtf, the messages and the shown copy. Guests without a country lead to
// questions before the counting, so the answers have to be queued before the click. The month
// comes from the clock when the window is created.
const QDate Am(int t, int m, int j = 2005) { return QDate(j, m, t); }

// A night counts in the month of the morning on which it ends, and arrivals count the guests if
// the stay begins in the month. Adding up the months of a stay thus gives each night once.
TEST(LandesamtZaehlen, AnkuenfteUndNaechteEinerZeile)
{
    struct Fall {
        QDate von, bis;
        qint64 gaeste;
        int monat;
        qint64 ankuenfte, naechte;
    } faelle[] = {
        {Am(28, 2), Am(3, 3), 1, 3, 0, 3},    // from the month before
        {Am(30, 3), Am(2, 4), 1, 3, 1, 1},    // into the next month
        {Am(30, 3), Am(2, 4), 1, 4, 0, 2},    // ... and its rest there
        {Am(31, 3), Am(5, 4), 2, 3, 2, 0},    // arriving on the last day
        {Am(30, 3), Am(2, 5), 2, 4, 0, 60},   // over a whole month of 30 days
        {Am(10, 3), Am(12, 3), 0, 3, 0, 0},   // no guests
        {Am(12, 3), Am(10, 3), 1, 3, 1, 0},   // departure before arrival: no night
        {Am(31, 1), Am(1, 3), 1, 2, 0, 28},   // February of 2005 whole
        {Am(1, 2), Am(1, 3), 1, 2, 1, 27},    // its last night counts in March
        {Am(31, 1, 2004), Am(1, 3, 2004), 1, 2, 0, 29},
    };
    // The year is taken from the arrival date, which works because no stay in the table crosses
    // the turn of a year.
    for (const Fall& f : faelle) {
        Monatszeile r;
        r.von = f.von;
        r.bis = f.bis;
        r.gaeste = f.gaeste;
        const Monatszeitraum z = MonatsZeitraum(f.von.year(), f.monat);
        EXPECT_EQ(AnkuenfteIm(r, z), f.ankuenfte) << f.von.toString().toStdString() << " " << f.monat;
        EXPECT_EQ(NaechteIm(r, z), f.naechte) << f.von.toString().toStdString() << " " << f.monat;
    }
    // The period includes its last day, unlike the period of the general statistics, whose end day
    // is excluded.
    EXPECT_EQ(MonatsZeitraum(2005, 4).letzter, Am(30, 4));
    EXPECT_EQ(MonatsZeitraum(2004, 2).letzter, Am(29, 2, 2004));
}

class Landesamt : public ZaehlwerkFixture {
protected:
    // Atlantis is added with a name only, so the country list also holds an entry for which no
    // LänderSchlüssel was given. The country table is in the main database, and
    // LaenderTabellePruefen runs on it before the insert.
    void SetUp() override
    {
        ZaehlwerkFixture::SetUp();
        LaenderTabellePruefen();
        auto h = db::Workspace::instance().openDatabase(pfade.main, databasePassword());
        h->execute(QStringLiteral("INSERT INTO tbLänder (Länder) VALUES ('Atlantis')"));
    }

    // The March 2005 of the golden file.
    void maerz2005()
    {
        // The row covers the edges of the month: no arrival in March, but three nights.
        belegung(adresse(QStringLiteral("Deutschland")), Am(28, 2), Am(3, 3), 1);
        belegung(adresse(QStringLiteral("Frankreich")), Am(30, 3), Am(2, 4), QVariant());
        belegung(adresse(QStringLiteral("Italien")), Am(31, 3), Am(5, 4), 2);
        // A split stay counts only through its shares.
        const qint64 geteilt = belegung(adresse(QStringLiteral("Polen")), Am(5, 3), Am(10, 3), 3, false,
                                        QStringLiteral("Y"));
        // The shares carry 2 guests for two nights and a Null guest number for three. Counting the
        // stay itself as well would add its 3 guests over all five nights.
        anteil(geteilt, Am(5, 3), Am(7, 3), 2);
        anteil(geteilt, Am(7, 3), Am(10, 3), QVariant());
        // The waiting position counts nothing.
        belegung(adresse(QStringLiteral("Schweden")), Am(10, 3), Am(12, 3), 1, true);
        // The country is written in capitals here, so the golden file also fixes how such a
        // spelling is matched.
        belegung(adresse(QStringLiteral("ÖSTERREICH")), Am(10, 3), Am(12, 3), 1);
        belegung(adresse(QStringLiteral("Belgien")), Am(10, 3), Am(12, 3), 0);
        belegung(adresse(QStringLiteral("Atlantis")), Am(1, 3), Am(2, 3), 1);
        // Outside the month.
        belegung(adresse(QStringLiteral("Spanien")), Am(1, 4), Am(3, 4), 4);
    }

    // Creating the window reads the clock, so a test must set the time first. Used as a temporary,
    // the window lives until the end of the statement, long enough for one click.
    std::unique_ptr<frmStatistik> fenster()
    {
        auto f = std::make_unique<frmStatistik>();
        return f;
    }

    // A failed open is only noted, because a fatal assertion cannot be used in a function that
    // returns a value. The text is then empty and the comparison fails too.
    QString golden(const char* name)
    {
        QFile f(QStringLiteral(KV_SOURCE_DIR "/tests/zaehlwerk/golden/") + QLatin1String(name));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << name;
        return QString::fromUtf8(f.readAll());
    }
};

TEST_F(Landesamt, GoldeneDateiMaerz2005)
{
    maerz2005();
    TestAnswers antworten;
    auto f = fenster();
    // No month is chosen here: the window itself preselects the month before the fixture's clock.
    EXPECT_EQ(f->lstMonate->currentItem()->text(), QStringLiteral("März"));
    EXPECT_EQ(f->lstjahr->currentItem()->text(), QStringLiteral("2005"));
    f->cmdDrucken_Click();
    EXPECT_TRUE(antworten.shown().isEmpty()) << antworten.shownTexts().join(u'|').toStdString();
    // The click writes the first and last day of the chosen month into the two fields, without
    // leading zeros.
    EXPECT_EQ(f->txtAnfang->text(), QStringLiteral("1.3.2005"));
    EXPECT_EQ(f->txtEnde->text(), QStringLiteral("31.3.2005"));
    EXPECT_EQ(QString::fromUtf8(datei(QStringLiteral("zaehlwerk.rtf"))), golden("zaehlwerk-maerz-2005.rtf"));
    EXPECT_TRUE(f->cmdDrucken->isEnabled());
    // The report is shown merged into landamt.doc, a copy outside the
    // program folder.
    ASSERT_EQ(ausgabe.shown().size(), 1);
    const QString gezeigt = ausgabe.shown().at(0);
    EXPECT_FALSE(gezeigt.startsWith(ordner));
    QFile kopie(gezeigt);
    ASSERT_TRUE(kopie.open(QIODevice::ReadOnly));
    const QByteArray rtf = kopie.readAll();
    // Text taken from the data file reaches the copy as RTF escapes, with the Unicode number first
    // and the single-byte form as fallback.
    EXPECT_TRUE(rtf.contains("M\\u228\\'e4rz")) << rtf.left(400).toStdString();
    EXPECT_TRUE(rtf.contains("Gesamt"));
    // The title heads every page, once, however many rows there are.
    EXPECT_EQ(rtf.count("{\\header"), 1);
    EXPECT_TRUE(rtf.contains("\\b Beherbergungsstatistik f\\'fcr das statistische Landesamt\\par}"));
    // Guests' data: the copy and its folder are the user's alone, and a
    // second report replaces the first copy instead of adding one.
    const auto rechte = [](const QString& pfad) { return QFile::permissions(pfad) & QFileDevice::Permissions(0x7077); };
    // The mask keeps the bits for owner, group and others and drops Qt's separate ones for the
    // current user. Equality therefore also proves that group and others have no rights.
    EXPECT_EQ(rechte(gezeigt), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(rechte(QFileInfo(gezeigt).absolutePath()),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    f->cmdDrucken_Click();
    ASSERT_EQ(ausgabe.shown().size(), 2);
    // The new copy gets another name, so its path shows that a fresh file was written while the
    // first one is gone.
    EXPECT_NE(ausgabe.shown().at(1), gezeigt);
    EXPECT_FALSE(QFile::exists(gezeigt));
    EXPECT_TRUE(QFile::exists(ausgabe.shown().at(1)));
    QFile::remove(ausgabe.shown().at(1));
}

TEST_F(Landesamt, LeereLaendertabelleGibtDreiZeilen)
{
    // Rows come from the country table and not from the guests. Without countries the stays of
    // March find no row, and the totals, summed over the rows, stay at zero.
    db::Workspace::instance().openDatabase(pfade.main, databasePassword())->execute(
        QStringLiteral("DELETE FROM tbLänder"));
    maerz2005();
    TestAnswers antworten;
    auto f = fenster();
    f->cmdDrucken_Click();
    EXPECT_EQ(datei(QStringLiteral("zaehlwerk.rtf")),
              QByteArray("Monat;Jahr;Land;Länderschlüssel;Ankünft;Übernachtungen\r\n"
                         "März;2005;Land;Schlüssel;Ankünfte;Nächte\r\n"
                         ";;Gesamt;99;0;0\r\n"));
}

// In January the month before lies in the previous year, so the preselected year has to step back
// together with the month.
TEST_F(Landesamt, JanuarWaehltDezemberDesVorjahres)
{
    UhrStellen(QDateTime(QDate(2024, 1, 15), QTime(9, 0)));
    auto f = fenster();
    EXPECT_EQ(f->lstMonate->currentItem()->text(), QStringLiteral("Dezember"));
    EXPECT_EQ(f->lstjahr->currentItem()->text(), QStringLiteral("2023"));
    EXPECT_EQ(f->lstjahr->count(), 30);
    EXPECT_EQ(f->lstjahr->item(0)->text(), QStringLiteral("2004"));
    // Until a report is printed the fields hold today and the same day a month later, not the
    // bounds of the chosen month.
    EXPECT_EQ(f->txtAnfang->text(), QStringLiteral("15.01.2024"));
    EXPECT_EQ(f->txtEnde->text(), QStringLiteral("15.02.2024"));
    // The window is never shown in the test, so plain visibility would be false in any case.
    // Asking relative to the window tells whether the field itself is hidden.
    EXPECT_FALSE(f->txtAnfang->isVisibleTo(f.get()));
}

// Two March guests lack a country, one with empty text and one with Null, since both forms occur
// in the column. Together they make 2 + 1 = 3 arrivals and 2 × 2 + 0 = 4 nights.
class OhneLand : public Landesamt {
protected:
    void SetUp() override
    {
        Landesamt::SetUp();
        leer = adresse(QString());
        null = adresse(QVariant());
        belegung(leer, Am(15, 3), Am(17, 3), 2);
        // A split stay's share and an arrival on the last day are offered too.
        const qint64 geteilt = belegung(null, Am(31, 3), Am(2, 4), 1, false, QStringLiteral("Y"));
        // Arriving on 31 March, this share brings one arrival but no March night; its nights end
        // in April.
        anteil(geteilt, Am(31, 3), Am(2, 4), 1);
        // A guest of another month is not.
        andere = adresse(QString());
        belegung(andere, Am(15, 5), Am(17, 5), 1);
    }
    // Returns the row of one country, or an empty text if there is none. Month and year stand only
    // in the second line of the file, so country rows begin with two empty fields; the semicolon
    // after the name prevents a match on a longer name.
    QString zeile(const char* land)
    {
        for (const QString& z : QString::fromUtf8(datei(QStringLiteral("zaehlwerk.rtf"))).split(QStringLiteral("\r\n")))
            if (z.startsWith(QStringLiteral(";;") + QString::fromUtf8(land) + u';'))
                return z;
        return QString();
    }
    qint64 leer = 0, null = 0, andere = 0;
};

TEST_F(OhneLand, NeinDannJaSetztDeutschland)
{
    TestAnswers antworten;
    // The first answer declines to stop and fix the data by hand; the second picks the country for
    // the guests concerned.
    antworten.reply(MsgResult::No).reply(MsgResult::Yes);
    fenster()->cmdDrucken_Click();
    ASSERT_GE(antworten.shown().size(), 2);
    EXPECT_EQ(antworten.shown().at(0).caption, QStringLiteral("Daten ohne Länderangabe"));
    EXPECT_EQ(antworten.shown().at(0).style, MsgButtons::YesNo | MsgIcon::Question);
    EXPECT_EQ(antworten.shown().at(1).caption, QStringLiteral("Daten ergänzen"));
    EXPECT_EQ(antworten.shown().at(1).style, MsgButtons::YesNoCancel | MsgIcon::Question);
    EXPECT_EQ(land(leer), QStringLiteral("Deutschland"));
    EXPECT_EQ(land(null), QStringLiteral("Deutschland"));
    // The guest of May keeps the empty country: only guests who count in the chosen month are
    // changed.
    EXPECT_EQ(land(andere), QString());
    // The country is filled in before the counting, so the same click already reports these guests
    // under Germany.
    EXPECT_EQ(zeile("Deutschland"), QStringLiteral(";;Deutschland;13;3;4"));
    EXPECT_EQ(ausgabe.shown().size(), 1);
}

TEST_F(OhneLand, NeinDannNeinSetztOhneAngabe)
{
    TestAnswers antworten;
    antworten.reply(MsgResult::No).reply(MsgResult::No);
    fenster()->cmdDrucken_Click();
    EXPECT_EQ(land(leer), QStringLiteral("Ohne Angabe"));
    EXPECT_EQ(land(null), QStringLiteral("Ohne Angabe"));
    // The second No files both guests under an entry of its own, so no arrival or night drops out
    // of the report.
    EXPECT_EQ(zeile("Ohne Angabe"), QStringLiteral(";;Ohne Angabe;90;3;4"));
}

TEST_F(OhneLand, AbbrechenAendertNichtsUndNenntDieFehlendenZahlen)
{
    TestAnswers antworten;
    antworten.reply(MsgResult::No).reply(MsgResult::Cancel);
    fenster()->cmdDrucken_Click();
    EXPECT_EQ(land(leer), QString());
    // Empty text and Null must remain distinct, which shows that Cancel wrote nothing back.
    EXPECT_EQ(land(null), QStringLiteral("<Null>"));
    // Two questions and the closing message: one answer covers both guests, they are not asked
    // about one by one.
    ASSERT_EQ(antworten.shown().size(), 3);
    EXPECT_TRUE(antworten.shown().at(2).text.contains(QStringLiteral("3 Ankünfte und 4 Übernachtungen")))
        << antworten.shown().at(2).text.toStdString();
    // The uncounted guests are missing from the total, and the third message gives their figures.
    // The report still appears.
    EXPECT_EQ(zeile("Gesamt"), QStringLiteral(";;Gesamt;99;0;0"));
    EXPECT_EQ(ausgabe.shown().size(), 1);
}

TEST_F(OhneLand, JaEndetDasProgrammOhneDatei)
{
    TestAnswers antworten;
    antworten.reply(MsgResult::Yes);
    fenster()->cmdDrucken_Click();
    ASSERT_EQ(antworten.shown().size(), 2);
    EXPECT_EQ(antworten.shown().at(1).caption, QStringLiteral("Konflikte lösen"));
    EXPECT_EQ(antworten.shown().at(1).style, MsgButtons::OK | MsgIcon::Exclamation);
    // Yes means the user wants to correct the data first, so the program is asked to end once,
    // before anything is written.
    EXPECT_EQ(beendet, 1);
    EXPECT_TRUE(datei(QStringLiteral("zaehlwerk.rtf")).isEmpty());
    EXPECT_TRUE(ausgabe.shown().isEmpty());
}

TEST_F(Landesamt, FehlerBeimZaehlenZeigtNichtsUndEntferntDieAlteDatei)
{
    maerz2005();
    TestAnswers antworten;
    auto f = fenster();
    f->cmdDrucken_Click();
    // A file from a good run must exist first; otherwise its absence after the failure would prove
    // nothing.
    ASSERT_FALSE(datei(QStringLiteral("zaehlwerk.rtf")).isEmpty());
    // A code that is no number.
    db::Workspace::instance().openDatabase(pfade.main, databasePassword())->execute(
        QStringLiteral("UPDATE tbLänder SET LänderSchlüssel = 'x1' WHERE Länder = 'Japan'"));
    // Japan has no guest in this month, yet its bad code stops the whole count. The old file goes
    // as well, so it cannot pass for the new result.
    f->cmdDrucken_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_TRUE(antworten.shown().at(0).text.contains(QStringLiteral("'x1'")));
    EXPECT_TRUE(datei(QStringLiteral("zaehlwerk.rtf")).isEmpty());
    // Still the one copy from the first click.
    EXPECT_EQ(ausgabe.shown().size(), 1);
    EXPECT_TRUE(f->cmdDrucken->isEnabled());
    QFile::remove(ausgabe.shown().at(0));
}

TEST_F(Landesamt, FehlendeVerknuepfungsdatenbankMeldetUndZeigtNichts)
{
    einstellen(QStringLiteral("Lokaldb"), ordner + QStringLiteral("/fehlt.mdb"));
    {
        // The inner block closes the file, so the old content is on disk before the click.
        QFile alt(ordner + QStringLiteral("/zaehlwerk.rtf"));
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alt\r\n");
    }
    TestAnswers antworten;
    fenster()->cmdDrucken_Click();
    // One message is enough here: creating this window reports nothing, only the click does.
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_TRUE(antworten.shown().at(0).text.contains(QStringLiteral("fehlt.mdb")));
    EXPECT_TRUE(datei(QStringLiteral("zaehlwerk.rtf")).isEmpty());
    EXPECT_TRUE(ausgabe.shown().isEmpty());
}

TEST_F(Landesamt, OhneTextverarbeitungDieMeldung)
{
    ausgabe.setAvailable(false);
    TestAnswers antworten;
    fenster()->cmdDrucken_Click();
    ASSERT_EQ(antworten.shown().size(), 1);
    EXPECT_EQ(antworten.shown().at(0).text,
              QStringLiteral("Die Datei konnte nicht geöffnet werden. Der Ausdruck erfordert 'Word'."));
    EXPECT_EQ(antworten.shown().at(0).style, MsgStyle(MsgButtons::OK));
    // The data file is written before the copy is opened, so it remains even when nothing can show
    // it.
    EXPECT_FALSE(datei(QStringLiteral("zaehlwerk.rtf")).isEmpty());
}

} // namespace
