#include "addresses/clsDatenaufbereitung.h"

#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/db/LinkRouting.h"

#include <optional>

namespace kv {

namespace {

// The ten usage-mark columns an address is linked to a category by.
constexpr const char* kMarken[] = {"BenutztVon1", "BenutztVon2", "BenutztVon3", "BenutztVon4", "BenutztVon5",
                                   "Herkunft1",   "Herkunft2",   "Herkunft3",   "Herkunft4",   "Herkunft5"};

// Deletes the rows of a side table whose IDAdresse is Null or names no
// address (a text or other value that is no address key included).
void verwaisteLoeschen(db::Database& db, const QString& tabelle)
{
    db::Transaction t(db);
    db.execute(QStringLiteral("DELETE FROM %1 WHERE IDAdresse IS NULL OR IDAdresse NOT IN (SELECT ID FROM Address)")
                   .arg(tabelle));
    t.commit();
}

// The description of a failure as the user reads it.
QString fehlertext(const std::exception& e)
{
    if (const auto* d = dynamic_cast<const db::DbError*>(&e))
        return d->description();
    return QString::fromUtf8(e.what());
}

} // namespace

void clsDatenaufbereitung::UeberAdresseLoeschen(db::Database& db)
{
    db::Transaction t(db);
    db.execute(QStringLiteral("UPDATE Address SET IDÜberAdresse = NULL "
                              "WHERE IDÜberAdresse IS NOT NULL AND IDÜberAdresse NOT IN (SELECT ID FROM Address)"));
    t.commit();
}

void clsDatenaufbereitung::AdressZuAdressFuellen(db::Database& db)
{
    db::Transaction t(db);
    db.execute(QStringLiteral(
        "INSERT INTO tbAdress_zu_Adress (IDAdresseOber, idAdresseUnter) "
        "SELECT DISTINCT a.IDÜberAdresse, a.ID FROM Address a "
        "WHERE a.IDÜberAdresse IS NOT NULL AND a.IDÜberAdresse <> a.ID "
        "AND NOT EXISTS (SELECT 1 FROM tbAdress_zu_Adress z "
        "WHERE z.IDAdresseOber = a.IDÜberAdresse AND z.idAdresseUnter = a.ID)"));
    db.execute(QStringLiteral("UPDATE Address SET IDÜberAdresse = NULL WHERE IDÜberAdresse IS NOT NULL"));
    t.commit();
}

void clsDatenaufbereitung::VorhandeneKategorienEinrichten(db::Database& db)
{
    // The union compares case-blind (the collation of its first column), so
    // "Kalvora" and "KALVORA" make one category. The empty text is no
    // program title (and no allowed category name).
    QStringList teile;
    for (int i = 1; i <= 5; ++i)
        teile << QStringLiteral("SELECT BenutztVon%1%2 AS Marke FROM Address WHERE BenutztVon%1 IS NOT NULL "
                                "AND BenutztVon%1 <> ''")
                     .arg(i)
                     .arg(i == 1 ? QStringLiteral(" COLLATE DE") : QString());
    db::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO tbAdresskategorie (AdressKatName, AdressKatBemerkung) "
                              "SELECT m.Marke, 'importiert' FROM (%1) m "
                              "WHERE NOT EXISTS (SELECT 1 FROM tbAdresskategorie k "
                              "WHERE k.AdressKatName = m.Marke COLLATE DE) ORDER BY m.Marke")
                   .arg(teile.join(QStringLiteral(" UNION "))));
    t.commit();
}

void clsDatenaufbereitung::VerknuepfungenAnpassen(const QString& Name, qint32 IDKategorie, db::Database& db)
{
    QStringList gleich;
    for (const char* spalte : kMarken)
        gleich << QStringLiteral("a.%1 = ? COLLATE DE").arg(QLatin1String(spalte));
    db::Params p{IDKategorie};
    for (int i = 0; i < 10; ++i)
        p << Name;
    p << Name;
    // The link test goes by the category name, not by its key: an address
    // already linked to another category of the same name gets no new link.
    // Inside the transaction (BEGIN IMMEDIATE) the test and the insert are
    // one step, so two workstations closing at once add no link twice.
    db::Transaction t(db);
    db.execute(QStringLiteral("INSERT INTO tbAdress_zu_Adresskategorie (IDAdressKategorie, IDAdresse) "
                              "SELECT ?, a.ID FROM Address a WHERE (%1) "
                              "AND NOT EXISTS (SELECT 1 FROM tbAdress_zu_Adresskategorie z "
                              "JOIN tbAdresskategorie k ON k.IDAdresskategorie = z.IDAdressKategorie "
                              "WHERE z.IDAdresse = a.ID AND k.AdressKatName = ? COLLATE DE)")
                   .arg(gleich.join(QStringLiteral(" OR "))),
               p);
    t.commit();
}

void clsDatenaufbereitung::UpdateKategorien(db::Database& db)
{
    BusyCursor sanduhr;
    QList<QPair<qint32, QString>> kategorien;
    db.forEachRow(QStringLiteral("SELECT IDAdresskategorie, AdressKatName FROM tbAdresskategorie "
                                 "WHERE AdressKatName IS NOT NULL ORDER BY IDAdresskategorie"),
                  {}, [&](const db::Row& r) { kategorien.append({qint32(r.integer(0)), r.text(1)}); });
    for (const auto& [id, name] : kategorien)
        VerknuepfungenAnpassen(name, id, db);
}

