#pragma once
// The totals of a document body: VAT per rate, net and gross sums and the
// document's discount (a percentage, a net amount, or a Skonto for early
// payment), exact to the cent. Every amount is a whole number of cents; the
// printed body and the store of a document take their totals from here, so
// the total printed is the total stored.
#include <QString>
#include <vector>

namespace kv {

// One line of the body that carries a VAT rate: its gross amount (VAT
// included; 0 for a line without amount, which still forms its rate's group)
// and its rate in percent.
struct Summenzeile {
    double Brutto = 0;
    double MwSt = 0;
};

// The document's discount as its header holds it.
struct Rabattangabe {
    QString Rabatt;         // "Prozent" or "Betrag"
    QString Rabatt_Text;    // label; "Skonto" with "Prozent" is the Skonto
    double Rabatt_betrag = 0;
};

enum class Rabattart { Keiner, Prozent, Betrag, Skonto };

// Which discount applies: none for a value of 0 (in cents) and for a kind
// that is neither "Prozent" nor "Betrag"; "Prozent" with a label other than
// exactly "Skonto" is a percentage, "Betrag" an amount; "Prozent" with the
// label "Skonto" the Skonto.
Rabattart RabattartVon(const Rabattangabe& rabatt);

// One VAT rate of the document, in the order its rate first occurs.
struct MwStGruppe {
    double Satz = 0;
    double Brutto = 0;  // gross sum of its lines (before a discount)
    double Netto = 0;   // net base; after a percentage or amount discount the reduced base
    double MwSt = 0;    // VAT; after a percentage or amount discount the reduced VAT
};

struct Belegsummen {
    std::vector<MwStGruppe> Gruppen;
    Rabattart Art = Rabattart::Keiner;
    double Zwischensumme = 0;    // sum of the gross amounts
    double Netto = 0;            // the net amount before a discount
    double Prozent = 0;          // the reduction in percent (percentage and amount discount)
    double RabattNetto = 0;      // the discount on the net amount (negative for a discount)
    double NettoNachRabatt = 0;  // net after the discount (Netto without one)
    double RabattBrutto = 0;     // the gross effect of the discount: Gesamt - Zwischensumme
    double MwStGesamt = 0;       // VAT total (after a discount)
    double Gesamt = 0;           // the document total; a Skonto is not deducted from it
    double Skonto = 0;           // the Skonto deduction (negative), 0 without Skonto
    double GesamtInclSkonto = 0; // Gesamt + Skonto
};

// The totals of the lines under the discount:
// - per rate r with gross sum B: VAT = B * r / (100 + r) rounded to the
//   cent, net = B - VAT; without a discount the net total is the sum of these
//   nets and the VAT total the sum of these VATs;
// - percentage p (or an amount A, p = A * 100 / net, 0 for a net of 0):
//   all from the exact (unrounded) net and VAT of each rate: the net total is
//   the exact net rounded, the net discount -(net * p / 100) (-A) rounded,
//   each rate's base and VAT are reduced to (100 - p) %, the VAT total is the
//   exact reduced VAT rounded once, and the total is the reduced net plus the
//   VAT total. The rates' bases and VATs are rounded to the nearest cent, a
//   cent moved where needed (to the amount whose rounding lost the most) so
//   that the bases add up to the reduced net and the VATs to the VAT total;
// - Skonto p: the deduction is -(total * p / 100) rounded, the total stays.
Belegsummen SummenRechnen(const std::vector<Summenzeile>& zeilen, const Rabattangabe& rabatt);

} // namespace kv
