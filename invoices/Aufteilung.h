#pragma once
// Splitting a stay into overnight shares, so that the guests of one room can
// be billed separately, and undoing it. The number of shares is asked before
// anything is written; the split itself runs in one transaction that tests
// again whether the stay was split meanwhile (another workstation), so a
// stay is never split twice. Runs on the working database, throws
// db::DbError.
#include <QString>

#include <functional>
#include <vector>

namespace kv {

// The number of shares from the typed answer: its leading number ('.' as the
// decimal point, reading stops at a comma), rounded half to even; 0 for no
// number and for anything below 1 or above 99.
int TeileAusAntwort(const QString& Antwort);

// The prices of N shares of an amount, in whole cents: the first N - 1 get
// the amount ÷ N rounded, the last the rest, so they add up to the amount.
std::vector<double> Anteilspreise(double Betrag, int N);

enum class Teilungsergebnis { Geteilt, BereitsGeteilt, Fehlt };

// Splits the reservation into N shares billed to IDAdresse (0: none): each
// an item "Übernachtungen" marked IST_Belegung "Y", "Nein", one guest, from
// arrival to departure, the standard VAT key valid at departure; the number
// of nights at the price per night's share, or (lump sum, price per night 0)
// one unit of the total's share. The stay gets IST_Geteilt 'Y' and
// Abgerechnet 1. BereitsGeteilt / Fehlt: nothing written.
Teilungsergebnis AufteilungSchreiben(qint32 IDBelegung, int N, qint32 IDAdresse);

// Runs inside the split's transaction after the shares were written, before
// the commit; empty in the program (tests hold or end the process there).
std::function<void()>& AufteilungHaken();

// Undoes the split: False (nothing changed) while a share is settled ("Ja");
// else every other share (also one without a state) is deleted and the stay
// gets IST_Geteilt 'N' and Abgerechnet 0, in one transaction.
bool TeilungAufheben(qint32 IDBelegung);

} // namespace kv
