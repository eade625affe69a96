// kv-webdemo ORDNER [FTPSERVER]: a database set in ORDNER for trying Webkurier on a
// desktop: twelve rooms with names, a few stays around today, a complete
// settings row of Webkurier, and "LokalDB" of the settings store (of the
// XDG_CONFIG_HOME in effect) pointing at its link database. Start Webkurier
// afterwards with KALVORA_HOME=ORDNER.
#include "platform/Settings.h"
#include "platform/db/Database.h"
#include "schema/KalvoraSchema.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <cstdio>

using namespace kv;

// The work runs in a fixed order: create the databases, fill them inside one transaction, commit,
// then write the setting. An exception before the commit jumps to the handler, so LokalDB keeps
// its former value instead of pointing at a half-filled set.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    if (argc != 2 && argc != 3) {
        std::fprintf(stderr, "usage: kv-webdemo ORDNER [FTPSERVER]\n");
        return 2;
    }
    // A path from this set is stored in the settings and read later by another process, whose
    // working directory may differ, so a relative argument is made absolute first.
    const QString ordner = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    try {
        QDir().mkpath(ordner);
        const schema::DatabaseSetPaths p = schema::createDatabaseSet(ordner, databasePassword());
        db::DatabasePtr d = db::Workspace::instance().openLinkDatabase(p.link, databasePassword());
        db::Transaction t(*d);
        d->execute(QStringLiteral("INSERT INTO tblParameter (Satz, F1) VALUES ('Räumlichkeiten', '12')"));
        // The order matters: entry i becomes room i + 1. Quotes, angle brackets and a letter
        // outside Latin-1 make the generated pages cope with escaping and encoding.
        const char* namen[] = {"Doppelzimmer 1", "Doppelzimmer 2", "Einzelzimmer 3", "Suite \"Alpenblick\"",
                               "Fewo Łukasz", "Zimmer <6>", "Zimmer 7", "Zimmer 8", "Dachzimmer 9",
                               "Zimmer 10", "Zimmer 11", "Zimmer 12"};
        // The bound 12 has to match the array length, the F1 value above and the room count in the
        // settings row below.
        for (int i = 0; i < 12; ++i)
            d->execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer) VALUES (?, ?)"),
                       {i + 1, QString::fromUtf8(namen[i])});
        d->execute(QStringLiteral("INSERT INTO Address (LastName) VALUES ('Gast')"));
        // The id has to be read directly after the guest's insert, because each later insert may
        // change it. All stays share this one guest.
        const qint64 gast = d->lastInsertId();
        const QDate heute = QDate::currentDate();
        // Stays start between 5 days before today and 44 days after it and last 2 to 7 days. For i
        // = 10 the room is 11, the start is 70 % 50 - 5 = 15 days ahead, and the stay lasts 2 + 4
        // = 6 days.
        for (int i = 0; i < 40; ++i) {
            const int zimmer = i % 12 + 1;
            const QDate von = heute.addDays((i * 7) % 50 - 5);
            d->execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Gelöscht) "
                                      "VALUES (?, ?, ?, ?, 0)"),
                       {zimmer, von, von.addDays(2 + i % 6), gast});
        }
        // Colours are stored as BGR numbers: 4227327 is 0x4080FF, so blue 0x40, green 0x80, red
        // 0xFF.
        d->execute(QStringLiteral(
                       "INSERT INTO inetEinstellungen (FtpServer, LokaleDatei, Zielverzeichnis, Anfangsdatum, "
                       "Enddatum, backcolor, roomnotreservedcolor, roomreservedcolor, title, verbindung, username, "
                       "passwort, savepasswd, textcolor, sitelayout, baseFrame, baseframedir, basesingledir, "
                       "javascript, roomlastcolor, email, inclinfo, logo, logolink, permanentInternet, "
                       "zimmerdarstellen) VALUES ('ftp.beispiel-pension.de', 'index.html', 'BelDaten/', ?, ?, "
                       "16777215, 32768, 4227327, 'Pension Sonnenhang', 'DEFAULT', 'pension', 'DEFAULT', 0, 0, "
                       "'FRAMED', 'DEFAULT', 'DEFAULT', 'DEFAULT', 0, 255, 'info@beispiel-pension.de', 0, "
                       "'DEFAULT', 'DEFAULT', 'True', '12')"),
                   {heute, heute.addDays(70)});
        if (argc == 3)
            d->execute(QStringLiteral("UPDATE inetEinstellungen SET FtpServer = ?"), {QString::fromLocal8Bit(argv[2])});
        t.commit();
        SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                    QStringLiteral("LokalDB"), p.link);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "kv-webdemo: %s\n", e.what());
        return 1;
    }
    return 0;
}
