/*
 * Moves one address between the table Address and the block of fields a window edits, and keeps
 * the country list and the regular-customer default beside it. For a guarded save the window takes
 * the stored row from AdressstandLesen, sets its Felder to what it showed and later passes both to
 * AdresseSchreiben, which then tells the user's changes from those of others. Adressspalten and
 * Adresswerte form one table by position: columns, values and placeholders must keep the same
 * order and number, with the two audit columns last. Writes to Address and the country list are
 * committed as their last step, so an exception leaves them undone.
 */
#include "addresses/Adressblock.h"

#include <QHash>
#include <vector>

#include "common/Einstellungswerte.h"
#include "common/Nachschlagen.h"
#include "common/Programm.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"

namespace kv {

namespace {

// A LIKE pattern (ESCAPE '\') for every text that begins with anfang; its
// % _ and \ stand for themselves.
QString anfangsmuster(const QString& anfang)
{
    QString m;
    m.reserve(anfang.size() + 2);
    for (const QChar c : anfang) {
        // For example a_b becomes a\_b%: the escaped underscore matches only itself, and just the
        // appended % is a wildcard.
        if (c == u'\\' || c == u'%' || c == u'_')
            m += u'\\';
        m += c;
    }
    return m + u'%';
}

// A value of adresse.doc: quoted when it holds what would end it.
QString dateiwert(const QString& v)
{
    return mergeValue(v);
}

} // namespace

std::optional<Adressfelder> AdresseLesen(qint32 id)
{
    // The LEFT JOINs keep an address that has no country or salutation row. The fields are read by
    // position below, so a new column belongs at the end of the list.
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT Address.ID, Address.Anrede, tbAnreden.Anrede, Address.FirstName, Address.LastName, "
                       "Address.OwnerID, Address.Address, Address.PostalCode, Address.CompanyName, "
                       "Address.Country, Address.IDLand, Address.BemerkAdr, Address.EMAIL, Address.City, "
                       "Address.Phone, Address.[Tele-Fax], tbLänder.Länder "
                       "FROM (Address LEFT JOIN tbLänder ON Address.IDLand = tbLänder.ID) "
                       "LEFT JOIN tbAnreden ON Address.IDAnrede = tbAnreden.IDAnrede WHERE Address.ID = ?"),
        {id});
    if (r.eof())
        return std::nullopt;
    Adressfelder f;
    f.Anrede = r.field(2).isNull() ? r.field(1).toString() : r.field(2).toString();
    f.Vorname = r.field(3).toString();
    f.Nachname = r.field(4).toString();
    // The Null test comes first, so that a missing OwnerID is not taken for the 0 of a regular
    // customer.
    f.Stammkunde = !r.field(5).isNull() && r.field(5).toLongLong() == 0;
    f.Strasse = r.field(6).toString();
    f.PLZ = r.field(7).toString();
    f.Firma = r.field(8).toString();
    // IDLand stays empty when the country comes from the address's own text; a later save then
    // looks that name up in Adresswerte.
    if (r.field(10).isNull()) {
        f.Land = r.field(9).toString();
    } else {
        f.Land = r.field(16).toString();
        f.IDLand = QString::number(r.field(10).toLongLong());
    }
    f.Bemerkung = r.field(11).toString();
    f.Email = r.field(12).toString();
    f.Ort = r.field(13).toString();
    f.Telefon = r.field(14).toString();
    f.Fax = r.field(15).toString();
    return f;
}

Namenstreffer NachnameSuchen(const QString& anfang)
{
    Namenstreffer t;
    // An empty text would turn into the pattern % and find the first address that has a last name.
    if (anfang.isEmpty())
        return t;
    // The range keeps the search on the last-name index; the LIKE makes it
    // exact. The collation orders every text that begins with `anfang`
    // between `anfang` and `anfang` followed by U+FFFF.
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT ID, LastName FROM Address WHERE LastName >= ? AND LastName < ? "
                       "AND LastName LIKE ? ESCAPE '\\' ORDER BY LastName, ID LIMIT 1"),
        {anfang, anfang + QChar(0xFFFF), anfangsmuster(anfang)});
    if (!r.eof()) {
        t.ID = qint32(r.field(0).toLongLong());
        t.Nachname = r.field(1).toString();
    }
    return t;
}

