#include "masterdata/Artikel.h"

#include "masterdata/Schluessel.h"

namespace kv {

namespace {

template <typename T>
QVariant wert(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

Artikel zeileLesen(const db::Recordset& rs)
{
    Artikel a;
    const db::Field id = rs.field(QStringLiteral("IDArtKategorie"));
    if (!id.isNull())
        a.IDArtKategorie = qint32(id.toLongLong());
    a.ArtKategorie = rs.field(QStringLiteral("ArtKategorie")).toString();
    const db::Field preis = rs.field(QStringLiteral("Preis"));
    if (!preis.isNull())
        a.Preis = preis.toDouble();
    const db::Field mwst = rs.field(QStringLiteral("MWST_SL"));
    if (!mwst.isNull())
        a.MWST_SL = qint32(mwst.toLongLong());
    a.Bemerkung = rs.field(QStringLiteral("Bem_ArtKategorie")).toString();
    a.KeinDatum = rs.field(QStringLiteral("KeinDatum")).toBool();
    const db::Field satz = rs.field(QStringLiteral("Steuersatz"));
    if (!satz.isNull())
        a.Steuersatz = satz.toDouble();
    return a;
}

const QString kAbfrage = QStringLiteral(
    "SELECT a.IDArtKategorie, a.ArtKategorie, a.Preis, a.MWST_SL, a.Bem_ArtKategorie, a.KeinDatum, "
    "s.Steuersatz FROM tbArtKategorie AS a "
    "LEFT JOIN tbSteuerschluessel AS s ON a.MWST_SL = s.IDSteuerschluessel ");

} // namespace

QList<Artikel> ArtikelZeilenLesen(db::Database& db, int sortSpalte, bool absteigend)
{
    // Only these column names ever reach the SQL text.
    QString ordnung;
    switch (sortSpalte) {
    case 2: ordnung = QStringLiteral("a.Preis"); break;
    case 3: ordnung = QStringLiteral("s.Steuersatz"); break;
    case 5: ordnung = QStringLiteral("a.KeinDatum"); break;
    default: ordnung = QStringLiteral("a.ArtKategorie"); break;
    }
    if (absteigend)
        ordnung += QStringLiteral(" DESC");
    db::Recordset rs = db.openRecordset(kAbfrage + QStringLiteral("ORDER BY %1, a.ArtKategorie").arg(ordnung));
    QList<Artikel> zeilen;
    for (; !rs.eof(); rs.moveNext())
        zeilen << zeileLesen(rs);
    return zeilen;
}

std::optional<Artikel> ArtikelLesen(db::Database& db, qint32 id)
{
    const db::Recordset rs = db.openRecordset(kAbfrage + QStringLiteral("WHERE a.IDArtKategorie = ?"), {id});
    if (rs.eof())
        return std::nullopt;
    return zeileLesen(rs);
}

qint32 ArtikelSpeichern(db::Database& db, const Artikel& a)
{
    db::Transaction t(db);
    const db::Params werte{a.ArtKategorie, wert(a.Preis), wert(a.MWST_SL), a.Bemerkung, a.KeinDatum};
    if (a.IDArtKategorie
        && db.scalar(QStringLiteral("SELECT 1 FROM tbArtKategorie WHERE IDArtKategorie = ?"), {*a.IDArtKategorie})
               .isValid()) {
        db.execute(QStringLiteral("UPDATE tbArtKategorie SET ArtKategorie = ?, Preis = ?, MWST_SL = ?, "
                                  "Bem_ArtKategorie = ?, KeinDatum = ? WHERE IDArtKategorie = ?"),
                   werte + db::Params{*a.IDArtKategorie});
        t.commit();
        return *a.IDArtKategorie;
    }
    db.execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, Preis, MWST_SL, Bem_ArtKategorie, KeinDatum) "
                              "VALUES (?, ?, ?, ?, ?)"),
               werte);
    const db::Field id(db.scalar(QStringLiteral("SELECT IDArtKategorie FROM tbArtKategorie WHERE ArtKategorie = ?"),
                                 {a.ArtKategorie}));
    if (id.isNull())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
    t.commit();
    return qint32(id.toLongLong());
}

void ArtikelLoeschen(db::Database& db, qint32 id)
{
    db.execute(QStringLiteral("DELETE FROM tbArtKategorie WHERE IDArtKategorie = ?"), {id});
}

int ArtikeldatenErgaenzen(db::Database& db)
{
    return SchluesselErgaenzen(db, QStringLiteral("tbArtKategorie"), QStringLiteral("IDArtKategorie"));
}

} // namespace kv
