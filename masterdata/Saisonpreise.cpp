#include "masterdata/Saisonpreise.h"

namespace kv {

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
    for (int i = 0; i < 4; ++i) {
        const db::Field f = rs.field(QString::fromLatin1(spalten[i]));
        if (!f.isNull())
            preise[i] = f.toDouble();
    }
    return preise;
}

void SaisonpreiseSpeichern(db::Database& db, qint32 zimmernummer, const Saisonpreise& preise)
{
    db::Params werte;
    for (const auto& p : preise)
        werte << (p ? QVariant(*p) : QVariant());
    werte << zimmernummer;
    // One statement: it changes the row whole or not at all.
    const qint64 geaendert = db.execute(
        QStringLiteral("UPDATE tbZimmernummern SET PreisHauptsaison = ?, PreisZwischensaison = ?, "
                       "PreisNebensaison = ?, PreisSondersaison = ? WHERE Zimmernummer = ?"),
        werte);
    if (geaendert == 0)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
}

} // namespace kv
