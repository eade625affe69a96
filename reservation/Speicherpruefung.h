#pragma once
// The checks of the reservation editor's save that need no window: the order
// of the stay's dates and its one night at least, the children against the
// guests, and the creation date a save stores for what the date box shows.
#include <QDate>
#include <QString>

namespace kv {

// The refusal of a departure before the arrival, both typed as dates;
// empty when the order is right or either text is no date (the save's other
// checks name those).
QString DatumsfolgeMeldung(QString von, QString bis);

// The message for a stay whose arrival is its departure: such a stay has no
// night, so the plan shows it in no cell. GleicheDatenMeldung is it for two
// texts that are the same date (however typed), else empty.
QString GleicheDatenText();
QString GleicheDatenMeldung(QString von, QString bis);

// The refusal of more children than guests (an empty or 0 guest count is
// stored as 1, so it allows one child); empty when the counts agree or a
// text is no count (the field checks name those).
QString KinderMeldung(const QString& gaeste, const QString& kinder);

// The creation date a save stores: a typed date as typed; a box still
// showing the date it was filled with (`behalten`, whose two-digit year may
// lie outside the window of typed years) keeps that date; an empty box
// stores `heute` for a new reservation and nothing for a stored one; an
// unreadable text keeps the filled date, or as an empty box.
QDate Erstelldatum(const QString& text, const QDate& behalten, bool neu, const QDate& heute);

} // namespace kv
