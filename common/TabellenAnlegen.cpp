#include "common/TabellenAnlegen.h"
#include "common/Werkzeuge.h"

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "common/TabFelder.h"
#include "common/Verknuepfung.h"
#include "platform/Messages.h"
#include "platform/Settings.h"
#include "schema/KalvoraSchema.h"

#include <exception>

namespace kv {

namespace {

using schema::DbFile;

// Jet's field type codes as the routines pass them to clsTabFelder.
constexpr qint16 JaNein = 1;
constexpr qint16 Ganzzahl = 3;
constexpr qint16 LangeGanzzahl = 4;
constexpr qint16 DatumZeit = 8;
constexpr qint16 Text = 10;

// The file a routine changes: the sample database when asked for, else the
// routine's own file (value name of this instance in the settings store).
QString dateiWaehlen(bool beispiel, const QString& schluessel)
{
    PfadeGlobal.WelcherPfad = beispiel ? Prog().SchluesselBeispielPfad : schluessel;
    return PfadeGlobal.DBPfad();
}

void vorbereiten(clsTabFelder& felder, bool beispiel, const QString& schluessel)
{
    felder.strDB = dateiWaehlen(beispiel, schluessel);
    felder.strPasswort = Datenbankkennwort();
}

// The field as the schema definition gives it to a new database, so that an
// older file brought up here holds the same types as a new one. The type
// passed in holds only for a field the definition does not name.
void feldWaehlen(clsTabFelder& felder, schema::DbFile datei, const QString& tabelle, const QString& feld,
                 qint16 typ)
{
    felder.strWelcheTab = tabelle;
    felder.strNeuername = feld;
    felder.intTyp = typ;
    felder.intFeldgroesse = StandardTextgroesse;
    felder.boolLeereZeichen = true;
    felder.varVorgabe = QVariant();
    const db::TableDef* definition = schema::findTable(datei, tabelle);
    if (!definition)
        return;
    for (const db::FieldDef& f : definition->fields) {
        if (f.name.compare(feld, Qt::CaseInsensitive) != 0)
            continue;
        felder.intTyp = static_cast<qint16>(f.type);
        if (f.type == db::FieldType::Text) {
            felder.intFeldgroesse = static_cast<qint16>(f.size);
            felder.boolLeereZeichen = f.allowZeroLength;
        }
        felder.varVorgabe = f.defaultValue;
        return;
    }
}

// A text field that accepts the empty text.
db::FieldDef textfeld(const QString& name, int groesse)
{
    db::FieldDef f;
    f.name = name;
    f.type = db::FieldType::Text;
    f.size = groesse;
    f.allowZeroLength = true;
    return f;
}

bool feldAnfuegen(clsTabFelder& felder, schema::DbFile datei, const QString& tabelle, const QString& feld,
                  qint16 typ)
{
    feldWaehlen(felder, datei, tabelle, feld, typ);
    return felder.Anfuegen();
}

bool tabelleAnlegen(clsTabFelder& felder, const QString& tabelle, const QString& erstesFeld, qint16 typ)
{
    feldWaehlen(felder, schema::DbFile::Main, tabelle, erstesFeld, typ);
    return felder.NeueTabelle();
}

// After a failed step: True = try again, False = give up.
bool nochmalVersuchen()
{
    return MsgBox(QStringLiteral("Das Anfügen von Tabellenfeldern ist fehlgeschlagen."), MsgButtons::RetryCancel,
                  QStringLiteral("neue Tabellenfelder anlegen"))
        == MsgResult::Retry;
}

// Runs the steps of a routine on a fresh field object for the routine's file
// until they succeed; after a failed round the user chooses between trying
// again and giving up (false).
template <typename F>
bool wiederholen(bool beispiel, const QString& schluessel, F&& schritte)
{
    for (;;) {
        clsTabFelder felder;
        vorbereiten(felder, beispiel, schluessel);
        if (schritte(felder))
            return true;
        if (!nochmalVersuchen())
            return false;
    }
}

// A new table of the main database gets its link in the link database. The
// link goes to the main database by its role, also when the table was just
// made in the sample database: the link database serves the real data, and
// the run on the main database follows in the same load.
void verknuepfen(const QString& tabelle)
{
    // TabelleVorhanden points PfadLokalDB at the link database; in sample
    // mode the working database is the sample file and must stay so.
    const QString arbeitsdatenbank = Prog().PfadLokalDB;
    const bool vorhanden = TabelleVorhanden(tabelle);
    Prog().PfadLokalDB = arbeitsdatenbank;
    if (vorhanden)
        return;
    PfadeGlobal.WelcherPfad = Prog().SchluesselPfad;
    TabelleVerknuepfen(tabelle, true, PfadeGlobal.DBPfad(), db::LinkRole::Main);
}

// Runs a routine body; an error outside the field operations is shown and
// ends the routine.
template <typename F>
void geschuetzt(F&& rumpf)
{
    try {
        rumpf();
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
    }
}

} // namespace

void BlockbuchungAnlegen(bool Beispiel)
{
    geschuetzt([&] {
        clsTabFelder felder;
        vorbereiten(felder, Beispiel, Prog().SchluesselPfad);
        feldAnfuegen(felder, DbFile::Main, QStringLiteral("tbZimmernummern"), QStringLiteral("katBlockBuchung"), Text);

        const QString tabelle = QStringLiteral("tbBlockbuchung");
        const bool fertig = wiederholen(Beispiel, Prog().SchluesselPfad, [&](clsTabFelder& f) {
            return tabelleAnlegen(f, tabelle, QStringLiteral("IDBlockbuchung"), Ganzzahl)
                && feldAnfuegen(f, DbFile::Main, tabelle, QStringLiteral("IDBelegung"), Ganzzahl)
                && feldAnfuegen(f, DbFile::Main, tabelle, QStringLiteral("WannAngelegt"), DatumZeit)
                && feldAnfuegen(f, DbFile::Main, tabelle, QStringLiteral("BlVorname"), Text)
                && feldAnfuegen(f, DbFile::Main, tabelle, QStringLiteral("BlNachname"), Text)
                && feldAnfuegen(f, DbFile::Main, tabelle, QStringLiteral("Master"), JaNein);
        });
        if (fertig)
            verknuepfen(tabelle);
    });
}

void ZahlartFeldAnlegen(bool Beispiel)
{
    geschuetzt([&] {
        clsTabFelder felder;
        vorbereiten(felder, Beispiel, Prog().SchluesselZentral);
        feldAnfuegen(felder, DbFile::Central, QStringLiteral("tblBelegung"), QStringLiteral("Zahlart"), Text);
    });
}

void ParameterFelderAnlegen(bool Beispiel)
{
    geschuetzt([&] {
        wiederholen(Beispiel, Prog().SchluesselPfad, [](clsTabFelder& f) {
            for (int n = 24; n <= 28; ++n)
                if (!feldAnfuegen(f, DbFile::Main, QStringLiteral("tblParameter"), QStringLiteral("F%1").arg(n), Text))
                    return false;
            return true;
        });
    });
}

void KategorieTabelleAnlegen(bool Beispiel)
{
    geschuetzt([&] {
        const QString tabelle = QStringLiteral("tbKategorie");
        if (!wiederholen(Beispiel, Prog().SchluesselPfad, [&](clsTabFelder& f) {
                return tabelleAnlegen(f, tabelle, QStringLiteral("blKategorie"), Text);
            }))
            return;
        verknuepfen(tabelle);
        rufe(Fenster().BeispielBlockSicherung);
    });
}

void ZahlartTabelleAnlegen(bool Beispiel)
{
    geschuetzt([&] {
        const QString tabelle = QStringLiteral("tbZahlart");
        if (wiederholen(Beispiel, Prog().SchluesselPfad, [&](clsTabFelder& f) {
                return tabelleAnlegen(f, tabelle, QStringLiteral("Zahlarten"), Text);
            }))
            verknuepfen(tabelle);
    });
}

void BeispielBlockSicherung()
{
    try {
        db::DatabasePtr d = db::Workspace::instance().openDatabase(BeispielDBPfad(), databasePassword());
        if (!d->tableExists(QStringLiteral("tbKategorie")))
            return;
        if (!d->fieldExists(QStringLiteral("tbKategorie"), QStringLiteral("blKategorie")))
            d->addField(QStringLiteral("tbKategorie"), textfeld(QStringLiteral("blKategorie"), 50));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void BemerkAdrAnlegen()
{
    try {
        db::DatabasePtr d = db::Workspace::instance().openDatabase(BeispielDBPfad(), databasePassword());
        if (!d->fieldExists(QStringLiteral("Address"), QStringLiteral("BemerkAdr")))
            d->addField(QStringLiteral("Address"), textfeld(QStringLiteral("BemerkAdr"), 255));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

namespace {

// The single-field indexes the schema definition gives these fields of a
// central table, made where the file lacks them.
void indizesAnlegen(bool beispiel, const QString& tabelle, const QStringList& felder)
{
    geschuetzt([&] {
        const db::TableDef* definition = schema::findTable(DbFile::Central, tabelle);
        if (!definition)
            return;
        const QString pfad = dateiWaehlen(beispiel, Prog().SchluesselZentral);
        // Seen through the link connection that has the file attached: when
        // it lacks neither the table nor an index, it is not opened again.
        auto& ws = db::Workspace::instance();
        const auto da = [&](const QString& feld, const QString& index) {
            const std::optional<bool> r = ws.attachedHas(pfad, Datenbankkennwort(), tabelle, feld, index);
            return r && *r;
        };
        bool alleDa = true;
        for (const QString& feld : felder)
            for (const db::IndexDef& index : definition->indexes)
                if (index.fields == QStringList{feld} && !da(QString(), index.name))
                    alleDa = false;
        if (alleDa && da(QString(), QString()))
            return;
        const db::DatabasePtr datei = ws.openDatabase(pfad, Datenbankkennwort());
        if (!datei->tableExists(tabelle))
            return;
        for (const QString& feld : felder) {
            for (const db::IndexDef& index : definition->indexes) {
                if (index.fields != QStringList{feld} || datei->indexExists(tabelle, index.name))
                    continue;
                if (datei->fieldExists(tabelle, feld))
                    datei->addIndex(tabelle, index);
            }
        }
    });
}

} // namespace

void AdressIndizesAnlegen(bool Beispiel)
{
    indizesAnlegen(Beispiel, QStringLiteral("Address"),
                   {QStringLiteral("LastName"), QStringLiteral("FirstName"), QStringLiteral("Address"),
                    QStringLiteral("City")});
}

void BelegungIndizesAnlegen(bool Beispiel)
{
    // The reservation numbers, and the invoices' own numbers (the invoice
    // editor tests a typed one at every key).
    indizesAnlegen(Beispiel, QStringLiteral("tblBelegung"),
                   {QStringLiteral("BelegNummer"), QStringLiteral("BelegNummer_eigen")});
    indizesAnlegen(Beispiel, QStringLiteral("tbRechnungen"), {QStringLiteral("Renummer_eigen")});
}

bool FeiertagTabelleAnlegen(bool Beispiel)
{
    bool ergebnis = false;
    geschuetzt([&] {
        const QString tabelle = QStringLiteral("tbFeiertage");
        if (!wiederholen(Beispiel, Prog().SchluesselPfad, [&](clsTabFelder& f) {
                if (!tabelleAnlegen(f, tabelle, QStringLiteral("IDFeiertage"), LangeGanzzahl))
                    MsgBox(QStringLiteral("Die Tabelle 'tbFeiertage' konnte nicht angelegt werden."), MsgButtons::OK,
                           Prog().Programmtitel);
                return feldAnfuegen(f, DbFile::Main, tabelle, QStringLiteral("FTBezeichnung"), Text)
                    && feldAnfuegen(f, DbFile::Main, tabelle, QStringLiteral("FTDatum"), DatumZeit);
            }))
            return;
        verknuepfen(tabelle);
        ergebnis = true;
    });
    return ergebnis;
}

} // namespace kv
