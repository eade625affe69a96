#include "lists/Reservierungsliste.h"

#include "common/Einstellungswerte.h"
#include "platform/db/SqlFunctions.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <utility>

namespace kv {

namespace {

const QString kBeschriftung = QStringLiteral("Spaltenbeschriftung");
const QString kBreiten = QStringLiteral("Spaltenbreiten");

// The 31 columns of a page read, in grid order (raw values; the texts are
// formed in zeileLesen).
const char* const kListenSpalten =
    "TblHilfeDarstellung_1.Beschreibung, tblBelegung.BelegNummer_eigen, tblBelegung.Abg_Temp, "
    "tblBelegung.AnzahlGäste, tblBelegung.Frühstück, tbZimmernummern.NeueNummer, "
    "Address.FirstName, Address.LastName, Address.Companyname, Address.Address, Address.PostalCode, "
    "Address.City, Address.Country, Address.Email, Address.Phone, Address.\"Tele-Fax\", "
    "tbBelegArten.BelegungsArt, tblBelegung.Von, tblBelegung.Bis, tbZusätze.Beschriftung, "
    "tbZusätze_1.Beschriftung, Address.BemerkAdr, tblBelegung.Info, tblBelegung.Kürzel, "
    "tblBelegung.PreisProNacht, tblBelegung.Preis, tblBelegung.AnzahlÜbernachtungen, "
    "TblHilfeDarstellung.Beschreibung, tblBelegung.ID";


// Columns whose values are numbers or dates in the table: they sort by value.
bool nachWert(int k)
{
    switch (k) {
    case 4: case 18: case 19: case 25: case 26: case 27: case 29: case 30: case 31:
        return true;
    default:
        return false;
    }
}

QString datumText(const db::Row& r, int i, const QString& form)
{
    if (r.isNull(i))
        return QString();
    const QDate d = r.date(i);
    return d.isValid() ? d.toString(form) : r.text(i);
}

// A price as the list shows it: two decimals with a comma, no thousands
// separator, rounded to whole cents.
QString preisText(const db::Row& r, int i)
{
    if (r.isNull(i))
        return QString();
    const qint64 cent = db::money::cents(r.real(i));
    const qint64 betrag = cent < 0 ? -cent : cent;
    return QStringLiteral("%1%2,%3")
        .arg(cent < 0 ? QStringLiteral("-") : QString())
        .arg(betrag / 100)
        .arg(betrag % 100, 2, 10, QLatin1Char('0'));
}

Listenzeile zeileLesen(const db::Row& r)
{
    Listenzeile z;
    z.ID = qint32(r.integer(28));
    QStringList& t = z.Texte;
    t.reserve(ListenSpalten);
    for (int i = 0; i <= 3; ++i)
        t << r.text(i);
    t << (r.boolean(4) ? QStringLiteral("Ja") : QStringLiteral("Nein"));
    for (int i = 5; i <= 16; ++i)
        t << r.text(i);
    t << datumText(r, 17, QStringLiteral("dd.MM.yy")) << datumText(r, 18, QStringLiteral("dd.MM.yy"));
    for (int i = 19; i <= 23; ++i)
        t << r.text(i);
    t << preisText(r, 24) << preisText(r, 25) << r.text(26) << r.text(27) << r.text(28);
    t << datumText(r, 17, QStringLiteral("yyyyMMdd")) << datumText(r, 18, QStringLiteral("yyyyMMdd"));
    return z;
}

QString feldText(const db::Recordset& rs, int k)
{
    const db::Field f = rs.field(QStringLiteral("F%1").arg(k));
    return f.isNull() ? QString() : f.toString();
}

bool veraltet(const db::Recordset& rs)
{
    return feldText(rs, 5).toLower().contains(QLatin1String("name"))
           || feldText(rs, 6).toLower().contains(QLatin1String("name"));
}

} // namespace

QString SpaltenAusdruck(int k)
{
    static const char* const a[] = {
        "TblHilfeDarstellung_1.Beschreibung", "tblBelegung.BelegNummer_eigen", "tblBelegung.Abg_Temp",
        "tblBelegung.AnzahlGäste",
        "(CASE WHEN tblBelegung.Frühstück THEN 'Ja' ELSE 'Nein' END)", "tbZimmernummern.NeueNummer",
        "Address.FirstName", "Address.LastName", "Address.Companyname", "Address.Address",
        "Address.PostalCode", "Address.City", "Address.Country", "Address.Email", "Address.Phone",
        "Address.\"Tele-Fax\"", "tbBelegArten.BelegungsArt", "substr(tblBelegung.Von, 1, 10)",
        "substr(tblBelegung.Bis, 1, 10)", "tbZusätze.Beschriftung", "tbZusätze_1.Beschriftung",
        "Address.BemerkAdr", "tblBelegung.Info", "tblBelegung.Kürzel", "tblBelegung.PreisProNacht",
        "tblBelegung.Preis", "tblBelegung.AnzahlÜbernachtungen", "TblHilfeDarstellung.Beschreibung",
        "tblBelegung.ID", "substr(tblBelegung.Von, 1, 10)", "substr(tblBelegung.Bis, 1, 10)"};
    return k >= 1 && k <= ListenSpalten ? QString::fromUtf8(a[k - 1]) : QString();
}

const QList<AnzeigeEintrag>& AnzeigeEintraege()
{
    static const QList<AnzeigeEintrag> eintraege = [] {
        QList<AnzeigeEintrag> e;
        e << AnzeigeEintrag{QStringLiteral("Alle"), 0} << AnzeigeEintrag{QStringLiteral("1 Woche"), 1};
        for (int w = 2; w <= 4; ++w)
            e << AnzeigeEintrag{QStringLiteral("%1 Wochen").arg(w), w};
        e << AnzeigeEintrag{QStringLiteral("1 Monat"), 1};
        for (int m = 2; m <= 12; ++m)
            e << AnzeigeEintrag{QStringLiteral("%1 Monate").arg(m), m};
        e << AnzeigeEintrag{QStringLiteral("1 Jahr"), 12};
        for (int j = 2; j <= 10; ++j)
            e << AnzeigeEintrag{QStringLiteral("%1 Jahre").arg(j), 12 * j};
        return e;
    }();
    return eintraege;
}

std::optional<QDate> AnzeigeGrenze(int Index, const QDate& Heute)
{
    const QList<AnzeigeEintrag>& e = AnzeigeEintraege();
    if (Index <= 0 || Index >= e.size())
        return std::nullopt;
    const int n = e.at(Index).Zahl;
    return Index < 5 ? Heute.addDays(-7 * n) : Heute.addMonths(-n);
}

int AnzeigeFinden(const QString& Text)
{
    const QString gesucht = (Text.isEmpty() ? QStringLiteral("0") : Text).toLower();
    const QList<AnzeigeEintrag>& e = AnzeigeEintraege();
    for (int i = 0; i < e.size(); ++i)
        if (e.at(i).Text.toLower() == gesucht)
            return i;
    return -1;
}

Listenabfrage Basisabfrage(int Anzeige, const QDate& Heute)
{
    Listenabfrage a;
    if (const auto grenze = AnzeigeGrenze(Anzeige, Heute)) {
        a.Bedingung = QStringLiteral("tblBelegung.Bis >= ?");
        a.Werte << *grenze;
    }
    return a;
}

QString ListenQuelle(bool MitZusatztabellen)
{
    return QStringLiteral(
               "tblBelegung INNER JOIN Address ON Address.ID = tblBelegung.GastID "
               "INNER JOIN tbZimmernummern ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer ")
           + (MitZusatztabellen
                  ? QStringLiteral(
                        "LEFT JOIN tbBelegArten ON tblBelegung.Belegungsart = tbBelegArten.BelegungsID "
                        "LEFT JOIN tbZusätze ON tbZimmernummern.Zusatz1 = tbZusätze.ZusatzFeld "
                        "LEFT JOIN tbZusätze AS tbZusätze_1 ON tbZimmernummern.Zusatz2 = tbZusätze_1.ZusatzFeld ")
                  : QString())
           + QStringLiteral(
               "INNER JOIN TblHilfeDarstellung ON tblBelegung.Gelöscht = TblHilfeDarstellung.WahrNichtWahr "
               "INNER JOIN TblHilfeDarstellung AS TblHilfeDarstellung_1 "
               "ON tblBelegung.Checked = TblHilfeDarstellung_1.WahrNichtWahr");
}

namespace {

// The likelihood Gasttest gives its term: about the share of guests a typed
// beginning keeps, and a value no other term of the list's queries uses.
const QString kGasttest = QStringLiteral(", 0.03125)");

// The source of a read that joins the guest alone (quelleFuer), and its
// part before the join's condition.
const QString kGastverbund = QStringLiteral("tblBelegung INNER JOIN Address ON Address.ID = tblBelegung.GastID");
const QString kGastverbundAnfang = QStringLiteral("tblBelegung INNER JOIN Address ");

// The list's index over the stays with a guest (the schema's partial index).
const QString kListenindex = QStringLiteral("tblBelegung.Liste");

} // namespace

QString Gasttest(const QString& Term)
{
    return QStringLiteral("likelihood(%1").arg(Term) + kGasttest;
}

namespace {

// Whether every reservation meets at most one row of the room table and of
// each display-table join: then a join that only decides whether a
// reservation is listed may become a test whether its key occurs there,
// which yields the same rows, each once. Two short tables, read anew for
// every read (another workstation may have added a row meanwhile).
bool kleineSchluesselEindeutig(db::Database& Datenbank)
{
    return Datenbank
               .scalar(QStringLiteral(
                   "SELECT (SELECT COUNT(*) - COUNT(DISTINCT Zimmernummer) FROM tbZimmernummern) "
                   "+ (SELECT COUNT(*) - COUNT(DISTINCT WahrNichtWahr) FROM TblHilfeDarstellung)"))
               .toLongLong()
           == 0;
}

// The FROM part a read of the IDs or the count of the query in the given
// order needs, the condition it adds (may be empty) and the query's
// condition to read with it (with the query's bound values).
struct Lesequelle {
    QString Von;
    QString Bedingung;
    QString Abfrage;
};

Lesequelle quelleFuer(db::Database& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung)
{
    const QString genannt = Abfrage.Bedingung + Ordnung;
    const bool zusatz = genannt.contains(QLatin1String("tbBelegArten")) || genannt.contains(QStringLiteral("tbZusätze"));
    Listenabfrage_OhneVerbund ohne;
    if (Abfrage.OhneVerbund)
        ohne = *Abfrage.OhneVerbund;
    else
        ohne.Bedingung = Abfrage.Bedingung;
    const QString rest = ohne.Bedingung + Ordnung;
    const bool kleineGenannt = zusatz || rest.contains(QLatin1String("tbZimmernummern"))
                               || rest.contains(QLatin1String("TblHilfeDarstellung"));
    if (kleineGenannt || !kleineSchluesselEindeutig(Datenbank))
        return {ListenQuelle(zusatz), QString(), Abfrage.Bedingung};
    // Neither the rest of the condition nor the order reads the room or the
    // display rows: a reservation is listed when its keys occur there, with
    // a description where the condition asked for one (the unique keys give
    // each reservation one such row or none). NULL keys fail both forms.
    // The "+" keeps the engine from reading the reservations through the
    // room's index.
    const auto wenn = [](bool b, const char* feld) {
        return b ? QStringLiteral(" WHERE %1 IS NOT NULL").arg(QLatin1String(feld)) : QString();
    };
    return {kGastverbund,
            QStringLiteral("+tblBelegung.Zimmernummer IN (SELECT Zimmernummer FROM tbZimmernummern%1) "
                           "AND +tblBelegung.Gelöscht IN (SELECT WahrNichtWahr FROM TblHilfeDarstellung%2) "
                           "AND +tblBelegung.Checked IN (SELECT WahrNichtWahr FROM TblHilfeDarstellung%3)")
                .arg(wenn(ohne.NeueNummer, "NeueNummer"), wenn(ohne.Geloescht, "Beschreibung"),
                     wenn(ohne.Checked, "Beschreibung")),
            ohne.Bedingung};
}

// The source q reading the reservations through the index given (an
// index of the file; empty: unchanged).
void ueberIndex(Lesequelle& q, const QString& Index)
{
    if (!Index.isEmpty() && q.Von.startsWith(kGastverbundAnfang))
        q.Von = QStringLiteral("tblBelegung INDEXED BY \"%1\" INNER JOIN Address ").arg(Index)
                + q.Von.mid(kGastverbundAnfang.size());
}

// Whether the index exists in the file.
bool indexDa(db::Database& Datenbank, const QString& Index)
{
    return !Datenbank.schemaObjectSql(QStringLiteral("tblBelegung"), QStringLiteral("index"), Index).isEmpty();
}

// A read of the whole query (or a count) whose condition has a Gasttest:
// the engine reads the guests first and the reservations of each kept one
// by its guest key. Left to itself it may take the count's narrow index for
// that, which holds neither the days an order needs nor the fields the
// filter tests: a read of the table per reservation. The list's index holds
// them (Index: that one, or the count's when the count names only the keys).
void gastZuerst(db::Database& Datenbank, Lesequelle& q, const QString& Index)
{
    if (q.Abfrage.contains(kGasttest) && indexDa(Datenbank, Index))
        ueberIndex(q, Index);
}

// " FROM ... WHERE ..." of a read: the source's own conditions, then the
// given ones (each a whole term; empty ones left out).
QString vonUndWo(const Lesequelle& Quelle, const QStringList& Bedingungen)
{
    QStringList teile;
    for (const QString& b : QStringList{Quelle.Bedingung} + Bedingungen)
        if (!b.isEmpty())
            teile << b;
    const QString wo = teile.join(QStringLiteral(" AND "));
    return QStringLiteral(" FROM ") + Quelle.Von + (wo.isEmpty() ? QString() : QStringLiteral(" WHERE ") + wo);
}

QString klammer(const QString& Bedingung)
{
    return Bedingung.isEmpty() ? QString() : QStringLiteral("(%1)").arg(Bedingung);
}

// The placeholders of n bound values.
QString platzhalter(qsizetype n)
{
    QStringList p;
    for (qsizetype i = 0; i < n; ++i)
        p << QStringLiteral("?");
    return p.join(QStringLiteral(", "));
}

// The share of the first two thousand rows of the table (named as itself)
// that meet the term with its bound values: a guess at the whole.
double anteilVorn(db::Database& Datenbank, const QString& Tabelle, const QString& Term, const db::Params& Werte = {})
{
    double anteil = 0;
    Datenbank.forEachRow(QStringLiteral("SELECT COUNT(*), TOTAL(Trifft) FROM (SELECT (CASE WHEN %2 THEN 1 ELSE 0 END) "
                                        "AS Trifft FROM %1 LIMIT 2000) AS %1")
                             .arg(Tabelle, Term),
                         Werte, [&](const db::Row& r) {
                             if (r.integer(0) > 0)
                                 anteil = r.real(1) / double(r.integer(0));
                         });
    return anteil;
}

// Ends a read early.
struct Gefunden {};

} // namespace

namespace {

// Whether a condition names no field of the reservation outside those the
// list's index holds (its ID included).
bool nurFelderDerListe(const QString& Bedingung)
{
    static const QRegularExpression feld(QStringLiteral("tblBelegung\\.(\\w+)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    static const QStringList liste{QStringLiteral("ID"), QStringLiteral("GastID"), QStringLiteral("Zimmernummer"),
                                   QStringLiteral("Gelöscht"), QStringLiteral("Checked"), QStringLiteral("Bis"),
                                   QStringLiteral("Von"), QStringLiteral("Kürzel"), QStringLiteral("Preis"),
                                   QStringLiteral("PreisProNacht"), QStringLiteral("AnzahlÜbernachtungen")};
    for (auto it = feld.globalMatch(Bedingung); it.hasNext();)
        if (!liste.contains(it.next().captured(1), Qt::CaseInsensitive))
            return false;
    return true;
}

// The value sort's first two terms on an expression (SortierOrdnung): the
// class of the value (empty, number, other text) and the number of a
// number.
QString wertklasse(const QString& Ausdruck)
{
    return QStringLiteral("(CASE WHEN %1 IS NULL OR %1 = '' THEN 0 WHEN %2 THEN 1 ELSE 2 END)")
        .arg(Ausdruck, Zahltextbedingung(Ausdruck));
}

QString zahlwert(const QString& Ausdruck)
{
    return QStringLiteral("(CASE WHEN %1 THEN val_de(%2) END)").arg(Zahltextbedingung(Ausdruck), Ausdruck);
}

// The guest field (as the table names it, quoted where it needs to be)
// whose value sort the order is, and its direction; no field for any other
// order.
struct Gastsortierung {
    int Spalte = 0;
    QString Feld;
    bool Absteigend = false;
};

Gastsortierung gastsortierung(const QString& Ordnung)
{
    static const QString gast = QStringLiteral("Address.");
    for (int k = 1; k <= SichtbareSpalten; ++k) {
        const QString e = SpaltenAusdruck(k);
        if (!e.startsWith(gast))
            continue;
        for (bool ab : {false, true})
            if (Ordnung == SortierOrdnung(k, ab))
                return {k, e.mid(gast.size()), ab};
    }
    return {};
}

// The index a count of the query reads the reservations from: the count's
// own (their four keys the joins test) when the condition names no other
// field of the reservation, else the list's, which holds the fields a filter
// tests besides; the first of them the file has (empty: neither, as in a
// file the program's start could not add them to).
QString zaehlindex(db::Database& Datenbank, const QString& Bedingung)
{
    static const QRegularExpression feld(QStringLiteral("tblBelegung\\.(\\w+)"),
                                         QRegularExpression::UseUnicodePropertiesOption);
    static const QStringList schluessel{QStringLiteral("GastID"), QStringLiteral("Zimmernummer"),
                                        QStringLiteral("Gelöscht"), QStringLiteral("Checked")};
    bool nurSchluessel = true;
    for (auto it = feld.globalMatch(Bedingung); it.hasNext() && nurSchluessel;)
        nurSchluessel = schluessel.contains(it.next().captured(1), Qt::CaseInsensitive);
    QStringList namen;
    if (nurSchluessel)
        namen << QStringLiteral("tblBelegung.Zaehlung");
    namen << kListenindex;
    for (const QString& name : std::as_const(namen))
        if (indexDa(Datenbank, name))
            return name;
    return QString();
}

} // namespace

int ListenAnzahl(db::Database& Datenbank, const Listenabfrage& Abfrage)
{
    // A reservation without a guest fails the join anyway; named here, the
    // count may read the guest-ordered index of the list's keys.
    Lesequelle q = quelleFuer(Datenbank, Abfrage, QString());
    gastZuerst(Datenbank, q, zaehlindex(Datenbank, q.Abfrage));
    const QString sql = QStringLiteral("SELECT COUNT(*)")
                        + vonUndWo(q, {QStringLiteral("tblBelegung.GastID IS NOT NULL"), klammer(q.Abfrage)});
    return int(Datenbank.scalar(sql, Abfrage.Werte).toLongLong());
}


Zaehlschritt ListenAnzahlSchritt(db::Database& Datenbank, const Listenabfrage& Abfrage, const QVariant& Ab, int Zeilen)
{
    // The guest keys cut the reservations into ranges that follow one
    // another in the engine's order of values, so that each reservation
    // lies in exactly one step. The range ends at the key about Zeilen
    // reservations further on; when that is still the key the step starts
    // at (one guest with more reservations than a step), at the next
    // guest's key.
    const QString ab = Ab.isValid() ? QStringLiteral("tblBelegung.GastID >= ?") : QStringLiteral("tblBelegung.GastID IS NOT NULL");
    db::Params grenzwerte;
    if (Ab.isValid())
        grenzwerte << Ab;
    Lesequelle q = quelleFuer(Datenbank, Abfrage, QString());
    // The walk to the range's end reads the index the count reads next, so
    // that each of its pages is read once (on a slow shared folder every
    // page read counts).
    QString index = zaehlindex(Datenbank, q.Abfrage);
    gastZuerst(Datenbank, q, index);
    if (!index.isEmpty())
        index = QStringLiteral(" INDEXED BY \"%1\"").arg(index);
    const QString weiter = QStringLiteral("SELECT tblBelegung.GastID FROM tblBelegung%1 "
                                          "WHERE %2 ORDER BY tblBelegung.GastID LIMIT 1 OFFSET ?")
                               .arg(index, ab);
    QVariant bis = Ab.isValid()
                       ? Datenbank.scalar(QStringLiteral("SELECT tblBelegung.GastID FROM tblBelegung%1 WHERE "
                                                         "tblBelegung.GastID > ? AND tblBelegung.GastID >= (%2) "
                                                         "ORDER BY tblBelegung.GastID LIMIT 1")
                                              .arg(index, weiter),
                                          db::Params{Ab} + grenzwerte + db::Params{std::max(Zeilen, 1)})
                       : Datenbank.scalar(weiter, db::Params{std::max(Zeilen, 1)});
    if (bis.isNull())
        bis = QVariant();
    QStringList bedingungen{ab};
    db::Params werte = grenzwerte;
    if (bis.isValid()) {
        bedingungen << QStringLiteral("tblBelegung.GastID < ?");
        werte << bis;
    }
    // A condition on the guest's fields may be read from the guests first
    // (their own index, or all of them when no index serves it): the same
    // range of their keys, which the join makes equal to the reservations'
    // guest keys, keeps such a read to the step's guests.
    if (q.Abfrage.contains(QLatin1String("Address."))) {
        if (Ab.isValid()) {
            bedingungen << QStringLiteral("Address.ID >= ?");
            werte << Ab;
        }
        if (bis.isValid()) {
            bedingungen << QStringLiteral("Address.ID < ?");
            werte << bis;
        }
    }
    bedingungen << klammer(q.Abfrage);
    werte += Abfrage.Werte;
    Zaehlschritt s;
    s.Anzahl = int(Datenbank.scalar(QStringLiteral("SELECT COUNT(*)") + vonUndWo(q, bedingungen),
                                    werte)
                       .toLongLong());
    s.Weiter = bis;
    return s;
}

std::vector<qint64> ListenStand(db::Database& Datenbank)
{
    std::vector<qint64> stand{Datenbank.scalar(QStringLiteral("SELECT total_changes()")).toLongLong(),
                              qint64(Datenbank.attachCount())};
    QStringList namen;
    Datenbank.forEachRow(QStringLiteral("PRAGMA database_list"), {},
                         [&](const db::Row& r) { namen << r.text(1); });
    for (QString name : std::as_const(namen)) {
        if (name.compare(QLatin1String("temp"), Qt::CaseInsensitive) == 0)
            continue;
        name.replace(QLatin1Char('"'), QLatin1String("\"\""));
        stand.push_back(Datenbank.scalar(QStringLiteral("PRAGMA \"%1\".data_version").arg(name)).toLongLong());
    }
    return stand;
}

namespace {

// The query with a further term and its bound values, read as a whole.
Listenabfrage mitTerm(const Listenabfrage& Abfrage, const QString& Term, const db::Params& Werte)
{
    const auto und = [&](const QString& b) { return b.isEmpty() ? Term : QStringLiteral("(%1) AND %2").arg(b, Term); };
    Listenabfrage a = Abfrage;
    a.Gruppen.reset();
    a.Kurztext.reset();
    a.Wenige.reset();
    a.Bedingung = und(a.Bedingung);
    if (a.OhneVerbund)
        a.OhneVerbund->Bedingung = und(a.OhneVerbund->Bedingung);
    a.Werte += Werte;
    return a;
}

// The part as it is read: through its key's own index where that holds
// few of its stays (Listenabfrage::Wenige), else as it stands.
const Listenabfrage& gewaehlt(db::Database& Datenbank, const Listenabfrage& Teil)
{
    if (!Teil.Wenige)
        return Teil;
    const Listenabfrage::Schluesselweg& w = *Teil.Wenige;
    return w.Zaehlen.isEmpty() || Datenbank.scalar(w.Zaehlen, w.Werte).toInt() < w.Grenze ? *w.Teil : Teil;
}

// The arrival-ordered index of the stays with a guest, which holds the guest
// key and the days.
const QString kAnkunftsindex = QStringLiteral("tblBelegung.Plan");
// The index over arrival and departure (their order, then the key).
const QString kVonindex = QStringLiteral("tblBelegung.Von");
// The narrow index over arrival and guest key, every stay's (the walk of a
// group of guests).
const QString kAnkunftGastindex = QStringLiteral("tblBelegung.Liste_Ankunft");
// A part's index that names none: read as the engine chooses.
const QString kFreieWahl = QStringLiteral("*");

// Reading the stays of a group of guests through the list's index costs
// about a page and a half per guest (each guest's stays lie apart from the
// others'); for as many pages the arrival index yields about this many
// entries (1 KiB pages): the most a read of the group through it may walk.
constexpr qint64 kEintraegeJeGast = 20;

// The span of arrivals in the file, its first and last day, and the number
// of stays it holds (the largest key: about as many as were ever entered),
// each a seek at an end of an index; none where an arrival does not begin
// with a day.
struct Ankunftsspanne {
    QDate Erster, Letzter;
    qint64 Belegungen = 0;
};
std::optional<Ankunftsspanne> ankunftsspanne(db::Database& Datenbank)
{
    const auto tag = [&](const char* was) {
        return QDate::fromString(
            Datenbank.scalar(QStringLiteral("SELECT %1(Von) FROM tblBelegung").arg(QLatin1String(was))).toString().left(10),
            Qt::ISODate);
    };
    Ankunftsspanne s{tag("min"), tag("max"),
                     Datenbank.scalar(QStringLiteral("SELECT max(ID) FROM tblBelegung")).toLongLong()};
    if (!s.Erster.isValid() || !s.Letzter.isValid() || s.Belegungen <= 0)
        return std::nullopt;
    return s;
}

// The first Anzahl IDs of the group of guests whose field equals Wert
// (Gaeste of them, of about Alle guests in the file), in arrival order,
// read through the arrival index: the stays in arrival order, each tested
// against the group's guest keys, until Anzahl of them are listed. A group
// with many guests has its share of every stretch of arrivals, so its
// first page lies among the first entries, while the list's index would be
// read at each guest's place (on 40 years "Müller": some 400 pages of the
// arrival index against 2,800 of the list's). The walk goes in stretches
// of entries (each ends at an arrival day, its ties included), the first
// half as long again as the share of guests suggests, each next one twice
// as long; once the walk has cost what the list's index would, the rest of
// the group is read through that. A group that holds a large share of the
// guests (Gross: at least the count's cap; a country) is tested on each
// entry's guest row in a first short stretch instead, since reading its
// keys would cost more than the few entries its first page needs.
QList<qint32> nachAnkunftLesen(db::Database& Datenbank, const Listenabfrage& Abfrage, const QVariant& Wert,
                               qint64 Gaeste, qint64 Alle, int Anzahl, bool Gross)
{
    const Listenabfrage::Gastfeld& g = *Abfrage.Gruppen;
    const Lesequelle q = quelleFuer(Datenbank, Abfrage, QStringLiteral("tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID"));
    // The walk reads the narrow index where the file has it: about half the
    // pages of the arrival index for the same stays. The engine then reads
    // a stay's row for the terms that index does not hold, so the test of
    // the guest key comes first, the source's own terms after it.
    const QString walkindex = indexDa(Datenbank, kAnkunftGastindex) ? kAnkunftGastindex : kAnkunftsindex;
    const QString von = QStringLiteral("tblBelegung INDEXED BY \"%1\" CROSS JOIN Address ").arg(walkindex)
                        + q.Von.mid(kGastverbundAnfang.size());
    const QString gruppe = QStringLiteral("tblBelegung.GastID IN (SELECT g.ID FROM Address AS g WHERE g.%1 = ?)")
                               .arg(g.Feld.mid(QStringLiteral("Address.").size()));
    const qint64 budget = kEintraegeJeGast * Gaeste;
    // Half as long again as the group's share suggests: a stretch that
    // falls short costs a second, twice as long; one a half longer fills
    // the page nearly always (the query's own conditions drop a few).
    const qint64 geschaetzt = std::max<qint64>(256, 3 * qint64(Anzahl) * Alle / (2 * std::max<qint64>(Gaeste, 1)));
    bool amGast = Gross;
    qint64 strecke = amGast ? std::max<qint64>(256, 2 * qint64(Anzahl)) : geschaetzt;
    qint64 gegangen = 0;
    QVariant ab;   // the stretch begins after this arrival (invalid: with the first)
    QList<qint32> ids;
    // The day a stretch ends at is estimated from the span of arrivals, as
    // if they were spread evenly: a read of the index up to the stretch's
    // end would read every page of the stretch once more than the walk,
    // which stops once its page is full (on a slow folder the larger part
    // of the filter's time). The estimate decides only how far a walk may
    // go: one that falls short is followed by one twice as long.
    const std::optional<Ankunftsspanne> spanne = ankunftsspanne(Datenbank);
    QDate abTag = spanne ? spanne->Erster.addDays(-1) : QDate();
    while (gegangen < budget) {
        strecke = std::min(strecke, budget - gegangen);
        // The arrival the stretch ends at (Null: it reaches the last entry).
        QVariant bis;
        if (spanne) {
            const qint64 tage = spanne->Erster.daysTo(spanne->Letzter) + 1;
            abTag = abTag.addDays(std::max<qint64>(1, (strecke * tage + spanne->Belegungen - 1) / spanne->Belegungen));
            if (abTag < spanne->Letzter)
                bis = db::toDbText(abTag);
        } else {
            // Its text as stored, so that both stretches compare with the
            // same.
            const QString nachAb = ab.isValid() ? QStringLiteral(" AND tblBelegung.Von > ?") : QString();
            db::Params grenzwerte;
            if (ab.isValid())
                grenzwerte << ab;
            bis = Datenbank.scalar(
                QStringLiteral("SELECT (+tblBelegung.Von) FROM tblBelegung INDEXED BY \"%1\" WHERE tblBelegung.GastID IS "
                               "NOT NULL%2 ORDER BY tblBelegung.Von LIMIT 1 OFFSET ?")
                    .arg(kAnkunftsindex, nachAb),
                grenzwerte + db::Params{strecke});
        }
        const bool letzte = bis.isNull() || !bis.isValid();
        // The tests the index answers first: the engine takes the terms in
        // their order, and one on a field of the table reads its row.
        QStringList bedingungen{amGast ? QStringLiteral("%1 = ?").arg(g.Feld) : gruppe,
                                QStringLiteral("tblBelegung.GastID IS NOT NULL")};
        db::Params werte{Wert};
        if (ab.isValid()) {
            bedingungen << QStringLiteral("tblBelegung.Von > ?");
            werte << ab;
        }
        if (!letzte) {
            bedingungen << QStringLiteral("tblBelegung.Von <= ?");
            werte << bis;
        }
        // The source's terms bind no value.
        bedingungen << q.Bedingung << klammer(q.Abfrage);
        werte += Abfrage.Werte;
        werte << Anzahl - int(ids.size());
        Lesequelle p = q;
        p.Von = von;
        p.Bedingung.clear();
        Datenbank.forEachRow(QStringLiteral("SELECT tblBelegung.ID") + vonUndWo(p, bedingungen)
                                 + QStringLiteral(" ORDER BY tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID LIMIT ?"),
                             werte, [&](const db::Row& r) { ids << qint32(r.integer(0)); });
        if (ids.size() >= Anzahl || letzte)
            return ids;
        ab = bis;
        gegangen += strecke;
        strecke = amGast ? geschaetzt : 2 * strecke;
        amGast = false;
    }
    // The rest of the group, after the last stretch.
    ids += ListenIDsLesen(Datenbank,
                          mitTerm(Abfrage, QStringLiteral("%1 = ? AND tblBelegung.Von > ?").arg(g.Feld), {Wert, ab}),
                          QString(), 0, Anzahl - int(ids.size()));
    return ids;
}

// The first Anzahl IDs of a query with groups (Listenabfrage::Gruppen): the
// groups of equal values of the field in their order, each one with enough
// guests read through the arrival index (nachAnkunftLesen), the rest of the
// query from the first group with fewer guests on as a whole. None when
// the first group has few guests (then the whole query reads best) or the
// query joins more than the guest.
std::optional<QList<qint32>> gruppenweiseLesen(db::Database& Datenbank, const Listenabfrage& Abfrage, int Anzahl)
{
    if (!Abfrage.Gruppen || Anzahl <= 0 || !indexDa(Datenbank, kAnkunftsindex))
        return std::nullopt;
    if (quelleFuer(Datenbank, Abfrage, Abfrage.Ordnung).Von != kGastverbund)
        return std::nullopt;
    const Listenabfrage::Gastfeld& g = *Abfrage.Gruppen;
    // About the guests in the file (their keys grow from 1).
    const qint64 alle = Datenbank.scalar(QStringLiteral("SELECT max(ID) FROM Address")).toLongLong();
    // The arrival index pays when its walk for the first rows, about
    // Anzahl * alle / Gaeste entries, is at most half the budget.
    const qint64 schwelle = qint64(std::ceil(std::sqrt(double(Anzahl) * double(std::max<qint64>(alle, 1))
                                                       * 2.0 / double(kEintraegeJeGast))));
    QList<qint32> ids;
    QVariant nach;   // the value of the last group read
    while (ids.size() < Anzahl) {
        db::Params werte = g.Werte;
        QString weiter;
        if (nach.isValid()) {
            weiter = QStringLiteral(" AND %1 > ?").arg(g.Feld);
            werte << nach;
        }
        const QVariant wert = Datenbank.scalar(
            QStringLiteral("SELECT %1 FROM Address WHERE %2%3 ORDER BY %1 LIMIT 1").arg(g.Feld, g.Term, weiter), werte);
        if (wert.isNull() || !wert.isValid())
            break;
        // Its guests, counted up to eight times the least number (the walk
        // of a larger group is short anyway).
        const qint64 deckel = 8 * schwelle;
        const qint64 gaeste =
            Datenbank
                .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Address WHERE %1 = ? LIMIT ?)").arg(g.Feld),
                        {wert, deckel})
                .toLongLong();
        if (gaeste < schwelle) {
            if (!nach.isValid())
                return std::nullopt;
            ids += ListenIDsLesen(Datenbank, mitTerm(Abfrage, QStringLiteral("%1 > ?").arg(g.Feld), {nach}), QString(),
                                  0, Anzahl - int(ids.size()));
            break;
        }
        ids += nachAnkunftLesen(Datenbank, Abfrage, wert, gaeste, alle, Anzahl - int(ids.size()), gaeste >= deckel);
        nach = wert;
    }
    return ids;
}

} // namespace

