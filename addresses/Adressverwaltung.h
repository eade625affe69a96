#pragma once
// The start of the address-management program Kontaktor, a companion of the
// same family that works on the same Address table and shows a window whose
// title contains "Adressverwaltung".
#include <QString>

namespace kv {

// The title the program's process is registered under.
inline constexpr char AdressverwaltungTitel[] = "Kontaktor - Adressverwaltung";

// Starts the program for an address (its ID as text, also "0" or empty).
// When the program is not installed beside this one: only the message "Die
// Adressverwaltung ist als Zusatzmodul erhältlich.". Otherwise a copy still
// open from an earlier start is asked to close, pending window events are
// processed, and the program is started with the ID text as its one
// argument. Nothing waits for it. A failure is reported. True when started.
bool AdressverwaltungStarten(const QString& IDText);

} // namespace kv
