#pragma once
// One article template (a row of tbArtKategorie) as the invoice editor uses
// it. The program keeps one object per template in Prog().ArtKategorien.
#include <QString>

namespace kv {

class clsArtikel {
public:
    double dblPreis = 0;     // price of one unit
    QString Art_Bem;         // remark
    QString Art_Bez;         // the article name last looked up
    int MWST_SL = 0;         // VAT key (tbSteuerschluessel)
    bool Kein_Datum = false; // the item carries no date

    // Looks up the template sBez on the working database and fills the
    // fields; an unknown name leaves price 0, empty remark, key 0, no flag.
    // Database failures reach the caller (kv::db::DbError).
    void Preis_Bemerkung_emitteln(const QString& sBez);
};

} // namespace kv
