#pragma once
// An old database set for the update tool's tests: a new set from the schema
// definition with every step of the two step lists taken back in reverse
// order (tables dropped with their links, fields and indexes removed,
// renames undone, the short text Text(50), the block-booking keys Integer,
// no drawn key and no OwnerID default, no stay length and none of the
// definition's other non-unique indexes). In the sample file the steps of
// the central list are taken back as well.
//
// Taking the steps back costs many seconds (every change rebuilds a table
// in three encrypted files), so each test program does it once per variant:
// the result is kept beside the new sets' template in the temporary folder
// (made by the first test process that needs it; ctest runs every test in a
// process of its own) and a new set is made old by copying its three files;
// its own link database only loses the links of the tables taken back.
// Copies keep the real format, key and schema. A set that was written to
// before is taken back in place.
#include "schema/KalvoraSchema.h"
#include "tabwandel/Schrittlisten.h"
#include "tests/support/Datenbankvorlage.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QSet>
#include <QTemporaryDir>

#include <stdexcept>

namespace kvtest {

class AlterSatz {
public:
    // behalten: tbRePosten and tbArtKategorie stay (with their fields), only
    // their remark turns back into the Text(255) field and IDArtKategorie
    // into a plain number.
    static void herstellen(const kv::schema::DatabaseSetPaths& p, const QString& pw, bool behalten)
    {
        kv::db::Workspace::instance().closeAll();
        if (wieNeu(p, pw))
            ausDerVorlage(p, pw, behalten);
        else
            zuruecknehmen(p, pw, behalten);
    }

    // The speed indexes: the definition's non-unique indexes no step names.
    static QSet<QString> benannteIndizes()
    {
        QSet<QString> out;
        for (const auto* l : {&kv::tabwandel::ZentraleSchritte(), &kv::tabwandel::BeispielSchritte()})
            for (const auto& st : *l)
                if (st.art == kv::tabwandel::Art::CreateIndexX)
                    out.insert(QString::fromUtf8(st.tabelle).toLower() + u'.' + QString::fromUtf8(st.feld).toLower());
        return out;
    }

private:
    // The three files that steps change, by their names in a set's folder.
    static QStringList dateinamen()
    {
        const kv::schema::DatabaseSetNames n;
        return {n.central, n.main, n.sample};
    }
    static QStringList dateien(const kv::schema::DatabaseSetPaths& p) { return {p.central, p.main, p.sample}; }

    // True when the set's central, main and sample files are still those of
    // the program's new-set template, byte for byte.
    static bool wieNeu(const kv::schema::DatabaseSetPaths& p, const QString& pw)
    {
        const QDir neu(vorlage_detail::programmvorlage(pw));
        const QStringList namen = dateinamen(), pfade = dateien(p);
        for (qsizetype i = 0; i < namen.size(); ++i) {
            QFile a(pfade[i]), b(neu.filePath(namen[i]));
            if (a.size() != b.size() || !a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly)
                || a.readAll() != b.readAll())
                return false;
        }
        return true;
    }

    // The folder of this program's old set, made once (the first process
    // that needs it makes it, the others wait for it) and kept until the
    // program is built again.
    static QString vorlage(const QString& pw, bool behalten)
    {
        // Named after the new sets' template ("kv-testvorlage-<program and
        // password>-<build>"): one old set per program, password, build and variant.
        const QStringList teile = QFileInfo(vorlage_detail::programmvorlage(pw)).fileName().split(u'-');
        if (teile.size() != 4)
            throw std::runtime_error("unexpected name of the new sets' template");
        const QString art = QStringLiteral("kv-altsatz-") + teile[2] + u'-';
        const QString stand = teile[3] + (behalten ? QStringLiteral("-b") : QStringLiteral("-a"));
        const QDir temp(vorlage_detail::gemeinsamerTemp());
        const QString ziel = temp.filePath(art + stand);
        if (QFileInfo::exists(ziel + QStringLiteral("/fertig")))
            return ziel;
        // Stale only when its process is gone: making the set may take long.
        QLockFile sperre(ziel + QStringLiteral(".sperre"));
        sperre.setStaleLockTime(0);
        if (!sperre.lock())
            throw std::runtime_error("old set template could not be locked");
        if (QFileInfo::exists(ziel + QStringLiteral("/fertig")))
            return ziel;
        // Old sets of earlier builds of this program go.
        for (const QString& alt : temp.entryList({art + u'*'}, QDir::Dirs | QDir::NoDotAndDotDot))
            if (!alt.startsWith(art + teile[3]) && !alt.contains(QStringLiteral(".neu-")))
                QDir(temp.filePath(alt)).removeRecursively();
        QTemporaryDir werk(ziel + QStringLiteral(".neu-XXXXXX"));
        werk.setAutoRemove(false);
        zuruecknehmen(leererDatenbanksatz(werk.path(), pw), pw, behalten);
        QFile fertig(werk.path() + QStringLiteral("/fertig"));
        if (!fertig.open(QIODevice::WriteOnly))
            throw std::runtime_error("old set template could not be finished");
        fertig.close();
        QDir(ziel).removeRecursively();
        if (!QDir().rename(werk.path(), ziel)) {
            QDir(werk.path()).removeRecursively();
            throw std::runtime_error("old set template could not be kept");
        }
        return ziel;
    }

