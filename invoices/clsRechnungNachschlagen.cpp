// Looking up stored documents: the document of a reservation or item, the
// reservations of a document or a block booking, the kind letter, and the
// header of one document loaded into the invoice object.
#include "invoices/clsRechnung.h"
#include "invoices/Rabattlisten.h"
#include "masterdata/Zahleingabe.h"

#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "invoices/Zahlungspruefung.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <QStringList>
#include <limits>
#include <optional>
#include <stdexcept>

namespace kv {

namespace {

// Folds "no row" and a stored Null into 0, so a caller that must tell them apart has to test the
// QVariant itself, as RechnungFinden and AlleBelegungenAufListen do.
qint32 ganzzahlOderNull(const QVariant& v)
{
    return v.isValid() && !v.isNull() ? qint32(v.toLongLong()) : 0;
}

// The reservations of the lines of the documents matching `bedingung` (on
// tbRechnungen r): the lines' own reservations and those of their items,
// the lowest; 0 when there is none.
qint32 ersteBelegungDerBelege(const QString& bedingung, const QVariant& wert)
{
    // The condition goes into both halves of the UNION, each with its own placeholder, which is
    // why the value is bound twice. It becomes part of the SQL text, so it must be a fixed
    // expression with exactly one "?". MIN over no rows gives Null, which ends as 0.
    const QString sql =
        QStringLiteral("SELECT MIN(b) FROM ("
                       "SELECT z.IDBelegung AS b FROM tbRechnungen r JOIN tbRechnungen_zu_Posten z "
                       "ON z.IDRechnung = r.ReNummer WHERE %1 AND z.IDBelegung <> 0 "
                       "UNION "
                       "SELECT p.IDBelegung AS b FROM tbRechnungen r JOIN tbRechnungen_zu_Posten z "
                       "ON z.IDRechnung = r.ReNummer JOIN tbRePosten p ON p.IDRePosten = z.IDPostenRe "
                       "WHERE %1 AND z.IDPostenRe <> 0 AND p.IDBelegung <> 0)")
            .arg(bedingung);
    return ganzzahlOderNull(Arbeitsdatenbank().scalar(sql, {wert, wert}));
}

} // namespace

// Returns the document's key, or 0 when no line refers to the reservation or item. As a side
// effect it loads that document's header into this object through RechnungsdatumZahlartFinden.
qint32 clsRechnung::RechnungFinden(qint32 IDBel, qint32 IDPosten)
{
    // Item 0 is no item: a reservation line carries IDPostenRe 0, so the item
    // search must not find those.
    QVariant id;
    // The reservation wins: IDPosten is looked at only when IDBel is 0. With several matching
    // lines the one with the lowest Reihenfolge decides.
    if (IDBel != 0)
        id = Arbeitsdatenbank().scalar(
            QStringLiteral("SELECT IDRechnung FROM tbRechnungen_zu_Posten WHERE IDBelegung = ? "
                           "ORDER BY Reihenfolge, IDRechnung LIMIT 1"),
            {IDBel});
    else if (IDPosten != 0)
        id = Arbeitsdatenbank().scalar(
            QStringLiteral("SELECT IDRechnung FROM tbRechnungen_zu_Posten WHERE IDPostenRe = ? "
                           "ORDER BY Reihenfolge, IDRechnung LIMIT 1"),
            {IDPosten});
    const qint32 idRechnung = ganzzahlOderNull(id);
    // Nothing found: the header load is skipped and just these fields are reset, with "0" as the
    // number text and "N" for the deposit.
    if (!id.isValid()) {
        RechZahlart.clear();
        RechDatum = QDate();
        RechBrutto = 0;
        RechMWST = 0;
        Renummer_eigen = QStringLiteral("0");
        RechAnzahlung = QStringLiteral("N");
        return 0;
    }
    RechnungsdatumZahlartFinden(idRechnung);
    return idRechnung;
}

// Takes each line's own reservation, or that of its item when the line has none, and keeps the
// first occurrence. Lines for reservation 15, an item of 12 and an item of 15 give "15,12"; a
// document without any gives an empty string.
QString clsRechnung::AlleBelegungenFindenFuerRechnung(qint32 idRechnung)
{
    QStringList ids;
    Arbeitsdatenbank().forEachRow(
        QStringLiteral("SELECT CASE WHEN z.IDBelegung IS NULL OR z.IDBelegung = 0 THEN p.IDBelegung "
                       "ELSE z.IDBelegung END FROM tbRechnungen_zu_Posten z "
                       "LEFT JOIN tbRePosten p ON p.IDRePosten = z.IDPostenRe "
                       "WHERE z.IDRechnung = ? ORDER BY z.Reihenfolge"),
        {idRechnung}, [&](const db::Row& r) {
            // A line whose item is gone (or has no reservation) gives nothing.
            if (r.isNull(0) || r.integer(0) == 0)
                return;
            const QString id = QString::number(r.integer(0));
            if (!ids.contains(id))
                ids << id;
        });
    return ids.join(QLatin1Char(','));
}

// Loads the header row into the public fields. It also takes the row snapshot that KopfGezeigt
// later pairs with the displayed boxes, so that a save can detect columns changed elsewhere in the
// meantime.
void clsRechnung::RechnungsdatumZahlartFinden(qint32 idRechnung)
{
    // The header row before its values: a change in between counts as one
    // made after the load.
    m_kopfZeile = db::ZeilenstandLesen(Arbeitsdatenbank(), QStringLiteral("tbRechnungen"),
                                       QStringLiteral("ReNummer"), idRechnung, KopfSpalten());
    m_rabattAusEingabe = false;
    const db::Recordset rs = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT DatumRe, ReNummer_eigen, IST_Rechnung, BezahltDatumRe, Zahlart, Anzahlung, "
                       "BetragBrutto, BetragMWST, Re_TEXT1, Anz_Vor_Reise, Skonto_Proz, Rabatt_Proz, "
                       "Rabatt_Betrag, Rabatt_Bezeichnung FROM tbRechnungen WHERE ReNummer = ?"),
        {idRechnung});
    if (!rs.eof()) {
        // A document without date or number text is read with those empty
        // (a missing date), so that its header can still be shown and mended.
        RechDatum = rs.field(0).toDate();
        Renummer_eigen = rs.field(1).toString();
        const QString art = rs.field(2).toString();
        // Both letters count as an invoice; anything else, Null included, does not. IST_RechnungDB
        // and the line check in the store use the same pair, so they must change together.
        Ist_Rechnung = art == QLatin1String("Y") || art == QLatin1String("R");
        RechBezDatum = rs.field(3).toDate();
        ReIstVollstBezahlt = RechnungIstVollstBezahlt(idRechnung);
        RechZahlart = rs.field(4).toString();
        RechAnzahlung = rs.field(5).isNull() ? QStringLiteral("N") : rs.field(5).toString();
        RechBrutto = rs.field(6).toDouble();
        RechMWST = rs.field(7).toDouble();
        RE_TEXT = rs.field(8).toString();
        const db::Field bezug = rs.field(9);
        // The store writes "Y", "N" or "G" here. Null reads like "Y", and any other letter falls
        // through to the split variant.
        if (bezug.isNull() || bezug.toString() == QLatin1String("Y"))
            BezugZahlungsziel = QStringLiteral("Reiseantritt");
        else if (bezug.toString() == QLatin1String("N"))
            BezugZahlungsziel = QStringLiteral("Rechnungsdatum");
        else
            BezugZahlungsziel = QStringLiteral("Geteilt");

        const db::Field skonto = rs.field(10), prozent = rs.field(11), betrag = rs.field(12);
        const QString bezeichnung =
            rs.field(13).isNull() ? QStringLiteral("Rabatt") : rs.field(13).toString();
        // The first filled column wins, in the order Skonto_Proz, Rabatt_Proz, Rabatt_Betrag.
        // Skonto ignores the stored label and sets the fixed text, because the store recognises a
        // Skonto by that label: a Skonto_Proz of 2 loads as 2, "Skonto", "Prozent" and is written
        // back to the same column.
        if (!skonto.isNull()) {
            Rabatt_betrag = skonto.toDouble();
            Rabatt_Text = QStringLiteral("Skonto");
            Rabatt = QStringLiteral("Prozent");
        } else if (!prozent.isNull()) {
            Rabatt_betrag = prozent.toDouble();
            Rabatt_Text = bezeichnung;
            Rabatt = QStringLiteral("Prozent");
        } else if (!betrag.isNull()) {
            Rabatt_betrag = betrag.toDouble();
            Rabatt_Text = bezeichnung;
            Rabatt = QStringLiteral("Betrag");
        } else {
            // A stored label can outlive its discount, since the store leaves it alone when there
            // is none. It is therefore not shown here.
            Rabatt = QStringLiteral("Betrag");
            Rabatt_betrag = 0;
            Rabatt_Text = QStringLiteral("Rabatt");
        }
    } else {
        // No such document: the zero discount set here also lets a typed one count below.
        RechBezDatum = QDate();
        Ist_Rechnung = false;
        RechBrutto = 0;
        RechMWST = 0;
        RE_TEXT.clear();
        Rabatt_betrag = 0;
        ReIstVollstBezahlt = false;
    }

    // No stored discount: the one typed in the open editor counts when the
    // leading number of its amount box is not 0 ("0,5" reads 0 there).
    if (Rabatt_betrag == 0) {
        const RechnungsKopf& kopf = Rechnungskopf();
        if (Val(kopf.cboRabatt_betrag) != 0) {
            // Val only looks at the start of the text, whereas this reads the whole box under the
            // field's limits. A refusal throws after the header fields above have already been
            // set.
            const std::optional<double> wert =
                ZahlLesen(kopf.cboRabatt_betrag, Rabattfeld());
            if (!wert)
                throw std::invalid_argument("Der Rabattbetrag ist keine Zahl: " +
                                            kopf.cboRabatt_betrag.toStdString());
            Rabatt_betrag = *wert;
            // Tells KopfGezeigt to blank the amount in its snapshot, so the next save treats this
            // discount as the user's change rather than as the loaded state.
            m_rabattAusEingabe = true;
            Rabatt = kopf.cboRabatt;
            Rabatt_Text = kopf.cboRabattText;
        }
    }
}

