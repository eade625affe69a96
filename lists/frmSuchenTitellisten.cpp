// The reservation list window's titled lists in the menus "Dr&ucken" and
// "Daten &exportieren (allgdat.doc)": the departures and arrivals of a day,
// all guests in the house and the reservation data as filtered. Each handler
// puts the wanted reservations into the grid with a quick filter, writes the
// grid's rows into allgdat.doc (lists/Titellisten.h) and prints them
// through allgdru.doc or only exports them; most then remove the filters.
#include "lists/frmSuchen.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "lists/Listendatei.h"
#include "lists/Titellisten.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/Progress.h"

namespace kv {

namespace {

const QString kAbreise = QStringLiteral("Abreise");
const QString kAnreise = QStringLiteral("Anreise");
// Besides heading its list, this title is compared in GaesteImHausDrucken to leave out the filter
// summary, so both places must use the same constant.
const QString kImHaus = QStringLiteral("Alle Gäste im Haus");
const QString kBelegungsdaten = QStringLiteral("Belegungsdaten");
const QString kDatenDrucken = QStringLiteral("Daten drucken");
// Above this many rows the run asks first.
constexpr int kOhneFrage = 50;

} // namespace

// Appends the entries behind what the two menus already hold, so mnuDruckenAllg and mnuExport must
// exist before this is called. The four lists appear in the same order in both menus.
void frmSuchen::TitellistenMenuesAnlegen()
{
    mnuDruckenAllg->addSeparator();
    mnuAbreisedruck = ListenMenueEintrag(mnuDruckenAllg, "mnuAbreisedruck", QStringLiteral("A&breisedaten "));
    mnuAnreiseDruck = ListenMenueEintrag(mnuDruckenAllg, "mnuAnreiseDruck", QStringLiteral("&Anreisedaten"));
    mnuAlleGaesteImHausDruck =
        ListenMenueEintrag(mnuDruckenAllg, "mnuAlleGästeImHausDruck", QStringLiteral("alle &Gäste im Haus"));
    mnuUebersDrucken =
        ListenMenueEintrag(mnuDruckenAllg, "mnuÜbersDrucken", QStringLiteral("B&elegungsdaten (mit Filter)"));
    mnuExport->addSeparator();
    mnuAbreiseExport = ListenMenueEintrag(mnuExport, "mnuAbreiseExport", QStringLiteral("A&breisedaten"));
    mnuAnreiseExport = ListenMenueEintrag(mnuExport, "mnuAnreiseExport", QStringLiteral("&Anreisedaten"));
    mnuGaesteInHausExport =
        ListenMenueEintrag(mnuExport, "mnuGästeInHausExport", QStringLiteral("alle &Gäste im Haus"));
    mnuDatenMitFilterExport =
        ListenMenueEintrag(mnuExport, "mnuDatenMitFilterExport", QStringLiteral("B&elegungsdaten (mit Filter)"));

    connect(mnuAbreisedruck, &QAction::triggered, this, &frmSuchen::mnuAbreisedruck_Click);
    connect(mnuAnreiseDruck, &QAction::triggered, this, &frmSuchen::mnuAnreiseDruck_Click);
    connect(mnuAlleGaesteImHausDruck, &QAction::triggered, this, &frmSuchen::mnuAlleGaesteImHausDruck_Click);
    connect(mnuUebersDrucken, &QAction::triggered, this, &frmSuchen::mnuUebersDrucken_Click);
    connect(mnuAbreiseExport, &QAction::triggered, this, &frmSuchen::mnuAbreiseExport_Click);
    connect(mnuAnreiseExport, &QAction::triggered, this, &frmSuchen::mnuAnreiseExport_Click);
    connect(mnuGaesteInHausExport, &QAction::triggered, this, &frmSuchen::mnuGaesteInHausExport_Click);
    connect(mnuDatenMitFilterExport, &QAction::triggered, this, &frmSuchen::mnuDatenMitFilterExport_Click);
}

// Writes the rows now in adoLokal as one data source and hands it to ListeAusgeben; all eight menu
// handlers end up here through TitellisteAusgeben. Summe is an output: it is cleared first and
// then holds the filter summary, or stays empty for kImHaus. Nothing tells the caller whether a
// list came out, since the "no data" case and a cancelled run simply return.
void frmSuchen::GaesteImHausDrucken(const QString& Titel, const QString& DatumText, QString& Summe, bool Drucken)
{
    setBusyPointer(true);
    try {
        Summe.clear();
        if (Titel != kImHaus) {
            // Headings come from grid row 0, starting at column 1, so column 0 is not part of the
            // summary.
            QStringList ueberschriften;
            for (int k = 1; k <= SichtbareSpalten; ++k)
                ueberschriften << MSFlexSuchen->TextMatrix(0, k);
            Summe = FilterZusammenfassung(ueberschriften, MSFlexSuchen->Filtertexte());
        }
        const QString kopf = ListenKopfBilden(Titel, DatumText, Summe);
        // The IDs are taken once, so the row count in the question, the bar's range and the
        // exported records all rest on the same set.
        const QList<qint32> ids = adoLokal->IDs();
        if (ids.isEmpty()) {
            setBusyPointer(false);
            MsgBox(QStringLiteral("Keine Daten"), MsgButtons::OK, kDatenDrucken);
            return;
        }
        // 50 rows run without a question, 51 ask. The busy pointer is switched off while the
        // message waits for an answer.
        if (ids.size() > kOhneFrage) {
            setBusyPointer(false);
            if (MsgBox(QStringLiteral("Dieser Vorgang druckt %1 Datensätze. Vorgang fortsetzen?").arg(ids.size()),
                       MsgButtons::OKCancel, kDatenDrucken)
                != MsgResult::OK)
                return;
            setBusyPointer(true);
        }
        // Stays without a value when the run is stopped, which keeps a stopped run apart from one
        // that produced text.
        std::optional<QString> saetze;
        {
            // Many rows take a while: shown with a bar, and the user may
            // stop the run (nothing is written then). The bar shows the
            // work, the pointer stays clickable for "Abbrechen".
            setBusyPointer(false);
            Progress fortschritt(Drucken ? QStringLiteral("Die Daten werden für den Druck zusammengestellt ...")
                                         : QStringLiteral("Die Daten werden exportiert ..."),
                                 Titel, ids.size());
            // The result of step() is passed back after each report, which is how a stop by the
            // user reaches the running export.
            saetze = TitellistenDatensaetze(Arbeitsdatenbank(), ids,
                                            [&fortschritt](qint64 erledigt) { return fortschritt.step(erledigt); });
        }
        // A stopped run ends without a message. The busy pointer is already off here, and the bar
        // was closed with the inner block.
        if (!saetze)
            return;
        setBusyPointer(true);
        // The data source must be written before ListeAusgeben is called; when writing returns
        // false, no output is started.
        if (DatenquelleSchreiben(kopf + *saetze)) {
            setBusyPointer(false);
            ListeAusgeben(Drucken, QStringLiteral("allgdru.doc"), QStringLiteral("AusdruckErg.doc"));
        }
    } catch (const std::exception& e) {
        // The pointer is reset before the message appears. Because the exception ends here,
        // TitellisteAusgeben carries on and still removes the filters when asked to.
        setBusyPointer(false);
        FehlerMelden(e);
    }
    setBusyPointer(false);
}

// The common course of all titled lists: Zeilen brings the wanted rows into the grid and returns
// false to call the run off, then the list is put out. DatumText is a function and not a finished
// text, so that it is read only after Zeilen has run. Abschluss removes the filters at the end.
void frmSuchen::TitellisteAusgeben(const std::function<bool()>& Zeilen, const QString& Titel,
                                   const std::function<QString()>& DatumText, bool Drucken, bool Abschluss)
{
    try {
        // Checked before Zeilen touches the filters, so a print that cannot run leaves the window
        // as it was. An export skips this check.
        if (Drucken && !ListenWordPruefen())
            return;
        // Calling off here also skips the removal of filters at the end, so the grid stays as
        // Zeilen left it.
        if (!Zeilen())
            return;
        // Lets waiting events run, such as the repaint of the newly filtered grid, before the
        // longer work starts.
        DoEvents();
        QString summe;
        GaesteImHausDrucken(Titel, DatumText(), summe, Drucken);
        // Also reached after "no data", a cancelled run or a failure reported inside
        // GaesteImHausDrucken.
        if (Abschluss)
            FilterEntfernen(true);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    setBusyPointer(false);
}

void frmSuchen::mnuAbreisedruck_Click()
{
    TitellisteAusgeben(
        [this] {
            // Filters still set would narrow the day's departures, so they go before the quick
            // filter is applied.
            FilterEntfernen(true);
            return AbreiseAnzeigen();
        },
        kAbreise, [this] { return QStringLiteral("am ") + txtDatumMerken->text(); }, true, true);
}

void frmSuchen::mnuAbreiseExport_Click()
{
    TitellisteAusgeben(
        [this] {
            FilterEntfernen(false);
            return AbreiseAnzeigen();
        },
        kAbreise, [this] { return QStringLiteral("am ") + txtDatumMerken->text(); }, false, true);
}

void frmSuchen::mnuAnreiseDruck_Click()
{
    TitellisteAusgeben([this] { return AnreiseAnzeigen(); }, kAnreise,
                       [this] { return QStringLiteral("am ") + txtDatumMerken->text(); }, true, true);
}

void frmSuchen::mnuAnreiseExport_Click()
{
    TitellisteAusgeben(
        [this] {
            FilterEntfernen(false);
            return AnreiseAnzeigen();
        },
        kAnreise, [this] { return QStringLiteral("am ") + txtDatumMerken->text(); }, false, true);
}

void frmSuchen::mnuAlleGaesteImHausDruck_Click()
{
    // The date in the heading is today's, not the one in txtDatumMerken that the arrivals and
    // departures use.
    TitellisteAusgeben([this] { return AlleImHausAnzeigen(); }, kImHaus,
                       [] { return QStringLiteral("Datum: ") + Heute().toString(QStringLiteral("dd.MM.yyyy")); },
                       true, true);
}

void frmSuchen::mnuGaesteInHausExport_Click()
{
    TitellisteAusgeben([this] { return AlleImHausAnzeigen(); }, kImHaus,
                       [] { return QStringLiteral("Datum: ") + Heute().toString(QStringLiteral("dd.MM.yyyy")); },
                       false, true);
}

void frmSuchen::mnuUebersDrucken_Click()
{
    // The filter row is applied first, so a text typed but not yet applied
    // counts; the grid's rows are listed whatever the filter found.
    TitellisteAusgeben(
        [this] {
            // The current cell's column tells FilterzeileAnwenden where the user was typing. The
            // filters stay set after the print, because Abschluss is false.
            FilterzeileAnwenden(MSFlexSuchen->Col());
            return true;
        },
        kBelegungsdaten, [] { return QString(); }, true, false);
}

void frmSuchen::mnuDatenMitFilterExport_Click()
{
    // No row step: the grid is exported as it stands, so a filter text typed but not yet applied
    // does not count. The filters stay set here too.
    TitellisteAusgeben([] { return true; }, kBelegungsdaten, [] { return QString(); }, false, false);
}

} // namespace kv
