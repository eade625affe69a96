#pragma once
// The guest lists of one day that the list window prints or exports: the day
// list, the breakfast list, the lunch and dinner lists and the laundry list.
// Each is built from its own query on the working database and written as
// allgdat.doc (lists/Listendatei.h); printing merges the list's main
// document with it.
//
// The builders (…Bilden) take the database, the day and the plan's column
// captions and give the whole text of '~'-ended records; the runs (…Drucken)
// ask for the day, build, write and print or export, with the messages of an
// empty list and the standard failure message.
#include "common/Programm.h"
#include "lists/Listendatei.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QString>
#include <array>
#include <optional>

namespace kv {

// The head count of the meal lists: the guests and children of every listed
// party, and the parties by size (1 to 10 guests, slot 11 more than 10) with
// their children. A party of no guests (count 0 or empty) adds its children
// to the totals and takes no slot.
struct Gaestezaehlung {
    int gaeste = 0;
    int kinder = 0;
    std::array<int, 12> parteien{};   // index 1..11
    std::array<int, 12> kinderJe{};   // index 1..11

    void hinzufuegen(int gaesteDerPartei, int kinderDerPartei);
    // "Gäste insgesamt: 5 (davon 1 Kind(er))", a carriage return, then the
    // parties by size: "1 x 1 Person, 2 x 2 Personen (davon 1 Kind(er)), ".
    QString zusammenfassung() const;
};

// The two meals of the meal lists, by their Yes/No field of the reservation.
enum class Mahlzeit { Mittag, Abendessen };
// "Mittag" or "Abendessen": the field, the prompt's caption and the word of
// the empty-list message.
QString MahlzeitFeld(Mahlzeit m);

// The breakfast list of a day: every party with breakfast that stays over
// the night before (from the morning after its arrival to its departure day),
// not in the waiting position, of a booking kind other than "Angebot".
// nullopt when there is none.
std::optional<QString> FruehstueckslisteBilden(db::Database& datenbank, const QDate& tag,
                                               const PlanUeberschriften& u);
// The lunch or dinner list of a day: every party with that meal from its
// arrival day to the day before its departure, not in the waiting position
// (offers included). nullopt when there is none.
std::optional<QString> MahlzeitenlisteBilden(db::Database& datenbank, Mahlzeit m, const QDate& tag,
                                             const PlanUeberschriften& u);
// The day list: every reservation that arrives, stays or departs on the day,
// not in the waiting position, by internal room number. nullopt when there
// is none.
std::optional<QString> TageslisteBilden(db::Database& datenbank, const QDate& tag,
                                        const PlanUeberschriften& u);

// The laundry list of a day: of the reservations that stay over the day or
// depart on it (not arriving, not waiting, not offers), those with a change
// of a laundry item: every interval of nights since the arrival, and both
// items on the departure day ("XX"). An interval of 0 or none means no
// periodic change of that item.
struct Waescheliste {
    int gefunden = 0;   // reservations the query found
    QString text;       // the data text; empty when none has a change
};
Waescheliste WaeschelisteBilden(db::Database& datenbank, const QDate& tag, const PlanUeberschriften& u,
                                const Waescheeinstellungen& w);
// The laundry list's two header records, each ended by '~'.
QString WaeschelisteKopfBilden(const QString& titel, const QString& datumText, const QString& legende,
                               const PlanUeberschriften& u, const Waescheeinstellungen& w);
// The change mark of one item on a day, or nullopt when it is not changed:
// "XX" on the departure day, "X" when the nights since the arrival are a
// whole multiple of the interval (at least one interval).
std::optional<QString> Waeschewechsel(const QDate& von, const QDate& bis, int intervall, const QDate& tag);

// The runs (the entries of the list window's menus). `drucken` prints,
// otherwise the list is only exported. The breakfast list answers whether it
// was written.
bool FruehstueckslisteDrucken(bool drucken);
void MahlzeitenlisteDrucken(Mahlzeit m, bool drucken = true);
void TageslisteDrucken(bool drucken);
void WaeschelisteDrucken(bool drucken);

// The list window's menu entries, as it calls them: the print entries of
// the day, breakfast and laundry lists ask for a word processor first; the
// lunch and dinner lists print without asking; exports never ask.
enum class Gaesteliste { Tagesliste, Fruehstueck, Mittagessen, Abendessen, Waesche };
void GaestelisteMenue(Gaesteliste liste, bool drucken);

// The default day of the meal lists (settings row 'VorgabeDatum' F1: 0
// today, 1 tomorrow). Reading creates a missing row with "0"; an F1 that is
// no option index is a failure. Setting stores the index when the row
// exists; a missing row is created with "0" whatever was chosen. Both return
// the value now in force.
int VorgabeDatumLesen(db::Database& datenbank);
int VorgabeDatumSetzen(db::Database& datenbank, int index);

} // namespace kv
