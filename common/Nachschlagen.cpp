/*
 * Answers small questions from the database with bound search values; the lookups that return a
 * number or a text give 0 or an empty text when no row fits. Number results pass through ganzzahl,
 * while FeldWertSuchen builds its SQL from names checked by bezeichner and reads through
 * ersterWert. OrteZurPLZ differs: it queries the holiday database and leaves its rows in the
 * shared list behind OrteListe, so a caller runs it first and reads the list afterwards.
 */
#include "common/Nachschlagen.h"

#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <QDate>
#include <cmath>

namespace kv {

namespace {

qint32 ganzzahl(const QVariant& wert)
{
    // An invalid variant (no row) and a Null field both become 0, so callers cannot tell either
    // from a stored 0.
    return wert.isValid() && !wert.isNull() ? wert.toInt() : 0;
}

// A LIKE pattern that matches every text beginning with anfang; % and _ of
// the text match only themselves (used with ESCAPE '\').
QString praefixMuster(const QString& anfang)
{
    QString muster;
    muster.reserve(anfang.size() + 2);
    for (const QChar c : anfang) {
        // The backslash needs escaping too, being the escape sign itself. "1_2" becomes "1\_2%";
        // an empty text becomes "%", which matches every postal code that is not Null.
        if (c == u'\\' || c == u'%' || c == u'_')
            muster += u'\\';
        muster += c;
    }
    return muster + u'%';
}

// Table and field names are spliced into the SQL text, so they must be plain
// names; they come from the program's code, and anything else is refused.
const QString& bezeichner(const QString& name)
{
    bool gueltig = !name.isEmpty() && !name.front().isDigit();
    // Umlauts count as letters, so "tbLänder" passes, while a blank, quote or semicolon is
    // refused.
    for (const QChar c : name)
        gueltig = gueltig && (c.isLetterOrNumber() || c == u'_');
    if (!gueltig)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Ungültiger Name '%1'.").arg(name));
    return name;
}

QVariant zahlParameter(double zahl)
{
    // Whole numbers are bound as integers (12.0 as 12), while 12.5 stays a double. Below 9.0e15 a
    // double holds whole numbers exactly and the cast cannot overflow.
    if (std::floor(zahl) == zahl && std::fabs(zahl) < 9.0e15)
        return QVariant::fromValue(static_cast<qint64>(zahl));
    return zahl;
}

QString ersterWert(db::Database& datenbank, const QString& sql, const QVariant& parameter,
                   const QString& feld)
{
    const db::Recordset rs = datenbank.openRecordset(sql, {parameter});
    return rs.eof() ? QString() : rs.field(feld).toString();
}

} // namespace

std::vector<OrtEintrag>& OrteListe()
{
    static std::vector<OrtEintrag> liste(1);
    return liste;
}

void OrteZurPLZ(const QString& PLZAnfang)
{
    auto& liste = OrteListe();
    // Resetting before the database is opened means a failure leaves one empty entry, not the
    // towns of the previous search.
    liste.assign(1, OrtEintrag{});
    db::DatabasePtr feiertage =
        db::Workspace::instance().openDatabase(ImProgrammordner(QStringLiteral("Feiertag.mdb")), QString());
    db::Recordset rs = feiertage->openRecordset(
        QStringLiteral("SELECT Ort, PLZ FROM tbPLZ WHERE PLZ LIKE ? ESCAPE '\\' ORDER BY Ort"),
        {praefixMuster(PLZAnfang)});
    for (std::size_t i = 0; !rs.eof(); rs.moveNext(), ++i) {
        // The first row fills the entry that already exists; only later rows grow the list.
        if (i > 0)
            liste.resize(i + 1);
        liste[i].Ort = rs.field(QStringLiteral("Ort")).toString();
        liste[i].PLZ = rs.field(QStringLiteral("PLZ")).toString();
    }
}

bool BelegNummerEigenVorhanden(const QString& BelegNummerEigen, qint32 IDBelegung)
{
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE BelegNummer_eigen = ? AND ID <> ?"),
                {BelegNummerEigen, IDBelegung})
        .isValid();
}

qint32 GastIDVonBelegung(qint32 IDBelegung)
{
    return ganzzahl(Arbeitsdatenbank().scalar(
        QStringLiteral("SELECT GastID FROM tblBelegung WHERE ID = ?"), {IDBelegung}));
}

qint32 BlockbuchungVonBelegung(qint32 IDBelegung)
{
    return ganzzahl(Arbeitsdatenbank().scalar(
        QStringLiteral("SELECT IDBlockbuchung, IDBelegung FROM tbBlockbuchung WHERE IDBelegung = ?"),
        {IDBelegung}));
}

QString BelegungsartenLesen(int Position)
{
    // Position indexes the SELECT columns, 0 for F1 up to 11 for F12, so their order must stay; 12
    // would be Satz.
    if (Position < 0 || Position > 11)
        return QString();
    const db::Recordset rs = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12, Satz"
                       " FROM tblParameter WHERE Satz = ?"),
        {QStringLiteral("Belegungsarten")});
    return rs.eof() ? QString() : rs.field(Position).toString();
}

qint32 LandIDVonName(const QString& Land)
{
    return ganzzahl(Arbeitsdatenbank().scalar(
        QStringLiteral("SELECT ID FROM tbLänder WHERE Länder = ?"), {Land}));
}

QString FeldWertSuchen(const QString& Tabelle, const QString& Namensfeld, const QString& Schluesselfeld,
                       QString& Namenswert, QString& Schluesselwert, bool Numerisch)
{
    db::Database& datenbank = Arbeitsdatenbank();
    // All three names are checked here, before either WHERE clause below appends one of them
    // again.
    const QString auswahl = QStringLiteral("SELECT %1, %2 FROM %3 WHERE ")
                                .arg(bezeichner(Namensfeld), bezeichner(Schluesselfeld), bezeichner(Tabelle));

    if (!Numerisch && !Schluesselwert.isEmpty()) {
        const double schluessel = Val(Schluesselwert);
        // The caller's key text is changed even when nothing is found: "12abc" becomes "12".
        Schluesselwert = QString::number(schluessel, 'g', 15);
        const QString gefunden =
            ersterWert(datenbank, auswahl + Schluesselfeld + QStringLiteral(" = ?"), zahlParameter(schluessel),
                       Schluesselfeld);
        if (!gefunden.isEmpty())
            return gefunden;
    }

    QVariant name = Namenswert;
    if (Numerisch) {
        if (Namenswert.indexOf(u',', 1) > 0)
            Namenswert.replace(u',', u'.');
        bool zahl = false;
        const double wert = Namenswert.trimmed().toDouble(&zahl);
        if (!zahl)
            return QString();
        name = wert;
    }
    return ersterWert(datenbank, auswahl + Namensfeld + QStringLiteral(" = ?"), name, Schluesselfeld);
}

qint32 LetzteRechnungsadresse(qint32 GastID)
{
    // A stay ending today does not count yet, and the guest's own ID is no separate billing
    // address.
    return ganzzahl(Arbeitsdatenbank().scalar(
        QStringLiteral("SELECT IDAdressRechnung, Bis, GastID FROM tblBelegung"
                       " WHERE Bis < ? AND GastID = ? AND IDAdressRechnung IS NOT NULL"
                       " AND IDAdressRechnung <> GastID ORDER BY Bis DESC"),
        {QDate::currentDate(), GastID}));
}

} // namespace kv
