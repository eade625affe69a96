/*
 * Reads rows of tblParameter and tblTexte, converts their fields to numbers or text, and adds or
 * updates rows. The conversions throw a db::DbError on Null or unusable text; a caller passes one
 * as a function to ZahlOderVorgabe or DezimalOderVorgabe, which catch the error, return the
 * default and note the setting's name. The names gather in one process-wide list until they are
 * taken for the message, so the message belongs after the last read. Where a row is inserted only
 * if missing, test and insert share one transaction.
 */
#include "common/Einstellungswerte.h"

#include "platform/GermanFormat.h"
#include "platform/Messages.h"

#include <QLocale>
#include <cmath>

namespace kv {

void TypenUnvertraeglich()
{
    throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"));
}

void NullUnzulaessig()
{
    throw db::DbError(db::ErrorKind::Other, QStringLiteral("Unzulässige Verwendung von Null"));
}

namespace {

QStringList& unbrauchbar()
{
    // One list for the whole process, without a lock: noting and taking names belong on the same
    // thread.
    static QStringList namen;
    return namen;
}

} // namespace

void EinstellungUnbrauchbar(const QString& name)
{
    if (!unbrauchbar().contains(name))
        unbrauchbar() << name;
}

QStringList UnbrauchbareEinstellungenNehmen()
{
    QStringList namen;
    namen.swap(unbrauchbar());
    return namen;
}

void UnbrauchbareEinstellungenMelden()
{
    // The list is emptied before the box opens, so a name noted meanwhile is kept for the next
    // message.
    const QStringList namen = UnbrauchbareEinstellungenNehmen();
    if (namen.isEmpty())
        return;
    QString text = namen.size() == 1
                       ? QStringLiteral("Die gespeicherte Einstellung '%1' ist nicht verwendbar; an ihrer Stelle gilt "
                                        "ihr Standardwert.")
                             .arg(namen.first())
                       : QStringLiteral("Diese gespeicherten Einstellungen sind nicht verwendbar; an ihrer Stelle "
                                        "gelten ihre Standardwerte:\n\n- %1")
                             .arg(namen.join(QStringLiteral("\n- ")));
    text += QStringLiteral("\n\nBitte prüfen Sie die Einstellungen.");
    MsgBox(text, MsgButtons::OK | MsgIcon::Exclamation);
}

int ZahlOderVorgabe(const QString& name, int kleinste, int groesste, int vorgabe, const std::function<int()>& lesen)
{
    // A value out of range and a failed conversion end the same way. With the limits 290 to 420
    // and default 320, a stored 500 and a stored "abc" read through GanzeZahl both give 320.
    // Exceptions other than DbError pass through to the caller.
    try {
        const int wert = lesen();
        if (wert >= kleinste && wert <= groesste)
            return wert;
    } catch (const db::DbError&) {
        // A value that is no number, or none at all.
    }
    EinstellungUnbrauchbar(name);
    return vorgabe;
}

double DezimalOderVorgabe(const QString& name, double kleinste, double groesste, double vorgabe,
                          const std::function<double()>& lesen)
{
    try {
        const double wert = lesen();
        if (std::isfinite(wert) && wert >= kleinste && wert <= groesste)
            return wert;
    } catch (const db::DbError&) {
    }
    EinstellungUnbrauchbar(name);
    return vorgabe;
}

QString TextOderLeer(const QString& name, const db::Field& f)
{
    // A stored empty text is a valid value and is not noted; only Null is.
    if (!f.isNull())
        return f.toString();
    EinstellungUnbrauchbar(name);
    return QString();
}

int FuehrendeZahl(const QString& text)
{
    // Cutting comes before the range check, so -3.7 gives -3 and 2147483647.5 still fits.
    const double wert = std::trunc(Val(text));  // the whole part, as the digits before a point
    if (wert > std::numeric_limits<int>::max() || wert < std::numeric_limits<int>::min())
        TypenUnvertraeglich();  // overflow, as a whole-number conversion would report
    return int(wert);
}

int FuehrendeZahl(const db::Field& f)
{
    if (f.isNull())
        NullUnzulaessig();
    return FuehrendeZahl(f.toString());
}

double Dezimalzahl(const db::Field& f)
{
    if (f.isNull())
        NullUnzulaessig();
    const QVariant v = f.value();
    // Numbers skip the text route: 1.5 would become the text "1.5", where German form takes the
    // point for a group separator. Text such as "1,5" goes through the locale.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::LongLong
        || v.typeId() == QMetaType::Int)
        return v.toDouble();
    bool ok = false;
    const double d = QLocale(QLocale::German, QLocale::Germany).toDouble(v.toString().trimmed(), &ok);
    if (!ok)
        TypenUnvertraeglich();
    return d;
}