namespace {
std::optional<QList<qint32>> gastsortiertVonVorn(db::Database& Datenbank, const Listenabfrage& Abfrage, int Anzahl);
std::optional<Listenabfrage> nachKurztextGeteilt(db::Database& Datenbank, const Listenabfrage& Abfrage);

// The guest field (Address.X) whose value sort or text sort the order is,
// ascending: the rows of guests without a value come first in it, by
// arrival, departure and key. Empty for any other order.
QString leerZuerstFeld(const QString& Ordnung)
{
    static const QString gast = QStringLiteral("Address.");
    for (int k = 1; k <= SichtbareSpalten; ++k) {
        const QString e = SpaltenAusdruck(k);
        if (e.startsWith(gast) && (Ordnung == SortierOrdnung(k, false) || Ordnung == TextSortierOrdnung(k)))
            return e;
    }
    return QString();
}

// The share of guests without a value in the field (Address.X), guessed
// from the first two thousand.
double ohneWertAnteil(db::Database& Datenbank, const QString& Feld)
{
    return anteilVorn(Datenbank, QStringLiteral("Address"), Feld + QStringLiteral(" IS NULL"));
}

// The rows of guests without a value in the field, where most guests have
// none (Anteil), in the order's direction from a reservation's place
// (Schluessel: its arrival, departure and key; empty: from the first stay),
// nearest first, Anzahl at most: along the index over arrival and departure,
// each stay's guest looked up by its key after it, over a stretch about four
// times as long as the rows needed at that share. Ende tells that the
// stretch reached the end of the index; none when it did not and still left
// the rows short.
std::optional<QList<qint32>> ohneWertSeite(db::Database& Datenbank, const Listenabfrage& Abfrage, Lesequelle q,
                                           const QString& Feld, const QList<QVariant>& Schluessel, bool Nachher,
                                           int Anzahl, double Anteil, bool& Ende)
{
    Ende = false;
    if (Anzahl <= 0)
        return QList<qint32>();
    const qint64 strecke = qint64(std::ceil(4.0 * Anzahl / Anteil)) + 64;
    const QString richtung = Nachher ? QStringLiteral(">") : QStringLiteral("<");
    const QString ab = Nachher ? QString() : QStringLiteral(" DESC");
    QStringList bedingungen{klammer(q.Abfrage), QStringLiteral("%1 IS NULL").arg(Feld)};
    db::Params werte = Abfrage.Werte;
    QString vonDort;   // the stretch starts at the reservation's arrival
    db::Params dort;
    if (!Schluessel.isEmpty()) {
        const QVariant& von = Schluessel.at(0);
        vonDort = QStringLiteral(" WHERE tblBelegung.Von %1= ?").arg(richtung);
        dort << von;
        bedingungen << QStringLiteral("tblBelegung.Von %1= ?").arg(richtung)
                    << QStringLiteral("(tblBelegung.Von %1 ? OR (tblBelegung.Von = ? AND (tblBelegung.Bis %1 ? OR "
                                      "(tblBelegung.Bis = ? AND tblBelegung.ID %1 ?))))")
                           .arg(richtung);
        werte << von << von << von << Schluessel.at(1) << Schluessel.at(1) << Schluessel.at(2);
    }
    // The arrival the stretch ends at (Null: it reaches the end).
    const QVariant grenze = Datenbank.scalar(
        QStringLiteral("SELECT (+tblBelegung.Von) FROM tblBelegung INDEXED BY \"%1\"%2 ORDER BY tblBelegung.Von%3 "
                       "LIMIT 1 OFFSET ?")
            .arg(kVonindex, vonDort, ab),
        dort + db::Params{strecke});
    Ende = grenze.isNull() || !grenze.isValid();
    if (!Ende) {
        bedingungen << QStringLiteral("tblBelegung.Von %1= ?").arg(Nachher ? QStringLiteral("<") : QStringLiteral(">"));
        werte << grenze;
    }
    werte << Anzahl;
    q.Von = QStringLiteral("tblBelegung INDEXED BY \"%1\" CROSS JOIN Address ON Address.ID = tblBelegung.GastID")
                .arg(kVonindex);
    QList<qint32> ids;
    Datenbank.forEachRow(QStringLiteral("SELECT tblBelegung.ID") + vonUndWo(q, bedingungen)
                             + QStringLiteral(" ORDER BY tblBelegung.Von%1, tblBelegung.Bis%1, tblBelegung.ID%1 LIMIT ?")
                                   .arg(ab),
                         werte, [&](const db::Row& r) { ids << qint32(r.integer(0)); });
    if (ids.size() < Anzahl && !Ende)
        return std::nullopt;
    return ids;
}

// The first Anzahl IDs of a query in such an order when most guests have no
// value in the field (name 2, remarks, fax): they are the first rows of
// guests without one, which the arrival index yields in their order, each
// guest looked up by its key, where the engine would otherwise sort nearly
// every reservation for them. The walk takes a stretch of the index about
// four times as long as the rows it needs at the share of such guests
// (guessed from the first two thousand); none when it does not fill them
// (the query then reads as it stands) or the share is below half.
std::optional<QList<qint32>> ohneWertZuerst(db::Database& Datenbank, const Listenabfrage& Abfrage, int Anzahl)
{
    const QString feld = leerZuerstFeld(Abfrage.Ordnung);
    if (feld.isEmpty() || Anzahl <= 0 || !Abfrage.Teile.empty() || !indexDa(Datenbank, kVonindex))
        return std::nullopt;
    const Lesequelle q = quelleFuer(Datenbank, Abfrage, Abfrage.Ordnung);
    if (q.Von != kGastverbund)
        return std::nullopt;
    const double anteil = ohneWertAnteil(Datenbank, feld);
    if (anteil < 0.5)
        return std::nullopt;
    bool ende = false;
    std::optional<QList<qint32>> ids = ohneWertSeite(Datenbank, Abfrage, q, feld, {}, true, Anzahl, anteil, ende);
    if (!ids || ids->size() < Anzahl)
        return std::nullopt;
    return ids;
}
} // namespace

