// The reservation list window's filter row, quick filters and the commands
// that keep the reservations' states: typing into the filter row, the
// filtered query, removing the filters, arrivals, departures, guests in the
// house, customer number, unsettled reservations, and the refresh after a
// change.
#include "lists/frmSuchen.h"
#include "masterdata/Zahleingabe.h"

#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "lists/Filterabfrage.h"
#include "lists/Statuspflege.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"

#include <QKeyEvent>
#include <QScopeGuard>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace kv {

namespace {
// Typed texts, a filter word and a day or number become one query that refills the list. Key
// presses change row 1 of the grid and its copy Filterbedingungen; Return leads through
// FilterzeileAnwenden to FilterAbfrage, which fills the rows and sets the captions up again. The
// quick filters put their word into txtAllgFilter and take the same path, so a caption of their
// own has to be written after it. The status commands write to the database before
// AnzeigeAktualisieren rereads the list or, when it would be empty, offers to drop the filters.
const QString kKeineDaten = QStringLiteral("Keine Daten gefunden");
const QString kWiederholen = QStringLiteral("Bitte wiederholen Sie die Eingabe.");
const QString kDatenpflege = QStringLiteral("Datenpflege");
} // namespace

// KeyAscii carries a character code: 13 runs the query, 8 deletes, 9 moves on, 39 is swallowed.
// With another code the text in Zeichen is appended to the current column's filter. Typing alone
// starts no query; it only keeps row 1 and Filterbedingungen in step.
void frmSuchen::FilterzeileTaste(int& KeyAscii, const QString& Zeichen)
{
    ListenRaster* g = MSFlexSuchen;
    try {
        const int c = g->Col();
        // The apostrophe is tested as code and as text, so it is dropped whichever of the two the
        // caller supplies. Setting KeyAscii to 0 tells the caller that the key is used up.
        if (KeyAscii == 39 || Zeichen == QLatin1String("'")) {
            KeyAscii = 0;
            return;
        }
        if (KeyAscii == 13) {
            FilterzeileAnwenden(c);
            return;
        }
        if (KeyAscii == 8) {
            const QString t = g->TextMatrix(1, c);
            if (!t.isEmpty())
                g->setTextMatrix(1, c, t.left(t.size() - 1));
            // The copy is renewed after each change of the row, because FilterEinFuegen later
            // writes the row from this copy and would otherwise bring back an older text.
            Filterbedingungen = g->Filtertexte();
            return;
        }
        if (KeyAscii == 9) {
            // The next visible column to the right (after 28 again from 1);
            // with every column hidden the current one stays.
            int k = c;
            // At most one full round: from column 27 the order is 28, 1, 2 and so on, with 27
            // itself tried last. Width 0 is the sign of a hidden column.
            for (int n = 0; n < SichtbareSpalten; ++n) {
                k = k >= SichtbareSpalten ? 1 : k + 1;
                if (g->ColWidth(k) > 0) {
                    g->setZelle(g->Row(), k);
                    // The viewport position counts from the current scroll offset, so the bar's
                    // value is added to get an absolute position to scroll to.
                    g->horizontalScrollBar()->setValue(g->columnViewportPosition(k - 1)
                                                       + g->horizontalScrollBar()->value());
                    break;
                }
            }
            Filterbedingungen = g->Filtertexte();
            return;
        }
        // Column 0 and the hidden key columns behind the visible ones take no filter text, and a
        // key without text, such as Shift, changes nothing.
        if (c < 1 || c > SichtbareSpalten || Zeichen.isEmpty())
            return;
        g->setTextMatrix(1, c, g->TextMatrix(1, c) + Zeichen);
        Filterbedingungen = g->Filtertexte();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Runs the query with the texts of row 1 and returns true only when the list was refilled.
// LetzteFilterbedingungen holds the texts of the last query that found rows and is the state to
// fall back to.
bool frmSuchen::FilterzeileAnwenden(int spalte)
{
    // Padded to one entry for each visible column, so that the list is complete before the first
    // successful query too.
    while (LetzteFilterbedingungen.size() < SichtbareSpalten)
        LetzteFilterbedingungen << QString();
    // With a remembered departure date the typed texts are left out of the query: every column
    // passes an empty text.
    const bool abreiseModus = !AbreisedatumMerken.isEmpty();
    QStringList texte;
    for (int k = 1; k <= SichtbareSpalten; ++k)
        texte << (abreiseModus ? QString() : MSFlexSuchen->TextMatrix(1, k));
    // The hourglass while the query runs; the message below comes without it.
    const std::optional<bool> r = FilterAbfrage(texte, spalte);
    if (r == true) {
        FilterEinFuegen();
        LetzteFilterbedingungen = texte;
        return true;
    }
    MsgBox(kKeineDaten, MsgIcon::Information);
    // In the departure mode there is no earlier filter to go back to, so the dialog closes as
    // rejected.
    if (abreiseModus) {
        done(QDialog::Rejected);
        return false;
    }
    // The shown rows still belong to the last successful query, so the filter row goes back to its
    // texts. If "Berg" found rows and "Bergx" finds none, the cell reads "Berg" again.
    // Filterbedingungen must already have an entry for each visible column here, since it is
    // written by index.
    for (int k = 1; k <= SichtbareSpalten; ++k) {
        Filterbedingungen[k - 1] = LetzteFilterbedingungen.value(k - 1);
        MSFlexSuchen->setTextMatrix(1, k, Filterbedingungen.at(k - 1));
    }
    return false;
}

// Returns true when new rows are in the list, false when the query found nothing and the old rows
// stay, and an empty optional after an error, which has then been reported here.
std::optional<bool> frmSuchen::FilterAbfrage(const QStringList& Texte, int spalte)
{
    try {
        BusyCursor sanduhr;
        // A count of the list shown waits while the hourglass comes up: a
        // fill replaces it; when nothing is found the list stays and its
        // count goes on.
        adoLokal->ZaehlenAnhalten();
        // The guard starts the count again on each way out that keeps the old rows, the exception
        // included; only a successful fill dismisses it.
        auto weiterzaehlen = qScopeGuard([this] { adoLokal->ZaehlenAnstossen(); });
        DoEvents();
        // Read after DoEvents, because handled events can move the current cell, and before the
        // fill, because AuswahlWiederherstellen needs the column afterwards.
        const int c0 = MSFlexSuchen->Col();
        Filterangaben a;
        a.Texte = Texte;
        a.Wort = txtAllgFilter->text();
        a.Datum = txtDatumMerken->text();
        a.Anzeige = cboAnzeige->currentIndex();
        a.Spalte = spalte;
        const Listenabfrage abfrage = FilterAbfrageBauen(a, Heute());
        Arbeitsdatenbank();
        // The reservation selected is looked for in the new rows right after
        // (AuswahlWiederherstellen). Without a typed text the list is the
        // whole range, where it seldom is on the first page: the fill reads
        // the rows around it instead. A typed text's rows are fewer, and
        // often all on the first page.
        const bool ohneText = std::all_of(Texte.cbegin(), Texte.cend(), [](const QString& t) { return t.isEmpty(); });
        if (!adoLokal->FuellenWennGefunden(Prog().DBBelegung, abfrage, ohneText ? AktuelleBelegungID : 0))
            return false;
        // The new rows are counted after they are drawn (the grid starts it).
        weiterzaehlen.dismiss();
        // This writes the corner cell and the "Filter" label anew, so callers with their own text
        // for these cells set it after this method returns.
        UeberschriftenEinrichten();
        AuswahlWiederherstellen(c0);
        AnzahlZeigen();
        return true;
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return std::nullopt;
    }
}

// Writes the remembered texts back into row 1; entries missing from Filterbedingungen become empty
// cells. Nothing is written once m_entladen is set.
void frmSuchen::FilterEinFuegen()
{
    if (m_entladen)
        return;
    for (int k = 1; k <= SichtbareSpalten; ++k)
        MSFlexSuchen->setTextMatrix(1, k, Filterbedingungen.value(k - 1));
    MSFlexSuchen->setTextMatrix(1, 0, QStringLiteral("Filter"));
}

// Sets the typed texts, the filter word, the day or number and the departure date back; the choice
// in cboAnzeige stays. With Neu the whole list is read again. Without it the old rows remain,
// which suits callers that run their own query next.
void frmSuchen::FilterEntfernen(bool Neu)
{
    try {
        BusyCursor sanduhr;
        // The fall-back state is emptied as well, otherwise a following query without result would
        // put the removed texts back into the row.
        LetzteFilterbedingungen = QStringList(SichtbareSpalten, QString());
        txtAllgFilter->setText(QStringLiteral("Alle"));
        txtDatumMerken->clear();
        AbreisedatumMerken.clear();
        for (int k = 1; k <= SichtbareSpalten; ++k)
            MSFlexSuchen->setTextMatrix(1, k, QString());
        Filterbedingungen = QStringList(SichtbareSpalten, QString());
        if (Neu)
            Datensuchen(QString(), 0, cboAnzeige->currentIndex());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// The filters are reset without a reload, since the query with the new filter word replaces the
// rows anyway.
bool frmSuchen::AlleImHausAnzeigen()
{
    FilterEntfernen(false);
    DoEvents();
    const int c = MSFlexSuchen->Col();
    txtAllgFilter->setText(QStringLiteral("AlleMitChecked"));
    return FilterzeileAnwenden(c);
}

// Asks for a day until it is valid or the user cancels, then filters by arrival or departure.
// Returns true only when the list shows that day. Each round starts by removing the filters; for
// arrivals this also reloads the whole list.
bool frmSuchen::TagesfilterAnzeigen(bool Anreise)
{
    for (;;) {
        FilterEntfernen(Anreise);
        const QString antwort = InputBox(
            Anreise ? QStringLiteral("Für welchen Tag sollen die Anreisedaten angezeigt bzw. gedruckt werden?")
                    : QStringLiteral("Für welchen Tag sollen die Abreisedaten angezeigt bzw. gedruckt werden?"),
            Anreise ? QStringLiteral("Alle Reservierungen, die an einem bestimmten Tag beginnen.")
                    : QStringLiteral("Alle Reservierungen, die an einem bestimmten Tag enden."),
            germanDate(Heute()));
        if (antwort.isEmpty())
            return false;
        QString tag = antwort;
        if (DatumPruefen(tag)) {
            // The day is used as it stands after DatumPruefen, both for the query and for the
            // label in row 1.
            txtDatumMerken->setText(tag);
            txtAllgFilter->setText(Anreise ? QStringLiteral("Anreise") : QStringLiteral("Abreise"));
            // Arrivals pass column 7 whatever the current cell is; departures pass the current
            // column.
            if (FilterzeileAnwenden(Anreise ? 7 : MSFlexSuchen->Col())) {
                // Only now, because the query's caption set-up has just written the corner cell
                // and "Filter" into these two cells.
                MSFlexSuchen->setTextMatrix(0, 0, Anreise ? QStringLiteral("Anreise") : QStringLiteral("Abreise"));
                MSFlexSuchen->setTextMatrix(1, 0, tag);
                return true;
            }
            // A valid day without reservations is not asked for again: FilterzeileAnwenden has
            // already told the user.
            return false;
        }
        if (MsgBox(kWiederholen, MsgButtons::OKCancel | MsgIcon::Exclamation) != MsgResult::OK)
            return false;
    }
}

bool frmSuchen::AnreiseAnzeigen()
{
    return TagesfilterAnzeigen(true);
}

bool frmSuchen::AbreiseAnzeigen()
{
    return TagesfilterAnzeigen(false);
}

void frmSuchen::KundennummerSuchen()
{
    const QString antwort =
        InputBox(QStringLiteral("Geben Sie bitte die Kundennummer an (benutzen Sie * für fehlende Nummernteile)."),
                 QStringLiteral("Kundennummer suchen"));
    if (antwort.isEmpty())
        return;
    // The customer number travels in the same field as the day of the day filters; the word in
    // txtAllgFilter tells the two apart. Both must be set before the query reads them.
    txtDatumMerken->setText(antwort);
    txtAllgFilter->setText(QStringLiteral("Kundennummer"));
    FilterzeileAnwenden(MSFlexSuchen->Col());
    MSFlexSuchen->setTextMatrix(0, 0, QStringLiteral("Kundennummer"));
}

void frmSuchen::OffeneAnzeigen()
{
    FilterEntfernen(true);
    const int c = MSFlexSuchen->Col();
    txtAllgFilter->setText(QStringLiteral("Offene"));
    FilterzeileAnwenden(c);
    MSFlexSuchen->setTextMatrix(0, 0, QStringLiteral("Offene"));
}

void frmSuchen::cmdFilter_Click()
{
    // The button acts as Return in the filter row. The variable is needed because FilterzeileTaste
    // takes the code by reference.
    int taste = 13;
    FilterzeileTaste(taste);
}

// Translates Qt keys into the character codes FilterzeileTaste expects. Code 1 stands for all
// other keys: it matches none of the special cases there, so the key's text is appended.
void frmSuchen::MSFlexSuchen_KeyPress(QKeyEvent* e)
{
    int taste = 0;
    switch (e->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: taste = 13; break;
    case Qt::Key_Backspace: taste = 8; break;
    case Qt::Key_Tab: taste = 9; break;
    default: taste = e->text() == QLatin1String("'") ? 39 : 1; break;
    }
    FilterzeileTaste(taste, e->text());
    // Accepted whatever the key did, so that Qt does not hand it on to the parent widget, where
    // Return could press a dialog button.
    e->accept();
}

void frmSuchen::mnuFilterEntfernen_Click()
{
    FilterEntfernen(true);
}

void frmSuchen::mnuAlleChecked_Click()
{
    try {
        AlleImHausAnzeigen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmSuchen::mnuAnreise_Click()
{
    try {
        DoEvents();
        AnreiseAnzeigen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmSuchen::mnuAbreise_Click()
{
    try {
        DoEvents();
        AbreiseAnzeigen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmSuchen::mnuKundennummer_Click()
{
    try {
        FilterEntfernen(false);
        DoEvents();
        KundennummerSuchen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmSuchen::mnuOffenPosten_Click()
{
    try {
        if (MsgBox(QStringLiteral("Dieser Vorgang filtert alle Reservierungen, die noch nicht abgerechnet sind, oder "
                                  "die noch nicht abgerechnete Posten enthalten. Es werden nur Reservierungen "
                                  "berücksichtigt, deren Anreisedatum nicht in der Zukunft liegt. Möchten Sie den "
                                  "Vorgang fortsetzen?"),
                   MsgButtons::OKCancel)
            != MsgResult::OK)
            return;
        OffeneAnzeigen();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// ---------------------------------------------------------------------------
// Status upkeep

void frmSuchen::AbgTempAktualisieren()
{
    // On the list's reader: the window answers while the marks are looked
    // at (and written, when one is out of date).
    Arbeitsdatenbank();
    adoLokal->MarkenAktualisieren(Prog().DBBelegung);
}

// Rereads the list after a change of states. The query is tested first, since the change can leave
// the current filter without a match. Returns true only when the list was renewed with its filter,
// and false even when the user then has all filters removed.
bool frmSuchen::AnzeigeAktualisieren(bool MitAbgTemp)
{
    if (!ListeLeer(Arbeitsdatenbank(), adoLokal->Abfrage())) {
        // The marks are brought up to date before the rows are read again, so that the renewed
        // rows show them.
        if (MitAbgTemp)
            AbgTempAktualisieren();
        adoLokal->Erneuern();
        UeberschriftenEinrichten();
        return true;
    }
    if (MsgBox(QStringLiteral("Die Aktualisierung der Übersicht ergibt keine Daten. Möchten Sie stattdessen alle "
                              "Filter entfernen?"),
               MsgButtons::OKCancel, QStringLiteral("Datenanzeige aktualisieren"))
        == MsgResult::OK)
        FilterEntfernen(true);
    return false;
}

void frmSuchen::mnuCheckout_Click()
{
    try {
        for (;;) {
            const QString antwort =
                InputBox(QStringLiteral("Geben Sie Mindestanzahl von Tagen seit der Abreise an. Für alle "
                                        "entsprechenden Reservierungen wird der Status auf 'Checked out' gesetzt."),
                         kDatenpflege, QStringLiteral("10"));
            if (antwort.isEmpty())
                return;
            const std::optional<double> tage =
                ZahlLesen(antwort, Ganzzahlfeld(QStringLiteral("Tage seit der Abreise"), 0, 1e6));
            if (!tage) {
                if (MsgBox(kWiederholen, MsgButtons::OKCancel) != MsgResult::OK)
                    return;
                continue;
            }
            // The days are counted back from today: with 10 entered on 20 March the date passed is
            // 10 March.
            const qint64 n = GaesteAuschecken(Arbeitsdatenbank(), Heute().addDays(-qint64(std::llround(*tage))));
            MsgBox(QStringLiteral("Es wurden %1 Reservierungen geändert.").arg(n), MsgButtons::OK);
            AnzeigeAktualisieren(false);
            return;
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmSuchen::mnuAbgerechnet_Click()
{
    try {
        if (MsgBox(QStringLiteral("Das Update 2.0 des Kalvora arbeitet mit einer neu gestalteten "
                                  "Rechnungsverwaltung. An dieser Stelle ist es sinnvoll, den Status alter "
                                  "Reservierungen auf 'abgerechnet' zu setzen, damit die Kontrollanzeigen "
                                  "einwandfrei funktionieren. \rMöchten Sie die alten Reservierungen jetzt auf "
                                  "'abgerechnet' setzen?"),
                   MsgButtons::OKCancel, kDatenpflege)
            != MsgResult::OK)
            return;
        const QString antwort =
            InputBox(QStringLiteral("Vorgang fortsetzen für Reservierungen, die älter sind als (Angabe in Tagen):"),
                     kDatenpflege, QStringLiteral("30"));
        if (antwort.isEmpty())
            return;
        const double wert = Val(antwort);
        // Fractions are rounded, 29.5 to 30. A value that is not finite or reaches a million
        // counts as 0 days, which makes today the date passed; this also keeps the rounding within
        // the integer's range.
        const qint64 tage = std::isfinite(wert) && std::fabs(wert) < 1e6 ? qint64(std::llround(wert)) : 0;
        const auto [r, p] = AlteAbrechnen(Arbeitsdatenbank(), Heute().addDays(-tage));
        QString text;
        // r counts reservations and p extra items, and the message names only what changed: 3 and
        // 0 give the first text, 3 and 2 the second, 0 and 2 the third. With 0 and 0 the list
        // needs no refresh and the method ends.
        if (r != 0 && p == 0)
            text = QStringLiteral(" Es wurden %1 Reservierungen geändert.").arg(r);
        else if (r != 0)
            text = QStringLiteral(" Es wurden %1 Reservierungen und %2 Zusatzposten geändert.").arg(r).arg(p);
        else if (p != 0)
            text = QStringLiteral(" Es wurden %1 Zusatzposten geändert.").arg(p);
        else {
            MsgBox(QStringLiteral("Vor dem angegebenen Datum gab es keine nicht abgerechneten Daten."),
                   MsgIcon::Information);
            return;
        }
        MsgBox(text, MsgIcon::Information);
        AnzeigeAktualisieren(true);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmSuchen::mnuUrsprung_Click()
{
    try {
        if (MsgBox(QStringLiteral("Dieser Vorgang vergibt allen Reservierungen den derzeit gültigen Status "
                                  "'Abgerechnet' bzw. 'offen'. Möchten Sie den Vorgang fortsetzen?"),
                   MsgButtons::OKCancel, kDatenpflege)
            != MsgResult::OK)
            return;
        const qint64 n = StatusAusRechnungen(Arbeitsdatenbank());
        MsgBox(n != 0 ? QStringLiteral(" Es wurden %1 Reservierungen geändert.").arg(n)
                      : QStringLiteral("Alle Daten haben den richtigen Status."),
               MsgIcon::Information);
        AnzeigeAktualisieren(true);
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e));
    }
}

} // namespace kv
