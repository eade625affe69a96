/*
 * Table definitions are built as plain values, written into new database files and then registered
 * as links and stored paths, so that a test begins with a complete set on disk. The small field
 * helpers feed the two table lists, and the constructor of the fixture passes those lists to the
 * file writer. Its accessors afterwards reopen the files through the shared workspace with the
 * same password. Workspace, program object and settings store are process-wide, so two sets alive
 * at once would overwrite each other's paths and link database.
 */
#pragma once
// Small database sets for the tests of this folder: an older main, central
// and sample database (without the tables and fields the start adds), the
// link database of the program folder, and their paths in the settings store.
#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "common/Verknuepfung.h"
#include "platform/db/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace kvtest {

using kv::db::FieldDef;
using kv::db::FieldType;
using kv::db::TableDef;

inline FieldDef textfeld(const QString& name, int groesse = 50)
{
    FieldDef f;
    f.name = name;
    f.type = FieldType::Text;
    f.size = groesse;
    return f;
}

inline FieldDef feld(const QString& name, FieldType typ)
{
    FieldDef f;
    f.name = name;
    f.type = typ;
    return f;
}

inline FieldDef schluessel(const QString& name)
{
    FieldDef f = feld(name, FieldType::Long);
    f.autoIncrement = true;
    return f;
}

// Tables of an older main database.
inline QList<TableDef> alteHaupttabellen(const QString& katBlockFeld = QString())
{
    TableDef zimmer{QStringLiteral("tbZimmernummern"),
                    {feld(QStringLiteral("Zimmernummer"), FieldType::Integer), textfeld(QStringLiteral("NeueNummer"))},
                    {}};
    // An empty name leaves the column out; any other name appends it as a text field of size 50,
    // giving a set in which that column is already there.
    if (!katBlockFeld.isEmpty())
        zimmer.fields << textfeld(katBlockFeld);
    TableDef parameter{QStringLiteral("tblParameter"), {textfeld(QStringLiteral("Satz"))}, {}};
    // Runs from F1 to F23, so with Satz the table has 24 text fields.
    for (int i = 1; i <= 23; ++i)
        parameter.fields << textfeld(QStringLiteral("F%1").arg(i));
    TableDef tarife{QStringLiteral("tblTarife"), {textfeld(QStringLiteral("Tarif"))}, {}};
    return {zimmer, parameter, tarife};
}

// Tables of an older central database.
inline QList<TableDef> alteZentraltabellen(const QString& zahlartFeld = QString())
{
    TableDef belegung{QStringLiteral("tblBelegung"),
                      {schluessel(QStringLiteral("ID")), feld(QStringLiteral("Zimmernummer"), FieldType::Integer),
                       feld(QStringLiteral("Von"), FieldType::Date), feld(QStringLiteral("Bis"), FieldType::Date),
                       feld(QStringLiteral("GastID"), FieldType::Long),
                       feld(QStringLiteral("IDAdressRechnung"), FieldType::Long),
                       feld(QStringLiteral("BelegNummer"), FieldType::Long),
                       textfeld(QStringLiteral("BelegNummer_eigen"))},
                      {}};
    if (!zahlartFeld.isEmpty())
        belegung.fields << textfeld(zahlartFeld);
    return {belegung};
}

inline void dateiAnlegen(const QString& pfad, const QList<TableDef>& tabellen, const QString& kennwort)
{
    auto datenbank = kv::db::Workspace::instance().createDatabase(pfad, kennwort);
    for (const TableDef& t : tabellen)
        datenbank->createTable(t);
}

// A file that can't be opened gives an empty array, while an empty file still gives a 32-byte
// digest. Two unreadable files therefore compare equal, so a test should also check that the
// result is not empty.
inline QByteArray pruefsumme(const QString& pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(datei.readAll(), QCryptographicHash::Sha256);
}

// Main, central and sample database in a temporary folder, the link database
// in the program folder with the links of the older tables, the paths in the
// settings store, sample mode off.
class Bestand {
public:
    explicit Bestand(const QString& katBlockFeld = QString(), const QString& zahlartFeld = QString())
    {
        // Connections left by an earlier test go first, because the link database is deleted below
        // and an open file may resist deletion.
        kv::db::Workspace::instance().closeAll();
        kennwort = kv::Datenbankkennwort();
        haupt = ordner.filePath(QStringLiteral("Kalvora.mdb"));
        zentral = ordner.filePath(QStringLiteral("Zentral.mdb"));
        beispiel = ordner.filePath(QStringLiteral("Beispiel.mdb"));
        lokal = kv::LokalDBPfad();
        QFile::remove(lokal);

        dateiAnlegen(haupt, alteHaupttabellen(katBlockFeld), kennwort);
        dateiAnlegen(zentral, alteZentraltabellen(zahlartFeld), kennwort);
        // The sample file holds both lists in one database: three main tables plus tblBelegung,
        // four in all.
        dateiAnlegen(beispiel, alteHaupttabellen(katBlockFeld) + alteZentraltabellen(zahlartFeld), kennwort);

        auto links = kv::db::Workspace::instance().createLinkDatabase(lokal, kennwort);
        links->addLink({QStringLiteral("tblBelegung"), kv::db::LinkRole::Central, zentral});
        // Only the table names are used here, so the optional column doesn't matter and the list
        // is built without it.
        for (const TableDef& t : alteHaupttabellen())
            links->addLink({t.name, kv::db::LinkRole::Main, haupt});

        auto& p = kv::Prog();
        kv::StartupSpeichern(p.SchluesselPfad, haupt);
        kv::StartupSpeichern(p.SchluesselZentral, zentral);
        kv::StartupSpeichern(p.SchluesselBeispielPfad, beispiel);
        p.Beispielmodus = false;
        p.PfadLokalDB = lokal;
        p.PfadBeispielDB = beispiel;
        p.Programmtitel = QStringLiteral("Pension Test");
        // Drops the connections opened while building, so the test opens each file afresh.
        kv::db::Workspace::instance().closeAll();
    }

    ~Bestand()
    {
        // Must come before the members are destroyed: ordner then deletes its folder with the
        // three databases. The link database lies outside that folder and is removed by hand.
        kv::db::Workspace::instance().closeAll();
        QFile::remove(lokal);
    }

    kv::db::Database& datei(const QString& pfad)
    {
        // The reference depends on the workspace keeping the connection, so don't use it after
        // closeAll.
        return *kv::db::Workspace::instance().openDatabase(pfad, kennwort);
    }

    QList<kv::db::LinkInfo> verknuepfungen()
    {
        return kv::db::Workspace::instance().openLinkDatabase(lokal, kennwort)->links();
    }

    // Compares names with letter case and returns a copy of the first match, which outlives the
    // temporary list.
    std::optional<kv::db::LinkInfo> verknuepfung(const QString& name)
    {
        for (const auto& link : verknuepfungen())
            if (link.name == name)
                return link;
        return std::nullopt;
    }

    QTemporaryDir ordner;
    QString kennwort, haupt, zentral, beispiel, lokal;
};

} // namespace kvtest