namespace {

// The block's columns in Address with their labels in the address block.
const QStringList& Adressspalten()
{
    // Adresswerte binds its values in this order. WerGeändert and WannGeändert must stay the last
    // two, because the comparisons leave them out by taking size() - 2.
    static const QStringList felder = {
        QStringLiteral("LastName"),     QStringLiteral("FirstName"),   QStringLiteral("Phone"),
        QStringLiteral("[Tele-Fax]"),   QStringLiteral("Address"),     QStringLiteral("PostalCode"),
        QStringLiteral("City"),         QStringLiteral("Country"),     QStringLiteral("IDLand"),
        QStringLiteral("BemerkAdr"),    QStringLiteral("EMAIL"),       QStringLiteral("Anrede"),
        QStringLiteral("CompanyName"),  QStringLiteral("OwnerID"),     QStringLiteral("WerGeändert"),
        QStringLiteral("WannGeändert")};
    return felder;
}

// The label under which a conflict message names a column. Country and IDLand both appear as
// "Land", since the user sees one country field; a column without a label keeps its own name.
QString Adressfeldname(const QString& spalte)
{
    static const QHash<QString, QString> namen{
        {QStringLiteral("LastName"), QStringLiteral("Name")},
        {QStringLiteral("FirstName"), QStringLiteral("Vorname")},
        {QStringLiteral("Phone"), QStringLiteral("Telefon")},
        {QStringLiteral("[Tele-Fax]"), QStringLiteral("FAX")},
        {QStringLiteral("Address"), QStringLiteral("Straße")},
        {QStringLiteral("PostalCode"), QStringLiteral("PLZ")},
        {QStringLiteral("City"), QStringLiteral("Ort")},
        {QStringLiteral("Country"), QStringLiteral("Land")},
        {QStringLiteral("IDLand"), QStringLiteral("Land")},
        {QStringLiteral("BemerkAdr"), QStringLiteral("Adressbemerkung")},
        {QStringLiteral("EMAIL"), QStringLiteral("eMail")},
        {QStringLiteral("Anrede"), QStringLiteral("Anrede")},
        {QStringLiteral("CompanyName"), QStringLiteral("2. Namenszeile")},
        {QStringLiteral("OwnerID"), QStringLiteral("Stammkunde")},
    };
    return namen.value(spalte, spalte);
}

// The values the block writes, in the order of Adressspalten().
db::Params Adresswerte(const Adressfelder& f, const QString& wer, const QDate& heute)
{
    // Stays invalid, and so is stored as Null, when neither the number nor the country's name
    // leads to an ID.
    QVariant idLand;
    if (!f.IDLand.trimmed().isEmpty()) {
        bool ok = false;
        // The text " 12 " gives 12; a text that is no whole number falls through to the lookup by
        // name, just as an empty one does.
        const qint32 n = f.IDLand.trimmed().toInt(&ok);
        if (ok)
            idLand = n;
    }
    if (!idLand.isValid()) {
        const qint32 n = LandIDVonName(f.Land);
        if (n != 0)
            idLand = n;
    }
    const QVariant tag = heute;   // the day, no time
    // Sixteen values for the sixteen columns. The regular customer is stored the other way round:
    // true gives OwnerID 0, false gives 1, matching the test in AdresseLesen.
    return {f.Nachname, f.Vorname, f.Telefon, f.Fax, f.Strasse, f.PLZ, f.Ort, f.Land,
            idLand, f.Bemerkung, f.Email, f.Anrede, f.Firma, f.Stammkunde ? 0 : 1,
            wer.left(255), tag};
}

} // namespace

Adressstand AdressstandLesen(qint32 id)
{
    Adressstand s;
    s.ID = id;
    // Without the two audit columns fourteen of the sixteen remain, the same ones that
    // AdresseSchreiben puts into its comparison.
    s.Zeile = db::ZeilenstandLesen(Arbeitsdatenbank(), QStringLiteral("Address"), QStringLiteral("ID"), id,
                                   Adressspalten().mid(0, Adressspalten().size() - 2));
    return s;
}