// IDBelegung is both input and output: with an item given, it is replaced by the item's
// reservation.
QString clsRechnung::AlleBelegungenAufListen(qint32& IDBelegung, qint32 IDPosten)
{
    db::Database& d = Arbeitsdatenbank();
    if (IDPosten != 0) {
        const QVariant belegung =
            d.scalar(QStringLiteral("SELECT IDBelegung FROM tbRePosten WHERE IDRePosten = ?"), {IDPosten});
        // A missing item leaves the caller's number as it is; an item without a reservation sets
        // it to 0.
        if (belegung.isValid())
            IDBelegung = ganzzahlOderNull(belegung);
    }
    // All members of the block booking are listed, the reservation itself included: 8 in a block
    // with 7 and 9 gives "7,8,9".
    QStringList mitglieder;
    d.forEachRow(QStringLiteral("SELECT DISTINCT IDBelegung FROM tbBlockbuchung WHERE IDBlockbuchung = "
                                "(SELECT IDBlockbuchung FROM tbBlockbuchung WHERE IDBelegung = ? "
                                "AND IDBlockbuchung IS NOT NULL LIMIT 1) AND IDBelegung IS NOT NULL "
                                "ORDER BY IDBelegung"),
                 {IDBelegung}, [&](const db::Row& r) { mitglieder << QString::number(r.integer(0)); });
    // Outside a block booking the reservation stands alone, so the result is never empty, though
    // it can be "0".
    if (mitglieder.isEmpty())
        return QString::number(IDBelegung);
    return mitglieder.join(QLatin1Char(','));
}

