#pragma once
// An old database set for the update tool's tests: a new set from the schema
// definition with every step of the two step lists taken back in reverse
// order (tables dropped with their links, fields and indexes removed,
// renames undone, the short text Text(50), the block-booking keys Integer,
// no drawn key and no OwnerID default, no stay length and none of the
// definition's other non-unique indexes). In the sample file the steps of
// the central list are taken back as well.
#include "schema/KalvoraSchema.h"
#include "tabwandel/Schrittlisten.h"

#include <QSet>

namespace kvtest {

class AlterSatz {
public:
    // behalten: tbRePosten and tbArtKategorie stay (with their fields), only
    // their remark turns back into the Text(255) field and IDArtKategorie
    // into a plain number.
    static void herstellen(const kv::schema::DatabaseSetPaths& p, const QString& pw, bool behalten)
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
            zuruecknehmen(*beispiel, nullptr, bl[i], behalten);
        for (qsizetype i = zl.size() - 1; i >= 0; --i) {
            const auto& st = zl[i];
            if (st.datei == Datei::Lokal)
                continue;
            zuruecknehmen(st.datei == Datei::Zentral ? *zentral : *haupt, link.get(), st, behalten);
            zuruecknehmen(*beispiel, nullptr, st, behalten);
        }
        ws.closeAll();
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
    static bool behaltenFuer(bool behalten, const char* tabelle)
    {
        const QString t = QString::fromUtf8(tabelle);
        return behalten && (t == QLatin1String("tbRePosten") || t == QLatin1String("tbArtKategorie"));
    }

    static void aufenthaltsdauerWeg(kv::db::Database& d)
    {
        d.execute(QStringLiteral("DROP TRIGGER IF EXISTS tblBelegung_Aufenthaltstage_neu"));
        d.execute(QStringLiteral("DROP TRIGGER IF EXISTS tblBelegung_Aufenthaltstage_geaendert"));
        d.execute(QStringLiteral("DROP INDEX IF EXISTS \"tbRechnungen.BezahltDatumRe\""));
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

    static void zuruecknehmen(kv::db::Database& d, kv::db::Database* link, const kv::tabwandel::Schrittdaten& st,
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
