/*
 * Saves an edited row without overwriting what another workstation stored meanwhile.
 * ZeilenstandLesen takes a snapshot of the row at load; at save time SeitdemGeaendert reads the
 * same columns again and lists the differences. Abgleichen crosses that list with the columns the
 * user changed and sorts them into write, keep and conflict. GegenGeladenSchreiben runs these
 * steps in order and ends in one UPDATE or a DbError. It opens no transaction itself, so the
 * caller must hold the write transaction around the whole call, or the row could change between
 * the comparison and the UPDATE.
 */
#include "platform/db/Zeilenstand.h"

#include "platform/db/Database.h"

namespace kv::db {

namespace {

// Wraps each column, so that a and b become "quote(a), quote(b)". The order of the columns is
// kept, because the values are later matched to them by index.
QString quoteListe(const QStringList& spalten)
{
    QStringList teile;
    for (const QString& s : spalten)
        teile << QStringLiteral("quote(%1)").arg(s);
    return teile.join(QStringLiteral(", "));
}

bool leer(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The amount a value stands for, if it is one.
std::optional<double> betrag(const QVariant& v)
{
    if (leer(v))
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// The amount of a value as ZeilenstandLesen keeps it (the engine's literal).
std::optional<double> betragAusLiteral(const QString& literal)
{
    // A NULL literal or a quoted text does not parse as a number and gives nullopt, so it never
    // equals an amount.
    bool ok = false;
    const double d = literal.toDouble(&ok);
    return ok ? std::optional<double>(d) : std::nullopt;
}

// Abgleichen turns Anders into a conflict and DortUnveraendert into a write; Gleich needs neither.
enum class Stand { Gleich, Anders, DortUnveraendert };

// An amount changed on both sides, against the value stored now (column i
// of the row): the same cents as the window's value, or the same cents as
// at the load (the other workstation wrote the amount back unchanged), or
// another amount.
Stand geldStand(const Row& r, int i, const Spaltenwert& w, const Zeilenstand& stand)
{
    // An empty input that means "keep" agrees with whatever is stored, so the stored value is not
    // looked at.
    if (w.NullBehaelt && leer(w.Bearbeitet))
        return Stand::Gleich;
    if (r.isNull(i))
        return leer(w.Bearbeitet) ? Stand::Gleich : Stand::Anders;
    const double jetzt = r.real(i);
    const std::optional<double> hier = betrag(w.Bearbeitet);
    if (hier.has_value() && money::equal(jetzt, hier.value()))
        return Stand::Gleich;
    // A column that is missing from the snapshot has index -1; value() then gives an empty text,
    // no amount, and the result is Anders. Example: loaded 0.3, stored now 0.1 + 0.2, window 0.5.
    // The literals differ but the cents do not, so the 0.5 may be written.
    const std::optional<double> geladen = betragAusLiteral(stand.Werte.value(int(stand.Spalten.indexOf(w.Spalte))));
    if (geladen.has_value() && money::equal(jetzt, geladen.value()))
        return Stand::DortUnveraendert;
    return Stand::Anders;
}

} // namespace

Zeilenstand ZeilenstandLesen(Database& d, const QString& tabelle, const QString& schluessel, const QVariant& id,
                             const QStringList& spalten)
{
    Zeilenstand z;
    z.Tabelle = tabelle;
    z.Schluessel = schluessel;
    z.ID = id;
    z.Spalten = spalten;
    // Without columns there is nothing to select. Werte stays empty, so gefunden() reports false
    // just as for a missing row.
    if (spalten.isEmpty())
        return z;
    d.forEachRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(quoteListe(spalten), tabelle, schluessel), {id},
                 [&](const Row& r) {
                     // Only the first row counts; a second one would make Werte longer than
                     // Spalten and break the match by index.
                     if (!z.Werte.isEmpty())
                         return;
                     for (int i = 0; i < spalten.size(); ++i)
                         z.Werte << r.text(i);
                 });
    return z;
}

std::optional<QStringList> SeitdemGeaendert(Database& d, const Zeilenstand& stand)
{
    if (!stand.gefunden())
        return std::nullopt;
    const Zeilenstand jetzt = ZeilenstandLesen(d, stand.Tabelle, stand.Schluessel, stand.ID, stand.Spalten);
    if (!jetzt.gefunden())
        return std::nullopt;
    QStringList geaendert;
    // Both snapshots were read with the same column list, so index i means the same column in
    // each. The literals also tell types apart: the number 1 and the text '1' differ.
    for (int i = 0; i < stand.Spalten.size(); ++i)
        if (jetzt.Werte.value(i) != stand.Werte.value(i))
            geaendert << stand.Spalten[i];
    return geaendert;
}

bool VomBenutzerGeaendert(const Spaltenwert& w)
{
    // An emptied value is a change only if something was shown at load, and no change at all where
    // empty means "keep".
    if (leer(w.Bearbeitet))
        return w.NullBehaelt ? false : !leer(w.Geladen);
    if (leer(w.Geladen))
        return true;
    if (w.Geld) {
        // If either side is no number, the amounts cannot be compared in cents and the plain
        // comparison below decides.
        const std::optional<double> vorher = betrag(w.Geladen), jetzt = betrag(w.Bearbeitet);
        if (vorher && jetzt)
            return !money::equal(*vorher, *jetzt);
    }
    return w.Geladen != w.Bearbeitet;
}

Abgleich Abgleichen(Database& d, const Zeilenstand& stand, const QStringList& seitdem,
                    const std::vector<Spaltenwert>& werte)
{
    Abgleich a;
    std::vector<const Spaltenwert*> beide;
    for (const Spaltenwert& w : werte) {
        const bool dort = seitdem.contains(w.Spalte);
        // A column the user left alone is never written. If it did not change there either, it
        // appears in none of the three lists.
        if (!VomBenutzerGeaendert(w)) {
            if (dort)
                a.Behalten << w.Spalte;
            continue;
        }
        if (dort)
            beide.push_back(&w);
        else
            a.Schreiben << w.Spalte;
    }
    if (beide.empty())
        return a;
    // Changed on both sides: equal values (as the engine would store the
    // window's one) are no conflict.
    // An amount is read as stored and compared in cents here; every other
    // column by the engine.
    QStringList teile;
    Params p;
    for (const Spaltenwert* w : beide) {
        // Amounts are selected as they are and take no parameter. The select list keeps the order
        // of beide, so result column i belongs to beide[i].
        if (w->Geld) {
            teile << w->Spalte;
            continue;
        }
        // IS also yields true or false for Null, where = would yield Null. COALESCE replaces an
        // empty input by the column itself, which makes the comparison true. BINARY keeps "Abc"
        // and "abc" apart whatever collation the column has.
        teile << (w->NullBehaelt ? QStringLiteral("%1 IS COALESCE(?, %1) COLLATE BINARY").arg(w->Spalte)
                                 : QStringLiteral("%1 IS ? COLLATE BINARY").arg(w->Spalte));
        p << w->Bearbeitet;
    }
    // The key comes last because its placeholder stands behind those of the select list.
    p << stand.ID;
    QList<Stand> befund;
    d.forEachRow(QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                     .arg(teile.join(QStringLiteral(", ")), stand.Tabelle, stand.Schluessel),
                 p, [&](const Row& r) {
                     if (!befund.isEmpty())
                         return;
                     for (int i = 0; i < int(beide.size()); ++i) {
                         const Spaltenwert& w = *beide[std::size_t(i)];
                         if (!w.Geld) {
                             befund << (r.integer(i) != 0 ? Stand::Gleich : Stand::Anders);
                             continue;
                         }
                         befund << geldStand(r, i, w, stand);
                     }
                 });
    for (int i = 0; i < int(beide.size()); ++i) {
        // If the query returned no row, befund is empty and each of these columns counts as a
        // conflict rather than being written blindly.
        const Stand s = befund.value(i, Stand::Anders);
        if (s == Stand::Anders)
            a.Konflikte << beide[std::size_t(i)]->Spalte;
        else if (s == Stand::DortUnveraendert)
            a.Schreiben << beide[std::size_t(i)]->Spalte;
    }
    return a;
}

QString KonfliktText(const QString& betreff, const QStringList& felder, const QString& weiter)
{
    // Two columns can share one label; it is then named once, at its first place.
    QStringList einmal;
    for (const QString& f : felder)
        if (!einmal.contains(f))
            einmal << f;
    return betreff
           + QStringLiteral(" inzwischen an einem anderen Arbeitsplatz geändert, und zwar in Feldern, die Sie hier "
                            "auch geändert haben: ")
           + einmal.join(QStringLiteral(", "))
           + QStringLiteral(".\nIhre Eingaben wurden nicht gespeichert und stehen weiter im Fenster. ") + weiter;
}

Abgleich GegenGeladenSchreiben(Database& d, const Zeilenstand& stand, const std::vector<Spaltenwert>& werte,
                               const std::function<QString(const QString&)>& feldname, const QString& betreff,
                               const QString& weiter, const QString& geloescht)
{
    // Both refusals below are thrown before the UPDATE, so a refused save leaves the row
    // untouched.
    const std::optional<QStringList> seitdem = SeitdemGeaendert(d, stand);
    if (!seitdem)
        throw DbError(ErrorKind::Other, geloescht, 0, 3167);
    const Abgleich ab = Abgleichen(d, stand, *seitdem, werte);
    if (!ab.Konflikte.isEmpty()) {
        QStringList felder;
        for (const QString& k : ab.Konflikte)
            felder << feldname(k);
        throw DbError(ErrorKind::Other, KonfliktText(betreff, felder, weiter), 0, 3197);
    }
    QStringList setzen;
    Params p;
    // Assignments and parameters grow in step, which keeps each placeholder with its value; the
    // key is appended after them.
    for (const Spaltenwert& w : werte) {
        if (!ab.Schreiben.contains(w.Spalte))
            continue;
        setzen << w.Spalte + QStringLiteral(" = ?");
        p << w.Bearbeitet;
    }
    // With nothing to write, an UPDATE with an empty SET list would be a syntax error.
    if (!setzen.isEmpty()) {
        p << stand.ID;
        d.execute(QStringLiteral("UPDATE %1 SET %2 WHERE %3 = ?")
                      .arg(stand.Tabelle, setzen.join(QStringLiteral(", ")), stand.Schluessel),
                  p);
    }
    return ab;
}

} // namespace kv::db
