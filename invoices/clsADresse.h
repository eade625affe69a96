#pragma once
// The address object of the documents: its lookups on the shared address
// table. AdrSuchen finds an address by the beginning of its last name
// (letter case ignored; % and _ of the text stand for themselves) and keeps
// the last name it found in Suchname; AdrSuchenID tells whether an address
// exists. Both run on the working database and throw db::DbError.
#include <QString>

namespace kv {

class clsADresse {
public:
    // The last name found by the last successful AdrSuchen.
    QString Suchname;

    // ID of the first address, in last-name order, whose last name begins
    // with sName; 0 when sName is blank or nothing matches.
    qint32 AdrSuchen(const QString& sName);
    // True when an address with this ID exists.
    bool AdrSuchenID(qint32 IDAdresse) const;
    // Marks the address's older data as settled after asking for an age in
    // days (input box, default "30"): Abgerechnet = 1 on its reservations as
    // guest, AbgerechnetPo 'Ja' on the items billed to it, each when the
    // reservation arrived more than that many days before today; both
    // updates in one transaction, then the counts are reported. Address 0,
    // an answer that is no whole number and a failure each give their
    // message and change nothing.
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

} // namespace kv
