#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "common/Verknuepfung.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace kv {

namespace {

// The settings-store value of entry k: the instance number, "strpfad", k
// ("0strpfad3"), so that every instance keeps its own files.
QString pfadWert(int k)
{
    return QStringLiteral("%1strpfad%2").arg(Prog().Instanz).arg(k);
}

} // namespace

void clsPfade::Pfadfinden()
{
    db::Database& d = *Prog().DBBelegung;
    const auto namen = ParameterZeile(d, QStringLiteral("Menünamen"));
    const auto export_ = ParameterZeile(d, QStringLiteral("Menü_Export"));
    for (int i = 1; i <= 10; ++i) {
        const QString feld = QStringLiteral("F%1").arg(i);
        const db::Field name = namen ? namen->field(feld) : db::Field();
        Menuenamen[i] = name.isNull() || name.toString().isEmpty()
                            ? QStringLiteral("Dokument %1").arg((i - 1) % 5 + 1)
                            : name.toString();
        const db::Field flag = export_ ? export_->field(feld) : db::Field();
        MenueExport[i] =
            flag.isNull() || flag.toString().isEmpty() ? QStringLiteral("Nein") : flag.toString();
        const QString app = QString::fromLatin1(kSettingsApp);
        const QString abschnitt = QString::fromLatin1(kStartupSection);
        Dokumentpfade[i] = GetSetting(app, abschnitt, pfadWert(i));
        // Earlier versions kept the main instance's paths under "strpfad"
        // and the entry alone; they stay found until the entry is set anew.
        if (Dokumentpfade[i].isEmpty() && Prog().Instanz == 0)
            Dokumentpfade[i] = GetSetting(app, abschnitt, QStringLiteral("strpfad%1").arg(i));
    }
}

void clsPfade::Pfadsetzen(int intWelcher, const QString& strName, const QString& strPfad,
                          const QString& strExport)
{
    if (intWelcher < 1 || intWelcher > 10)
        throw std::out_of_range("Pfadsetzen: Eintrag außerhalb 1 bis 10");
    db::Database& d = *Prog().DBBelegung;
    // The field name comes from the checked number, never from a text.
    const QString feld = QStringLiteral("F%1").arg(intWelcher);
    {
        db::Transaction t(d);
        for (const auto& [satz, wert] : {std::pair{QStringLiteral("Menünamen"), strName},
                                         std::pair{QStringLiteral("Menü_Export"), strExport}}) {
            const qint64 n = d.execute(
                QStringLiteral("UPDATE tblParameter SET %1 = ? WHERE Satz = ?").arg(feld), {wert, satz});
            if (n == 0)
                d.execute(QStringLiteral("INSERT INTO tblParameter (Satz, %1) VALUES (?, ?)").arg(feld),
                          {satz, wert});
        }
        t.commit();
    }
    SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection),
                pfadWert(intWelcher), strPfad);
    Pfadfinden();
}

} // namespace kv
