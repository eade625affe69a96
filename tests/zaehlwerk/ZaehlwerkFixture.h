#pragma once
// A database set in the program folder with the settings values Zaehlwerk
// reads, the clock fixed, the document output recorded and the program end
// recorded instead of done.
#include "tests/support/Programmordnertest.h"
#include "tests/support/TestAnswers.h"

#include "common/Uhr.h"
#include "platform/Settings.h"
#include "platform/word/DocumentOutput.h"
#include "zaehlwerk/Zaehlwerk.h"

#include <QFile>

namespace kvtest {

class ZaehlwerkFixture : public Programmordnertest {
protected:
    void SetUp() override
    {
        datenbanksatzAnlegen(false);
        einstellen(QStringLiteral("Lokaldb"), pfade.link);
        kv::InstanzNummerSetzen(0);
        beendet = 0;
        kv::ZaehlwerkBeenden() = [this] { ++beendet; };
        kv::UhrStellen(QDateTime(QDate(2005, 4, 10), QTime(10, 0)));
        for (const char* datei : {"zaehlwerk.rtf", "stat2.rtf", "ReStat.rtf"})
            QFile::remove(ordner + u'/' + QLatin1String(datei));
        for (const char* vorlage : {"landamt.doc", "eigstat.doc", "staRech.doc", "staZahl.doc"}) {
            QFile::remove(ordner + u'/' + QLatin1String(vorlage));
            QFile::copy(QStringLiteral(KV_SOURCE_DIR "/data/vorlagen/") + QLatin1String(vorlage),
                        ordner + u'/' + QLatin1String(vorlage));
        }
    }
    void TearDown() override
    {
        kv::UhrStellen(QDateTime());
        datenbanksatzSchliessen();
    }

public:
    static void einstellen(const QString& name, const QString& wert)
    {
        kv::SaveSetting(QString::fromLatin1(kv::kSettingsApp), QString::fromLatin1(kv::kStartupSection), name,
                        wert);
    }

protected:

    // An address with its country (a null QVariant: Null).
    qint64 adresse(const QVariant& land)
    {
        lokal->execute(QStringLiteral("INSERT INTO Address (LastName, Country) VALUES ('Gast', ?)"), {land});
        return lokal->lastInsertId();
    }

    qint64 belegung(qint64 gast, const QDate& von, const QDate& bis, const QVariant& gaeste,
                    bool geloescht = false, const QVariant& geteilt = QStringLiteral("N"))
    {
        lokal->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, AnzahlGäste, "
                                      "Gelöscht, IST_Geteilt, Belegungsart) VALUES (1, ?, ?, ?, ?, ?, ?, 1)"),
                       {von, bis, gast, gaeste, geloescht, geteilt});
        return lokal->lastInsertId();
    }

    void anteil(qint64 belegungID, const QDate& von, const QDate& bis, const QVariant& gaeste)
    {
        lokal->execute(QStringLiteral("INSERT INTO tbRePosten (IDBelegung, ArtikelPo, MengePo, PreisPo, DatumPo, "
                                      "DatumPoBis, AnzGästepo, IST_Belegung) VALUES (?, 'Übernachtung', 1, 50, ?, "
                                      "?, ?, 'Y')"),
                       {belegungID, von, bis, gaeste});
    }

    QString land(qint64 id)
    {
        const QVariant v = lokal->scalar(QStringLiteral("SELECT Country FROM Address WHERE ID = ?"), {id});
        return v.isNull() ? QStringLiteral("<Null>") : v.toString();
    }

    QByteArray datei(const QString& name)
    {
        QFile f(ordner + u'/' + name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    int beendet = 0;
    kv::RecordingDocumentOutput ausgabe;
};

} // namespace kvtest
