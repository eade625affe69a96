/*
 * Lets the user enter a period and counts it per room or per booking kind, with both buttons
 * ending in Auswerten. Leaving a date field checks it and puts a reversed period in order;
 * Auswerten repeats both steps itself and then reads the row labels, assigns the data to them,
 * builds the merge text, writes the file and shows the main document. The row tables stay in the
 * public members ZeilenTexte and ZeilenWerte after the run. m_pruefe keeps the focus handlers from
 * starting each other while a message is open.
 */
#include "zaehlwerk/frmAnderes.h"

#include "common/Ausgangsbild.h"
#include "common/DatumPruefen.h"
#include "common/Uhr.h"
#include "platform/Busy.h"
#include "platform/Fonts.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/word/MergeData.h"
#include "zaehlwerk/Zaehlwerk.h"

#include <QFile>
#include <QFocusEvent>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTimer>

namespace kv {

namespace {

// 5 March 2024 becomes "05.03.2024"; an invalid QDate gives an empty text.
QString AnderesKurzdatum(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

frmAnderes::frmAnderes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmAnderes"));
    setWindowTitle(QStringLiteral("allgemeine Statistik"));
    setFont(windowsFont(QStringLiteral("MS Sans Serif"), 8.25));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(twipsToPixelsX(4680), twipsToPixelsY(3360));

    Frame1 = new QGroupBox(QStringLiteral("Auswertungszeitraum"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    Frame1->setGeometry(Twips(120, 60, 4440, 1200));
    Label1 = new QLabel(QStringLiteral("von:"), Frame1);
    Label1->setGeometry(Twips(240, 300, 1800, 240));
    Label2 = new QLabel(QStringLiteral("bis:"), Frame1);
    Label2->setGeometry(Twips(2340, 300, 1800, 240));
    txtAnfang = new QLineEdit(Frame1);
    txtAnfang->setObjectName(QStringLiteral("txtAnfang"));
    txtAnfang->setGeometry(Twips(240, 600, 1860, 375));
    txtEnde = new QLineEdit(Frame1);
    txtEnde->setObjectName(QStringLiteral("txtEnde"));
    txtEnde->setGeometry(Twips(2340, 600, 1860, 375));
    cmdDrucken = new QPushButton(this);
    cmdDrucken->setObjectName(QStringLiteral("cmdDrucken"));
    cmdDrucken->setGeometry(Twips(120, 1380, 4440, 495));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in a date field
    // would then press one of them.
    cmdDrucken->setAutoDefault(false);
    cmdDruckenBel = new QPushButton(this);
    cmdDruckenBel->setObjectName(QStringLiteral("cmdDruckenBel"));
    cmdDruckenBel->setGeometry(Twips(120, 1980, 4440, 495));
    cmdDruckenBel->setAutoDefault(false);
    cmdAbbrechen = new QPushButton(this);
    cmdAbbrechen->setObjectName(QStringLiteral("cmdAbbrechen"));
    cmdAbbrechen->setGeometry(Twips(3900, 2640, 660, 600));
    cmdAbbrechen->setIcon(Ausgangsbild());
    cmdAbbrechen->setIconSize(QSize(32, 32));
    cmdAbbrechen->setToolTip(QStringLiteral("Schließen"));
    cmdAbbrechen->setAutoDefault(false);
    // Each call places its second widget right after its first, so the chain has to be built from
    // front to back.
    setTabOrder(txtAnfang, txtEnde);
    setTabOrder(txtEnde, cmdDrucken);
    setTabOrder(cmdDrucken, cmdDruckenBel);
    setTabOrder(cmdDruckenBel, cmdAbbrechen);

    txtAnfang->installEventFilter(this);
    txtEnde->installEventFilter(this);
    connect(cmdDrucken, &QPushButton::clicked, this, &frmAnderes::cmdDrucken_Click);
    connect(cmdDruckenBel, &QPushButton::clicked, this, &frmAnderes::cmdDruckenBel_Click);
    connect(cmdAbbrechen, &QPushButton::clicked, this, &frmAnderes::cmdAbbrechen_Click);
    // Comes last because it writes into the buttons and fields created above.
    Form_Load();
}

void frmAnderes::Form_Load()
{
    const QDate heute = Heute();
    // Going back from the first of the month also crosses the year: any day in January 2024 gives
    // 1 December 2023.
    const QDate vormonat = QDate(heute.year(), heute.month(), 1).addMonths(-1);
    QString zimmer, belegung;
    try {
        db::DatabasePtr d = LinkDatenbank();
        zimmer = ZimmerbezAuslesen(*d);
        belegung = BelegungbezAuslesen(*d);
    } catch (const db::DbError& e) {
        // The dialog stays usable after a failure; a name that could not be read is simply empty
        // in the button captions below.
        ZaehlwerkFehler(e.description());
    }
    cmdDrucken->setText(QStringLiteral("&Auswertungen für '") + zimmer + u'\'');
    cmdDruckenBel->setText(QStringLiteral("Aus&wertungen für '") + belegung + u'\'');
    // The month is not padded here: on 15 March 2024 the fields show "01.2.2024" and "01.03.2024".
    txtAnfang->setText(QStringLiteral("01.%1.%2").arg(vormonat.month()).arg(vormonat.year()));
    txtEnde->setText(AnderesKurzdatum(QDate(heute.year(), heute.month(), 1)));
}

bool frmAnderes::eventFilter(QObject* o, QEvent* e)
{
    if (o == txtAnfang || o == txtEnde) {
        if (e->type() == QEvent::FocusIn) {
            auto* feld = static_cast<QLineEdit*>(o);
            // Delayed until the focus event is through, so that Qt's own handling of it does not
            // undo the selection. The selection runs from the cursor to the end of the text, as
            // QLineEdit cuts off the excess length. With the field as context object the call
            // lapses if the field is destroyed first.
            QTimer::singleShot(0, feld, [feld] { feld->setSelection(feld->cursorPosition(), feld->text().size()); });
        } else if (e->type() == QEvent::FocusOut) {
            const auto grund = static_cast<QFocusEvent*>(e)->reason();
            // A context menu or a switch to another window also takes the focus away, but the user
            // has not finished with the field then, so no check runs.
            if (grund != Qt::PopupFocusReason && grund != Qt::ActiveWindowFocusReason) {
                if (o == txtAnfang)
                    txtAnfang_LostFocus();
                else
                    txtEnde_LostFocus();
            }
        }
    }
    return QDialog::eventFilter(o, e);
}

// Checks a local copy, so the field keeps its text as typed. On a bad date it reports and pulls
// the focus back; the callers hold m_pruefe meanwhile.
bool frmAnderes::FeldPruefen(QLineEdit* feld)
{
    QString text = feld->text();
    if (DatumPruefen(text))
        return true;
    MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgButtons::OK | MsgIcon::Exclamation,
           QStringLiteral("Anfangsdatum"));
    feld->setFocus();
    return false;
}

void frmAnderes::txtAnfang_LostFocus()
{
    // The message box and the setFocus in FeldPruefen move the focus again; without this flag the
    // other field's handler could run in the middle of this check.
    if (m_pruefe)
        return;
    m_pruefe = true;
    FeldPruefen(txtAnfang);
    m_pruefe = false;
}

void frmAnderes::txtEnde_LostFocus()
{
    if (m_pruefe)
        return;
    m_pruefe = true;
    if (FeldPruefen(txtEnde)) {
        QString a = txtAnfang->text(), b = txtEnde->text();
        // The start date is tested silently here, as its own handler reports it. 01.03.2024 to
        // 01.02.2024 becomes 01.02.2024 to 01.03.2024; equal dates stay as they are.
        if (DatumPruefen(a) && DatumPruefen(b) && DatumLesen(a) > DatumLesen(b)) {
            txtAnfang->setText(AnderesKurzdatum(DatumLesen(b)));
            txtEnde->setText(AnderesKurzdatum(DatumLesen(a)));
        }
    }
    m_pruefe = false;
}

void frmAnderes::cmdDrucken_Click()
{
    Auswerten(QStringLiteral("Zimmer"));
}

void frmAnderes::cmdDruckenBel_Click()
{
    Auswerten(QStringLiteral("Belegung"));
}

void frmAnderes::Auswerten(const QString& art)
{
    // The buttons stay disabled until the function returns, so no second run can start from them
    // while a message box processes events.
    cmdDrucken->setEnabled(false);
    cmdDruckenBel->setEnabled(false);
    setBusyPointer(true);
    // Restores pointer and buttons on every way out, including exceptions other than DbError. The
    // explicit pointer resets below come earlier so that messages appear with the normal pointer.
    auto freigeben = qScopeGuard([this] {
        setBusyPointer(false);
        cmdDrucken->setEnabled(true);
        cmdDruckenBel->setEnabled(true);
    });
    QString a = txtAnfang->text(), b = txtEnde->text();
    if (!DatumPruefen(a) || !DatumPruefen(b)) {
        setBusyPointer(false);
        MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgButtons::OK | MsgIcon::Exclamation,
               QStringLiteral("Anfangsdatum"));
        return;
    }
    QDate S = DatumLesen(a), E = DatumLesen(b);
    // The slots can be called without a field losing focus, so the order is settled here again.
    // The fields are rewritten too, because their texts go into the data file and must name the
    // period that is counted.
    if (S > E) {
        std::swap(S, E);
        txtAnfang->setText(AnderesKurzdatum(S));
        txtEnde->setText(AnderesKurzdatum(E));
    }
    // A period from a day to the same day is refused before any database access.
    if (S == E) {
        setBusyPointer(false);
        MsgBox(QStringLiteral("Bitte überprüfen Sie den Zeitraum der Auswertung."),
               MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Zeitraum der Auswertung"));
        return;
    }
    const bool zimmer = art == u"Zimmer";
    QString text;
    try {
        db::DatabasePtr d = LinkDatenbank();
        // The reader gets ZeilenTexte first, since DatenZuordnen works with these rows and their
        // count.
        const int anzahl = zimmer ? ZimmerInfoEinlesen(*d, true, ZeilenTexte) : BelegungInfoEinlesen(*d, ZeilenTexte);
        ZeilenWerte = DatenZuordnen(*d, S, E, anzahl, art, ZeilenTexte);
        const QString beschriftung = zimmer ? ZimmerbezAuslesen(*d) : BelegungbezAuslesen(*d);
        // The row count depends on the evaluation: with anzahl 5, rooms pass 5 and booking kinds
        // pass 6.
        text = StatistikDatenquelle(ZeilenTexte, ZeilenWerte, zimmer ? anzahl : anzahl + 1, txtAnfang->text(),
                                    txtEnde->text(), art, beschriftung);
    } catch (const db::DbError& e) {
        // Nothing half counted is written, and no earlier file is shown.
        QFile::remove(StatistikDateipfad());
        setBusyPointer(false);
        ZaehlwerkFehler(e.description());
        return;
    }
    QString fehler;
    if (!writeMergeDataFile(StatistikDateipfad(), text, &fehler)) {
        setBusyPointer(false);
        ZaehlwerkFehler(fehler);
        return;
    }
    setBusyPointer(false);
    // Reached only after a successful write, so the document is merged with the data of this run.
    WordDateiOeffnen(QStringLiteral("eigstat.doc"), this);
}

void frmAnderes::cmdAbbrechen_Click()
{
    reject();
}

} // namespace kv
