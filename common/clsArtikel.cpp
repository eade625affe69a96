#include "common/clsArtikel.h"

#include "common/Programm.h"

namespace kv {

void clsArtikel::Preis_Bemerkung_emitteln(const QString& sBez)
{
    // The name is bound as a parameter, so names holding a quote work too.
    db::Recordset rs = Prog().DBBelegung->openRecordset(
        QStringLiteral("SELECT * FROM tbArtKategorie WHERE ArtKategorie = ?"), {sBez});
    if (rs.eof()) {
        dblPreis = 0;
        Art_Bem.clear();
        MWST_SL = 0;
        Kein_Datum = false;
    } else {
        dblPreis = rs.field(QStringLiteral("Preis")).toDouble();
        Art_Bem = rs.field(QStringLiteral("Bem_ArtKategorie")).toString();
        MWST_SL = rs.field(QStringLiteral("MWST_SL")).toInt();
        // Older files may lack the no-date flag.
        Kein_Datum = rs.hasField(QStringLiteral("KeinDatum"))
            && rs.field(QStringLiteral("KeinDatum")).toBool();
    }
    Art_Bez = sBez;
}

} // namespace kv
