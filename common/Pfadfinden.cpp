#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "common/Verknuepfung.h"
#include "platform/Settings.h"

namespace kv {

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
        Dokumentpfade[i] = GetSetting(QString::fromLatin1(kSettingsApp),
                                      QString::fromLatin1(kStartupSection),
                                      QStringLiteral("strpfad%1").arg(i));
    }
}

} // namespace kv
