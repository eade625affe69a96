/*
 * Builds the occupancy pages as HTML text and writes them to disk, either as one page or as a grid
 * of table pages with frame pages around them. SeitenSchreiben runs the whole job: calcHtmlDate
 * aligns the period in the shared Inet() state and gathers the occupied days, genTable turns them
 * into tables, and the frame writers follow only for the layout "FRAMED". Settings are read from
 * Inet() in each step, so the alignment must come first. RasterBerechnen gives table pages and
 * room label pages the same division into rooms. Finished pages go through DateiSchreiben, and a
 * failure leaves as an exception that ends the run.
 */
#include "webkurier/Seiten.h"

#include "common/Uhr.h"
#include "platform/ProgramFolder.h"
#include "webkurier/Quovis.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

#include <cmath>
#include <cstdio>

namespace kv {

// The message is kept twice: as UTF-8 in the base class for what(), and as a QString so that
// meldung() returns it without a conversion.
SeitenFehler::SeitenFehler(const QString& meldung) : std::runtime_error(meldung.toStdString()), m_meldung(meldung)
{
}

namespace {

QString Datum(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// Packs room and day into one hash key, the room in the upper 32 bits and the Julian day in the
// lower 32. Room 3 on Julian day 2460000 gives 3 * 2^32 + 2460000, so two different pairs never
// share a key. Writing in calcHtmlDate and looking up in Belegung::art must both use it.
quint64 Schluessel(int zimmer, const QDate& tag)
{
    return (quint64(quint32(zimmer)) << 32) | quint64(quint32(tag.toJulianDay()));
}

// The head of every page: doctype, language, character set, title, and the
// style of the page's colours.
QString Kopf(const QString& titel, const QString& stil, const QString& skript = QString())
{
    // Only the title is escaped here. The style and the script name go in as they are, so callers
    // must pass text that is ready for the page.
    QString s = QStringLiteral("<!DOCTYPE html>\r\n<html lang=\"de\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
                               "<title>%1</title>\r\n")
                    .arg(HtmlText(titel));
    if (!skript.isEmpty())
        s += QStringLiteral("<script src=\"%1\"></script>\r\n").arg(skript);
    // The style is appended rather than passed through arg(), so percent signs in the CSS cannot
    // be mistaken for place markers.
    s += QStringLiteral("<style>\r\n") + stil + QStringLiteral("</style>\r\n</head>\r\n");
    return s;
}

struct Farben {
    QString hintergrund, text, frei, belegt, anAb;
};

// Converts all five colours at once, so one unreadable setting throws SeitenFehler even for a page
// that does not show that colour. genTable calls this before it writes anything, so a bad colour
// stops the run before the first file.
Farben FarbenLesen()
{
    const Webkurierzustand& I = Inet();
    // The values are assigned by position and must keep the order of the members of Farben:
    // background, text, free, occupied, arrival or departure.
    return {HtmlFarbe(I.InetBackcolor), HtmlFarbe(I.InetTextcolor), HtmlFarbe(I.InetRoomnotreservedcolor),
            HtmlFarbe(I.InetRoomreservedcolor), HtmlFarbe(I.InetRoomlastcolor)};
}

QString Grundstil(const Farben& f)
{
    return QStringLiteral("body{background-color:%1;color:%2;font-family:Helvetica,Arial,sans-serif;"
                          "font-size:10pt;margin:8px}\r\n"
                          "a{color:%2}\r\n")
        .arg(f.hintergrund, f.text);
}

// The classes f, b and a are the ones Tagesspalten::zeile puts on the day cells, and w draws the
// thicker line before each Monday. Cell borders take the background colour, so the days appear as
// separate squares.
QString Tabellenstil(const Farben& f)
{
    return QStringLiteral("table.belegung{border-collapse:collapse}\r\n"
                          "table.belegung th{font-weight:normal;font-size:9pt;text-align:left;padding:0 0 2px 0}\r\n"
                          "table.belegung td.z{width:200px;font-size:9pt;padding:0 4px 0 0;white-space:nowrap}\r\n"
                          "table.belegung td.t{width:12px;height:12px;padding:0;border:1px solid %4}\r\n"
                          "table.belegung td.w{border-left:2px solid %4}\r\n"
                          "td.f{background-color:%1}\r\ntd.b{background-color:%2}\r\ntd.a{background-color:%3}\r\n"
                          "form{margin:8px 0 0 0}\r\n")
        .arg(f.frei, f.belegt, f.anAb, f.hintergrund);
}

// The cells of the days of one page: per day its date and the tail of its
// cell, made once for all rooms.
struct Tagesspalten {
    QList<QDate> tage;
    QStringList enden;  // "[ w]\" title=\"dd.MM.yyyy\"></td>"
    // The first day must be a Monday, because every seventh day counted from it gets the week
    // line. Two weeks give 14 entries in both lists, which stay parallel by index.
    Tagesspalten(const QDate& erster, int wochen)
    {
        for (int i = 0; i < 7 * wochen; ++i) {
            const QDate t = erster.addDays(i);
            tage << t;
            // The tail first completes the class attribute that zeile() leaves open. A free
            // Monday, 01.06.2026, thus ends up with the class "t f w" and that date as its title,
            // while the Tuesday after it has "t f".
            enden << (i % 7 == 0 ? QStringLiteral(" w") : QString()) + QStringLiteral("\" title=\"") + Datum(t)
                         + QStringLiteral("\"></td>");
        }
    }
    // Appends one room's cells to s. Only the short beginning depends on the room, so each cell
    // costs one lookup and two appends, and no date is formatted again per room.
    void zeile(QString& s, const Belegung& b, int zimmer) const
    {
        // The order must match Tagesart (Frei, Belegt, AnAbreise), whose number is the index into
        // this array. A new kind of day needs an entry here and a class in Tabellenstil.
        static const QString anfang[] = {QStringLiteral("<td class=\"t f"), QStringLiteral("<td class=\"t b"),
                                         QStringLiteral("<td class=\"t a")};
        for (qsizetype i = 0; i < tage.size(); ++i) {
            s += anfang[int(b.art(zimmer, tage.at(i)))];
            s += enden.at(i);
        }
    }
};

bool Mehrteilig()
{
    // Only this exact spelling selects the frame layout; any other value gives the single page.
    return Inet().InetSitelayout == QLatin1String("FRAMED");
}

// The title of the pages; a page must have one, so without a title of the
// settings it is "Belegung".
QString Titel()
{
    const QString& t = Inet().InetTitle;
    return t.isEmpty() || t == kDefault ? QStringLiteral("Belegung") : t;
}

QByteArray Utf8(const QString& s)
{
    return s.toUtf8();
}

// The five small pages of the frame layout: the coloured body around their
// content.
QByteArray KleineSeite(const QString& titel, const QString& inhalt)
{
    // The content is inserted without escaping, because it already carries markup. Callers must
    // escape the values they put into it.
    const Farben f = FarbenLesen();
    return Utf8(Kopf(titel, Grundstil(f)) + QStringLiteral("<body>\r\n") + inhalt
                + QStringLiteral("</body>\r\n</html>\r\n"));
}

QString Knopf(const QString& wert, const QString& funktion)
{
    // The label is escaped, but the function goes into the onclick attribute unchanged, so it must
    // be a fixed call without double quotes. The page that holds the button has to load the script
    // that defines it.
    return QStringLiteral("<input type=\"button\" value=\"%1\" onclick=\"%2\">").arg(HtmlText(wert), funktion);
}

QString KleinerText(const QString& text)
{
    return QStringLiteral("<small>%1</small>").arg(HtmlText(text));
}

} // namespace

// ---------------------------------------------------------------------------
// Period and occupancy

QDate WochenanfangAusrichten(const QDate& anfang)
{
    const int w = anfang.dayOfWeek() % 7 + 1;  // Sunday 1, Monday 2 ... Saturday 7
    // A Wednesday has w = 4 and goes back two days, a Saturday has w = 7 and goes back five. A
    // Sunday has w = 1, so the shift turns positive and leads to the following Monday. A Monday
    // stays, so aligning again changes nothing.
    return anfang.addDays(-(w - 2));
}

QDate WochenendeAusrichten(const QDate& ende)
{
    const int w = ende.dayOfWeek() % 7 + 1;
    // A Monday has w = 2 and moves six days on, a Saturday has w = 7 and moves one. A Sunday is
    // already the end of its week and must be caught first, since 8 - 1 would push it a whole week
    // further.
    return w == 1 ? ende : ende.addDays(8 - w);
}

// A day without an entry is free, which is why calcHtmlDate stores only covered days. The stored
// flag separates arrival and departure days from the days between.
Tagesart Belegung::art(int zimmer, const QDate& tag) const
{
    const auto it = tage.constFind(Schluessel(zimmer, tag));
    if (it == tage.cend())
        return Tagesart::Frei;
    return *it ? Tagesart::AnAbreise : Tagesart::Belegt;
}

Belegung calcHtmlDate()
{
    Webkurierzustand& I = Inet();
    // The aligned dates are written back to the shared state, so code that reads the period from
    // Inet() later sees whole weeks.
    I.InetAnfangsdatum = WochenanfangAusrichten(I.InetAnfangsdatum);
    I.InetEnddatum = WochenendeAusrichten(I.InetEnddatum);
    Belegung b;
    b.anfang = I.InetAnfangsdatum;
    b.ende = I.InetEnddatum;
    // From a Monday to a Sunday n weeks later there are 7n - 1 days, so the division yields n - 1:
    // 6 days give 0, 13 days give 1. A start after the end, such as a period of one single Sunday,
    // gives -1, and genTable then writes no page.
    b.zeitraumWochen = b.ende >= b.anfang ? int(b.anfang.daysTo(b.ende) / 7) : -1;
    // Without a local database the result is an empty occupancy with a valid period, so the tables
    // are still drawn and every day appears free.
    if (b.zeitraumWochen < 0 || !I.DBLokal)
        return b;
    db::Database& d = *I.DBLokal;
    // Stays of at most G days (G the longest of them up to 31) through the
    // index on Von: they arrived at most G days before the period; longer
    // stays through the index on their length. One stay of a hundred years
    // thus costs one index entry, not a scan.
    constexpr int kKurz = 31;
    const QVariant kurz = d.scalar(QStringLiteral("SELECT Aufenthaltstage FROM tblBelegung WHERE Aufenthaltstage <= ? "
                                                  "ORDER BY Aufenthaltstage DESC LIMIT 1"),
                                   {kKurz});
    // Rounding up keeps the window wide enough when a length has a fraction: 13.5 becomes 14.
    // Without any stay of up to 31 days, g is 0.
    const int g = kurz.isValid() && !kurz.isNull() ? std::max(0, int(std::ceil(kurz.toDouble()))) : 0;
    const int raeume = int(std::floor(I.RaeumeVeroeffentlicht));
    struct Aufenthalt {
        qint64 id;
        int zimmer;
        QDate von, bis;
    };
    QList<Aufenthalt> aufenthalte;
    // Shared by both queries, so they must select the same four columns in the same order. Arrival
    // and departure on the same day is accepted and yields one day marked as arrival or departure.
    const auto lesen = [&](const db::Row& r) {
        if (r.isNull(2) || r.isNull(3))
            return;
        const QDate von = r.date(2), bis = r.date(3);
        if (!von.isValid() || !bis.isValid() || bis < von)
            return;
        aufenthalte.append({r.integer(0), int(r.integer(1)), von, bis});
    };
    // The two queries cannot return the same stay twice: this one takes lengths up to g, with a
    // missing length counted as 0, and the next one takes lengths above g, which a missing length
    // never satisfies. With g = 14, arrivals from 14 days before the period start onward are
    // examined.
    d.forEachRow(QStringLiteral("SELECT ID, Zimmernummer, Von, Bis FROM tblBelegung "
                                "WHERE Von <= ? AND Von >= ? AND Bis >= ? AND IFNULL(Aufenthaltstage, 0) <= ? "
                                "AND IFNULL(Gelöscht, 0) = 0 AND +Zimmernummer BETWEEN 1 AND ?"),
                 {b.ende, b.anfang.addDays(-g), b.anfang, g, raeume}, lesen);
    // In SQLite a unary plus keeps a column from being used for an index. Here it leaves the
    // length as the column to search by, while the dates and the room number only filter.
    d.forEachRow(QStringLiteral("SELECT ID, Zimmernummer, Von, Bis FROM tblBelegung "
                                "WHERE Aufenthaltstage > ? AND +Von <= ? AND +Bis >= ? "
                                "AND IFNULL(Gelöscht, 0) = 0 AND +Zimmernummer BETWEEN 1 AND ?"),
                 {g, b.ende, b.anfang, raeume}, lesen);
    // The first stay in ID order that covers a day decides.
    std::sort(aufenthalte.begin(), aufenthalte.end(),
              [](const Aufenthalt& x, const Aufenthalt& y) { return x.id < y.id; });
    // Rooms times days is the most entries there can be, for example 12 rooms by 14 days = 168, so
    // the hash need not grow while it is filled.
    b.tage.reserve(raeume * int(b.anfang.daysTo(b.ende) + 1));
    for (const Aufenthalt& a : std::as_const(aufenthalte)) {
        // Clipping to the period bounds the loop, so even a stay of many years costs no more steps
        // than the period has days.
        const QDate erster = std::max(a.von, b.anfang), letzter = std::min(a.bis, b.ende);
        for (QDate t = erster; t <= letzter; t = t.addDays(1)) {
            const quint64 s = Schluessel(a.zimmer, t);
            // An existing entry is kept, so the lower ID wins. The flag compares with the
            // unclipped dates: for a stay from 28 May to 3 June in a period starting on 1 June,
            // the 1st and 2nd are plainly occupied and only the 3rd is marked. If the lower ID
            // covers a day on which another stay arrives, that arrival is not shown.
            if (!b.tage.contains(s))
                b.tage.insert(s, t == a.von || t == a.bis);
        }
    }
    return b;
}

// ---------------------------------------------------------------------------
// Colours

QString farbeAnpassen(const QString& hex)
{
    // Leading zeros are missing from a short number and must be restored before the pairs are
    // swapped: "FF" becomes "0000FF" and then "FF0000", which is red.
    const QString h = hex.rightJustified(6, u'0').right(6).toUpper();
    return h.mid(4, 2) + h.mid(2, 2) + h.mid(0, 2);
}

QString HtmlFarbe(const QString& dezimal)
{
    bool ok = false;
    // The whole trimmed text must be a decimal number; an empty text fails the conversion and ends
    // in the exception as well.
    const qlonglong n = dezimal.trimmed().toLongLong(&ok);
    if (!ok || n < 0)
        throw SeitenFehler(QStringLiteral("Die Farbe \"%1\" der Einstellungen ist keine Farbnummer. Bitte wählen "
                                          "Sie die Farben unter \"Weitere Einstellungen\" neu.")
                               .arg(dezimal));
    // The mask limits the number to six hexadecimal digits: 255 gives "#FF0000", and 16777216
    // wraps to "#000000".
    return u'#' + farbeAnpassen(QString::number(n & 0xFFFFFF, 16));
}

// ---------------------------------------------------------------------------
// Page grid

int Seitenraster::zeilen(int zimmerseite) const
{
    if (raeume <= 10)
        return raeume;
    // The shorter last page exists only when a remainder is left. With 20 rooms the remainder is 0
    // and the last page has ten rows like the others.
    if (zimmerseite == letzteZimmerSeite && zimmerRest != 0)
        return zimmerRest;
    return 10;
}

int Seitenraster::spalten(int wochenseite) const
{
    if (zeitraumWochen < 5)
        return zeitraumWochen + 1;
    // Up to five weeks fit on one page and are handled above, so wochenRest is read only when
    // RasterBerechnen has set it.
    if (wochenseite == letzteWochenSeite)
        return wochenRest;
    return 5;
}

Seitenraster RasterBerechnen(int raeume, int zeitraumWochen)
{
    Seitenraster r;
    r.raeume = std::max(0, raeume);
    r.zeitraumWochen = zeitraumWochen;
    if (r.raeume > 10) {
        // 25 rooms give q = 2 and a remainder of 5, hence pages 0 to 2 with 10, 10 and 5 rows. 20
        // rooms also give q = 2 but no remainder, so the last page number is 1; without that case
        // an empty page would follow.
        const int q = r.raeume / 10;
        r.zimmerRest = r.raeume - 10 * q;
        r.letzteZimmerSeite = r.zimmerRest == 0 ? q - 1 : q;
    }
    if (zeitraumWochen >= 5) {
        // zeitraumWochen is one less than the number of weeks. For 13 weeks it is 12: the last
        // page is 2 and holds 12 - 10 + 1 = 3 columns. For 10 weeks it is 9: the last page is 1
        // with 5 columns. The remainder therefore lies between 1 and 5 and needs no zero case.
        r.letzteWochenSeite = zeitraumWochen / 5;
        r.wochenRest = zeitraumWochen - 5 * r.letzteWochenSeite + 1;
    }
    return r;
}

// ---------------------------------------------------------------------------
// Texts

QString HtmlText(const QString& text)
{
    QString s;
    s.reserve(text.size() + 8);
    // Each character is replaced once in a single pass, so the ampersands of the inserted entities
    // are not escaped again. A second call on the result would escape them, so a text must pass
    // through here exactly once.
    for (const QChar c : text) {
        switch (c.unicode()) {
        case '&': s += QStringLiteral("&amp;"); break;
        case '<': s += QStringLiteral("&lt;"); break;
        case '>': s += QStringLiteral("&gt;"); break;
        case '"': s += QStringLiteral("&quot;"); break;
        case '\'': s += QStringLiteral("&#39;"); break;
        default:
            // Control characters have no place in a page.
            if (c.category() == QChar::Other_Control)
                s += u' ';
            else
                s += c;
        }
    }
    return s;
}

QString UrlName(const QString& name)
{
    // Slashes are encoded too, so this suits a single file name and not a path. "a b.png" becomes
    // "a%20b.png".
    return QString::fromLatin1(QUrl::toPercentEncoding(name));
}

namespace {

// An address typed into the settings as a link target: characters a URL
// cannot hold (blanks, quotes, non-ASCII) percent-encoded, the rest kept.
QString Adresse(const QString& text)
{
    const QUrl url(text.trimmed(), QUrl::TolerantMode);
    // Percent-encoding leaves an ampersand between query parameters as it is, so the address still
    // needs the HTML escaping before it can stand in an attribute.
    return HtmlText(QString::fromLatin1(url.toEncoded()));
}

} // namespace

QString ZimmerBeschriftung(int k, const QString& ziel)
{
    const Webkurierzustand& I = Inet();
    // Positions count from 1 and the list from 0. A room beyond the end of the list is still
    // labelled, as "Zimmer" with its number, but gets no link.
    const bool eintrag = k >= 1 && k <= I.AppInfo.size();
    const AppInfoEintrag e = eintrag ? I.AppInfo.at(k - 1) : AppInfoEintrag{};
    const QString name = eintrag && !e.NeueNummer.isEmpty() && e.NeueNummer != kDefault
                             ? e.NeueNummer
                             : QStringLiteral("Zimmer %1").arg(k);
    const QString zielText = ziel.isEmpty() ? QString() : QStringLiteral(" target=\"%1\"").arg(ziel);
    if (!eintrag || !I.InetInclinfo || !e.HatInfo)
        return HtmlText(name);
    // The room's own address takes precedence over its information page. All three values are
    // filled in by one arg() call, so percent codes inside the encoded address are not taken for
    // place markers.
    if (!e.link.isEmpty() && e.link != kDefault)
        return QStringLiteral("<a href=\"%1\"%2>%3</a>").arg(Adresse(e.link), zielText, HtmlText(name));
    if (e.picturename != kDefault || e.info != kDefault)
        return QStringLiteral("<a href=\"appinfo%1.html\"%2>%3</a>").arg(k).arg(zielText, HtmlText(name));
    return HtmlText(name);
}

// ---------------------------------------------------------------------------
// Writing

void DateiSchreiben(const QString& pfad, const QByteArray& inhalt)
{
    // The temporary file lies in the target's own folder, because a rename replaces a file in one
    // step only within one file system. The folder must already exist, since opening a file does
    // not create it.
    const QFileInfo info(pfad);
    // A hidden temporary name: an upload of the folder never takes it.
    const QString neu = info.absolutePath() + QStringLiteral("/.") + info.fileName() + QStringLiteral(".schreiben");
    const QString nennung = QDir::toNativeSeparators(pfad);
    QFile f(neu);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw SeitenFehler(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2")
                               .arg(nennung, f.errorString()));
    // Writing is buffered, so a full disk may show only at flush(); both results must be checked
    // before the old page is replaced.
    if (f.write(inhalt) != inhalt.size() || !f.flush()) {
        // The reason is fetched before close(), which resets the error text. Removing the
        // temporary file leaves the previous page as it was.
        const QString grund = f.errorString();
        f.close();
        QFile::remove(neu);
        throw SeitenFehler(QStringLiteral("Die Datei \"%1\" konnte nicht geschrieben werden: %2").arg(nennung, grund));
    }
    f.close();
    // rename() replaces the old page in one step.
    if (std::rename(QFile::encodeName(neu).constData(), QFile::encodeName(pfad).constData()) != 0) {
        QFile::remove(neu);
        throw SeitenFehler(QStringLiteral("Die Datei \"%1\" konnte nicht ersetzt werden.").arg(nennung));
    }
}

QStringList genTable(const Belegung& b, const std::function<void(double)>& fortschritt)
{
    const Webkurierzustand& I = Inet();
    const Farben f = FarbenLesen();
    const Seitenraster r = RasterBerechnen(int(std::floor(I.RaeumeVeroeffentlicht)), b.zeitraumWochen);
    QStringList geschrieben;
    // With no published room or an empty period nothing is written and no progress is reported;
    // the caller sets the position itself.
    if (r.raeume <= 0 || b.zeitraumWochen < 0)
        return geschrieben;
    const QString stil = Grundstil(f) + Tabellenstil(f);

    if (!Mehrteilig()) {
        QString s = Kopf(Titel(), stil);
        s += QStringLiteral("<body>\r\n<table class=\"belegung\">\r\n<tr><th>__________&nbsp;&nbsp;</th>");
        for (int c = 0; c <= b.zeitraumWochen; ++c)
            s += QStringLiteral("<th colspan=\"7\">%1</th>").arg(Datum(b.anfang.addDays(7 * c)));
        s += QStringLiteral("</tr>\r\n");
        // zeitraumWochen counts one less than the weeks, hence the + 1 here and the <= in the
        // heading loop. A value of 1 gives two headings of seven columns each and 14 day cells per
        // room.
        const Tagesspalten spalten(b.anfang, b.zeitraumWochen + 1);
        for (int k = 1; k <= r.raeume; ++k) {
            s += QStringLiteral("<tr><td class=\"z\">") + ZimmerBeschriftung(k, QString()) + QStringLiteral("</td>");
            spalten.zeile(s, b, k);
            s += QStringLiteral("</tr>\r\n");
        }
        s += QStringLiteral("</table>\r\n</body>\r\n</html>\r\n");
        const QString pfad = I.SingleOrdner + I.InetLokaleDatei;
        DateiSchreiben(pfad, Utf8(s));
        geschrieben << pfad;
        if (fortschritt)
            fortschritt(2200);
        return geschrieben;
    }

    // Both last page numbers count from 0. 25 rooms over 13 weeks make 3 * 3 = 9 pages, and each
    // page moves the progress on by a ninth of 2200.
    const int seiten = (r.letzteWochenSeite + 1) * (r.letzteZimmerSeite + 1);
    int nummer = 0;
    for (int i = 0; i <= r.letzteWochenSeite; ++i) {
        for (int j = 0; j <= r.letzteZimmerSeite; ++j) {
            const int spalten = r.spalten(i);
            // The page carries its own position: the title is the number of the room page, and the
            // hidden field "woche" further down holds the number of the week page.
            QString s = Kopf(QString::number(j), stil, QStringLiteral("link2.js"));
            s += QStringLiteral("<body>\r\n<table class=\"belegung\">\r\n<tr>");
            for (int c = 0; c < spalten; ++c)
                s += QStringLiteral("<th colspan=\"7\">%1</th>")
                         .arg(Datum(b.anfang.addDays((i * I.WochenProSeite + c) * 7)));
            s += QStringLiteral("</tr>\r\n");
            // The start date skips the weeks of the earlier pages. The grid divides by five, so
            // pages join without a gap or overlap only while WochenProSeite is 5; page 1 then
            // starts 35 days after the period.
            const Tagesspalten tage(b.anfang.addDays(i * I.WochenProSeite * 7), spalten);
            for (int zeile = 0; zeile < r.zeilen(j); ++zeile) {
                // Row 0 of room page 2 is room 21. These rows have no label; the name comes from
                // genLeftFrame, whose running count must give the same room for the same page and
                // row.
                const int k = 10 * j + zeile + 1;
                s += QStringLiteral("<tr>");
                tage.zeile(s, b, k);
                s += QStringLiteral("</tr>\r\n");
            }
            s += QStringLiteral("</table>\r\n<form>\r\n<input type=\"hidden\" name=\"woche\" value=\"%1\">\r\n")
                     .arg(i);
            if (b.zeitraumWochen >= 5) {
                s += QStringLiteral("<table><tr><td>");
                // At either end of the period the button is replaced by plain small text, so the
                // calls cannot lead to a week page that was not written.
                s += i == 0 ? KleinerText(QStringLiteral("- 5 Wochen"))
                            : Knopf(QStringLiteral("- 5 Wochen"), QStringLiteral("linkser()"));
                s += QStringLiteral("</td><td>");
                if (i == r.letzteWochenSeite)
                    s += KleinerText(QStringLiteral("+ 5 Wochen"));
                else
                    s += Knopf(i == 0 ? QStringLiteral("+ 5 Wochen") : QStringLiteral("+5 Wochen"),
                               QStringLiteral("rechts()"));
                s += QStringLiteral("</td></tr></table>\r\n");
            }
            s += QStringLiteral("</form>\r\n</body>\r\n</html>\r\n");
            // The room page comes first in the name and the week page second: inner_frame2_1.html
            // holds the rooms from 21 on and the weeks from the sixth on.
            const QString pfad = I.FramedOrdner + QStringLiteral("inner_frame%1_%2.html").arg(j).arg(i);
            DateiSchreiben(pfad, Utf8(s));
            geschrieben << pfad;
            ++nummer;
            if (fortschritt)
                fortschritt(2200.0 * nummer / seiten);
        }
    }
    return geschrieben;
}

QStringList genMainFrame()
{
    const Webkurierzustand& I = Inet();
    const Farben f = FarbenLesen();
    // The frameset as a grid of named frames: left column 120 (80, rest,
    // 80), top strip 80, right column 150 (rest, 80), bottom strip 80.
    const QString stil = QStringLiteral(
        "html,body{height:100%;margin:0;background-color:%1}\r\n"
        "body{display:grid;grid-template-columns:120px 1fr 150px;grid-template-rows:80px 1fr 80px;"
        "height:100vh}\r\n"
        "iframe{border:0;width:100%;height:100%;display:block}\r\n"
        "#topLeftFrame{grid-column:1;grid-row:1}\r\n#leftFrame{grid-column:1;grid-row:2}\r\n"
        "#bottomLeftFrame{grid-column:1;grid-row:3}\r\n#topFrame{grid-column:2 / 4;grid-row:1}\r\n"
        "#mainFrame{grid-column:2;grid-row:2}\r\n#bottomFrame{grid-column:2;grid-row:3}\r\n"
        "#rightFrame{grid-column:3;grid-row:2}\r\n#bottomRightFrame{grid-column:3;grid-row:3}\r\n")
                              .arg(f.hintergrund);
    QString s = Kopf(Titel(), stil, QStringLiteral("link.js"));
    s += QStringLiteral("<body>\r\n");
    const struct {
        const char* name;
        QString quelle;
        const char* titel;
    } rahmen[] = {
        {"topLeftFrame", QStringLiteral("top_left_frame.html"), "Logo"},
        {"leftFrame", QStringLiteral("left_frame0.html"), "Zimmer"},
        {"bottomLeftFrame", QStringLiteral("bottom_left_frame.html"), "Leer"},
        {"topFrame", QStringLiteral("top_frame.html"), "Zeitraum"},
        {"mainFrame", QStringLiteral("inner_frame0_0.html"), "Belegung"},
        {"bottomFrame", QStringLiteral("bottom_frame.html"), "Leer"},
        {"rightFrame", QStringLiteral("right_frame.html"), "Legende"},
        {"bottomRightFrame", QStringLiteral("bottom_right_frame.html"), "Kontakt"},
    };
    for (const auto& r : rahmen)
        s += QStringLiteral("<iframe id=\"%1\" name=\"%1\" src=\"%2\" title=\"%3\"></iframe>\r\n")
                 .arg(QLatin1String(r.name), r.quelle, QLatin1String(r.titel));
    s += QStringLiteral("</body>\r\n</html>\r\n");
    const QString pfad = I.FramedOrdner + I.InetLokaleDatei;
    DateiSchreiben(pfad, Utf8(s));
    return {pfad};
}

QStringList genTopFrame(const Belegung& b)
{
    const QString pfad = Inet().FramedOrdner + QStringLiteral("top_frame.html");
    // The dates come from the aligned period, so the heading agrees with the columns of the tables
    // even when the settings named days within a week.
    const QString inhalt = QStringLiteral("<h3>Belegungsdaten vom %1 bis %2</h3>\r\n<p>Stand : %3</p>\r\n")
                               .arg(Datum(b.anfang), Datum(b.ende),
                                    Jetzt().toString(QStringLiteral("dd.MM.yyyy hh:mm")));
    DateiSchreiben(pfad, KleineSeite(Titel(), inhalt));
    return {pfad};
}

QStringList genTopLeftFrame()
{
    const Webkurierzustand& I = Inet();
    QString inhalt;
    if (!I.InetLogo.isEmpty() && I.InetLogo != kDefault && I.LogoVorhanden) {
        // The file name is encoded first for the URL and then for the attribute. The alternative
        // text does not use Titel(), because its fallback is "Logo" rather than the general page
        // title.
        const QString bild = QStringLiteral("<img src=\"%1\" alt=\"%2\" style=\"max-width:100%\">")
                                 .arg(HtmlText(UrlName(I.InetLogo)), HtmlText(I.InetTitle.isEmpty() || I.InetTitle == kDefault
                                                                                  ? QStringLiteral("Logo")
                                                                                  : I.InetTitle));
        // The target "_parent" opens the address in place of the whole frame layout instead of
        // inside the small logo frame.
        if (!I.InetLogolink.isEmpty() && I.InetLogolink != kDefault)
            inhalt = QStringLiteral("<a href=\"%1\" target=\"_parent\">%2</a>\r\n").arg(Adresse(I.InetLogolink), bild);
        else
            inhalt = bild + QStringLiteral("\r\n");
    }
    // The page is written even without a logo, because the main page always refers to it.
    const QString pfad = I.FramedOrdner + QStringLiteral("top_left_frame.html");
    DateiSchreiben(pfad, KleineSeite(Titel(), inhalt));
    return {pfad};
}

QStringList genLeftFrame()
{
    const Webkurierzustand& I = Inet();
    const Farben f = FarbenLesen();
    // Only the division into rooms matters here, so the number of weeks is passed as 0. The room
    // count is rounded down as in genTable, which keeps the label pages and table pages equal in
    // number and rows.
    const Seitenraster r = RasterBerechnen(int(std::floor(I.RaeumeVeroeffentlicht)), 0);
    QStringList geschrieben;
    if (r.raeume <= 0)
        return geschrieben;
    // The rows stand where the rows of the table pages stand.
    const QString stil = Grundstil(f)
                         + QStringLiteral("table.zimmer{border-collapse:collapse;margin-left:auto}\r\n"
                                          "table.zimmer th{font-weight:normal;font-size:9pt;height:14px}\r\n"
                                          "table.zimmer td{font-size:9pt;height:14px;padding:0;text-align:right;"
                                          "white-space:nowrap}\r\n"
                                          "form{margin:8px 0 0 0;text-align:right}\r\n");
    int k = 0;
    for (int p = 0; p <= r.letzteZimmerSeite; ++p) {
        QString s = Kopf(QString::number(p), stil, QStringLiteral("link.js"));
        s += QStringLiteral("<body>\r\n<table class=\"zimmer\">\r\n<tr><th>&nbsp;</th></tr>\r\n");
        for (int zeile = 0; zeile < r.zeilen(p); ++zeile) {
            // The count runs on across the pages, so the first row of page 1 is room 11, as in the
            // table pages.
            ++k;
            s += QStringLiteral("<tr><td>") + ZimmerBeschriftung(k, QStringLiteral("mainFrame"))
                 + QStringLiteral("</td></tr>\r\n");
        }
        s += QStringLiteral("</table>\r\n");
        if (r.raeume > 10) {
            s += QStringLiteral("<form>\r\n<table><tr><td>");
            s += p == 0 ? KleinerText(QStringLiteral("- 10 Zimmer"))
                        : Knopf(QStringLiteral("- 10 Zimmer"), QStringLiteral("minus()"));
            s += QStringLiteral("</td></tr>\r\n<tr><td>");
            if (p == r.letzteZimmerSeite)
                s += KleinerText(QStringLiteral("+ 10 Zimmer"));
            else
                s += Knopf(p == 0 ? QStringLiteral("+ 10 Zimmer") : QStringLiteral("+10 Zimmer"),
                           QStringLiteral("plus()"));
            s += QStringLiteral("</td></tr></table>\r\n</form>\r\n");
        }
        s += QStringLiteral("</body>\r\n</html>\r\n");
        const QString pfad = I.FramedOrdner + QStringLiteral("left_frame%1.html").arg(p);
        DateiSchreiben(pfad, Utf8(s));
        geschrieben << pfad;
    }
    return geschrieben;
}

QStringList genBottomLeftFrame()
{
    const QString pfad = Inet().FramedOrdner + QStringLiteral("bottom_left_frame.html");
    DateiSchreiben(pfad, KleineSeite(Titel(), QString()));
    return {pfad};
}

QStringList genRightFrame()
{
    const Farben f = FarbenLesen();
    // The legend takes its colours from the same settings as the table cells, so a changed colour
    // appears in both after the next run.
    const auto zeile = [](const QString& farbe, const char* text) {
        return QStringLiteral("<tr><td style=\"background-color:%1;width:12px\">&nbsp;</td><td>%2</td></tr>\r\n")
            .arg(farbe, QString::fromUtf8(text));
    };
    const QString inhalt = QStringLiteral("<table style=\"font-size:9pt\">\r\n") + zeile(f.belegt, "Belegtes Zimmer")
                           + zeile(f.frei, "Freies Zimmer") + zeile(f.anAb, "An-/Abreisetag")
                           + QStringLiteral("</table>\r\n");
    const QString pfad = Inet().FramedOrdner + QStringLiteral("right_frame.html");
    DateiSchreiben(pfad, KleineSeite(Titel(), inhalt));
    return {pfad};
}

QStringList genBottomFrame()
{
    const QString pfad = Inet().FramedOrdner + QStringLiteral("bottom_frame.html");
    DateiSchreiben(pfad, KleineSeite(Titel(), QString()));
    return {pfad};
}

QStringList genBottomRightFrame()
{
    const Webkurierzustand& I = Inet();
    QString inhalt;
    // The listed characters stay readable in the address, while others such as a question mark or
    // a blank are encoded, so the address cannot start the query part early. The HTML escaping
    // then takes care of a permitted ampersand or quote.
    if (!I.InetEmail.isEmpty() && I.InetEmail != kDefault)
        inhalt = QStringLiteral("<p style=\"text-align:center\"><a href=\"mailto:%1?subject=Reservierungsanfrage\" "
                                "target=\"_parent\">EMail Kontakt</a></p>\r\n")
                     .arg(HtmlText(QString::fromLatin1(QUrl::toPercentEncoding(I.InetEmail, "@!$&'*+=^_`{|}~"))));
    const QString pfad = I.FramedOrdner + QStringLiteral("bottom_right_frame.html");
    DateiSchreiben(pfad, KleineSeite(Titel(), inhalt));
    return {pfad};
}

QString SeitenSchreiben(const std::function<void()>& fortschritt)
{
    Webkurierzustand& I = Inet();
    // The position is stored before the callback runs, so the callback can read the new value from
    // Inet().
    const auto melden = [&](double pos) {
        I.FortschrittPos = pos;
        if (fortschritt)
            fortschritt();
    };
    I.FortschrittPos = 0;
    const Belegung b = calcHtmlDate();
    genTable(b, melden);
    // Sets the position again because genTable reports nothing when it has no page to write.
    melden(2200);
    if (!Mehrteilig())
        return I.SingleOrdner + I.InetLokaleDatei;
    // The order sets only the progress, as each step writes its own file. Eight steps of 101 take
    // the position from 2200 to 3008, so another frame page also raises the final value.
    const std::function<QStringList()> schritte[] = {
        [] { return genMainFrame(); },      [&] { return genTopFrame(b); }, [] { return genTopLeftFrame(); },
        [] { return genLeftFrame(); },      [] { return genBottomLeftFrame(); },
        [] { return genRightFrame(); },     [] { return genBottomFrame(); },
        [] { return genBottomRightFrame(); },
    };
    for (const auto& schritt : schritte) {
        schritt();
        melden(I.FortschrittPos + 101);
    }
    // The scripts are copied last. If one cannot be opened, the exception leaves the pages already
    // written in place, each of them complete, but no start path is returned.
    for (const char* skript : {"link.js", "link2.js"}) {
        const QString quelle = programFolder() + u'/' + QLatin1String(skript);
        QFile q(quelle);
        if (!q.open(QIODevice::ReadOnly))
            throw SeitenFehler(QStringLiteral("Die Datei \"%1\" fehlt im Programmordner.")
                                   .arg(QDir::toNativeSeparators(quelle)));
        DateiSchreiben(I.FramedOrdner + QLatin1String(skript), q.readAll());
    }
    return I.FramedOrdner + I.InetLokaleDatei;
}

} // namespace kv
