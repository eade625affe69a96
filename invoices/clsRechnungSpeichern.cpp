// Storing, re-storing and cancelling a document in one write transaction:
// key, counter, number text, header, totals, lines, settled states and the
// payments that go with them.
#include "invoices/clsRechnung.h"

#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "invoices/Belegnummern.h"
#include "invoices/clsRechnungDetail.h"
#include "invoices/clsRechnungAbrechnen.h"
#include "invoices/Rabattlisten.h"
#include "masterdata/Zahleingabe.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <stdexcept>

namespace kv {

namespace {

void haken(const char* stelle)
{
    if (const auto& h = BelegSpeichernHaken())
        h(stelle);
}

QVariant nullOder(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// An amount box: empty reads 0; anything else must be an amount within the
// field's limits.
double betragLesen(QString& box, const Zahlfeld& feld)
{
    if (box.trimmed().isEmpty())
        box = QStringLiteral("0");
    const std::optional<double> wert = ZahlLesen(box, feld);
    if (!wert)
        throw std::invalid_argument(ZahlfeldMeldung(feld).toStdString());
    box = germanNumber(*wert, 2, false);
    return *wert;
}

// The header fields of the editor, read and checked before anything is
// written.
struct Kopffelder {
    QString nummer;
    QDate datum;
    QString zahlart;
    qint32 adresse = 0;
    QString anzahlung;
    QString text;
    QString bezug;
};

// The fields as the boxes hold them; `streng` refuses a missing date or
// address (a header as loaded is taken as it is).
Kopffelder kopffelderLesen(const RechnungsKopf& k, bool streng = true)
{
    Kopffelder f;
    f.nummer = k.txtReNummer_Eigen;
    f.datum = DatumLesen(k.txtDatumRechnung);
    if (streng && !f.datum.isValid())
        throw std::invalid_argument("Das Rechnungsdatum '" + k.txtDatumRechnung.toStdString() +
                                    "' ist kein gültiges Datum.");
    f.zahlart = k.cboZahlart.trimmed().isEmpty() ? QStringLiteral("Ohne") : k.cboZahlart;
    f.adresse = k.cboGastNeu;
    if (streng && f.adresse == 0)
        throw std::invalid_argument("Es ist keine Rechnungsadresse gewählt.");
    f.anzahlung = k.chAnzahlung ? QStringLiteral("Y") : QStringLiteral("N");
    f.text = k.txtReText;
    f.bezug = k.opBerechnung == 1 ? QStringLiteral("Y") : k.opBerechnung == 0 ? QStringLiteral("N")
                                                                             : QStringLiteral("G");
    return f;
}

// The discount as the three boxes give it: at most one of the three values,
// and the label (not written when there is no discount: it stays).
struct Rabattfelder {
    std::optional<double> proz, betrag, skontoProz;
    QString bezeichnung;
    bool keiner = true;
};

Rabattfelder rabattfelder(double wert, const RechnungsKopf& k)
{
    Rabattfelder r;
    r.bezeichnung = k.cboRabattText;
    const bool skonto = r.bezeichnung.toLower() == QLatin1String("skonto");
    const QString kind = k.cboRabatt.trimmed();
    r.keiner = kind.isEmpty() || db::money::cents(wert) == 0;
    if (r.keiner) {
        // nothing: all three empty, the label stays
    } else if (kind.contains(QLatin1String("Betrag"), Qt::CaseInsensitive) && !skonto) {
        r.betrag = wert;
    } else if (kind == QLatin1String("Prozent") && !skonto) {
        r.proz = wert;
    } else {
        r.skontoProz = wert;
    }
    return r;
}

// The discount of a header as loaded: an amount text that is no number
// counts as none.
Rabattfelder rabattfelderGeladen(const RechnungsKopf& k)
{
    const QString box = k.cboRabatt_betrag.trimmed().isEmpty() ? QStringLiteral("0") : k.cboRabatt_betrag;
    return rabattfelder(ZahlLesen(box, Rabattfeld()).value_or(0), k);
}

// The written value of each header column (in KopfSpalten() order); a Null
// label means "keep the stored one".
std::vector<db::Spaltenwert> kopfwerte(const Kopffelder& f, const Rabattfelder& r)
{
    const QStringList& s = clsRechnung::KopfSpalten();
    return {{s.at(0), {}, f.nummer},
            {s.at(1), {}, f.datum.isValid() ? QVariant(f.datum) : QVariant()},
            {s.at(2), {}, f.zahlart},
            {s.at(3), {}, f.adresse},
            {s.at(4), {}, f.anzahlung},
            {s.at(5), {}, f.text},
            {s.at(6), {}, f.bezug},
            {s.at(7), {}, nullOder(r.skontoProz)},
            {s.at(8), {}, nullOder(r.proz)},
            {s.at(9), {}, nullOder(r.betrag), false, true},  // an amount: compared in cents
            {s.at(10), {}, r.keiner ? QVariant() : QVariant(r.bezeichnung), true}};
}

// How the editor labels each header column.
QString feldname(const QString& spalte)
{
    static const QHash<QString, QString> namen{
        {QStringLiteral("ReNummer_eigen"), QStringLiteral("Nr.")},
        {QStringLiteral("DatumRe"), QStringLiteral("Datum")},
        {QStringLiteral("Zahlart"), QStringLiteral("Zahlart")},
        {QStringLiteral("IDAdresseRe"), QStringLiteral("Rechnungsadresse")},
        {QStringLiteral("Anzahlung"), QStringLiteral("An- und Rest- zahlung ausweisen")},
        {QStringLiteral("Re_TEXT1"), QStringLiteral("Text")},
        {QStringLiteral("Anz_Vor_Reise"), QStringLiteral("Berechnung der Zahlungsziele")}};
    return namen.value(spalte, QStringLiteral("Rabatt"));
}

// Thrown when another workstation changed a header field the user changed
// too: nothing is stored, the editor keeps its input.
struct KopfKonflikt : std::runtime_error {
    explicit KopfKonflikt(const QStringList& felder)
        : std::runtime_error(db::KonfliktText(QStringLiteral("Der Beleg wurde"), felder,
                                              QStringLiteral("Schließen Sie das Fenster „Rechnungen“ und öffnen Sie "
                                                             "es erneut, um den neuen Stand zu sehen."))
                                 .toStdString())
    {
    }
};

// Writes the header and the discount of `key` from the boxes. With
// `geladen` (this document as the editor loaded it), a column another
// workstation changed since and the user left alone is kept, and one both
// changed to different values throws KopfKonflikt before anything is
// written; every other column is written as shown.
void kopfSchreiben(db::Database& d, qint32 key, const Kopffelder& f, const Rabattfelder& r,
                   const clsRechnung::Kopfstand* geladen)
{
    std::vector<db::Spaltenwert> werte = kopfwerte(f, r);
    QStringList behalten;
    if (geladen && geladen->ReNummer == key && geladen->Zeile.gefunden()) {
        const std::vector<db::Spaltenwert> vorher =
            kopfwerte(kopffelderLesen(geladen->Gezeigt, false), rabattfelderGeladen(geladen->Gezeigt));
        for (std::size_t i = 0; i < werte.size(); ++i)
            werte[i].Geladen = vorher[i].Bearbeitet;
        const std::optional<QStringList> seitdem = db::SeitdemGeaendert(d, geladen->Zeile);
        db::Abgleich a = db::Abgleichen(d, geladen->Zeile, seitdem.value_or(QStringList()), werte);
        // The discount's four columns are one field: changed here, none of
        // them may keep another workstation's value.
        const QStringList rabatt = clsRechnung::KopfSpalten().mid(7);
        const bool rabattHier = std::any_of(werte.begin() + 7, werte.end(), [](const db::Spaltenwert& w) {
            return db::VomBenutzerGeaendert(w);
        });
        if (rabattHier && std::any_of(rabatt.begin(), rabatt.end(), [&](const QString& k) {
                return a.Behalten.contains(k);
            }))
            a.Konflikte << rabatt.front();
        if (!a.Konflikte.isEmpty()) {
            QStringList felder;
            for (const QString& k : a.Konflikte)
                felder << feldname(k);
            throw KopfKonflikt(felder);
        }
        behalten = a.Behalten;
    }
    QStringList setzen;
    db::Params p;
    for (const db::Spaltenwert& w : werte) {
        if (behalten.contains(w.Spalte) || (w.NullBehaelt && w.Bearbeitet.isNull()))
            continue;
        setzen << w.Spalte + QStringLiteral(" = ?");
        p << w.Bearbeitet;
    }
    p << key;
    d.execute(QStringLiteral("UPDATE tbRechnungen SET %1 WHERE ReNummer = ?").arg(setzen.join(QStringLiteral(", "))),
              p);
}

// The discount of the boxes, checked (the amount box shows it formatted).
Rabattfelder rabattLesen(RechnungsKopf& k)
{
    const double wert = betragLesen(k.cboRabatt_betrag, Rabattfeld());
    const Rabattfelder r = rabattfelder(wert, k);
    // A percentage takes 0 to 100.
    for (const std::optional<double>& p : {r.proz, r.skontoProz})
        if (p && !ZahlLesen(germanNumber(*p, 2, false), Prozentfeld(QStringLiteral("Rabatt"))))
            throw std::invalid_argument(ZahlfeldMeldung(Prozentfeld(QStringLiteral("Rabatt"))).toStdString());
    return r;
}

// The totals the printed body computes from the stored lines under the
// stored discount: the stored total is the one printed, whatever the boxes
// held. The boxes show the stored totals afterwards. A discount never makes
// the total negative (the save's transaction then writes nothing).
void summenSchreiben(db::Database& d, qint32 key, RechnungsKopf& k)
{
    const Belegsummen s = BelegSummen(key);
    if (db::money::cents(s.Gesamt) < 0)
        throw std::invalid_argument(
            QStringLiteral("Der Rabatt ist höher als der Betrag des Belegs (%1). Bitte geben Sie in das Feld "
                           "'Rabatt' einen kleineren Wert ein.")
                .arg(germanNumber(s.Zwischensumme, 2, true))
                .toStdString());
    d.execute(QStringLiteral("UPDATE tbRechnungen SET BetragMWST = ?, BetragBrutto = ? WHERE ReNummer = ?"),
              {s.MwStGesamt, s.Gesamt, key});
    k.txtMWST = germanNumber(s.MwStGesamt, 2, true);
    k.txtBrutto = germanNumber(s.Gesamt, 2, true);
    k.txtNetto = germanNumber(db::money::round2(s.Gesamt - s.MwStGesamt), 2, true);
}

void schluesselZeigen(RechnungsKopf& k, qint32 key)
{
    k.NichtFuellen = true;
    k.txtReNummer = QString::number(key);
    k.NichtFuellen = false;
}

bool gibtEs(db::Database& d, qint32 key)
{
    return d.scalar(QStringLiteral("SELECT 1 FROM tbRechnungen WHERE ReNummer = ?"), {key}).isValid();
}

// Thrown when every line a document was to hold already lies on another
// invoice: nothing is stored.
struct ZeilenVergeben : std::runtime_error {
    ZeilenVergeben()
        : std::runtime_error("Posten dieser Rechnung wurden bereits abgerechnet. Die Liste wird neu eingelesen.")
    {
    }
};

// True when the line lies on an invoice other than `key`. Read inside the
// store's transaction: the editor collected its lines when it showed them,
// and another workstation may have invoiced them since.
bool aufAndererRechnung(db::Database& d, const RechnungsPosition& p, qint32 key)
{
    const QString sql = QStringLiteral(
        "SELECT 1 FROM tbRechnungen_zu_Posten z JOIN tbRechnungen r ON r.ReNummer = z.IDRechnung "
        "WHERE z.%1 = ? AND z.IDRechnung <> ? AND r.IST_Rechnung IN ('R', 'Y') LIMIT 1");
    if (p.IDBelegung != 0)
        return d.scalar(sql.arg(QStringLiteral("IDBelegung")), {p.IDBelegung, key}).isValid();
    if (p.IDPosten != 0)
        return d.scalar(sql.arg(QStringLiteral("IDPostenRe")), {p.IDPosten, key}).isValid();
    return false;
}

// How the message names a line left out: the stay by its short key, an
// item by its article and date.
QString zeilenName(db::Database& d, const RechnungsPosition& p)
{
    QString name;
    if (p.IDBelegung != 0) {
        d.forEachRow(QStringLiteral("SELECT Kürzel, Von, Bis FROM tblBelegung WHERE ID = ?"), {p.IDBelegung},
                     [&](const db::Row& r) {
                         name = QStringLiteral("Reservierung %1 (%2 – %3)")
                                    .arg(r.text(0), r.date(1).toString(QStringLiteral("dd.MM.yyyy")),
                                         r.date(2).toString(QStringLiteral("dd.MM.yyyy")));
                     });
        return name.isEmpty() ? QStringLiteral("Reservierung %1").arg(p.IDBelegung) : name;
    }
    d.forEachRow(QStringLiteral("SELECT ArtikelPo, DatumPo FROM tbRePosten WHERE IDRePosten = ?"), {p.IDPosten},
                 [&](const db::Row& r) {
                     name = QStringLiteral("Posten %1").arg(r.text(0));
                     if (!r.isNull(1))
                         name += QStringLiteral(" vom ") + r.date(1).toString(QStringLiteral("dd.MM.yyyy"));
                 });
    return name.isEmpty() ? QStringLiteral("Posten %1").arg(p.IDPosten) : name;
}

} // namespace

const QStringList& clsRechnung::KopfSpalten()
{
    static const QStringList spalten{
        QStringLiteral("ReNummer_eigen"), QStringLiteral("DatumRe"),       QStringLiteral("Zahlart"),
        QStringLiteral("IDAdresseRe"),    QStringLiteral("Anzahlung"),     QStringLiteral("Re_TEXT1"),
        QStringLiteral("Anz_Vor_Reise"),  QStringLiteral("Skonto_Proz"),   QStringLiteral("Rabatt_Proz"),
        QStringLiteral("Rabatt_Betrag"),  QStringLiteral("Rabatt_Bezeichnung")};
    return spalten;
}

void clsRechnung::KopfGezeigt(qint32 idRechnung, const RechnungsKopf& gezeigt)
{
    if (idRechnung <= 0 || !m_kopfZeile.gefunden() || m_kopfZeile.ID.toLongLong() != idRechnung) {
        KopfGeladen.reset();
        return;
    }
    Kopfstand s{idRechnung, gezeigt, m_kopfZeile};
    // A discount only typed, not stored, is the user's change.
    if (m_rabattAusEingabe)
        s.Gezeigt.cboRabatt_betrag.clear();
    KopfGeladen = std::move(s);
}

bool clsRechnung::ReZuordnungen(bool Storno, qint32& idRechnung, bool OhneAbrechnung, bool IstRechnung)
{
    RechnungsKopf& kopf = Rechnungskopf();
    const RechnungsKopf vorher = kopf;
    const qint32 idVorher = idRechnung;
    const QString art = IstRechnung ? QStringLiteral("R") : kopf.Ist_Angebot ? QStringLiteral("A")
                                                                              : QStringLiteral("B");
    QString fehler;
    ZeilenBereitsAbgerechnet = false;
    KopfAbgewiesen = false;
    m_weggelassen.clear();
    m_kopfNachher.reset();
    try {
        db::Database& d = Arbeitsdatenbank();
        {
            db::Transaction t(d);
            if (Storno)
                stornieren(d, idRechnung);
            else
                speichern(d, idRechnung, OhneAbrechnung, IstRechnung, art);
            t.commit();
        }
        KopfGeladen = std::move(m_kopfNachher);
        m_kopfNachher.reset();
        // Lines another workstation invoiced meanwhile are not on this
        // document: the user learns it before anything is printed.
        if (!m_weggelassen.isEmpty())
            MsgBox(QStringLiteral("Folgende Posten wurden inzwischen an einem anderen Arbeitsplatz abgerechnet und "
                                  "stehen deshalb nicht in diesem Beleg:\n")
                       + m_weggelassen.join(QLatin1Char('\n')),
                   MsgIcon::Information, Prog().Programmtitel);
        return true;
    } catch (const ZeilenVergeben& e) {
        ZeilenBereitsAbgerechnet = true;
        fehler = QString::fromUtf8(e.what());
    } catch (const KopfKonflikt& e) {
        // The editor keeps its input and its document.
        KopfAbgewiesen = true;
        idRechnung = idVorher;
        kopf = vorher;
        MsgBox(QString::fromUtf8(e.what()), MsgIcon::Information, Prog().Programmtitel);
        return false;
    } catch (const std::exception& e) {
        fehler = QString::fromUtf8(e.what());
    }
    // Rolled back: nothing of the store stays, also not in the editor's
    // boxes (a number text drawn in the failed store would else be kept as
    // typed by the next one). The three totals show what they showed before
    // the store, all alike, never a net total beside empty VAT and gross.
    idRechnung = idVorher;
    kopf.txtReNummer_Eigen = vorher.txtReNummer_Eigen;
    kopf.txtNetto = vorher.txtNetto;
    kopf.txtMWST = vorher.txtMWST;
    kopf.txtBrutto = vorher.txtBrutto;
    kopf.cboRabatt_betrag = vorher.cboRabatt_betrag;
    schluesselZeigen(kopf, 0);
    MsgBox(fehler, MsgIcon::Information, Prog().Programmtitel);
    return false;
}

void clsRechnung::stornieren(db::Database& d, qint32 k)
{
    const QString zeilen = QStringLiteral("SELECT %1 FROM tbRechnungen_zu_Posten WHERE IDRechnung = ? AND %1 <> 0");
    d.execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 0 WHERE ID IN (%1) "
                             "AND (IST_Geteilt IS NULL OR IST_Geteilt <> 'Y')")
                  .arg(zeilen.arg(QStringLiteral("IDBelegung"))),
              {k});
    d.execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Nein' WHERE IDRePosten IN (%1)")
                  .arg(zeilen.arg(QStringLiteral("IDPostenRe"))),
              {k});
    // Payments without reservation stay with the stay: they get the
    // document's first reservation, whatever they add up to.
    clsRechnungAbrechnen abrechnen;
    abrechnen.AlleIDBelegungenEinerRechnung(k);
    if (abrechnen.MasterID != 0)
        d.execute(QStringLiteral("UPDATE tbZahlung SET IdBelegung = ? WHERE IdRechnung = ? "
                                 "AND (IdBelegung IS NULL OR IdBelegung = 0)"),
                  {abrechnen.MasterID, k});
    d.execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDRechnung = ?"), {k});
    d.execute(QStringLiteral("DELETE FROM tbRechnungen WHERE ReNummer = ?"), {k});
    d.execute(QStringLiteral("UPDATE tbZahlung SET IdRechnung = NULL WHERE IdRechnung = ?"), {k});
}