int GanzeZahl(const db::Field& f)
{
    const double d = Dezimalzahl(f);
    if (d > std::numeric_limits<int>::max() || d < std::numeric_limits<int>::min())
        TypenUnvertraeglich();
    // In the default rounding mode 2,5 gives 2 and 3,5 gives 4.
    return int(std::nearbyint(d));  // round half to even, as the platform does
}

bool JaWort(const db::Field& f)
{
    return !f.isNull() && f.toString() == QLatin1String("Ja");
}

QString TextWert(const db::Field& f)
{
    if (f.isNull())
        NullUnzulaessig();
    return f.toString();
}

std::optional<db::Recordset> ParameterZeile(db::Database& datenbank, const QString& satz)
{
    db::Recordset rs =
        datenbank.openRecordset(QStringLiteral("SELECT * FROM tblParameter WHERE Satz = ?"), {satz});
    if (rs.eof())
        return std::nullopt;
    return rs;
}

void ParameterZeileAnlegen(db::Database& datenbank, const QString& satz,
                           const QList<QVariant>& felder)
{
    // Columns, placeholders and values grow in step, so two fields give "Satz, F1, F2" with three
    // placeholders. No transaction is opened here; the callers in this file hold one.
    QString spalten = QStringLiteral("Satz");
    QString platz = QStringLiteral("?");
    db::Params werte{satz};
    for (int i = 0; i < felder.size(); ++i) {
        spalten += QStringLiteral(", F%1").arg(i + 1);
        platz += QStringLiteral(", ?");
        werte << felder.at(i);
    }
    datenbank.execute(QStringLiteral("INSERT INTO tblParameter (%1) VALUES (%2)").arg(spalten, platz),
                      werte);
}

void ParameterZeileSchreiben(db::Database& datenbank, const QString& satz,
                             const QList<QVariant>& felder)
{
    QStringList zuweisungen;
    db::Params werte;
    for (int i = 0; i < felder.size(); ++i) {
        zuweisungen << QStringLiteral("F%1 = ?").arg(i + 1);
        werte << felder.at(i);
    }
    // The key is bound last because its placeholder follows those of SET.
    werte << satz;
    db::Transaction t(datenbank);
    const qint64 geaendert = datenbank.execute(
        QStringLiteral("UPDATE tblParameter SET %1 WHERE Satz = ?").arg(zuweisungen.join(QStringLiteral(", "))),
        werte);
    // No row updated means the key is missing. An update leaves the columns beyond the given
    // fields as they were.
    if (geaendert == 0)
        ParameterZeileAnlegen(datenbank, satz, felder);
    t.commit();
}

bool ParameterZeileSicherstellen(db::Database& datenbank, const QString& satz, const QList<QVariant>& felder)
{
    db::Transaction t(datenbank);
    if (datenbank.scalar(QStringLiteral("SELECT 1 FROM tblParameter WHERE Satz = ?"), {satz}).isValid())
        return false;
    ParameterZeileAnlegen(datenbank, satz, felder);
    t.commit();
    return true;
}

bool TextbausteinSicherstellen(db::Database& datenbank, const QString& baustein, const QString& inhalt)
{
    db::Transaction t(datenbank);
    if (datenbank.scalar(QStringLiteral("SELECT 1 FROM tblTexte WHERE Textbaustein = ?"), {baustein}).isValid())
        return false;
    datenbank.execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES (?, ?)"),
                      {baustein, inhalt});
    t.commit();
    return true;
}

std::optional<db::Recordset> TextbausteinZeile(db::Database& datenbank, const QString& baustein)
{
    // The highest ID comes first, so the recordset opens on the later row of a repeated name.
    db::Recordset rs = datenbank.openRecordset(
        QStringLiteral("SELECT * FROM tblTexte WHERE Textbaustein = ? ORDER BY ID DESC"), {baustein});
    if (rs.eof())
        return std::nullopt;
    return rs;
}

} // namespace kv
