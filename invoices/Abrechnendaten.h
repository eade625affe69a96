#pragma once
// The settle dialog's reads and its reading of typed values: what it shows
// on opening (the rest still to pay, the invoice's payment kind) and the
// amount and date as the user typed them. The booking itself is
// clsRechnungAbrechnen::Bezahlen.
#include "masterdata/Zahleingabe.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kv {

struct Abrechnungsstand {
    QString Zahlart;  // the payment kind stored with the invoice
    double Rest = 0;  // still to pay, whole cents
};

// The invoice's payment kind and its rest: SummeVergl (0: the invoice's
// stored gross amount, 0 when the invoice is missing or has none) less the
// payments booked on it so far. Database failures reach the caller.
Abrechnungsstand AbrechnungsstandLesen(qint32 idRechnung, double SummeVergl);

// The settle dialog's amount 'Betrag', the rest to pay: it takes a sign, as
// the payment it books does (an overpaid invoice leaves a negative rest, a
// refund).
Zahlfeld AbrechnenBetragsfeld();
// A typed amount in German form ("300", "1.250,00", "-5,5"), rounded to
// whole cents; nullopt for an empty text, one that is no number, and one
// beyond 99.999.999,99.
std::optional<double> AbrechnenBetragLesen(const QString& text);

// A typed payment date ("20.03.2026", "20.3.26"); an invalid date for an
// empty text or one that is no date (31.02.2025).
QDate AbrechnenDatumLesen(const QString& text);

} // namespace kv