qint64 clsRechnung::NaechsterSchluessel(db::Database& d) const
{
    return NaechsterBelegSchluessel(d, FreieFuellenAngebot == QLatin1String("Alle"));
}

void clsRechnung::speichern(db::Database& d, qint32& idRechnung, bool OhneAbrechnung, bool IstRechnung,
                            const QString& art)
{
    RechnungsKopf& kopf = Rechnungskopf();
    Kopffelder felder = kopffelderLesen(kopf);
    const Rabattfelder rabatt = rabattLesen(kopf);

    // A line another invoice holds stays there (lines of offers and
    // confirmations move to this document); when none is left, nothing is
    // stored.
    std::vector<RechnungsPosition>& positionen = RechnungsPositionen();
    bool vergeben = false, frei = false;
    std::erase_if(positionen, [&](const RechnungsPosition& p) {
        if (!aufAndererRechnung(d, p, idRechnung)) {
            frei = frei || p.IDBelegung != 0 || p.IDPosten != 0;
            return false;
        }
        vergeben = true;
        m_weggelassen << zeilenName(d, p);
        return true;
    });
    if (vergeben && !frei)
        throw ZeilenVergeben();

    const QLatin1String zaehlerFeld(IstRechnung ? "ReZaehler" : "BesZaehler");

    // Key and counter: read and written inside this transaction, so a
    // second workstation waits and then numbers after this one.
    qint32 key = idRechnung;
    qint64 zaehler = 0;
    if (key == 0) {
        const qint64 neu = NaechsterSchluessel(d);
        if (neu > std::numeric_limits<qint32>::max())
            throw std::overflow_error("Es ist keine Belegnummer mehr frei.");
        key = qint32(neu);
        d.execute(QStringLiteral("INSERT INTO tbRechnungen (ReNummer) VALUES (?)"), {key});
    } else {
        const QVariant bisher = d.scalar(
            QStringLiteral("SELECT %1 FROM tbRechnungen WHERE ReNummer = ?").arg(zaehlerFeld), {key});
        if (!bisher.isValid())
            throw std::runtime_error("Der Beleg " + std::to_string(key) +
                                     " existiert nicht mehr; ein anderer Arbeitsplatz hat ihn gelöscht.");
        zaehler = bisher.isNull() ? 0 : bisher.toLongLong();
    }
    // A document keeps the counter of its kind once it has one.
    if (zaehler == 0) {
        const bool alle = FreieFuellen == QLatin1String("Alle");
        zaehler = IstRechnung ? NaechsterReZaehler(d, alle) : NaechsterBesZaehler(d, alle);
        d.execute(QStringLiteral("UPDATE tbRechnungen SET %1 = ? WHERE ReNummer = ?").arg(zaehlerFeld),
                  {zaehler, key});
    }
    const QString eigen = kopf.txtReNummer_Eigen.trimmed();
    if (eigen.isEmpty() || eigen == QLatin1String("0")) {
        felder.nummer = DokumentnummerText(art, VorNummer, zaehler, NachNummer, DatumLesen(kopf.txtDatum));
        kopf.txtReNummer_Eigen = felder.nummer;
    }
    // A new document has no loaded state (its key may be an old one's).
    kopfSchreiben(d, key, felder, rabatt, KopfGeladen && idRechnung != 0 ? &*KopfGeladen : nullptr);
    idRechnung = key;
    schluesselZeigen(kopf, key);

    zeilenSchreiben(d, key, IstRechnung);
    summenSchreiben(d, key, kopf);
    m_kopfNachher = Kopfstand{key, kopf, db::ZeilenstandLesen(d, QStringLiteral("tbRechnungen"),
                                                              QStringLiteral("ReNummer"), key, KopfSpalten())};

    if (!OhneAbrechnung) {
        const QString zeilen =
            QStringLiteral("SELECT %1 FROM tbRechnungen_zu_Posten WHERE IDRechnung = ? AND %1 <> 0");
        d.execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE ID IN (%1)")
                      .arg(zeilen.arg(QStringLiteral("IDBelegung"))),
                  {key});
        d.execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Ja' WHERE IDRePosten IN (%1)")
                      .arg(zeilen.arg(QStringLiteral("IDPostenRe"))),
                  {key});
        IST_Rechnung_Sezten(QStringLiteral("R"), key);
    }
}

