/*
 * Changes tables, fields, indexes and links of the databases step by step and logs what each step
 * did. A step usually opens its file through oeffnen, which keeps it in DBAktuell, looks whether
 * the change is already there, makes it and writes its lines to Fortschritt(). Changes of several
 * parts run in a transaction, because a half-made one could pass for finished on the next run.
 * Methods with a handler let ProgrammEnde through and show other failures; FeldGroeeseErmitteln,
 * NeueTabelle and BestaetigungsNummernErgaenzen leave failures to the caller. ErfolgLos is set
 * here and not cleared, so it gathers failures across steps.
 */
#include "tabwandel/clsTabFelder.h"

#include "platform/db/LinkRouting.h"
#include "tabwandel/Tabwandel.h"

#include <QFileInfo>
#include <QSet>
#include <limits>

namespace kv::tabwandel {

namespace {

const QString kFehlerzeile = QStringLiteral("    Fehler .......................");

// "    Feld <name><text>", the log line of a field.
QString feldzeile(const QString& feld, const char* text)
{
    return QStringLiteral("    Feld ") + feld + QString::fromUtf8(text);
}

// A rename counts as done when the target name is taken or the source is
// gone.
bool umbenennungErledigt(db::Database& db, const QString& tabelle, const QString& quelle, const QString& ziel)
{
    // Either half is enough: an existing target means an earlier run got here, and without a
    // source there is nothing to rename.
    return db.fieldExists(tabelle, ziel) || !db.fieldExists(tabelle, quelle);
}

// Builds the definition of a new field. The size counts for Text only: 300 is cut to 255, and 0 or
// less gives kStandardTextgroesse. leereZeichen is used for Text and Memo and ignored for other
// types.
db::FieldDef feldDef(const QString& name, int intTyp, int groesse, bool leereZeichen,
                     const QVariant& vorgabe = QVariant())
{
    db::FieldDef f;
    f.name = name;
    f.type = db::FieldType(intTyp);
    f.defaultValue = vorgabe;
    if (intTyp == typ::Text) {
        f.size = groesse > 0 ? std::min(groesse, 255) : kStandardTextgroesse;
        f.allowZeroLength = leereZeichen;
    } else if (intTyp == typ::Memo) {
        f.allowZeroLength = leereZeichen;
    }
    return f;
}

// Turns a missing table into an error that names the table and the file, before a step asks for
// its fields.
void tabelleVerlangen(db::Database& db, const QString& tabelle)
{
    if (!db.tableExists(tabelle))
        throw db::DbError(db::ErrorKind::TableMissing,
                          QStringLiteral("Die Tabelle '%1' ist in der Datenbank '%2' nicht vorhanden.")
                              .arg(tabelle, QFileInfo(db.path()).fileName()));
}

QString dateischluessel(const QString& pfad)
{
    const QFileInfo f(pfad);
    // Resolves links and dot segments, but comes back empty for a file that does not exist; the
    // absolute path stands in then.
    const QString kanonisch = f.canonicalFilePath();
    return kanonisch.isEmpty() ? f.absoluteFilePath() : kanonisch;
}

bool dieselbeDatei(const QString& a, const QString& b)
{
    // Without the tests for empty, two unset paths would count as the same file.
    return !a.isEmpty() && !b.isEmpty() && dateischluessel(a) == dateischluessel(b);
}

// Lines written while a change is under way go out only when it is
// committed: a rolled back change logs nothing but its failure lines.
class Zeilenpuffer {
public:
    void zeile(const QString& z) { m_zeilen << z; }
    // To be called after the commit. When an exception ends the change first, the buffer is
    // destroyed with its lines unsent.
    void ausgeben()
    {
        for (const QString& z : std::as_const(m_zeilen))
            Fortschritt().zeile(z);
        m_zeilen.clear();
    }

private:
    QStringList m_zeilen;
};

// Every template without IDArtKategorie gets the smallest number from 1 up
// that no other template has (a 16-bit counter).
void FreieNummernVergeben(db::Database& db)
{
    QSet<qint64> belegt;
    db.forEachRow(QStringLiteral("SELECT IDArtKategorie FROM tbArtKategorie WHERE IDArtKategorie IS NOT NULL"), {},
                  [&](const db::Row& r) { belegt.insert(r.integer(0)); });
    QList<qint64> ohne;
    db.forEachRow(QStringLiteral("SELECT rowid FROM tbArtKategorie WHERE IDArtKategorie IS NULL ORDER BY rowid"), {},
                  [&](const db::Row& r) { ohne << r.integer(0); });
    // Example: 1, 2 and 4 are taken and three rows have none; they get 3, 5 and 6 in rowid order.
    // k never has to go back, since each number below it is taken.
    qint64 k = 1;
    for (const qint64 zeile : std::as_const(ohne)) {
        while (belegt.contains(k))
            ++k;
        if (k > std::numeric_limits<qint16>::max())
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Überlauf"), 0, 6);
        db.execute(QStringLiteral("UPDATE tbArtKategorie SET IDArtKategorie = ? WHERE rowid = ?"), {k, zeile});
        belegt.insert(k);
    }
}

} // namespace

bool IstBeispieldatenbank(const QString& strdb)
{
    // The file itself is compared first; the name test after it also takes a sample file that lies
    // elsewhere than PfadBeispiel, in any letter case.
    if (dieselbeDatei(strdb, Tw().PfadBeispiel))
        return true;
    return strdb.toLower().indexOf(QLatin1String("beispiel.mdb")) > 0;
}

// One hook for the whole program, set by assigning to the returned reference. It is called inside
// the open transaction of a change, so a hook that throws makes that change fail halfway. An empty
// one must not be called, hence the test before each call.
std::function<void(const char*)>& clsTabFelder::Haken()
{
    static std::function<void(const char*)> h;
    return h;
}

db::Database& clsTabFelder::oeffnen(const QString& strdb, const QString& strPasswort)
{
    // The old database is let go before the new one is opened, and DBAktuell stays empty if the
    // opening throws. The returned reference is for use only until DBAktuell is reset or the next
    // call.
    DBAktuell.reset();
    DBAktuell = db::Workspace::instance().openDatabase(strdb, strPasswort);
    return *DBAktuell;
}

void clsTabFelder::pfadzeile(const QString& strdb)
{
    Fortschritt().zeile(strdb);
}

void clsTabFelder::fehlerzeilen(const QString& zweite)
{
    Fortschritt().zeile(kFehlerzeile);
    Fortschritt().zeile(zweite);
}

// Called from a handler, where the current exception can still be read. The transaction of the
// failed step has already been unwound by then, so the database can be released at the end.
void clsTabFelder::aenderungMisslungen(const QString& strFeldName)
{
    const Fehler f = AktuellerFehler();
    ErfolgLos = true;
    FehlerMelden(f);
    fehlerzeilen(feldzeile(strFeldName, " konnte nicht geändert werden."));
    DBAktuell.reset();
}

// Adds a field unless one of that name exists; type and size of an existing field are not
// compared. The result is true after a failure as well, so a caller learns of one from ErfolgLos.
bool clsTabFelder::Anfuegen(const QString& strdb, const QString& strWelcheTab, const QString& strFeldName,
                            int intTyp, int intFeldgroesse, bool BoolLeereZeichenf, const QString& strPasswort,
                            const QVariant& vorgabe)
{
    try {
        db::Database& db = oeffnen(strdb, strPasswort);
        tabelleVerlangen(db, strWelcheTab);
        if (db.fieldExists(strWelcheTab, strFeldName)) {
            Fortschritt().zeile(feldzeile(strFeldName, " war schon vorhanden."));
        } else {
            db.addField(strWelcheTab, feldDef(strFeldName, intTyp, intFeldgroesse, BoolLeereZeichenf, vorgabe));
            Fortschritt().zeile(feldzeile(strFeldName, " wurde neu angelegt. "));
        }
        pfadzeile(strdb);
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        const Fehler f = AktuellerFehler();
        ErfolgLos = true;
        fehlerzeilen(feldzeile(strFeldName, " konnte nicht angelegt werden."));
        FehlerMelden(f);
    }
    return true;
}

// Turns a number field into a drawn key of type Long. A missing field is only logged: the result
// is still true and ErfolgLos is left alone.
bool clsTabFelder::GetUniqueAendern(const QString& strdb, const QString& strWelcheTab, const QString& strFeldName,
                                    const QString& strPasswort)
{
    try {
        db::Database& db = oeffnen(strdb, strPasswort);
        tabelleVerlangen(db, strWelcheTab);
        if (db.fieldExists(strWelcheTab, strFeldName)) {
            const db::FieldInfo fi = db.fieldInfo(strWelcheTab, strFeldName);
            // A drawn key is written once; later runs find it and change
            // nothing. A drawn key holds no Null: the rows without a number
            // get the smallest free ones first.
            if (!fi.autoIncrement) {
                db::FieldDef nd;
                nd.name = fi.name;
                nd.type = db::FieldType::Long;
                nd.autoIncrement = true;
                // Numbering and conversion belong together: if the conversion fails, the numbers
                // just given are taken back too.
                db::Transaction t(db);
                // Only this table and field have a routine that fills the gaps; another field is
                // converted with the values it has.
                if (strWelcheTab.compare(QLatin1String("tbArtKategorie"), Qt::CaseInsensitive) == 0
                    && fi.name.compare(QLatin1String("IDArtKategorie"), Qt::CaseInsensitive) == 0)
                    FreieNummernVergeben(db);
                db.changeField(strWelcheTab, fi.name, nd);
                t.commit();
            }
            Fortschritt().zeile(feldzeile(strFeldName, " wurde geändert. "));
        } else {
            Fortschritt().zeile(feldzeile(strFeldName, " konnte nicht geändert werden."));
        }
        pfadzeile(strdb);
        DBAktuell.reset();
        return true;
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        aenderungMisslungen(strFeldName);
        return false;
    }
}

// True only when this call did the rename. False means either that it was done before or that it
// failed, and ErfolgLos is set in the second case.
bool clsTabFelder::FeldNameAendern(const QString& strdb, const QString& strWelcheTab,
                                   const QString& strFeldNameQuelle, const QString& strFeldNameZiel,
                                   const QString& strPasswort)
{
    try {
        db::Database& db = oeffnen(strdb, strPasswort);
        tabelleVerlangen(db, strWelcheTab);
        const bool geaendert = !umbenennungErledigt(db, strWelcheTab, strFeldNameQuelle, strFeldNameZiel);
        if (geaendert)
            db.renameField(strWelcheTab, strFeldNameQuelle, strFeldNameZiel);
        Fortschritt().zeile(
            feldzeile(strFeldNameQuelle, geaendert ? " wurde geändert. " : " wurde bereits geändert."));
        pfadzeile(strdb);
        DBAktuell.reset();
        return geaendert;
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        aenderungMisslungen(strFeldNameQuelle);
        return false;
    }
}

// Makes a Memo field under the old name and keeps the old column under strFeldNameZiel. For a
// field A with target A1, A is renamed to A1, a new A is added and filled from A1. The column A1
// that stays behind is what tells later runs that the work is done.
bool clsTabFelder::FeldInMemoUmwandeln(const QString& strdb, const QString& strWelcheTab,
                                       const QString& strFeldNameQuelle, const QString& strFeldNameZiel,
                                       bool nummerieren)
{
    try {
        db::Database& db = oeffnen(strdb, Kennwort());
        tabelleVerlangen(db, strWelcheTab);
        if (umbenennungErledigt(db, strWelcheTab, strFeldNameQuelle, strFeldNameZiel)) {
            Fortschritt().zeile(feldzeile(strFeldNameQuelle, " wurde bereits geändert."));
            pfadzeile(strdb);
            DBAktuell.reset();
            return false;
        }
        Zeilenpuffer zeilen;
        {
            // If the rename alone were kept, the next run would find the target name, take the
            // change for done and never add the Memo field or copy the values.
            db::Transaction t(db);
            db.renameField(strWelcheTab, strFeldNameQuelle, strFeldNameZiel);
            zeilen.zeile(feldzeile(strFeldNameQuelle, " wurde geändert. "));
            zeilen.zeile(strdb);
            if (Haken())
                Haken()("umbenannt");
            // Empty texts are allowed here, so the plain copy below can take over each value, Null
            // and empty alike.
            db.addField(strWelcheTab, feldDef(strFeldNameQuelle, typ::Memo, 0, true));
            zeilen.zeile(feldzeile(strFeldNameQuelle, " wurde neu angelegt. "));
            zeilen.zeile(strdb);
            db.execute(QStringLiteral("UPDATE %1 SET %2 = %3")
                           .arg(db::quoteIdent(strWelcheTab), db::quoteIdent(strFeldNameQuelle),
                                db::quoteIdent(strFeldNameZiel)));
            // Numbered inside the same transaction, so running out of numbers also undoes the
            // rename and the copy.
            if (nummerieren)
                FreieNummernVergeben(db);
            t.commit();
        }
        zeilen.ausgeben();
        DBAktuell.reset();
        return true;
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        aenderungMisslungen(strFeldNameQuelle);
        return false;
    }
}

// Takes the table first and the database third, unlike the other methods. A field that is not
// there gives 0, and a missing table throws.
qint32 clsTabFelder::FeldGroeeseErmitteln(const QString& sTabelle, const QString& strNeuerName,
                                          const QString& strdb, const QString& strPasswort)
{
    db::Database& db = oeffnen(strdb, strPasswort);
    tabelleVerlangen(db, sTabelle);
    for (const db::FieldInfo& fi : db.fields(sTabelle))
        if (fi.name.compare(strNeuerName, Qt::CaseInsensitive) == 0) {
            DBAktuell.reset();
            return fi.size;
        }
    DBAktuell.reset();
    return 0;
}

// Rebuilds a field with a new size: the old column moves to strFeldName_Temp, a new one is made
// under the old name, then values and indexes move over. The old column is kept. The caller opens
// and closes the database and handles failures.
void clsTabFelder::FeldGroesseAendernWerk(db::Database& db, const QString& strWelcheTab,
                                          const QString& strFeldName, int Groesse_Neu,
                                          const QString& strFeldName_Temp, int Feldtyp)
{
    const QString pfad = db.path();
    Zeilenpuffer zeilen;
    {
        db::Transaction t(db);
        // The field under its temporary name (the rename counts as done when
        // the temporary name is taken or the field is gone, as a rename does).
        if (umbenennungErledigt(db, strWelcheTab, strFeldName, strFeldName_Temp)) {
            // When the old column already lies under the temporary name and the field itself is
            // missing, the work goes on from there: the field is made anew and filled.
            zeilen.zeile(feldzeile(strFeldName, " wurde bereits geändert."));
        } else {
            db.renameField(strWelcheTab, strFeldName, strFeldName_Temp);
            zeilen.zeile(feldzeile(strFeldName, " wurde geändert. "));
        }
        zeilen.zeile(pfad);
        if (Haken())
            Haken()("umbenannt");
        // Made anew under its name, without empty texts.
        if (db.fieldExists(strWelcheTab, strFeldName)) {
            zeilen.zeile(feldzeile(strFeldName, " war schon vorhanden."));
        } else {
            db.addField(strWelcheTab, feldDef(strFeldName, Feldtyp, Groesse_Neu, false));
            zeilen.zeile(feldzeile(strFeldName, " wurde neu angelegt. "));
        }
        zeilen.zeile(pfad);
        if (Haken())
            Haken()("angelegt");
        // The values; an empty text would be refused by the new field and
        // means no value: it becomes Null.
        const QString ziel = db::quoteIdent(strFeldName), quelle = db::quoteIdent(strFeldName_Temp);
        // Only text types are compared with the empty string: '' becomes Null and 'A' stays 'A',
        // while numbers and dates are copied directly.
        const bool text = Feldtyp == typ::Text || Feldtyp == typ::Memo;
        db.execute(QStringLiteral("UPDATE %1 SET %2 = %3 WHERE %4 IS NOT NULL ")
                       .arg(db::quoteIdent(strWelcheTab), ziel,
                            text ? QStringLiteral("NULLIF(%1, '')").arg(quelle) : quelle, quelle));
        // The indexes of the field follow its values.
        for (const db::IndexDef& ix : db.indexesOf(strWelcheTab)) {
            bool betroffen = false;
            // A copy of the whole definition, so name, uniqueness and the order of the fields
            // survive. An index over X and the temporary name becomes one over X and strFeldName.
            db::IndexDef neu = ix;
            for (QString& f : neu.fields)
                if (f.compare(strFeldName_Temp, Qt::CaseInsensitive) == 0) {
                    f = strFeldName;
                    betroffen = true;
                }
            if (!betroffen)
                continue;
            // Dropped first because the new index carries the same name.
            db.dropIndex(strWelcheTab, ix.name);
            db.addIndex(strWelcheTab, neu);
        }
        t.commit();
    }
    zeilen.ausgeben();
}

// Does nothing when the field already has the wanted size. The result is false in each case, so a
// failure shows only in ErfolgLos.
bool clsTabFelder::FeldGroesseAendern(const QString& strdb, const QString& strWelcheTab,
                                      const QString& strFeldName, int /*Groesse_Alt*/, int Groesse_Neu,
                                      const QString& strPasswort, const QString& strFeldName_Temp, int Feldtyp)
{
    try {
        if (FeldGroeeseErmitteln(strWelcheTab, strFeldName, strdb, strPasswort) == Groesse_Neu)
            return false;
        // The size query has released its database on return, so the file is opened again for the
        // change.
        db::Database& db = oeffnen(strdb, strPasswort);
        FeldGroesseAendernWerk(db, strWelcheTab, strFeldName, Groesse_Neu, strFeldName_Temp, Feldtyp);
        DBAktuell.reset();
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        aenderungMisslungen(strFeldName);
    }
    return false;
}

// Creates a table with one first field; further fields are added by other steps. The link is asked
// for even when the table already existed, which brings back a link that got lost. Failures of
// opening or creating pass to the caller.
bool clsTabFelder::NeueTabelle(const QString& strdb, const QString& strWelcheTab, const QString& strPasswort,
                               int intTyp, const QString& strFeldName, bool Autowert)
{
    db::Database& db = oeffnen(strdb, strPasswort);
    if (db.tableExists(strWelcheTab)) {
        Fortschritt().zeile(QStringLiteral("    Tabelle ") + strWelcheTab + QStringLiteral(" war schon vorhanden."));
        Fortschritt().zeile(feldzeile(strFeldName, " war schon vorhanden."));
    } else {
        db::TableDef t;
        t.name = strWelcheTab;
        db::FieldDef f = feldDef(strFeldName, intTyp, 0, false);
        // A drawn key is a Long whatever intTyp says.
        if (Autowert) {
            f.type = db::FieldType::Long;
            f.autoIncrement = true;
        }
        t.fields << f;
        db.createTable(t);
        Fortschritt().zeile(QStringLiteral("    Tabelle ") + strWelcheTab + QStringLiteral(" wurde neu angelegt."));
        Fortschritt().zeile(feldzeile(strFeldName, " wurde angefügt."));
    }
    // The sample database is a file of its own: its tables are never linked.
    if (!IstBeispieldatenbank(strdb))
        ConnectX(strWelcheTab, true, strdb);
    DBAktuell.reset();
    return true;
}

// Links a table of strZentPfad into the link database at PfadLokal. Neu adds a link; otherwise an
// existing one is pointed to the file, and a failure of that passes to the caller.
void clsTabFelder::ConnectX(const QString& Tabname, bool Neu, const QString& strZentPfad)
{
    if (strZentPfad.isEmpty())
        return;
    db::DatabasePtr link = db::Workspace::instance().openLinkDatabase(Tw().PfadLokal, Kennwort());
    // The role comes from the file: the central database's tables are
    // central links, every other file's main links.
    const db::LinkRole rolle =
        dieselbeDatei(strZentPfad, Tw().PfadZentral) ? db::LinkRole::Central : db::LinkRole::Main;
    if (!Neu) {
        link->relinkTable(Tabname, rolle, strZentPfad);
        Fortschritt().zeile(QStringLiteral("    Die Verknüpfung für die Tabelle ") + Tabname
                            + QStringLiteral(" wurde aktualisiert."));
        return;
    }
    try {
        link->addLink({Tabname, rolle, strZentPfad});
    } catch (const db::DbError& e) {
        // Only a name already taken counts as success; the closing line is then logged as for a
        // new link. Other database errors are shown and end the call here.
        if (e.kind() != db::ErrorKind::ObjectExists) {
            const Fehler f = AktuellerFehler();
            FehlerMelden(f, Programmname());
            ErfolgLos = true;
            fehlerzeilen(QStringLiteral("    ") + Tabname + QStringLiteral("  konnte nicht verknüpft werden."));
            return;
        }
        // An existing link (or local table) of that name stays as it is.
    }
    Fortschritt().zeile(QStringLiteral("    Tabelle ") + Tabname + QStringLiteral(" wurde neu verknüpft."));
}

// Creates an index over one or two fields; an empty Indexfeld2 means one. An index that already
// exists is logged and is no failure, judged by its name alone and not by its fields.
void clsTabFelder::CreateIndexX(const QString& strdb, const QString& Tabname, const QString& Indexname,
                                const QString& Indexfeld1, const QString& Indexfeld2, const QString& strPasswort,
                                bool Primaer, bool BUniQUE)
{
    const QString vorhanden = QStringLiteral("     Der Index  ") + Indexname + QStringLiteral(" für die Tabelle ")
                              + Tabname + QStringLiteral(" war schon vorhanden.");
    // Called in a handler: the error shown, then the two log lines.
    const auto misslungen = [&] {
        const Fehler f = AktuellerFehler();
        FehlerMelden(f);
        ErfolgLos = true;
        Fortschritt().zeile(QStringLiteral("     Fehler..................................."));
        Fortschritt().zeile(QStringLiteral("     Der Index  ") + Indexname + QStringLiteral(" für die Tabelle ")
                            + Tabname + QStringLiteral(" konnte nicht angelegt werden."));
    };
    try {
        db::Database& db = oeffnen(strdb, strPasswort);
        db::IndexDef ix;
        ix.name = Indexname;
        ix.fields << Indexfeld1;
        if (!Indexfeld2.isEmpty())
            ix.fields << Indexfeld2;
        ix.unique = BUniQUE;
        ix.primary = Primaer;
        // Thrown so that an index found here and one refused by addIndex end in the same handler
        // with the same log line.
        if (db.indexExists(Tabname, Indexname))
            throw db::DbError(db::ErrorKind::ObjectExists, Indexname, 0, 3284);
        // Covers the field changes and the index together: if addIndex fails on duplicates, the
        // fields are not left required without their key.
        db::Transaction t(db);
        // The fields of a primary key hold a value in every row.
        if (Primaer)
            for (const QString& feld : std::as_const(ix.fields)) {
                const db::FieldInfo fi = db.fieldInfo(Tabname, feld);
                // Nothing to change for a field that is already required or drawn.
                if (fi.required || fi.autoIncrement)
                    continue;
                // The other properties are copied from the existing field, so that required is the
                // one thing that changes. A size is passed on for Text only.
                db::FieldDef nd;
                nd.name = fi.name;
                nd.type = fi.type;
                nd.size = fi.type == db::FieldType::Text ? fi.size : 0;
                nd.allowZeroLength = fi.allowZeroLength;
                nd.required = true;
                nd.defaultValue = fi.defaultValue;
                db.changeField(Tabname, fi.name, nd);
            }
        db.addIndex(Tabname, ix);
        t.commit();
        Fortschritt().zeile(QStringLiteral("    Für die Tabelle ") + Tabname + QStringLiteral(" wurde der Index ")
                            + Indexname + QStringLiteral(" erstellt."));
    } catch (const db::DbError& e) {
        // Duplicate values are a failure too: the index is missing.
        if (e.kind() == db::ErrorKind::ObjectExists)
            Fortschritt().zeile(vorhanden);
        else
            misslungen();
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        misslungen();
    }
    // Reached after success and after a reported failure alike, so the file is not kept open
    // between steps.
    DBAktuell.reset();
}

// Copies ReNummer into BesZaehler for rows whose IST_Rechnung is neither Y nor R. Null has to be
// named separately, because a comparison with Null is not true in SQL and such rows would be left
// out.
void clsTabFelder::BestaetigungsNummernErgaenzen(const QString& strdb)
{
    db::Database& db = oeffnen(strdb, Kennwort());
    db.execute(QStringLiteral("UPDATE tbRechnungen SET BesZaehler = ReNummer "
                              "WHERE (IST_Rechnung <> 'Y' AND IST_Rechnung <> 'R') OR IST_Rechnung IS NULL"));
    DBAktuell.reset();
}

// Copies BemerkungPo1 over BemerkungPo in each row of the central database, Null included, so a
// later call replaces what was entered in BemerkungPo since. A failure is shown, but ErfolgLos is
// not touched.
void clsTabFelder::DatenKopieren()
{
    try {
        db::Database& db = oeffnen(Tw().PfadZentral, Kennwort());
        db.execute(QStringLiteral("UPDATE tbRePosten SET BemerkungPo = BemerkungPo1"));
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        FehlerMelden(AktuellerFehler());
    }
    DBAktuell.reset();
}

// The same kind of copy for the remarks of tbArtKategorie, followed by the numbering of rows
// without IDArtKategorie.
void clsTabFelder::DatenKopieren1()
{
    try {
        db::Database& db = oeffnen(Tw().PfadZentral, Kennwort());
        // Copy and numbering count as one change: when the free numbers run out, the copied
        // remarks are taken back too.
        db::Transaction t(db);
        db.execute(QStringLiteral("UPDATE tbArtKategorie SET Bem_ArtKategorie = Bem_ArtKategorie1"));
        FreieNummernVergeben(db);
        t.commit();
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        FehlerMelden(AktuellerFehler());
    }
    DBAktuell.reset();
}

} // namespace kv::tabwandel
