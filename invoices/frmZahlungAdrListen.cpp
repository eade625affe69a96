// The five lists of the account overview: their columns and help texts,
// reading them in the chosen order, selecting a record, and what a header
// press, a selection, the focus and a double click in each of them do. The
// shared grid behaviour is Kontoliste; the reads are invoices/Adressuebersicht.
#include "invoices/frmZahlungAdr.h"

#include "common/Programm.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <QTableWidget>
#include <cmath>

namespace kv {

namespace {

// This text and the next must stand above the help texts further down, which are joined from them
// while the program starts: constants of one source file are initialised in the order they are
// defined.
const QString Doppelklick = QStringLiteral(
    "Durch einen Doppelklick in eine Zeile wird das Formular mit den zugehörigen Zahlungen zum Bearbeiten geöffnet.");
const QString Sortierhilfe = QStringLiteral(
    "Durch Klicken in die Spaltenüberschrift werden die Daten abwechselnd aufsteigend und absteigend sortiert.");

// A quantity as typed: whole numbers without decimals, others with up to two.
QString Mengentext(const QVariant& menge)
{
    // A missing quantity gives an empty cell, so it stays distinct from a quantity of 0, which the
    // next branch shows as "0".
    if (menge.isNull())
        return QString();
    const double m = menge.toDouble();
    if (m == std::floor(m))
        return QString::number(qint64(m));
    QString text = germanNumber(m, 2, false);
    // 1.5 is formatted with two decimals and loses its last zero here, while 1.25 keeps both
    // digits. Whole values such as 3 have already left above without decimals.
    while (text.endsWith(QLatin1Char('0')))
        text.chop(1);
    return text;
}

// The year has two digits and serves display alone. The lists that need the full date carry it
// again in hidden columns, written with db::toDbText. An invalid date gives an empty text.
QString Datumstext(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yy"));
}

// Null means that no price is known and leaves the cell empty, whereas a price of 0 is shown as a
// number with two decimals.
QString Preistext(const QVariant& wert)
{
    return wert.isNull() ? QString() : germanNumber(wert.toDouble(), 2, false);
}

using Spalte = Kontoliste::Spalte;
constexpr Kontoliste::Sicht Innen = Kontoliste::Sicht::Verborgen;

// The order has to match the values that FlexgridFuellenBelegung hands to Zeile, since these are
// assigned by position. "Bis" occurs twice, once at 6 for display and once hidden at 16, so a
// heading does not identify a column. A column inserted in the middle also shifts the numbers that
// a header press passes to BelegungSortwert.
QList<Spalte> BelegungSpalten()
{
    return {{QStringLiteral("ID"), 0, Innen},
            {QStringLiteral("Angebot"), 1000, Kontoliste::Sicht::NurMitZeilen},
            {QStringLiteral("Zimmer"), 1200},
            {QStringLiteral("Reservierungsnummer"), 1200},
            {QStringLiteral("Abgerechnet"), 800},
            {QStringLiteral("Vom"), 800},
            {QStringLiteral("Bis"), 800},
            {QStringLiteral("Reserviert von"), 800},
            {QStringLiteral("Rechnungsadresse"), 2000},
            {QStringLiteral("Gästezahl"), 2000},
            {QStringLiteral("Menge"), 1000},
            {QStringLiteral("Einzelpreis"), 1000, Kontoliste::Sicht::Sichtbar, true},
            {QStringLiteral("Gesamtpreis"), 1000, Kontoliste::Sicht::Sichtbar, true},
            {QStringLiteral("PreisProNacht"), 0, Innen},
            {QStringLiteral("Preis"), 0, Innen},
            {QStringLiteral("Von"), 0, Innen},
            {QStringLiteral("Bis"), 0, Innen}};
}

// Column 0 must stay the ID: RechnungAuswaehlen and ctrFlexRechnungen_SelChange read it back from
// the grid. The cells come ready made in RechnungsZeile::Spalten, whose order has to agree with
// this one.
QList<Spalte> RechnungSpalten()
{
    return {{QStringLiteral("ID"), 0, Innen},
            {QStringLiteral("Re-Nummer"), 1200},
            {QStringLiteral("Datum"), 1200, Kontoliste::Sicht::Sichtbar, true},
            {QStringLiteral("Summe"), 1200, Kontoliste::Sicht::Sichtbar, true},
            {QStringLiteral("Adresse"), 1500}};
}

// ZahlungenMitLesen fills these twelve columns by position. The two hidden ones at the end, 10 and
// 11, lie behind the limit of 9 in ctrflexZahlung_MouseDown; a new visible column needs that limit
// moved as well.
QList<Spalte> ZahlungMitSpalten()
{
    return {{QStringLiteral("IDZahlung"), 0, Innen},
            {QStringLiteral("IdRechnung"), 0, Innen},
            {QStringLiteral("Re-Nummer"), 1200},
            {QStringLiteral("Zimmernummer"), 1200},
            {QStringLiteral("Reservierungsnummer"), 800},
            {QStringLiteral("Datum"), 800},
            {QStringLiteral("Zahlbetrag"), 800, Kontoliste::Sicht::Sichtbar, true},
            {QStringLiteral("Zahlart"), 800},
            {QStringLiteral("Bezahlt als"), 2000},
            {QStringLiteral("Bemerkung"), 2000},
            {QStringLiteral("IdBelegung"), 0, Innen},
            {QStringLiteral("ZahlDatum"), 0, Innen}};
}

// Unlike the payments with invoice, this list has no invoice columns, so the room is already at 1
// and the last visible column is 7, the limit used in ctrFlexZahlungOhne_MouseDown.
QList<Spalte> ZahlungOhneSpalten()
{
    return {{QStringLiteral("IDZahlung"), 0, Innen},
            {QStringLiteral("Zimmernummer"), 1000},
            {QStringLiteral("Reservierungsnummer"), 1200},
            {QStringLiteral("Datum"), 1200},
            {QStringLiteral("Zahlbetrag"), 800, Kontoliste::Sicht::Sichtbar, true},
            {QStringLiteral("Zahlart"), 800},
            {QStringLiteral("Bezahlt als"), 800},
            {QStringLiteral("Bemerkung"), 800},
            {QStringLiteral("IDBelegung"), 0, Innen},
            {QStringLiteral("ZahlDatum"), 0, Innen}};
}

// The columns come in three blocks: two hidden ones (0 and 1), eleven visible ones (2 to 12) and
// four hidden ones with the unformatted values (13 to 16). OffeneLesen fills them in this order.
QList<Spalte> OffeneSpalten()
{
    QList<Spalte> spalten{{QStringLiteral("ID"), 0, Innen}, {QStringLiteral("Expr1001"), 0, Innen}};
    for (const char* kopf : {"Zimmer", "Reservierungsnummer", "Posten", "Reserviert von", "Rechnungsadresse",
                             "Datum/Von", "Bis", "Gästezahl", "Menge", "Einzelpreis", "Gesamtpreis"})
        spalten << Spalte{QString::fromUtf8(kopf), 1000};
    // The indexes count the two hidden columns at the front: 11 is "Einzelpreis" and 12
    // "Gesamtpreis". They have to follow when a heading is added before them.
    spalten[11].Rechts = spalten[12].Rechts = true;
    for (const char* kopf : {"PreisProNacht", "Preis", "Von", "Bis"})
        spalten << Spalte{QString::fromUtf8(kopf), 0, Innen};
    return spalten;
}

// The character 13 separates the paragraphs of the help line.
const QString BelegungHilfe =
    QStringLiteral("Es werden alle Reservierungen aufgeführt, die als Reservierungsadresse oder als "
                   "Rechnungsadresse die ausgewählte Adresse haben, und zusätzlich Reservierungen, die mindestens "
                   "einen Zusatzposten haben, der als Rechnungsadresse die ausgewählte Adresse hat.")
    + QChar(13) + QStringLiteral("Durch einen Doppelklick in eine Zeile wird das  Reservierungsformular geöffnet.")
    + QChar(13) + Sortierhilfe;
// Sorting is not mentioned here because the headers of the invoice list are not connected to a
// sort in ListenVerbinden.
const QString RechnungHilfe = QStringLiteral(
    "Übersicht der bisher erstellten Rechnungen für die oben angegebene Adresse. Durch einen Doppelklick in die "
    "Zeilen einer Rechnung, wird die Übersicht der Rechnungen geöffnet.");
const QString ZahlungMitHilfe =
    QStringLiteral("Die Übersicht stellt alle Zahlungen dar, deren zugehörige Reservierung sich auf die gewählte "
                   "Adresse bezieht und alle Zahlungen, die zu einer Rechnung mit entsprechender "
                   "Rechnungsanschrift gehören.")
    + QChar(13) + Doppelklick + QChar(13) + Sortierhilfe;
const QString ZahlungOhneHilfe =
    QStringLiteral("Die Übersicht stellt alle Zahlungen dar, deren zugehörige Reservierung sich auf die gewählte "
                   "Adresse bezieht und die nicht zu einer Rechnung zugeordnet sind.")
    + QChar(13) + Doppelklick + QChar(13) + Sortierhilfe;
const QString OffeneHilfe =
    QStringLiteral("Die Übersicht stellt alle offenen Posten dar, die entweder als Rechnungsanschrift die gewählte "
                   "Anschrift haben, oder deren zugehörige Reservierung als Reservierungsadresse die gewählte "
                   "Anschrift hat.")
    + QChar(13) + QStringLiteral("Durch einen Doppelklick in eine Zeile wird die Rechnungsübersicht zum Bearbeiten "
                                 "geöffnet.")
    + QChar(13) + Sortierhilfe;
} // namespace

// Besides returning the grid, each case stores the list in its member, through which the fill and
// selection methods work. ListenVerbinden uses the five members, so it may run only after this has
// been called for every kind. A new kind needs a case of its own, or l stays null at the return.
QTableWidget* frmZahlungAdr::ListeAnlegen(Liste Art, QWidget* Tab)
{
    Kontoliste* l = nullptr;
    switch (Art) {
    case Liste::Belegungen:
        l = m_belegungListe = new Kontoliste(*this, Tab, QStringLiteral("ctrFlexBelegung"), BelegungSpalten(),
                                             BelegungHilfe);
        break;
    case Liste::Rechnungen:
        l = m_rechnungListe = new Kontoliste(*this, Tab, QStringLiteral("ctrFlexRechnungen"), RechnungSpalten(),
                                             RechnungHilfe);
        break;
    case Liste::ZahlungenMit:
        l = m_mitListe = new Kontoliste(*this, Tab, QStringLiteral("ctrflexZahlung"), ZahlungMitSpalten(),
                                        ZahlungMitHilfe);
        break;
    case Liste::ZahlungenOhne:
        l = m_ohneListe = new Kontoliste(*this, Tab, QStringLiteral("ctrFlexZahlungOhne"), ZahlungOhneSpalten(),
                                         ZahlungOhneHilfe);
        break;
    case Liste::Offene:
        l = m_offeneListe = new Kontoliste(*this, Tab, QStringLiteral("flexOffene"), OffeneSpalten(), OffeneHilfe);
        break;
    }
    return l->Tabelle();
}

// Leads the signals of the five lists to the handlers named after the grids. The handlers stay
// public slots with plain arguments, so they can also be called directly. It is meant to run once,
// as a second call would connect each signal twice and, for example, switch the sort direction two
// times per press.
void frmZahlungAdr::ListenVerbinden()
{
    Kontoliste* b = m_belegungListe;
    // The signal already means a press in the header, so the height is given as 0, which lies
    // under the limit of 240 that KopfGedrueckt tests.
    connect(b, &Kontoliste::KopfGedrueckt, this, [this](int spalte) { ctrFlexBelegung_MouseDown(spalte, 0); });
    connect(b, &Kontoliste::KopfLosgelassen, this, &frmZahlungAdr::ctrFlexBelegung_MouseUp);
    connect(b, &Kontoliste::AuswahlGeaendert, this, &frmZahlungAdr::ctrFlexBelegung_SelChange);
    connect(b, &Kontoliste::Oeffnen, this, &frmZahlungAdr::ctrFlexBelegung_DblClick);
    connect(b, &Kontoliste::Fokus, this, &frmZahlungAdr::ctrFlexBelegung_GotFocus);
    // No header signals are connected for the invoices: their rows belong together by invoice and
    // keep the order in which RechnungsZeilen delivers them.
    Kontoliste* r = m_rechnungListe;
    connect(r, &Kontoliste::AuswahlGeaendert, this, &frmZahlungAdr::ctrFlexRechnungen_SelChange);
    connect(r, &Kontoliste::Oeffnen, this, &frmZahlungAdr::ctrFlexRechnungen_DblClick);
    connect(r, &Kontoliste::Fokus, this, &frmZahlungAdr::ctrFlexRechnungen_GotFocus);
    Kontoliste* m = m_mitListe;
    connect(m, &Kontoliste::KopfGedrueckt, this, [this](int spalte) { ctrflexZahlung_MouseDown(spalte, 0); });
    connect(m, &Kontoliste::KopfLosgelassen, this, &frmZahlungAdr::ctrflexZahlung_MouseUp);
    connect(m, &Kontoliste::AuswahlGeaendert, this, &frmZahlungAdr::ctrflexZahlung_SelChange);
    connect(m, &Kontoliste::Oeffnen, this, &frmZahlungAdr::ctrflexZahlung_DblClick);
    connect(m, &Kontoliste::Fokus, this, &frmZahlungAdr::ctrflexZahlung_GotFocus);
    Kontoliste* o = m_ohneListe;
    connect(o, &Kontoliste::KopfGedrueckt, this, [this](int spalte) { ctrFlexZahlungOhne_MouseDown(spalte, 0); });
    connect(o, &Kontoliste::KopfLosgelassen, this, &frmZahlungAdr::ctrFlexZahlungOhne_MouseUp);
    connect(o, &Kontoliste::AuswahlGeaendert, this, &frmZahlungAdr::ctrFlexZahlungOhne_SelChange);
    connect(o, &Kontoliste::Oeffnen, this, &frmZahlungAdr::ctrFlexZahlungOhne_DblClick);
    connect(o, &Kontoliste::Fokus, this, &frmZahlungAdr::ctrFlexZahlungOhne_GotFocus);
    // The open items have no focus handler here, so the sort column is not set back when this list
    // is entered. The double click goes straight to OffenenPostenBearbeiten, which reads the list
    // again afterwards.
    Kontoliste* p = m_offeneListe;
    connect(p, &Kontoliste::KopfGedrueckt, this, [this](int spalte) { flexOffene_MouseDown(spalte, 0); });
    connect(p, &Kontoliste::KopfLosgelassen, this, &frmZahlungAdr::flexOffene_MouseUp);
    connect(p, &Kontoliste::AuswahlGeaendert, this, &frmZahlungAdr::flexOffene_SelChange);
    connect(p, &Kontoliste::Oeffnen, this, &frmZahlungAdr::OffenenPostenBearbeiten);
    // Every list: the help line and the mouse height, and a press into the
    // rows ends a pending sort.
    for (Kontoliste* l : {b, r, m, o, p}) {
        // l is captured by value because the loop variable changes with each round. The height
        // noted here decides in the SelChange handlers of the reservations and payments whether a
        // selection counts: below 240 the pointer is over the header.
        connect(l, &Kontoliste::MausBewegt, this, [this, l](int y) {
            LetzteMausY = y;
            Hilfe(l->Hilfe());
        });
        // Without this, an ID left from an earlier header press could make the next release read
        // and sort the list again.
        connect(l, &Kontoliste::ZeileGedrueckt, this, [this] { IDNachSortieren = 0; });
    }
}

// ---------------------------------------------------------------------------
// Reservations

void frmZahlungAdr::FlexgridFuellenBelegung(qint32 ID)
{
    // The widths are saved before the grid is refilled, because BreitenAnwenden sets them again
    // further down.
    m_belegungListe->BreitenSpeichern();
    // The hidden fields supply column and direction, so a refill after a dialog keeps the order
    // that was chosen last.
    m_belegungen = BelegungenDerAdresse(IDAdresse, chWeitere->isChecked(), Zahl(txtKESortMerken), Absteigend());
    // While the grid is rebuilt its signals are held back, so a passing selection does not
    // overwrite txtIDBelegungEinz. The blocker in BelegungMarkieren restores the state it found,
    // so the grid stays silent until this method returns.
    const QSignalBlocker still(ctrFlexBelegung);
    m_belegungListe->Leeren(int(m_belegungen.size()));
    for (int i = 0; i < int(m_belegungen.size()); ++i) {
        const BelegungZeile& b = m_belegungen[std::size_t(i)];
        // Prices and dates go in twice: formatted for the visible columns, then as plain text for
        // the hidden ones. "Ja" in the second column stands for an offer as well as for a place on
        // the waiting list.
        m_belegungListe->Zeile(i, {QString::number(b.ID),
                                   b.AngebotOderWarten ? QStringLiteral("Ja") : QStringLiteral("Nein"), b.Zimmer,
                                   b.Reservierungsnummer, b.Abgerechnet, Datumstext(b.Von), Datumstext(b.Bis),
                                   b.ReserviertVon, b.Rechnungsadresse, b.Gaestezahl.toString(), b.Menge.toString(),
                                   Preistext(b.PreisProNacht), Preistext(b.Preis), b.PreisProNacht.toString(),
                                   b.Preis.toString(), db::toDbText(b.Von), db::toDbText(b.Bis)});
    }
    // The total is taken from the records and not from the cells, so rounding or formatting in the
    // grid has no effect on it.
    txtSumBelegungen->setText(Kontobetrag(BelegungenSumme(m_belegungen)));
    DoEvents();
    if (!m_belegungen.empty()) {
        m_belegungListe->BreitenAnwenden();
        BelegungMarkieren(ID);
    } else {
        m_belegungListe->BreitenOhneZeilen();
    }
}

void frmZahlungAdr::BelegungMarkieren(qint32 ID)
{
    // A negative row means that there is nothing to select; the selection and the hidden ID then
    // stay as they are.
    const int zeile = BelegungZeileFinden(m_belegungen, ID);
    if (zeile < 0)
        return;
    DoEvents();
    const QSignalBlocker still(ctrFlexBelegung);
    // The second argument is true for a requested record in a list of six rows or more: ID 17
    // among 6 rows gives true, among 5 rows false, and ID 0 gives false at any length.
    m_belegungListe->Waehlen(zeile, ID != 0 && m_belegungen.size() >= 6);
    // Because the grid's signals are blocked, ctrFlexBelegung_SelChange does not run and the field
    // has to be set here. It takes the ID of the row found, since the argument may be 0.
    txtIDBelegungEinz->setText(QString::number(m_belegungen[std::size_t(zeile)].ID));
}

void frmZahlungAdr::ctrFlexBelegung_MouseDown(int Spalte, int MausY)
{
    // BelegungSortwert translates the grid column into the sort value that is stored and later
    // passed to BelegungenDerAdresse; the two numbers need not be equal.
    KopfGedrueckt(MausY, BelegungSortwert(Spalte), txtIDBelegungEinz);
}

// Sorting takes two steps: the press notes the order and the record, the release reads the list.
// If no record was selected, the noted ID is 0 and nothing is read.
void frmZahlungAdr::ctrFlexBelegung_MouseUp()
{
    Ausfuehren([this] {
        if (IDNachSortieren != 0)
            FlexgridFuellenBelegung(IDNachSortieren);
    });
}

void frmZahlungAdr::ctrFlexBelegung_SelChange()
{
    // With the pointer over the header, a change of selection comes from the sort press and must
    // not replace the record that is to be found again afterwards.
    if (LetzteMausY < 240)
        return;
    if (m_belegungen.empty()) {
        txtIDBelegungEinz->setText(QStringLiteral("0"));
        return;
    }
    // Row and vector index agree because the grid was filled from m_belegungen in the same order.
    // The row is -1 when there is no current cell; the field then keeps its value.
    const int zeile = ctrFlexBelegung->currentRow();
    if (zeile >= 0 && zeile < int(m_belegungen.size()))
        txtIDBelegungEinz->setText(QString::number(m_belegungen[std::size_t(zeile)].ID));
}

void frmZahlungAdr::ctrFlexBelegung_GotFocus()
{
    // Fokussiert has to come first: it sets the mouse height above the header limit, without which
    // the selection handler could return at once and leave the ID of another list in the shared
    // field.
    Fokussiert();
    ctrFlexBelegung_SelChange();
}

void frmZahlungAdr::ctrFlexBelegung_DblClick()
{
    ReservierungOeffnen();
}

// ---------------------------------------------------------------------------
// Invoices

void frmZahlungAdr::FlexgridFuellenRechnungen(qint32 ReNummer)
{
    // Nothing is read here; m_rechnungen must already hold the current invoices.
    m_rechnungListe->BreitenSpeichern();
    // An invoice can take several rows, so a row number is no index into m_rechnungen. This is why
    // the methods below find the invoice through the ID in column 0.
    const std::vector<RechnungsZeile> zeilen = RechnungsZeilen(m_rechnungen);
    {
        const QSignalBlocker still(ctrFlexRechnungen);
        m_rechnungListe->Leeren(int(zeilen.size()));
        for (int i = 0; i < int(zeilen.size()); ++i) {
            const RechnungsZeile& z = zeilen[std::size_t(i)];
            m_rechnungListe->Zeile(i, QStringList(std::begin(z.Spalten), std::end(z.Spalten)), z.Farbe);
        }
        m_rechnungListe->BreitenAnwenden();
    }
    // The sums are formed per invoice from m_rechnungen, not over the grid rows.
    const RechnungsSummen summen = RechnungenSummieren(m_rechnungen);
    txtSumRechnung->setText(Kontobetrag(summen.Rechnungen));
    txtSumZahlRechnung->setText(Kontobetrag(summen.Zahlungen));
    txtDiffRechZahl->setText(Kontobetrag(summen.Differenz));
    RechnungAuswaehlen(ReNummer);
}

void frmZahlungAdr::RechnungAuswaehlen(qint32 ReNummer)
{
    DoEvents();
    QTableWidget* t = ctrFlexRechnungen;
    const QSignalBlocker still(t);
    // An empty list clears both the invoice and its reservation, so that no dialog opens for a
    // record of the previous contents.
    if (t->rowCount() == 0) {
        t->clearSelection();
        txtIdrechnungEinz->setText(QStringLiteral("0"));
        txtIDBelegungEinz->setText(QStringLiteral("0"));
        return;
    }
    int zeile = 0;
    if (ReNummer != 0) {
        // The last row is preset and stays if the number is not found. With the IDs 7, 9, 9 in
        // column 0, a search for 9 selects row 1, the first match, and a search for 8 selects row
        // 2. The argument is compared with the ID, not with the visible "Re-Nummer".
        zeile = t->rowCount() - 1;
        for (int i = 0; i < t->rowCount(); ++i)
            if (t->item(i, 0)->text().toLongLong() == ReNummer) {
                zeile = i;
                break;
            }
    }
    DoEvents();
    m_rechnungListe->Waehlen(zeile, ReNummer != 0 && t->rowCount() >= 12);
    txtIdrechnungEinz->setText(t->item(zeile, 0)->text());
    // The reservation is looked up from the invoice field, so that field must be set first.
    txtIDBelegungEinz->setText(QString::number(BelegungDesBelegs(Zahl(txtIdrechnungEinz))));
}

void frmZahlungAdr::ctrFlexRechnungen_SelChange()
{
    Ausfuehren([this] {
        QTableWidget* t = ctrFlexRechnungen;
        if (t->rowCount() == 0) {
            txtIdrechnungEinz->setText(QStringLiteral("0"));
            return;
        }
        // RechnungErsteZeile counts rows from 1, the grid from 0. For current row 4 it is asked
        // about row 5; if the invoice starts at its row 4, erste becomes 3. Without a current row,
        // -1 is raised to 0 and the first invoice is taken.
        const int erste = RechnungErsteZeile(std::max(t->currentRow(), 0) + 1) - 1;
        // Going through a number turns a text that is not numeric into "0", so the field holds a
        // number in any case.
        txtIdrechnungEinz->setText(QString::number(t->item(erste, 0)->text().toLongLong()));
        txtIDBelegungEinz->setText(QString::number(BelegungDesBelegs(Zahl(txtIdrechnungEinz))));
    });
}

void frmZahlungAdr::ctrFlexRechnungen_GotFocus()
{
    Fokussiert();
    ctrFlexRechnungen_SelChange();
}

void frmZahlungAdr::ctrFlexRechnungen_DblClick()
{
    // The form takes its argument by reference and may change it. The local variable receives that
    // change, and the hidden field is untouched by it.
    qint32 id = Zahl(txtIDBelegungEinz);
    RechnungsformularOeffnen(id);
}

// ---------------------------------------------------------------------------
// Shared by the payment and open-items lists



void frmZahlungAdr::Sortieren(int Spalte)
{
    // The two fields are shared by the four sortable lists. Starting from 0, a press with value 5
    // stores 5 and "Nein", the next one "Ja", a third "Nein" again; a press with value 6 then
    // starts over with "Nein".
    if (Spalte != Zahl(txtKESortMerken)) {
        txtKESortMerken->setText(QString::number(Spalte));
        txtKESortDesc->setText(QStringLiteral("Nein"));
    } else {
        txtKESortDesc->setText(txtKESortDesc->text() == QStringLiteral("Nein") ? QStringLiteral("Ja")
                                                                               : QStringLiteral("Nein"));
    }
}

void frmZahlungAdr::KopfGedrueckt(int MausY, int Sortwert, const QLineEdit* IDFeld)
{
    Ausfuehren([&] {
        // Only a press into the header sorts; the selected record is kept.
        if (MausY >= 240) {
            // A press below the header must also drop an ID noted earlier, or the release that
            // follows would read the list again.
            IDNachSortieren = 0;
            return;
        }
        Sortieren(Sortwert);
        // The ID is noted now, before the release rebuilds the grid. It stays set after the refill
        // until a press into the rows or the next header press replaces it.
        IDNachSortieren = Zahl(IDFeld);
    });
}

void frmZahlungAdr::Fokussiert()
{
    // The stored number means a different column in each list, so it is set back when the focus
    // moves. The direction in txtKESortDesc remains.
    txtKESortMerken->setText(QStringLiteral("0"));
    // Any height from 240 up would do. It lets the selection count when the focus comes by
    // keyboard while the pointer last rested over a header.
    LetzteMausY = 500;
}

bool frmZahlungAdr::Absteigend() const
{
    // Every text other than "Ja", an empty one included, counts as ascending.
    return txtKESortDesc->text() == QStringLiteral("Ja");
}

void frmZahlungAdr::ZahlungslisteMarkieren(QTableWidget* aktiv)
{
    // The focused payments list shows a darker empty area than the other.
    for (QTableWidget* t : {ctrflexZahlung, ctrFlexZahlungOhne}) {
        // The palette belongs to the viewport, whose base colour fills the area without rows. The
        // rows are filled with white in the two read methods and so keep their colour when the
        // focus changes.
        QPalette p = t->viewport()->palette();
        p.setColor(QPalette::Base, t == aktiv ? QColor(160, 160, 160) : QColor(212, 212, 212));
        t->viewport()->setPalette(p);
    }
}


// ---------------------------------------------------------------------------
// Payments with invoice

void frmZahlungAdr::ZahlungenMitLesen()
{
    // The field is passed on as text and not through Zahl, so an empty one has to be given a value
    // before the read.
    if (txtIDRechnung->text().isEmpty())
        txtIDRechnung->setText(QStringLiteral("0"));
    m_zahlungenMit = ZahlungenMitRechnung(txtIDRechnung->text(), Zahl(txtKESortMerken), Absteigend());
    const QSignalBlocker still(ctrflexZahlung);
    m_mitListe->Leeren(int(m_zahlungenMit.size()));
    for (int i = 0; i < int(m_zahlungenMit.size()); ++i) {
        const ZahlungZeile& z = m_zahlungenMit[std::size_t(i)];
        // The values follow ZahlungMitSpalten. The fixed white sets the rows off from the grey
        // that ZahlungslisteMarkieren gives the empty area.
        m_mitListe->Zeile(i,
                          {QString::number(z.IDZahlung), QString::number(z.IdRechnung), z.ReNummerEigen, z.Zimmer,
                           z.Reservierungsnummer, Datumstext(z.Datum), Kontobetrag(z.Betrag), z.Zahlart,
                           z.BezahltAls, z.Bemerkung, QString::number(z.IdBelegung), db::toDbText(z.Datum)},
                          Qt::white);
    }
}

void frmZahlungAdr::FlexgridFuellenZahlung(qint32 ID)
{
    m_mitListe->BreitenSpeichern();
    ZahlungenMitLesen();
    if (!m_zahlungenMit.empty()) {
        m_mitListe->BreitenAnwenden();
        ZahlungMitAuswaehlen(ID);
    } else {
        m_mitListe->BreitenOhneZeilen();
    }
}

void frmZahlungAdr::ZahlungMitAuswaehlen(qint32 ID)
{
    // Selects the payment and writes payment, invoice and reservation together, since the dialogs
    // take their record from these fields. If no row is found all three become 0, so none of them
    // points to a record of the earlier contents.
    DoEvents();
    QTableWidget* t = ctrflexZahlung;
    const QSignalBlocker still(t);
    const int zeile = ZahlungZeileFinden(m_zahlungenMit, ID);
    if (zeile < 0) {
        t->clearSelection();
        txtIDZahlungMit->setText(QStringLiteral("0"));
        txtIdrechnungEinz->setText(QStringLiteral("0"));
        txtIDBelegungEinz->setText(QStringLiteral("0"));
    } else {
        DoEvents();
        // The limit equals that of the reservations, more than 5 being 6 or more.
        m_mitListe->Waehlen(zeile, ID != 0 && m_zahlungenMit.size() > 5);
        const ZahlungZeile& z = m_zahlungenMit[std::size_t(zeile)];
        txtIDZahlungMit->setText(QString::number(z.IDZahlung));
        txtIdrechnungEinz->setText(QString::number(z.IdRechnung));
        txtIDBelegungEinz->setText(QString::number(z.IdBelegung));
    }
    txtSumZahlungRechnung->setText(Kontobetrag(ZahlungenSumme(m_zahlungenMit)));
}

void frmZahlungAdr::ctrflexZahlung_MouseDown(int Spalte, int MausY)
{
    // The column number itself serves as sort value here, held between 0 and 9: -1 becomes 0, and
    // the hidden columns 10 and 11 become 9.
    KopfGedrueckt(MausY, std::min(std::max(Spalte, 0), 9), txtIDZahlungMit);
}

void frmZahlungAdr::ctrflexZahlung_MouseUp()
{
    Ausfuehren([this] {
        if (IDNachSortieren != 0)
            FlexgridFuellenZahlung(IDNachSortieren);
    });
}

void frmZahlungAdr::ctrflexZahlung_SelChange()
{
    Ausfuehren([this] {
        // Over the header the whole handler is skipped, so the payment to be kept through the sort
        // stays in its field.
        if (LetzteMausY < 240)
            return;
        const int zeile = ctrflexZahlung->currentRow();
        if (zeile >= 0 && zeile < int(m_zahlungenMit.size())) {
            const ZahlungZeile& z = m_zahlungenMit[std::size_t(zeile)];
            txtIDZahlungMit->setText(QString::number(z.IDZahlung));
            txtIdrechnungEinz->setText(QString::number(z.IdRechnung));
            txtIDBelegungEinz->setText(QString::number(z.IdBelegung));
        } else if (m_zahlungenMit.empty()) {
            txtIDZahlungMit->setText(QStringLiteral("0"));
            txtIdrechnungEinz->setText(QStringLiteral("0"));
            txtIDBelegungEinz->setText(QStringLiteral("0"));
        }
        // The two payment lists exclude each other: selecting here clears the payment without
        // invoice, so that the two fields do not both name a payment.
        txtIDZahlungOhne->setText(QStringLiteral("0"));
    });
}

void frmZahlungAdr::ctrflexZahlung_GotFocus()
{
    // The list is marked first; then Fokussiert must run before the selection handler, which would
    // otherwise still test the old mouse height.
    ZahlungslisteMarkieren(ctrflexZahlung);
    Fokussiert();
    ctrflexZahlung_SelChange();
}

void frmZahlungAdr::ctrflexZahlung_DblClick()
{
    ZahlungsformularOeffnen();
}

// ---------------------------------------------------------------------------
// Payments without invoice

void frmZahlungAdr::ZahlungenOhneLesen()
{
    // These payments are looked up by the address, whereas the list with invoice goes by the text
    // in txtIDRechnung.
    m_zahlungenOhne = ZahlungenOhneRechnung(IDAdresse, Zahl(txtKESortMerken), Absteigend());
    const QSignalBlocker still(ctrFlexZahlungOhne);
    m_ohneListe->Leeren(int(m_zahlungenOhne.size()));
    for (int i = 0; i < int(m_zahlungenOhne.size()); ++i) {
        const ZahlungZeile& z = m_zahlungenOhne[std::size_t(i)];
        m_ohneListe->Zeile(i,
                           {QString::number(z.IDZahlung), z.Zimmer, z.Reservierungsnummer, Datumstext(z.Datum),
                            Kontobetrag(z.Betrag), z.Zahlart, z.BezahltAls, z.Bemerkung,
                            QString::number(z.IdBelegung), db::toDbText(z.Datum)},
                           Qt::white);
    }
}

void frmZahlungAdr::FlexgridFuellenZahlungOhne(qint32 ID)
{
    m_ohneListe->BreitenSpeichern();
    ZahlungenOhneLesen();
    if (!m_zahlungenOhne.empty()) {
        m_ohneListe->BreitenAnwenden();
        ZahlungOhneAuswaehlen(ID);
    } else {
        m_ohneListe->BreitenOhneZeilen();
    }
}

void frmZahlungAdr::ZahlungOhneAuswaehlen(qint32 ID)
{
    DoEvents();
    QTableWidget* t = ctrFlexZahlungOhne;
    const QSignalBlocker still(t);
    const int zeile = ZahlungZeileFinden(m_zahlungenOhne, ID);
    if (zeile < 0) {
        t->clearSelection();
        txtIDZahlungOhne->setText(QStringLiteral("0"));
        txtIDBelegungEinz->setText(QStringLiteral("0"));
    } else {
        DoEvents();
        m_ohneListe->Waehlen(zeile, ID != 0 && m_zahlungenOhne.size() >= 12);
        const ZahlungZeile& z = m_zahlungenOhne[std::size_t(zeile)];
        txtIDZahlungOhne->setText(QString::number(z.IDZahlung));
        txtIDBelegungEinz->setText(QString::number(z.IdBelegung));
    }
    // Payments in this list have no invoice, so the payment with invoice and the invoice number
    // are cleared whether or not a row was found. The reservation set above stays.
    txtIDZahlungMit->setText(QStringLiteral("0"));
    txtIdrechnungEinz->setText(QStringLiteral("0"));
    txtSumZahlungOhne->setText(Kontobetrag(ZahlungenSumme(m_zahlungenOhne)));
}

void frmZahlungAdr::ctrFlexZahlungOhne_MouseDown(int Spalte, int MausY)
{
    // The limit is 7 because columns 8 and 9 are hidden: a value of 9 is sorted as 7, and -1 as 0.
    KopfGedrueckt(MausY, std::min(std::max(Spalte, 0), 7), txtIDZahlungOhne);
}

void frmZahlungAdr::ctrFlexZahlungOhne_MouseUp()
{
    Ausfuehren([this] {
        if (IDNachSortieren != 0)
            FlexgridFuellenZahlungOhne(IDNachSortieren);
    });
}

void frmZahlungAdr::ctrFlexZahlungOhne_SelChange()
{
    Ausfuehren([this] {
        if (LetzteMausY < 240)
            return;
        const int zeile = ctrFlexZahlungOhne->currentRow();
        if (zeile >= 0 && zeile < int(m_zahlungenOhne.size())) {
            const ZahlungZeile& z = m_zahlungenOhne[std::size_t(zeile)];
            txtIDZahlungOhne->setText(QString::number(z.IDZahlung));
            txtIDBelegungEinz->setText(QString::number(z.IdBelegung));
        } else if (m_zahlungenOhne.empty()) {
            txtIDZahlungOhne->setText(QStringLiteral("0"));
            txtIDBelegungEinz->setText(QStringLiteral("0"));
        }
        // This runs even when the row is out of range, so a payment chosen in the other list does
        // not stay selected beside this one.
        txtIDZahlungMit->setText(QStringLiteral("0"));
        txtIdrechnungEinz->setText(QStringLiteral("0"));
    });
}

void frmZahlungAdr::ctrFlexZahlungOhne_GotFocus()
{
    ZahlungslisteMarkieren(ctrFlexZahlungOhne);
    Fokussiert();
    ctrFlexZahlungOhne_SelChange();
}

void frmZahlungAdr::ctrFlexZahlungOhne_DblClick()
{
    // An empty list has no payment that the form could open.
    if (!m_zahlungenOhne.empty())
        ZahlungsformularOeffnen();
}

// ---------------------------------------------------------------------------
// Items not yet billed

void frmZahlungAdr::OffeneLesen()
{
    // Reads and fills without touching widths or selection, so a caller has to follow it with
    // OffenenPostenAuswaehlen, as both callers here do; that also renews the sum.
    m_offene = OffenePosten(IDAdresse, Zahl(txtKESortMerken), Absteigend());
    const QSignalBlocker still(flexOffene);
    m_offeneListe->Leeren(int(m_offene.size()));
    for (int i = 0; i < int(m_offene.size()); ++i) {
        const OffenZeile& z = m_offene[std::size_t(i)];
        // The flag marks a total that cannot be given; the cell is then empty instead of showing a
        // misleading 0.
        const QString gesamt = z.GesamtpreisFehlt ? QString() : germanNumber(z.Gesamtpreis, 2, false);
        // The kind in column 1 matters, since reservations and extra items have numbers of their
        // own and the ID alone does not identify a line. The hidden total is written with a
        // decimal point, for example 1234.50, unlike the formatted one.
        m_offeneListe->Zeile(
            i, {QString::number(z.ID),
                z.IstReservierung ? QStringLiteral("Reservierung") : QStringLiteral("Zusatzposten"), z.Zimmer,
                z.Reservierungsnummer, z.Posten, z.ReserviertVon, z.Rechnungsadresse, Datumstext(z.Von),
                Datumstext(z.Bis), z.Gaestezahl.toString(), Mengentext(z.Menge), Preistext(z.Einzelpreis), gesamt,
                z.Einzelpreis.toString(), z.GesamtpreisFehlt ? QString() : QString::number(z.Gesamtpreis, 'f', 2),
                db::toDbText(z.Von), db::toDbText(z.Bis)});
    }
}

void frmZahlungAdr::FlexgridFuellenOffene(qint32 ID, bool IstReservierung)
{
    m_offeneListe->BreitenSpeichern();
    OffeneLesen();
    if (!m_offene.empty())
        m_offeneListe->BreitenAnwenden();
    else
        m_offeneListe->BreitenOhneZeilen();
    // This is called for an empty list too, which sets the reservation to 0 and brings the sum up
    // to date.
    OffenenPostenAuswaehlen(IstReservierung, ID);
}

void frmZahlungAdr::OffenenPostenAuswaehlen(bool IstReservierung, qint32 ID)
{
    DoEvents();
    QTableWidget* t = flexOffene;
    const QSignalBlocker still(t);
    // Kind and number are searched together, as a reservation and an extra item may carry the same
    // number.
    const int zeile = OffenZeileFinden(m_offene, IstReservierung, ID);
    if (zeile < 0) {
        t->clearSelection();
        txtIDBelegungEinz->setText(QStringLiteral("0"));
    } else {
        DoEvents();
        m_offeneListe->Waehlen(zeile, ID != 0 && m_offene.size() >= 6);
        // The field gets IDBelegung and not the line's own ID, because for an extra item that ID
        // is not the number of a reservation.
        txtIDBelegungEinz->setText(QString::number(m_offene[std::size_t(zeile)].IDBelegung));
    }
    txtSumOffenPosten->setText(Kontobetrag(OffenePostenSumme(m_offene)));
}

void frmZahlungAdr::OffenenPostenBearbeiten()
{
    Ausfuehren([this] {
        const int zeile = flexOffene->currentRow();
        if (zeile < 0 || zeile >= int(m_offene.size()))
            return;
        // The line is copied, not referenced: OffeneLesen replaces m_offene, and a reference into
        // it would no longer be valid when the item is selected again afterwards.
        const OffenZeile z = m_offene[std::size_t(zeile)];
        qint32 id = z.IDBelegung;
        RechnungsformularOeffnen(id);
        // The form may have billed items, so the list is read anew before the same line is looked
        // for by its kind and number.
        OffeneLesen();
        OffenenPostenAuswaehlen(z.IstReservierung, z.ID);
    });
}

void frmZahlungAdr::flexOffene_MouseDown(int Spalte, int MausY)
{
    // The reservation number is what is kept for the release, so several lines of one reservation
    // share the same noted value.
    KopfGedrueckt(MausY, OffeneSortwert(Spalte), txtIDBelegungEinz);
}

void frmZahlungAdr::flexOffene_MouseUp()
{
    Ausfuehren([this] {
        // The line kept is the stay of the reservation that was selected.
        if (IDNachSortieren != 0)
            FlexgridFuellenOffene(IDNachSortieren, true);
    });
}

// The mouse height is not tested here, in contrast to the payment lists. A row outside the records
// leaves the field alone unless the list is empty, which sets it to 0.
void frmZahlungAdr::flexOffene_SelChange()
{
    Ausfuehren([this] {
        const int zeile = flexOffene->currentRow();
        if (zeile >= 0 && zeile < int(m_offene.size()))
            txtIDBelegungEinz->setText(QString::number(m_offene[std::size_t(zeile)].IDBelegung));
        else if (m_offene.empty())
            txtIDBelegungEinz->setText(QStringLiteral("0"));
    });
}

} // namespace kv
