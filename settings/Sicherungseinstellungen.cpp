#include "settings/Sicherungseinstellungen.h"

#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "platform/GermanFormat.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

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
    if (wert.endsWith(u'/'))
        return wert;
    const qsizetype schnitt = wert.lastIndexOf(u'/');
    return schnitt < 0 ? wert + u'/' : wert.left(schnitt + 1);
}

void SicherungsstammSpeichern(const QString& stamm)
{
    SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), Prog().SchluesselSicherung,
                stamm);
}

} // namespace kv
