#include "common/Datensicherung.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/clsDateien.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/db/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <sqlite3.h>
#include <stdexcept>

namespace kv {

namespace {

// The failure branches of a backup.
enum class Fehlerart { DatentraegerVoll, Gesperrt, ZugriffVerweigert, Sonstiger };

struct SicherungsFehler {
    Fehlerart art;
    QString beschreibung;
};

QString einstellung(const QString& name)
{
    return GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), name);
}

Fehlerart artVon(const db::DbError& e)
{
    switch (e.kind()) {
    case db::ErrorKind::Locked:
        return Fehlerart::Gesperrt;
    case db::ErrorKind::DiskOrPermission:
        switch (e.sqliteCode() & 0xff) {
        case SQLITE_FULL:
            return Fehlerart::DatentraegerVoll;
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_CANTOPEN:
            return Fehlerart::ZugriffVerweigert;
        default:
            return Fehlerart::Sonstiger;
        }
    default:
        return Fehlerart::Sonstiger;
    }
}

Fehlerart artVonErrno(int fehler)
{
    if (fehler == ENOSPC || fehler == EDQUOT)
        return Fehlerart::DatentraegerVoll;
    if (fehler == EACCES || fehler == EPERM || fehler == EROFS)
        return Fehlerart::ZugriffVerweigert;
    return Fehlerart::Sonstiger;
}

// Copies one document into the backup folder (replacing a file of that name)
// and checks that the copy has every byte.
void dokumentKopieren(const QString& quelle, const QString& ziel)
{
    QFile q(quelle);
    errno = 0;
    if (!q.open(QIODevice::ReadOnly))
        throw SicherungsFehler{artVonErrno(errno), q.errorString() + QStringLiteral(": ") + quelle};
    QFile z(ziel);
    errno = 0;
    if (!z.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw SicherungsFehler{artVonErrno(errno), z.errorString() + QStringLiteral(": ") + ziel};
    qint64 geschrieben = 0;
    while (!q.atEnd()) {
        const QByteArray stueck = q.read(1 << 20);
        if (stueck.isEmpty() && q.error() != QFileDevice::NoError)
            throw SicherungsFehler{Fehlerart::Sonstiger, q.errorString() + QStringLiteral(": ") + quelle};
        errno = 0;
        if (z.write(stueck) != stueck.size())
            throw SicherungsFehler{artVonErrno(errno), z.errorString() + QStringLiteral(": ") + ziel};
        geschrieben += stueck.size();
    }
    errno = 0;
    if (!z.flush())
        throw SicherungsFehler{artVonErrno(errno), z.errorString() + QStringLiteral(": ") + ziel};
    z.close();
    if (geschrieben != q.size() || QFileInfo(ziel).size() != q.size())
        throw SicherungsFehler{Fehlerart::Sonstiger,
                               QStringLiteral("Die Datei '%1' wurde nicht vollständig gesichert.").arg(quelle)};
}

// Starts the backup program with its argument list and waits for it; the
// window keeps painting meanwhile.
void archivarAusfuehren(const QString& programm, const QStringList& argumente)
{
    QProcess p;
    p.setProgram(programm);
    p.setArguments(argumente);
    p.start();
    if (!p.waitForStarted())
        throw SicherungsFehler{Fehlerart::Sonstiger,
                               QStringLiteral("Das Sicherungsprogramm '%1' konnte nicht gestartet werden.")
                                   .arg(programm)};
    while (p.state() != QProcess::NotRunning && !p.waitForFinished(100))
        DoEvents();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw SicherungsFehler{Fehlerart::Sonstiger,
                               QStringLiteral("Das Sicherungsprogramm hat die Sicherung nicht abgeschlossen "
                                              "(Rückgabewert %1).")
                                   .arg(p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1)};
}

QString archivarPfad()
{
    const auto& umgebung = Sicherungsdienste();
    if (umgebung.Archivar)
        return umgebung.Archivar();
    const QString name = QString::fromLatin1(programs::Archivar);
    return programPresent(name) ? programPath(name) : QString();
}

QString datenbankenSichern(const QString& ordner, const QString& hauptpfad, const QString& zentralpfad)
{
    const Programmzustand& p = Prog();
    const QString archivar = archivarPfad();
    if (!archivar.isEmpty()) {
        archivarAusfuehren(archivar, {QStringLiteral("Kalvora"), hauptpfad, ordner});
        return ordner;
    }
    const QString kennwort = databasePassword();
    const QList<QPair<QString, QString>> dateien{
        {hauptpfad, p.DBNameBelegung},
        {zentralpfad, p.DBNameZentral},
        {programFolder() + u'/' + p.DBNameBeispiel, p.DBNameBeispiel},
    };
    for (const auto& [quelle, name] : dateien) {
        if (quelle.isEmpty())
            throw SicherungsFehler{Fehlerart::Sonstiger,
                                   QStringLiteral("Für die Datenbank '%1' ist kein Pfad eingestellt.").arg(name)};
        try {
            db::backupDatabase(quelle, ordner + name, kennwort, Sicherungsdienste().WartezeitMs);
        } catch (const db::DbError& e) {
            throw SicherungsFehler{artVon(e), e.description()};
        }
    }
    return ordner;
}

QString dokumenteSichern(const QString& ordner)
{
    if (MsgBox(QStringLiteral("Bitte schliessen Sie zum Sichern der Word-Dokumente zunächst das Programm "
                              "'Microsoft Word'."),
               MsgButtons::OKCancel | MsgIcon::Exclamation)
        == MsgResult::Cancel)
        return QString();
    QString ziel = ordner;
    const QDir programm(programFolder());
    const QStringList dokumente =
        programm.entryList({QStringLiteral("*.doc")}, QDir::Files | QDir::Hidden, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : dokumente) {
        if (ziel.endsWith(u'/'))
            ziel.chop(1);
        dokumentKopieren(programm.filePath(name), ziel + u'/' + name);
    }
    return ziel;
}

} // namespace

