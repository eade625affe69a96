#include "addresses/Adresssuche.h"

#include "common/Werkzeuge.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kv {

namespace {

// Sorts after every text that begins with a given prefix, in the collation
// of the text columns as in the root collation of Unicode.
constexpr QChar Bereichsende(0xFFFF);

} // namespace

QString SuchwortMuster(const QString& Wort)
{
    QString muster;
    muster.reserve(Wort.size() + 4);
    for (const QChar c : Wort) {
        if (c == u'*')
            muster += u'%';
        else if (c == u'?')
            muster += u'_';
        else {
            if (c == u'\\' || c == u'%' || c == u'_')
                muster += u'\\';
            muster += c;
        }
    }
    return muster + u'%';
}

QString SuchwortAnfang(const QString& Wort)
{
    for (qsizetype i = 0; i < Wort.size(); ++i)
        if (Wort.at(i) == u'*' || Wort.at(i) == u'?')
            return Wort.left(i);
    return Wort;
}

namespace {

struct Suchfeld {
    int angehakt;
    const char* name;
};

std::array<Suchfeld, 4> Suchfelder(const Suchoptionen& Felder)
{
    return {{{Felder.Nachname, "LastName"}, {Felder.Vorname, "FirstName"}, {Felder.Strasse, "Address"},
             {Felder.Ort, "City"}}};
}

const QString kSpalten = QStringLiteral("SELECT ID, LastName, FirstName, Address, City FROM Address WHERE ");

// The beginning of the word that bounds the fields' ranges ("" for none).
QString Bereichsanfang(const QString& Wort)
{
    const QString anfang = SuchwortAnfang(Wort);
    // A beginning that holds the end mark itself cannot bound a range: such
    // a word is read through the LIKE alone.
    return anfang.contains(Bereichsende) ? QString() : anfang;
}

// The condition of the ticked fields among `welche` (indexes into
// Suchfelder), OR-ed, with its values appended to werte. With indexed, each
// field's condition can range over its own index; without, the fields are
// compared as plain values ("+" keeps the engine off their indexes but keeps
// the column's collation).
QString Bedingung(const QString& Wort, const Suchoptionen& Felder, std::initializer_list<int> welche, bool indexed,
                  db::Params& werte)
{
    const QString anfang = Bereichsanfang(Wort);
    const QString muster = SuchwortMuster(Wort);
    const auto felder = Suchfelder(Felder);
    QStringList bedingungen;
    for (const int i : welche) {
        if (!felder[std::size_t(i)].angehakt)
            continue;
        const QString feld = (indexed ? QString() : QStringLiteral("+")) + QString::fromLatin1(felder[std::size_t(i)].name);
        // The comparisons take the column's collation, so the engine can
        // range over the field's index; the LIKE test decides each hit.
        if (anfang.isEmpty()) {
            bedingungen << QStringLiteral("(%1 LIKE ? ESCAPE '\\')").arg(feld);
        } else {
            bedingungen << QStringLiteral("(%1 >= ? AND %1 < ? AND %1 LIKE ? ESCAPE '\\')").arg(feld);
            werte << anfang << anfang + Bereichsende;
        }
        werte << muster;
    }
    return bedingungen.join(QStringLiteral(" OR "));
}

// Hits in first name, street or town are spread over the name order. The
// walk reads about Zeilen / share rows, the ranges every hit and sort them:
// the walk is cheaper once the hits exceed the square root of Zeilen times
// the addresses. So the walk never reads much more than that many rows.
qint64 Namensfolgegrenze(int Zeilen)
{
    const qint64 adressen =
        std::max<qint64>(1, Arbeitsdatenbank().scalar(QStringLiteral("SELECT MAX(ID) FROM Address")).toLongLong());
    return qint64(std::ceil(std::sqrt(double(std::max(Zeilen, 1)) * double(adressen))));
}

} // namespace

