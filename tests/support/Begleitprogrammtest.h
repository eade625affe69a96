#pragma once
// Base of the companion programs' fixtures (Listwerk, Tabwandel, Webkurier,
// Zaehlwerk): a database set in the program folder with its link database
// under the settings key the companion reads, the companion's program end
// counted in `beendet` instead of done, and after each test the real clock
// back and every connection closed.
#include "tests/support/Programmordnertest.h"

#include "common/Uhr.h"
#include "platform/Settings.h"

#include <functional>

namespace kvtest {

class Begleitprogrammtest : public Programmordnertest {
public:
    // A value of the settings store's start section.
    static void einstellen(const QString& name, const QString& wert)
    {
        kv::SaveSetting(QString::fromLatin1(kv::kSettingsApp), QString::fromLatin1(kv::kStartupSection), name,
                        wert);
    }

protected:
    // The database set ("BeispielPfad" stored when asked), the link
    // database's path under `linkSchluessel`, and each call of the
    // companion's program end `ende` counted.
    void begleitprogrammEinrichten(bool beispielPfad, const QString& linkSchluessel, std::function<void()>& ende)
    {
        datenbanksatzAnlegen(beispielPfad);
        einstellen(linkSchluessel, pfade.link);
        beendet = 0;
        ende = [this] { ++beendet; };
    }

    void TearDown() override
    {
        kv::UhrStellen(QDateTime());
        datenbanksatzSchliessen();
    }

    int beendet = 0;
};

} // namespace kvtest