    static void ausDerVorlage(const kv::schema::DatabaseSetPaths& p, const QString& pw, bool behalten)
    {
        using namespace kv;
        using kv::tabwandel::Datei;
        const QDir alt(vorlage(pw, behalten));
        const QStringList namen = dateinamen(), pfade = dateien(p);
        for (qsizetype i = 0; i < namen.size(); ++i) {
            QFile::remove(pfade[i]);
            if (!QFile::copy(alt.filePath(namen[i]), pfade[i]))
                throw std::runtime_error("old set could not be copied");
            QFile::setPermissions(pfade[i], QFile::ReadOwner | QFile::WriteOwner);
        }
        // The links of the tables taken back go, as taking them back in
        // place removes them: one write of the link list (the file opened
        // as a plain file, so no source is attached for it).
        QSet<QString> weg;
        for (const auto& st : tabwandel::ZentraleSchritte())
            if (st.art == tabwandel::Art::NeueTabelle && st.datei != Datei::Lokal && st.datei != Datei::Beispiel
                && !behaltenFuer(behalten, st.tabelle))
                weg.insert(QString::fromUtf8(st.tabelle).toLower());
        auto& ws = db::Workspace::instance();
        {
            db::DatabasePtr link = ws.openDatabase(p.link, pw);
            QStringList namen;
            for (auto rs = link->openRecordset(QStringLiteral("SELECT Name FROM main.kvLinks")); !rs.eof(); rs.moveNext())
                if (weg.contains(rs.field(0).toString().toLower()))
                    namen << rs.field(0).toString();
            db::Transaction t(*link);
            for (const QString& name : std::as_const(namen))
                link->execute(QStringLiteral("DELETE FROM main.kvLinks WHERE Name = ? COLLATE BINARY"), {name});
            t.commit();
        }
        ws.closeAll();
    }

    // Takes every step back on the set's own files.
    static void zuruecknehmen(const kv::schema::DatabaseSetPaths& p, const QString& pw, bool behalten)
    {
        using namespace kv;
        using kv::tabwandel::Datei;
        auto& ws = db::Workspace::instance();
        db::DatabasePtr link = ws.openLinkDatabase(p.link, pw);
        db::DatabasePtr zentral = ws.openDatabase(p.central, pw);
        db::DatabasePtr haupt = ws.openDatabase(p.main, pw);
        db::DatabasePtr beispiel = ws.openDatabase(p.sample, pw);

        for (db::Database* d : {zentral.get(), beispiel.get()})
            aufenthaltsdauerWeg(*d);
        geschwindigkeitsindizesWeg(*zentral, schema::DbFile::Central);
        geschwindigkeitsindizesWeg(*haupt, schema::DbFile::Main);
        geschwindigkeitsindizesWeg(*beispiel, schema::DbFile::Sample);

        const auto& zl = tabwandel::ZentraleSchritte();
        const auto& bl = tabwandel::BeispielSchritte();
        for (qsizetype i = bl.size() - 1; i >= 0; --i)
            schrittZuruecknehmen(*beispiel, nullptr, bl[i], behalten);
        for (qsizetype i = zl.size() - 1; i >= 0; --i) {
            const auto& st = zl[i];
            if (st.datei == Datei::Lokal)
                continue;
            schrittZuruecknehmen(st.datei == Datei::Zentral ? *zentral : *haupt, link.get(), st, behalten);
            schrittZuruecknehmen(*beispiel, nullptr, st, behalten);
        }
        ws.closeAll();
    }

