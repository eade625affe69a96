/*
 * Saves settings tabs without overwriting what other workstations have stored since the dialog
 * loaded. The caller keeps a loaded state, the rows as stored plus the values as shown, and passes
 * it back on saving. GegenGeladenAbgleichen then drops the fields to be kept as stored, throws on
 * a conflict, and leaves the rest for felderSchreiben. The texts make a comparison of their own,
 * block by block. Single rows, colours and texts also renew the loaded state, so that a second
 * save compares with the first. The workstation's own settings are written without comparison.
 */
#include "settings/Speichern.h"

#include "settings/Tabdaten.h"

#include "common/Einstellungswerte.h"
#include "platform/GermanFormat.h"
#include "schema/KalvoraSchema.h"

#include <algorithm>

namespace kv {

namespace {

// How a refused save of the settings dialog ends its message.
const QString kEinstellungenNeuOeffnen = QStringLiteral(
    "Schließen Sie die Einstellungen ohne zu speichern und öffnen Sie sie erneut, um den neuen Stand zu sehen.");

// Writes the given fields of the settings row `satz`, adding the row with
// only them when it is missing.
void felderSchreiben(db::Database& d, const QString& satz, const QMap<QString, QVariant>& felder)
{
    // Two parameter lists, because the row key comes last in the UPDATE and first in the INSERT.
    // For F2 and F3 these are SET F2 = ?, F3 = ? WHERE Satz = ? and (Satz, F2, F3) VALUES (?, ?,
    // ?).
    QStringList zuweisungen, spalten, platz;
    db::Params werte, neu{satz};
    // The keys go into the SQL text itself, so they must be column names fixed in the code; the
    // values are bound. An empty map would give an invalid statement, which is why callers whose
    // map may have shrunk test it first.
    for (auto it = felder.constBegin(); it != felder.constEnd(); ++it) {
        zuweisungen << it.key() + QStringLiteral(" = ?");
        werte << it.value();
        spalten << it.key();
        platz << QStringLiteral("?");
        neu << it.value();
    }
    werte << satz;
    if (d.execute(QStringLiteral("UPDATE tblParameter SET %1 WHERE Satz = ?").arg(zuweisungen.join(u", ")), werte)
        == 0)
        d.execute(QStringLiteral("INSERT INTO tblParameter (Satz, %1) VALUES (?, %2)")
                      .arg(spalten.join(u", "), platz.join(u", ")),
                  neu);
}

} // namespace

// With `felder` = 3 the state covers F1, F2 and F3; a later comparison cannot see changes in other
// columns.
db::Zeilenstand ParameterstandLesen(db::Database& d, const QString& satz, int felder)
{
    QStringList spalten;
    for (int i = 1; i <= felder; ++i)
        spalten << QStringLiteral("F%1").arg(i);
    return db::ZeilenstandLesen(d, QStringLiteral("tblParameter"), QStringLiteral("Satz"), satz, spalten);
}

// Changes `werte` in place and writes nothing to the database. After a normal return it holds what
// may be written; after a conflict it is unchanged. The comparison belongs in one transaction with
// the write that follows, as a save in between would go unnoticed.
void GegenGeladenAbgleichen(db::Database& d, const Zeilengezeigt& geladen, QMap<QString, QVariant>& werte,
                            const QHash<QString, QString>& namen, const QString& betreff, const QStringList& geld)
{
    std::optional<QStringList> seitdem = db::SeitdemGeaendert(d, geladen.Zeile);
    if (!geladen.Zeile.gefunden()) {
        // Missing when the window loaded it: a row added since holds
        // another workstation's values.
        const db::Zeilenstand jetzt = db::ZeilenstandLesen(d, geladen.Zeile.Tabelle, geladen.Zeile.Schluessel,
                                                           geladen.Zeile.ID, geladen.Zeile.Spalten);
        if (jetzt.gefunden()) {
            // Fields left NULL in the new row count as unchanged, so just the columns that were
            // filled take part.
            seitdem = QStringList();
            for (int i = 0; i < jetzt.Spalten.size(); ++i)
                if (jetzt.Werte.value(i) != QStringLiteral("NULL"))
                    *seitdem << jetzt.Spalten.at(i);
        }
    }
    if (!seitdem || seitdem->isEmpty())
        return;
    std::vector<db::Spaltenwert> liste;
    // A field outside the loaded columns is not compared and stays in `werte`, so it is written
    // whatever the row holds.
    for (auto it = werte.constBegin(); it != werte.constEnd(); ++it)
        if (geladen.Zeile.Spalten.contains(it.key()))
            liste.push_back({it.key(), geladen.Gezeigt.value(it.key()), it.value(), false, geld.contains(it.key())});
    const db::Abgleich a = db::Abgleichen(d, geladen.Zeile, *seitdem, liste);
    // A single conflict refuses the whole save. `namen` gives the box labels for the message; a
    // column without one appears under its own name.
    if (!a.Konflikte.isEmpty()) {
        QStringList felder;
        for (const QString& k : a.Konflikte)
            felder << namen.value(k, k);
        throw db::DbError(db::ErrorKind::Other, db::KonfliktText(betreff, felder, kEinstellungenNeuOeffnen), 0, 3197);
    }
    for (const QString& k : a.Behalten)
        werte.remove(k);
}

// Compares, writes and reads back one settings row in one transaction. `werte` must name at least
// one field, because its keys also form the SELECT list. `geladen` is replaced by the new row and
// the values shown, and the result holds the stored texts, with an invalid QVariant for NULL.
QMap<QString, QVariant> ZeileGegenGeladenSchreiben(db::Database& d, const QString& satz,
                                                   const QMap<QString, QVariant>& werte, Zeilengezeigt& geladen,
                                                   const QHash<QString, QString>& namen, const QString& betreff)
{
    db::Transaction t(d);
    QMap<QString, QVariant> schreiben = werte;
    GegenGeladenAbgleichen(d, geladen, schreiben, namen, betreff);
    // Only what the user changed against the loaded values; a missing row
    // is added with every field as shown.
    const bool da = d.scalar(QStringLiteral("SELECT 1 FROM tblParameter WHERE Satz = ?"), {satz}).isValid();
    for (auto it = schreiben.begin(); it != schreiben.end();) {
        if (da && !db::VomBenutzerGeaendert({it.key(), geladen.Gezeigt.value(it.key()), it.value()}))
            it = schreiben.erase(it);
        else
            ++it;
    }
    if (!schreiben.isEmpty())
        felderSchreiben(d, satz, schreiben);
    QMap<QString, QVariant> jetzt;
    const db::Zeilenstand zeile = db::ZeilenstandLesen(d, QStringLiteral("tblParameter"), QStringLiteral("Satz"), satz,
                                                       geladen.Zeile.Spalten);
    // QMap keys come sorted as text (F1, F10, F2). The same list forms the SELECT and names the
    // results by position, which keeps the two aligned.
    d.forEachRow(QStringLiteral("SELECT %1 FROM tblParameter WHERE Satz = ?").arg(werte.keys().join(u", ")), {satz},
                 [&](const db::Row& r) {
                     if (!jetzt.isEmpty())
                         return;
                     const QStringList k = werte.keys();
                     for (int i = 0; i < k.size(); ++i)
                         jetzt.insert(k.at(i), r.isNull(i) ? QVariant() : QVariant(r.text(i)));
                 });
    geladen = Zeilengezeigt{zeile, werte};
    t.commit();
    return jetzt;
}

// The shown values start empty. The caller has to fill them in the form RaeumeFelder and
// ErsterTagFelder give, because they are compared by field key.
Anzeigestand AnzeigestandLesen(db::Database& arbeit)
{
    return {{ParameterstandLesen(arbeit, QStringLiteral("Räumlichkeiten"), 1), {}},
            {ParameterstandLesen(arbeit, QStringLiteral("ErsterTag"), 1), {}}};
}

QMap<QString, QVariant> RaeumeFelder(const QString& anzahlZimmer)
{
    return {{QStringLiteral("F1"), anzahlZimmer}};
}

QMap<QString, QVariant> ErsterTagFelder(int ersterTag)
{
    return {{QStringLiteral("F1"), QString::number(ersterTag)}};
}

// Both comparisons run before the first write, so a conflict in the second row leaves the first
// unwritten. No transaction is opened and `geladen` is not renewed; both are up to the caller. A
// null `geladen` skips the comparison.
QString AnzeigeArbeitSchreiben(db::Database& arbeit, const QString& anzahlZimmer, int ersterTag,
                               const Anzeigestand* geladen)
{
    QMap<QString, QVariant> raeume = RaeumeFelder(anzahlZimmer), erster = ErsterTagFelder(ersterTag);
    if (geladen) {
        const QString betreff = QStringLiteral("Die Anzeige wurde");
        GegenGeladenAbgleichen(arbeit, geladen->Raeume, raeume, {{QStringLiteral("F1"), QStringLiteral("Anzahl")}},
                               betreff);
        GegenGeladenAbgleichen(arbeit, geladen->ErsterTag, erster,
                               {{QStringLiteral("F1"), QStringLiteral("Farbunterschied für den 1. Tag")}}, betreff);
    }
    if (!raeume.isEmpty())
        felderSchreiben(arbeit, QStringLiteral("Räumlichkeiten"), raeume);
    if (!erster.isEmpty())
        felderSchreiben(arbeit, QStringLiteral("ErsterTag"), erster);
    const QVariant jetzt =
        arbeit.scalar(QStringLiteral("SELECT F1 FROM tblParameter WHERE Satz = ?"), {QStringLiteral("Räumlichkeiten")});
    // Can differ from `anzahlZimmer` when the comparison kept a count stored by another
    // workstation; a missing row or NULL gives the caller's own count back.
    return jetzt.isValid() && !jetzt.isNull() ? jetzt.toString() : anzahlZimmer;
}

// The row 'Räumlichkeiten' exists in two databases: AnzeigeArbeitSchreiben keeps F1, the number of
// rooms, in the working one, while F2 and F3 go into the workstation's store here.
void AnzeigeArbeitsplatzSchreiben(db::Database& arbeitsplatz, const QString& darstellen, const QString& hoehe,
                                  const QString& tage, int wochentag)
{
    db::Transaction t(arbeitsplatz);
    felderSchreiben(arbeitsplatz, QStringLiteral("Räumlichkeiten"),
                    {{QStringLiteral("F2"), darstellen}, {QStringLiteral("F3"), hoehe}});
    felderSchreiben(arbeitsplatz, QStringLiteral("ZeitDarstellung"),
                    {{QStringLiteral("F1"), tage}, {QStringLiteral("F2"), QString::number(wochentag)}});
    t.commit();
}

// The limit itself stays: 12 deletes from room 13 up. Rows whose Gelöscht is not 0 are left in
// place.
void ReservierungenUeberZimmerLoeschen(db::Database& arbeit, int zimmer)
{
    arbeit.execute(QStringLiteral("DELETE FROM tblBelegung WHERE Zimmernummer > ? AND Gelöscht = 0"), {zimmer});
}

// The waiting position is the row with the highest Zimmernummer, whatever it is called; for an
// empty table the name is 'Vorläufig'.
QString WartepositionName(db::Database& arbeit)
{
    const db::Recordset rs = arbeit.openRecordset(
        QStringLiteral("SELECT NeueNummer FROM tbZimmernummern ORDER BY Zimmernummer DESC LIMIT 1"));
    if (rs.eof())
        return QStringLiteral("Vorläufig");
    return rs.field(0).toString();
}

// Keeps one row per room plus the waiting position as the last. Going from 5 rows to 6 rooms
// inserts 6 and 7, names row 5 '5' and gives row 7 the waiting name; going from 7 rows to 4 rooms
// deletes 7 and 6, and row 5 takes the name. The statements need the caller's transaction to
// succeed or fail together.
void ZimmerzeilenAnpassen(db::Database& arbeit, int anzahl)
{
    const QString name = WartepositionName(arbeit);
    const int zeilen = arbeit.scalar(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")).toInt();
    const int soll = anzahl + 1;
    if (zeilen <= soll) {
        // Tests each number instead of starting after the last row, so a gap in the numbering is
        // looked at as well.
        for (int k = 1; k <= soll; ++k) {
            if (arbeit.scalar(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern WHERE Zimmernummer = ?"), {k})
                    .toInt()
                > 0)
                continue;
            try {
                arbeit.execute(
                    QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                    {k, QString::number(k)});
            } catch (const db::DbError& e) {
                // A position whose number another room carries as its name.
                if (e.kind() != db::ErrorKind::DuplicateKey)
                    throw;
            }
        }
    } else {
        arbeit.execute(QStringLiteral("DELETE FROM tbZimmernummern WHERE Zimmernummer IN (SELECT Zimmernummer "
                                      "FROM tbZimmernummern ORDER BY Zimmernummer DESC LIMIT ?)"),
                       {zeilen - soll});
    }
    // The former waiting position becomes a room named by the former count.
    try {
        arbeit.execute(QStringLiteral("UPDATE tbZimmernummern SET NeueNummer = ? WHERE NeueNummer = ?"),
                       {QString::number(zeilen), name});
    } catch (const db::DbError& e) {
        if (e.kind() != db::ErrorKind::DuplicateKey)
            throw;
    }
    // Has to follow the rename above, which finds its row by this very name and would otherwise
    // hit the new waiting position too.
    arbeit.execute(QStringLiteral("UPDATE tbZimmernummern SET NeueNummer = ? WHERE Zimmernummer = (SELECT "
                                  "MAX(Zimmernummer) FROM tbZimmernummern)"),
                   {name});
}

// 'Doppel' becomes 6 letters and 9 blanks; a longer name loses everything after the 15th
// character.
QString Namensfeld(const QString& name)
{
    return name.left(15).leftJustified(15, u' ');
}

// Indexes 0 to 8 are the booking kinds, 9 and 10 the two night colours, stored as F1 to F11. A
// kind that is not shown gets no colour entry, so its stored colour stays, but its name is written
// as an empty text.
Farbfelder FarbfelderBerechnen(std::array<qint32, 11> farben, const std::array<bool, 9>& gezeigt,
                               const std::array<QString, 9>& namen)
{
    // The box at k keeps its colour and the others equal to it move down by one. Three shown boxes
    // with 100 end as 100, 99 and 98: k = 0 turns the other two to 99, then k = 1 turns the third
    // to 98.
    auto unterscheiden = [&](std::size_t k) {
        for (std::size_t j = 0; j <= 10; ++j) {
            if (j == k || farben[j] != farben[k])
                continue;
            // Black has no darker neighbour: the other box gets 1.
            farben[j] = farben[j] == 0 ? 1 : farben[j] - 1;
        }
    };
    Farbfelder f;
    for (std::size_t k = 0; k <= 8; ++k) {
        if (!gezeigt[k])
            continue;
        unterscheiden(k);
        f.Farben.insert(QStringLiteral("F%1").arg(k + 1), QString::number(farben[k]));
    }
    for (std::size_t k : {std::size_t(9), std::size_t(10)}) {
        unterscheiden(k);
        f.Farben.insert(QStringLiteral("F%1").arg(k + 1), QString::number(farben[k]));
    }
    for (std::size_t k = 0; k <= 8; ++k)
        f.Namen.insert(QStringLiteral("F%1").arg(k + 1), gezeigt[k] ? Namensfeld(namen[k]) : QString());
    f.Angepasst = farben;
    return f;
}

Farbenstand FarbenstandLesen(db::Database& arbeit)
{
    return {{ParameterstandLesen(arbeit, QStringLiteral("Farben"), 11), {}},
            {ParameterstandLesen(arbeit, QStringLiteral("Belegungsarten"), 9), {}}};
}

// With `geladen` null the computed fields are written without comparison. The returned colours are
// the ones to show from now on, whether adjusted here or taken over from the store.
std::array<qint32, 11> FarbenSchreiben(db::Database& arbeit, std::array<qint32, 11> farben,
                                       const std::array<bool, 9>& gezeigt, const std::array<QString, 9>& namen,
                                       Farbenstand* geladen)
{
    Farbfelder f = FarbfelderBerechnen(farben, gezeigt, namen);
    db::Transaction t(arbeit);
    if (geladen) {
        // The boxes by the kinds' names as the tab shows them.
        QHash<QString, QString> farbnamen, namensfelder;
        for (std::size_t k = 0; k <= 8; ++k) {
            const QString name = namen[k].trimmed().isEmpty() ? QStringLiteral("Belegungsart %1").arg(k + 1)
                                                               : namen[k].trimmed();
            farbnamen.insert(QStringLiteral("F%1").arg(k + 1), QStringLiteral("Farbe von '%1'").arg(name));
            namensfelder.insert(QStringLiteral("F%1").arg(k + 1), QStringLiteral("Bezeichnung von '%1'").arg(name));
        }
        // Replaces the label the loop has set for F1, so it must come after the loop.
        farbnamen.insert(QStringLiteral("F1"), QStringLiteral("Hintergrundfarbe"));
        farbnamen.insert(QStringLiteral("F10"), QStringLiteral("Nacht von Freitag auf Samstag"));
        farbnamen.insert(QStringLiteral("F11"), QStringLiteral("Nacht von Samstag auf Sonntag"));
        const QString betreff = QStringLiteral("Die Farben wurden");
        // Remembered because GegenGeladenAbgleichen removes kept colours from f.Farben; the keys
        // missing afterwards are the ones to read back, F10 going to index 9.
        const QStringList vorher = f.Farben.keys();
        GegenGeladenAbgleichen(arbeit, geladen->Farben, f.Farben, farbnamen, betreff);
        GegenGeladenAbgleichen(arbeit, geladen->Namen, f.Namen, namensfelder, betreff);
        // A kept colour is the one the tab and the plan show from now on.
        for (const QString& k : vorher) {
            if (f.Farben.contains(k))
                continue;
            const QVariant v = arbeit.scalar(QStringLiteral("SELECT %1 FROM tblParameter WHERE Satz = ?").arg(k),
                                             {QStringLiteral("Farben")});
            f.Angepasst[std::size_t(k.mid(1).toInt() - 1)] = qint32(Val(v.toString()));
        }
    }
    if (!f.Farben.isEmpty())
        felderSchreiben(arbeit, QStringLiteral("Farben"), f.Farben);
    if (!f.Namen.isEmpty())
        felderSchreiben(arbeit, QStringLiteral("Belegungsarten"), f.Namen);
    if (geladen) {
        // What was saved is what the next save compares with: the rows read
        // inside the transaction, the boxes as they show the saved colours.
        Farbenstand neu = FarbenstandLesen(arbeit);
        // Computed again, because kept colours may have changed Angepasst since the first run.
        const Farbfelder gezeigtJetzt = FarbfelderBerechnen(f.Angepasst, gezeigt, namen);
        neu.Farben.Gezeigt = gezeigtJetzt.Farben;
        neu.Namen.Gezeigt = gezeigtJetzt.Namen;
        *geladen = std::move(neu);
    }
    t.commit();
    return f.Angepasst;
}

// With `geladen`, a text is written only if the user changed it and the stored block has not
// changed since loading. Shown 'A', typed 'B' and now stored 'C' is a conflict; now stored 'B'
// needs no write. A text the user left alone never replaces another workstation's. An overlong
// text or a conflict throws before the first write.
void TexteSchreiben(db::Database& arbeit, const QMap<QString, QString>& texte, Textstand* geladen)
{
    // The label of each block's field on the texts tab.
    static const QMap<QString, QString> namen{
        {QStringLiteral("Absender1"), QStringLiteral("Absender")},
        {QStringLiteral("Absender2"), QStringLiteral("Absender")},
        {QStringLiteral("Absender3"), QStringLiteral("Absender")},
        {QStringLiteral("Absender5"), QStringLiteral("Absender")},
        {QStringLiteral("PLZ"), QStringLiteral("Absender")},
        {QStringLiteral("Bank"), QStringLiteral("Bankverbindung")},
        {QStringLiteral("FAX"), QStringLiteral("Fax")},
        {QStringLiteral("EMAIL"), QStringLiteral("E-Mail")},
        {QStringLiteral("DruckAnzahl"), QStringLiteral("Anz. Ausdrucke")},
        {QStringLiteral("Brieftext"), QStringLiteral("Rechnungstext unterhalb der Rechnung")}};
    // A text longer than the block holds is refused before anything is
    // written, naming the field as the tab labels it.
    const db::TableDef* tabelle = schema::findTable(schema::DbFile::Main, QStringLiteral("tblTexte"));
    for (const db::FieldDef& f : tabelle->fields) {
        if (f.name != QLatin1String("Inhalt"))
            continue;
        for (auto it = texte.constBegin(); it != texte.constEnd(); ++it)
            if (it.value().size() > f.size)
                throw db::DbError(db::ErrorKind::TextTooLong,
                                  QStringLiteral("Der Text ist zu lang für das Feld '%1' (höchstens %2 Zeichen).")
                                      .arg(namen.value(it.key(), it.key()))
                                      .arg(f.size));
    }
    db::Transaction t(arbeit);
    QMap<QString, QString> schreiben = texte;
    if (geladen) {
        // Against the blocks as the tab loaded them.
        const QMap<QString, QString> jetzt = TexteLesen(arbeit);
        QStringList konflikte;
        for (auto it = texte.constBegin(); it != texte.constEnd(); ++it) {
            const QString& k = it.key();
            const bool eigene = it.value() != geladen->Gezeigt.value(k);
            // A block that has appeared or vanished since loading counts as changed, even where
            // both lookups would give an empty text.
            const bool dort = jetzt.contains(k) != geladen->Gespeichert.contains(k)
                              || jetzt.value(k) != geladen->Gespeichert.value(k);
            if (!eigene || dort)
                schreiben.remove(k);
            const QString name = namen.value(k, k);
            if (eigene && dort && it.value() != jetzt.value(k) && !konflikte.contains(name))
                konflikte << name;
        }
        if (!konflikte.isEmpty())
            throw db::DbError(db::ErrorKind::Other,
                              db::KonfliktText(QStringLiteral("Die Texte wurden"), konflikte,
                                               kEinstellungenNeuOeffnen),
                              0, 3197);
    }
    // The updates below change existing rows only, so this block has to exist before them; it is
    // the one block that is added when missing.
    if (arbeit.scalar(QStringLiteral("SELECT COUNT(*) FROM tblTexte WHERE Textbaustein = ? COLLATE BINARY"),
                      {QStringLiteral("Steuernummer")})
            .toInt()
        == 0)
        arbeit.execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES (?, ?)"),
                       {QStringLiteral("Steuernummer"), texte.value(QStringLiteral("Steuernummer"))});
    for (auto it = schreiben.constBegin(); it != schreiben.constEnd(); ++it)
        arbeit.execute(QStringLiteral("UPDATE tblTexte SET Inhalt = ? WHERE Textbaustein = ? COLLATE BINARY"),
                       {it.value(), it.key()});
    // What was saved is what the next save compares with: read inside the
    // transaction.
    if (geladen)
        *geladen = Textstand{texte, TexteLesen(arbeit)};
    t.commit();
}

void MitAdresseSchreiben(db::Database& arbeitsplatz, bool mitAbsender)
{
    db::Transaction t(arbeitsplatz);
    // Stored the other way round: '0' stands for with the sender, '1' for without.
    felderSchreiben(arbeitsplatz, QStringLiteral("mitAdresse"),
                    {{QStringLiteral("F1"), mitAbsender ? QStringLiteral("0") : QStringLiteral("1")}});
    t.commit();
}

} // namespace kv