void clsRechnung::zeilenSchreiben(db::Database& d, qint32 key, bool IstRechnung)
{
    // The lines leave the documents that held them so far (an offer or a
    // confirmation turned into this document), and this document's own
    // lines are written anew.
    d.execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDRechnung = ?"), {key});
    for (const RechnungsPosition& p : RechnungsPositionen()) {
        if (p.IDBelegung != 0)
            d.execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDBelegung = ?"), {p.IDBelegung});
        else if (p.IDPosten != 0)
            d.execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDPostenRe = ?"), {p.IDPosten});
    }
    qint64 reihenfolge =
        d.scalar(QStringLiteral("SELECT COALESCE(MAX(Reihenfolge), 0) + 1 FROM tbRechnungen_zu_Posten")).toLongLong();
    for (const RechnungsPosition& p : RechnungsPositionen()) {
        if (p.IDBelegung == 0 && p.IDPosten == 0)
            continue;
        // The stay's payments not yet on a document join the invoice when
        // the stay has no open item at this moment.
        if (IstRechnung && p.IDBelegung > 0 && !offenePosten(p.IDBelegung, p.IDBelegung, false))
            d.execute(QStringLiteral("UPDATE tbZahlung SET IdRechnung = ? WHERE IdBelegung = ? AND IdRechnung IS NULL"),
                      {key, p.IDBelegung});
        d.execute(QStringLiteral("INSERT INTO tbRechnungen_zu_Posten (IDRechnung, IDPostenRe, IDBelegung, "
                                 "Reihenfolge) VALUES (?, ?, ?, ?)"),
                  {key, p.IDPosten, p.IDBelegung, reihenfolge++});
        haken("Zeile");
    }
}

