#pragma once
// The sender data of the printed documents (the lodging house's letterhead),
// read from the text blocks (tblTexte) of the working database when the
// object is made. Every text is held bare; the writers of the data files
// quote what needs quotes.
#include <QString>

namespace kv {

class clsAbsender {
public:
    // Reads the text blocks by their names: Absender1, Absender2,
    // Absender3, Absender5, PLZ, Telefon, FAX, EMAIL, Internet, Brieftext,
    // Grußformel, Betreff, Bank, DruckAnzahl, Steuernummer (a missing block
    // reads as empty). Adds the block 'Steuernummer' (empty) when it is
    // missing. Database failures reach the caller.
    clsAbsender();

    QString Anrede;          // first sender line
    QString Name;            // second sender line
    QString Strasse;
    QString PLZ;
    QString Ort;
    QString Telefon;
    QString FAX;
    QString EMAIL;
    QString Internet;
    QString Brieftext;       // letter text
    QString Grussformael;    // closing formula
    QString Betreff;         // subject line
    QString Bankverbindung;
    QString StNummer;        // "Steuernummer: " and the number, or empty
    // Copies of a printed document (block 'DruckAnzahl'): 1 when the text
    // is missing, 0 or no number, 2 when it is above 10.
    int Druckanzahl = 1;
};

// Whether the documents print the sender block: the settings row
// 'mitAdresse' of the workstation's sample database (Prog().DBNameBeispiel
// in the program folder), F1 0 = yes. A missing row is created with F1 0
// (yes). Throws db::DbError.
bool MitAbsenderLesen();

} // namespace kv
