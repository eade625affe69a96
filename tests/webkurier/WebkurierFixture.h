/*
 * Gives each test its own databases and known process-wide state. SetUp builds the databases
 * through the base class, empties the state behind kv::Inet(), installs a secret store held in
 * memory, records the documents to be opened and stops the clock at 13 March 2024, 10:00. A test
 * changes the settings row first and calls laden afterwards. vollstaendigeZeile ends by emptying
 * the state, so laden has to follow it to set path and database again.
 */
#pragma once
// The companions' database set with "LokalDB", 'Räumlichkeiten' 12, the
// secret store in memory, the clock fixed and the opened documents recorded.
#include "tests/support/Begleitprogrammtest.h"
#include "tests/support/TestAnswers.h"

#include "common/Uhr.h"
#include "platform/ProgramFolder.h"
#include "platform/SecretStore.h"
#include "platform/Settings.h"
#include "webkurier/Form1.h"
#include "webkurier/Quovis.h"
#include "webkurier/Webkurier.h"

#include <QDir>
#include <QFile>

namespace kvtest {

class WebkurierFixture : public Begleitprogrammtest {
protected:
    void SetUp() override
    {
        begleitprogrammEinrichten(false, QStringLiteral("LokalDB"), kv::WebkurierBeenden());
        zeile(*lokal, QStringLiteral("Räumlichkeiten"), {QStringLiteral("12")});
        kv::Inet() = kv::Webkurierzustand{};
        ablage = kv::MemorySecretStore{};
        kv::setSecretStore(&ablage);
        geoeffnet.clear();
        oeffnenGelingt = true;
        // The path is recorded even when opening fails; success needs both the test's consent and
        // an existing file.
        kv::WebkurierDokumentOeffnen() = [this](const QString& pfad) {
            geoeffnet << pfad;
            return oeffnenGelingt && QFile::exists(pfad);
        };
        kv::UhrStellen(QDateTime(QDate(2024, 3, 13), QTime(10, 0)));
        // Each name is cleared as a folder and as a file, whichever it was.
        for (const char* o : {"framed", "single"}) {
            QDir(ordner + u'/' + QLatin1String(o)).removeRecursively();
            QFile::remove(ordner + u'/' + QLatin1String(o));
        }
    }
    void TearDown() override
    {
        // The store belongs to this object, so the global pointer is withdrawn before the object
        // goes.
        kv::setSecretStore(nullptr);
        kv::Inet() = kv::Webkurierzustand{};
        Begleitprogrammtest::TearDown();
    }

    // The settings as the start leaves them, without a window.
    void laden()
    {
        kv::Inet().PfadLokaleDB = pfade.link;
        kv::Inet().DBLokal = lokal;
        kv::InetEinstellungenLaden();
    }

    // A column of the settings row (Null as "<Null>").
    QString spalte(const char* name)
    {
        const QVariant v =
            lokal->scalar(QStringLiteral("SELECT %1 FROM inetEinstellungen").arg(QLatin1String(name)));
        return v.isNull() ? QStringLiteral("<Null>") : v.toString();
    }

    void setzen(const char* name, const QVariant& wert)
    {
        // SQL cannot bind a column name, so only the value is a parameter.
        lokal->execute(QStringLiteral("UPDATE inetEinstellungen SET %1 = ?").arg(QLatin1String(name)), {wert});
    }

    // A complete row: every required setting given.
    void vollstaendigeZeile()
    {
        lokal->execute(QStringLiteral("DELETE FROM inetEinstellungen"));
        // The state needs the database before InetEinstellungenAnlegen runs; the UPDATE below then
        // fills the new row.
        kv::Inet().DBLokal = lokal;
        kv::InetEinstellungenAnlegen();
        lokal->execute(QStringLiteral("UPDATE inetEinstellungen SET FtpServer = 'ftp.example.org', "
                                      "LokaleDatei = 'index.html', Zielverzeichnis = 'BelDaten/', username = 'gast', "
                                      "Anfangsdatum = ?, Enddatum = ?"),
                       {QDate(2024, 3, 11), QDate(2024, 4, 21)});
        kv::Inet() = kv::Webkurierzustand{};
    }

    kv::MemorySecretStore ablage;
    QStringList geoeffnet;
    bool oeffnenGelingt = true;
};

} // namespace kvtest
