// The dialog frame (loading, tab change, closing, help line) and the
// numbering tab of frmRenummer; the other tabs are in frmRenummerVorgaben.cpp.
#include "settings/frmRenummer.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Messages.h"
#include "settings/Nummerneinstellungen.h"

#include <QCloseEvent>
#include <QEvent>
#include <QHBoxLayout>
#include <QSignalBlocker>
#include <QTabBar>
#include <QVBoxLayout>

namespace kv {

// Builds the tabs, connects the handlers and loads the values, in that order. Form_Load relies on
// the connections, since the example number appears through cboDatum's signal. The tab-change
// handler is connected last, so that adding the pages does not run SSTab1_Click.
frmRenummer::frmRenummer(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmRenummer"));
    setWindowTitle(QStringLiteral("Einstellungen"));

    const Nummernrahmen rahmen = NummernrahmenAufbauen(this);
    SSTab1 = rahmen.SSTab1;
    lbHilfe = rahmen.lbHilfe;
    cmdSchliessen = rahmen.cmdSchliessen;
    m_hilfe = new Hilfezeile(lbHilfe, this);

    // The order of the calls below fixes the tab numbers: 0 to 2 are the ones Teil knows, 3 to 5
    // the print options. SSTab1 and m_hilfe must be set by now, as the lambda uses both.
    auto seite = [this](const QString& titel, const char* name) {
        auto* w = new QWidget;
        w->setObjectName(QLatin1String(name));
        SSTab1->addTab(w, titel);
        m_hilfe->Hintergrund(w);
        return w;
    };
    Nummer = NummernfelderAufbauen(
        seite(QStringLiteral("Nummernvergabe"), "Nummernvergabe"),
        {QStringLiteral("txtRenummer"), QStringLiteral("0123"), QStringLiteral("txtRenummerBeispiel"),
         QStringLiteral("Beispiel für die Rechnungsnummer"), QStringLiteral("Fehlende Rechnungsnummern"),
         QStringLiteral("Fehlende Nummern für Angebote und Bestätigungen")});
    ZahlungszieleAufbauen(seite(QStringLiteral("Zahlungsziele"), "Zahlungsziele"));
    VorgabenAufbauen(seite(QStringLiteral("allgemeine Vorgaben"), "Vorgaben"));
    DruckoptionenAufbauen(seite(QStringLiteral("Druckoptionen Angebot"), "DruckA"), QStringLiteral("A"));
    DruckoptionenAufbauen(seite(QStringLiteral("Druckoptionen Bestätigung"), "DruckB"), QStringLiteral("B"));
    DruckoptionenAufbauen(seite(QStringLiteral("Druckoptionen Rechnung"), "DruckR"), QStringLiteral("R"));

    auto* unten = new QHBoxLayout;
    unten->addWidget(lbHilfe, 1);
    unten->addWidget(cmdSchliessen, 0, Qt::AlignBottom);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(SSTab1, 1);
    layout->addLayout(unten);

    // Numbering tab: change flag, example refresh.
    connect(txtVor, &QLineEdit::textChanged, this, [this] { NummernGeaendert = true; });
    connect(cboDatum, &QComboBox::currentIndexChanged, this, [this] {
        NummernGeaendert = true;
        BeispielNummerZeigen();
    });
    // The clicked signal comes from a click and not from setChecked, so loading these buttons
    // leaves the flag alone.
    for (QRadioButton* op : {Nummer.opFreie[0], Nummer.opFreie[1], Nummer.opFreieAngebot[0],
                             Nummer.opFreieAngebot[1]})
        connect(op, &QRadioButton::clicked, this, [this] { NummernGeaendert = true; });
    for (QWidget* w : std::initializer_list<QWidget*>{txtVor, txtRenummer, cboDatum})
        w->installEventFilter(this);
    connect(cmdSpeichern, &QPushButton::clicked, this, &frmRenummer::cmdSpeichern_Click);
    connect(cmdSchliessen, &QPushButton::clicked, this, &frmRenummer::cmdSchliessen_Click);

    // Help line.
    m_hilfe->Hintergrund(this);
    m_hilfe->Hintergrund(SSTab1->tabBar());
    m_hilfe->Hilfe(cmdSchliessen, QStringLiteral("Schließt dieses Formular."));
    m_hilfe->Hilfe(cmdSpeichern, QStringLiteral("Speichert die gewählten Einstellungen."));
    m_hilfe->Hilfe(Nummer.fraFreie,
                   QStringLiteral("Fehlende Rechnungsnummern (durch Rechnungsstorno) können wahlweise wieder "
                                  "vergeben werden oder frei bleiben. Die Wiedervergabe ist auf 50 Nummern in "
                                  "der Vergangenheit beschränkt"));
    m_hilfe->Hilfe(txtVor,
                   QStringLiteral("Der Eintrag in diesem Feld erscheint vor jeder Rechnungsnummer, z.B. 'Üb' als "
                                  "Abkürzung für Übernachtung. Vor diesen Eintrag wird automatisch ein 'R' für "
                                  "Rechnung, ein 'B' für Bestätigung und ein 'A' für Angebot vorangestellt."));
    m_hilfe->Hilfe(txtRenummer,
                   QStringLiteral("Die Rechnungsnummer wird automatisch vergeben. Dieses ist nur ein Beispiel"));
    m_hilfe->Hilfe(txtRenummerBeispiel,
                   QStringLiteral("Zeigt ein Beispiel der Rechnungsnummern mit den gewählten Einstellungen. Vor "
                                  "diesen Eintrag erscheint zusätzlich der Buchstabe 'R' für Rechnungen, 'B' für "
                                  "Reservierungen oder 'A' für Angebote."));

    Form_Load();
    // The signal delivers just the new index, so m_tab remembers the one being left: going from
    // tab 1 to tab 4, SSTab1_Click gets 1 and m_tab becomes 4.
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int neu) {
        const int vorher = m_tab;
        m_tab = neu;
        SSTab1_Click(vorher);
    });
}

