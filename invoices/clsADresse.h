#pragma once
// The address object of the documents: its lookups on the shared address
// table. AdrSuchen finds an address by the beginning of its last name
// (letter case ignored; % and _ of the text stand for themselves) and keeps
// the last name it found in Suchname; AdrSuchenID tells whether an address
// exists. Both run on the working database and throw db::DbError.
#include <QString>

#include <optional>

namespace kv {

class clsADresse {
public:
    // The last name found by the last successful AdrSuchen.
    QString Suchname;

    // The recipient and document data of a printed document, filled by
    // Adressdaten; texts held bare.
    QString Anrede, Vorname, Nachname, Name2, Strasse, PLZ, Ort, Land, EMAIL, Kreditkarte;
    QString KKNummer;          // the card number masked to its last four digits
    QString GueltigBIS;        // card valid until
    QString Bemerkungen;       // the address remark
    QString PLZPostfach, Postfach;
    QString AdressNummer;      // Adressnummer, or the address ID when it has none
    QString FAX;
    QString RechnungsNummer;   // the document key (ReNummer) in digits
    QString Renummer_eigen;    // the printed number text
    QString RE_TEXT1;          // the document text
    QString RE_TEXT2;          // never filled
    QString BezahltAm;         // paid date "dd.mm.yyyy", or empty
    QString RechnungsDatum;    // document date "dd.mm.yyyy"
    QString Zahlart;

    // Fills the fields above from the document idRechnung and its billing
    // address (with its country row and card kind). False, every field
    // empty, when there is no such document or its billing address is
    // missing. Throws db::DbError when the address has no last name or the
    // document no date or no printed number.
    bool Adressdaten(qint32 idRechnung);

    // ID of the first address, in last-name order, whose last name begins
    // with sName; 0 when sName is blank or nothing matches.
    qint32 AdrSuchen(const QString& sName);
    // True when an address with this ID exists.
    bool AdrSuchenID(qint32 IDAdresse) const;

    // Marks the reservations of a guest address, and the extra items billed
    // to it, that began more than a number of days ago as settled, after
    // asking for that number (whole days, 0 to 36500; a negative or broken
    // number would reach into the coming stays). Both marks are written in
    // one transaction; the counts are reported. Address 0: only a message.
    void AlteReservierungenAendern(qint32 IDAdresse);

    // Writes the address into the letter data file adresse.doc in the
    // folder of the document sPfad (header "Name;Vorname;...;Firma" and one
    // data line; the remark always quoted, any other value when it holds
    // ';', a line break or a quote). sPfad becomes the data file's path.
    // Returns the folder with its trailing separator; empty when IDAdress is
    // 0, the address does not exist, sPfad names no folder, or writing
    // failed (after a message naming why).
    QString Adress_Export(qint32 IDAdress, QString& sPfad);
};

// A typed number of days: digits only (blanks around them), 0 to 36500.
std::optional<int> TageAusEingabe(const QString& text);

} // namespace kv
