// The reservation list window's menus and its column model: captions,
// widths, hiding and showing columns, saving the layout, sorting, and the
// grid handlers that follow the current cell.
#include "lists/frmSuchen.h"

#include <QHeaderView>
#include <algorithm>

#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Standardwerte.h"
#include "common/Werkzeuge.h"
#include "platform/Busy.h"
#include "platform/Colour.h"
#include "platform/Messages.h"
#include "platform/Twips.h"

namespace kv {

// Builds the window's menus and manages the columns, whose widths are kept in twips, with 0
// meaning hidden. MenuesAnlegen creates the entries and connects them to the window's handlers.
// UeberschriftenEinrichten reads the stored captions and widths and applies them to the grid,
// while renaming and LayoutSpeichern store them. Hiding and showing change only the grid until the
// layout is saved. Moving the current cell updates AktuelleBelegungID, the selection that
// filtering uses to find the reservation again.
QAction* ListenMenueEintrag(QMenu* menue, const char* name, const QString& text)
{
    QAction* a = menue->addAction(text);
    a->setObjectName(QString::fromUtf8(name));
    return a;
}

namespace {

QMenu* menue(QMenuBar* leiste, const char* name, const QString& text)
{
    QMenu* m = leiste->addMenu(text);
    m->setObjectName(QString::fromUtf8(name));
    return m;
}

} // namespace

// The order of the calls is the order on screen. The menu bar and the grid must exist already,
// since menus are added to the one and the double click of the other is connected here.
void frmSuchen::MenuesAnlegen()
{
    mnuDatei = menue(Menueleiste, "mnuDatei", QStringLiteral("&Datei"));
    mnuFormSchliessen = ListenMenueEintrag(mnuDatei, "mnuFormSchliessen", QStringLiteral("&Schließen"));
    mnuBearbeiten = menue(Menueleiste, "mnuBearbeiten", QStringLiteral("&Bearbeiten"));
    mnuFilterEntfernen = ListenMenueEintrag(mnuBearbeiten, "mnuFilterEntfernen", QStringLiteral("Alle &Filter entfernen"));
    mnuBearbeiten->addSeparator();
    mnuUeberschriften = ListenMenueEintrag(mnuBearbeiten, "mnuÜberschriften", QStringLiteral("&Überschriften ändern"));
    mnuSpaltenAusblenden = ListenMenueEintrag(mnuBearbeiten, "mnuSpaltenAusblenden", QStringLiteral("&Spalten ausblenden"));
    mnuSpaltenEinblenden = ListenMenueEintrag(mnuBearbeiten, "mnuSpaltenEinblenden", QStringLiteral("&Alle Spalten einblenden"));
    mnuLayout = ListenMenueEintrag(mnuBearbeiten, "mnuLayout", QStringLiteral("&Layout speichern"));
    mnuBearbeiten->addSeparator();
    mnuCheckout = ListenMenueEintrag(mnuBearbeiten, "mnuCheckout",
                          QStringLiteral("Gäste mit Reservierungen in der &Vergangenheit auschecken"));
    mnuAbgerechnet = ListenMenueEintrag(mnuBearbeiten, "mnuAbgerechnet",
                             QStringLiteral("Status alter &Reservierungen auf 'Abgerechnet' setzen"));
    mnuUrsprung = ListenMenueEintrag(mnuBearbeiten, "mnuUrsprung",
                          QStringLiteral("Status alter Reservierungen in den &ursprünglichen Zustand setzen"));
    mnuDatenAnzeigen = menue(Menueleiste, "mnuDatenAnzeigen", QStringLiteral("Daten &anzeigen"));
    mnuReservierungN = ListenMenueEintrag(mnuDatenAnzeigen, "mnuReservierungN", QStringLiteral("&Reservierung öffnen"));
    mnuAdrUebersichtRes = ListenMenueEintrag(mnuDatenAnzeigen, "mnuAdrUebersichtRes",
                                             QStringLiteral("&Übersicht für Reservierungsadresse"));
    mnuAdressverwaltung = ListenMenueEintrag(mnuDatenAnzeigen, "mnuAdressverwaltung", QStringLiteral("A&dressverwaltung"));
    mnuDatenAnzeigen->addSeparator();
    mnuAlleChecked = ListenMenueEintrag(mnuDatenAnzeigen, "mnuAlleChecked", QStringLiteral("&Alle Gäste im Haus"));
    mnuAnreise = ListenMenueEintrag(mnuDatenAnzeigen, "mnuAnreise", QStringLiteral("A&nreise"));
    mnuAbreise = ListenMenueEintrag(mnuDatenAnzeigen, "mnuAbreise", QStringLiteral("A&breise"));
    mnuKundennummer = ListenMenueEintrag(mnuDatenAnzeigen, "mnuKundennummer", QStringLiteral("Nach &Kundennummer suchen"));
    mnuOffenPosten = ListenMenueEintrag(mnuDatenAnzeigen, "mnuOffenPosten", QStringLiteral("Nicht abgerechnete Reser&vierungen"));
    mnuDruckenAllg = menue(Menueleiste, "mnuDruckenAllg", QStringLiteral("Dr&ucken"));
    mnuExport = menue(Menueleiste, "mnuExport", QStringLiteral("Daten &exportieren (allgdat.doc)"));
    // Called once both menus exist, and before the separator, so that the lists stand above the
    // entry that prints the screen.
    GaestelistenMenuesAnlegen();
    TitellistenMenuesAnlegen();
    mnuDruckenAllg->addSeparator();
    mnuDrucken = ListenMenueEintrag(mnuDruckenAllg, "mnuDrucken", QStringLiteral("Sichtbaren Bereich des Bildschirms &drucken"));
    mnuWeitereDokumente = menue(Menueleiste, "mnuWeitere", QStringLiteral("&Weitere Dokumente"));
    // The number is captured by value and counts from 1, as mnuDok_Click expects; in the list
    // mnuDok the same entry has index i - 1.
    for (int i = 1; i <= 5; ++i) {
        QAction* a = mnuWeitereDokumente->addAction(QStringLiteral("Dokument %1").arg(i));
        a->setObjectName(QStringLiteral("mnuDok%1").arg(i));
        mnuDok << a;
        connect(a, &QAction::triggered, this, [this, i] { mnuDok_Click(i); });
    }
    mnuWeitereDokumente->addSeparator();
    mnuPfade = ListenMenueEintrag(mnuWeitereDokumente, "mnuPfade", QStringLiteral("&Pfade festlegen"));

    // The context menu belongs to the window but not to the menu bar; it appears only through
    // MSFlexSuchen_MouseDown.
    mnuKontext1 = new QMenu(QStringLiteral("kontext"), this);
    mnuKontext1->setObjectName(QStringLiteral("mnuKontext1"));
    mnuABISZ = ListenMenueEintrag(mnuKontext1, "mnuABISZ", QStringLiteral("Sortieren &A - Z"));
    mnuZBISA = ListenMenueEintrag(mnuKontext1, "mnuZBISA", QStringLiteral("Sortieren &Z - A"));
    mnuKontext1->addSeparator()->setObjectName(QStringLiteral("mnuTeilung6"));
    mnuReservierung = ListenMenueEintrag(mnuKontext1, "mnuReservierung", QStringLiteral("&Reservierung öffnen"));
    mnuKontResAdresse = ListenMenueEintrag(mnuKontext1, "mnuKontResAdresse", QStringLiteral("&Übersicht für Reservierungsadresse"));
    mnuFilterWegKont = ListenMenueEintrag(mnuKontext1, "mnuFilterWegKont", QStringLiteral("alle &Filter entfernen "));
    mnuKontext1->addSeparator()->setObjectName(QStringLiteral("mnuTeilung4"));
    mnuSchliessenKont = ListenMenueEintrag(mnuKontext1, "mnuSchliessenKont", QStringLiteral("&Schließen"));
    mnuKontext1->addSeparator()->setObjectName(QStringLiteral("mnuTeilung2"));
    mnuSpalteausblendenKontext = ListenMenueEintrag(mnuKontext1, "mnuSpalteausblendenKontext", QStringLiteral("S&palte ausblenden"));
    mnuSpaltenEinblendenKontext =
        ListenMenueEintrag(mnuKontext1, "mnuSpaltenEinblendenKontext", QStringLiteral("alle Spalten &einblenden"));
    mnuKontext1->addSeparator()->setObjectName(QStringLiteral("mnuTeilung3"));
    mnuUeberschriftenKontext = ListenMenueEintrag(mnuKontext1, "mnuÜberschriftenKontext", QStringLiteral("&Überschriften ändern"));
    mnuLayoutKon = ListenMenueEintrag(mnuKontext1, "mnuLayoutKon", QStringLiteral("&Layout speichern"));

    connect(mnuFormSchliessen, &QAction::triggered, this, &frmSuchen::mnuFormSchliessen_Click);
    connect(mnuSchliessenKont, &QAction::triggered, this, &frmSuchen::mnuFormSchliessen_Click);
    // Entries that exist in the menu bar and in the context menu share one handler, so both behave
    // alike.
    for (QAction* a : {mnuReservierung, mnuReservierungN})
        connect(a, &QAction::triggered, this, &frmSuchen::ReservierungOeffnen);
    for (QAction* a : {mnuKontResAdresse, mnuAdrUebersichtRes})
        connect(a, &QAction::triggered, this, &frmSuchen::AdressuebersichtOeffnen);
    connect(mnuAdressverwaltung, &QAction::triggered, this, &frmSuchen::mnuAdressverwaltung_Click);
    connect(mnuDrucken, &QAction::triggered, this, &frmSuchen::mnuDrucken_Click);
    connect(mnuPfade, &QAction::triggered, this, &frmSuchen::mnuPfade_Click);
    connect(MSFlexSuchen, &ListenRaster::DblClick, this, &frmSuchen::ReservierungOeffnen);
    for (QAction* a : {mnuUeberschriften, mnuUeberschriftenKontext})
        connect(a, &QAction::triggered, this, &frmSuchen::SpalteUmbenennen);
    for (QAction* a : {mnuSpaltenAusblenden, mnuSpalteausblendenKontext})
        connect(a, &QAction::triggered, this, &frmSuchen::SpalteAusblenden);
    for (QAction* a : {mnuSpaltenEinblenden, mnuSpaltenEinblendenKontext})
        connect(a, &QAction::triggered, this, &frmSuchen::AlleSpaltenEinblenden);
    for (QAction* a : {mnuLayout, mnuLayoutKon})
        connect(a, &QAction::triggered, this, &frmSuchen::LayoutSpeichern);
    connect(mnuABISZ, &QAction::triggered, this, &frmSuchen::mnuABISZ_Click);
    for (QAction* a : {mnuFilterEntfernen, mnuFilterWegKont})
        connect(a, &QAction::triggered, this, &frmSuchen::mnuFilterEntfernen_Click);
    connect(mnuAlleChecked, &QAction::triggered, this, &frmSuchen::mnuAlleChecked_Click);
    connect(mnuAnreise, &QAction::triggered, this, &frmSuchen::mnuAnreise_Click);
    connect(mnuAbreise, &QAction::triggered, this, &frmSuchen::mnuAbreise_Click);
    connect(mnuKundennummer, &QAction::triggered, this, &frmSuchen::mnuKundennummer_Click);
    connect(mnuOffenPosten, &QAction::triggered, this, &frmSuchen::mnuOffenPosten_Click);
    connect(mnuCheckout, &QAction::triggered, this, &frmSuchen::mnuCheckout_Click);
    connect(mnuAbgerechnet, &QAction::triggered, this, &frmSuchen::mnuAbgerechnet_Click);
    connect(mnuUrsprung, &QAction::triggered, this, &frmSuchen::mnuUrsprung_Click);
    connect(mnuZBISA, &QAction::triggered, this, &frmSuchen::mnuZBISA_Click);
}

// When reading fails, the error is shown and Titelliste keeps its former captions.
void frmSuchen::SpaltenBeschriftung()
{
    try {
        Titelliste = SpaltenBeschriftungLesen(Arbeitsdatenbank(), Fenster().ZimmerUeberschrift,
                                              Fenster().BelegungsartUeberschrift);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// As with the captions, a failed read leaves Breitenliste as it was; a column without an entry
// later gets Standardspaltenbreite.
void frmSuchen::Spaltenbreiten()
{
    try {
        Breitenliste = SpaltenbreitenLesen(Arbeitsdatenbank());
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// The corner cell shows the number of rows only once the count is complete and stays blank until
// then, so that no preliminary number appears.
void frmSuchen::AnzahlZeigen()
{
    MSFlexSuchen->setTextMatrix(0, 0, adoLokal->Gezaehlt() ? QString::number(adoLokal->rowCount()) : QString());
}

// Reads captions and widths from the database on each call and applies them. Widths changed or
// columns hidden since the last LayoutSpeichern are therefore lost with the next successful filter
// query.
void frmSuchen::UeberschriftenEinrichten()
{
    SpaltenBeschriftung();
    Spaltenbreiten();
    ListenRaster* g = MSFlexSuchen;
    g->setTextMatrix(0, 0, QString());
    g->setColWidth(0, 800);
    g->setTextMatrix(1, 0, QStringLiteral("Filter"));
    for (int k = 1; k <= SichtbareSpalten; ++k) {
        // The caption has to be in the cell before the width is worked out, because Vorgabebreite
        // measures the text found there.
        g->setTextMatrix(0, k, Titelliste.value(k - 1));
        const int breite = Breitenliste.value(k - 1, Standardspaltenbreite);
        const int geliefert = Lieferbreite(k);
        // A stored width equal to the general or the delivered default counts as not chosen and
        // may grow to fit its content. Another value is the user's own and is applied exactly, and
        // a 0 keeps the column hidden.
        if (breite == Standardspaltenbreite || breite == geliefert)
            g->setColWidth(k, Vorgabebreite(k, breite));
        else
            g->setColWidth(k, breite);
    }
    // These columns carry keys for the program, such as the reservation's ID, and stay hidden
    // whatever layout is stored.
    for (int k = SpalteID; k <= SpalteBisSchluessel; ++k)
        g->setColWidth(k, 0);
    AnzahlZeigen();
}

void frmSuchen::SpalteUmbenennen()
{
    try {
        const int c = MSFlexSuchen->Col();
        const QString alt = MSFlexSuchen->TextMatrix(0, c);
        const QString antwort =
            InputBox(QStringLiteral("Geben Sie die neue Bezeichnung für die %1. Spalte (%2) ein").arg(c).arg(alt),
                     Prog().Programmtitel);
        if (antwort.isEmpty())
            return;
        // Stored first: if this fails, the exception skips the next line and the grid keeps the
        // old caption.
        SpaltenUeberschriftSpeichern(Arbeitsdatenbank(), c, antwort);
        MSFlexSuchen->setTextMatrix(0, c, antwort);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Width 0 hides the column, and Tab in the filter row then skips it. The change lasts beyond the
// next set-up of the captions only if the layout is saved.
void frmSuchen::SpalteAusblenden()
{
    MSFlexSuchen->setColWidth(MSFlexSuchen->Col(), 0);
}

namespace {

// The longest value a column commonly holds, which a column of a width
// nobody chose shows whole: a long surname, a town with its suffix, a long
// street with its number, the key the reservation editor proposes (six
// letters of the name, arrival and departure), prices up to 99 999,99.
QString Spaltenmuster(int Spalte)
{
    switch (Spalte) {
    case 8: return QStringLiteral("Zimmermannsgut");
    case 10: return QStringLiteral("Bahnhofstraße 122a");
    case 12: return QStringLiteral("Freiburg im Breisgau");
    case 24: return QStringLiteral("Zimmer28_12-03_01");
    case 25:
    case 26: return QStringLiteral("99999,99");
    // The other columns have no sample value; their width follows from the caption and the base
    // width.
    default: return QString();
    }
}

} // namespace

// Takes the largest of three widths in twips. At 15 twips a pixel, a caption of 60 pixels needs
// (60 + 10) * 15 = 1050 and a sample value of 100 pixels needs 1650; with a base width of 1200 the
// result is 1650. The caption is measured in the header's font and the sample in the grid's, as
// the two can differ.
int frmSuchen::Vorgabebreite(int Spalte, int Grundbreite) const
{
    // A column of a width nobody chose shows its caption and its common
    // longest value whole at the font in use (cell padding and border
    // included).
    const int kopf = MSFlexSuchen->horizontalHeader()->fontMetrics().horizontalAdvance(
                         MSFlexSuchen->TextMatrix(0, Spalte))
                     + 10;
    const QString muster = Spaltenmuster(Spalte);
    const int wert = muster.isEmpty() ? 0 : MSFlexSuchen->fontMetrics().horizontalAdvance(muster) + 10;
    return std::max({Grundbreite, pixelsToTwipsX(kopf), pixelsToTwipsX(wert)});
}

// The delivered width of a column counted from 1, read from a list counted from 0. A missing
// entry, one that is not a number, or one of 0 or less gives Standardspaltenbreite, so a delivered
// default does not hide a column.
int frmSuchen::Lieferbreite(int Spalte)
{
    bool ok = false;
    const int breite = ListenStandardbreiten().value(Spalte - 1).toInt(&ok);
    return ok && breite > 0 ? breite : Standardspaltenbreite;
}

// Touches only columns of width 0; the others keep the width they have. The former width of a
// hidden column is not remembered, so it gets a default that fits its caption. The loop ends
// before the key columns, which stay hidden.
void frmSuchen::AlleSpaltenEinblenden()
{
    for (int k = 1; k <= SichtbareSpalten; ++k)
        if (MSFlexSuchen->ColWidth(k) == 0)
            MSFlexSuchen->setColWidth(k, Vorgabebreite(k));
}

// Saves the widths as they are on screen, with column k at index k - 1. A hidden column is saved
// as 0 and is therefore hidden again when the layout is next applied.
void frmSuchen::LayoutSpeichern()
{
    try {
        QList<int> breiten;
        for (int k = 1; k <= SichtbareSpalten; ++k)
            breiten << MSFlexSuchen->ColWidth(k);
        SpaltenbreitenSpeichern(Arbeitsdatenbank(), breiten);
        MSFlexSuchen->setColWidth(SpalteVonSchluessel, 0);
        MSFlexSuchen->setColWidth(SpalteBisSchluessel, 0);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Sorts by the current column and then looks for the selected reservation again, since its row
// number is usually another one afterwards.
void frmSuchen::Sortieren(bool Absteigend)
{
    try {
        const int c = MSFlexSuchen->Col();
        // The mark belongs to the cell and not to the reservation, so it is taken off before the
        // rows change places; otherwise it could stay on a foreign row.
        MSFlexSuchen->setCellBackColor(Qt::white);
        BusyCursor sanduhr;
        adoLokal->Sortieren(c, Absteigend);
        AuswahlWiederherstellen(c);
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e), MsgButtons::OK, Prog().Programmtitel);
    }
}

// Runs when the current cell changes and keeps the position fields, the selected reservation and
// the mark in step with it.
void frmSuchen::MSFlexSuchen_SelChange()
{
    const int r = MSFlexSuchen->Row();
    txtRow->setText(QString::number(r));
    txtCol->setText(QString::number(MSFlexSuchen->Col()));
    // Rows 0 and 1 are caption and filter, so grid row 5 is list row 3. In those two rows or in an
    // empty list the ID becomes 0, which stands for no selection.
    AktuelleBelegungID = adoLokal->rowCount() > 0 && r >= 2 ? adoLokal->ID(r - 2) : 0;
    ZellMarkieren();
}

void frmSuchen::ZellMarkieren()
{
    // Data cells show the mark; the caption and filter rows show the
    // current cell in white.
    const bool daten = MSFlexSuchen->Row() >= 2 && MSFlexSuchen->Col() != 0;
    // Column 0 stays white as well, even in a data row, because it holds the row labels and no
    // data.
    MSFlexSuchen->setCellBackColor(daten ? colorFromBgr(ListenRaster::Markierungsfarbe) : QColor(Qt::white));
}

void frmSuchen::MSFlexSuchen_MouseMove()
{
    static const QString hilfe = QStringLiteral(
        "Filtern durch Auswahl der Spalte und Eingabe von Buchstaben/Zahlen und Bestätigen mit der 'Return' "
        "Taste. Fehlende Buchstaben oder Zahlen können durch '%' ersetzt werden.");
    // The mouse moves often, so the text is set only when another one stands there.
    if (txtHilfe->text() != hilfe) {
        txtHilfe->setText(hilfe);
        // The text is long; with the cursor at its start the field shows the beginning and not the
        // end.
        txtHilfe->setCursorPosition(0);
    }
}

void frmSuchen::MSFlexSuchen_MouseDown(const QPoint& global)
{
    // popup returns at once and does not wait for a choice. The column commands and the sorting
    // act on the grid's current cell, not on the position given here.
    mnuKontext1->popup(global);
}

} // namespace kv
