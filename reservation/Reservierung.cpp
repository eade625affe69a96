/*
 * Reads reservations and the editor's lookup lists from the database into plain values. A typed or
 * passed list of identifiers goes through ReservierungslisteLesen first, and its result is what
 * ReservierungenLesen binds to the query. Each row found is turned into a Reservierung by
 * zeileLesen, which relies on the column order of kSpalten. Nothing is cached: each call queries
 * again.
 */
#include "reservation/Reservierung.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace kv {

namespace {

// Keeps Null apart from a stored 0, which a plain toLongLong could not show to the caller.
std::optional<qint32> ganzzahl(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return qint32(f.toLongLong());
}

std::optional<double> zahl(const db::Field& f)
{
    if (f.isNull())
        return std::nullopt;
    return f.toDouble();
}

// The order is a contract with zeileLesen, which reads by position from 0 (ID) to 34 (Abendessen).
// A new column belongs at the end of the list, or the indexes after it must all move. The text
// stops before WHERE so that the caller can append its condition.
const char* const kSpalten =
    "SELECT ID, Zimmernummer, Von, Bis, GastID, Info, Kürzel, Preis, PreisProNacht, "
    "AnzahlÜbernachtungen, AnzahlGäste, Belegungsart, Gelöscht, Checked, Abgerechnet, "
    "WerErstellt, WannErstellt, WerGeändert, WannGeändert, Wäsche1, Wäsche2, Frühstück, "
    "Abg_Temp, IST_Geteilt, IDAdressRechnung, Re_text, Alter_Kinder, Haustier, "
    "BelegNummer_eigen, Anz_Kinder, BelegNummer, FIX, Zahlart, Mittag, Abendessen "
    "FROM tblBelegung";

// Reads the current row only and does not move the recordset; the caller has checked eof and steps
// on.
Reservierung zeileLesen(const db::Recordset& r)
{
    Reservierung b;
    b.ID = qint32(r.field(0).toLongLong());
    b.Zimmernummer = ganzzahl(r.field(1));
    b.Von = r.field(2).toDate();
    b.Bis = r.field(3).toDate();
    b.GastID = ganzzahl(r.field(4));
    b.Info = r.field(5).toString();
    b.Kuerzel = r.field(6).toString();
    b.Preis = zahl(r.field(7));
    b.PreisProNacht = zahl(r.field(8));
    b.AnzahlUebernachtungen = ganzzahl(r.field(9));
    b.AnzahlGaeste = ganzzahl(r.field(10));
    b.Belegungsart = ganzzahl(r.field(11));
    b.Geloescht = r.field(12).toBool();
    b.Checked = r.field(13).toBool();
    b.Abgerechnet = ganzzahl(r.field(14));
    b.WerErstellt = r.field(15).toString();
    b.WannErstellt = r.field(16).toDate();
    b.WerGeaendert = r.field(17).toString();
    b.WannGeaendert = r.field(18).toDate();
    b.Waesche1 = ganzzahl(r.field(19));
    b.Waesche2 = ganzzahl(r.field(20));
    b.Fruehstueck = r.field(21).toBool();
    b.Abg_Temp = r.field(22).toString();
    b.IST_Geteilt = r.field(23).toString();
    b.IDAdressRechnung = ganzzahl(r.field(24));
    b.Re_text = r.field(25).toString();
    b.Alter_Kinder = r.field(26).toString();
    b.Haustier = r.field(27).toString();
    b.BelegNummer_eigen = r.field(28).toString();
    b.Anz_Kinder = ganzzahl(r.field(29));
    b.BelegNummer = ganzzahl(r.field(30));
    b.FIX = r.field(31).toBool();
    b.Zahlart = r.field(32).toString();
    b.Mittag = r.field(33).toBool();
    b.Abendessen = r.field(34).toBool();
    return b;
}

} // namespace

// " 17,23,,5,17" gives 17, 23, 5: the empty entry is skipped and the second 17 dropped. One bad
// entry refuses the whole list, with no partial result.
QList<qint32> ReservierungslisteLesen(const QString& liste)
{
    QList<qint32> ids;
    for (const QString& teil : liste.split(u',')) {
        const QString t = teil.trimmed();
        if (t.isEmpty())
            continue;
        bool ok = false;
        // Also fails for a number outside 32 bits, so such an entry is refused and not cut down to
        // another ID.
        const qint32 id = t.toInt(&ok);
        if (!ok)
            throw std::invalid_argument(
                QStringLiteral("Die Reservierungsliste enthält einen ungültigen Eintrag: %1").arg(t).toStdString());
        if (!ids.contains(id))
            ids << id;
    }
    return ids;
}

std::vector<Reservierung> ReservierungenLesen(db::Database& d, const QList<qint32>& ids)
{
    std::vector<Reservierung> ergebnis;
    // An empty list ends here without a query; otherwise the IN list below would be built with no
    // placeholder.
    if (ids.isEmpty())
        return ergebnis;
    QString sql = QString::fromUtf8(kSpalten);
    db::Params werte;
    if (ids.size() == 1) {
        sql += QStringLiteral(" WHERE ID = ?");
    } else {
        QStringList platz;
        // One placeholder and one bound value per identifier, in the same order: 17, 23, 5 become
        // "IN (?,?,?)".
        for (qint32 id : ids) {
            platz << QStringLiteral("?");
            werte << id;
        }
        sql += QStringLiteral(" WHERE ID IN (%1)").arg(platz.join(u','));
    }
    // The single identifier is bound here because the loop above, which binds the others, did not
    // run.
    if (ids.size() == 1)
        werte << ids.front();
    sql += QStringLiteral(" ORDER BY ID");
    // The result follows the ID and not the order of ids, and may be shorter; match rows by their
    // ID, never by position.
    for (db::Recordset r = d.openRecordset(sql, werte); !r.eof(); r.moveNext())
        ergebnis.push_back(zeileLesen(r));
    return ergebnis;
}

std::vector<Reservierung> ReservierungenLesen(const QList<qint32>& ids)
{
    return ReservierungenLesen(Arbeitsdatenbank(), ids);
}

bool IstBlockmitglied(qint32 IDBelegung)
{
    // Only the existence of a row counts; the selected 1 carries no meaning.
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT 1 FROM tbBlockbuchung WHERE IDBelegung = ? LIMIT 1"), {IDBelegung})
        .isValid();
}

QStringList AnredenLesen()
{
    QStringList a;
    for (db::Recordset r = Arbeitsdatenbank().openRecordset(
             QStringLiteral("SELECT Anrede FROM tbAnreden ORDER BY Anrede"));
         !r.eof(); r.moveNext())
        a << r.field(0).toString();
    return a;
}

std::vector<Schluesseleintrag> LaenderLesen()
{
    std::vector<Schluesseleintrag> l;
    for (db::Recordset r = Arbeitsdatenbank().openRecordset(
             QStringLiteral("SELECT ID, Länder FROM tbLänder ORDER BY Länder"));
         !r.eof(); r.moveNext())
        l.push_back({qint32(r.field(0).toLongLong()), r.field(1).toString(), QString()});
    return l;
}


} // namespace kv