// An empty result means there is no such reservation; an existing one without a letter gives "N".
QString clsRechnung::IstGeteilt(qint32 IDBelegung)
{
    const QVariant geteilt =
        Arbeitsdatenbank().scalar(QStringLiteral("SELECT IST_Geteilt FROM tblBelegung WHERE ID = ?"), {IDBelegung});
    if (!geteilt.isValid())
        return QString();
    const QString letter = geteilt.isNull() ? QString() : geteilt.toString();
    return letter.isEmpty() ? QStringLiteral("N") : letter;
}

QString clsRechnung::IstGeteilt(const QString& IDBelegung)
{
    // Accepts a text holding exactly one number; an empty list or several numbers throw instead of
    // answering for the first.
    const QList<qint64> ids = zahlung::IDListe(IDBelegung);
    if (ids.size() != 1 || ids.first() > std::numeric_limits<qint32>::max())
        throw std::invalid_argument("Keine Reservierungsnummer: " + IDBelegung.toStdString());
    return IstGeteilt(qint32(ids.first()));
}

// The store calls this inside its own transaction. An unknown document changes no row and raises
// no error.
void clsRechnung::IST_Rechnung_Sezten(const QString& Rechnung_Angebot_Best, qint32 idRechnung)
{
    Arbeitsdatenbank().execute(QStringLiteral("UPDATE tbRechnungen SET IST_Rechnung = ? WHERE ReNummer = ?"),
                               {Rechnung_Angebot_Best, idRechnung});
}

bool clsRechnung::IST_RechnungDB(qint32 idRechnung)
{
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT 1 FROM tbRechnungen WHERE ReNummer = ? AND IST_Rechnung IN ('R', 'Y')"),
                {idRechnung})
        .isValid();
}

// Gives 0 both for a missing item and for one without a reservation.
qint32 clsRechnung::IDBelegungFinden(qint32 IDPosten)
{
    return ganzzahlOderNull(Arbeitsdatenbank().scalar(
        QStringLiteral("SELECT IDBelegung FROM tbRePosten WHERE IDRePosten = ?"), {IDPosten}));
}

// Searches the invoice counter only; offers and confirmations are numbered in BesZaehler and are
// not found by it.
qint32 clsRechnung::IDBelegungFindenVOnReZaehler(qint32 lnZaehler)
{
    return ersteBelegungDerBelege(QStringLiteral("r.ReZaehler = ?"), lnZaehler);
}

} // namespace kv