Sicherungsumgebung& Sicherungsdienste()
{
    static Sicherungsumgebung umgebung;
    return umgebung;
}

QString SicherungsStamm()
{
    const QString programm = programFolder();
    const QString wert = einstellung(Prog().SchluesselSicherung);
    QString stamm;
    if (wert.isEmpty()) {
        stamm = programm + QStringLiteral("/Sicherungen/");
    } else {
        const qsizetype schnitt = wert.lastIndexOf(u'/');
        if (schnitt < 0)
            throw std::invalid_argument("Ungültiger Prozeduraufruf oder ungültiges Argument");
        stamm = wert.left(schnitt + 1);
    }
    if (stamm.chopped(1) == programm)
        stamm = programm + QStringLiteral("/Sicherungen/");
    return stamm;
}

QString DatenSichern(const QString& art, bool leise)
{
    // The working connection is released; the caller opens it again.
    Prog().DBBelegung.reset();

    QString ordner;
    try {
        const QString hauptpfad = einstellung(Prog().SchluesselPfad);
        const QString zentralpfad = einstellung(Prog().SchluesselZentral);
        const QString stamm = SicherungsStamm();
        if (!QFileInfo(stamm).isDir()) {
            MsgBox(QStringLiteral("Der Pfad für die Datensicherung ist nicht korrekt. Bitte stellen Sie den "
                                  "Pfad neu ein."),
                   MsgButtons::OK);
            return QString();
        }
        const bool datenbank = art == QLatin1String("Datenbank");
        if (!datenbank && art != QLatin1String("Word"))
            throw std::invalid_argument("Unbekannte Art der Datensicherung");
        ordner = DateienGlobal().Ordner(stamm, datenbank ? QStringLiteral("DB") : QStringLiteral("WO"));
        if (ordner.isEmpty())
            return QString();
        return datenbank ? datenbankenSichern(ordner, hauptpfad, zentralpfad) : dokumenteSichern(ordner);
    } catch (const SicherungsFehler& f) {
        DateienGlobal().OrdnerLoeschen(ordner);
        switch (f.art) {
        case Fehlerart::DatentraegerVoll:
            MsgBox(QStringLiteral("Es ist nicht genügend Speicher auf dem Laufwerk."),
                   MsgButtons::OK | MsgIcon::Exclamation);
            return QString();
        case Fehlerart::ZugriffVerweigert:
            if (!leise)
                MsgBox(QStringLiteral("Der Zugriff auf die Datenbanken wurde verweigert. Schließen Sie den Kalvora "
                                      "auf allen Computern und versuchen es dann noch einmal."),
                       MsgButtons::OK);
            return QString::fromLatin1(kZugriffVerweigert);
        case Fehlerart::Gesperrt:
        case Fehlerart::Sonstiger:
            FehlerMelden(f.beschreibung);
            return QString();
        }
        return QString();
    } catch (const std::exception& e) {
        DateienGlobal().OrdnerLoeschen(ordner);
        FehlerMelden(e);
        return QString();
    }
}

} // namespace kv