void frmRenummer::Zeigen()
{
    frmRenummer dlg;
    ShowModal(dlg);
}

void frmRenummer::Form_Load()
{
    // Keeps Druckoption_Click from storing while setChecked fills the boxes. It is cleared after
    // the catch, so that the boxes still store after a failed load.
    WirdGeladen = true;
    try {
        const Nummernzeile z = ReNummerOeffnen();
        m_nummernstand = z.Stand;
        txtVor->setText(z.Vor);
        if (z.Position >= 0) {
            cboDatum->setCurrentIndex(z.Position);  // shows the example
        } else {
            // A negative position selects no entry. With the signals blocked, the combo box
            // handler neither sets the flag nor builds an example.
            const QSignalBlocker still(cboDatum);
            cboDatum->setCurrentIndex(-1);
        }
        // Button 0 stands for true and button 1 for false. NummernSpeichern reads back button 0
        // alone, so the pairs must keep this order.
        Nummer.opFreie[z.Alle ? 0 : 1]->setChecked(true);
        Nummer.opFreieAngebot[z.AlleAngebot ? 0 : 1]->setChecked(true);
        ZahlungsfelderLaden();
        // Has to follow the filling of the text fields, because their textChanged handlers set
        // these flags for setText as well. DruckoptionenLaden touches none of the three.
        NummernGeaendert = ZahlungszieleGeaendert = VorgabenGeaendert = false;
        DruckoptionenLaden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    WirdGeladen = false;
}

void frmRenummer::BeispielNummerZeigen()
{
    txtRenummerBeispiel->setText(
        ReBeispielnummer(txtVor->text(), txtRenummer->text(), Datumsposition(cboDatum), Heute()));
}

bool frmRenummer::NummernSpeichern()
{
    return AenderungSpeichern(NummernGeaendert, [this] {
        ReNummerSpeichern(txtVor->text(), Datumsposition(cboDatum), Nummer.opFreie[0]->isChecked(),
                          Nummer.opFreieAngebot[0]->isChecked(), m_nummernstand);
    });
}

void frmRenummer::cmdSpeichern_Click()
{
    NummernSpeichern();
}

Nummernaenderung frmRenummer::Teil(int Tab)
{
    // Anything other than 0 or 1 lands on tab 2, so a caller has to keep the index within 0 to 2,
    // as SSTab1_Click does with its test.
    switch (Tab) {
    case 0:
        return {NummernGeaendert, [this] { return NummernSpeichern(); }};
    case 1:
        return {ZahlungszieleGeaendert, [this] { return ZahlungszieleSpeichernAusfuehren(); }};
    default:
        return {VorgabenGeaendert, [this] { return VorgabenSpeichern(); }};
    }
}

void frmRenummer::SSTab1_Click(int PreviousTab)
{
    // The new page is already showing when this runs, so the question cannot hold the user on the
    // old tab. Tabs 3 to 5 have no change flag to ask about.
    if (PreviousTab >= 0 && PreviousTab <= 2)
        BeimVerlassenFragen(Teil(PreviousTab));
    if (PreviousTab == 0)
        BeispielNummerZeigen();
}

bool frmRenummer::Form_QueryUnload()
{
    return BeimSchliessenFragen({Teil(0), Teil(1), Teil(2)});
}

void frmRenummer::cmdSchliessen_Click()
{
    // Goes through closeEvent, where the question about unsaved changes is put; merely hiding the
    // window would skip it.
    close();
}

void frmRenummer::closeEvent(QCloseEvent* ev)
{
    if (Form_QueryUnload()) {
        ev->accept();
        QDialog::closeEvent(ev);
    } else {
        ev->ignore();
    }
}

void frmRenummer::reject()
{
    // Escape closes the dialog as the close box does, with its question.
    if (Form_QueryUnload())
        QDialog::reject();
}

bool frmRenummer::eventFilter(QObject* obj, QEvent* ev)
{
    // The three numbering fields are finished here; the later FocusOut branch serves the fields of
    // tabs 1 and 2.
    if (ev->type() == QEvent::FocusOut && (obj == txtVor || obj == txtRenummer || obj == cboDatum)) {
        BeispielNummerZeigen();
    } else if (ev->type() == QEvent::FocusIn) {
        if (auto* feld = qobject_cast<QLineEdit*>(obj); feld && m_zahlfelder.contains(feld)) {
            QLineEdit* f = feld;
            // Queued so that the selection comes after the mouse click that brought the focus,
            // which would otherwise place the cursor and drop it. The field is also the context
            // object, so a call still pending when it is destroyed is discarded.
            QMetaObject::invokeMethod(f, [f] { f->setSelection(0, int(f->text().size())); }, Qt::QueuedConnection);
        } else if (obj == txtTextFuerUebernachtung || obj == txtTextFuerUebernachtungMZ) {
            auto* f = static_cast<QLineEdit*>(obj);
            QMetaObject::invokeMethod(f, [f] { f->selectAll(); }, Qt::QueuedConnection);
        }
    } else if (ev->type() == QEvent::FocusOut) {
        if (auto* feld = qobject_cast<QLineEdit*>(obj); feld && m_zahlfelder.contains(feld)) {
            // Inserting the 0 runs the textChanged handler, so it counts as a change just as a
            // typed value does.
            if (feld->text().isEmpty())
                feld->setText(QStringLiteral("0"));
        } else if (obj == txtTextFuerUebernachtung && txtTextFuerUebernachtung->text().trimmed().isEmpty()) {
            // Blanks alone count as empty and give way to the standard word.
            txtTextFuerUebernachtung->setText(QStringLiteral("Übernachtung"));
        } else if (obj == txtTextFuerUebernachtungMZ && txtTextFuerUebernachtungMZ->text().trimmed().isEmpty()) {
            txtTextFuerUebernachtungMZ->setText(QStringLiteral("Übernachtungen"));
        }
    }
    // The base result lets the focus event go on to the field; returning true would swallow it.
    return QDialog::eventFilter(obj, ev);
}

} // namespace kv
