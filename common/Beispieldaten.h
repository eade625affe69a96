#pragma once
// Routines over reservations as a whole: moving the sample data around a day,
// listing the free rooms of a period, and the clean-up of offers whose
// arrival has come.
#include <QDate>

namespace kv {

// Moves every date of the sample database (Prog().PfadBeispielDB) by the
// number of days from the first stored reservation's arrival to 'ziel':
// reservations' arrival and departure, payment dates, item dates and invoice
// dates. One transaction; a failure is shown and moves nothing.
void BeispieldatenVerschieben(const QDate& ziel);

// Fills Prog().FreieZimmer (from index 1) with the display numbers of the
// rooms that no firm reservation occupies between 'anreise' and 'abreise';
// the waiting position is never listed. A failure is shown.
void FreieZimmerSuchen(const QDate& anreise, const QDate& abreise);

// Offers whose arrival is on or before 'stichtag': after a question single
// offers go to the waiting position, offers of block bookings are deleted.
// True when the user chose to handle offers by hand (answered No).
bool AngeboteBereinigen(const QDate& stichtag);

} // namespace kv