QString ListenIDsAnweisung(db::Database& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung)
{
    const QString ordnung = Ordnung.isEmpty() ? Abfrage.Ordnung : Ordnung;
    Lesequelle q = quelleFuer(Datenbank, Abfrage, ordnung);
    gastZuerst(Datenbank, q, kListenindex);
    // A part in its own order through the index it names (a field's own,
    // the arrival index, a key's for few stays), as teilLesen reads it: the
    // engine, without figures of the values, would guess alike for every
    // key.
    if (!Abfrage.Index.isEmpty() && ordnung == Abfrage.Ordnung && indexDa(Datenbank, Abfrage.Index))
        ueberIndex(q, Abfrage.Index);
    // Sorted by a guest field's classes (SortierOrdnung) while the read
    // needs no field of the reservation beyond the list's index (no other
    // join, no other field in the condition): the guests are read once, each
    // one's reservations through that index, instead of a guest looked up
    // for every reservation (the engine's choice otherwise, twice the time).
    QString gelesen = ordnung;
    if (ordnung.startsWith(QLatin1String("(CASE WHEN Address.")) && q.Von == kGastverbund
        && nurFelderDerListe(q.Abfrage) && indexDa(Datenbank, kListenindex)) {
        QString gaeste = QStringLiteral("Address");
        // The value sort of a guest column over every reservation: its
        // terms are the guest's, yet in the order they are computed for
        // every reservation, a number test and a number read each (the
        // larger part of the read). They come from a read of the guests of
        // its own instead, once for each guest with a reservation (which
        // the join reads anyway); its limit keeps the engine from merging
        // it into the join. A condition of the query's own may keep few
        // reservations of many guests: the terms are then computed for
        // those alone, as the order stands.
        if (const Gastsortierung g = gastsortierung(ordnung); g.Spalte > 0 && q.Abfrage.isEmpty()) {
            gaeste = QStringLiteral("(SELECT ID, %1, %2 AS kvSortKlasse, %3 AS kvSortZahl FROM Address WHERE EXISTS "
                                    "(SELECT 1 FROM tblBelegung AS b INDEXED BY \"%4\" WHERE b.GastID = Address.ID) "
                                    "LIMIT -1) AS Address")
                         .arg(g.Feld, wertklasse(g.Feld), zahlwert(g.Feld), kListenindex);
            const QString r = g.Absteigend ? QStringLiteral(" DESC") : QString();
            gelesen = QStringLiteral("Address.kvSortKlasse%1, Address.kvSortZahl%1, Address.%2 COLLATE DE%1, "
                                     "tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID")
                          .arg(r, g.Feld);
        }
        q.Von = QStringLiteral("%1 CROSS JOIN tblBelegung INDEXED BY \"%2\" ON Address.ID = tblBelegung.GastID")
                    .arg(gaeste, kListenindex);
    }
    return QStringLiteral("SELECT tblBelegung.ID") + vonUndWo(q, {klammer(q.Abfrage)})
           + QStringLiteral(" ORDER BY ") + gelesen;
}

