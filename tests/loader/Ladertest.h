#pragma once
// A fresh database set in the program folder (central, main, link, sample),
// the settings store pointing at it, recording stand-ins for the windows and
// a scripted answerer.
#include "common/EinstellungenLaden.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "platform/ProgramFolder.h"
#include "tests/support/Datenbankvorlage.h"
#include "tests/support/TestAnswers.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

struct Fensterprotokoll {
    QList<int> parameterRegister;  // tab of each settings dialog shown
    int datenbankDialog = 0;
    int hauptfensterEntladen = 0;
    int wartefensterLaden = 0;
    int wartefensterEntladen = 0;
    int programmBeendet = 0;
    QStringList angezeigtePfade;
    QString titel;
    QList<int> knoepfeSichtbar;    // kinds whose button is visible
};

class Ladertest : public ::testing::Test {
public:
    void SetUp() override
    {
        kv::Prog() = kv::Programmzustand{};
        ordner = kv::programFolder();
        neuerDatenbanksatz();
        const QString app = QString::fromLatin1(kv::kSettingsApp);
        const QString sektion = QString::fromLatin1(kv::kStartupSection);
        kv::DeleteSetting(app, sektion);
        kv::SaveSetting(app, sektion, QStringLiteral("Pfad"), pfade.main);
        kv::SaveSetting(app, sektion, QStringLiteral("Zentral"), pfade.central);
        auto& ws = kv::db::Workspace::instance();
        lokal = ws.openLinkDatabase(pfade.link, kv::databasePassword());
        beispiel = ws.openDatabase(pfade.sample, kv::databasePassword());

        auto& f = kv::Fenster();
        f = kv::Fensterdienste{};
        f.ParameterDialogZeigen = [this] { protokoll.parameterRegister << kv::Prog().ParameterRegister; };
        f.DatenbankDialogZeigen = [this] { ++protokoll.datenbankDialog; };
        f.DatenbankPfadAnzeigen = [this](const QString& p) { protokoll.angezeigtePfade << p; };
        f.HauptfensterEntladen = [this] { ++protokoll.hauptfensterEntladen; };
        f.HauptfensterTitelSetzen = [this](const QString& t) { protokoll.titel = t; };
        f.WartefensterLaden = [this] { ++protokoll.wartefensterLaden; };
        f.WartefensterEntladen = [this] { ++protokoll.wartefensterEntladen; };
        f.ProgrammBeenden = [this] { ++protokoll.programmBeendet; };
        f.BelegArtKnopfSetzen = [this](int k, qint32, const QString&, bool sichtbar) {
            if (sichtbar)
                protokoll.knoepfeSichtbar << k;
        };
        antworten = std::make_unique<TestAnswers>();
    }

    void TearDown() override
    {
        antworten.reset();
        kv::Prog() = kv::Programmzustand{};
        kv::Fenster() = kv::Fensterdienste{};
        lokal.reset();
        beispiel.reset();
        kv::db::Workspace::instance().closeAll();
    }

    // A new, empty database set in the program folder. Creating one costs
    // seconds (key derivation per file), so the first is kept as a template
    // and copied for every further test.
    void neuerDatenbanksatz() { pfade = kvtest::leererDatenbanksatz(ordner, kv::databasePassword()); }

    static void zeile(kv::db::Database& d, const QString& satz, const QList<QVariant>& felder)
    {
        kvtest::parameterZeile(d, satz, felder);
    }

    // The rows without which a load asks questions or opens the settings dialog.
    void betriebsbereit()
    {
        zeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("9")});
        zeile(*lokal, QStringLiteral("Farben"),
              {QStringLiteral("9399613"), QStringLiteral("16742405"), QStringLiteral("16762112")});
        zeile(*beispiel, QStringLiteral("ZeitDarstellung"), {QStringLiteral("35"), QStringLiteral("2")});
        zeile(*beispiel, QStringLiteral("Räumlichkeiten"),
              {QVariant(), QStringLiteral("8"), QStringLiteral("300")});
    }

    QVariant wert(kv::db::Database& d, const QString& satz, int feld)
    {
        return d.scalar(QStringLiteral("SELECT F%1 FROM tblParameter WHERE Satz = ?").arg(feld), {satz});
    }

    QString ordner;
    kv::schema::DatabaseSetPaths pfade;
    kv::db::DatabasePtr lokal;
    kv::db::DatabasePtr beispiel;
    Fensterprotokoll protokoll;
    std::unique_ptr<TestAnswers> antworten;
};
