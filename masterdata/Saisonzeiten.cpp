/*
 * Keeps the season periods of tbSaisonzeiten and sees to it that they do not overlap, though one
 * may start on the day another ends. SaisonzeitPruefen checks the editor's texts and tells the
 * user what is wrong; SaisonzeitSpeichern then repeats the overlap test inside its write
 * transaction, since another workstation may have stored a period in between. The order of the two
 * dates is checked in SaisonzeitPruefen alone, so it has to run before a save.
 */
#include "masterdata/Saisonzeiten.h"

#include "common/Uhr.h"

namespace kv {

namespace {

const QStringList& saisonSpalten()
{
    // saisonWerte returns its values in this order, and SaisonzeitSpeichern pairs the two lists by
    // index.
    static const QStringList spalten{QStringLiteral("Saisonbezeichnung"), QStringLiteral("Start"),
                                     QStringLiteral("Ende")};
    return spalten;
}

// The value each column gets from s, in the order of saisonSpalten().
QVariantList saisonWerte(const Saisonzeit& s)
{
    return {s.Saisonbezeichnung, s.Start, s.Ende};
}

// How the editor labels each column.
QString saisonFeldname(const QString& spalte)
{
    if (spalte == QLatin1String("Start"))
        return QStringLiteral("Saisonbeginn");
    if (spalte == QLatin1String("Ende"))
        return QStringLiteral("Saisonende");
    return QStringLiteral("Saisonbezeichnung");
}

// Reads the current row without moving, so the caller has to rule out eof() first.
Saisonzeit saisonzeitLesen(const db::Recordset& rs)
{
    Saisonzeit s;
    s.IDSaisonzeiten = qint32(rs.field(QStringLiteral("IDSaisonzeiten")).toLongLong());
    s.Saisonbezeichnung = rs.field(QStringLiteral("Saisonbezeichnung")).toString();
    s.Start = rs.field(QStringLiteral("Start")).toDate();
    s.Ende = rs.field(QStringLiteral("Ende")).toDate();
    return s;
}

} // namespace

const QStringList& Saisonnamen()
{
    static const QStringList namen{QStringLiteral("Hauptsaison"), QStringLiteral("Zwischensaison"),
                                   QStringLiteral("Nebensaison"), QStringLiteral("Sondersaison")};
    return namen;
}

QList<Saisonzeit> SaisonzeitenLesen(db::Database& db, int sortSpalte, bool absteigend)
{
    // Only these three column names ever reach the SQL text.
    QString ordnung;
    switch (sortSpalte) {
    case 2: ordnung = QStringLiteral("Ende"); break;
    case 3: ordnung = QStringLiteral("Saisonbezeichnung"); break;
    default: ordnung = QStringLiteral("Start"); break;
    }
    // DESC applies to the chosen column alone; equal values stay in ascending key order. Column 2
    // descending gives "ORDER BY Ende DESC, IDSaisonzeiten".
    if (absteigend)
        ordnung += QStringLiteral(" DESC");
    db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT IDSaisonzeiten, Start, Ende, Saisonbezeichnung FROM tbSaisonzeiten "
                       "ORDER BY %1, IDSaisonzeiten")
            .arg(ordnung));
    QList<Saisonzeit> zeilen;
    for (; !rs.eof(); rs.moveNext())
        zeilen << saisonzeitLesen(rs);
    return zeilen;
}

std::optional<Saisonzeit> SaisonzeitLesen(db::Database& db, qint32 id)
{
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT IDSaisonzeiten, Start, Ende, Saisonbezeichnung FROM tbSaisonzeiten "
                       "WHERE IDSaisonzeiten = ?"),
        {id});
    if (rs.eof())
        return std::nullopt;
    return saisonzeitLesen(rs);
}

QDate SaisonbeginnVorschlag(db::Database& db)
{
    // MAX over an empty table is Null, which gives an invalid date and so today. Otherwise the
    // latest end itself is proposed, not the day after, because the overlap test lets two periods
    // share that day.
    const QVariant letztes = db.scalar(QStringLiteral("SELECT MAX(Ende) FROM tbSaisonzeiten"));
    const QDate ende = db::Field(letztes).toDate();
    return ende.isValid() ? ende : Heute();
}

bool SaisonzeitUeberschneidet(db::Database& db, const QDate& start, const QDate& ende, qint32 eigeneID)
{
    // A stored period [s, e] overlaps when s or e lies strictly inside the
    // new one, or the new start or end lies inside [s, e) / (s, e).
    const QDate innenAb = start.addDays(1);
    // With 1 September to 1 October as the new period, the inner days run from 2 to 30 September.
    // A stored period ending on 1 September is no hit; one ending on 2 September is.
    const QDate innenBis = ende.addDays(-1);
    // date() drops a time of day, so whole days are compared. The row's own key is left out,
    // otherwise a stored season would collide with itself; for a new season the key is 0. One hit
    // is enough, hence LIMIT 1.
    const QVariant treffer = db.scalar(
        QStringLiteral("SELECT IDSaisonzeiten FROM tbSaisonzeiten WHERE IDSaisonzeiten <> ? AND ("
                       "(date(Start) >= ? AND date(Start) <= ?) OR "
                       "(date(Ende) >= ? AND date(Ende) <= ?) OR "
                       "(? >= date(Start) AND ? < date(Ende)) OR "
                       "(? > date(Start) AND ? < date(Ende))) LIMIT 1"),
        {eigeneID, innenAb, innenBis, innenAb, innenBis, start, start, ende, ende});
    return treffer.isValid();
}

db::Zeilenstand SaisonzeitstandLesen(db::Database& db, qint32 id)
{
    return db::ZeilenstandLesen(db, QStringLiteral("tbSaisonzeiten"), QStringLiteral("IDSaisonzeiten"), id,
                                saisonSpalten());
}