bool clsRechnung::ReDatenSpeichern(qint32 RechnungsNummer)
{
    if (RechnungsNummer == 0)
        return false;
    RechnungsKopf& kopf = Rechnungskopf();
    const RechnungsKopf vorher = kopf;
    QString fehler;
    KopfAbgewiesen = false;
    try {
        db::Database& d = Arbeitsdatenbank();
        db::Transaction t(d);
        if (!gibtEs(d, RechnungsNummer))
            throw std::runtime_error("Der Beleg " + std::to_string(RechnungsNummer) +
                                     " existiert nicht mehr; ein anderer Arbeitsplatz hat ihn gelöscht.");
        const Kopffelder felder = kopffelderLesen(kopf);
        const Rabattfelder rabatt = rabattLesen(kopf);
        kopfSchreiben(d, RechnungsNummer, felder, rabatt, KopfGeladen ? &*KopfGeladen : nullptr);
        summenSchreiben(d, RechnungsNummer, kopf);
        schluesselZeigen(kopf, RechnungsNummer);
        Kopfstand nachher{RechnungsNummer, kopf,
                          db::ZeilenstandLesen(d, QStringLiteral("tbRechnungen"), QStringLiteral("ReNummer"),
                                               RechnungsNummer, KopfSpalten())};
        t.commit();
        KopfGeladen = std::move(nachher);
        return true;
    } catch (const KopfKonflikt& e) {
        KopfAbgewiesen = true;
        fehler = QString::fromUtf8(e.what());
    } catch (const std::exception& e) {
        fehler = QString::fromUtf8(e.what());
    }
    kopf = vorher;  // the editor stays as it was
    MsgBox(fehler, MsgIcon::Information, Prog().Programmtitel);
    return false;
}

} // namespace kv
