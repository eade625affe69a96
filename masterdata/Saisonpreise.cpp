/*
 * Reads and writes the four season prices in a room's row, where an empty optional stands for
 * Null. Array position ties the parts together: Saisonpreise, preisSpalten, kSaisonen and the
 * placeholders of the UPDATE share one order and have to change together. SaisonpreiseSpeichern
 * either compares with the state loaded earlier and writes the differences, or overwrites all four
 * prices when it has no such state for the room.
 */
#include "masterdata/Saisonpreise.h"

namespace kv {

namespace {

// The price columns in the order of Saisonpreise, and the dialog's labels.
const QStringList& preisSpalten()
{
    static const QStringList spalten{QStringLiteral("PreisHauptsaison"), QStringLiteral("PreisZwischensaison"),
                                     QStringLiteral("PreisNebensaison"), QStringLiteral("PreisSondersaison")};
    return spalten;
}
// Found through the column's position in preisSpalten: "PreisNebensaison" is at 2 and gives
// "Nebensaison".
const QString kSaisonen[] = {QStringLiteral("Hauptsaison"), QStringLiteral("Zwischensaison"),
                             QStringLiteral("Nebensaison"), QStringLiteral("Sondersaison")};

// No price becomes an empty QVariant, which is written as Null; a price of 0 stays a real 0.
QVariant preiswert(const std::optional<double>& p)
{
    return p ? QVariant(*p) : QVariant();
}

} // namespace

std::optional<Saisonpreise> SaisonpreiseLesen(db::Database& db, qint32 zimmernummer)
{
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT Zimmernummer, PreisDefault, PreisNebensaison, PreisZwischensaison, "
                       "PreisHauptsaison, PreisSondersaison FROM tbZimmernummern WHERE Zimmernummer = ?"),
        {zimmernummer});
    if (rs.eof())
        return std::nullopt;
    Saisonpreise preise;
    const char* spalten[] = {"PreisHauptsaison", "PreisZwischensaison", "PreisNebensaison",
                             "PreisSondersaison"};
    // Fields are fetched by name because the SELECT lists them in another order than the array. A
    // Null column leaves its element empty, whereas a missing room gives nullopt for the whole
    // result.
    for (int i = 0; i < 4; ++i) {
        const db::Field f = rs.field(QString::fromLatin1(spalten[i]));
        if (!f.isNull())
            preise[i] = f.toDouble();
    }
    return preise;
}

db::Zeilenstand SaisonpreisstandLesen(db::Database& db, qint32 zimmernummer)
{
    return db::ZeilenstandLesen(db, QStringLiteral("tbZimmernummern"), QStringLiteral("Zimmernummer"), zimmernummer,
                                preisSpalten());
}

void SaisonpreiseSpeichern(db::Database& db, qint32 zimmernummer, const Saisonpreise& preise,
                           Saisonpreisstand* geladen)
{
    const QStringList& spalten = preisSpalten();
    db::Transaction t(db);
    // The comparison needs a stored row of this very room; a state of another room, or one that
    // found no row, leads to the plain overwrite below.
    if (geladen && geladen->Zeile.gefunden() && geladen->Zeile.ID.toLongLong() == zimmernummer) {
        std::vector<db::Spaltenwert> werte;
        // Pairs the price shown with the price wanted. Shown 80, left at 80, stored meanwhile as
        // 90: the 90 stays. Had the user entered 85, the save would throw.
        for (int i = 0; i < 4; ++i)
            werte.push_back({spalten[i], preiswert(geladen->Gezeigt[i]), preiswert(preise[i]), false, true});
        db::GegenGeladenSchreiben(
            db, geladen->Zeile, werte, [&](const QString& k) { return kSaisonen[spalten.indexOf(k)]; },
            QStringLiteral("Die Saisonpreise wurden"),
            QStringLiteral("Öffnen Sie die Saisonpreise erneut, um den neuen Stand zu sehen."),
            QStringLiteral("Das Zimmer wurde inzwischen an einem anderen Arbeitsplatz gelöscht."));
    } else {
        db::Params werte;
        for (const auto& p : preise)
            werte << preiswert(p);
        werte << zimmernummer;
        const qint64 geaendert = db.execute(
            QStringLiteral("UPDATE tbZimmernummern SET PreisHauptsaison = ?, PreisZwischensaison = ?, "
                           "PreisNebensaison = ?, PreisSondersaison = ? WHERE Zimmernummer = ?"),
            werte);
        // An UPDATE that matches no row is no error to the database, so the missing room has to be
        // detected by the count.
        if (geaendert == 0)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
    }
    if (geladen) {
        // What was saved is what the next save compares with.
        geladen->Gezeigt = preise;
        // Zeile may differ from Gezeigt where another workstation's price was kept; the next save
        // still sees that field as untouched by the user.
        geladen->Zeile = SaisonpreisstandLesen(db, zimmernummer);
    }
    t.commit();
}

} // namespace kv
