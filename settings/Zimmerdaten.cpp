#include "settings/Zimmerdaten.h"

namespace kv {

namespace {

const QString kZimmerSpalten = QStringLiteral(
    "SELECT Zimmernummer, NeueNummer, Bemerkungen, KatBlockbuchung, Zusatz1, Zusatz2, AnzahlGästeDefault, "
    "PreisDefault, Raucher FROM tbZimmernummern");

Zimmerzeile zimmerAus(const db::Row& r)
{
    Zimmerzeile z;
    z.Zimmernummer = int(r.integer(0));
    z.NeueNummer = r.text(1);
    z.Bemerkungen = r.text(2);
    z.KatBlockbuchung = r.text(3);
    if (!r.isNull(4))
        z.Zusatz1 = qint32(r.integer(4));
    if (!r.isNull(5))
        z.Zusatz2 = qint32(r.integer(5));
    if (!r.isNull(6))
        z.AnzahlGaeste = int(r.integer(6));
    if (!r.isNull(7))
        z.Preis = r.real(7);
    if (!r.isNull(8))
        z.Raucher = int(r.integer(8));
    return z;
}

QVariant wertOderNull(const std::optional<qint32>& w) { return w ? QVariant(*w) : QVariant(); }

} // namespace

std::optional<Zimmerzeile> ZimmerLesen(db::Database& datenbank, int position)
{
    std::optional<Zimmerzeile> z;
    datenbank.forEachRow(kZimmerSpalten + QStringLiteral(" WHERE Zimmernummer = ?"), {position},
                         [&](const db::Row& r) {
                             if (!z)
                                 z = zimmerAus(r);
                         });
    return z;
}

std::vector<Zimmerzeile> ZimmerAlleLesen(db::Database& datenbank)
{
    std::vector<Zimmerzeile> alle;
    datenbank.forEachRow(kZimmerSpalten + QStringLiteral(" ORDER BY Zimmernummer"), {},
                         [&](const db::Row& r) { alle.push_back(zimmerAus(r)); });
    return alle;
}

bool ZimmerSchreiben(db::Database& datenbank, int position, const Zimmerwerte& w, int anzahlZimmer)
{
    db::Transaction t(datenbank);
    const bool geschrieben =
        datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET NeueNummer = ?, Raucher = ?, "
                                         "AnzahlGästeDefault = ?, PreisDefault = ?, Bemerkungen = ?, "
                                         "KatBlockbuchung = ?, Zusatz1 = ?, Zusatz2 = ? WHERE Zimmernummer = ?"),
                          {w.NeueNummer, w.Raucher, w.AnzahlGaeste, w.Preis, w.Bemerkungen, w.KatBlockbuchung,
                           wertOderNull(w.Zusatz1), wertOderNull(w.Zusatz2), position})
        > 0;
    ZimmernummernSchliessen(datenbank, anzahlZimmer);
    t.commit();
    return geschrieben;
}

void ZimmernummernSchliessen(db::Database& datenbank, int anzahlZimmer)
{
    std::vector<int> positionen;
    datenbank.forEachRow(QStringLiteral("SELECT Zimmernummer FROM tbZimmernummern ORDER BY Zimmernummer"), {},
                         [&](const db::Row& r) { positionen.push_back(int(r.integer(0))); });
    if (positionen.empty() || positionen.back() == anzahlZimmer + 1)
        return;
    // In ascending order each room's new position is free already.
    for (std::size_t i = 0; i < positionen.size(); ++i) {
        const int neu = int(i) + 1;
        if (positionen[i] == neu)
            continue;
        datenbank.execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = ? WHERE Zimmernummer = ?"),
                          {neu, positionen[i]});
        datenbank.execute(QStringLiteral("UPDATE tbZimmernummern SET Zimmernummer = ? WHERE Zimmernummer = ?"),
                          {neu, positionen[i]});
    }
}

std::vector<Zusatzwert> ZusatzwerteNachSchluessel(db::Database& datenbank)
{
    std::vector<Zusatzwert> werte;
    datenbank.forEachRow(QStringLiteral("SELECT ZusatzFeld, Beschriftung, Bedeutung, Farbe, Spalte FROM tbZusätze "
                                        "ORDER BY ZusatzFeld"),
                         {}, [&](const db::Row& r) {
                             werte.push_back(Zusatzwert{qint32(r.integer(0)), r.text(1), r.text(2),
                                                        qint32(r.integer(3)), int(r.integer(4))});
                         });
    return werte;
}

qint32 ZusatzSchreiben(db::Database& datenbank, qint32 schluessel, const Zusatzwert& w)
{
    db::Transaction t(datenbank);
    qint32 ergebnis = schluessel;
    if (schluessel == 0
        || datenbank.execute(QStringLiteral("UPDATE tbZusätze SET Bedeutung = ?, Beschriftung = ?, Farbe = ?, "
                                            "Spalte = ? WHERE ZusatzFeld = ?"),
                             {w.Bedeutung, w.Beschriftung, w.Farbe, w.Spalte, schluessel})
               == 0) {
        datenbank.execute(QStringLiteral("INSERT INTO tbZusätze (Bedeutung, Beschriftung, Farbe, Spalte) "
                                         "VALUES (?, ?, ?, ?)"),
                          {w.Bedeutung, w.Beschriftung, w.Farbe, w.Spalte});
        ergebnis = qint32(datenbank.lastInsertId());
    }
    t.commit();
    return ergebnis;
}

bool ZusatzUnbenutzt(db::Database& datenbank, qint32 schluessel)
{
    return !datenbank
                .scalar(QStringLiteral("SELECT 1 FROM tbZimmernummern WHERE Zusatz1 = ? OR Zusatz2 = ? LIMIT 1"),
                        {schluessel, schluessel})
                .isValid();
}

bool ZusatzLoeschen(db::Database& datenbank, qint32 schluessel)
{
    return datenbank.execute(QStringLiteral("DELETE FROM tbZusätze WHERE ZusatzFeld = ?"), {schluessel}) > 0;
}

} // namespace kv
