/*
 * Dialog for the look of the reservation numbers: a prefix, the position of the date and whether
 * missing numbers are given out again, with an example that follows the input. The constructor
 * builds and connects the controls and loads the stored settings last. User changes set
 * NummernGeaendert, which is handed on when saving and closing. The state of the row read on
 * loading is kept in m_nummernstand and goes along with the save.
 */
#include "settings/frmBeNummer.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Messages.h"
#include "settings/Nummerneinstellungen.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QTabBar>
#include <QVBoxLayout>

namespace kv {

frmBeNummer::frmBeNummer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBeNummer"));
    setWindowTitle(QStringLiteral("Einstellungen"));

    const Nummernrahmen rahmen = NummernrahmenAufbauen(this);
    SSTab1 = rahmen.SSTab1;
    lbHilfe = rahmen.lbHilfe;
    cmdSchliessen = rahmen.cmdSchliessen;
    m_hilfe = new Hilfezeile(lbHilfe, this);

    // Created without a parent; addTab hands the page to the tab widget, which then owns it.
    auto* seite = new QWidget;
    seite->setObjectName(QStringLiteral("Reservierungsnummern"));
    SSTab1->addTab(seite, QStringLiteral("Reservierungsnummern"));
    Nummer = NummernfelderAufbauen(seite, {QStringLiteral("txtBeNummer"), QStringLiteral("123"),
                                           QStringLiteral("txtBeNummerBeispiel"),
                                           QStringLiteral("Beispiel für die Nummer"),
                                           QStringLiteral("Fehlende Reservierungsnummern"), QString()});

    auto* unten = new QHBoxLayout;
    unten->addWidget(lbHilfe, 1);
    unten->addWidget(cmdSchliessen, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(unten);

    // The example follows every change of the prefix.
    connect(txtVor, &QLineEdit::textChanged, this, [this] {
        NummernGeaendert = true;
        BeispielNummerZeigen();
    });
    connect(cboDatum, &QComboBox::currentIndexChanged, this, [this] {
        NummernGeaendert = true;
        BeispielNummerZeigen();
    });
    // clicked, unlike toggled, is not sent by setChecked, so loading the settings does not count
    // as a change here.
    for (QRadioButton* op : Nummer.opFreie)
        connect(op, &QRadioButton::clicked, this, [this] { NummernGeaendert = true; });
    for (QWidget* w : std::initializer_list<QWidget*>{txtVor, txtBeNummer, cboDatum})
        w->installEventFilter(this);
    connect(cmdSpeichern, &QPushButton::clicked, this, &frmBeNummer::cmdSpeichern_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmBeNummer::cmdSchliessen_Click);

    m_hilfe->Hintergrund(this);
    m_hilfe->Hintergrund(seite);
    m_hilfe->Hintergrund(SSTab1->tabBar());
    m_hilfe->Hilfe(cmdSchliessen, QStringLiteral("Schließt das Formular ohne zu speichern."));
    m_hilfe->Hilfe(cmdSpeichern, QStringLiteral("Speichert die gewählten Einstellungen."));
    m_hilfe->Hilfe(Nummer.fraFreie, QStringLiteral("Fehlende Reservierungsnummern können wahlweise wieder "
                                                   "vergeben werden oder frei bleiben."));
    m_hilfe->Hilfe(txtVor, QStringLiteral("Der Eintrag in diesem Feld erscheint vor jeder Reservierungsnummer, "
                                          "z.B. 'Üb' als Abkürzung für Übernachtung."));
    m_hilfe->Hilfe(txtBeNummer, QStringLiteral("Die Reservierungsnummer wird automatisch vergeben. Diese Feld "
                                               "zeigt nur ein Beispiel."));
    m_hilfe->Hilfe(txtBeNummerBeispiel, QStringLiteral("Zeigt ein Beispiel der Reservierungsnummern mit den "
                                                       "gewählten Einstellungen."));

    // Comes last because it fills the controls built above and relies on nothing being connected
    // later.
    Form_Load();
}

void frmBeNummer::Zeigen()
{
    frmBeNummer dlg;
    ShowModal(dlg);
}

void frmBeNummer::Form_Load()
{
    try {
        const Nummernzeile z = BeNummerOeffnen();
        m_nummernstand = z.Stand;
        txtVor->setText(z.Vor);
        cboDatum->setCurrentIndex(z.Position);
        // Button 0 stands for Alle, button 1 for the other choice; Speichern reads button 0 back
        // in the same sense.
        Nummer.opFreie[z.Alle ? 0 : 1]->setChecked(true);
        // Called directly because setText and setCurrentIndex send no signal when the value stays
        // the same, for example with an empty prefix.
        BeispielNummerZeigen();
        // Must stay after the fields are filled: their change signals have just set the flag, and
        // the untouched dialog would count as changed.
        NummernGeaendert = false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmBeNummer::BeispielNummerZeigen()
{
    // Uses today's date, so the same settings can show another example tomorrow.
    txtBeNummerBeispiel->setText(
        BeBeispielnummer(txtVor->text(), txtBeNummer->text(), Datumsposition(cboDatum), Heute()));
}

bool frmBeNummer::Speichern()
{
    // The write is passed on as a function together with the change flag. m_nummernstand still
    // holds the row's state from Form_Load.
    return AenderungSpeichern(NummernGeaendert, [this] {
        BeNummerSpeichern(txtVor->text(), Datumsposition(cboDatum), Nummer.opFreie[0]->isChecked(),
                          m_nummernstand);
    });
}

void frmBeNummer::cmdSpeichern_Click()
{
    // The result is dropped: the dialog stays open whether or not the save succeeded.
    Speichern();
}

void frmBeNummer::cmdSchliessen_Click()
{
    // The dialog closes only on true. Speichern is passed along with its result, so the question
    // can take a failed save into account.
    if (BeimSchliessenFragen({{NummernGeaendert, [this] { return Speichern(); }}}))
        accept();
}

bool frmBeNummer::eventFilter(QObject* obj, QEvent* ev)
{
    // Leaving txtBeNummer refreshes the example too, as its text has no change signal connected
    // here. The event is then passed on, so the field still handles its loss of focus.
    if (ev->type() == QEvent::FocusOut && (obj == txtVor || obj == txtBeNummer || obj == cboDatum))
        BeispielNummerZeigen();
    return QDialog::eventFilter(obj, ev);
}

} // namespace kv