AdressSucheAbfrage AdressSucheBauen(const QString& Wort, const Suchoptionen& Felder, bool Namensfolge)
{
    AdressSucheAbfrage abfrage;
    const QString anfang = Bereichsanfang(Wort);
    if (anfang.isEmpty()) {
        // No range: one walk of the last-name index in order.
        const QString b = Bedingung(Wort, Felder, {0, 1, 2, 3}, false, abfrage.werte);
        if (!b.isEmpty())
            abfrage.sql = kSpalten + b + QStringLiteral(" ORDER BY LastName, ID LIMIT ? OFFSET ?");
        return abfrage;
    }
    // Hits in the last name come in order from its index range. Hits in the
    // other fields are spread over the name order: few are read through
    // their ranges and sorted, many by walking the last-name index in order
    // until the page is full (Namensfolge). Both parts are cut at the page's
    // end and merged by name.
    db::Params namenWerte, andereWerte;
    const QString namen = Bedingung(Wort, Felder, {0}, true, namenWerte);
    const QString andere = Bedingung(Wort, Felder, {1, 2, 3}, !Namensfolge, andereWerte);
    if (namen.isEmpty() && andere.isEmpty())
        return abfrage;
    const QString teil = QStringLiteral("SELECT * FROM (") + kSpalten + QStringLiteral("%1 ORDER BY LastName, ID LIMIT ?)");
    QStringList teile;
    if (!namen.isEmpty()) {
        teile << teil.arg(namen);
        abfrage.werte << namenWerte;
        abfrage.werte << QVariant();  // the part's limit, set by AdressenSuchen
    }
    if (!andere.isEmpty()) {
        teile << teil.arg(andere);
        abfrage.werte << andereWerte;
        abfrage.werte << QVariant();
    }
    abfrage.sql = teile.join(QStringLiteral(" UNION "))
        + QStringLiteral(" ORDER BY 2 COLLATE DE, 1 LIMIT ? OFFSET ?");
    return abfrage;
}

bool AdressSucheInNamensfolge(const QString& Wort, const Suchoptionen& Felder, int Zeilen)
{
    const QString anfang = Bereichsanfang(Wort);
    if (anfang.isEmpty())
        return true;  // no range to read: walking in name order reads no more
    db::Database& d = Arbeitsdatenbank();
    // The ranges are counted in their indexes (no row is read), each up to
    // the bound.
    const qint64 grenze = Namensfolgegrenze(Zeilen);
    qint64 treffer = 0;
    const auto felder = Suchfelder(Felder);
    for (std::size_t i = 1; i < felder.size(); ++i) {
        if (!felder[i].angehakt)
            continue;
        treffer += d.scalar(QStringLiteral("SELECT COUNT(*) FROM (SELECT 1 FROM Address WHERE %1 >= ? AND %1 < ? "
                                           "LIMIT ?)")
                                .arg(QString::fromLatin1(felder[i].name)),
                            {anfang, anfang + Bereichsende, grenze - treffer})
                       .toLongLong();
        if (treffer >= grenze)
            return true;
    }
    return false;
}

QList<AdressTreffer> AdressenSuchen(const QString& Wort, const Suchoptionen& Felder, int Ab, int Anzahl)
{
    QList<AdressTreffer> treffer;
    if (Anzahl <= 0)
        return treffer;
    Ab = std::max(Ab, 0);
    const bool folge = AdressSucheInNamensfolge(Wort, Felder, Ab + Anzahl);
    AdressSucheAbfrage abfrage = AdressSucheBauen(Wort, Felder, folge);
    if (abfrage.sql.isEmpty())
        return treffer;
    // Each part reads the rows up to the page's end.
    for (QVariant& w : abfrage.werte)
        if (!w.isValid())
            w = Ab + Anzahl;
    abfrage.werte << Anzahl << Ab;
    db::Recordset rs = Arbeitsdatenbank().openRecordset(abfrage.sql, abfrage.werte);
    for (; !rs.eof(); rs.moveNext())
        treffer << AdressTreffer{rs.field(0).toInt(), rs.field(1).toString(), rs.field(2).toString(),
                                 rs.field(3).toString(), rs.field(4).toString()};
    return treffer;
}

