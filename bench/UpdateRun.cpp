// The update tool's whole run as "KeinWord" starts it (the window offscreen,
// no Word step, the result message answered) on a copy of the ten-year set
// made old, as a file of an older version looks to the update: the short
// text Kürzel Text(50), the block-booking keys Integer, the remarks of the
// items and article templates Text(255) without their "1" fields, every
// payment without its reservation, the indexes the step lists create and the
// definition's other non-unique indexes dropped, the salutations as text and
// no IDAnrede. Every run gets a fresh copy (made old untimed); the time runs
// from the start words to the answered result message.
#include "bench/Bench.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"
#include "tabwandel/Schrittlisten.h"
#include "tabwandel/Tabwandel.h"
#include "tabwandel/frmHaupt.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;
using kv::tabwandel::Datei;
using kv::tabwandel::Schrittdaten;

namespace {

constexpr int kUpdateRunRuns = 3;

const char* const kDateien[] = {"Zentral.mdb", "Kalvora.mdb", "Lokal.mdb", "Beispiel.mdb"};
const QString kErfolg = QStringLiteral("Alle Tabellen und Felder wurden angelegt.");

// Acknowledges every message and keeps its text; the run must show the one
// result message and nothing else.
class UpdateAnswerer : public Answerer {
public:
    MsgResult message(const Prompt& p) override
    {
        texte << p.text;
        return p.style.buttons == MsgButtons::YesNo ? MsgResult::No : MsgResult::OK;
    }
    std::optional<QString> input(const Prompt& p) override { unexpected(p); }
    std::optional<QString> file(const Prompt& p) override { unexpected(p); }
    std::optional<std::uint32_t> colour(const Prompt& p) override { unexpected(p); }
    bool printer(const Prompt& p, QPrinter&) override { unexpected(p); }
    int dialog(const Prompt& p, QDialog&) override { unexpected(p); }

