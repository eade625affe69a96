// The two data files of a document body: their first two lines, the data
// lines, the lines an option leaves out, and the wait question while a file
// cannot be written.
#include "tests/support/TestAnswers.h"

#include "common/Programm.h"
#include "invoices/ReDetailDateien.h"
#include "platform/word/MergeData.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

namespace kv::test {
namespace {

// Fills the kind and the two prices; the remaining fields keep the defaults of DetailZeile, so a
// test sets by hand just what it wants to see in the file.
DetailZeile zeile(const char* art, double einzel = 0, double gesamt = 0)
{
    DetailZeile z;
    z.Zeilenart = QString::fromUtf8(art);
    z.Einzelpreis = einzel;
    z.Gesamtpreis = gesamt;
    return z;
}

// The text ends with CR LF, so the split yields one empty piece after the last line. It is checked
// and dropped, and the index then counts file lines. Line feeds inside a quoted value do not
// split, so a two-line caption stays in one piece.
QStringList zeilenDerDatei(const QString& text)
{
    QStringList l = text.split(QStringLiteral("\r\n"));
    EXPECT_TRUE(l.last().isEmpty()) << "every line ends with CR LF";
    l.removeLast();
    return l;
}

// Compares the raw text first, where quotes and spelling matter, and then reads both texts back,
// where just the values count. The three lines are a full one, an empty one and a total.
TEST(DetailDateien, HeaderAndCaptionLinesAndTheSameDataLinesInBothFiles)
{
    DetailZeile b = zeile("B", 50, 100);
    b.BelegtVon = QStringLiteral("01.03.2004");
    b.BelegtBis = QStringLiteral("03.03.2004");
    b.Menge = 2;
    b.MwSt = 7.5;
    // The semicolon separates fields, and the line feed and quotes in the next two values would
    // also break an unquoted field. Reading them back unchanged below proves that the writer
    // quotes and doubles as the reader expects.
    b.Artikel = QStringLiteral("Übernachtungen; mit Frühstück");
    b.GastVorname = QStringLiteral("\nGast: Łukasz");
    b.Bemerkung = QStringLiteral("Ankunft \"spät\"");
    DetailZeile o = zeile("O", 0, 1234.5);
    // The same field holds a count of nights on the "B" line and a net base on the "O" line: 2 is
    // written as "2", 1100 as "1.100,00".
    o.Menge = 1100;
    std::vector<DetailZeile> zeilen{b, DetailZeile{}, o};
    ReDetailOptionen opt;
    opt.raum = QStringLiteral("Zimmer");
    opt.waehrung = QStringLiteral("€");
    const ReDetailTexte t = ReDetailTexteBauen(zeilen, opt);

    const QStringList doc = zeilenDerDatei(t.doc);
    const QStringList rtf = zeilenDerDatei(t.rtf);
    // The two heads name the same 23 columns in the same order. The .doc head puts quotes round
    // some names and writes ae and ue for the umlauts; the .rtf head has the umlauts and no
    // quotes.
    EXPECT_EQ(doc.at(0), QStringLiteral(
        "Steuersatz;\"AnzahlGaeste\";BelegtBis;Datum/BelegtVon;Belegungsart;Bemerkung;Einzelpreis;\"Fruehstueck\";"
        "GastAdressNr;GastAnrede;GastNachname;GastOrt;GastVorname;Gesamtpreis;Ist_Reservierung;\"Kuerzel\";Menge;"
        "MwSt;Zahlart;Zimmernummer;\"Waehrung\";Artikel;ZimBemerkung"));
    EXPECT_EQ(rtf.at(0), QStringLiteral(
        "Steuersatz;AnzahlGäste;BelegtBis;Datum/BelegtVon;Belegungsart;Bemerkung;Einzelpreis;Frühstück;"
        "GastAdressNr;GastAnrede;GastNachname;GastOrt;GastVorname;Gesamtpreis;Ist_Reservierung;Kürzel;Menge;MwSt;"
        "Zahlart;Zimmernummer;Währung;Artikel;ZimBemerkung"));
    // The room word and the currency sign of the options stand at index 19 and 20. The two caption
    // lines differ only in the quotes round "Frühstück".
    EXPECT_EQ(doc.at(1), QStringLiteral("T;;bis;Datum (von);Reservierung;Bemerkungen;Preis;\"Frühstück\";"
                                        "Adress Nr.;;;Ort;;Gesamt;Reserv.;Kurzinfo;\"Menge/\nNächte\";MwSt in %;"
                                        "Zahlart;Zimmer;€;\"Artikel/\nÜbernachtungen\";"));
    EXPECT_EQ(rtf.at(1), QStringLiteral("T;;bis;Datum (von);Reservierung;Bemerkungen;Preis;Frühstück;"
                                        "Adress Nr.;;;Ort;;Gesamt;Reserv.;Kurzinfo;\"Menge/\nNächte\";MwSt in %;"
                                        "Zahlart;Zimmer;€;\"Artikel/\nÜbernachtungen\";"));
    EXPECT_EQ(doc.mid(2), rtf.mid(2));
    EXPECT_EQ(doc.at(3), QString(22, u';'));  // an empty record: separators only

    // Both files read back: 23 names without quotes, the caption and every
    // value as the record holds it, amounts and numbers in German form.
    for (const QString& text : {t.doc, t.rtf}) {
        // The reader takes the first line as field names. The caption therefore counts as record
        // 0, and three data lines give four records.
        const MergeDataResult r = parseMergeData(text.toUtf8());
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        ASSERT_EQ(r.data.fields.size(), 23);
        ASSERT_EQ(r.data.records.size(), 4);
        EXPECT_EQ(r.data.records.at(0).at(16), QStringLiteral("Menge/\nNächte"));
        const QStringList& z = r.data.records.at(1);
        EXPECT_EQ(z.at(0), "B");
        EXPECT_EQ(z.at(3), "01.03.2004");
        EXPECT_EQ(z.at(5), b.Bemerkung);
        EXPECT_EQ(z.at(6), "50,00");
        EXPECT_EQ(z.at(12), b.GastVorname);
        EXPECT_EQ(z.at(13), "100,00");
        EXPECT_EQ(z.at(16), "2");
        EXPECT_EQ(z.at(17), "7,5");
        EXPECT_EQ(z.at(21), b.Artikel);
        EXPECT_EQ(z.at(22), "");  // an empty remark stays empty, no quotes
        const QStringList& s = r.data.records.at(3);
        EXPECT_EQ(s.at(6), "");                                   // no single price: empty
        EXPECT_EQ(s.at(13), "1.234,50");
        EXPECT_EQ(s.at(16), "1.100,00");                         // a net base: an amount
    }
}

// Each kind is one letter, so the kinds that reach the file can be compared as one short string,
// order included.
TEST(DetailDateien, OptionsLeaveOutLines)
{
    std::vector<DetailZeile> zeilen;
    for (const char* art : {"B", "W", "B", "W", "I", "N", "M", "R", "G", "E", "O", "A"})
        zeilen.push_back(zeile(art, 10, 20));
    // Returns the kinds in file order, without the caption record. For the discount line it also
    // hands back single and total price as "10,00|20,00", since an option can empty a price while
    // the line stays.
    auto arten = [&](const ReDetailOptionen& o, QString* rabattPreis = nullptr) {
        const MergeDataResult r = parseMergeData(ReDetailTexteBauen(zeilen, o).rtf.toUtf8());
        EXPECT_TRUE(r.ok);
        QString s;
        for (const QStringList& z : r.data.records.mid(1)) {
            s += z.at(0);
            if (z.at(0) == u"R" && rabattPreis)
                *rabattPreis = z.at(6) + u'|' + z.at(13);
        }
        return s;
    };
    struct Fall {
        const char* zwischen;
        const char* keineMwSt;
        bool rechnung;
        const char* erwartet;
        const char* rabatt;
    };
    // Without subtotals the two W lines go. An offer without VAT loses I, N, M, G and E, and its R
    // line keeps just the total price 20,00.
    const Fall faelle[] = {
        {"Ja", "Nein", false, "BWBWINMRGEOA", "10,00|20,00"},
        {"Nein", "Nein", false, "BBINMRGEOA", "10,00|20,00"},
        {"Ja", "Ja", false, "BWBWROA", "|20,00"},     // an offer without VAT: only the gross discount
        {"Ja", "Ja", true, "BWBWINMRGEOA", "10,00|20,00"},  // on an invoice the option does nothing
    };
    for (const Fall& f : faelle) {
        ReDetailOptionen o;
        o.zwischen = QString::fromUtf8(f.zwischen);
        o.keineMwSt = QString::fromUtf8(f.keineMwSt);
        o.istRechnung = f.rechnung;
        QString rabatt;
        EXPECT_EQ(arten(o, &rabatt), QString::fromUtf8(f.erwartet)) << f.zwischen << f.keineMwSt << f.rechnung;
        EXPECT_EQ(rabatt, QString::fromUtf8(f.rabatt));
    }
}

// Two answers drive the loop: OK makes the writer try again and ask again, Cancel ends it with
// false. Hence exactly two questions.
TEST(DetailDateien, AnUnwritableFileAsksToWaitAndCancelLeavesNoFile)
{
    // The question must carry the program title as its caption, which is checked below.
    Prog().Programmtitel = QStringLiteral("Gasthof Test");
    // The .rtf path taken by a folder: it cannot be written. (Removed at the
    // end whatever happens: the other tests of the program write there.)
    QFile::remove(ReDetailRtfPfad());
    ASSERT_TRUE(QDir().mkpath(ReDetailRtfPfad()));
    // A failed ASSERT returns from the test at once, so the folder is removed by a destructor and
    // not by a last statement.
    struct Aufraeumen {
        ~Aufraeumen() { QDir(ReDetailRtfPfad()).removeRecursively(); }
    } aufraeumen;
    {
        // An old .doc file has to exist beforehand, otherwise its absence after Cancel would prove
        // nothing.
        QFile alt(ReDetailDocPfad());
        ASSERT_TRUE(alt.open(QIODevice::WriteOnly));
        alt.write("alte Daten\r\n");
    }
    TestAnswers antworten;
    antworten.reply(MsgResult::OK).reply(MsgResult::Cancel);
    EXPECT_FALSE(ReDetailDateienSchreiben({DetailZeile{}}, ReDetailOptionen{}));
    ASSERT_EQ(antworten.shown().size(), 2) << antworten.shownTexts().join(QStringLiteral(" / ")).toStdString();
    EXPECT_EQ(antworten.shown().at(0).text, QStringLiteral("Warten Sie, bis der Druck beendet ist?"));
    EXPECT_EQ(antworten.shown().at(0).style.buttons, MsgButtons::OKCancel);
    EXPECT_EQ(antworten.shown().at(0).style.icon, MsgIcon::None);
    EXPECT_EQ(antworten.shown().at(0).caption, std::optional<QString>(QStringLiteral("Gasthof Test")));
    EXPECT_FALSE(QFile::exists(ReDetailDocPfad()));  // neither the old nor a half new pair

    // The file free again: OK writes both.
    QDir(ReDetailRtfPfad()).removeRecursively();
    EXPECT_TRUE(ReDetailDateienSchreiben({DetailZeile{}}, ReDetailOptionen{}));
    EXPECT_TRUE(readMergeData(ReDetailDocPfad()).ok);
    EXPECT_TRUE(readMergeData(ReDetailRtfPfad()).ok);
    // The program state is shared by the whole test program, so the title set above is taken back.
    Prog() = Programmzustand{};
}

} // namespace
} // namespace kv::test