QList<qint32> ListenIDsLesen(db::Database& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung, int Von,
                             int Anzahl)
{
    // Every ID at once is one read of the whole query: a part that reads
    // through an index pays for each row what one sort of all pays once.
    const bool inTeilen = Anzahl >= 0 && (Ordnung.isEmpty() || Ordnung == Abfrage.Ordnung);
    if (Abfrage.Teile.empty() && inTeilen)
        if (const std::optional<Listenabfrage> geteilt = nachKurztextGeteilt(Datenbank, Abfrage))
            return ListenIDsLesen(Datenbank, *geteilt, QString(), Von, Anzahl);
    if (!Abfrage.Teile.empty() && inTeilen) {
        QList<qint32> ids;
        int von = std::max(Von, 0);
        for (size_t i = 0; i < Abfrage.Teile.size(); ++i) {
            const int rest = Anzahl < 0 ? -1 : Anzahl - int(ids.size());
            if (rest == 0)
                break;
            const Listenabfrage& teil = gewaehlt(Datenbank, Abfrage.Teile[i]);
            const QList<qint32> gelesen = ListenIDsLesen(Datenbank, teil, QString(), von, rest);
            // Nothing from a part that starts before row Von: every row of
            // it lies before, and the next part starts that much earlier.
            if (gelesen.isEmpty() && von > 0 && i + 1 < Abfrage.Teile.size())
                von = std::max(0, von - ListenAnzahl(Datenbank, teil));
            else
                von = 0;
            ids += gelesen;
        }
        return ids;
    }
    // The first rows of a query in a guest field's order, by its groups,
    // or those of the guests without a value by arrival, or by its guests'
    // keys where no index serves the order.
    if (Von <= 0 && (Ordnung.isEmpty() || Ordnung == Abfrage.Ordnung)) {
        if (std::optional<QList<qint32>> ids = gruppenweiseLesen(Datenbank, Abfrage, Anzahl))
            return *ids;
        if (Anzahl > 0) {
            if (std::optional<QList<qint32>> ids = ohneWertZuerst(Datenbank, Abfrage, Anzahl))
                return *ids;
            if (std::optional<QList<qint32>> ids = gastsortiertVonVorn(Datenbank, Abfrage, Anzahl))
                return *ids;
        }
    }
    QString sql = ListenIDsAnweisung(Datenbank, Abfrage, Ordnung);
    db::Params werte = Abfrage.Werte;
    if (Anzahl >= 0 || Von > 0) {
        sql += QStringLiteral(" LIMIT ? OFFSET ?");
        werte << (Anzahl >= 0 ? Anzahl : -1) << std::max(Von, 0);
    }
    QList<qint32> ids;
    if (Anzahl >= 0)
        ids.reserve(Anzahl);
    Datenbank.forEachRow(sql, werte, [&](const db::Row& r) { ids << qint32(r.integer(0)); });
    return ids;
}

bool ListenEnthaelt(db::Database& Datenbank, const Listenabfrage& Abfrage, qint32 ID)
{
    db::Params werte = Abfrage.Werte;
    werte << ID;
    const Lesequelle q = quelleFuer(Datenbank, Abfrage, QString());
    return Datenbank
        .scalar(QStringLiteral("SELECT 1") + vonUndWo(q, {klammer(q.Abfrage), QStringLiteral("tblBelegung.ID = ?")})
                    + QStringLiteral(" LIMIT 1"),
                werte)
        .isValid();
}

int ListenZeileSuchen(db::Database& Datenbank, const Listenabfrage& Abfrage, const QString& Ordnung, qint32 ID)
{
    // Whether it is listed at all: one lookup by the key.
    if (!ListenEnthaelt(Datenbank, Abfrage, ID))
        return -1;
    // Then its place: the IDs in order up to it.
    const QString ordnung = Ordnung.isEmpty() ? Abfrage.Ordnung : Ordnung;
    int zeile = 0;
    try {
        Datenbank.forEachRow(ListenIDsAnweisung(Datenbank, Abfrage, Ordnung),
                             Abfrage.Werte, [&](const db::Row& r) {
                                 if (qint32(r.integer(0)) == ID)
                                     throw Gefunden{};
                                 ++zeile;
                             });
    } catch (const Gefunden&) {
        return zeile;
    }
    // Gone between the two reads.
    return -1;
}

