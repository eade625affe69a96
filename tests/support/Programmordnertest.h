#pragma once
// Base of the fixtures that load from the program folder: a new, empty
// database set there, the settings store pointing at it, and the link and
// sample databases open.
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"
#include "tests/support/Datenbankvorlage.h"

#include <gtest/gtest.h>

namespace kvtest {

class Programmordnertest : public ::testing::Test {
public:
    // A new, empty database set in the program folder (from the template of
    // the run); "Pfad" and "Zentral" of the settings store name its main and
    // central file, "BeispielPfad" its sample file when asked.
    void datenbanksatzAnlegen(bool beispielPfadSpeichern)
    {
        ordner = kv::programFolder();
        neuerDatenbanksatz();
        const QString app = QString::fromLatin1(kv::kSettingsApp);
        const QString sektion = QString::fromLatin1(kv::kStartupSection);
        kv::DeleteSetting(app, sektion);
        kv::SaveSetting(app, sektion, QStringLiteral("Pfad"), pfade.main);
        kv::SaveSetting(app, sektion, QStringLiteral("Zentral"), pfade.central);
        if (beispielPfadSpeichern)
            kv::SaveSetting(app, sektion, QStringLiteral("BeispielPfad"), pfade.sample);
        auto& ws = kv::db::Workspace::instance();
        lokal = ws.openLinkDatabase(pfade.link, kv::databasePassword());
        beispiel = ws.openDatabase(pfade.sample, kv::databasePassword());
    }

    // Lets go of the databases and closes every connection of the run.
    void datenbanksatzSchliessen()
    {
        lokal.reset();
        beispiel.reset();
        kv::db::Workspace::instance().closeAll();
    }

    // The program folder's files replaced by a new, empty set.
    void neuerDatenbanksatz() { pfade = leererDatenbanksatz(ordner, kv::databasePassword()); }

    static void zeile(kv::db::Database& d, const QString& satz, const QList<QVariant>& felder)
    {
        parameterZeile(d, satz, felder);
    }

    QString ordner;
    kv::schema::DatabaseSetPaths pfade;
    kv::db::DatabasePtr lokal;
    kv::db::DatabasePtr beispiel;
};

} // namespace kvtest