// Takes one of three ways: id 0 inserts; a loaded state with the same id and a found row is
// compared with what others have stored since; any other call compares the block with the stored
// row directly. All three end in the same commit, and every throw comes before it.
qint32 AdresseSchreiben(qint32 id, const Adressfelder& f, const QString& wer, const QDate& heute,
                        const Adressstand* geladen)
{
    db::Database& d = Arbeitsdatenbank();
    // Only the address's file is locked (the country rows are only read).
    db::Transaction t(d, {QStringLiteral("Address")});
    const db::Params werte = Adresswerte(f, wer, heute);
    const QStringList& felder = Adressspalten();
    const QString spalten = felder.join(QStringLiteral(", "));
    qint32 geschrieben = id;
    if (id == 0) {
        db::Params neu = werte;
        // Fills the last two of the eighteen placeholders, WerErstellt and WannErstellt. The
        // creator's name is cut to 50 characters, while the changing user's may have 255.
        neu << wer.left(50) << heute;
        d.execute(QStringLiteral("INSERT INTO Address (") + spalten
                      + QStringLiteral(", WerErstellt, WannErstellt) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?, ?, ?)"),
                  neu);
        // Read directly after the INSERT, before another one on this connection can replace the
        // number.
        geschrieben = qint32(d.lastInsertId());
    } else if (geladen && geladen->ID == id && geladen->Zeile.gefunden()) {
        // Against the address as the window loaded it: only what the user
        // changed is written; the audit columns go with it.
        const std::optional<QStringList> seitdem = db::SeitdemGeaendert(d, geladen->Zeile);
        // No result ends the save, as there is no row to write to; an empty list is a valid result
        // and lets it go on.
        if (!seitdem)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
        // The loaded fields go through the same conversion as the new ones, so that only real
        // edits differ. An IDLand found by name, for example, comes out alike on both sides if the
        // user left the country alone. The name and date passed here only fill the audit places,
        // which the loop below skips.
        const db::Params vorher = Adresswerte(geladen->Felder, wer, heute);
        std::vector<db::Spaltenwert> liste;
        for (int i = 0; i < felder.size() - 2; ++i)
            liste.push_back({felder.at(i), vorher.at(i), werte.at(i), false});
        const db::Abgleich a = db::Abgleichen(d, geladen->Zeile, *seitdem, liste);
        // One conflict stops the whole save, even if other columns could be written, so the
        // address never ends up half saved.
        if (!a.Konflikte.isEmpty()) {
            QStringList namen;
            for (const QString& k : a.Konflikte)
                namen << Adressfeldname(k);
            throw db::DbError(db::ErrorKind::Other,
                              db::KonfliktText(QStringLiteral("Die Adresse wurde"), namen,
                                               QStringLiteral("Schließen Sie das Fenster ohne zu speichern und "
                                                              "öffnen Sie es erneut, um den neuen Stand zu sehen.")),
                              0, kAndersGeaendert);
        }
        // Without a change by the user there is no UPDATE at all, and the audit columns keep their
        // old values.
        if (!a.Schreiben.isEmpty()) {
            QStringList setzen;
            db::Params neu;
            for (int i = 0; i < felder.size(); ++i) {
                // The audit columns pass this test unasked. If only the town was changed, the
                // statement sets City, WerGeändert and WannGeändert and binds four values, the ID
                // last.
                if (i < felder.size() - 2 && !a.Schreiben.contains(felder.at(i)))
                    continue;
                setzen << felder.at(i) + QStringLiteral(" = ?");
                neu << werte.at(i);
            }
            neu << id;
            d.execute(QStringLiteral("UPDATE Address SET %1 WHERE ID = ?").arg(setzen.join(QStringLiteral(", "))),
                      neu);
        }
    } else {
        // Only the columns whose stored value differs are written: a row
        // that already holds every value (the same address saved again by
        // the same user on the same day) is left untouched, and a save that
        // changes the audit columns alone leaves the name and place indexes
        // as they are. Texts compare exactly here, so a change of letter
        // case is written.
        static const QString vergleich = [] {
            QStringList gleich;
            // IS also gives 1 for two Nulls, where = would give Null and the column would look
            // changed each time. The results stand in the order of the columns, so result i
            // belongs to column i.
            for (const QString& feld : Adressspalten())
                gleich << feld + QStringLiteral(" IS ? COLLATE BINARY");
            return QStringLiteral("SELECT %1 FROM Address WHERE ID = ?").arg(gleich.join(QStringLiteral(", ")));
        }();
        db::Params p = werte;
        p << id;
        bool gefunden = false;
        QStringList setzen;
        db::Params neu;
        d.forEachRow(vergleich, p, [&](const db::Row& r) {
            gefunden = true;
            for (int i = 0; i < felder.size(); ++i) {
                // Nonzero means that the stored value equals the new one, so the column is left
                // out of the UPDATE.
                if (r.integer(i) != 0)
                    continue;
                setzen << felder.at(i) + QStringLiteral(" = ?");
                neu << werte.at(i);
            }
        });
        // An empty list of columns alone could mean an unchanged row as well as a deleted one; the
        // flag tells them apart.
        if (!gefunden)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
        if (!setzen.isEmpty()) {
            neu << id;
            d.execute(QStringLiteral("UPDATE Address SET %1 WHERE ID = ?").arg(setzen.join(QStringLiteral(", "))), neu);
        }
    }
    t.commit();
    return geschrieben;
}