int AdressindexVorlesen(int Feld, Indexstelle& Stelle, int Zeilen, bool mitZeilen)
{
    static const char* const namen[] = {"LastName", "FirstName", "Address", "City"};
    if (Feld < 0 || Feld > 3 || Zeilen <= 0)
        return 0;
    const QString feld = QString::fromLatin1(namen[Feld]);
    // City makes the engine read each entry's row too.
    const QString zeile = mitZeilen ? QStringLiteral(", City") : QString();
    db::Database& d = Arbeitsdatenbank();
    int gelesen = 0;
    // The index holds each value's entries by ID: first the rest of the
    // last value's entries, then the entries of the values after it.
    if (Stelle.begonnen) {
        db::Recordset rs = d.openRecordset(
            QStringLiteral("SELECT ID%2 FROM Address WHERE %1 = ? AND ID > ? ORDER BY ID LIMIT ?").arg(feld, zeile),
            {Stelle.Wert, Stelle.ID, Zeilen});
        for (; !rs.eof(); rs.moveNext(), ++gelesen)
            Stelle.ID = rs.field(0).toInt();
        if (gelesen == Zeilen)
            return gelesen;
    }
    db::Recordset rs = Stelle.begonnen
        ? d.openRecordset(
              QStringLiteral("SELECT %1, ID%2 FROM Address WHERE %1 > ? ORDER BY %1, ID LIMIT ?").arg(feld, zeile),
              {Stelle.Wert, Zeilen - gelesen})
        : d.openRecordset(
              QStringLiteral("SELECT %1, ID%2 FROM Address WHERE %1 >= '' ORDER BY %1, ID LIMIT ?").arg(feld, zeile),
              {Zeilen});
    for (; !rs.eof(); rs.moveNext(), ++gelesen) {
        Stelle.begonnen = true;
        Stelle.Wert = rs.field(0).value();
        Stelle.ID = rs.field(1).toInt();
    }
    return gelesen;
}

int AdressSucheWeglaenge(int Zeilen)
{
    return int(2 * Namensfolgegrenze(Zeilen));
}

QList<qint32> ReservierungenUmHeute(qint32 IDAdresse, const QDate& Heute)
{
    // Arrival days from today - 31 to today + 31; Von may carry a time of day,
    // so the end is the start of day today + 32.
    const QDate von = Heute.addDays(-31);
    const QDate bis = Heute.addDays(32);
    // Each side of the OR ranges over its own index (GastID, IDAdressRechnung).
    db::Recordset rs = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT ID FROM tblBelegung WHERE (GastID = ? OR IDAdressRechnung = ?) AND Von >= ? AND Von < ? "
                       "ORDER BY Von, ID"),
        {IDAdresse, IDAdresse, von, bis});
    QList<qint32> ids;
    for (; !rs.eof(); rs.moveNext())
        ids << rs.field(0).toInt();
    return ids;
}

bool AdresseHatReservierungen(qint32 IDAdresse)
{
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE GastID = ? "
                               "UNION ALL SELECT ID FROM tblBelegung WHERE IDAdressRechnung = ? LIMIT 1"),
                {IDAdresse, IDAdresse})
        .isValid();
}

void SuchoptionenSpeichern(const Suchoptionen& Felder)
{
    ParameterJaNeinSpeichern(QStringLiteral("Such_Nachname"), Felder.Nachname);
    Prog().Suche.Nachname = Felder.Nachname;
    ParameterJaNeinSpeichern(QStringLiteral("Such_Vorname"), Felder.Vorname);
    Prog().Suche.Vorname = Felder.Vorname;
    ParameterJaNeinSpeichern(QStringLiteral("Such_Strasse"), Felder.Strasse);
    Prog().Suche.Strasse = Felder.Strasse;
    ParameterJaNeinSpeichern(QStringLiteral("Such_Ort"), Felder.Ort);
    Prog().Suche.Ort = Felder.Ort;
}

} // namespace kv
