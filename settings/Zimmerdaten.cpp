/*
 * Reads and saves rooms (tbZimmernummern) and the values of the extra columns (tbZusätze).
 * Zimmerfelder and Zusatzfelder name the columns a save writes, and the two functions that read a
 * row's stored state ask for the same names, so what was loaded and what is saved cover the same
 * fields. Both save functions open a transaction and go through zeileSchreiben, which looks the
 * row up, compares it with the loaded state and updates the fields that remain. A room save then
 * closes gaps in the positions before it commits.
 */
#include "settings/Zimmerdaten.h"

namespace kv {

Zahlfeld Zimmerpreisfeld()
{
    return Betragsfeld(QStringLiteral("Preis"), Vorzeichen::Ohne);
}

namespace {

// zimmerAus reads these columns by index, 0 to 8, so a column added or moved here must be added or
// moved there too. The text ends without a blank; what is appended to it starts with one.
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
    // A Null leaves the optional empty instead of turning into 0, so the caller can tell "not set"
    // from a stored 0. The columns below are treated alike.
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

// An empty optional becomes an invalid QVariant, the map's form of Null, so clearing an extra
// column is not the same as storing 0.
QVariant wertOderNull(const std::optional<qint32>& w) { return w ? QVariant(*w) : QVariant(); }

} // namespace

std::optional<Zimmerzeile> ZimmerLesen(db::Database& datenbank, int position)
{
    std::optional<Zimmerzeile> z;
    datenbank.forEachRow(kZimmerSpalten + QStringLiteral(" WHERE Zimmernummer = ?"), {position},
                         [&](const db::Row& r) {
                             // The first row wins; without a row z stays empty, which is the
                             // answer for an unknown position.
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

QMap<QString, QVariant> Zimmerfelder(const Zimmerwerte& w)
{
    // The keys go into the UPDATE as column names and must match the table exactly. Zimmernummer
    // is left out because it is the key the row is found by.
    return {{QStringLiteral("NeueNummer"), w.NeueNummer},
            {QStringLiteral("Raucher"), w.Raucher},
            {QStringLiteral("AnzahlGästeDefault"), w.AnzahlGaeste},
            {QStringLiteral("PreisDefault"), w.Preis},
            {QStringLiteral("Bemerkungen"), w.Bemerkungen},
            {QStringLiteral("KatBlockbuchung"), w.KatBlockbuchung},
            {QStringLiteral("Zusatz1"), wertOderNull(w.Zusatz1)},
            {QStringLiteral("Zusatz2"), wertOderNull(w.Zusatz2)}};
}

db::Zeilenstand ZimmerstandLesen(db::Database& datenbank, int position)
{
    // Only the keys of the map count here; the default values of Zimmerwerte are thrown away.
    return db::ZeilenstandLesen(datenbank, QStringLiteral("tbZimmernummern"), QStringLiteral("Zimmernummer"), position,
                                Zimmerfelder(Zimmerwerte{}).keys());
}

namespace {

// The row of `tabelle` with key `id`: the fields of `werte`, against
// `geladen` when it is this row's. False when there is no such row.
bool zeileSchreiben(db::Database& d, const QString& tabelle, const QString& schluessel, const QVariant& id,
                    QMap<QString, QVariant> werte, const Zeilengezeigt* geladen, const QString& betreff)
{
    // Selecting the constant 1 gives a valid value for an existing row whatever its columns hold.
    // Table and column names are put into the text because a placeholder can only stand for a
    // value.
    if (!d.scalar(QStringLiteral("SELECT 1 FROM %1 WHERE %2 = ?").arg(tabelle, schluessel), {id}).isValid())
        return false;
    // A loaded state of another table or key is ignored, and the fields are then written without a
    // comparison.
    if (geladen && geladen->Zeile.Tabelle == tabelle && geladen->Zeile.ID == id) {
        // Captions for the columns of both tables in one map, since one function writes both. A
        // new column in Zimmerfelder or Zusatzfelder belongs here too.
        static const QHash<QString, QString> namen{
            {QStringLiteral("NeueNummer"), QStringLiteral("neue Bezeichnung")},
            {QStringLiteral("Raucher"), QStringLiteral("Raucher/Nichtraucher")},
            {QStringLiteral("AnzahlGästeDefault"), QStringLiteral("Gästezahl")},
            {QStringLiteral("PreisDefault"), QStringLiteral("Preis")},
            {QStringLiteral("Bemerkungen"), QStringLiteral("Bemerkungen")},
            {QStringLiteral("KatBlockbuchung"), QStringLiteral("Zusammenfassung für Blockbuchungen")},
            {QStringLiteral("Zusatz1"), QStringLiteral("Spalte links")},
            {QStringLiteral("Zusatz2"), QStringLiteral("Spalte rechts")},
            {QStringLiteral("Bedeutung"), QStringLiteral("Bedeutung")},
            {QStringLiteral("Beschriftung"), QStringLiteral("Beschriftung (max. 3 Zeichen)")},
            {QStringLiteral("Farbe"), QStringLiteral("Farbe")},
            {QStringLiteral("Spalte"), QStringLiteral("Spalte")}};
        GegenGeladenAbgleichen(d, *geladen, werte, namen, betreff, {QStringLiteral("PreisDefault")});
    }
    // An UPDATE with an empty SET list would be a syntax error. The result is still true because
    // the row exists; false would make ZusatzSchreiben add a second value.
    if (werte.isEmpty())
        return true;
    QStringList setzen;
    db::Params p;
    // One loop fills names and values, so placeholders and parameters keep the same order. With
    // Farbe and Spalte left, the text is "Farbe = ?, Spalte = ?" and the key follows as the third
    // parameter for the WHERE.
    for (auto it = werte.constBegin(); it != werte.constEnd(); ++it) {
        setzen << it.key() + QStringLiteral(" = ?");
        p << it.value();
    }
    p << id;
    d.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?").arg(tabelle, setzen.join(QStringLiteral(", ")), schluessel),
              p);
    return true;
}

} // namespace

bool ZimmerSchreiben(db::Database& datenbank, int position, const Zimmerwerte& w, int anzahlZimmer,
                     const Zeilengezeigt* geladen)
{
    db::Transaction t(datenbank);
    const bool geschrieben = zeileSchreiben(datenbank, QStringLiteral("tbZimmernummern"),
                                            QStringLiteral("Zimmernummer"), position, Zimmerfelder(w), geladen,
                                            QStringLiteral("Das Zimmer wurde"));
    // Must follow the write: renumbering can give `position` to another room. It also runs when no
    // room was found, so gaps are closed even if the result is false.
    ZimmernummernSchliessen(datenbank, anzahlZimmer);
    t.commit();
    return geschrieben;
}

void ZimmernummernSchliessen(db::Database& datenbank, int anzahlZimmer)
{
    std::vector<int> positionen;
    // The positions are collected first, so that the table is not changed while it is being
    // walked.
    datenbank.forEachRow(QStringLiteral("SELECT Zimmernummer FROM tbZimmernummern ORDER BY Zimmernummer"), {},
                         [&](const db::Row& r) { positionen.push_back(int(r.integer(0))); });
    // Only the last position is looked at. With anzahlZimmer = 2, positions 1, 2, 3 end at 3 and
    // stay; 1, 3, 4 end at 4, so 3 becomes 2 and then 4 becomes 3.
    if (positionen.empty() || positionen.back() == anzahlZimmer + 1)
        return;
    // In ascending order each room's new position is free already.
    for (std::size_t i = 0; i < positionen.size(); ++i) {
        const int neu = int(i) + 1;
        if (positionen[i] == neu)
            continue;
        // Reservations know their room only by this number. If two rooms' reservations shared a
        // number even for a moment, they could not be told apart again, so each room's are moved
        // together with it before the next room's turn.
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
                             // The values are filled in by position. Beschriftung and Bedeutung
                             // are both texts, so swapping them in the SELECT alone would compile
                             // and mix them up.
                             werte.push_back(Zusatzwert{qint32(r.integer(0)), r.text(1), r.text(2),
                                                        qint32(r.integer(3)), int(r.integer(4))});
                         });
    return werte;
}

QMap<QString, QVariant> Zusatzfelder(const Zusatzwert& w)
{
    return {{QStringLiteral("Bedeutung"), w.Bedeutung},
            {QStringLiteral("Beschriftung"), w.Beschriftung},
            {QStringLiteral("Farbe"), w.Farbe},
            {QStringLiteral("Spalte"), w.Spalte}};
}

db::Zeilenstand ZusatzstandLesen(db::Database& datenbank, qint32 schluessel)
{
    return db::ZeilenstandLesen(datenbank, QStringLiteral("tbZusätze"), QStringLiteral("ZusatzFeld"), schluessel,
                                Zusatzfelder(Zusatzwert{}).keys());
}

qint32 ZusatzSchreiben(db::Database& datenbank, qint32 schluessel, const Zusatzwert& w, const Zeilengezeigt* geladen)
{
    db::Transaction t(datenbank);
    qint32 ergebnis = schluessel;
    // Key 0 goes straight to the INSERT. A key whose row is gone, say 7, ends there as well, and
    // the value gets a new key instead of 7.
    if (schluessel == 0
        || !zeileSchreiben(datenbank, QStringLiteral("tbZusätze"), QStringLiteral("ZusatzFeld"), schluessel,
                           Zusatzfelder(w), geladen, QStringLiteral("Der Wert der Zusatzspalte wurde"))) {
        datenbank.execute(QStringLiteral("INSERT INTO tbZusätze (Bedeutung, Beschriftung, Farbe, Spalte) "
                                         "VALUES (?, ?, ?, ?)"),
                          {w.Bedeutung, w.Beschriftung, w.Farbe, w.Spalte});
        // Read before the commit, directly after the INSERT it belongs to.
        ergebnis = qint32(datenbank.lastInsertId());
    }
    t.commit();
    return ergebnis;
}

bool ZusatzUnbenutzt(db::Database& datenbank, qint32 schluessel)
{
    // Any hit makes the scalar valid, so the result is negated; LIMIT 1 stops at the first room.
    // The key is passed twice, once for each column.
    return !datenbank
                .scalar(QStringLiteral("SELECT 1 FROM tbZimmernummern WHERE Zusatz1 = ? OR Zusatz2 = ? LIMIT 1"),
                        {schluessel, schluessel})
                .isValid();
}

bool ZusatzLoeschen(db::Database& datenbank, qint32 schluessel)
{
    // Does not look whether a room still uses the value; ZusatzUnbenutzt answers that and has to
    // be asked beforehand.
    return datenbank.execute(QStringLiteral("DELETE FROM tbZusätze WHERE ZusatzFeld = ?"), {schluessel}) > 0;
}

} // namespace kv
