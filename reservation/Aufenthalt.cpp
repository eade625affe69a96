/*
 * Computes the stay's nights and dates, converts its prices, and reads or changes the rates, rooms
 * and bookings behind it. Betragstext and BetragLesen are the two directions of one conversion,
 * and the rate functions depend on both: TarifZeile brings stored rates and the wanted amount into
 * the same text form before comparing. Adding and deleting a rate both search through it inside
 * their own transaction.
 */
#include "reservation/Aufenthalt.h"

#include "common/DatumPruefen.h"
#include "masterdata/Zahleingabe.h"
#include "platform/GermanFormat.h"

namespace kv {

// The result carries a sign: 01.05. to 03.05. gives 2, the same day 0, and an end before the start
// a negative number. Callers must check for that themselves.
std::optional<qint64> NaechteZwischen(const QString& von, const QString& bis)
{
    const QDate v = DatumLesen(von);
    const QDate b = DatumLesen(bis);
    if (!v.isValid() || !b.isValid())
        return std::nullopt;
    return v.daysTo(b);
}

QString Betragstext(double betrag)
{
    return germanNumber(betrag, 2, true);
}

Zahlfeld Einzelpreisfeld()
{
    return Betragsfeld(QStringLiteral("Einzelpreis"), Vorzeichen::Ohne);
}

Zahlfeld Gesamtpreisfeld()
{
    return Betragsfeld(QStringLiteral("Gesamt"), Vorzeichen::Ohne);
}

std::optional<double> BetragLesen(const QString& text)
{
    // Both fields have the same limits.
    return ZahlLesen(text, Gesamtpreisfeld());
}

std::optional<QString> DatumVerschieben(const QString& text, int tage)
{
    // Check and reading use the same local copy, so the caller's text stays unchanged. A negative
    // tage moves back; one day after 31.01.2024 gives 01.02.2024.
    QString t = text;
    if (!DatumPruefen(t))
        return std::nullopt;
    const QDate d = DatumLesen(t).addDays(tage);
    if (!d.isValid())
        return std::nullopt;
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

bool Datumszeichen(QChar c)
{
    return (c >= u'0' && c <= u'9') || c == u'.';
}

bool Ziffer(QChar c)
{
    return c >= u'0' && c <= u'9';
}

// The whole text must match, letter case aside: "Zwei" is found at index 1 and gives 2. One to
// twelve are known as words only and 13 to 20 as digits only, so "5" gives nullopt.
std::optional<int> PersonenAusArt(const QString& art)
{
    static const char* const woerter[] = {"eins", "zwei", "drei", "vier", "fünf", "sechs",
                                          "sieben", "acht", "neun", "zehn", "elf", "zwölf"};
    const QString name = art.toLower();
    if (name == QLatin1String("eine"))
        return 1;
    for (int i = 0; i < 12; ++i)
        if (name == QString::fromUtf8(woerter[i]))
            return i + 1;
    for (int n = 13; n <= 20; ++n)
        if (name == QString::number(n))
            return n;
    return std::nullopt;
}

namespace {

// The rowid of the first row of tblTarife holding the amount; 0 when none.
// Rows are compared in their shown form, so "55" and "55,00" are one rate.
qint64 TarifZeile(db::Database& db, double betrag)
{
    // Rows whose text cannot be read as an amount are passed over. Reading in rowid order makes
    // the first match the same row each time.
    const QString gesucht = Betragstext(betrag);
    for (db::Recordset rs = db.openRecordset(QStringLiteral("SELECT rowid, Tarif FROM tblTarife ORDER BY rowid"));
         !rs.eof(); rs.moveNext()) {
        const std::optional<double> wert = BetragLesen(rs.field(1).toString());
        if (wert && Betragstext(*wert) == gesucht)
            return rs.field(0).toLongLong();
    }
    return 0;
}

} // namespace

bool TarifAnfuegen(db::Database& db, double betrag)
{
    db::Transaction t(db);
    // Searching within the transaction keeps the test and the insert together; a rate already
    // there returns before the commit with nothing written.
    if (TarifZeile(db, betrag) != 0)
        return false;
    db.execute(QStringLiteral("INSERT INTO tblTarife (Tarif) VALUES (?)"), {Betragstext(betrag)});
    t.commit();
    return true;
}

bool TarifLoeschen(db::Database& db, double betrag)
{
    db::Transaction t(db);
    const qint64 zeile = TarifZeile(db, betrag);
    if (zeile == 0)
        return false;
    // Deletes by rowid, because the stored text may be written differently from the amount.
    // Further rows with the same amount stay.
    db.execute(QStringLiteral("DELETE FROM tblTarife WHERE rowid = ?"), {zeile});
    t.commit();
    return true;
}

QStringList AlleZimmerLesen(db::Database& db)
{
    QStringList liste;
    for (db::Recordset rs = db.openRecordset(
             QStringLiteral("SELECT NeueNummer FROM tbZimmernummern ORDER BY Zimmernummer"));
         !rs.eof(); rs.moveNext())
        liste << rs.field(0).toString();
    // The sort order decides which row is left out here: the one with the highest Zimmernummer.
    // The test is needed because removeLast() must not be called on an empty list.
    if (!liste.isEmpty())
        liste.removeLast();
    return liste;
}

std::optional<GespeicherterZeitraum> ZeitraumLesen(db::Database& db, qint32 id)
{
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT ID, Von, Bis, Zimmernummer FROM tblBelegung WHERE ID = ?"), {id});
    if (rs.eof())
        return std::nullopt;
    // Field 0 is the ID the caller already has, so the values start at field 1.
    return GespeicherterZeitraum{rs.field(1).toDate(), rs.field(2).toDate(), qint32(rs.field(3).toLongLong())};
}

} // namespace kv
