/*
 * Holds two ordered lists of schema changes as plain data and carries them out on the program's
 * database files. ListeAusfuehren walks a list and passes each free-standing step to
 * SchrittAusfuehren, which turns the entry into a call on the file that PfadFuer names. A field
 * that becomes a memo takes several entries, so these are tied together by wartetAuf and run as
 * one call at their rename. NachDerListe then compares a file with the schema and adds plain
 * indexes that are still absent. It belongs after the list, because it passes over tables that do
 * not exist yet.
 */
#include "tabwandel/Schrittlisten.h"

#include "common/Aufenthaltsdauer.h"
#include "schema/KalvoraSchema.h"
#include "tabwandel/Tabwandel.h"
#include "tabwandel/clsDaten.h"

#include <QHash>
#include <QSet>

namespace kv::tabwandel {

// clang-format off
const QList<Schrittdaten>& ZentraleSchritte()
{
    // The order of the entries is the order of the work. A new table starts with a NeueTabelle
    // step that also brings its first field, Anfuegen steps add the others, and an index comes
    // after the fields the list adds for it: step 21 indexes IDAdresse from step 17 and
    // IDAdressKategorie from step 18. Not every step goes to the central file: 22 to 25, 190 to
    // 198, 216, 221 and 222 change the main file, while 133 and 228 name the local one. Address,
    // tblBelegung and tbSteuerschluessel have no NeueTabelle step here, so they are expected to be
    // there.
    static const QList<Schrittdaten> liste{
        {.nr = "1", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "IDAdresskategorie", .typ = 4, .autowert = true},
        {.nr = "2", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "AdressKatName", .typ = 10, .groesse = 255, .leer = false},
        {.nr = "3", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "AdressKatBemerkung", .typ = 10, .groesse = 255},
        {.nr = "4", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "FeiertagsBezogen", .typ = 10, .groesse = 1, .leer = false},
        {.nr = "5", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "NichtÄlter", .typ = 4},
        {.nr = "6", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "TageVorher", .typ = 4},
        {.nr = "7", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "TageNachher", .typ = 4},
        {.nr = "8", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "ZeitraumVon", .typ = 8},
        {.nr = "9", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "ZeitraumBis", .typ = 8},
        {.nr = "10", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "Feiertag", .typ = 10, .groesse = 255},
        {.nr = "11", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbAdresskategorie", .feld = "primary_Key", .indexfeld1 = "IDAdresskategorie", .primaer = true, .eindeutig = true},
        {.nr = "12", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbSaisonzeiten", .feld = "IDSaisonzeiten", .typ = 4, .autowert = true},
        {.nr = "13", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSaisonzeiten", .feld = "Start", .typ = 8},
        {.nr = "14", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSaisonzeiten", .feld = "Ende", .typ = 8},
        {.nr = "15", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSaisonzeiten", .feld = "Saisonbezeichnung", .typ = 10, .groesse = 255},
        {.nr = "16", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbSaisonzeiten", .feld = "Saisonzeiten", .indexfeld1 = "IDSaisonzeiten", .primaer = true, .eindeutig = true},
        {.nr = "17", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbAdress_zu_Adresskategorie", .feld = "IDAdresse", .typ = 4},
        {.nr = "18", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdress_zu_Adresskategorie", .feld = "IDAdressKategorie", .typ = 4},
        {.nr = "19", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbAdress_zu_Adress", .feld = "IDAdresseOber", .typ = 4},
        {.nr = "20", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdress_zu_Adress", .feld = "idAdresseUnter", .typ = 4},
        {.nr = "21", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbAdress_zu_Adresskategorie", .feld = "Adress_Kategorie", .indexfeld1 = "IDAdresse", .indexfeld2 = "IDAdressKategorie"},
        {.nr = "22", .art = Art::NeueTabelle, .datei = Datei::Haupt, .tabelle = "tbFeiertage", .feld = "IDFeiertage", .typ = 4},
        {.nr = "23", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbFeiertage", .feld = "FTBezeichnung", .typ = 10, .groesse = 50, .leer = false},
        {.nr = "24", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbFeiertage", .feld = "FTDatum", .typ = 8},
        {.nr = "25", .art = Art::CreateIndexX, .datei = Datei::Haupt, .tabelle = "tbFeiertage", .feld = "fDatum", .indexfeld1 = "FTDatum"},
        {.nr = "26", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Handy", .typ = 10, .groesse = 50},
        {.nr = "27", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Geburtstag", .typ = 8},
        {.nr = "28", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "TelGeschäft", .typ = 10, .groesse = 50},
        {.nr = "29", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Beruf", .typ = 10, .groesse = 255},
        {.nr = "30", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "KKNummer", .typ = 10, .groesse = 250},
        {.nr = "31", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "KKGültigBis", .typ = 8},
        {.nr = "32", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDStatus", .typ = 4},
        {.nr = "33", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDBewertung", .typ = 4},
        {.nr = "34", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "PLZPostfach", .typ = 10, .groesse = 50},
        {.nr = "35", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDAnrede", .typ = 4},
        {.nr = "36", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Postfach", .typ = 10, .groesse = 50},
        {.nr = "37", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDKreditkarte", .typ = 4},
        {.nr = "38", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Internet", .typ = 10, .groesse = 255},
        {.nr = "39", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDKlasse", .typ = 4},
        {.nr = "40", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDLand", .typ = 4},
        {.nr = "41", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDKategorie", .typ = 4},
        {.nr = "42", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDÜberAdresse", .typ = 4},
        {.nr = "43", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Inaktiv", .typ = 3},
        {.nr = "44", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "AdressNummer", .typ = 4},
        {.nr = "45", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Matchcode", .typ = 10, .groesse = 50},
        {.nr = "46", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Branche", .typ = 10, .groesse = 50},
        {.nr = "47", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Hilfsfeld", .typ = 1},
        {.nr = "48", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "NeuAngelegt", .typ = 1},
        {.nr = "49", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "GelöschtAdr", .typ = 1},
        {.nr = "50", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "WannErstellt", .typ = 8},
        {.nr = "51", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "WerErstellt", .typ = 10, .groesse = 50},
        {.nr = "52", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "AdressNr", .typ = 10, .groesse = 255},
        {.nr = "53", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "EMailGeschäft", .typ = 10, .groesse = 255},
        {.nr = "54", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "FaxGeschäft", .typ = 10, .groesse = 255},
        {.nr = "55", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "Address", .feld = "HandyGeschäft", .typ = 10, .groesse = 255},
        {.nr = "56", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "Address", .feld = "AdressNummer", .indexfeld1 = "Adressnummer", .eindeutig = true},
        {.nr = "57", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Matchcode", .indexfeld1 = "Matchcode", .eindeutig = true},
        {.nr = "58", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDKategorie", .indexfeld1 = "IDKategorie"},
        {.nr = "59", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDLand", .indexfeld1 = "IDLand"},
        {.nr = "60", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "Address", .feld = "IDÜberAdresse", .indexfeld1 = "IDÜberAdresse"},
        {.nr = "61", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "Address", .feld = "Country", .indexfeld1 = "Country"},
        {.nr = "62", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "IDAnsprechpartner", .typ = 4, .autowert = true},
        {.nr = "63", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "IDAdresse", .typ = 4},
        {.nr = "64", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "IDAnrede", .typ = 4},
        {.nr = "65", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "Vorname", .typ = 10, .groesse = 50},
        {.nr = "66", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "Nachname", .typ = 10, .groesse = 50},
        {.nr = "67", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "Position", .typ = 10, .groesse = 255},
        {.nr = "68", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "Strasse", .typ = 10, .groesse = 250},
        {.nr = "69", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "PLZ", .typ = 10, .groesse = 50},
        {.nr = "70", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "Ort", .typ = 10, .groesse = 255},
        {.nr = "71", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "Telefon1", .typ = 10, .groesse = 50},
        {.nr = "72", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "Telefon2", .typ = 10, .groesse = 50},
        {.nr = "73", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "Fax", .typ = 10, .groesse = 50},
        {.nr = "74", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "EMail", .typ = 10, .groesse = 50},
        {.nr = "75", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "Berücksichtigen", .typ = 1},
        {.nr = "76", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "IDLand", .typ = 4},
        {.nr = "77", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "BemerkungAnspr", .typ = 10, .groesse = 255},
        {.nr = "78", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbAnsprechpartner", .feld = "primary key", .indexfeld1 = "IDAnsprechpartner", .primaer = true, .eindeutig = true},
        {.nr = "79", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Wäsche1", .typ = 3},
        {.nr = "80", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Wäsche2", .typ = 3},
        {.nr = "81", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Frühstück", .typ = 1},
        {.nr = "82", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Abg_Temp", .typ = 10, .groesse = 10},
        {.nr = "83", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "IST_Geteilt", .typ = 10, .groesse = 1},
        {.nr = "84", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "IDAdressRechnung", .typ = 4},
        {.nr = "85", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Re_text", .typ = 10, .groesse = 255},
        {.nr = "86", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Anz_Kinder", .typ = 4},
        {.nr = "87", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Mittag", .typ = 1},
        {.nr = "88", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Abendessen", .typ = 1},
        {.nr = "89", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Haustier", .typ = 10, .groesse = 255},
        {.nr = "90", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Alter_Kinder", .typ = 10, .groesse = 255},
        {.nr = "91", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "BelegNummer", .typ = 4},
        {.nr = "92", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "BelegNummer_eigen", .typ = 10, .groesse = 255},
        {.nr = "93", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "FIX", .typ = 1},
        {.nr = "94", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "GastID", .indexfeld1 = "GastID"},
        {.nr = "95", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Belegungsart", .indexfeld1 = "Belegungsart"},
        {.nr = "96", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "IDAdressRechnung", .indexfeld1 = "IDAdressRechnung"},
        {.nr = "97", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbAnreden", .feld = "IDAnrede", .typ = 4, .autowert = true},
        {.nr = "98", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnreden", .feld = "Anrede", .typ = 10, .groesse = 50},
        {.nr = "99", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAnreden", .feld = "Anredetext", .typ = 10, .groesse = 255},
        {.nr = "100", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbAnreden", .feld = "Primary key", .indexfeld1 = "IDAnrede", .primaer = true, .eindeutig = true},
        {.nr = "101", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbBewertung", .feld = "IDBewertung", .typ = 4, .autowert = true},
        {.nr = "102", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbBewertung", .feld = "Bewertung", .typ = 10, .groesse = 50},
        {.nr = "103", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbBewertung", .feld = "BewerBemerkung", .typ = 10, .groesse = 255},
        {.nr = "104", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbBewertung", .feld = "Primary key", .indexfeld1 = "IDBewertung", .primaer = true, .eindeutig = true},
        {.nr = "105", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbStatus", .feld = "IDStatus", .typ = 4, .autowert = true},
        {.nr = "106", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbStatus", .feld = "Status", .typ = 10, .groesse = 50},
        {.nr = "107", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbStatus", .feld = "StatusBemerkung", .typ = 10, .groesse = 255},
        {.nr = "108", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbStatus", .feld = "Primary key", .indexfeld1 = "IDStatus", .primaer = true, .eindeutig = true},
        {.nr = "109", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbZahlung", .feld = "IDZahlung", .typ = 4, .autowert = true},
        {.nr = "110", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbZahlung", .feld = "IdRechnung", .typ = 4},
        {.nr = "111", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbZahlung", .feld = "Zahlung_Bem", .typ = 10, .groesse = 255},
        {.nr = "112", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbZahlung", .feld = "ZahlDatum", .typ = 8},
        {.nr = "113", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbZahlung", .feld = "Betrag", .typ = 7},
        {.nr = "114", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbZahlung", .feld = "Zahlart", .typ = 10, .groesse = 255},
        {.nr = "115", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbZahlung", .feld = "WasBezahlt", .typ = 10, .groesse = 255},
        {.nr = "116", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbZahlung", .feld = "IdBelegung", .typ = 4},
        {.nr = "117", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbZahlung", .feld = "Primary key", .indexfeld1 = "IDZahlung", .primaer = true, .eindeutig = true},
        {.nr = "118", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbKreditkarte", .feld = "IDKreditkarte", .typ = 4, .autowert = true},
        {.nr = "119", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbKreditkarte", .feld = "Kreditkarte", .typ = 10, .groesse = 50},
        {.nr = "120", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbKreditkarte", .feld = "Primary key", .indexfeld1 = "IDKreditkarte", .primaer = true, .eindeutig = true},
        {.nr = "121", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbKlasse", .feld = "IDKlasse", .typ = 4, .autowert = true},
        {.nr = "122", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbKlasse", .feld = "Klasse", .typ = 10, .groesse = 255},
        {.nr = "123", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbKlasse", .feld = "KlasseBemerkung", .typ = 10, .groesse = 255},
        {.nr = "124", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbErgebnisse", .feld = "IDErgebnis", .typ = 4, .autowert = true},
        {.nr = "125", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbErgebnisse", .feld = "ErgebDatum", .typ = 8},
        {.nr = "126", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbErgebnisse", .feld = "ErgebBezeichnung", .typ = 10, .groesse = 255},
        {.nr = "127", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbErgebnisse", .feld = "Primary key", .indexfeld1 = "IDErgebnis", .primaer = true, .eindeutig = true},
        // A link table: one result has many addresses, so IDErgebnis repeats
        // and cannot be a drawn key.
        {.nr = "128", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbAdress_zu_Ergebnis", .feld = "IDErgebnis", .typ = 4},
        {.nr = "129", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbAdress_zu_Ergebnis", .feld = "IDAdresse", .typ = 4},
        {.nr = "130", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbErgebnisMarker", .feld = "IDErgebnisMarker", .typ = 4, .autowert = true},
        {.nr = "131", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbErgebnisMarker", .feld = "IDAdresse", .typ = 4},
        {.nr = "132", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbErgebnisMarker", .feld = "Auswahl", .typ = 10, .groesse = 10},
        {.nr = "133", .art = Art::KategorienEinrichten, .datei = Datei::Lokal, .tabelle = "tbAdresskategorie"},
        {.nr = "134", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "IDRePosten", .typ = 4, .autowert = true},
        {.nr = "135", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "IDBelegung", .typ = 4},
        {.nr = "136", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "ArtikelPo", .typ = 10, .groesse = 50},
        {.nr = "137", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "MengePo", .typ = 7},
        {.nr = "138", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "PreisPo", .typ = 7},
        {.nr = "139", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "IDSteuerschlüssel", .typ = 4},
        {.nr = "140", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "BemerkungPo", .typ = 10, .groesse = 255},
        {.nr = "141", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "DatumPo", .typ = 8},
        {.nr = "142", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "AbgerechnetPo", .typ = 10, .groesse = 50, .leer = false},
        {.nr = "143", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "IDAdressePo", .typ = 4},
        {.nr = "144", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "IST_Belegung", .typ = 10, .groesse = 1, .leer = false},
        {.nr = "145", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "DatumPoBis", .typ = 8},
        {.nr = "146", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "AnzGästepo", .typ = 3},
        {.nr = "147", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "KeinDatum", .typ = 1},
        {.nr = "148", .art = Art::FeldNameAendern, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "BemerkungPo", .ziel = "BemerkungPo1"},
        {.nr = "149", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "BemerkungPo", .typ = 12, .wartetAuf = "148"},
        {.nr = "150", .art = Art::DatenKopieren, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "BemerkungPo", .wartetAuf = "148"},
        {.nr = "151", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbRePosten", .feld = "primary key", .indexfeld1 = "IDRePosten", .primaer = true, .eindeutig = true},
        {.nr = "152", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "ArtKategorie", .typ = 10},
        {.nr = "153", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "IDArtKategorie", .typ = 4},
        {.nr = "154", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "Bem_ArtKategorie", .typ = 10, .groesse = 255},
        {.nr = "155", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "Preis", .typ = 7},
        {.nr = "156", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "MWST_SL", .typ = 3},
        {.nr = "157", .art = Art::GetUniqueAendern, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "IDArtKategorie"},
        {.nr = "158", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "KeinDatum", .typ = 1},
        {.nr = "159", .art = Art::FeldNameAendern, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "Bem_ArtKategorie", .ziel = "Bem_ArtKategorie1"},
        {.nr = "160", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "Bem_ArtKategorie", .typ = 12, .wartetAuf = "159"},
        {.nr = "161", .art = Art::DatenKopieren1, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "Bem_ArtKategorie", .wartetAuf = "159"},
        {.nr = "162", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbArtKategorie", .feld = "ArtKategorie", .indexfeld1 = "ArtKategorie", .primaer = true, .eindeutig = true},
        {.nr = "163", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "ReNummer", .typ = 4},
        {.nr = "164", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "ReNummer_eigen", .typ = 10, .groesse = 255},
        {.nr = "165", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "IDAdresseRe", .typ = 4},
        {.nr = "166", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "DatumRe", .typ = 8},
        {.nr = "167", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "BezahltDatumRe", .typ = 8},
        {.nr = "168", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "BetragMWST", .typ = 7},
        {.nr = "169", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "BetragBrutto", .typ = 7},
        {.nr = "170", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "BetragNetto", .typ = 7},
        {.nr = "171", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Skonto_Proz", .typ = 7},
        {.nr = "172", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Rabatt_Proz", .typ = 7},
        {.nr = "173", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Rabatt_Betrag", .typ = 7},
        {.nr = "174", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Zahlart", .typ = 10, .groesse = 255},
        {.nr = "175", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Rabatt_Bezeichnung", .typ = 10, .groesse = 255},
        {.nr = "176", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Anzahlung", .typ = 10, .groesse = 1},
        {.nr = "177", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "IST_Rechnung", .typ = 10, .groesse = 1},
        {.nr = "178", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Re_TEXT1", .typ = 10, .groesse = 255},
        {.nr = "179", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Re_TEXT2", .typ = 10, .groesse = 255},
        {.nr = "180", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "ReZaehler", .typ = 4},
        {.nr = "181", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "BesZaehler", .typ = 4},
        {.nr = "182", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Anz_Vor_Reise", .typ = 10, .groesse = 1},
        {.nr = "183", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "Gesamtzahlung_Temp", .typ = 7},
        {.nr = "184", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "primary key", .indexfeld1 = "ReNummer", .primaer = true, .eindeutig = true},
        {.nr = "185", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbRechnungen_zu_Posten", .feld = "IDRechnung", .typ = 4},
        {.nr = "186", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen_zu_Posten", .feld = "Reihenfolge", .typ = 4},
        // A line names the other key as 0, never as Null: both keys default to 0.
        {.nr = "187", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen_zu_Posten", .feld = "IDPostenRe", .typ = 4, .vorgabe = 0},
        {.nr = "188", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRechnungen_zu_Posten", .feld = "IDBelegung", .typ = 4, .vorgabe = 0},
        {.nr = "189", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tbRechnungen_zu_Posten", .feld = "IDPOSTEN_Belegung", .indexfeld1 = "IDPostenRe", .indexfeld2 = "IDBelegung", .primaer = true, .eindeutig = true},
        {.nr = "190", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbLänder", .feld = "Abkürzung", .typ = 10, .groesse = 10},
        {.nr = "191", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbLänder", .feld = "LänderSchlüssel", .typ = 10, .groesse = 50},
        {.nr = "192", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbZimmernummern", .feld = "AnzahlGästeDefault", .typ = 3},
        {.nr = "193", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbZimmernummern", .feld = "PreisDefault", .typ = 7},
        {.nr = "194", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbZimmernummern", .feld = "PreisNebensaison", .typ = 7},
        {.nr = "195", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbZimmernummern", .feld = "PreisZwischensaison", .typ = 7},
        {.nr = "196", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbZimmernummern", .feld = "PreisHauptsaison", .typ = 7},
        {.nr = "197", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbZimmernummern", .feld = "PreisSondersaison", .typ = 7},
        {.nr = "198", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbZimmernummern", .feld = "Raucher", .typ = 3},
        {.nr = "199", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbRabatt_text", .feld = "IDRabatt_text", .typ = 4, .autowert = true},
        {.nr = "200", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRabatt_text", .feld = "Rabatt_Text", .typ = 10, .groesse = 255},
        {.nr = "201", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbRabatt_Betrag", .feld = "IDRabatt_Betrag", .typ = 4, .autowert = true},
        {.nr = "202", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbRabatt_Betrag", .feld = "Rabatt_Betrag", .typ = 7},
        {.nr = "203", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "ID_Gast", .typ = 4, .autowert = true},
        {.nr = "204", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "ID_Belegung", .typ = 4},
        {.nr = "205", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "Name", .typ = 10, .groesse = 50},
        {.nr = "206", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "Vorname", .typ = 10, .groesse = 50},
        {.nr = "207", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "Strasse", .typ = 10, .groesse = 50},
        {.nr = "208", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "PLZ", .typ = 10, .groesse = 50},
        {.nr = "209", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "Ort", .typ = 10, .groesse = 50},
        {.nr = "210", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "Anrede", .typ = 10, .groesse = 50},
        {.nr = "211", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "Land", .typ = 10, .groesse = 50},
        {.nr = "212", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "WeitereGäste", .feld = "ID_Adresse", .typ = 4},
        {.nr = "213", .art = Art::NeueTabelle, .datei = Datei::Zentral, .tabelle = "tbSpalten", .feld = "SpaltenNummer", .typ = 4, .autowert = true},
        {.nr = "214", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSpalten", .feld = "SpaltenName", .typ = 10, .groesse = 255},
        {.nr = "215", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSpalten", .feld = "FlexGrid", .typ = 10, .groesse = 255},
        {.nr = "216", .art = Art::Anfuegen, .datei = Datei::Haupt, .tabelle = "tbZimmernummern", .feld = "Reihenfolge_Hilf", .typ = 4},
        {.nr = "217", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSpalten", .feld = "Breite", .typ = 4},
        {.nr = "218", .art = Art::OwnerIdVorgabe, .datei = Datei::Zentral, .tabelle = "Address", .feld = "OwnerID"},
        {.nr = "219", .art = Art::FeldGroesseAendern, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "Kürzel", .typ = 10, .groesse = 255, .ziel = "Kuerzel_alt", .groesseAlt = 50},
        {.nr = "220", .art = Art::CreateIndexX, .datei = Datei::Zentral, .tabelle = "tblBelegung", .feld = "KUERZEL", .indexfeld1 = "Kürzel", .eindeutig = true},
        {.nr = "221", .art = Art::FeldGroesseAendern, .datei = Datei::Haupt, .tabelle = "tbBlockbuchung", .feld = "IDBlockbuchung", .typ = 4, .groesse = 4, .ziel = "IDBlockbuchung_alt", .groesseAlt = 2},
        {.nr = "222", .art = Art::FeldGroesseAendern, .datei = Datei::Haupt, .tabelle = "tbBlockbuchung", .feld = "IDBelegung", .typ = 4, .groesse = 4, .ziel = "IDBelegung_alt", .groesseAlt = 2},
        {.nr = "223", .art = Art::BestaetigungsNummernErgaenzen, .datei = Datei::Zentral, .tabelle = "tbRechnungen", .feld = "BesZaehler"},
        {.nr = "224", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSteuerschluessel", .feld = "GUeltigBis", .typ = 8},
        {.nr = "225", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSteuerschluessel", .feld = "GUeltigseit", .typ = 8},
        {.nr = "226", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSteuerschluessel", .feld = "IDNachfolger", .typ = 4},
        {.nr = "227", .art = Art::Anfuegen, .datei = Datei::Zentral, .tabelle = "tbSteuerschluessel", .feld = "Standard", .typ = 1},
        {.nr = "228", .art = Art::StandardMwstSetzen, .datei = Datei::Lokal, .tabelle = "tbSteuerschluessel", .feld = "Standard"},
    };
    // The list is a function-local static: it is built once, at the first call, and the reference
    // stays valid until the program ends. NachDerListe reads it again while it works on the sample
    // file. A new step that hangs on a rename has to stand after that rename and repeat its number
    // exactly, as 149 and 150 do with 148; with a number that fits no rename the step would be
    // left undone.
    return liste;
}

// The sample file has its own list, which differs from the central one in more than the target. It
// creates tbSteuerschluessel from its first field on (S210 to S215), where the central list only
// appends to that table, and it adds tbSpaltenbreiten, WerGeändert, WannGeändert and
// IDWieBezahlen. It has no steps for tbBlockbuchung, for the default of OwnerID or for the field
// Inaktiv, and it leaves out a number of indexes, among them Matchcode and GastID. A change to one
// list does not reach the other by itself, so a new field usually has to be considered for both.
const QList<Schrittdaten>& BeispielSchritte()
{
    // An entry sets just some of the members; the others keep the defaults of Schrittdaten. Named
    // initialisers in C++ must follow the order in which the struct declares its members, so they
    // cannot be rearranged within an entry. The same member can also mean different things: feld
    // is a field for Anfuegen but the name of the index for CreateIndexX, as in S209, where the
    // index Formular covers the fields Formular and Steuerelement.
    static const QList<Schrittdaten> liste{
        {.nr = "S1", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "IDAdresskategorie", .typ = 4, .autowert = true},
        {.nr = "S2", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "AdressKatName", .typ = 10, .groesse = 255, .leer = false},
        {.nr = "S3", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "AdressKatBemerkung", .typ = 10, .groesse = 255},
        {.nr = "S4", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "FeiertagsBezogen", .typ = 10, .groesse = 1, .leer = false},
        {.nr = "S5", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "NichtÄlter", .typ = 4},
        {.nr = "S6", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "TageVorher", .typ = 4},
        {.nr = "S7", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "TageNachher", .typ = 4},
        {.nr = "S8", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "ZeitraumVon", .typ = 8},
        {.nr = "S9", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "ZeitraumBis", .typ = 8},
        {.nr = "S10", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "Feiertag", .typ = 10, .groesse = 255},
        {.nr = "S11", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "tbAdresskategorie", .feld = "primary_Key", .indexfeld1 = "IDAdresskategorie", .primaer = true, .eindeutig = true},
        {.nr = "S12", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbFeiertage", .feld = "IDFeiertage", .typ = 4},
        {.nr = "S13", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbFeiertage", .feld = "FTBezeichnung", .typ = 10, .groesse = 50, .leer = false},
        {.nr = "S14", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbFeiertage", .feld = "FTDatum", .typ = 8},
        {.nr = "S15", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbAdress_zu_Adresskategorie", .feld = "IDAdresse", .typ = 4},
        {.nr = "S16", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdress_zu_Adresskategorie", .feld = "IDAdressKategorie", .typ = 4},
        {.nr = "S17", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbAdress_zu_Adress", .feld = "IDAdresseOber", .typ = 4},
        {.nr = "S18", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdress_zu_Adress", .feld = "idAdresseUnter", .typ = 4},
        {.nr = "S19", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbSaisonzeiten", .feld = "IDSaisonzeiten", .typ = 4, .autowert = true},
        {.nr = "S20", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSaisonzeiten", .feld = "Start", .typ = 8},
        {.nr = "S21", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSaisonzeiten", .feld = "Ende", .typ = 8},
        {.nr = "S22", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSaisonzeiten", .feld = "Saisonbezeichnung", .typ = 10, .groesse = 255},
        {.nr = "S23", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "Handy", .typ = 10, .groesse = 50},
        {.nr = "S24", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "Geburtstag", .typ = 8},
        {.nr = "S25", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "TelGeschäft", .typ = 10, .groesse = 50},
        {.nr = "S26", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "Beruf", .typ = 10, .groesse = 255},
        {.nr = "S27", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "KKNummer", .typ = 10, .groesse = 250},
        {.nr = "S28", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "KKGültigBis", .typ = 8},
        {.nr = "S29", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDStatus", .typ = 4},
        {.nr = "S30", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDBewertung", .typ = 4},
        {.nr = "S31", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "PLZPostfach", .typ = 10, .groesse = 50},
        {.nr = "S32", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDAnrede", .typ = 4},
        {.nr = "S33", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "Postfach", .typ = 10, .groesse = 50},
        {.nr = "S34", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDKreditkarte", .typ = 4},
        {.nr = "S35", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "Internet", .typ = 10, .groesse = 255},
        {.nr = "S36", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDKlasse", .typ = 4},
        {.nr = "S37", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDLand", .typ = 4},
        {.nr = "S38", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "AdressNr", .typ = 10, .groesse = 255},
        {.nr = "S39", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "EMailGeschäft", .typ = 10, .groesse = 255},
        {.nr = "S40", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "FaxGeschäft", .typ = 10, .groesse = 255},
        {.nr = "S41", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "HandyGeschäft", .typ = 10, .groesse = 255},
        {.nr = "S42", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "WerGeändert", .typ = 10, .groesse = 255},
        {.nr = "S43", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "WannGeändert", .typ = 8},
        {.nr = "S44", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "AdressNummer", .typ = 4},
        {.nr = "S45", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "Matchcode", .typ = 10, .groesse = 50},
        {.nr = "S46", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "Branche", .typ = 10, .groesse = 50},
        {.nr = "S47", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "Hilfsfeld", .typ = 1},
        {.nr = "S48", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "NeuAngelegt", .typ = 1},
        {.nr = "S49", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "GelöschtAdr", .typ = 1},
        {.nr = "S50", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "WannErstellt", .typ = 8},
        {.nr = "S51", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "WerErstellt", .typ = 10, .groesse = 50},
        {.nr = "S52", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDKategorie", .typ = 4},
        {.nr = "S53", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDÜberAdresse", .typ = 4},
        {.nr = "S54", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDLand", .indexfeld1 = "IDLand"},
        {.nr = "S55", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "IDÜberAdresse", .indexfeld1 = "IDÜberAdresse"},
        {.nr = "S56", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "Address", .feld = "Country", .indexfeld1 = "Country"},
        {.nr = "S57", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "IDAnsprechpartner", .typ = 4, .autowert = true},
        {.nr = "S58", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "IDAdresse", .typ = 4},
        {.nr = "S59", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "IDAnrede", .typ = 4},
        {.nr = "S60", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "Vorname", .typ = 10, .groesse = 50},
        {.nr = "S61", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "Nachname", .typ = 10, .groesse = 50},
        {.nr = "S62", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "Position", .typ = 10, .groesse = 255},
        {.nr = "S63", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "Strasse", .typ = 10, .groesse = 250},
        {.nr = "S64", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "PLZ", .typ = 10, .groesse = 50},
        {.nr = "S65", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "Ort", .typ = 10, .groesse = 255},
        {.nr = "S66", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "Telefon1", .typ = 10, .groesse = 50},
        {.nr = "S67", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "Telefon2", .typ = 10, .groesse = 50},
        {.nr = "S68", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "Fax", .typ = 10, .groesse = 50},
        {.nr = "S69", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "EMail", .typ = 10, .groesse = 50},
        {.nr = "S70", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "Berücksichtigen", .typ = 1},
        {.nr = "S71", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "IDLand", .typ = 4},
        {.nr = "S72", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "BemerkungAnspr", .typ = 10, .groesse = 255},
        {.nr = "S73", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "tbAnsprechpartner", .feld = "primary key", .indexfeld1 = "IDAnsprechpartner", .primaer = true, .eindeutig = true},
        {.nr = "S74", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZimmernummern", .feld = "AnzahlGästeDefault", .typ = 3},
        {.nr = "S75", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZimmernummern", .feld = "PreisDefault", .typ = 7},
        {.nr = "S76", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZimmernummern", .feld = "PreisNebensaison", .typ = 7},
        {.nr = "S77", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZimmernummern", .feld = "PreisZwischensaison", .typ = 7},
        {.nr = "S78", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZimmernummern", .feld = "PreisHauptsaison", .typ = 7},
        {.nr = "S79", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZimmernummern", .feld = "PreisSondersaison", .typ = 7},
        {.nr = "S80", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbZahlung", .feld = "IDZahlung", .typ = 4, .autowert = true},
        {.nr = "S81", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZahlung", .feld = "IdRechnung", .typ = 4},
        {.nr = "S82", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZahlung", .feld = "Zahlung_Bem", .typ = 10, .groesse = 255},
        {.nr = "S83", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZahlung", .feld = "ZahlDatum", .typ = 8},
        {.nr = "S84", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZahlung", .feld = "Betrag", .typ = 7},
        {.nr = "S85", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZahlung", .feld = "Zahlart", .typ = 10, .groesse = 255},
        {.nr = "S86", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZahlung", .feld = "WasBezahlt", .typ = 10, .groesse = 255},
        {.nr = "S87", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZahlung", .feld = "IdBelegung", .typ = 4},
        {.nr = "S88", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Wäsche1", .typ = 3},
        {.nr = "S89", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Wäsche2", .typ = 3},
        {.nr = "S90", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Frühstück", .typ = 1},
        {.nr = "S91", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Abg_Temp", .typ = 10, .groesse = 10},
        {.nr = "S92", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "FIX", .typ = 1},
        {.nr = "S93", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "IST_Geteilt", .typ = 10, .groesse = 1},
        {.nr = "S94", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "IDAdressRechnung", .typ = 4},
        {.nr = "S95", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Re_text", .typ = 10, .groesse = 255},
        {.nr = "S96", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Anz_Kinder", .typ = 4},
        {.nr = "S97", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Mittag", .typ = 1},
        {.nr = "S98", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Abendessen", .typ = 1},
        {.nr = "S99", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Haustier", .typ = 10, .groesse = 255},
        {.nr = "S100", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Alter_Kinder", .typ = 10, .groesse = 255},
        {.nr = "S101", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "BelegNummer", .typ = 4},
        {.nr = "S102", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "BelegNummer_eigen", .typ = 10, .groesse = 255},
        {.nr = "S103", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "IDWieBezahlen", .typ = 4},
        {.nr = "S104", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbAnreden", .feld = "IDAnrede", .typ = 4, .autowert = true},
        {.nr = "S105", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnreden", .feld = "Anrede", .typ = 10, .groesse = 50},
        {.nr = "S106", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAnreden", .feld = "Anredetext", .typ = 10, .groesse = 255},
        {.nr = "S107", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbBewertung", .feld = "IDBewertung", .typ = 4, .autowert = true},
        {.nr = "S108", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbBewertung", .feld = "Bewertung", .typ = 10, .groesse = 50},
        {.nr = "S109", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbBewertung", .feld = "BewerBemerkung", .typ = 10, .groesse = 255},
        {.nr = "S110", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbStatus", .feld = "IDStatus", .typ = 4, .autowert = true},
        {.nr = "S111", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbStatus", .feld = "Status", .typ = 10, .groesse = 50},
        {.nr = "S112", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbStatus", .feld = "StatusBemerkung", .typ = 10, .groesse = 255},
        {.nr = "S113", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbKreditkarte", .feld = "IDKreditkarte", .typ = 4, .autowert = true},
        {.nr = "S114", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbKreditkarte", .feld = "Kreditkarte", .typ = 10, .groesse = 50},
        {.nr = "S115", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbKlasse", .feld = "IDKlasse", .typ = 4, .autowert = true},
        {.nr = "S116", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbKlasse", .feld = "Klasse", .typ = 10, .groesse = 255},
        {.nr = "S117", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbKlasse", .feld = "KlasseBemerkung", .typ = 10, .groesse = 255},
        {.nr = "S118", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbErgebnisse", .feld = "IDErgebnis", .typ = 4, .autowert = true},
        {.nr = "S119", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbErgebnisse", .feld = "ErgebDatum", .typ = 8},
        {.nr = "S120", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbErgebnisse", .feld = "ErgebBezeichnung", .typ = 10, .groesse = 255},
        // A link table: one result has many addresses, so IDErgebnis repeats
        // and cannot be a drawn key.
        {.nr = "S121", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbAdress_zu_Ergebnis", .feld = "IDErgebnis", .typ = 4},
        {.nr = "S122", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbAdress_zu_Ergebnis", .feld = "IDAdresse", .typ = 4},
        {.nr = "S123", .art = Art::KategorienEinrichten, .datei = Datei::Lokal, .tabelle = "tbAdresskategorie"},
        {.nr = "S124", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "IDRePosten", .typ = 4, .autowert = true},
        {.nr = "S125", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "IDBelegung", .typ = 4},
        {.nr = "S126", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "ArtikelPo", .typ = 10, .groesse = 50},
        {.nr = "S127", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "MengePo", .typ = 7},
        {.nr = "S128", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "PreisPo", .typ = 7},
        {.nr = "S129", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "IDSteuerschlüssel", .typ = 4},
        {.nr = "S130", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "BemerkungPo", .typ = 10, .groesse = 255},
        {.nr = "S131", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "DatumPo", .typ = 8},
        {.nr = "S132", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "AbgerechnetPo", .typ = 10, .groesse = 50, .leer = false},
        {.nr = "S133", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "IDAdressePo", .typ = 4},
        {.nr = "S134", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "IST_Belegung", .typ = 10, .groesse = 1, .leer = false},
        {.nr = "S135", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "DatumPoBis", .typ = 8},
        {.nr = "S136", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "AnzGästepo", .typ = 3},
        {.nr = "S137", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "KeinDatum", .typ = 1},
        {.nr = "S138", .art = Art::FeldNameAendern, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "BemerkungPo", .ziel = "BemerkungPo1"},
        {.nr = "S139", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "BemerkungPo", .typ = 12, .wartetAuf = "S138"},
        {.nr = "S140", .art = Art::DatenKopierenBeispiel, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "BemerkungPo", .wartetAuf = "S138"},
        {.nr = "S141", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "tbRePosten", .feld = "primary key", .indexfeld1 = "IDRePosten", .primaer = true, .eindeutig = true},
        {.nr = "S142", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "ArtKategorie", .typ = 10},
        {.nr = "S143", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "IDArtKategorie", .typ = 4},
        {.nr = "S144", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "Bem_ArtKategorie", .typ = 10, .groesse = 255},
        {.nr = "S145", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "Preis", .typ = 7},
        {.nr = "S146", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "MWST_SL", .typ = 3},
        {.nr = "S147", .art = Art::GetUniqueAendern, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "IDArtKategorie"},
        {.nr = "S148", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "KeinDatum", .typ = 1},
        {.nr = "S149", .art = Art::FeldNameAendern, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "Bem_ArtKategorie", .ziel = "Bem_ArtKategorie1"},
        {.nr = "S150", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "Bem_ArtKategorie", .typ = 12, .wartetAuf = "S149"},
        {.nr = "S151", .art = Art::DatenKopierenBeispiel, .datei = Datei::Beispiel, .tabelle = "tbArtKategorie", .feld = "Bem_ArtKategorie", .wartetAuf = "S149"},
        {.nr = "S152", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "ReNummer", .typ = 4},
        {.nr = "S153", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "ReNummer_eigen", .typ = 10, .groesse = 255},
        {.nr = "S154", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "IDAdresseRe", .typ = 4},
        {.nr = "S155", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "DatumRe", .typ = 8},
        {.nr = "S156", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "BezahltDatumRe", .typ = 8},
        {.nr = "S157", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "BetragMWST", .typ = 7},
        {.nr = "S158", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "BetragBrutto", .typ = 7},
        {.nr = "S159", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Skonto_Proz", .typ = 7},
        {.nr = "S160", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Rabatt_Proz", .typ = 7},
        {.nr = "S161", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Rabatt_Betrag", .typ = 7},
        {.nr = "S162", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Zahlart", .typ = 10, .groesse = 255},
        {.nr = "S163", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Rabatt_Bezeichnung", .typ = 10, .groesse = 255},
        {.nr = "S164", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Anzahlung", .typ = 10, .groesse = 1},
        {.nr = "S165", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "IST_Rechnung", .typ = 10, .groesse = 1},
        {.nr = "S166", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "ReZaehler", .typ = 4},
        {.nr = "S167", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "BesZaehler", .typ = 4},
        {.nr = "S168", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Anz_Vor_Reise", .typ = 10, .groesse = 1},
        {.nr = "S169", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "BetragNetto", .typ = 7},
        {.nr = "S170", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Gesamtzahlung_Temp", .typ = 7},
        {.nr = "S171", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbErgebnisMarker", .feld = "IDErgebnisMarker", .typ = 4, .autowert = true},
        {.nr = "S172", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbErgebnisMarker", .feld = "IDAdresse", .typ = 4},
        {.nr = "S173", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbErgebnisMarker", .feld = "Auswahl", .typ = 10, .groesse = 10},
        {.nr = "S174", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "primary key", .indexfeld1 = "ReNummer", .primaer = true, .eindeutig = true},
        {.nr = "S175", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Re_TEXT1", .typ = 10, .groesse = 255},
        {.nr = "S176", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "Re_TEXT2", .typ = 10, .groesse = 255},
        {.nr = "S177", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbRechnungen_zu_Posten", .feld = "IDRechnung", .typ = 4},
        {.nr = "S178", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen_zu_Posten", .feld = "Reihenfolge", .typ = 4},
        // A line names the other key as 0, never as Null: both keys default to 0.
        {.nr = "S179", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen_zu_Posten", .feld = "IDPostenRe", .typ = 4, .vorgabe = 0},
        {.nr = "S180", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen_zu_Posten", .feld = "IDBelegung", .typ = 4, .vorgabe = 0},
        {.nr = "S181", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbLänder", .feld = "Abkürzung", .typ = 10, .groesse = 10},
        {.nr = "S182", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbRabatt_text", .feld = "IDRabatt_text", .typ = 4, .autowert = true},
        {.nr = "S183", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRabatt_text", .feld = "Rabatt_Text", .typ = 10, .groesse = 255},
        {.nr = "S184", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbRabatt_Betrag", .feld = "IDRabatt_Betrag", .typ = 4, .autowert = true},
        {.nr = "S185", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbRabatt_Betrag", .feld = "Rabatt_Betrag", .typ = 7},
        {.nr = "S186", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "ID_Gast", .typ = 4, .autowert = true},
        {.nr = "S187", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "ID_Belegung", .typ = 4},
        {.nr = "S188", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "Name", .typ = 10, .groesse = 50},
        {.nr = "S189", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "Vorname", .typ = 10, .groesse = 50},
        {.nr = "S190", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "Strasse", .typ = 10, .groesse = 50},
        {.nr = "S191", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "PLZ", .typ = 10, .groesse = 50},
        {.nr = "S192", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "Ort", .typ = 10, .groesse = 50},
        {.nr = "S193", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "ID_Adresse", .typ = 4},
        {.nr = "S194", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "Anrede", .typ = 10, .groesse = 50},
        {.nr = "S195", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "WeitereGäste", .feld = "Land", .typ = 10, .groesse = 50},
        {.nr = "S196", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbSpalten", .feld = "SpaltenNummer", .typ = 4, .autowert = true},
        {.nr = "S197", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSpalten", .feld = "SpaltenName", .typ = 10, .groesse = 255},
        {.nr = "S198", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSpalten", .feld = "FlexGrid", .typ = 10, .groesse = 255},
        {.nr = "S199", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSpalten", .feld = "Breite", .typ = 4},
        {.nr = "S200", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbLänder", .feld = "LänderSchlüssel", .typ = 10, .groesse = 50},
        {.nr = "S201", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "tbSaisonzeiten", .feld = "Saisonzeiten", .indexfeld1 = "IDSaisonzeiten", .primaer = true, .eindeutig = true},
        {.nr = "S202", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "tbZahlung", .feld = "Primary key", .indexfeld1 = "IDZahlung", .primaer = true, .eindeutig = true},
        {.nr = "S203", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbZimmernummern", .feld = "Reihenfolge_hilf", .typ = 4},
        {.nr = "S204", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbSpaltenbreiten", .feld = "IDSpaltenbreiten", .typ = 4, .autowert = true},
        {.nr = "S205", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSpaltenbreiten", .feld = "Formular", .typ = 10, .groesse = 255, .leer = false},
        {.nr = "S206", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSpaltenbreiten", .feld = "Steuerelement", .typ = 10, .groesse = 255, .leer = false},
        {.nr = "S207", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSpaltenbreiten", .feld = "AnzSpalten", .typ = 4},
        {.nr = "S208", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSpaltenbreiten", .feld = "Breiten", .typ = 12, .leer = false},
        {.nr = "S209", .art = Art::CreateIndexX, .datei = Datei::Beispiel, .tabelle = "tbSpaltenbreiten", .feld = "Formular", .indexfeld1 = "Formular", .indexfeld2 = "Steuerelement", .primaer = true, .eindeutig = true},
        {.nr = "S210", .art = Art::NeueTabelle, .datei = Datei::Beispiel, .tabelle = "tbSteuerschluessel", .feld = "IDSteuerschluessel", .typ = 4, .autowert = true},
        {.nr = "S211", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSteuerschluessel", .feld = "Steuersatz", .typ = 7},
        {.nr = "S212", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSteuerschluessel", .feld = "GUeltigBis", .typ = 8},
        {.nr = "S213", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSteuerschluessel", .feld = "GUeltigseit", .typ = 8},
        {.nr = "S214", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSteuerschluessel", .feld = "IDNachfolger", .typ = 4},
        {.nr = "S215", .art = Art::Anfuegen, .datei = Datei::Beispiel, .tabelle = "tbSteuerschluessel", .feld = "Standard", .typ = 1},
        {.nr = "S216", .art = Art::FeldGroesseAendern, .datei = Datei::Beispiel, .tabelle = "tblBelegung", .feld = "Kürzel", .typ = 10, .groesse = 255, .ziel = "Kürzel_alt", .groesseAlt = 50},
        {.nr = "S217", .art = Art::BestaetigungsNummernErgaenzen, .datei = Datei::Beispiel, .tabelle = "tbRechnungen", .feld = "BesZaehler"},
        {.nr = "S218", .art = Art::StandardMwstSetzen, .datei = Datei::Beispiel, .tabelle = "tbSteuerschluessel", .feld = "Standard"},
    };
    // The letter S sets these step numbers apart from those of the central list, but nothing in
    // the run depends on it, as numbers are compared only within the list being run. Order counts
    // here too: S217 stands after S167, which appends BesZaehler, and S218 after S215, which
    // appends Standard. Being close together is not needed. S201 and S202 index tables that were
    // built far earlier in the list, and that works just as well.
    return liste;
}

// clang-format on

QString PfadFuer(Datei d)
{
    // Translates the file named in a step into its path at the moment of the call. The lists are
    // built once and kept, so they hold the Datei value and not a path; a path that changes
    // between two calls is picked up by the next one. SchrittAusfuehren, ListeAusfuehren and
    // NachDerListe all come here, which keeps the mapping in one place. There is no default
    // branch, so a compiler with switch warnings turned on can report a new Datei value that has
    // no case.
    switch (d) {
    case Datei::Zentral: return Tw().PfadZentral;
    case Datei::Haupt: return Tw().PfadHaupt;
    // Local steps are the exception in the lists: 133, 228 and S123. The path matters for 228
    // alone, since KategorienEinrichten, the work of the other two, is called without one.
    case Datei::Lokal: return Tw().PfadLokal;
    case Datei::Beispiel: return Tw().PfadBeispiel;
    }
    // Reached only if d holds none of the four values, for example after a cast from a number. The
    // callers use the result as it comes, so a new Datei value needs its own case above before a
    // step may name it.
    return QString();
}

namespace {

// Turns the byte strings of the lists into QString for the calls below. UTF-8 matters because a
// number of names carry umlauts: the Ä in NichtÄlter is the two bytes C3 84, which a Latin-1
// reading would turn into two characters, and the field would then go by a different name than in
// the rest of the program. The source has to stay in UTF-8 for the same reason.
QString s(const char* t)
{
    // fromUtf8 accepts a null pointer as well as an empty text and gives an empty string for both.
    // A name that an entry leaves out, such as indexfeld2 of an index on one field, can therefore
    // be passed through without a test.
    return QString::fromUtf8(t);
}

// Step 218: the default of Address.OwnerID, written only when it is not 1.
void OwnerIdVorgabe(const QString& pfad)
{
    // Only the path comes from the entry. Table and field are fixed in this function, so a change
    // to tabelle or feld in step 218 would not alter what is done here. The handle is a local and
    // ends with the function, on the early return as well.
    db::DatabasePtr db = db::Workspace::instance().openDatabase(pfad, Kennwort());
    const db::FieldInfo fi = db->fieldInfo(QStringLiteral("Address"), QStringLiteral("OwnerID"));
    // The default is compared as text, so a number 1 and a text 1 both count as already set. Other
    // values, for example 0 or no default at all, go on to the write below. This lets the step be
    // repeated: a later run that reads 1 back leaves the definition of the table as it is.
    if (fi.defaultValue.toString() == QLatin1String("1"))
        return;
    // The name comes from the field information that was just read, so the change goes to the very
    // field whose default was tested.
    db->setFieldDefault(QStringLiteral("Address"), fi.name, 1);
}

// Carries out one entry by choosing the call from art and filling its arguments from the members
// that call needs. Members it does not read have no effect, so the cases below also show which
// parts of an entry count for its kind. Nothing is caught here or in ListeAusfuehren: an exception
// from a step ends the run, and the entries after it are not carried out. The steps before it are
// not taken back by this code either.
void SchrittAusfuehren(clsTabFelder& tf, const Schrittdaten& st)
{
    // The path is worked out anew for each entry because neighbouring steps may lie in different
    // files: step 189 works on the central file and step 190 on the main one.
    const QString pfad = PfadFuer(st.datei);
    // Handed to the calls that take a password. BestaetigungsNummernErgaenzen and
    // StandardMwstSetzen get only the path, and OwnerIdVorgabe asks for the password itself.
    const QString pw = Kennwort();
    // There is no default branch here either. A new Art value without a case would fall out of the
    // switch, and its steps would do nothing and give no message. A new kind therefore needs a
    // case here, and if it is to hang on a rename, ListeAusfuehren has to know what it means for
    // the conversion.
    switch (st.art) {
    case Art::Anfuegen:
        // vorgabe is tested for being set and not for its value. Steps 187 and 188 set it to 0:
        // the optional holds a value, so the call gets QVariant(0). An entry without vorgabe
        // passes an invalid QVariant instead, and the two cases stay apart. A test of the value
        // itself would take 0 for nothing and drop the default from exactly these two steps and
        // from S179 and S180.
        tf.Anfuegen(pfad, s(st.tabelle), s(st.feld), st.typ, st.groesse, st.leer, pw,
                    st.vorgabe ? QVariant(*st.vorgabe) : QVariant());
        break;
    case Art::NeueTabelle:
        // The new table starts with the single field given here. groesse, leer and vorgabe are not
        // among the arguments, so setting them in a NeueTabelle entry would change nothing.
        // autowert is true for keys such as IDSaisonzeiten in step 12 and left out for link tables
        // such as tbAdress_zu_Adress in step 19, and also for ReNummer in step 163. The password
        // stands before the type in this call, while Anfuegen takes it after size and leer, so
        // arguments cannot be copied from one call to the other.
        tf.NeueTabelle(pfad, s(st.tabelle), pw, st.typ, s(st.feld), st.autowert);
        break;
    case Art::CreateIndexX:
        // feld is the name of the index here, and the covered fields come from indexfeld1 and
        // indexfeld2. Step 25 therefore asks for fDatum on FTDatum, and step 21 for
        // Adress_Kategorie on two fields. The two flags are set separately: step 56 sets only
        // eindeutig, step 11 sets both and step 58 neither. A unique index can only be built over
        // rows without duplicates, so the steps with eindeutig depend on the contents of the table
        // and not just on its structure.
        tf.CreateIndexX(pfad, s(st.tabelle), s(st.feld), s(st.indexfeld1), s(st.indexfeld2), pw, st.primaer,
                        st.eindeutig);
        break;
    case Art::FeldNameAendern:
        // feld is the present name and ziel the new one. This case serves a rename with no
        // Anfuegen step tied to it; with one, ListeAusfuehren calls the conversion to a memo and
        // does not come here.
        tf.FeldNameAendern(pfad, s(st.tabelle), s(st.feld), s(st.ziel), pw);
        break;
    case Art::FeldGroesseAendern:
        // The old size stands before the new one: step 219 passes 50 and then 255 for Kürzel, step
        // 221 passes 2 and then 4 for IDBlockbuchung. Both are plain numbers, so the compiler
        // would not notice if they changed places. ziel supplies a second field name, Kuerzel_alt
        // in step 219 but Kürzel_alt with the umlaut in S216. Step 220 puts a unique index on
        // Kürzel and stands after 219, so that it is built once the size has been dealt with.
        tf.FeldGroesseAendern(pfad, s(st.tabelle), s(st.feld), st.groesseAlt, st.groesse, pw, s(st.ziel), st.typ);
        break;
    case Art::GetUniqueAendern:
        // The entry supplies just the table and the field. Steps 157 and S147 have to stay behind
        // 153 and S143, which append IDArtKategorie.
        tf.GetUniqueAendern(pfad, s(st.tabelle), s(st.feld), pw);
        break;
    case Art::BestaetigungsNummernErgaenzen:
        // Only datei of the entry counts here. tabelle and feld in steps 223 and S217 tell the
        // reader what is concerned but are not passed on, so changing them would not direct the
        // work elsewhere. Both entries stand after the step that appends BesZaehler, 181 in the
        // one list and S167 in the other.
        tf.BestaetigungsNummernErgaenzen(pfad);
        break;
    case Art::OwnerIdVorgabe:
        // Calls the function above that shares its name with this kind of step.
        OwnerIdVorgabe(pfad);
        break;
    case Art::KategorienEinrichten:
        // Called on a fresh clsDaten and without a path, so the call is the same for step 133 of
        // the central list and S123 of the sample list, whatever datei the entry names. Both
        // entries come after the steps that build tbAdresskategorie with its fields, 1 to 10 in
        // the one list and S1 to S10 in the other. If both lists are run, the call is made twice.
        clsDaten().KategorienEinrichten();
        break;
    case Art::StandardMwstSetzen:
        // Unlike the categories above, this call gets a path, and the two lists give it different
        // files: step 228 the local one, S218 the sample file. The field Standard is appended
        // earlier in each list, by step 227 in the central file and by S215 in the sample file, so
        // these entries have to stay behind those steps.
        clsDaten().StandardMwstSetzen(pfad);
        break;
    // Reaching this branch changes nothing. The four entries of these kinds, 150, 161, S140 and
    // S151, carry a wartetAuf, so the loop in ListeAusfuehren passes over them before they get
    // here. An entry of one of these kinds without wartetAuf would have no effect and give no
    // message. Of the three kinds only DatenKopieren1 is told apart from the others, and that
    // happens in the look-ahead at the rename.
    case Art::DatenKopieren:
    case Art::DatenKopieren1:
    case Art::DatenKopierenBeispiel:
        // Only together with their rename (ListeAusfuehren).
        break;
    }
}

} // namespace

// Runs a list from front to back. Free-standing entries go one by one to SchrittAusfuehren. A
// rename first looks ahead for the entries that name it in wartetAuf, and if one of them appends a
// field, the whole group becomes a single conversion to a memo. In the central list 148, 149 and
// 150 thus end in one call, and 151 is the next entry that does work of its own. The list is only
// read. Its entries may name different files, so one run can change several of them.
void ListeAusfuehren(clsTabFelder& tf, const QList<Schrittdaten>& liste)
{
    // Counted by index, because the look-ahead below has to start at the entry after the current
    // one. The reference st points into the list and stays valid, as nothing in the loop changes
    // the list.
    for (int i = 0; i < liste.size(); ++i) {
        const Schrittdaten& st = liste[i];
        // A dependent entry is recognised by a wartetAuf that is not empty; only its first
        // character is read. The pointer itself is not tested, so each entry needs a real string
        // there, if only an empty one. The skip does not ask whether the rename exists: an entry
        // that names an unknown number, or a step that is not a FeldNameAendern, is passed over in
        // the same way and its work is not done.
        if (*st.wartetAuf)
            continue;  // ran with its rename
        if (st.art == Art::FeldNameAendern) {
            // Both flags start from false at each rename, so what one group sets does not carry
            // over to the next. memo says that a dependent entry appends a field, in the lists the
            // same field again under its old name; nummerieren is handed on to the conversion.
            bool memo = false, nummerieren = false;
            // Worked through for step 148 at i = 147: j = 148 is step 149, an Anfuegen, so memo
            // becomes true; j = 149 is step 150, a DatenKopieren, so both flags keep their values.
            // From step 151 on no entry names 148, and the search runs to the end of the list
            // without another hit. Because it starts after the rename, a dependent entry placed
            // before it would not be counted, and the skip above would still pass it over.
            for (int j = i + 1; j < liste.size(); ++j) {
                // The numbers are compared as text and by content, so S138 fits S138 but not 138.
                // Using == on the two pointers would compare addresses, which equal literals need
                // not share. An entry that does not fit only moves the search on and does not end
                // it, so the entries of a group need not stand side by side.
                if (qstrcmp(liste[j].wartetAuf, st.nr) != 0)
                    continue;
                // The or keeps a hit once it is found, so the order of the dependent entries among
                // themselves is free. A group without an Anfuegen step leaves memo false; the
                // rename is then done on its own, and the other entries of the group are not
                // carried out.
                memo = memo || liste[j].art == Art::Anfuegen;
                // Only DatenKopieren1 sets this. For step 159 the entries 160 and 161 make both
                // flags true, while the group of 148 ends with memo true and nummerieren false.
                // The sample list uses DatenKopierenBeispiel in both of its groups, S140 and S151,
                // so its tbArtKategorie is converted with the flag false, unlike the central table
                // of that name.
                nummerieren = nummerieren || liste[j].art == Art::DatenKopieren1;
            }
            // The conversion takes path, table, field and second name from the rename entry alone.
            // The other members of the dependent entries, such as typ in step 149, are not passed
            // on, so editing them would not alter the result; these entries count only by their
            // art and their wartetAuf.
            if (memo)
                tf.FeldInMemoUmwandeln(PfadFuer(st.datei), s(st.tabelle), s(st.feld), s(st.ziel), nummerieren);
            else
                SchrittAusfuehren(tf, st);
        } else {
            SchrittAusfuehren(tf, st);
        }
        // Called once after each entry that was carried out, and once for a whole group that
        // became a conversion; the entries passed over above do not get here. Of the 228 central
        // entries four are dependent, so a full run makes 224 calls, and the 218 sample entries
        // make 214.
        Zwischendurch();
    }
}

// Finishes one file after its list has run, in two parts: first the set-up for the length of stay
// where tblBelegung exists, then the plain indexes that the schema names and the file lacks. It
// works on one file per call, while the central list spans several, so the central and the main
// file each need a call of their own. Call it with Zentral, Haupt or Beispiel; the choice of the
// schema below has no branch for Lokal. Indexes that exist are left alone, so a repeated call does
// not ask for them again.
void NachDerListe(clsTabFelder& tf, Datei datei)
{
    const QString pfad = PfadFuer(datei);
    // This handle serves the set-up and the checks during the whole function. CreateIndexX further
    // down is given the path and the password instead.
    db::DatabasePtr db = db::Workspace::instance().openDatabase(pfad, Kennwort());
    // The main file is ruled out before the table is looked for, so the set-up is not run there
    // even if a tblBelegung can be found. For the other files the test of the table decides: a
    // file without tblBelegung is not handed to the set-up at all. This part comes before the
    // comparison of the indexes, so the checks below look at the file as the set-up has left it.
    if (datei != Datei::Haupt && db->tableExists(QStringLiteral("tblBelegung")))
        AufenthaltsdauerEinrichten(*db);
    // The indexes the central list names: the sample list leaves them out.
    QSet<QString> benannt;
    // Keys have the form table, dot, index name in lower case: step 58 gives address.idkategorie.
    // The table part is needed because index names repeat between tables, as IDAnrede's Primary
    // key and IDStatus's do. For the central and the main file the set stays empty, and nothing is
    // held back there. Index steps are collected whatever their datei, so fDatum of tbFeiertage
    // from step 25 is included. A few of the collected indexes, such as IDLand in S54, the sample
    // list creates itself.
    if (datei == Datei::Beispiel)
        for (const Schrittdaten& st : ZentraleSchritte())
            if (st.art == Art::CreateIndexX)
                benannt.insert(s(st.tabelle).toLower() + u'.' + s(st.feld).toLower());
    // Despite its name, art is the file kind of the schema here and not the kind of a step.
    // Zentral and Haupt are matched with their own sets of tables, and whatever is left ends at
    // Sample, which is meant for Beispiel. A new Datei value would end there as well, and the
    // conditional gives no warning about it the way a switch can, so it has to be added here by
    // hand.
    const schema::DbFile art = datei == Datei::Zentral ? schema::DbFile::Central
                               : datei == Datei::Haupt ? schema::DbFile::Main
                                                       : schema::DbFile::Sample;
    // The schema is the reference, and the file is checked against it. Nothing is dropped: an
    // index that exists only in the file is not even looked at.
    for (const db::TableDef& t : schema::tables(art)) {
        // Tables that the schema knows but the file does not hold are not created here; that is
        // the job of the NeueTabelle steps. A table that is added only after this call gets its
        // plain indexes from here at the next call.
        if (!db->tableExists(t.name))
            continue;
        for (const db::IndexDef& ix : t.indexes) {
            // The two flags are read first, so the file is asked through indexExists only for
            // plain indexes. Unique and primary ones are left to list steps such as 56 and 184; if
            // one is missing, it is neither created nor reported here. indexExists gets the table
            // and the name but not the fields, so the check does not ask whether an index of
            // another name already covers the same fields. The lower case on both sides makes the
            // last test independent of how the lists and the schema spell a name.
            if (ix.unique || ix.primary || db->indexExists(t.name, ix.name)
                || benannt.contains(t.name.toLower() + u'.' + ix.name.toLower()))
                continue;
            // value gives an empty string when the index has no second field, where plain element
            // access would run past the end. An index on one field is thus passed on in the same
            // way as step 58, whose indexfeld2 is left out. Only two fields can be handed over, so
            // plain indexes in the schema have to keep to two. Both flags are false because unique
            // and primary indexes were passed over above.
            tf.CreateIndexX(pfad, t.name, ix.name, ix.fields.value(0), ix.fields.value(1), Kennwort(), false, false);
        }
    }
}

} // namespace kv::tabwandel