namespace {

// The terms of an ORDER BY text (split at its commas outside parentheses
// and quotes).
QStringList ordnungsTerme(const QString& Ordnung)
{
    QStringList terme;
    int tiefe = 0;
    bool inText = false;
    qsizetype anfang = 0;
    for (qsizetype i = 0; i < Ordnung.size(); ++i) {
        const QChar c = Ordnung.at(i);
        if (c == QLatin1Char('\''))
            inText = !inText;
        else if (!inText && c == QLatin1Char('('))
            ++tiefe;
        else if (!inText && c == QLatin1Char(')'))
            --tiefe;
        else if (!inText && tiefe == 0 && c == QLatin1Char(',')) {
            terme << Ordnung.mid(anfang, i - anfang).trimmed();
            anfang = i + 1;
        }
    }
    terme << Ordnung.mid(anfang).trimmed();
    return terme;
}

// Whether a term sorts ascending by itself (no ASC or DESC of its own).
bool aufsteigend(const QString& Term)
{
    const QString t = Term.toUpper();
    return !Term.isEmpty() && !t.endsWith(QLatin1String(" DESC")) && !t.endsWith(QLatin1String(" ASC"));
}

// A condition with its bound values.
struct Term {
    QString Text;
    db::Params Werte;
};

// The rows that come before the key in the order of the terms (each a
// single operand: a field, a call or an expression in parentheses, with its
// collation), Null first as the engine orders it; ties go to the next term.
Term vorDemSchluessel(const QStringList& Terme, const QList<QVariant>& Schluessel)
{
    Term rest;
    for (qsizetype i = Terme.size() - 1; i >= 0; --i) {
        const QString& t = Terme.at(i);
        const QVariant& k = Schluessel.at(i);
        // Nothing comes before Null; Null before every value.
        const bool leer = k.isNull() || !k.isValid();
        Term hier = leer ? Term{QStringLiteral("0"), {}} : Term{QStringLiteral("(%1 IS NULL OR %1 < ?)").arg(t), {k}};
        if (!rest.Text.isEmpty()) {
            const QString gleich = leer ? QStringLiteral("%1 IS NULL").arg(t) : QStringLiteral("%1 = ?").arg(t);
            db::Params werte = hier.Werte;
            if (!leer)
                werte << k;
            hier = {QStringLiteral("(%1 OR (%2 AND %3))").arg(hier.Text, gleich, rest.Text), werte + rest.Werte};
        }
        rest = hier;
    }
    return rest;
}

// Whether the term of an order is a field of the stay declared never to be
// Null (arrival, departure): a read of its Null rows is left out, as the
// engine does not seek Null in such a field's index but walks all of it.
bool nieNull(db::Database& Datenbank, const QString& Term)
{
    static const QString belegung = QStringLiteral("tblBelegung.");
    if (!Term.startsWith(belegung))
        return false;
    const QString feld = Term.mid(belegung.size());
    for (const QChar c : feld)
        if (!c.isLetterOrNumber() && c != QLatin1Char('_'))
            return false;
    try {
        return Datenbank.fieldInfo(QStringLiteral("tblBelegung"), feld).required;
    } catch (const db::DbError&) {
        return false;
    }
}

// At most Anzahl IDs (every one with a negative Anzahl) of a part in the
// given order, with further conditions.
QList<qint32> teilLesen(db::Database& Datenbank, const Listenabfrage& Gegeben, const QList<Term>& Bedingungen,
                        const QString& Ordnung, int Anzahl)
{
    QList<qint32> ids;
    if (Anzahl == 0)
        return ids;
    const Listenabfrage& Teil = gewaehlt(Datenbank, Gegeben);
    Lesequelle q = quelleFuer(Datenbank, Teil, Ordnung);
    // A part is read in its guest field's order, each guest's reservations
    // by their guest key. The list's index holds every field the order and
    // the part test; the count's narrower one (same leading keys) would cost
    // a table read for each row, yet the engine may take it for the smaller.
    // A part in the order of a field of the stay, or of one room's stays, is
    // read through that field's own index or the arrival index, the further
    // conditions (a key the read starts from) first:
    // of two bounds on the same side of that field the engine seeks with the
    // first it meets, and the part's own (a typed letter's stretch) would
    // leave it to walk from the stretch's end to the key.
    const bool eigenerIndex = !Teil.Index.isEmpty();
    const QString index = eigenerIndex ? Teil.Index : kListenindex;
    if (indexDa(Datenbank, index))
        ueberIndex(q, index);
    QStringList bedingungen;
    db::Params werte;
    for (const Term& b : Bedingungen) {
        bedingungen << b.Text;
        werte += b.Werte;
    }
    if (eigenerIndex) {
        // A part's hint that its field's stretch above '' is worth reading
        // through the index (likelihood) would make the engine seek from
        // that stretch's start even where a key to start from is given,
        // and walk every entry up to it: the "+" leaves it a plain test.
        static const QRegularExpression hinweis(QStringLiteral("likelihood\\(([^()]+) > '', 0\\.01\\)"));
        QString eigene = klammer(q.Abfrage);
        if (!Bedingungen.isEmpty())
            eigene.replace(hinweis, QStringLiteral("(+\\1 > '')"));
        bedingungen << eigene;
        werte += Teil.Werte;
    } else {
        bedingungen.prepend(klammer(q.Abfrage));
        werte = Teil.Werte + werte;
    }
    werte << (Anzahl < 0 ? -1 : Anzahl);
    Datenbank.forEachRow(QStringLiteral("SELECT tblBelegung.ID") + vonUndWo(q, bedingungen) + QStringLiteral(" ORDER BY ")
                             + Ordnung + QStringLiteral(" LIMIT ?"),
                         werte, [&](const db::Row& r) { ids << qint32(r.integer(0)); });
    return ids;
}

// A condition as one term of an OR ("1" when empty).
QString oderTeil(const QString& Bedingung)
{
    return Bedingung.isEmpty() ? QStringLiteral("1") : QStringLiteral("(%1)").arg(Bedingung);
}

// The rows around a reservation taken into u: those before it (nearest
// first), itself, those after it.
void umgebungSetzen(Listenumgebung& u, QList<qint32> Davor, qint32 ID, const QList<qint32>& Danach)
{
    std::reverse(Davor.begin(), Davor.end());
    u.Stelle = int(Davor.size());
    u.IDs = std::move(Davor);
    u.IDs << ID;
    u.IDs += Danach;
}

// A guest's key in the value sort of one of its fields (SortierOrdnung):
// the class, the number (NaN for Null) and the text as stored (UTF-8;
// Nullfeld for Null).
struct Gastschluessel {
    qint32 ID = 0;
    int Klasse = 0;
    double Zahl = std::nan("");
    bool Nullfeld = true;
    std::string Text;   // a short one without a block of its own
};

// The order of those keys as the engine orders the three terms: Null
// before any value, numbers by value, texts in the German collation.
int schluesselVergleich(const Gastschluessel& a, const Gastschluessel& b)
{
    if (a.Klasse != b.Klasse)
        return a.Klasse < b.Klasse ? -1 : 1;
    const bool na = std::isnan(a.Zahl), nb = std::isnan(b.Zahl);
    if (na != nb)
        return na ? -1 : 1;
    if (!na && a.Zahl != b.Zahl)
        return a.Zahl < b.Zahl ? -1 : 1;
    if (a.Nullfeld != b.Nullfeld)
        return a.Nullfeld ? -1 : 1;
    if (a.Nullfeld)
        return 0;
    return db::compareGermanUtf8(a.Text.data(), int(a.Text.size()), b.Text.data(), int(b.Text.size()));
}

// A listed reservation read for the rows around one: its guest's rank in
// the walk (guests of equal keys share one) and its own terms of the order.
struct Umgebungszeile {
    int Rang = 0;
    QString Von, Bis;
    qint32 ID = 0;
};

// Guests of one side of a walk away from a key, nearest first: taken in
// stretches, each ending after a whole group of equal keys.
class Gastseite {
public:
    Gastseite(std::vector<Gastschluessel> Gaeste, bool Aufsteigend)
        : m_gaeste(std::move(Gaeste)), m_aufsteigend(Aufsteigend)
    {
    }
    bool leer() const { return m_genommen >= m_gaeste.size(); }
    size_t genommen() const { return m_genommen; }
    // At least Anzahl more guests (fewer at the end), each with its rank
    // (guests of equal keys share one; the ranks go on from the stretch
    // before).
    std::vector<std::pair<qint32, int>> naechste(size_t Anzahl)
    {
        const auto naeher = [this](const Gastschluessel& a, const Gastschluessel& b) {
            const int v = schluesselVergleich(a, b);
            return m_aufsteigend ? v < 0 : v > 0;
        };
        const auto anfang = m_gaeste.begin() + qsizetype(m_genommen);
        size_t ende = m_genommen + std::min(m_gaeste.size() - m_genommen, std::max<size_t>(Anzahl, 1));
        if (ende < m_gaeste.size()) {
            // The Anzahl nearest, then every other guest of the last one's
            // key, so that no group is cut.
            std::nth_element(anfang, m_gaeste.begin() + qsizetype(ende - 1), m_gaeste.end(), naeher);
            const Gastschluessel grenze = m_gaeste[ende - 1];
            ende = size_t(std::partition(m_gaeste.begin() + qsizetype(ende), m_gaeste.end(),
                                         [&](const Gastschluessel& x) { return !naeher(grenze, x); })
                          - m_gaeste.begin());
        }
        std::sort(anfang, m_gaeste.begin() + qsizetype(ende), naeher);
        std::vector<std::pair<qint32, int>> gaeste;
        for (size_t i = m_genommen; i < ende; ++i) {
            if (m_letzter && schluesselVergleich(*m_letzter, m_gaeste[i]) != 0)
                ++m_rang;
            m_letzter = m_gaeste[i];
            gaeste.emplace_back(m_gaeste[i].ID, m_rang);
        }
        m_genommen = ende;
        return gaeste;
    }

private:
    std::vector<Gastschluessel> m_gaeste;
    bool m_aufsteigend;
    size_t m_genommen = 0;
    int m_rang = 0;
    std::optional<Gastschluessel> m_letzter;
};

// The listed reservations of the given guests (with their ranks), each
// with its terms of the order; a few hundred guests a read, by their keys
// through the list's index (Quelle reads through it).
QList<Umgebungszeile> zeilenDerGaeste(db::Database& Datenbank, const Listenabfrage& Abfrage, const Lesequelle& Quelle,
                                      const std::vector<std::pair<qint32, int>>& Gaeste)
{
    constexpr size_t kJeLesung = 500;
    QList<Umgebungszeile> zeilen;
    for (size_t von = 0; von < Gaeste.size(); von += kJeLesung) {
        const size_t bis = std::min(Gaeste.size(), von + kJeLesung);
        QHash<qint32, int> rang;
        db::Params werte;
        for (size_t i = von; i < bis; ++i) {
            rang.insert(Gaeste[i].first, Gaeste[i].second);
            werte << Gaeste[i].first;
        }
        Datenbank.forEachRow(
            QStringLiteral("SELECT tblBelegung.GastID, tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID")
                + vonUndWo(Quelle, {QStringLiteral("tblBelegung.GastID IS NOT NULL AND tblBelegung.GastID IN (%1)").arg(platzhalter(werte.size())),
                                    klammer(Quelle.Abfrage)}),
            werte + Abfrage.Werte, [&](const db::Row& r) {
                zeilen.push_back({rang.value(qint32(r.integer(0))), r.text(1), r.text(2), qint32(r.integer(3))});
            });
    }
    return zeilen;
}

// The rows on one side of a reservation, nearest first, Anzahl at most:
// the guests of that side stretch by stretch, the reservations of a group
// of equal keys by arrival (Aufsteigend) or the other way round. None when
// the side is not full after Hoechstens guests (a condition that keeps few
// of their reservations: one sort of what it keeps costs less), or a
// stretch's last group makes it longer than Gruppengrenze guests.
std::optional<QList<qint32>> seiteLesen(db::Database& Datenbank, const Listenabfrage& Abfrage,
                                        const Lesequelle& Quelle, Gastseite& Seite, bool Aufsteigend, int Anzahl,
                                        size_t Hoechstens, size_t Gruppengrenze)
{
    QList<qint32> ids;
    // About two and a half reservations to a guest: a stretch of Anzahl
    // guests mostly fills the side at once.
    size_t stretch = size_t(std::max(Anzahl, 16));
    while (ids.size() < Anzahl && !Seite.leer()) {
        if (Seite.genommen() >= Hoechstens)
            return std::nullopt;
        // A stretch that reaches into a group of more guests than
        // Gruppengrenze (an empty field of most guests) too.
        const std::vector<std::pair<qint32, int>> gaeste = Seite.naechste(stretch);
        if (gaeste.size() > stretch && gaeste.size() > Gruppengrenze)
            return std::nullopt;
        QList<Umgebungszeile> zeilen = zeilenDerGaeste(Datenbank, Abfrage, Quelle, gaeste);
        std::sort(zeilen.begin(), zeilen.end(), [Aufsteigend](const Umgebungszeile& a, const Umgebungszeile& b) {
            if (a.Rang != b.Rang)
                return a.Rang < b.Rang;
            int v = a.Von.compare(b.Von);
            if (v == 0)
                v = a.Bis.compare(b.Bis);
            if (v == 0)
                v = a.ID < b.ID ? -1 : (a.ID > b.ID ? 1 : 0);
            return Aufsteigend ? v < 0 : v > 0;
        });
        for (const Umgebungszeile& z : std::as_const(zeilen)) {
            if (ids.size() >= Anzahl)
                break;
            ids << z.ID;
        }
        stretch = std::min<size_t>(2 * stretch, std::numeric_limits<int>::max());
    }
    return ids;
}

// The guests a side of Anzahl rows may take (seiteLesen): eight to a row,
// a few thousand at least.
size_t gaesteFuer(int Anzahl)
{
    return std::max<size_t>(4000, 8 * size_t(std::max(Anzahl, 0)));
}

// The guests a group of equal keys read whole may hold, of Alle guests, for
// Anzahl rows: whatever its size (a town's postcode may be thousands of
// guests'), but not most guests (an empty field of nearly everyone), where
// the sort of the whole costs less.
size_t gruppengrenze(size_t Alle, int Anzahl)
{
    return std::max(gaesteFuer(Anzahl), Alle / 2);
}

// A query without parts in the ascending value sort of a guest field
// (SortierOrdnung of a guest column) that joins the guest alone and tests
// no field of the reservation beyond the list's index: no index serves that
// order, and a read of its first rows, or of the rows around one, would
// sort every listed reservation. Such reads take the guests' keys instead,
// once each (the terms a sort of the reservations computes for every one),
// and then the guests nearest where the read starts, in stretches, each
// one's reservations through the list's index by its guest key. Guests of
// equal keys form one group, whose reservations follow one another by
// arrival, as the order has it. The query's source, the same through the
// list's index (the reads by guest key) and the guest field, or none where
// this does not apply.
struct Gastsortiert {
    Lesequelle Quelle;
    Lesequelle UeberListe;
    QString Feld;
    // The guests the query can list: a text typed into the column itself
    // (Listenabfrage::Kurztext), with its bound values; empty: every guest.
    QString Bedingung;
    db::Params Werte;
};

std::optional<Gastsortiert> gastsortiert(db::Database& Datenbank, const Listenabfrage& Abfrage)
{
    const Gastsortierung g = gastsortierung(Abfrage.Ordnung);
    if (!Abfrage.Teile.empty() || g.Spalte <= 0 || g.Absteigend || ordnungsTerme(Abfrage.Ordnung).size() != 6
        || !indexDa(Datenbank, kListenindex))
        return std::nullopt;
    const Lesequelle q = quelleFuer(Datenbank, Abfrage, Abfrage.Ordnung);
    if (q.Von != kGastverbund || !nurFelderDerListe(q.Abfrage))
        return std::nullopt;
    // A condition on the guest's fields (a typed filter) is read as it
    // stands: most guests would have no reservation it keeps. Only the
    // column's own text that keeps most guests (of the first two thousand)
    // selects the guests whose keys are read.
    Gastsortiert s{q, q, QStringLiteral("Address.") + g.Feld, QString(), {}};
    if (q.Abfrage.contains(QLatin1String("Address."))) {
        if (!Abfrage.Kurztext || Abfrage.Kurztext->Spalte != g.Spalte || Abfrage.Kurztext->Term.isEmpty())
            return std::nullopt;
        if (anteilVorn(Datenbank, QStringLiteral("Address"), Abfrage.Kurztext->Term, Abfrage.Kurztext->Werte) < 0.5)
            return std::nullopt;
        s.Bedingung = Abfrage.Kurztext->Term;
        s.Werte = Abfrage.Kurztext->Werte;
    }
    ueberIndex(s.UeberListe, kListenindex);
    return s;
}

// The key in the value sort of the field of every row of the table (that
// meets Bedingung with its bound values, where one is given), with the
// row's own key (Schluessel): its emptiness (Null, or a text the field's
// collation finds equal to '') read by the engine, the class and number made
// here of the text, as the engine's zahltext and val_de make them of the
// same bytes (wertklasse, zahlwert), which costs a third of their calls for
// every guest. NurGanzzahlen, where given, tells whether every key read is
// a whole number (ID holds it).
std::vector<Gastschluessel> schluesselLesen(db::Database& Datenbank, const QString& Tabelle, const QString& Schluessel,
                                            const QString& Feld, const QString& Bedingung = QString(),
                                            const db::Params& Werte = {}, bool* NurGanzzahlen = nullptr)
{
    std::vector<Gastschluessel> gaeste;
    if (NurGanzzahlen)
        *NurGanzzahlen = true;
    Datenbank.forEachRow(QStringLiteral("SELECT %3, (%1 IS NULL OR %1 = ''), %1%5 FROM %2%4")
                             .arg(Feld, Tabelle, Schluessel,
                                  Bedingung.isEmpty() ? QString() : QStringLiteral(" WHERE ") + Bedingung,
                                  NurGanzzahlen ? QStringLiteral(", typeof(%1) = 'integer'").arg(Schluessel) : QString()),
                         Werte,
                         [&](const db::Row& r) {
                             Gastschluessel k;
                             k.ID = qint32(r.integer(0));
                             if (NurGanzzahlen && (!r.integer(3) || r.integer(0) != k.ID))
                                 *NurGanzzahlen = false;
                             k.Nullfeld = r.isNull(2);
                             if (!k.Nullfeld)
                                 k.Text = r.utf8(2);
                             const bool zahl = db::zahltextUtf8(k.Text.data(), qsizetype(k.Text.size()));
                             k.Klasse = r.integer(1) ? 0 : zahl ? 1 : 2;
                             if (zahl)
                                 k.Zahl = db::valDeUtf8(k.Text.data(), qsizetype(k.Text.size()));
                             gaeste.push_back(std::move(k));
                         });
    return gaeste;
}

// A column whose text comes from a short table by a key: of the stay's
// room (the room's number and its two extra columns) or of the stay itself
// (the booking kind, the two Yes/No columns). The key field of the stay, the
// short table read as the list's query names it (its alias, so that a term
// of the query on the text can be tested there) with its key, the stay's
// key field's own index where it has one (a key's stays are then found at
// once), a count of the keys that occur twice in the table besides those
// kleineSchluesselEindeutig tests (the join would list their stays twice),
// and whether the list joins it as an outer join by the stay's key: stays
// without a row of it are listed too, without a text. An index that holds
// only the stays whose key is not 0 (the checked-in stays, a handful at any
// time; those on the waiting position) serves the other keys alone, each
// read naming its condition. An index over the key, arrival and departure
// (Ankunft) yields one key's stays in the parts' order, however many.
struct Kurztabelle {
    const char* Schluesselfeld;
    const char* Tabelle;
    const char* Schluessel;
    const char* Index;   // the key field's own index (empty: none)
    const char* Doppelt;
    bool Rest;
    bool IndexOhneNull = false;
    const char* Ankunft = "";
};

const Kurztabelle* kurztabelle(int Spalte)
{
    static const Kurztabelle zimmer{"tblBelegung.Zimmernummer", "tbZimmernummern", "tbZimmernummern.Zimmernummer",
                                    "tblBelegung.Zimmernummer", "", false, false, "tblBelegung.Liste_Zimmer"};
    static const Kurztabelle zusatz1{
        "tblBelegung.Zimmernummer",
        "tbZimmernummern LEFT JOIN tbZusätze ON tbZimmernummern.Zusatz1 = tbZusätze.ZusatzFeld",
        "tbZimmernummern.Zimmernummer", "tblBelegung.Zimmernummer",
        "SELECT COUNT(*) - COUNT(DISTINCT ZusatzFeld) FROM tbZusätze", false};
    static const Kurztabelle zusatz2{
        "tblBelegung.Zimmernummer",
        "tbZimmernummern LEFT JOIN tbZusätze AS tbZusätze_1 ON tbZimmernummern.Zusatz2 = tbZusätze_1.ZusatzFeld",
        "tbZimmernummern.Zimmernummer", "tblBelegung.Zimmernummer",
        "SELECT COUNT(*) - COUNT(DISTINCT ZusatzFeld) FROM tbZusätze", false};
    static const Kurztabelle art{"tblBelegung.Belegungsart", "tbBelegArten", "tbBelegArten.BelegungsID",
                                 "tblBelegung.Belegungsart",
                                 "SELECT COUNT(*) - COUNT(DISTINCT BelegungsID) FROM tbBelegArten", true};
    static const Kurztabelle checked{"tblBelegung.Checked", "TblHilfeDarstellung AS TblHilfeDarstellung_1",
                                     "TblHilfeDarstellung_1.WahrNichtWahr", "tblBelegung.Liste_Checked", "", false,
                                     true};
    static const Kurztabelle geloescht{"tblBelegung.Gelöscht", "TblHilfeDarstellung",
                                       "TblHilfeDarstellung.WahrNichtWahr", "tblBelegung.Liste_Geloescht", "", false,
                                       true};
    switch (Spalte) {
    case 1: return &checked;
    case 6: return &zimmer;
    case 17: return &art;
    case 20: return &zusatz1;
    case 21: return &zusatz2;
    case 28: return &geloescht;
    default: return nullptr;
    }
}

// Whether some stay has no key of Mit (Null, or one outside it): the stay's
// indexed key field walked from key to key, a few dozen keys at most (past
// them it is taken as so).
bool ohneSchluesselBelegt(db::Database& Datenbank, const QString& Feld, const QSet<qint64>& Mit)
{
    if (Datenbank.scalar(QStringLiteral("SELECT 1 FROM tblBelegung WHERE %1 IS NULL LIMIT 1").arg(Feld)).isValid())
        return true;
    QVariant k = Datenbank.scalar(
        QStringLiteral("SELECT %1 FROM tblBelegung WHERE %1 IS NOT NULL ORDER BY %1 LIMIT 1").arg(Feld));
    for (int n = 0; k.isValid() && !k.isNull(); ++n) {
        bool zahl = false;
        const qint64 wert = k.toLongLong(&zahl);
        if (n >= 64 || !zahl || k.typeId() == QMetaType::QString || !Mit.contains(wert))
            return true;
        k = Datenbank.scalar(QStringLiteral("SELECT %1 FROM tblBelegung WHERE %1 > ? ORDER BY %1 LIMIT 1").arg(Feld),
                             {k});
    }
    return false;
}

// The stays of a text read in parts (nachKurztextGeteilt) below which they
// are read through their key's own index, and sorted (atomic: the list's
// reads run on a thread of their own).
std::atomic<int> wenigeBelegungen{2000};

// A text of a column read in parts (nachKurztextGeteilt): its key in the
// column's value sort and the term of the stay that selects the rows
// showing it.
struct Textteil {
    Gastschluessel Schluessel;
    QString Term;
    db::Params Werte;
    QString Index;   // the index its stays are read through (empty: arrival)
};

// The texts of "Abg.", a text of the stay: those other than "Ja" from the
// index of such stays (a small share), "Ja" itself (in the field's
// collation, which the term compares in) where a stay has it. Each text by
// its bytes, as values the collation finds equal may sort apart. None
// without that index.
std::optional<std::vector<Textteil>> abgerechnetTexte(db::Database& Datenbank)
{
    const QString index = QStringLiteral("tblBelegung.Abg_nicht_Ja");
    if (!indexDa(Datenbank, index))
        return std::nullopt;
    std::vector<Textteil> texte;
    // Where those stays are few (the latest, not settled yet), their texts
    // are read through that index too, sorted by arrival at each read: a
    // walk of the arrival index would pass most stays to reach them.
    const int grenze = 10 * wenigeBelegungen.load();
    const bool wenige = Datenbank
                            .scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tblBelegung INDEXED BY \"%1\" "
                                                   "WHERE Abg_Temp IS NOT 'Ja' LIMIT ?)")
                                        .arg(index),
                                    {grenze})
                            .toInt()
                        < grenze;
    for (Gastschluessel& k : schluesselLesen(
             Datenbank,
             QStringLiteral("(SELECT DISTINCT Abg_Temp COLLATE BINARY AS Wert FROM tblBelegung INDEXED BY \"%1\" "
                            "WHERE Abg_Temp IS NOT 'Ja')")
                 .arg(index),
             QStringLiteral("0"), QStringLiteral("Wert COLLATE DE"))) {
        Textteil t{std::move(k), QStringLiteral("tblBelegung.Abg_Temp IS NULL"), {}, {}};
        if (!t.Schluessel.Nullfeld) {
            t.Term = QStringLiteral("tblBelegung.Abg_Temp COLLATE BINARY = ?");
            t.Werte << QString::fromUtf8(t.Schluessel.Text.data(), qsizetype(t.Schluessel.Text.size()));
        }
        if (wenige) {
            t.Term = QStringLiteral("(%1 AND tblBelegung.Abg_Temp IS NOT 'Ja')").arg(t.Term);
            t.Index = index;
        }
        texte.push_back(std::move(t));
    }
    if (Datenbank.scalar(QStringLiteral("SELECT 1 FROM tblBelegung WHERE Abg_Temp = 'Ja' LIMIT 1")).isValid())
        for (Gastschluessel& k : schluesselLesen(Datenbank, QStringLiteral("(SELECT 'Ja' AS Wert)"), QStringLiteral("0"),
                                                 QStringLiteral("Wert COLLATE DE")))
            texte.push_back({std::move(k), QStringLiteral("tblBelegung.Abg_Temp = 'Ja'"), {}, {}});
    return texte;
}

