/*
 * Turns an instance number into a settings value, the value into a path and the path into an open
 * database, and separately merges a main document with its data file and shows the result. The
 * showing is a chain in which each step needs the one before: word processor and main document
 * present, merge succeeded, private folder ready, old copies gone, new copy written, copy shown.
 * The first step that fails puts up one message and ends the chain with false.
 */
#include "common/Begleitprogramm.h"

#include "common/WordHilfen.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Shell.h"
#include "platform/word/DocumentOutput.h"
#include "platform/word/MailMerge.h"

#include <QDir>
#include <QFileInfo>
#include <QDateTime>
#include <QStandardPaths>

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace kv {

QString BegleitWertname(const QString& nameInstanz0, int instanz)
{
    // Instance 12 turns "Pfad" into "Pfa12": one letter goes, however many digits follow.
    if (instanz <= 0)
        return nameInstanz0;
    return nameInstanz0.left(nameInstanz0.size() - 1) + QString::number(instanz);
}

QString BegleitPfad(const QString& nameInstanz0, int instanz)
{
    return GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                      BegleitWertname(nameInstanz0, instanz));
}

db::DatabasePtr BegleitDatenbankOeffnen(const QString& nameInstanz0, int instanz, bool verknuepft)
{
    const QString wert = BegleitWertname(nameInstanz0, instanz);
    const QString pfad = BegleitPfad(nameInstanz0, instanz);
    // A path of nothing but blanks counts as not set, so the user is told which settings value is
    // missing instead of getting an open error without a file name.
    if (pfad.trimmed().isEmpty())
        throw db::DbError(db::ErrorKind::FileMissing,
                          QStringLiteral("Der Pfad der Datenbank ist nicht eingestellt (Wert '%1' der "
                                         "Einstellungen). Starten Sie Kalvora einmal für diese Instanz.")
                              .arg(wert));
    auto& ws = db::Workspace::instance();
    try {
        return verknuepft ? ws.openLinkDatabase(pfad, databasePassword())
                          : ws.openDatabase(pfad, databasePassword());
    } catch (const db::DbError& e) {
        // This kind alone gets a new text, as the path tells the user which file is meant; kind
        // and SQLite code are carried over so that callers can still branch on them. Other errors
        // pass unchanged.
        if (e.kind() == db::ErrorKind::CannotOpen)
            throw db::DbError(e.kind(),
                              QStringLiteral("Die Datenbank '%1' kann nicht geöffnet werden: falsches "
                                             "Kennwort oder keine gültige Datenbankdatei.")
                                  .arg(QDir::toNativeSeparators(pfad)),
                              e.sqliteCode());
        throw;
    }
}

QString DateiNichtGeoeffnetMeldung()
{
    return QStringLiteral("Die Datei konnte nicht geöffnet werden. Der Ausdruck erfordert 'Word'.");
}

bool PrivatenOrdnerBereitstellen(const QString& ordner)
{
    const QByteArray pfad = QFile::encodeName(ordner);
    // EEXIST is no failure here: the folder normally stays from an earlier run and is checked
    // next.
    if (::mkdir(pfad.constData(), 0700) != 0 && errno != EEXIST)
        return false;
    // An existing one must be a folder of this user, not a link another
    // user laid there.
    struct stat st {};
    // lstat looks at the entry itself, where stat would follow a link and report the folder behind
    // it.
    if (::lstat(pfad.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    // Needed for a new folder too, as mkdir's mode is reduced by the umask, and an existing one
    // may have been opened to others.
    return ::chmod(pfad.constData(), 0700) == 0;
}

QString AuswertungsOrdner()
{
    QString basis = QStandardPaths::writableLocation(QStandardPaths::TempLocation);
    if (basis.isEmpty())
        basis = QDir::tempPath();
    return QDir(basis).filePath(QStringLiteral("Kalvora-Auswertungen-") + loginName());
}

bool HauptdokumentZeigen(const QString& hauptdokument, const QString& datenquelle)
{
    const QDir ordner(programFolder());
    const QString vorlage = ordner.filePath(hauptdokument);
    DocumentOutput& ausgabe = documentOutput();
    if (!ausgabe.available() || !QFileInfo(vorlage).isFile()) {
        MsgBox(DateiNichtGeoeffnetMeldung(), MsgButtons::OK);
        return false;
    }
    const MergeResult ergebnis = mergeFiles(vorlage, ordner.filePath(datenquelle));
    if (!ergebnis.ok) {
        MsgBox(ergebnis.error, MsgButtons::OK);
        return false;
    }
    const QString ziel = AuswertungsOrdner();
    QString fehler;
    if (!PrivatenOrdnerBereitstellen(ziel)) {
        MsgBox(QStringLiteral("Der Ordner '%1' kann nicht angelegt werden, oder er gehört einem anderen Benutzer.")
                   .arg(QDir::toNativeSeparators(ziel)),
               MsgButtons::OK);
        return false;
    }
    // The copies made earlier are only for viewing: they go. The new copy
    // takes a name never used before, so that a viewer still showing an
    // earlier one is not taken for it.
    const QString name = QFileInfo(hauptdokument).completeBaseName();
    const QDir ablage(ziel);
    // The first pattern takes a copy without a time stamp, the second those with a blank and a
    // stamp after the name. Another document's copies stay, unless its name begins with this name
    // and a blank.
    for (const QString& alt : ablage.entryList({safeFileName(name) + QStringLiteral(".doc"), safeFileName(name) + QStringLiteral(" *.doc")},
                                                  QDir::Files))
        QFile::remove(ablage.filePath(alt));
    const QString kopie =
        saveNewDocument(ziel, name + u' ' + QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")),
                        QStringLiteral(".doc"), ergebnis.rtf, &fehler);
    if (kopie.isEmpty()) {
        MsgBox(fehler, MsgButtons::OK);
        return false;
    }
    QFile::setPermissions(kopie, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The copy is kept when the viewer fails, as the message sends the user to it; the result is
    // still false.
    if (!ausgabe.show(kopie)) {
        // The merged copy is there: say where.
        MsgBox(DokumentNichtAngezeigtText(kopie), MsgButtons::OK);
        return false;
    }
    return true;
}

} // namespace kv
