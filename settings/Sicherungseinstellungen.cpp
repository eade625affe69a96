/*
 * Reads, checks and stores two backup settings: the count in the working database and the root
 * folder in the settings store. Both readers write a default when nothing is stored, so a first
 * read can already change the store. AnzahlZuBehalten and SicherungsstammPruefen turn typed text
 * into a usable value and store nothing themselves; the writing functions take their value as
 * given.
 */
#include "settings/Sicherungseinstellungen.h"

#include "common/Datensicherung.h"
#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "platform/GermanFormat.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Writable.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QFileInfo>

namespace kv {

namespace {

QString einstellung()
{
    return GetSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                      Prog().SchluesselSicherung);
}

} // namespace

QString AnzSicherungLesen()
{
    db::Database& d = Arbeitsdatenbank();
    const QString satz = QStringLiteral("AnzSicherung");
    if (const auto z = ParameterZeile(d, satz)) {
        const db::Field f1 = z->field(QStringLiteral("F1"));
        // A NULL field gives an empty text, which AnzahlZuBehalten counts as 10.
        return f1.isNull() ? QString() : f1.toString();
    }
    ParameterZeileAnlegen(d, satz, {QStringLiteral("10")});
    return QStringLiteral("10");
}

void AnzSicherungSchreiben(int anzahl)
{
    ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("AnzSicherung"), {QString::number(anzahl)});
}

int AnzahlZuBehalten(const QString& text)
{
    const QString t = text.trimmed();
    bool ok = false;
    const int n = t.toInt(&ok);
    // '7' gives 7, while '0', '-3', '3,5' and a number too large for int give 10.
    return ok && n > 0 ? n : 10;
}

QString SicherungsstammLesen()
{
    const QString wert = einstellung();
    if (wert.isEmpty()) {
        const QString stamm = programFolder() + QStringLiteral("/Sicherungen/");
        SicherungsstammSpeichern(stamm);
        return stamm;
    }
    return SicherungsStamm();
}

QString SicherungsstammPruefen(const QString& text, QString& stamm)
{
    const QString feld = QStringLiteral("Pfad für die Datensicherung");
    const QString pfad = text.trimmed();
    if (pfad.isEmpty())
        return QStringLiteral("Bitte geben Sie in das Feld '%1' einen Ordner ein.").arg(feld);
    if (!QDir::isAbsolutePath(pfad))
        return QStringLiteral("Bitte geben Sie in das Feld '%1' den vollständigen Pfad eines Ordners ein "
                              "(beginnend mit '/').")
            .arg(feld);
    // Resolves '..' and drops doubled and final slashes: '/a//b/../c/' becomes '/a/c'.
    const QString sauber = QDir::cleanPath(pfad);
    const QFileInfo info(sauber);
    if (info.exists() && !info.isDir())
        return QStringLiteral("'%1' ist eine Datei und kein Ordner. Bitte geben Sie in das Feld '%2' einen Ordner "
                              "ein.")
            .arg(sauber, feld);
    // A folder not there yet is created by the backup below the nearest
    // existing one.
    QString vorhanden = sauber;
    // With only '/data' present, '/data/x/y' climbs to '/data'. The root is its own parent, so the
    // climb has to end there.
    while (!QFileInfo(vorhanden).exists() && vorhanden != QDir::rootPath())
        vorhanden = QFileInfo(vorhanden).absolutePath();
    // Also refuses a path that runs through a file, because the climb then stops at that file.
    if (!QFileInfo(vorhanden).isDir() || !Writable(vorhanden))
        return QStringLiteral("In den Ordner '%1' kann nicht geschrieben werden. Bitte geben Sie in das Feld '%2' "
                              "einen anderen Ordner ein.")
            .arg(vorhanden, feld);
    // The root already ends in '/', and appending one would make it '//'.
    stamm = sauber == QDir::rootPath() ? sauber : sauber + u'/';
    return QString();
}

void SicherungsstammSpeichern(const QString& stamm)
{
    SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), Prog().SchluesselSicherung,
                stamm);
}

} // namespace kv