// The two texts of the breakfast, each where a stay shows it.
std::vector<Textteil> fruehstueckTexte(db::Database& Datenbank)
{
    std::vector<Textteil> texte;
    for (const char* text : {"Ja", "Nein"}) {
        const QString term = QStringLiteral("%1 = '%2'").arg(SpaltenAusdruck(5), QLatin1String(text));
        if (!Datenbank.scalar(QStringLiteral("SELECT 1 FROM tblBelegung WHERE %1 LIMIT 1").arg(term)).isValid())
            continue;
        Gastschluessel k;
        k.Nullfeld = false;
        k.Klasse = 2;
        k.Text = text;
        texte.push_back({std::move(k), term, {}, {}});
    }
    return texte;
}

// The remark's order (NachKurztextGeordnet), a field of the stay most stays
// leave empty and no index serves, as two parts: the stays without a
// remark, first in that order, by arrival through the arrival index; then
// the others in the order itself, one sort of those alone, read as the
// engine chooses. None where most of the first two thousand stays have one
// (the second part would then be nearly the whole).
std::optional<Listenabfrage> ohneBemerkungZuerst(db::Database& Datenbank, const Listenabfrage& Abfrage)
{
    const QString feld = SpaltenAusdruck(23);
    if (anteilVorn(Datenbank, QStringLiteral("tblBelegung"), feld + QStringLiteral(" IS NULL")) < 0.5)
        return std::nullopt;
    Listenabfrage geteilt = Abfrage;
    Listenabfrage ohne = mitTerm(Abfrage, QStringLiteral("tblBelegung.GastID IS NOT NULL AND %1 IS NULL").arg(feld), {});
    ohne.Ordnung = Listenabfrage().Ordnung;
    ohne.Index = kAnkunftsindex;
    Listenabfrage mit = mitTerm(Abfrage, QStringLiteral("%1 IS NOT NULL").arg(feld), {});
    mit.Ordnung = Abfrage.Ordnung;
    mit.Index = kFreieWahl;
    geteilt.Teile = {std::move(ohne), std::move(mit)};
    return geteilt;
}

// The value sort of such a column (NachKurztextGeordnet) as parts, one for
// each text of the column in that order (texts the order weighs alike in
// one), each in arrival order: a column with few texts, whose first stays
// lie among the first entries of the arrival index, where the order itself
// would sort every stay. Only texts that the column's own term keeps and
// that have a stay get a part: one without any would be walked whole.
// Stays without a row of an outer join come first, with the keys whose text
// is Null. None where a key of a short table has two rows (the join then
// lists its stays twice) or is not a whole number.
std::optional<Listenabfrage> nachKurztextGeteilt(db::Database& Datenbank, const Listenabfrage& Abfrage)
{
    if (!NachKurztextGeordnet(Abfrage) || !kleineSchluesselEindeutig(Datenbank))
        return std::nullopt;
    const Listenabfrage::Kurztextauswahl& auswahl = *Abfrage.Kurztext;
    if (auswahl.Spalte == 23)
        return ohneBemerkungZuerst(Datenbank, Abfrage);
    Listenabfrage geteilt = Abfrage;
    // Every listed stay has a guest: the arrival index holds them all. The
    // "+" keeps the count of the rows before a reservation (these terms in
    // an OR) from reading each key's stays through the key's index for
    // every step of its guest keys.
    const auto bauen = [&](const QString& term, const db::Params& werte, const QString& index) {
        Listenabfrage p = mitTerm(Abfrage, QStringLiteral("tblBelegung.GastID IS NOT NULL AND ") + term, werte);
        p.Ordnung = Listenabfrage().Ordnung;
        p.Index = index;
        return p;
    };
    const auto teil = [&](const QString& term, const db::Params& werte, const QString& index = kAnkunftsindex) {
        geteilt.Teile.push_back(bauen(term, werte, index));
    };
    // The key field's own index, where it has one: a text of few stays
    // (a rare booking kind, a room seldom let) is read through it, its
    // stays sorted by arrival at each read, where a walk of the arrival
    // index would pass nearly every stay to find them.
    QString schluesselindex;
    // Where that index holds only the stays whose key is not 0 (Kurztabelle):
    // its condition.
    QString ohneNull;
    // An index over the key and arrival (Kurztabelle::Ankunft), where the
    // file has it.
    QString ankunftJeSchluessel;
    const int wenige = wenigeBelegungen.load();
    std::vector<Textteil> texte;
    // Keys without a text of an outer join are in a part of their own.
    bool ohneTextImRest = false;
    if (auswahl.Spalte == 3) {
        std::optional<std::vector<Textteil>> t = abgerechnetTexte(Datenbank);
        if (!t)
            return std::nullopt;
        texte = std::move(*t);
    } else if (auswahl.Spalte == 5) {
        texte = fruehstueckTexte(Datenbank);
    } else {
        const Kurztabelle& t = *kurztabelle(auswahl.Spalte);
        const QString schluesselfeld = QString::fromUtf8(t.Schluesselfeld);
        const QString tabelle = QString::fromUtf8(t.Tabelle);
        const QString schluessel = QString::fromUtf8(t.Schluessel);
        if (indexDa(Datenbank, QString::fromUtf8(t.Index)))
            schluesselindex = QString::fromUtf8(t.Index);
        if (t.IndexOhneNull)
            ohneNull = QStringLiteral("%1 <> 0").arg(schluesselfeld);
        if (indexDa(Datenbank, QString::fromUtf8(t.Ankunft)))
            ankunftJeSchluessel = QString::fromUtf8(t.Ankunft);
        if (*t.Doppelt && Datenbank.scalar(QString::fromUtf8(t.Doppelt)).toLongLong() != 0)
            return std::nullopt;
        const QString text = SpaltenAusdruck(auswahl.Spalte);
        // The typed text's term before the test for a stay (the engine tests
        // the terms in their order): a seek in the key's index only for the
        // keys the text keeps. Not through an index of part of the stays:
        // the engine would walk the table for a key it does not hold.
        QStringList bedingungen{QStringLiteral("%1 IS NOT NULL").arg(schluessel)};
        if (!auswahl.Term.isEmpty())
            bedingungen << auswahl.Term;
        if (*t.Index && !t.IndexOhneNull)
            bedingungen << QStringLiteral("EXISTS (SELECT 1 FROM tblBelegung WHERE %1 = %2)").arg(schluesselfeld, schluessel);
        bool ganz = true;
        for (Gastschluessel& k : schluesselLesen(Datenbank, tabelle, schluessel, text,
                                                 bedingungen.join(QStringLiteral(" AND ")), auswahl.Werte, &ganz)) {
            const qint32 id = k.ID;
            texte.push_back({std::move(k), QStringLiteral("+%1 IN (?)").arg(schluesselfeld), {id}, {}});
        }
        if (!ganz)
            return std::nullopt;
        if (t.Rest) {
            // Without a text: the stays with a key of no row, or of one
            // without a text (every key with a text is read, the column's
            // term aside).
            QSet<qint64> mitText;
            db::Params werte;
            Datenbank.forEachRow(
                QStringLiteral("SELECT %1, typeof(%1) = 'integer' FROM %2 WHERE %1 IS NOT NULL AND %3 IS NOT NULL")
                    .arg(schluessel, tabelle, text),
                {}, [&](const db::Row& r) {
                    ganz = ganz && r.integer(1);
                    mitText.insert(r.integer(0));
                    werte << r.integer(0);
                });
            if (!ganz)
                return std::nullopt;
            // Whether the column's term keeps a missing text.
            const qsizetype punkt = text.indexOf(QLatin1Char('.'));
            const bool ohneTextBleibt =
                auswahl.Term.isEmpty()
                || Datenbank
                       .scalar(QStringLiteral("SELECT 1 FROM (SELECT NULL AS %1) AS %2 WHERE %3")
                                   .arg(text.mid(punkt + 1), text.left(punkt), auswahl.Term),
                               auswahl.Werte)
                       .isValid();
            if (ohneTextBleibt && ohneSchluesselBelegt(Datenbank, schluesselfeld, mitText))
                teil(werte.isEmpty() ? QStringLiteral("1")
                                     : QStringLiteral("(%1 IS NULL OR +%1 NOT IN (%2))")
                                           .arg(schluesselfeld, platzhalter(werte.size())),
                     werte);
            ohneTextImRest = true;
        }
    }
    // The terms of a part's texts, as one term.
    const auto oder = [](const QStringList& t) {
        return t.size() == 1 ? t.first() : QStringLiteral("(%1)").arg(t.join(QStringLiteral(" OR ")));
    };
    std::stable_sort(texte.begin(), texte.end(), [](const Textteil& a, const Textteil& b) {
        return schluesselVergleich(a.Schluessel, b.Schluessel) < 0;
    });
    for (size_t i = 0; i < texte.size();) {
        // The texts alike in one part: the keys of a short table in one
        // list, other terms each in an OR.
        QStringList terme;
        QString inTerm;
        db::Params inWerte, werte;
        size_t j = i;
        for (; j < texte.size() && schluesselVergleich(texte[i].Schluessel, texte[j].Schluessel) == 0; ++j) {
            const Textteil& t = texte[j];
            if (t.Term.endsWith(QLatin1String(" IN (?)"))) {
                inTerm = t.Term.chopped(2);
                inWerte += t.Werte;
            } else {
                terme << t.Term;
                werte += t.Werte;
            }
        }
        QString index = kAnkunftsindex;
        if (!texte[i].Index.isEmpty()
            && std::all_of(texte.begin() + qsizetype(i), texte.begin() + qsizetype(j),
                           [&](const Textteil& t) { return t.Index == texte[i].Index; }))
            index = texte[i].Index;
        // The same part through the key's own index, and its count there
        // (none: taken always). The part itself keeps the "+" (the count of
        // the rows before a reservation reads the parts' terms in an OR).
        QStringList schluesselTerme;
        QString wegIndex, zaehlen;
        if (!inTerm.isEmpty()) {
            const QString liste = platzhalter(inWerte.size()) + QLatin1Char(')');
            // The term as the key's index reads it: without the "+", and
            // with the index's own condition where it holds part of the
            // stays (the engine takes such an index only for a term that
            // names its condition; a key 0 is not in it).
            QString ueberIndex = inTerm.mid(1) + liste;
            if (!ohneNull.isEmpty())
                ueberIndex = QStringLiteral("(%1 AND %2)").arg(ohneNull, ueberIndex);
            // One key's stays: from its first entry, in their order, at
            // every read (no count).
            const bool inFolge = !ankunftJeSchluessel.isEmpty() && inWerte.size() == 1 && terme.isEmpty();
            if (inFolge
                || (!schluesselindex.isEmpty()
                    && (ohneNull.isEmpty() || std::none_of(inWerte.begin(), inWerte.end(), [](const QVariant& w) {
                            return w.toLongLong() == 0;
                        })))) {
                schluesselTerme = terme;
                schluesselTerme << ueberIndex;
                wegIndex = inFolge ? ankunftJeSchluessel : schluesselindex;
                if (!inFolge)
                    zaehlen = QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM tblBelegung INDEXED BY \"%1\" "
                                             "WHERE %2 LIMIT ?)")
                                  .arg(schluesselindex, ueberIndex);
            }
            terme << inTerm + liste;
            werte += inWerte;
        }
        if (!(ohneTextImRest && texte[i].Schluessel.Nullfeld)) {
            Listenabfrage p = bauen(oder(terme), werte, index);
            if (!schluesselTerme.isEmpty())
                p.Wenige = Listenabfrage::Schluesselweg{
                    std::make_shared<const Listenabfrage>(bauen(oder(schluesselTerme), werte, wegIndex)), zaehlen,
                    inWerte + db::Params{wenige}, wenige};
            geteilt.Teile.push_back(std::move(p));
        }
        i = j;
    }
    // No text keeps a stay: one part that lists none (the engine tests the
    // constant once), as a query with parts is never divided again.
    if (geteilt.Teile.empty())
        teil(QStringLiteral("0"), {});
    return geteilt;
}