void clsDatenaufbereitung::NichtVorhandeneKategorienZuordnungLoeschen(db::Database& db)
{
    verwaisteLoeschen(db, QStringLiteral("tbAdress_zu_Adresskategorie"));
}

void clsDatenaufbereitung::NichtVorhandeneAuswahlZuordnungLoeschen(db::Database& db)
{
    verwaisteLoeschen(db, QStringLiteral("tbAdress_zu_Ergebnis"));
}

void clsDatenaufbereitung::NichtVorhandeneAnsprechpartnerZuordnungLoeschen(db::Database& db)
{
    verwaisteLoeschen(db, QStringLiteral("tbAnsprechpartner"));
}

void clsDatenaufbereitung::VorhandeneAnredenEinrichten(db::Database& db)
{
    {
        // Texts that differ only in letter case are one salutation, written
        // as the address with the lowest ID has it. Whole texts compare: a
        // salutation holding "*", "?", "%" or "_" is no pattern.
        db::Transaction t(db);
        db.execute(QStringLiteral("INSERT INTO tbAnreden (Anrede) "
                                  "SELECT g.Anrede FROM (SELECT Anrede, MIN(ID) AS erst FROM Address "
                                  "WHERE Anrede IS NOT NULL AND Anrede <> '' GROUP BY Anrede COLLATE DE) g "
                                  "WHERE NOT EXISTS (SELECT 1 FROM tbAnreden s WHERE s.Anrede = g.Anrede COLLATE DE) "
                                  "ORDER BY g.erst"));
        t.commit();
    }
    UpdateAnreden(db);
}

void clsDatenaufbereitung::UpdateAnreden(db::Database& db)
{
    db::Transaction t(db);
    // Both assignments read the row as it was, so the subquery still sees
    // the text that is being cleared.
    db.execute(QStringLiteral("UPDATE Address SET IDAnrede = (SELECT MIN(s.IDAnrede) FROM tbAnreden s "
                              "WHERE s.Anrede = Address.Anrede COLLATE DE), Anrede = NULL "
                              "WHERE IDAnrede IS NULL AND Anrede IS NOT NULL AND EXISTS (SELECT 1 FROM tbAnreden s "
                              "WHERE s.Anrede = Address.Anrede COLLATE DE)"));
    db.execute(QStringLiteral("UPDATE Address SET Anrede = NULL WHERE Anrede IS NOT NULL "
                              "AND IDAnrede IN (SELECT IDAnrede FROM tbAnreden)"));
    t.commit();
}

bool clsDatenaufbereitung::DatenNeu(db::Database& db)
{
    std::optional<BusyCursor> sanduhr(std::in_place);
    try {
        for (const QString& tabelle : db.tableNames()) {
            if (tabelle.contains(QLatin1String("msys"), Qt::CaseInsensitive))
                continue;
            const QString t = db::quoteIdent(tabelle);
            db::Transaction tr(db);
            for (const db::FieldInfo& f : db.fields(tabelle)) {
                const QString c = db::quoteIdent(f.name);
                // ";" and "~" each become ","; then, when the text holds an
                // odd number of double quotes, its first one goes. Only texts
                // are read: numbers and dates never hold these characters.
                const QString ersetzt = QStringLiteral("replace(replace(%1, ';', ','), '~', ',')").arg(c);
                const QString ungerade = QStringLiteral("(length(%1) - length(replace(%1, '\"', ''))) % 2 = 1").arg(c);
                db.execute(QStringLiteral("UPDATE %1 SET %2 = CASE WHEN %3 THEN "
                                          "substr(%4, 1, instr(%4, '\"') - 1) || substr(%4, instr(%4, '\"') + 1) "
                                          "ELSE %4 END "
                                          "WHERE typeof(%2) = 'text' AND (instr(%2, ';') > 0 OR instr(%2, '~') > 0 "
                                          "OR %3)")
                               .arg(t, c, ungerade, ersetzt));
            }
            tr.commit();
            DoEvents();
        }
    } catch (const std::exception& e) {
        sanduhr.reset();
        MsgBox(fehlertext(e), MsgIcon::Information, Prog().Programmtitel);
        return false;
    }
    sanduhr.reset();
    MsgBox(QStringLiteral("Die Daten wurden überprüft und Fehler wurden behoben."), MsgButtons::OK,
           Prog().Programmtitel);
    return true;
}

void AdressdatenBeimBeendenPflegen()
{
    clsDatenaufbereitung d;
    db::Database* db = nullptr;
    try {
        db = &Arbeitsdatenbank();
    } catch (...) {
        return;
    }
    const auto schritt = [](auto&& f) {
        try {
            f();
        } catch (...) {
            // each step of the exit runs whatever the one before did
        }
    };
    schritt([&] { d.UpdateKategorien(*db); });
    schritt([&] { d.NichtVorhandeneKategorienZuordnungLoeschen(*db); });
    schritt([&] { d.NichtVorhandeneAuswahlZuordnungLoeschen(*db); });
    schritt([&] { d.NichtVorhandeneAnsprechpartnerZuordnungLoeschen(*db); });
}

void DatenAufbereiten()
{
    clsDatenaufbereitung d;
    try {
        d.DatenNeu(Arbeitsdatenbank());
    } catch (const std::exception& e) {
        MsgBox(fehlertext(e), MsgIcon::Information, Prog().Programmtitel);
    }
}

} // namespace kv