std::optional<qint32> SaisonzeitSpeichern(db::Database& db, const Saisonzeit& s, Saisonzeitstand* geladen)
{
    db::Transaction t(db);
    // Only a state that found its row and belongs to the same key can be compared against; a new
    // season (key 0) and any other state take the full write further down.
    if (geladen && s.IDSaisonzeiten != 0 && geladen->Zeile.gefunden()
        && geladen->Zeile.ID.toLongLong() == s.IDSaisonzeiten) {
        const QVariantList alt = saisonWerte(geladen->Gezeigt);
        const QVariantList jetzt = saisonWerte(s);
        std::vector<db::Spaltenwert> werte;
        for (qsizetype i = 0; i < saisonSpalten().size(); ++i)
            werte.push_back({saisonSpalten()[i], alt[i], jetzt[i]});
        db::GegenGeladenSchreiben(
            db, geladen->Zeile, werte, saisonFeldname, QStringLiteral("Die Saisonzeit wurde"),
            QStringLiteral("Wählen Sie die Saisonzeit erneut aus, um den neuen Stand zu sehen."),
            QStringLiteral("Die Saisonzeit wurde inzwischen an einem anderen Arbeitsplatz gelöscht."));
        // The overlap test takes the period as it is stored now (a kept
        // date of another workstation included); on an overlap the
        // transaction ends unwritten.
        const std::optional<Saisonzeit> gespeichert = SaisonzeitLesen(db, s.IDSaisonzeiten);
        // Example: shown 1 June to 1 September, the user moves the start to 15 May while another
        // workstation has moved the end to 15 September. The period tested is 15 May to 15
        // September, which neither of them saw. Returning before commit() discards the write.
        if (!gespeichert
            || SaisonzeitUeberschneidet(db, gespeichert->Start, gespeichert->Ende, s.IDSaisonzeiten))
            return std::nullopt;
        // Gezeigt takes the user's values even where a stored one was kept, so the next save does
        // not mistake that difference for a change by the user.
        geladen->Gezeigt = s;
        geladen->Zeile = SaisonzeitstandLesen(db, s.IDSaisonzeiten);
        t.commit();
        return s.IDSaisonzeiten;
    }
    // Here s is written whole, so its own dates can be tested before anything is written.
    if (SaisonzeitUeberschneidet(db, s.Start, s.Ende, s.IDSaisonzeiten))
        return std::nullopt;
    qint32 id = s.IDSaisonzeiten;
    qint64 geaendert = 0;
    if (id != 0)
        geaendert = db.execute(QStringLiteral("UPDATE tbSaisonzeiten SET Saisonbezeichnung = ?, Start = ?, "
                                              "Ende = ? WHERE IDSaisonzeiten = ?"),
                               {s.Saisonbezeichnung, s.Start, s.Ende, id});
    // Reached with 0 rows for a new season and also when the row of the key has gone; both are
    // inserted. The engine assigns the key, so the returned one can differ from s.IDSaisonzeiten
    // and the caller has to go on with it.
    if (geaendert == 0) {
        db.execute(QStringLiteral("INSERT INTO tbSaisonzeiten (Saisonbezeichnung, Start, Ende) VALUES (?, ?, ?)"),
                   {s.Saisonbezeichnung, s.Start, s.Ende});
        id = qint32(db.lastInsertId());
    }
    if (geladen) {
        // What was saved is what the next save compares with.
        geladen->Gezeigt = s;
        // The caller's s may still carry 0 or the key of a deleted row; with the new key in place
        // the next save can take the comparing path.
        geladen->Gezeigt.IDSaisonzeiten = id;
        geladen->Zeile = SaisonzeitstandLesen(db, id);
    }
    t.commit();
    return id;
}

void SaisonzeitLoeschen(db::Database& db, qint32 id)
{
    db.execute(QStringLiteral("DELETE FROM tbSaisonzeiten WHERE IDSaisonzeiten = ?"), {id});
}

} // namespace kv

#include "common/DatumPruefen.h"
#include "platform/Messages.h"

namespace kv {

const QString kSaisonUeberschneidung = QStringLiteral(
    "Die Saisonzeiten überschneiden sich mit einer bereits vorhandenen Saison. "
    "Bitte überprüfen Sie die Eingabe.");

namespace {

// Text that is no date throws instead of showing a message, so SaisonzeitPruefen has three
// outcomes: true, false after a message, or a db::DbError the caller has to handle.
QDate datumAusText(const QString& text)
{
    const QDate d = DatumLesen(text);
    if (!d.isValid())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
    return d;
}

void pruefMeldung(const QString& text)
{
    MsgBox(text, MsgButtons::OK, QStringLiteral("Kalvora"));
}

} // namespace

bool SaisonzeitPruefen(db::Database& db, const QString& von, const QString& bis, qint32 eigeneID)
{
    const QDate start = datumAusText(von);
    const QDate ende = datumAusText(bis);
    // The checks run from cheap to costly and stop at the first failure, so the user gets one
    // message at a time.
    if (start == ende) {
        pruefMeldung(QStringLiteral("Das Anfangs- und das Enddatum sind gleich. Bitte überprüfen Sie die Eingabe."));
        return false;
    }
    // Equal dates are gone by now, so this catches a reversed period: 10 June to 1 June gives -9.
    // The overlap test below relies on the start lying before the end.
    if (start.daysTo(ende) <= 0) {
        pruefMeldung(QStringLiteral("Bitte überprüfen Sie das Anfangs- und Enddatum."));
        return false;
    }
    if (SaisonzeitUeberschneidet(db, start, ende, eigeneID)) {
        pruefMeldung(kSaisonUeberschneidung);
        return false;
    }
    return true;
}

} // namespace kv