void AdresseEntfernen(qint32 id)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    d.execute(QStringLiteral("DELETE FROM Address WHERE ID = ?"), {id});
    t.commit();
}

QString Adressdateizeile(const Adressfelder& f)
{
    // The values stand in the order of the names in the header below, and a reader can match them
    // only by position, so both lists must change together.
    const QStringList werte = {dateiwert(f.Nachname), dateiwert(f.Vorname), dateiwert(f.Telefon),
                               dateiwert(f.Fax),      dateiwert(f.Strasse), dateiwert(f.PLZ),
                               dateiwert(f.Ort),      dateiwert(f.Land),    mergeQuoted(f.Bemerkung),
                               dateiwert(f.Email),    dateiwert(f.Anrede),  dateiwert(f.Firma)};
    return mergeOneLine(QStringLiteral("Name;Vorname;Telefon;Fax;Strasse;PLZ;Ort;Land;Bemerkungen;Email;Anrede;Firma"),
                        werte.join(u';'));
}

bool StammkundenVorgabe()
{
    const auto z = ParameterZeile(Arbeitsdatenbank(), QStringLiteral("Stammkunden"));
    // Only a missing row counts as yes by itself; an existing row needs exactly "Ja", so an empty
    // F1 gives false.
    return !z || z->field(QStringLiteral("F1")).toString() == QLatin1String("Ja");
}

void StammkundenVorgabeSpeichern(bool ja)
{
    // One transaction of its own inside ParameterZeileSchreiben.
    ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("Stammkunden"),
                            {ja ? QStringLiteral("Ja") : QStringLiteral("Nein")});
    // Set after the write, so that a failure leaves the running program with the value that is
    // still stored.
    Prog().StammkundenAktiv = ja;
}

qint32 LandHinzufuegen(const QString& name)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    d.execute(QStringLiteral("INSERT INTO tbLänder (Länder) VALUES (?)"), {name});
    const qint32 id = qint32(d.lastInsertId());
    t.commit();
    return id;
}

QString LandName(qint32 id)
{
    return Arbeitsdatenbank().scalar(QStringLiteral("SELECT Länder FROM tbLänder WHERE ID = ?"), {id}).toString();
}

bool LandInGebrauch(qint32 id, const QString& name)
{
    db::Database& d = Arbeitsdatenbank();
    // LIMIT 1 ends the search at the first address; whether a row came back is all that counts,
    // not its ID.
    if (d.scalar(QStringLiteral("SELECT ID FROM Address WHERE IDLand = ? LIMIT 1"), {id}).isValid())
        return true;
    // An empty name would match every address whose Country is an empty text and make the country
    // look used.
    if (name.isEmpty())
        return false;
    // Text columns compare in the collation DE: letter case ignored.
    if (d.scalar(QStringLiteral("SELECT ID FROM Address WHERE Country = ? LIMIT 1"), {name}).isValid())
        return true;
    // Further guests are tested by the country's name alone, so a caller that passes no name
    // leaves them out of the test.
    return d.scalar(QStringLiteral("SELECT ID_Gast FROM WeitereGäste WHERE Land = ? LIMIT 1"), {name}).isValid();
}

// Does not test whether the country is still used; the caller asks LandInGebrauch first. An ID
// without a row deletes nothing.
void LandEntfernen(qint32 id)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    d.execute(QStringLiteral("DELETE FROM tbLänder WHERE ID = ?"), {id});
    t.commit();
}

QString NameDesUsers()
{
    return loginName();
}

} // namespace kv