// The first Anzahl IDs of such a query (gastsortiert).
std::optional<QList<qint32>> gastsortiertVonVorn(db::Database& Datenbank, const Listenabfrage& Abfrage, int Anzahl)
{
    const std::optional<Gastsortiert> g = gastsortiert(Datenbank, Abfrage);
    if (!g)
        return std::nullopt;
    std::vector<Gastschluessel> gaeste =
        schluesselLesen(Datenbank, QStringLiteral("Address"), QStringLiteral("ID"), g->Feld, g->Bedingung, g->Werte);
    const size_t grenze = gruppengrenze(gaeste.size(), Anzahl);
    Gastseite alle(std::move(gaeste), true);
    return seiteLesen(Datenbank, Abfrage, g->UeberListe, alle, true, Anzahl, gaesteFuer(Anzahl), grenze);
}

// ListenUmgebungLesen for a reservation whose guest has no value in the
// field, where most guests have none: its group (the first of the order)
// is read by arrival around it (ohneWertSeite). None when the group ends
// before Danach rows after it while other guests have a value (those rows
// then need the guests' keys).
std::optional<Listenumgebung> ohneWertUmgebungLesen(db::Database& Datenbank, const Listenabfrage& Abfrage,
                                                    const Lesequelle& q, const QString& Feld, qint32 ID,
                                                    const QList<QVariant>& Schluessel, int Davor, int Danach)
{
    const double anteil = ohneWertAnteil(Datenbank, Feld);
    if (anteil < 0.5 || Schluessel.size() != 6)
        return std::nullopt;
    const QList<QVariant> tage = Schluessel.mid(3);
    bool anfang = false, ende = false;
    std::optional<QList<qint32>> davor =
        ohneWertSeite(Datenbank, Abfrage, q, Feld, tage, false, Davor, anteil, anfang);
    if (!davor)
        return std::nullopt;
    std::optional<QList<qint32>> danach =
        ohneWertSeite(Datenbank, Abfrage, q, Feld, tage, true, Danach, anteil, ende);
    if (!danach || (danach->size() < Danach
                    && Datenbank.scalar(QStringLiteral("SELECT 1 FROM Address WHERE %1 IS NOT NULL LIMIT 1").arg(Feld))
                           .isValid()))
        return std::nullopt;
    Listenumgebung u;
    // Nothing comes before the guests without a value.
    u.AmAnfang = davor->size() < Davor;
    u.AmEnde = danach->size() < Danach;
    umgebungSetzen(u, std::move(*davor), ID, *danach);
    return u;
}

// ListenUmgebungLesen for such a query.
std::optional<Listenumgebung> gastsortiertUmgebungLesen(db::Database& Datenbank, const Listenabfrage& Abfrage,
                                                        qint32 ID, int Davor, int Danach)
{
    const std::optional<Gastsortiert> g = gastsortiert(Datenbank, Abfrage);
    if (!g)
        return std::nullopt;
    const QStringList terme = ordnungsTerme(Abfrage.Ordnung);
    const Lesequelle& q = g->Quelle;
    const Lesequelle& ueberListe = g->UeberListe;

    // The reservation's terms of the order (by its key), for its guest's
    // key and the rows before it.
    Listenumgebung u;
    QList<QVariant> schluessel;
    {
        const db::Recordset rs = Datenbank.openRecordset(
            QStringLiteral("SELECT %1").arg(terme.join(QStringLiteral(", ")))
                + vonUndWo(q, {klammer(q.Abfrage), QStringLiteral("tblBelegung.ID = ?")}) + QStringLiteral(" LIMIT 1"),
            Abfrage.Werte + db::Params{ID});
        if (rs.eof())
            return u;
        for (int i = 0; i < rs.fieldCount(); ++i)
            schluessel << rs.field(i).value();
    }
    // Every row before it, for its count: the query's rows before its key.
    const Term vor = vorDemSchluessel(terme, schluessel);
    const auto mitVorher = [&](Listenumgebung e) {
        e.Vorher.Bedingung = QStringLiteral("%1 AND %2").arg(oderTeil(Abfrage.Bedingung), vor.Text);
        e.Vorher.Werte = Abfrage.Werte + vor.Werte;
        e.Vorher.Ordnung = Abfrage.Ordnung;
        if (Abfrage.OhneVerbund) {
            Listenabfrage_OhneVerbund ohne = *Abfrage.OhneVerbund;
            ohne.Bedingung = QStringLiteral("%1 AND %2").arg(oderTeil(ohne.Bedingung), vor.Text);
            e.Vorher.OhneVerbund = ohne;
        }
        return e;
    };

    Gastschluessel eigener;
    eigener.Klasse = schluessel.at(0).toInt();
    if (!schluessel.at(1).isNull())
        eigener.Zahl = schluessel.at(1).toDouble();
    eigener.Nullfeld = schluessel.at(2).isNull();
    eigener.Text = schluessel.at(2).toString().toStdString();
    // A guest without a value, among most guests without one: by arrival.
    if (eigener.Nullfeld)
        if (std::optional<Listenumgebung> o =
                ohneWertUmgebungLesen(Datenbank, Abfrage, q, g->Feld, ID, schluessel, Davor, Danach))
            return mitVorher(std::move(*o));

    // Every guest's key, split by the reservation's: below, equal, above.
    std::vector<Gastschluessel> unten, gleich, oben;
    for (Gastschluessel& k :
         schluesselLesen(Datenbank, QStringLiteral("Address"), QStringLiteral("ID"), g->Feld, g->Bedingung, g->Werte)) {
        const int v = schluesselVergleich(k, eigener);
        (v < 0 ? unten : v == 0 ? gleich : oben).push_back(std::move(k));
    }

    // Its group: every reservation of those guests, by arrival, read whole
    // up to the limit of a group's guests.
    const size_t grenze = gruppengrenze(unten.size() + gleich.size() + oben.size(), Davor + Danach);
    if (gleich.size() > grenze)
        return std::nullopt;
    Gastseite gruppe(std::move(gleich), true);
    const std::optional<QList<qint32>> gruppenIDs =
        seiteLesen(Datenbank, Abfrage, ueberListe, gruppe, true, std::numeric_limits<int>::max(), SIZE_MAX, SIZE_MAX);
    const int a = int(gruppenIDs->indexOf(ID));
    if (a < 0)
        return u;   // changed between the reads (the caller checks the state)

    // A side filled up to Soll rows from the guests beyond its group (false:
    // left to the sort of the whole).
    const auto auffuellen = [&](QList<qint32>& ids, std::vector<Gastschluessel>& gaeste, bool aufsteigend, int soll) {
        if (ids.size() >= soll)
            return true;
        Gastseite seite(std::move(gaeste), aufsteigend);
        const int fehlen = soll - int(ids.size());
        const std::optional<QList<qint32>> mehr =
            seiteLesen(Datenbank, Abfrage, ueberListe, seite, aufsteigend, fehlen, gaesteFuer(fehlen), grenze);
        if (mehr)
            ids += *mehr;
        return mehr.has_value();
    };
    // Before it, nearest first: its group, then the guests below its key;
    // after it: its group, then the guests above its key.
    QList<qint32> davor = gruppenIDs->mid(std::max(0, a - Davor), std::min(a, Davor));
    std::reverse(davor.begin(), davor.end());
    QList<qint32> danach = gruppenIDs->mid(a + 1, Danach);
    if (!auffuellen(davor, unten, false, Davor) || !auffuellen(danach, oben, true, Danach))
        return std::nullopt;
    u.AmAnfang = davor.size() < Davor;
    u.AmEnde = danach.size() < Danach;

    umgebungSetzen(u, std::move(davor), ID, danach);
    return mitVorher(std::move(u));
}

} // namespace

int WenigeBelegungenSetzen(int Anzahl)
{
    return wenigeBelegungen.exchange(Anzahl);
}

bool NachKurztextGeordnet(const Listenabfrage& Abfrage)
{
    if (!Abfrage.Kurztext || !Abfrage.Teile.empty())
        return false;
    const int k = Abfrage.Kurztext->Spalte;
    // "Abg." and the breakfast: texts of the stay, only without a term; the
    // remark with any.
    if ((k == 3 || k == 5) ? !Abfrage.Kurztext->Term.isEmpty() : (k != 23 && !kurztabelle(k)))
        return false;
    return Abfrage.Ordnung == SortierOrdnung(k, false) || Abfrage.Ordnung == TextSortierOrdnung(k);
}

bool ListenUmgebungLesbar(const Listenabfrage& Abfrage)
{
    if (!Abfrage.Teile.empty() || NachKurztextGeordnet(Abfrage))
        return true;
    const Gastsortierung g = gastsortierung(Abfrage.Ordnung);
    return g.Spalte > 0 && !g.Absteigend;
}

