// The general statistics: the rows of the period read, counted per room or
// booking kind, and written for the merge document.
#include "zaehlwerk/Allgemein.h"

#include "platform/ProgramFolder.h"
#include "platform/word/MergeData.h"

#include <QDir>
#include <QHash>

namespace kv {

namespace {

// feld goes into the SQL text as a column name, which cannot be bound as a parameter, so callers
// must pass fixed names. A missing row or NULL gives vorgabe; an empty text is returned as it is.
QString Beschriftung(db::Database& d, const char* feld, const QString& vorgabe)
{
    db::Recordset rs = d.openRecordset(
        QStringLiteral("SELECT %1 FROM tblParameter WHERE Satz = 'Beschriftungen'").arg(QLatin1String(feld)));
    if (rs.eof() || rs.field(0).isNull())
        return vorgabe;
    return rs.field(0).toString();
}

double Teilen(double a, double b)
{
    return b == 0 ? 0 : a / b;
}

// One counted row: a reservation (teil 0) or an overnight share (teil 1).
struct Zaehlzeile {
    int teil = 0;
    qint64 id = 0;
    int gruppe = 0;   // the room or the booking kind
    // The flags keep NULL apart from 0: a NULL guest count is taken as one person, a stored 0 as
    // none.
    bool preisNull = true, ppnNull = true, gaesteNull = true;
    double preis = 0, ppn = 0;
    qint64 gaeste = 0;
    QDate von, bis;
};

// Every counted row of the period, read once and grouped by room (or
// booking kind); the five date conditions with bound dates.
QHash<int, QList<Zaehlzeile>> ZaehlzeilenLesen(db::Database& d, const QDate& S, const QDate& E, bool zimmer)
{
    // The filter column is the room or the booking kind.
    const QString spalte = zimmer ? QStringLiteral("b.Zimmernummer") : QStringLiteral("b.Belegungsart");
    // Together the five cases keep stays that touch the period, both end days included. With S = 1
    // June and E = 30 June, a stay from 28 May to 3 June matches by the last case. The question
    // marks must stay in the order of daten: S; S, E; S, E; E; S, E.
    auto bedingung = [](const char* a, const char* b) {
        return QStringLiteral("(%1 = ? OR (%1 > ? AND %1 <= ?) OR (%1 <= ? AND %2 >= ?) OR %2 = ? "
                              "OR (%2 >= ? AND %2 < ?))")
            .arg(QLatin1String(a), QLatin1String(b));
    };
    const db::Params daten{S, S, E, S, E, E, S, E};
    QHash<int, QList<Zaehlzeile>> gruppen;
    auto lesen = [&](int teil) {
        // teil is captured by value because it is a parameter of the outer lambda and is gone when
        // the callback runs. The column numbers require both SELECTs to deliver the same seven
        // columns in the same order.
        return [&, teil](const db::Row& r) {
            Zaehlzeile z;
            z.teil = teil;
            z.id = r.integer(0);
            z.gruppe = int(r.integer(1));
            z.preisNull = r.isNull(2);
            z.preis = r.real(2);
            z.ppnNull = r.isNull(3);
            z.ppn = r.real(3);
            z.gaesteNull = r.isNull(4);
            z.gaeste = r.integer(4);
            z.von = r.date(5);
            z.bis = r.date(6);
            if (z.von.isValid() && z.bis.isValid())
                gruppen[z.gruppe].append(z);
        };
    };
    // Split reservations are left out here; their shares come in through the second query. The
    // NULL test is needed because NULL <> 'Y' is not true in SQL.
    d.forEachRow(QStringLiteral("SELECT DISTINCT b.ID, %1, b.Preis, b.PreisProNacht, b.AnzahlGäste, b.Von, b.Bis "
                                "FROM tblBelegung b WHERE COALESCE(b.Gelöscht, 0) = 0 "
                                "AND (b.IST_Geteilt IS NULL OR b.IST_Geteilt <> 'Y') AND %2")
                     .arg(spalte, bedingung("b.Von", "b.Bis")),
                 daten, lesen(0));
    // The price columns are quantity times price for the whole share and the price alone per
    // night; room and booking kind come from the reservation.
    d.forEachRow(QStringLiteral("SELECT DISTINCT p.IDRePosten, %1, p.MengePo * p.PreisPo, p.PreisPo, p.AnzGästepo, "
                                "p.DatumPo, p.DatumPoBis FROM tbRePosten p INNER JOIN tblBelegung b "
                                "ON p.IDBelegung = b.ID WHERE p.IST_Belegung = 'Y' AND %2")
                     .arg(spalte, bedingung("p.DatumPo", "p.DatumPoBis")),
                 daten, lesen(1));
    return gruppen;
}

// What one room's (or booking kind's) rows give within the period.
struct Gruppensumme {
    qint64 belegt = 0;
    // Person-nights, not heads: 3 guests staying 4 nights add 12.
    qint64 personen = 0;
    double umsatz = 0;
};

// Takes the list by value because it sorts its own copy. Sorting by arrival, part and number puts
// rows of the same entry side by side, which the comparison with the previous row relies on to
// count their nights once.
Gruppensumme GruppeZaehlen(QList<Zaehlzeile> zeilen, const QDate& S, const QDate& E)
{
    std::stable_sort(zeilen.begin(), zeilen.end(), [](const Zaehlzeile& a, const Zaehlzeile& b) {
        if (a.von != b.von)
            return a.von < b.von;
        if (a.teil != b.teil)
            return a.teil < b.teil;
        return a.id < b.id;
    });
    Gruppensumme g;
    int vorherTeil = -1;
    qint64 vorherId = 0;
    for (const Zaehlzeile& z : zeilen) {
        const QDate anfang = z.von > S ? z.von : S;
        // Nights are clipped to the period, with E treated as a departure day. For 1 to 30 June, a
        // stay from 28 May to 3 June gives 2 nights, and one from 28 June to 4 July also gives 2.
        qint64 n = z.bis > E ? anfang.daysTo(E) : (z.bis == S ? 0 : anfang.daysTo(z.bis));
        if (n < 0)
            n = 0;   // a stay whose departure lies before its arrival
        // A reservation and a share may carry the same number: the part
        // tells them apart.
        if (z.teil != vorherTeil || z.id != vorherId) {
            g.belegt += n;
            vorherTeil = z.teil;
            vorherId = z.id;
        }
        g.personen += n * (z.gaesteNull ? 1 : z.gaeste);
        double p = 0;
        // A nightly price equal to the total is not used; the total is then spread over the whole
        // stay, not the clipped part. With 300 for 28 May to 3 June, 6 nights give 50 each, so 2
        // nights in the period add 100. n above 0 implies departure after arrival, so the divisor
        // is positive.
        if (!z.ppnNull && z.ppn != 0 && !db::money::equal(z.ppn, z.preis))
            p = z.ppn;
        else if (!z.preisNull && z.preis != 0)
            p = n != 0 ? z.preis / double(z.von.daysTo(z.bis)) : 0;
        g.umsatz += double(n) * p;
    }
    return g;
}

} // namespace

QString ZimmerbezAuslesen(db::Database& d)
{
    return Beschriftung(d, "F2", QStringLiteral("Zimmer"));
}

QString BelegungbezAuslesen(db::Database& d)
{
    return Beschriftung(d, "F1", QStringLiteral("Belegungsart"));
}

// Returns the number of rows and fills texte only if mitWert is set and there are rows; otherwise
// the list stays untouched.
int ZimmerInfoEinlesen(db::Database& d, bool mitWert, QList<ZeilenText>& texte)
{
    db::Recordset rs = d.openRecordset(
        QStringLiteral("SELECT z.Zimmernummer, z.NeueNummer, a.Beschriftung AS Zusatz1, b.Beschriftung AS Zusatz2 "
                       "FROM (tbZimmernummern z LEFT JOIN tbZusätze a ON z.Zusatz1 = a.ZusatzFeld) "
                       "LEFT JOIN tbZusätze b ON z.Zusatz2 = b.ZusatzFeld ORDER BY z.Zimmernummer"));
    const int n = rs.recordCount();
    if (n == 0 || !mitWert)
        return n;
    texte.clear();
    for (; !rs.eof(); rs.moveNext())
        texte.append({rs.field(1).toString(), rs.field(2).toString(), rs.field(3).toString()});
    return n;
}

// Returns the number of kinds, read from F2 on up to the first empty column: with F2 to F4 filled
// and F5 empty, 3. At most 8 are found, so the ninth entry stays free for the total line of
// DatenZuordnen.
int BelegungInfoEinlesen(db::Database& d, QList<ZeilenText>& texte)
{
    texte = QList<ZeilenText>(9);
    db::Recordset rs = d.openRecordset(QStringLiteral(
        "SELECT F1, F2, F3, F4, F5, F6, F7, F8, F9 FROM tblParameter WHERE Satz = 'Belegungsarten'"));
    if (rs.eof())
        return 0;
    texte[0].Zimmer = rs.field(1).toString();
    int k = 1;
    for (; k < 8; ++k) {
        const db::Field f = rs.field(k + 1);
        if (f.isNull() || f.toString().isEmpty())
            break;
        texte[k].Zimmer = f.toString().trimmed();
    }
    return k;
}

QList<ZeilenWert> DatenZuordnen(db::Database& d, const QDate& S, const QDate& E, int anzahl, const QString& art,
                                QList<ZeilenText>& texte)
{
    const bool zimmer = art == u"Zimmer";
    if (!zimmer && art != u"Belegung")
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Falsches Argument in der Abfrage."));
    QList<ZeilenWert> werte(zimmer ? anzahl + 1 : anzahl + 2);
    QList<ZeilenText> leer;
    const int R = ZimmerInfoEinlesen(d, false, leer) - 1;
    // L counts the lines including the total. For rooms anzahl already contains it: 6 means rooms
    // 1 to 5 in werte[0] to werte[4] and the total in werte[5]. For booking kinds it is added.
    const int L = zimmer ? anzahl : anzahl + 1;
    if (L < 1)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Es sind keine Zimmer eingerichtet."));
    while (texte.size() < L)
        texte.append(ZeilenText());

    const QHash<int, QList<Zaehlzeile>> gruppen = ZaehlzeilenLesen(d, S, E, zimmer);

    const qint64 tage = S.daysTo(E);
    qint64 summeTage = 0, summeBelegt = 0, summePersonen = 0;
    double summeUmsatz = 0;
    for (int i = 1; i <= L - 1; ++i) {
        // Groups are looked up by the running number i, so room numbers and kinds have to count
        // from 1. A number without rows yields an empty list and zero sums.
        const Gruppensumme summe = GruppeZaehlen(gruppen.value(i), S, E);
        const qint64 belegt = summe.belegt, personen = summe.personen;
        const double umsatz = summe.umsatz;
        ZeilenWert& w = werte[i - 1];
        w.GesamtTage = tage;
        w.BelegteTage = belegt;
        w.Personen = personen;
        w.GesamtUmsatz = umsatz;
        w.PersonenProZimmer = Teilen(double(personen), double(belegt));
        w.PreisProNacht = Teilen(umsatz, double(belegt));
        w.PreisProPerson = Teilen(umsatz, double(personen));
        if (zimmer) {
            w.BelegungProzent = Teilen(double(belegt), double(tage)) * 100;
            w.PreisProNachtAlles = Teilen(umsatz, double(tage));
        }
        summeTage += tage;
        summeBelegt += belegt;
        summePersonen += personen;
        summeUmsatz += umsatz;
    }
    // Nights on offer: 5 rooms over 30 nights give 150. Booking kinds share the same rooms, so
    // their total uses the room count R instead of adding up the lines; R is -1 for an empty room
    // table, hence the max.
    const qint64 A = zimmer ? summeTage : (L - 1 > 0 ? tage * std::max(0, R) : 0);
    texte[L - 1] = {QStringLiteral("Gesamt:"), QStringLiteral("%1 Nächte").arg(A), QString()};
    ZeilenWert& g = werte[L - 1];
    g.GesamtTage = A;
    g.BelegteTage = summeBelegt;
    g.Personen = summePersonen;
    g.GesamtUmsatz = summeUmsatz;
    g.PersonenProZimmer = Teilen(double(summePersonen), double(summeBelegt));
    g.PreisProNacht = Teilen(summeUmsatz, double(summeBelegt));
    g.PreisProPerson = Teilen(summeUmsatz, double(summePersonen));
    g.PreisProNachtAlles = Teilen(summeUmsatz, double(A));
    g.BelegungProzent = Teilen(double(summeBelegt), double(A)) * 100;
    return werte;
}

// Writes up to 15 significant digits with a decimal comma: 1234.5 becomes "1234,5" and 1e20
// becomes "1E+20".
QString AllgemeineZahl(double wert)
{
    if (wert == 0)
        return QStringLiteral("0");
    QString t = QString::number(wert, 'g', 15);
    t.replace(u'.', u',');
    t.replace(u'e', u'E');
    return t;
}

QString StatistikDatenquelle(const QList<ZeilenText>& texte, const QList<ZeilenWert>& werte, int anzahl,
                             const QString& beginn, const QString& ende, const QString& art,
                             const QString& beschriftung)
{
    // Fields are separated by semicolons and records by tildes. The field names come first, then a
    // record of captions, then the data; each record must have the same 15 fields in this order.
    QString text = QStringLiteral(
        "Beginn;Ende;Zimmer;Zusatz1;Zusatz2;GesamtTage;BelegteTage;Personen;PersonenProZimmer;Belegung%;"
        "GesamtUmsatz;PreisProNacht;PreisProPerson;PreisProNachtAlles;WasDarstellen~");
    text += mergeValue(beginn) + u';' + mergeValue(ende) + u';' + mergeValue(beschriftung) + QStringLiteral(";Z1;Z2;")
            + QString::number(werte.isEmpty() ? 0 : werte.first().GesamtTage)
            + QStringLiteral(";Nächte belegt;Anzahl Pers.;Pers. pro Zimmer;Belegung in %;Umsatz;"
                             "Preis pro Nacht;Preis pro Pers.;Preis pro Nacht Ges.;Zimmer~");
    // texte and werte need at least anzahl entries. Start and end stay empty in these records, and
    // the last one is marked "Zimmer" whatever art says.
    for (int j = 1; j <= anzahl; ++j) {
        const ZeilenText& t = texte.at(j - 1);
        const ZeilenWert& w = werte.at(j - 1);
        text += QStringLiteral(";;") + mergeValue(t.Zimmer) + u';' + mergeValue(t.Zusatz1) + u';'
                + mergeValue(t.Zusatz2) + u';' + QString::number(w.GesamtTage) + u';'
                + QString::number(w.BelegteTage) + u';' + QString::number(w.Personen) + u';';
        text += QStringList{AllgemeineZahl(w.PersonenProZimmer), AllgemeineZahl(w.BelegungProzent),
                            AllgemeineZahl(w.GesamtUmsatz), AllgemeineZahl(w.PreisProNacht),
                            AllgemeineZahl(w.PreisProPerson), AllgemeineZahl(w.PreisProNachtAlles)}
                    .join(u';');
        text += u';' + (j == anzahl ? QStringLiteral("Zimmer") : art) + u'~';
    }
    return mergeTildeRecords(text, false);
}

QString StatistikDateipfad()
{
    return QDir(programFolder()).filePath(QStringLiteral("stat2.rtf"));
}

} // namespace kv
