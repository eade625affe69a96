#include "addresses/Adresssuche.h"

#include "common/Werkzeuge.h"
#include "platform/db/Database.h"

#include <array>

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

AdressSucheAbfrage AdressSucheBauen(const QString& Wort, const Suchoptionen& Felder)
{
    const std::array<std::pair<int, const char*>, 4> felder{{{Felder.Nachname, "LastName"},
                                                             {Felder.Vorname, "FirstName"},
                                                             {Felder.Strasse, "Address"},
                                                             {Felder.Ort, "City"}}};
    QString anfang = SuchwortAnfang(Wort);
    // A beginning that holds the end mark itself cannot bound a range: such
    // a word is read through the LIKE alone.
    if (anfang.contains(Bereichsende))
        anfang.clear();
    const QString muster = SuchwortMuster(Wort);
    QStringList bedingungen;
    AdressSucheAbfrage abfrage;
    for (const auto& [angehakt, name] : felder) {
        if (!angehakt)
            continue;
        const QString feld = QString::fromLatin1(name);
        // The comparisons take the column's collation, so the engine can
        // range over the field's index; the LIKE test decides each hit.
        if (anfang.isEmpty()) {
            bedingungen << QStringLiteral("(%1 LIKE ? ESCAPE '\\')").arg(feld);
        } else {
            bedingungen << QStringLiteral("(%1 >= ? AND %1 < ? AND %1 LIKE ? ESCAPE '\\')").arg(feld);
            abfrage.werte << anfang << anfang + Bereichsende;
        }
        abfrage.werte << muster;
    }
    if (bedingungen.isEmpty())
        return abfrage;
    abfrage.sql = QStringLiteral("SELECT ID, LastName, FirstName, Address, City FROM Address WHERE ")
        + bedingungen.join(QStringLiteral(" OR ")) + QStringLiteral(" ORDER BY LastName, ID LIMIT ? OFFSET ?");
    return abfrage;
}

QList<AdressTreffer> AdressenSuchen(const QString& Wort, const Suchoptionen& Felder, int Ab, int Anzahl)
{
    AdressSucheAbfrage abfrage = AdressSucheBauen(Wort, Felder);
    QList<AdressTreffer> treffer;
    if (abfrage.sql.isEmpty() || Anzahl <= 0)
        return treffer;
    abfrage.werte << Anzahl << std::max(Ab, 0);
    db::Recordset rs = Arbeitsdatenbank().openRecordset(abfrage.sql, abfrage.werte);
    for (; !rs.eof(); rs.moveNext())
        treffer << AdressTreffer{rs.field(0).toInt(), rs.field(1).toString(), rs.field(2).toString(),
                                 rs.field(3).toString(), rs.field(4).toString()};
    return treffer;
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
