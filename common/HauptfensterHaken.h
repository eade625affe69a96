#pragma once
// Calls from the shared code into the main window (frmMain), which is built
// elsewhere. The main window sets these when it is created and clears them
// when it goes; an empty hook is simply not called.
#include <functional>

namespace kv {

struct HauptfensterHaken {
    // frmMain::BeispielBlockSicherung: gives tbKategorie of the sample
    // database its field blKategorie. Called at the end of
    // KategorieTabelleAnlegen.
    std::function<void()> BeispielBlockSicherung;
};

HauptfensterHaken& Hauptfenster();

} // namespace kv
