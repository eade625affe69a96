/*
 * Gives each Zaehlwerk test the same starting state and short helpers that write test rows into
 * lokal by plain SQL. SetUp runs the base fixture's set-up first, then resets the instance and the
 * clock and renews the files in ordner. The helpers build on each other: adresse() returns the
 * guest id that belegung() needs, and belegung() returns the reservation id that anteil() needs.
 * land() and datei() read results back after the code under test has run.
 */
#pragma once
// The companions' database set with "Lokaldb" (the key Zaehlwerk reads), the
// clock fixed, the templates copied and the document output recorded.
#include "tests/support/Begleitprogrammtest.h"
#include "tests/support/TestAnswers.h"

#include "common/Uhr.h"
#include "platform/Settings.h"
#include "platform/word/DocumentOutput.h"
#include "zaehlwerk/Zaehlwerk.h"

#include <QFile>

namespace kvtest {

class ZaehlwerkFixture : public Begleitprogrammtest {
protected:
    void SetUp() override
    {
        begleitprogrammEinrichten(false, QStringLiteral("Lokaldb"), kv::ZaehlwerkBeenden());
        kv::InstanzNummerSetzen(0);
        kv::UhrStellen(QDateTime(QDate(2005, 4, 10), QTime(10, 0)));
        // Output left by an earlier test must go, or datei() could return its content as if the
        // current test had written it.
        for (const char* datei : {"zaehlwerk.rtf", "stat2.rtf", "ReStat.rtf"})
            QFile::remove(ordner + u'/' + QLatin1String(datei));
        for (const char* vorlage : {"landamt.doc", "eigstat.doc", "staRech.doc", "staZahl.doc"}) {
            // QFile::copy does not overwrite an existing target, so an old template has to be
            // removed before the copy.
            QFile::remove(ordner + u'/' + QLatin1String(vorlage));
            QFile::copy(QStringLiteral(KV_SOURCE_DIR "/data/vorlagen/") + QLatin1String(vorlage),
                        ordner + u'/' + QLatin1String(vorlage));
        }
    }

    // An address with its country (a null QVariant: Null).
    qint64 adresse(const QVariant& land)
    {
        lokal->execute(QStringLiteral("INSERT INTO Address (LastName, Country) VALUES ('Gast', ?)"), {land});
        return lokal->lastInsertId();
    }

    // Room 1 and Belegungsart 1 are fixed. IDAdressRechnung is not set here, and gaeste and
    // geteilt are variants so that a test can store Null.
    qint64 belegung(qint64 gast, const QDate& von, const QDate& bis, const QVariant& gaeste,
                    bool geloescht = false, const QVariant& geteilt = QStringLiteral("N"))
    {
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, AnzahlGäste, "
                                      "Gelöscht, IST_Geteilt, Belegungsart) VALUES (1, ?, ?, ?, ?, ?, ?, 1)"),
                       {von, bis, gast, gaeste, geloescht, geteilt});
        return lokal->lastInsertId();
    }

    // Adds an item to the reservation with its own period and guest count; quantity 1, price 50
    // and IST_Belegung 'Y' are fixed.
    void anteil(qint64 belegungID, const QDate& von, const QDate& bis, const QVariant& gaeste)
    {
        lokal->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, DatumPo, "
                                      "DatumPoBis, AnzGästepo, IST_Belegung) VALUES (?, 'Übernachtung', 1, 50, ?, "
                                      "?, ?, 'Y')"),
                       {belegungID, von, bis, gaeste});
    }

    // Null becomes "<Null>", so a test can tell it from an empty country.
    QString land(qint64 id)
    {
        const QVariant v = lokal->scalar(QStringLiteral("SELECT Country FROM Address WHERE ID = ?"), {id});
        return v.isNull() ? QStringLiteral("<Null>") : v.toString();
    }

    // A file that cannot be opened gives an empty array, the same result as an empty file.
    QByteArray datei(const QString& name)
    {
        QFile f(ordner + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // googletest builds a new fixture object for each test, so this member is new each time as
    // well.
    kv::RecordingDocumentOutput ausgabe;
};

} // namespace kvtest
