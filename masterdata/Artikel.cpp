/*
 * Loads, saves and deletes the articles of tbArtKategorie. The reads share the query kAbfrage,
 * which joins the tax rate, and turn rows into Artikel values through artikelLesen.
 * ArtikelSpeichern works in one transaction and takes one of three ways: a field-by-field
 * comparison with the state the editor loaded, a plain update by key, or an insert. A state passed
 * in is refreshed before the commit, so the editor can save again without loading anew.
 */
#include "masterdata/Artikel.h"

#include "masterdata/Schluessel.h"

#include <QHash>

namespace kv {

Zahlfeld Artikelpreisfeld()
{
    return Betragsfeld(QStringLiteral("Preis"), Vorzeichen::Ohne);
}

namespace {

// An empty optional becomes an invalid QVariant, which keeps "no price" apart from a price of 0.
template <typename T>
QVariant wert(const std::optional<T>& v)
{
    return v ? QVariant::fromValue(*v) : QVariant();
}

// Fetches the fields by name, so a query used here must supply all seven names of kAbfrage. The
// optional members are set only after the null test; a missing price or rate therefore stays
// nullopt and does not turn into a number.
Artikel artikelLesen(const db::Recordset& rs)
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

// These are the columns a save compares and ArtikelstandLesen reads back. A new column also
// belongs in artikelWerte at the same position, and in the UPDATE and INSERT texts of
// ArtikelSpeichern.
const QStringList& artikelSpalten()
{
    static const QStringList spalten{QStringLiteral("ArtKategorie"), QStringLiteral("Preis"),
                                     QStringLiteral("MWST_SL"), QStringLiteral("Bem_ArtKategorie"),
                                     QStringLiteral("KeinDatum")};
    return spalten;
}

// The value each column gets from a, in the order of artikelSpalten().
QVariantList artikelWerte(const Artikel& a)
{
    // Steuersatz is left out because it comes from the joined tbSteuerschluessel and is not stored
    // with the article.
    return {a.ArtKategorie, wert(a.Preis), wert(a.MWST_SL), a.Bemerkung, a.KeinDatum};
}

// How the editor labels each column.
QString artikelFeldname(const QString& spalte)
{
    static const QHash<QString, QString> namen{{QStringLiteral("ArtKategorie"), QStringLiteral("Bezeichnung")},
                                               {QStringLiteral("Preis"), QStringLiteral("Preis")},
                                               {QStringLiteral("MWST_SL"), QStringLiteral("MwSt-Satz")},
                                               {QStringLiteral("Bem_ArtKategorie"), QStringLiteral("Bemerkung")},
                                               {QStringLiteral("KeinDatum"),
                                                QStringLiteral("Kein Datum ausweisen")}};
    // A column without a label is shown under its own name.
    return namen.value(spalte, spalte);
}

// Inside the save's transaction: writes the fields the user changed against
// `geladen`, keeps what another workstation changed meanwhile and refuses a
// field changed on both sides or a row deleted since.
void gegenGeladenSchreiben(db::Database& db, const Artikel& a, const Artikelstand& geladen)
{
    const QStringList& spalten = artikelSpalten();
    const QVariantList neu = artikelWerte(a);
    const QVariantList alt = artikelWerte(geladen.Gezeigt);
    std::vector<db::Spaltenwert> werte;
    // Pairs the lists by index. The old value is the one the editor showed, not the one stored
    // now, which travels in geladen.Zeile: a price shown as 10 and entered as 12 gives the pair 10
    // and 12, while an untouched field gives two equal values.
    for (qsizetype i = 0; i < spalten.size(); ++i)
        werte.push_back({spalten[i], alt[i], neu[i], false, spalten[i] == QLatin1String("Preis")});
    db::GegenGeladenSchreiben(db, geladen.Zeile, werte, artikelFeldname, QStringLiteral("Der Artikel wurde"),
                              QStringLiteral("Wählen Sie den Artikel erneut aus, um den neuen Stand zu sehen."),
                              QStringLiteral("Der Artikel wurde inzwischen an einem anderen Arbeitsplatz gelöscht."));
}

// The LEFT JOIN keeps articles that have no tax key or whose key matches no rate. The text ends in
// a blank so that callers can append WHERE or ORDER BY directly.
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
    // Applies to the chosen column only; articles that tie on it still follow by name in ascending
    // order. Column 2 descending gives "ORDER BY a.Preis DESC, a.ArtKategorie".
    if (absteigend)
        ordnung += QStringLiteral(" DESC");
    db::Recordset rs = db.openRecordset(kAbfrage + QStringLiteral("ORDER BY %1, a.ArtKategorie").arg(ordnung));
    QList<Artikel> zeilen;
    for (; !rs.eof(); rs.moveNext())
        zeilen << artikelLesen(rs);
    return zeilen;
}

std::optional<Artikel> ArtikelLesen(db::Database& db, qint32 id)
{
    const db::Recordset rs = db.openRecordset(kAbfrage + QStringLiteral("WHERE a.IDArtKategorie = ?"), {id});
    if (rs.eof())
        return std::nullopt;
    return artikelLesen(rs);
}

db::Zeilenstand ArtikelstandLesen(db::Database& db, qint32 id)
{
    return db::ZeilenstandLesen(db, QStringLiteral("tbArtKategorie"), QStringLiteral("IDArtKategorie"), id,
                                artikelSpalten());
}

qint32 ArtikelSpeichern(db::Database& db, const Artikel& a, Artikelstand* geladen)
{
    db::Transaction t(db);
    // The comparison needs a state that was really read and belongs to the same key. A state of
    // another article, or one without a found row, leads to the plain update or insert below.
    if (geladen && a.IDArtKategorie && geladen->Zeile.gefunden()
        && geladen->Zeile.ID.toLongLong() == *a.IDArtKategorie) {
        gegenGeladenSchreiben(db, a, *geladen);
        // What was saved is what the next save compares with.
        geladen->Gezeigt = a;
        // Read before the commit, so no other workstation's change can slip in between. Gezeigt
        // and Zeile may differ here: a remark changed elsewhere is in Zeile, while Gezeigt keeps
        // the one the user saw, and the next save again finds that field untouched.
        geladen->Zeile = ArtikelstandLesen(db, *a.IDArtKategorie);
        t.commit();
        return *a.IDArtKategorie;
    }
    // The order serves the placeholders of both statements below; the UPDATE appends the key as
    // its sixth value.
    const db::Params werte{a.ArtKategorie, wert(a.Preis), wert(a.MWST_SL), a.Bemerkung, a.KeinDatum};
    // A key alone does not prove that the row still exists. If it is gone, the article is inserted
    // as a new row and gets a new key.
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
    // The database draws the key, so it is looked up through the name, which is unique as the
    // primary key.
    const db::Field id(db.scalar(QStringLiteral("SELECT IDArtKategorie FROM tbArtKategorie WHERE ArtKategorie = ?"),
                                 {a.ArtKategorie}));
    // Throwing before the commit also takes back the row just inserted.
    if (id.isNull())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
    if (geladen) {
        geladen->Gezeigt = a;
        // The article came in without a key or with that of a vanished row, so the state is given
        // the key of the new one.
        geladen->Gezeigt.IDArtKategorie = qint32(id.toLongLong());
        geladen->Zeile = ArtikelstandLesen(db, qint32(id.toLongLong()));
    }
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
