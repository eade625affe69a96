// The guest and reservation lists, the item table of invoices, offers and
// confirmations, and the statistics print their caption record as the first
// row of the template's table: every word of a caption fits the width of its
// column at the template's font, so a word processor breaks a caption only
// between words or after a hyphen, never inside a word ("Gesamtprei|s",
// "Rechnungsansc|hrift").
#include "invoices/ReDetailDateien.h"
#include "lists/Gaestelisten.h"
#include "lists/Listendatei.h"
#include "zaehlwerk/Allgemein.h"
#include "zaehlwerk/Landesamt.h"

#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace kv;

namespace {

// Advance widths of Arial (the templates' font), in thousandths of the size.
int Zeichenbreite(QChar c)
{
    static const QHash<QChar, int> breiten = [] {
        QHash<QChar, int> h;
        const QString klein = QStringLiteral("abcdefghijklmnopqrstuvwxyz");
        const int kb[] = {556, 556, 500, 556, 556, 278, 556, 556, 222, 222, 500, 222, 833,
                          556, 556, 556, 556, 333, 500, 278, 556, 500, 722, 500, 500, 500};
        const QString gross = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ");
        const int gb[] = {667, 667, 722, 722, 667, 611, 778, 722, 278, 500, 667, 556, 833,
                          722, 778, 667, 778, 722, 667, 611, 722, 667, 944, 667, 667, 611};
        for (int i = 0; i < 26; ++i) {
            h.insert(klein.at(i), kb[i]);
            h.insert(gross.at(i), gb[i]);
        }
        for (QChar z : QStringLiteral("0123456789"))
            h.insert(z, 556);
        const QString andere = QStringLiteral("äöüßÄÖÜ.,-/:()%");
        const int ab[] = {556, 556, 556, 611, 667, 778, 722, 278, 278, 333, 278, 278, 333, 333, 889};
        for (int i = 0; i < andere.size(); ++i)
            h.insert(andere.at(i), ab[i]);
        return h;
    }();
    return breiten.value(c, 1000);  // unknown: as wide as the size, never too narrow
}

// Width in twips of a word at a size in half points.
int Wortbreite(const QString& wort, int halbpunkte)
{
    int tausendstel = 0;
    for (QChar c : wort)
        tausendstel += Zeichenbreite(c);
    return tausendstel * halbpunkte * 10 / 1000;
}

struct Zelle {
    int innen = 0;       // twips between the cell's margins
    int halbpunkte = 20; // the font size of its field
    QString feld;        // its first merge field
};

// The cells of the template's table row.
std::vector<Zelle> Tabellenzellen(const QString& pfad)
{
    QFile f(pfad);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString rtf = QString::fromLatin1(f.readAll());
    // \'xx: a character of code page 1252 (the field names' umlauts).
    static const QRegularExpression hex(QStringLiteral("\\\\'([0-9a-f]{2})"));
    for (QRegularExpressionMatch m = hex.match(rtf); m.hasMatch(); m = hex.match(rtf))
        rtf.replace(m.capturedStart(), m.capturedLength(), QChar(m.captured(1).toInt(nullptr, 16)));

    const qsizetype anfang = rtf.indexOf(QStringLiteral("\\trowd"));
    const qsizetype ende = rtf.indexOf(QStringLiteral("\\row"), anfang + 6);
    if (anfang < 0 || ende < 0)
        return {};
    const QString zeile = rtf.mid(anfang, ende - anfang);
    const qsizetype inhalt = zeile.indexOf(QStringLiteral("\\pard"));
    const QString kopf = zeile.left(inhalt);
    const int abstand = QRegularExpression(QStringLiteral("\\\\trgaph(\\d+)")).match(kopf).captured(1).toInt();
    std::vector<Zelle> zellen;
    int links = 0;
    QRegularExpressionMatchIterator it = QRegularExpression(QStringLiteral("\\\\cellx(\\d+)")).globalMatch(kopf);
    while (it.hasNext()) {
        const int rechts = it.next().captured(1).toInt();
        zellen.push_back({rechts - links - 2 * abstand, 20, QString()});
        links = rechts;
    }
    const QStringList teile = zeile.mid(inhalt).split(QRegularExpression(QStringLiteral("\\\\cell(?![a-z])")));
    static const QRegularExpression groesse(QStringLiteral("\\\\fs(\\d+)"));
    static const QRegularExpression feld(QStringLiteral("MERGEFIELD ([^ }\\\\]+)"));
    for (std::size_t i = 0; i < zellen.size() && i < std::size_t(teile.size()); ++i) {
        const QString& t = teile.at(qsizetype(i));
        if (const QRegularExpressionMatch m = groesse.match(t); m.hasMatch())
            zellen[i].halbpunkte = m.captured(1).toInt();
        zellen[i].feld = feld.match(t).captured(1);
    }
    return zellen;
}

// A caption record of a list: the field names, then the captions.
QStringList Listenkopf(const char* titel)
{
    return ListenKopfBilden(QString::fromUtf8(titel), QStringLiteral("01.03.2026"), QStringLiteral("0"),
                            PlanUeberschriften{})
        .split(u'~');
}

// The laundry list's caption record, with the linen names a house uses.
QStringList Waeschekopf()
{
    Waescheeinstellungen w;
    w.Waesche1Name = QStringLiteral("Bettwäsche");
    w.Waesche2Name = QStringLiteral("Handtücher");
    return WaeschelisteKopfBilden(QStringLiteral("Wäschewechsel: am 04.03.2026"), QString(), QString(),
                                  PlanUeberschriften{}, w)
        .split(u'~');
}

// The first two records of a statistics data file.
QStringList Statistikkopf(const QString& text)
{
    return text.split(QRegularExpression(QStringLiteral("~|\r\n")));
}

// The caption record of the item table of invoices and confirmations.
QStringList Postenkopf()
{
    return {ReDetailKopf(true), ReDetailBeschriftung(true, QStringLiteral("Einheiten"), QStringLiteral("EUR"))};
}

TEST(Vorlagenspalten, EveryCaptionWordFitsItsColumn)
{
    struct Fall {
        const char* vorlage;
        QStringList kopf; // field names; captions
    };
    const Fall faelle[] = {
        {"allgdru.doc", Listenkopf("Reservierungsliste")},
        {"tages.doc", Listenkopf("Tagesliste")},
        {"frühdru.doc", Listenkopf("Frühstücksliste")},
        {"frühdru.doc", Listenkopf("Abendessen")},
        {"waschdru.doc", Waeschekopf()},
        {"retab.doc", Postenkopf()},
        {"bestab.doc", Postenkopf()},
        {"eigstat.doc", Statistikkopf(StatistikDatenquelle({}, {}, 0, QStringLiteral("01.01.2026"),
                                                           QStringLiteral("31.01.2026"), QStringLiteral("Zimmer"),
                                                           QStringLiteral("Einheiten")))},
        {"landamt.doc", Statistikkopf(LandamtDatenquelle({}, QDate(2026, 9, 1)))},
    };
    // A line may break between words and after a hyphen ("Re.-|Datum").
    static const QRegularExpression bruch(QStringLiteral("\\s+|(?<=-)"));
    for (const Fall& fall : faelle) {
        ASSERT_GE(fall.kopf.size(), 2) << fall.vorlage;
        const QStringList felder = fall.kopf.at(0).split(u';');
        const QStringList titel = fall.kopf.at(1).split(u';');
        const std::vector<Zelle> zellen =
            Tabellenzellen(QStringLiteral(KV_SOURCE_DIR "/data/vorlagen/") + QString::fromUtf8(fall.vorlage));
        ASSERT_FALSE(zellen.empty()) << fall.vorlage;
        for (const Zelle& z : zellen) {
            if (z.feld.isEmpty())
                continue;
            EXPECT_GE(felder.indexOf(z.feld), 0) << fall.vorlage << " " << z.feld.toStdString();
            QString text = titel.value(felder.indexOf(z.feld));
            text.remove(u'"');
            for (const QString& wort : text.split(bruch, Qt::SkipEmptyParts))
                EXPECT_LE(Wortbreite(wort, z.halbpunkte), z.innen)
                    << fall.vorlage << " " << z.feld.toStdString() << ": " << wort.toStdString();
        }
    }
}

} // namespace