    static bool behaltenFuer(bool behalten, const char* tabelle)
    {
        const QString t = QString::fromUtf8(tabelle);
        return behalten && (t == QLatin1String("tbRePosten") || t == QLatin1String("tbArtKategorie"));
    }

    static void aufenthaltsdauerWeg(kv::db::Database& d)
    {
        // The triggers and the extra indexes, which an old file lacks.
        for (const kv::schema::SchemaObjectDef& o : kv::schema::schemaObjects(kv::schema::DbFile::Central))
            d.execute(QStringLiteral("DROP %1 IF EXISTS \"%2\"")
                          .arg(o.kind == QLatin1String("index") ? QStringLiteral("INDEX") : QStringLiteral("TRIGGER"),
                               o.name));
        if (d.fieldExists(QStringLiteral("tblBelegung"), QStringLiteral("Aufenthaltstage")))
            d.dropField(QStringLiteral("tblBelegung"), QStringLiteral("Aufenthaltstage"));
    }

    static void geschwindigkeitsindizesWeg(kv::db::Database& d, kv::schema::DbFile datei)
    {
        const QSet<QString> benannt = benannteIndizes();
        for (const kv::db::TableDef& t : kv::schema::tables(datei))
            for (const kv::db::IndexDef& ix : t.indexes)
                if (!ix.unique && !ix.primary && !benannt.contains(t.name.toLower() + u'.' + ix.name.toLower())
                    && d.indexExists(t.name, ix.name))
                    d.dropIndex(t.name, ix.name);
    }

    static void schrittZuruecknehmen(kv::db::Database& d, kv::db::Database* link, const kv::tabwandel::Schrittdaten& st,
                              bool behalten)
    {
        using namespace kv;
        using kv::tabwandel::Art;
        const QString tab = QString::fromUtf8(st.tabelle), feld = QString::fromUtf8(st.feld),
                      ziel = QString::fromUtf8(st.ziel);
        if (!d.tableExists(tab))
            return;
        switch (st.art) {
        case Art::NeueTabelle:
            if (behaltenFuer(behalten, st.tabelle))
                return;
            d.dropTable(tab);
            if (link)
                for (const db::LinkInfo& l : link->links())
                    if (l.name.compare(tab, Qt::CaseInsensitive) == 0)
                        link->removeLink(l.name);
            return;
        case Art::Anfuegen:
            if (*st.wartetAuf || behaltenFuer(behalten, st.tabelle))
                return;
            if (d.fieldExists(tab, feld))
                d.dropField(tab, feld);
            return;
        case Art::CreateIndexX:
            if (d.indexExists(tab, feld))
                d.dropIndex(tab, feld);
            return;
        case Art::FeldNameAendern:
            if (d.fieldExists(tab, ziel)) {
                if (d.fieldExists(tab, feld))
                    d.dropField(tab, feld);
                d.renameField(tab, ziel, feld);
            }
            return;
        case Art::FeldGroesseAendern: {
            if (!d.fieldExists(tab, feld))
                return;
            for (const db::IndexDef& ix : d.indexesOf(tab))
                if (ix.fields.contains(feld, Qt::CaseInsensitive))
                    d.dropIndex(tab, ix.name);
            db::FieldDef alt;
            alt.name = d.fieldInfo(tab, feld).name;
            if (st.typ == kv::tabwandel::typ::Text) {
                alt.type = db::FieldType::Text;
                alt.size = st.groesseAlt;
            } else {
                alt.type = db::FieldType::Integer;
            }
            d.changeField(tab, feld, alt);
            return;
        }
        case Art::GetUniqueAendern: {
            if (!d.fieldExists(tab, feld))
                return;
            db::FieldDef f;
            f.name = d.fieldInfo(tab, feld).name;
            f.type = db::FieldType::Long;
            d.changeField(tab, feld, f);
            return;
        }
        case Art::OwnerIdVorgabe:
            if (d.fieldExists(tab, feld))
                d.setFieldDefault(tab, feld, QVariant());
            return;
        default:
            return;
        }
    }
};

} // namespace kvtest