    QStringList texte;

private:
    [[noreturn]] static void unexpected(const Prompt& p)
    {
        throw UnexpectedPrompt("Prompt in the update run: " + p.text.toStdString());
    }
};

void indexWeg(Database& d, const QString& tabelle, const QString& index)
{
    if (d.tableExists(tabelle) && d.indexExists(tabelle, index))
        d.dropIndex(tabelle, index);
}

// The indexes a file's steps create, and the definition's non-unique ones
// that the run adds after the list (for the sample file not those the
// central list names, which its own list leaves out).
void indizesWeg(Database& d, Datei datei, schema::DbFile art)
{
    QSet<QString> zentralBenannt;
    const auto& liste = datei == Datei::Beispiel ? tabwandel::BeispielSchritte() : tabwandel::ZentraleSchritte();
    for (const Schrittdaten& st : liste)
        if (st.art == tabwandel::Art::CreateIndexX && st.datei == datei)
            indexWeg(d, QString::fromUtf8(st.tabelle), QString::fromUtf8(st.feld));
    if (datei == Datei::Beispiel)
        for (const Schrittdaten& st : tabwandel::ZentraleSchritte())
            if (st.art == tabwandel::Art::CreateIndexX)
                zentralBenannt.insert(QString::fromUtf8(st.tabelle).toLower() + u'.'
                                      + QString::fromUtf8(st.feld).toLower());
    for (const TableDef& t : schema::tables(art))
        for (const IndexDef& ix : t.indexes)
            if (!ix.unique && !ix.primary && !zentralBenannt.contains(t.name.toLower() + u'.' + ix.name.toLower()))
                indexWeg(d, t.name, ix.name);
}

// A field back to its old type (and text size), its values kept.
void feldAlt(Database& d, const QString& tabelle, const QString& feld, FieldType typ, int groesse)
{
    if (!d.tableExists(tabelle) || !d.fieldExists(tabelle, feld))
        return;
    const FieldInfo fi = d.fieldInfo(tabelle, feld);
    FieldDef alt;
    alt.name = fi.name;
    alt.type = typ;
    alt.size = groesse;
    alt.allowZeroLength = fi.allowZeroLength;
    d.changeField(tabelle, fi.name, alt);
}

// The Memo remark gone, the Text(255) field under its old name again.
void bemerkungAlt(Database& d, const QString& tabelle, const QString& feld)
{
    const QString text = feld + u'1';
    if (!d.tableExists(tabelle) || !d.fieldExists(tabelle, text))
        return;
    Transaction t(d);
    if (d.fieldExists(tabelle, feld))
        d.dropField(tabelle, feld);
    d.renameField(tabelle, text, feld);
    t.commit();
}

void dateiAlt(Database& d, Datei datei, schema::DbFile art)
{
    indizesWeg(d, datei, art);
    feldAlt(d, QStringLiteral("tblBelegung"), QStringLiteral("Kürzel"), FieldType::Text, 50);
    bemerkungAlt(d, QStringLiteral("tbRePosten"), QStringLiteral("BemerkungPo"));
    bemerkungAlt(d, QStringLiteral("tbArtKategorie"), QStringLiteral("Bem_ArtKategorie"));
    // The sample list leaves the block-booking keys as they are.
    if (datei == Datei::Haupt) {
        feldAlt(d, QStringLiteral("tbBlockbuchung"), QStringLiteral("IDBlockbuchung"), FieldType::Integer, 0);
        feldAlt(d, QStringLiteral("tbBlockbuchung"), QStringLiteral("IDBelegung"), FieldType::Integer, 0);
    }
    if (d.tableExists(QStringLiteral("tbZahlung")))
        d.execute(QStringLiteral("UPDATE tbZahlung SET IdBelegung = NULL"));
    if (d.tableExists(QStringLiteral("Address")) && d.fieldExists(QStringLiteral("Address"), QStringLiteral("IDAnrede")))
        d.execute(QStringLiteral("UPDATE Address SET IDAnrede = NULL"));
}

QList<Figure> updateRunFigures(const QString& dir)
{
    Workspace::instance().closeAll();
    Figure f{QStringLiteral("update 10 years: the whole run as \"KeinWord\" starts it, on the set made old"), {}};
    double altMachen = 0;
    for (int lauf = 0; lauf < kUpdateRunRuns; ++lauf) {
        QTemporaryDir kopie;
        QElapsedTimer vorbereitung;
        vorbereitung.start();
        makeOldCopy(dir, kopie.path());
        altMachen += double(vorbereitung.elapsed()) / kUpdateRunRuns;
        const QDir k(kopie.path());

        UpdateAnswerer antworten;
        Answerer* vorher = setAnswerer(&antworten);
        struct Zurueck {
            Answerer* a;
            ~Zurueck() { setAnswerer(a); }
        } zurueck{vorher};
        tabwandel::Tw() = tabwandel::Zustand{};
        tabwandel::Tw().aufruf = tabwandel::BefehlszeileLesen(QStringLiteral("KeinWord"));
        tabwandel::Tw().PfadZentral = k.filePath(QStringLiteral("Zentral.mdb"));
        tabwandel::Tw().PfadHaupt = k.filePath(QStringLiteral("Kalvora.mdb"));
        tabwandel::Tw().PfadBeispiel = k.filePath(QStringLiteral("Beispiel.mdb"));
        tabwandel::Tw().PfadLokal = k.filePath(QStringLiteral("Lokal.mdb"));
        {
            tabwandel::frmHaupt fenster;
            fenster.show();
            QElapsedTimer uhr;
            uhr.start();
            fenster.Form_Load();
            f.ms << double(uhr.nsecsElapsed()) / 1e6;
        }
        if (antworten.texte != QStringList{kErfolg})
            throw std::runtime_error("update run: " + antworten.texte.join(QStringLiteral(" | ")).toStdString());
        // The run did its work: the payments of the invoices name their
        // reservation, the short text is long again.
        const DatabasePtr link = Workspace::instance().openLinkDatabase(k.filePath(QStringLiteral("Lokal.mdb")),
                                                                        databasePassword());
        const qint64 ohne = link->scalar(QStringLiteral("SELECT COUNT(*) FROM tbZahlung WHERE IdRechnung IS NOT NULL "
                                                        "AND (IdBelegung IS NULL OR IdBelegung = 0)"))
                                .toLongLong();
        if (ohne != 0 || link->fieldInfo(QStringLiteral("tblBelegung"), QStringLiteral("Kürzel")).size != 255)
            throw std::runtime_error("update run: the set was not brought up");
        if (lauf == 0)
            std::fprintf(stderr, "update 10 years: %lld payments, %lld reservations\n",
                         link->scalar(QStringLiteral("SELECT COUNT(*) FROM tbZahlung")).toLongLong(),
                         link->scalar(QStringLiteral("SELECT COUNT(*) FROM tblBelegung")).toLongLong());
        Workspace::instance().closeAll();
    }
    std::fprintf(stderr, "update 10 years: the copy made old in %.1f s on average (untimed)\n", altMachen / 1000);
    return {f};
}

const int registriertUpdateRun = registerFigures("update", &updateRunFigures);

} // namespace

void makeOldCopy(const QString& dir, const QString& target)
{
    const QDir von(dir), nach(target);
    QDir().mkpath(target);
    for (const char* name : kDateien) {
        const QString n = QString::fromLatin1(name);
        QFile::remove(nach.filePath(n));
        if (!QFile::copy(von.filePath(n), nach.filePath(n)))
            throw std::runtime_error(QStringLiteral("cannot copy %1 to %2").arg(n, target).toStdString());
    }
    Workspace& ws = Workspace::instance();
    const QString pw = databasePassword();
    {
        const DatabasePtr link = ws.openLinkDatabase(nach.filePath(QStringLiteral("Lokal.mdb")), pw);
        link->relink(LinkRole::Central, nach.filePath(QStringLiteral("Zentral.mdb")));
        link->relink(LinkRole::Main, nach.filePath(QStringLiteral("Kalvora.mdb")));
    }
    ws.closeAll();
    const struct {
        const char* name;
        Datei datei;
        schema::DbFile art;
    } dateien[] = {{"Zentral.mdb", Datei::Zentral, schema::DbFile::Central},
                   {"Kalvora.mdb", Datei::Haupt, schema::DbFile::Main},
                   {"Beispiel.mdb", Datei::Beispiel, schema::DbFile::Sample}};
    for (const auto& d : dateien) {
        const DatabasePtr db = ws.openDatabase(nach.filePath(QString::fromLatin1(d.name)), pw);
        dateiAlt(*db, d.datei, d.art);
    }
    ws.closeAll();
}

int makeOld(const QString& dir, const QString& target)
{
    makeOldCopy(dir, target);
    std::printf("%s: a copy of the set made old\n", qPrintable(QDir::toNativeSeparators(target)));
    return 0;
}

} // namespace kv::bench
