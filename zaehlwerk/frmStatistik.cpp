/*
 * Offers a month and a year and turns the choice into a Word document. Printing runs in a fixed
 * order: read the rows of the month, settle guests without a country, compute the figures per
 * country, write the text file, then open the document. One list of rows passes through all these
 * steps, and the figures stay in Laenderdaten afterwards. A database or write error ends the run
 * before Word is opened.
 */
#include "zaehlwerk/frmStatistik.h"

#include "common/Ausgangsbild.h"
#include "common/Uhr.h"
#include "platform/Busy.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "zaehlwerk/Zaehlwerk.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollBar>
#include <QScopeGuard>

namespace kv {

namespace {

// Gives day and month without leading zeros, so 1 March 2024 becomes "1.3.2024".
QString Tagestext(const QDate& d)
{
    return QStringLiteral("%1.%2.%3").arg(d.day()).arg(d.month()).arg(d.year());
}

} // namespace

frmStatistik::frmStatistik(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmStatistik"));
    setWindowTitle(QStringLiteral("Beherbergungsstatistik"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixelsX(4500), twipsToPixelsY(3660));

    Label1_0 = new QLabel(QStringLiteral("Monat"), this);
    Label1_0->setObjectName(QStringLiteral("Label1_0"));
    Label1_0->setGeometry(Twips(240, 120, 1900, 240));
    lstMonate = new QListWidget(this);
    lstMonate->setObjectName(QStringLiteral("lstMonate"));
    lstMonate->setGeometry(Twips(240, 380, 1900, 2280));
    Label1_1 = new QLabel(QStringLiteral("Jahr"), this);
    Label1_1->setObjectName(QStringLiteral("Label1_1"));
    Label1_1->setGeometry(Twips(2400, 120, 1860, 240));
    lstjahr = new QListWidget(this);
    lstjahr->setObjectName(QStringLiteral("lstjahr"));
    lstjahr->setGeometry(Twips(2400, 380, 1860, 2280));
    lstjahr->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    cmdDrucken = new QPushButton(QStringLiteral("&Drucken"), this);
    cmdDrucken->setObjectName(QStringLiteral("cmdDrucken"));
    cmdDrucken->setGeometry(Twips(240, 2880, 1900, 495));
    cmdDrucken->setAutoDefault(false);
    cmdAbbrechen = new QPushButton(this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    cmdAbbrechen->setGeometry(Twips(3600, 2820, 660, 600));
    cmdAbbrechen->setIcon(Ausgangsbild());
    cmdAbbrechen->setIconSize(QSize(32, 32));
    cmdAbbrechen->setToolTip(QStringLiteral("Schließen"));
    cmdAbbrechen->setAutoDefault(false);
    // The two hidden fields hold the first and last day of the period as text; the user sets the
    // period only through the lists.
    txtAnfang = new QLineEdit(this);
    txtAnfang->setObjectName(QStringLiteral("txtAnfang"));
    txtAnfang->setVisible(false);
    txtEnde = new QLineEdit(this);
    txtEnde->setObjectName(QStringLiteral("txtEnde"));
    txtEnde->setVisible(false);
    setTabOrder(lstMonate, lstjahr);
    setTabOrder(lstjahr, cmdDrucken);
    setTabOrder(cmdDrucken, cmdAbbrechen);

    connect(cmdDrucken, &QPushButton::clicked, this, &frmStatistik::cmdDrucken_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmStatistik::cmdAbbrechen_Click);
    Form_Load();
}

// Preselects the previous month, the latest one that is complete. List rows count from 0, so in
// May the index is 5 - 2 = 3, which is April.
void frmStatistik::Form_Load()
{
    for (int m = 1; m <= 12; ++m)
        lstMonate->addItem(MonatsName(m));
    const QDate heute = Heute();
    int monatsIndex = heute.month() - 2;
    m_jahrIndex = 20;
    // In January the subtraction would give -1; the previous month is December, row 11, of the
    // year before, row 19.
    if (heute.month() == 1) {
        monatsIndex = 11;
        m_jahrIndex = 19;
    }
    // Thirty years, starting 20 back, which puts the current year at row 20. In 2024 the list runs
    // from 2004 to 2033. Changing the start means changing both values of m_jahrIndex as well.
    for (int j = heute.year() - 20; j <= heute.year() + 9; ++j)
        lstjahr->addItem(QString::number(j));
    lstMonate->setCurrentRow(monatsIndex);
    lstjahr->setCurrentRow(m_jahrIndex);
    JahreRollen();
    txtAnfang->setText(heute.toString(QStringLiteral("dd.MM.yyyy")));
    txtEnde->setText(heute.addDays(31).toString(QStringLiteral("dd.MM.yyyy")));
}

void frmStatistik::JahreRollen()
{
    // The selected year stands five entries below the top of the list.
    lstjahr->scrollToTop();
    // The list scrolls per item, so the bar's value is a row number: index 20 makes row 15 the top
    // one. m_jahrIndex keeps the row preselected at load and does not follow later clicks.
    lstjahr->verticalScrollBar()->setValue(std::max(0, m_jahrIndex - 5));
}

// Scrolling is repeated here because the scroll bar's range depends on the laid-out size, which
// need not be final while the constructor runs.
void frmStatistik::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    JahreRollen();
    if (lstMonate->currentItem())
        lstMonate->scrollToItem(lstMonate->currentItem());
}

// Leads to one of three outcomes. True makes the caller end the program; false with abgebrochen
// set prints and then reports the guests left out; plain false just prints. When no address lacks
// a country, no question is asked.
bool frmStatistik::OhneLandTest(db::Database& d, QList<Monatszeile>& zeilen, bool& abgebrochen)
{
    abgebrochen = false;
    const QList<qint64> adressen = AdressenOhneLand(zeilen);
    if (adressen.isEmpty())
        return false;
    if (MsgBox(QStringLiteral("Es existieren Adressdaten ohne Länderangaben. Möchten Sie die Daten überarbeiten?"),
               MsgButtons::YesNo | MsgIcon::Question, QStringLiteral("Daten ohne Länderangabe"))
        == MsgResult::Yes) {
        MsgBox(QStringLiteral("Öffnen Sie Die Datensuchmaske und kontrollieren Sie die entsprechenden Daten, "
                              "in dem Sie das Feld 'Land' sortieren."),
               MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Konflikte lösen"));
        return true;
    }
    // Reached only when the user declined to revise the data. Cancel writes nothing and lets the
    // print go on, so it does not stop the evaluation.
    const MsgResult wahl = MsgBox(
        QStringLiteral("Wählen Sie 'Ja', wenn für alle fehlenden Daten das Land 'Deutschland' hinzugefügt werden "
                       "soll.\rWählen Sie 'Nein', wenn der Eintrag 'Ohne Angabe' hinzugefügt werden soll.\roder "
                       "wählen Sie 'Abbrechen', wenn die Daten ohne Länderangabe bleiben sollen. Diese Daten werden "
                       "dann gesondert ausgewiesen."),
        MsgButtons::YesNoCancel | MsgIcon::Question, QStringLiteral("Daten ergänzen"));
    if (wahl == MsgResult::Cancel) {
        abgebrochen = true;
        return false;
    }
    // The rows go along with the addresses because the caller continues with this same list and
    // does not call MonatLesen again.
    Wertsetzen(d, adressen,
               wahl == MsgResult::Yes ? QStringLiteral("Deutschland") : QStringLiteral("Ohne Angabe"), zeilen);
    return false;
}

// The button stays disabled during the run, since the message boxes process events and a second
// click could otherwise start another print inside the first.
void frmStatistik::cmdDrucken_Click()
{
    cmdDrucken->setEnabled(false);
    // Restores button and pointer on every way out, including exceptions. It also runs after the
    // pointer was already reset, so setBusyPointer(false) must bear repeated calls.
    auto freigeben = qScopeGuard([this] {
        cmdDrucken->setEnabled(true);
        setBusyPointer(false);
    });
    setBusyPointer(true);
    // Without a selection the current year is used; for the month, row -1 is raised to 0 and gives
    // January.
    const int jahr = lstjahr->currentItem() ? lstjahr->currentItem()->text().toInt() : Heute().year();
    const int monat = std::max(0, lstMonate->currentRow()) + 1;
    const Monatszeitraum z = MonatsZeitraum(jahr, monat);
    txtAnfang->setText(Tagestext(z.erster));
    txtEnde->setText(Tagestext(z.letzter));

    bool abgebrochen = false;
    try {
        db::DatabasePtr link = LinkDatenbank();
        QList<Monatszeile> zeilen = MonatLesen(*link, z);
        // The busy pointer is taken back before questions appear and set again for the
        // computation.
        setBusyPointer(false);
        if (OhneLandTest(*link, zeilen, abgebrochen)) {
            // Dismissing keeps the guard from touching this window after the program has been told
            // to end. The pointer must therefore be reset by hand, and the button stays disabled.
            freigeben.dismiss();
            setBusyPointer(false);
            ZaehlwerkBeenden()();
            return;
        }
        setBusyPointer(true);
        // The kv:: prefix is needed because the member of the same name hides the function inside
        // this class.
        Laenderdaten = kv::Laenderdaten(*link, zeilen, z);
        QString fehler;
        if (!TextdateiSchreiben(Laenderdaten, z.erster, &fehler)) {
            setBusyPointer(false);
            ZaehlwerkFehler(fehler);
            return;
        }
        // Set only if guests without a country exist and the user kept them so. The notice comes
        // after the file is written and before Word opens.
        if (abgebrochen) {
            const OhneLandSumme s = OhneLandGezaehlt(zeilen, z);
            setBusyPointer(false);
            MsgBox(QStringLiteral("Gäste ohne Länderangabe sind in der Statistik nicht enthalten: "
                                  "%1 Ankünfte und %2 Übernachtungen im %3 %4.")
                       .arg(s.Ankuenfte)
                       .arg(s.Naechte)
                       .arg(MonatsName(monat))
                       .arg(jahr),
                   MsgButtons::OK | MsgIcon::Information, QStringLiteral("Daten ohne Länderangabe"));
        }
    } catch (const db::DbError& e) {
        // Nothing of an earlier month may be shown as this month's result.
        QFile::remove(LandamtDateipfad());
        // Emptied together with the file, so that memory and disk agree that there is no result.
        Laenderdaten.clear();
        setBusyPointer(false);
        ZaehlwerkFehler(e.description());
        return;
    }
    setBusyPointer(false);
    // Reached only after the text file was written; the database link has already gone out of
    // scope with the try block.
    WordDateiOeffnen(QStringLiteral("landamt.doc"), this);
}

void frmStatistik::cmdAbbrechen_Click()
{
    reject();
}

} // namespace kv