std::optional<Listenumgebung> ListenUmgebungLesen(db::Database& Datenbank, const Listenabfrage& Abfrage, qint32 ID,
                                                  int Davor, int Danach)
{
    const std::vector<Listenabfrage>& teile = Abfrage.Teile;
    if (teile.empty()) {
        if (const std::optional<Listenabfrage> geteilt = nachKurztextGeteilt(Datenbank, Abfrage))
            return ListenUmgebungLesen(Datenbank, *geteilt, ID, Davor, Danach);
        return gastsortiertUmgebungLesen(Datenbank, Abfrage, ID, Davor, Danach);
    }
    std::vector<QStringList> terme;
    for (const Listenabfrage& t : teile) {
        terme.push_back(ordnungsTerme(t.Ordnung));
        if (!std::all_of(terme.back().cbegin(), terme.back().cend(), aufsteigend))
            return std::nullopt;
    }
    const auto absteigend = [](const QStringList& t) {
        QStringList d;
        for (const QString& x : t)
            d << x + QStringLiteral(" DESC");
        return d.join(QStringLiteral(", "));
    };
    // The part that lists the reservation and its key there: one lookup by
    // the reservation's key in each part at most.
    Listenumgebung u;
    size_t p = 0;
    QList<QVariant> schluessel;
    for (; p < teile.size(); ++p) {
        const Lesequelle q = quelleFuer(Datenbank, teile[p], teile[p].Ordnung);
        const db::Recordset rs = Datenbank.openRecordset(
            QStringLiteral("SELECT %1").arg(terme[p].join(QStringLiteral(", ")))
                + vonUndWo(q, {klammer(q.Abfrage), QStringLiteral("tblBelegung.ID = ?")}) + QStringLiteral(" LIMIT 1"),
            teile[p].Werte + db::Params{ID});
        if (rs.eof())
            continue;
        for (int i = 0; i < rs.fieldCount(); ++i)
            schluessel << rs.field(i).value();
        break;
    }
    if (p == teile.size())
        return u;
    const Term vorher = vorDemSchluessel(terme[p], schluessel);
    const QString& erster = terme[p].first();
    const QVariant& k = schluessel.first();
    const bool leer = k.isNull() || !k.isValid();
    // Its group first: the rows whose first term equals its own, which the
    // part's index yields together and the engine sorts as a whole for any
    // read in it; read whole once, in the order of the other terms, instead
    // of once for the rows before it and once for those after.
    const QStringList rest = terme[p].size() > 1 ? terme[p].mid(1) : terme[p];
    const Term inGruppe =
        leer ? Term{QStringLiteral("%1 IS NULL").arg(erster), {}} : Term{QStringLiteral("%1 = ?").arg(erster), {k}};
    // Where the part's index yields its whole order and the other terms are
    // never Null, the group may be large (a price most stays share): its
    // rows before and after the reservation are read from its key, a page
    // each way, as row values over the other terms, which the index seeks.
    const bool vomSchluessel =
        teile[p].IndexGeordnet && terme[p].size() > 1 && std::all_of(rest.cbegin(), rest.cend(), [&](const QString& t) {
            return t == QLatin1String("tblBelegung.ID") || nieNull(Datenbank, t);
        });
    QList<qint32> davor, danach;
    if (vomSchluessel) {
        const auto vergleich = [&](const char* op) {
            return Term{QStringLiteral("(%1) %2 (%3)")
                            .arg(rest.join(QStringLiteral(", ")), QLatin1String(op), platzhalter(rest.size())),
                        schluessel.mid(1)};
        };
        davor = teilLesen(Datenbank, teile[p], {inGruppe, vergleich("<")}, absteigend(terme[p]), Davor);
        // From the reservation itself on: a display row its room or mark
        // has twice lists it twice, the second time after it.
        danach = teilLesen(Datenbank, teile[p], {inGruppe, vergleich(">=")}, teile[p].Ordnung, Danach + 1);
        if (danach.isEmpty() || danach.first() != ID)
            return u;   // changed between the reads (the caller checks the state)
        danach.removeFirst();
    } else {
        const QList<qint32> gruppe = teilLesen(Datenbank, teile[p], {inGruppe}, rest.join(QStringLiteral(", ")), -1);
        const int a = int(gruppe.indexOf(ID));
        if (a < 0)
            return u;   // changed between the reads (the caller checks the state)
        davor = gruppe.mid(std::max(0, a - Davor), std::min(a, Davor));
        std::reverse(davor.begin(), davor.end());
        danach = gruppe.mid(a + 1, Danach);
    }

    // Before it, nearest first: its group, the rest of its part (the values
    // below its own, then Null, which comes first), the parts before.
    if (!leer) {
        davor += teilLesen(Datenbank, teile[p], {{QStringLiteral("%1 < ?").arg(erster), {k}}}, absteigend(terme[p]),
                           Davor - int(davor.size()));
        if (!nieNull(Datenbank, erster))
            davor += teilLesen(Datenbank, teile[p], {{QStringLiteral("%1 IS NULL").arg(erster), {}}},
                               absteigend(terme[p]), Davor - int(davor.size()));
    }
    for (size_t i = p; i-- > 0 && davor.size() < Davor;)
        davor += teilLesen(Datenbank, teile[i], {}, absteigend(terme[i]), Davor - int(davor.size()));
    u.AmAnfang = davor.size() < Davor;

    // After it: its group, the rest of its part, the parts after.
    danach += teilLesen(Datenbank, teile[p],
                        {leer ? Term{QStringLiteral("%1 IS NOT NULL").arg(erster), {}} : Term{QStringLiteral("%1 > ?").arg(erster), {k}}},
                        teile[p].Ordnung, Danach - int(danach.size()));
    for (size_t i = p + 1; i < teile.size() && danach.size() < Danach; ++i)
        danach += teilLesen(Datenbank, teile[i], {}, teile[i].Ordnung, Danach - int(danach.size()));
    u.AmEnde = danach.size() < Danach;

    umgebungSetzen(u, std::move(davor), ID, danach);

    // Every row before it: the parts before whole, and its own part before
    // its key. The parts hold the same terms but for their own, so the rows
    // of each join the same display rows.
    QStringList oder, ohneOder;
    bool ohneGleich = true;
    for (size_t i = 0; i <= p; ++i) {
        const QString eigen = i == p ? QStringLiteral("(%1 AND %2)").arg(oderTeil(teile[i].Bedingung), vorher.Text)
                                     : oderTeil(teile[i].Bedingung);
        oder << eigen;
        u.Vorher.Werte += teile[i].Werte;
        if (i == p)
            u.Vorher.Werte += vorher.Werte;
        const auto& o = teile[i].OhneVerbund;
        const auto& o0 = teile[0].OhneVerbund;
        ohneGleich = ohneGleich && o && o0 && o->NeueNummer == o0->NeueNummer && o->Geloescht == o0->Geloescht
                     && o->Checked == o0->Checked;
        if (o)
            ohneOder << (i == p ? QStringLiteral("(%1 AND %2)").arg(oderTeil(o->Bedingung), vorher.Text)
                                : oderTeil(o->Bedingung));
    }
    u.Vorher.Bedingung = oder.join(QStringLiteral(" OR "));
    u.Vorher.Ordnung = teile[0].Ordnung;
    if (ohneGleich) {
        Listenabfrage_OhneVerbund ohne = *teile[0].OhneVerbund;
        ohne.Bedingung = ohneOder.join(QStringLiteral(" OR "));
        u.Vorher.OhneVerbund = ohne;
    }
    return u;
}

QList<Listenzeile> ListenZeilenLesen(db::Database& Datenbank, const QList<qint32>& IDs)
{
    QList<Listenzeile> zeilen;
    if (IDs.isEmpty())
        return zeilen;
    db::Params werte;
    for (qint32 id : IDs)
        werte << id;
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE tblBelegung.ID IN (%3)")
                            .arg(QString::fromUtf8(kListenSpalten), ListenQuelle(), platzhalter(werte.size()));
    QHash<qint32, Listenzeile> gelesen;
    Datenbank.forEachRow(sql, werte, [&](const db::Row& r) {
        Listenzeile z = zeileLesen(r);
        gelesen.insert(z.ID, std::move(z));
    });
    for (qint32 id : IDs) {
        auto it = gelesen.find(id);
        if (it != gelesen.end())
            zeilen << *it;
    }
    return zeilen;
}

QString SortierOrdnung(int Spalte, bool Absteigend)
{
    int k = Spalte;
    if (k == SpalteVon)
        k = SpalteVonSchluessel;
    else if (k == SpalteBis)
        k = SpalteBisSchluessel;
    // By the day of arrival, then arrival, departure and key: for the
    // arrival's stored text (the day, perhaps a time after it) the same as
    // arrival, departure and key, which the index over arrival and departure
    // serves, so that the first page is read from its first entries.
    if (k == SpalteVonSchluessel && !Absteigend)
        return Listenabfrage().Ordnung;
    const QString e = SpaltenAusdruck(k);
    if (e.isEmpty())
        return QString();
    const QString r = Absteigend ? QStringLiteral(" DESC") : QString();
    QString o;
    if (nachWert(k)) {
        // Empty values first in ascending order: Null sorts before any value.
        o = e + r;
    } else {
        // Empty texts first, then whole or decimal numbers by value, then
        // other texts.
        o = QStringLiteral("%1%4, %2%4, %3 COLLATE DE%4").arg(wertklasse(e), zahlwert(e), e, r);
    }
    return o + QStringLiteral(", tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID");
}

QString Zahltextbedingung(const QString& Ausdruck)
{
    return QStringLiteral("zahltext(%1)").arg(Ausdruck);
}

QString TextSortierOrdnung(int Spalte)
{
    // Every value of the result is Null or begins with a letter. Under
    // SortierOrdnung's first term Null is 0 and such a text 2 (it is not ''
    // under the German order, since a letter weighs, and not of the number
    // form, which begins with a digit); its second term is Null for both.
    // So both terms are equal for every value but Null, and Null, first
    // there, is first under the text's own order too: the order by the
    // text alone, then arrival, is the same. The "+" keeps the engine from
    // walking a guest text's index, which costs more than the sort here
    // (each guest's stays looked up); a field of the stay itself is left to
    // its own index, which walks the stays in that order.
    if (Spalte == SpalteVon || Spalte == SpalteBis || nachWert(Spalte))
        return QString();
    const QString e = SpaltenAusdruck(Spalte);
    if (e.isEmpty())
        return QString();
    const QString feld = e.startsWith(QLatin1String("tblBelegung.")) ? e : QStringLiteral("(+%1)").arg(e);
    return QStringLiteral("%1 COLLATE DE, tblBelegung.Von, tblBelegung.Bis, tblBelegung.ID").arg(feld);
}

QStringList StandardUeberschriften(const QString& Zimmerueberschrift, const QString& Belegungsartueberschrift)
{
    return {QStringLiteral("Checked in"), QStringLiteral("Reservierungsnummer"), QStringLiteral("Abg."),
            QStringLiteral("Gästezahl"), QStringLiteral("Frühstück"), Zimmerueberschrift,
            QStringLiteral("Vorname"), QStringLiteral("Nachname"), QStringLiteral("Name 2"),
            QStringLiteral("Straße"), QStringLiteral("PLZ"), QStringLiteral("Ort"), QStringLiteral("Land"),
            QStringLiteral("E-Mail"), QStringLiteral("Telefon"), QStringLiteral("Fax"), Belegungsartueberschrift,
            QStringLiteral("Von"), QStringLiteral("Bis"), QStringLiteral("Zusatzspalte links"),
            QStringLiteral("Zusatzspalte rechts"), QStringLiteral("Adress Bemerkungen"),
            QStringLiteral("Res. Bemerkungen"), QStringLiteral("Abkürzung"), QStringLiteral("Einzelpreis"),
            QStringLiteral("GesamtPreis"), QStringLiteral("Anzahl der Tage"),
            QStringLiteral("vorläufige Reservierung")};
}

QStringList SpaltenBeschriftungLesen(db::Database& Datenbank, const std::function<QString()>& Zimmerueberschrift,
                                     const std::function<QString()>& Belegungsartueberschrift)
{
    std::optional<db::Recordset> zeile = ParameterZeile(Datenbank, kBeschriftung);
    // An outdated row is replaced once; a new row is used as it is, even when
    // a heading of the plan itself contains "name".
    if (zeile && veraltet(*zeile)) {
        Datenbank.execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = ?"), {kBeschriftung});
        zeile.reset();
    }
    if (!zeile) {
        const QString zimmer = Zimmerueberschrift ? Zimmerueberschrift() : QStringLiteral("Einheiten");
        const QString art = Belegungsartueberschrift ? Belegungsartueberschrift() : QStringLiteral("Belegungsart");
        QList<QVariant> felder;
        for (const QString& t : StandardUeberschriften(zimmer, art))
            felder << t;
        ParameterZeileAnlegen(Datenbank, QStringLiteral("SpaltenBeschriftung"), felder);
        zeile = ParameterZeile(Datenbank, kBeschriftung);
        if (!zeile)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."));
    }
    QStringList titel;
    for (int k = 1; k <= SichtbareSpalten; ++k)
        titel << feldText(*zeile, k);
    return titel;
}

QList<int> SpaltenbreitenLesen(db::Database& Datenbank)
{
    std::optional<db::Recordset> zeile = ParameterZeile(Datenbank, kBreiten);
    if (!zeile) {
        QList<QVariant> felder;
        for (int k = 1; k <= SichtbareSpalten; ++k)
            felder << QString::number(Standardspaltenbreite);
        ParameterZeileAnlegen(Datenbank, kBreiten, felder);
        return QList<int>(SichtbareSpalten, Standardspaltenbreite);
    }
    QList<int> breiten;
    for (int k = 1; k <= SichtbareSpalten; ++k) {
        const db::Field f = zeile->field(QStringLiteral("F%1").arg(k));
        breiten << (f.isNull() ? Standardspaltenbreite : std::max(0, GanzeZahl(f)));
    }
    return breiten;
}

void SpaltenUeberschriftSpeichern(db::Database& Datenbank, int Spalte, const QString& Text)
{
    if (Spalte < 1 || Spalte > SichtbareSpalten)
        throw db::DbError(db::ErrorKind::FieldMissing, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    const qint64 n = Datenbank.execute(QStringLiteral("UPDATE tblParameter SET F%1 = ? WHERE Satz = ?").arg(Spalte),
                                       {Text, kBeschriftung});
    if (n == 0)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."));
}

void SpaltenbreitenSpeichern(db::Database& Datenbank, const QList<int>& Breiten)
{
    QStringList zuweisungen;
    db::Params werte;
    for (int k = 1; k <= SichtbareSpalten; ++k) {
        zuweisungen << QStringLiteral("F%1 = ?").arg(k);
        werte << QString::number(Breiten.value(k - 1, Standardspaltenbreite));
    }
    werte << kBreiten;
    db::Transaction t(Datenbank);
    const qint64 n = Datenbank.execute(
        QStringLiteral("UPDATE tblParameter SET %1 WHERE Satz = ?").arg(zuweisungen.join(QStringLiteral(", "))),
        werte);
    if (n == 0)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."));
    t.commit();
}

void AnzeigeVorgabeSpeichern(db::Database& Datenbank, int Index)
{
    ParameterZeileSchreiben(Datenbank, QStringLiteral("AnzeigeSuchen"), {QString::number(Index)});
}

} // namespace kv
