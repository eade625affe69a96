#pragma once
// Schema additions at start: each time the main window loads it brings older
// database files up to the tables and fields the program needs by itself.
// Each step tests first, so the routines can run any number of times; they
// change the source files (main, central or sample database), never the link
// database, and give a new table its link there.
//
// Argument Beispiel: True = apply to the sample database instead.
// A step that fails shows its error, then asks "Das Anfügen von
// Tabellenfeldern ist fehlgeschlagen." (Retry / Cancel).

namespace kv {

// tbZimmernummern.katBlockBuchung and the table tbBlockbuchung (main file).
void BlockbuchungAnlegen(bool Beispiel);
// tblBelegung.Zahlart (central file); its result is not looked at.
void ZahlartFeldAnlegen(bool Beispiel);
// tblParameter.F24 to F28 (main file).
void ParameterFelderAnlegen(bool Beispiel);
// The table tbKategorie (main file); then Fenster().BeispielBlockSicherung.
void KategorieTabelleAnlegen(bool Beispiel);
// The table tbZahlart (main file).
void ZahlartTabelleAnlegen(bool Beispiel);
// tbKategorie.blKategorie in the sample database (path from the settings
// store, else the program folder's sample database), when the table exists;
// the application hands it to KategorieTabelleAnlegen as
// Fenster().BeispielBlockSicherung. Failures are shown.
void BeispielBlockSicherung();
// Address.BemerkAdr in the sample database (as above). Failures are shown.
void BemerkAdrAnlegen();
// The indexes of Address that the address lists and the quick address search
// read ranges of (LastName, FirstName, Address, City; central file), each
// made when missing.
void AdressIndizesAnlegen(bool Beispiel);
// The index of tblBelegung.BelegNummer (central file), made when missing:
// the save finds the next free own reservation number through it.
void BelegungIndizesAnlegen(bool Beispiel);
// The table tbFeiertage (main file), run by the holiday editor before an
// import. True when it ran to the end, False when the user gave up.
bool FeiertagTabelleAnlegen(bool Beispiel);

} // namespace kv
