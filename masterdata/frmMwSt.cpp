/*
 * Edits the VAT rates: a percentage, an optional last valid day with the rate that follows it, and
 * a default flag. The percentage can be typed only for a new row; ZeileLaden and Schreiben lock it
 * and NeuVorgaben opens it again. Key 0 can belong to a real rate, so m_neu and not the key says
 * whether a row is new. DatenSpeichern sets m_neu and Pruefen and Schreiben rely on it, so a save
 * has to enter there. The successor combo opens once an end date is accepted, and its list is read
 * again after each save or delete.
 */
#include "masterdata/frmMwSt.h"

#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "common/clsMWST.h"
#include "masterdata/MwSt.h"
#include "masterdata/Zahleingabe.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "masterdata/Zahltasten.h"

#include <QGridLayout>
#include <QHeaderView>

namespace kv {

namespace {

const QColor kGesperrt(255, 255, 192);

// The normal colour comes from a default palette, that is the application's, so the field's
// earlier colour need not be remembered.
void farbeSetzen(QWidget* feld, bool gesperrt)
{
    QPalette p = feld->palette();
    p.setColor(QPalette::Base, gesperrt ? kGesperrt : QPalette().color(QPalette::Base));
    feld->setPalette(p);
}

} // namespace

frmMwSt::frmMwSt(QWidget* parent) : Stammdateneditor(parent)
{
    setObjectName(QStringLiteral("frmMwSt"));
    setWindowTitle(QStringLiteral("Mehrwertsteuersätze"));
    lbCaption->setText(QStringLiteral("Mehrwertsteuersätze"));
    ctrflexMwSt = Raster;
    ctrflexMwSt->setObjectName(QStringLiteral("ctrflexMwSt"));
    // Always by rate ascending: the headings do not sort.
    ctrflexMwSt->horizontalHeader()->setSectionsClickable(false);
    CmdNeueDaten->setText(QStringLiteral("&Neuer MwSt-Satz"));
    mnuNeu->setText(QStringLiteral("&Neu"));
    mniSchliessen->setText(QStringLiteral("Schli&eßen"));
    cmdSchliessen->setText(QString());
    cmdSchliessen->setToolTip(QStringLiteral("Schließen"));

    lbName = new QLabel(QStringLiteral("MwSt-Satz"), FramDaten);
    lbName->setObjectName(QStringLiteral("lbName"));
    txtName = new QLineEdit(FramDaten);
    txtName->setObjectName(QStringLiteral("txtName"));
    lbGueltigBis = new QLabel(QStringLiteral("Gültig bis"), FramDaten);
    lbGueltigBis->setObjectName(QStringLiteral("lbGueltigBis"));
    txtGueltigBis = new QLineEdit(FramDaten);
    txtGueltigBis->setObjectName(QStringLiteral("txtGueltigBis"));
    lbNachfolger = new QLabel(QStringLiteral("Nachfolgender MwSt-Satz"), FramDaten);
    lbNachfolger->setObjectName(QStringLiteral("lbNachfolger"));
    cboMwStNachfolger = new MwStAuswahl(FramDaten);
    cboMwStNachfolger->setObjectName(QStringLiteral("cboMwStNachfolger"));
    chStandard = new QCheckBox(QStringLiteral("Standard MwSt-Satz"), FramDaten);
    chStandard->setObjectName(QStringLiteral("chStandard"));
    lbName->setBuddy(txtName);
    lbGueltigBis->setBuddy(txtGueltigBis);
    lbNachfolger->setBuddy(cboMwStNachfolger);

    auto* felder = new QGridLayout;
    felder->addWidget(lbName, 0, 0);
    felder->addWidget(txtName, 1, 0);
    felder->addWidget(lbGueltigBis, 2, 0);
    felder->addWidget(txtGueltigBis, 3, 0);
    felder->addWidget(lbNachfolger, 4, 0);
    felder->addWidget(cboMwStNachfolger, 5, 0);
    felder->addWidget(chStandard, 6, 0);
    felder->setRowStretch(7, 1);

    // Every field marks a change, the rate and the flag included, so that a
    // rate typed alone is not dropped without the question.
    connect(txtName, &QLineEdit::textChanged, this, [this] { UngespeichertSetzen(true); });
    // toggled also fires when code changes the tick, as ZeileLaden and WeitereFelderLeeren do. The
    // unsaved flag therefore has to be reset after such steps.
    connect(chStandard, &QCheckBox::toggled, this, [this] { UngespeichertSetzen(true); });
    connect(cboMwStNachfolger, &MwStAuswahl::Geaendert, this, [this] { UngespeichertSetzen(true); });
    Aenderungsfeld(txtGueltigBis);
    // The rate is a number; the date keeps its digits and points.
    Zahltasten(txtName, MwStSatzfeld());
    Tastenfilter(txtGueltigBis, QStringLiteral("0123456789,."));
    for (QLineEdit* feld : {txtName, txtGueltigBis})
        GanzMarkieren(feld);
    // Leaving the date is more than a check here: an accepted date also opens the successor combo.
    Pruefung(txtGueltigBis, [this] { return txtGueltigBis_Validate(); });
    Pruefung(cboMwStNachfolger, [this] { return cboMwStNachfolger->Verlassen(); });

    const QString hintergrund =
        QStringLiteral("Hilfe erhalten Sie, wenn Sie die Maus über die Anzeige- bzw. Eingabefelder bewegen.");
    Hilfe(this, hintergrund);
    lbHilfe->setText(hintergrund);
    Hilfe(Raster, QStringLiteral("Durch Klicken in eine Zeile werden die Daten zur Bearbeitung in die "
                                 "Eingabefelder gefüllt."));
    Hilfe(lbName, QStringLiteral("Dieses Feld darf zum Speichern nicht leer sein."));
    Hilfe(txtName, QStringLiteral("Dieses Feld darf zum Speichern nicht leer sein. Geben Sie den Prozentsatz "
                                  "ohne Prozentzeichen ein."));
    Hilfe(txtGueltigBis, QStringLiteral("Geben Sie hier den letzten gültigen Tag des alten MwSt-Satzes ein. "
                                        "(z.B. 31.12.2005)"));
    Hilfe(cboMwStNachfolger, QStringLiteral("Legen Sie hier fest, welche MwSt-Satz nach dem oben festgelegten "
                                            "Datum gelten wird. Der neue MwSt-Satz muss vorher festgelegt werden."));
    Hilfe(chStandard, QStringLiteral("Der Standard-MwSt-Satz ist der Satz, zu dem Übernachtungen berechnet "
                                     "werden (Beherbergung: 7 %). Artikel behalten ihren eigenen Satz."));

    // The same starting state as NeuVorgaben sets for a new row: the rate is open and the
    // successor locked until there is an end date.
    NameSperren(false);
    cboMwStNachfolger->GesperrtSetzen(true);
    Ausfuehren([this] { cboMwStNachfolger->ListeLaden(); });
    Aufbauen(felder);
}

void frmMwSt::Zeigen()
{
    frmMwSt dlg;
    ShowModal(dlg);
}

qint32& frmMwSt::VorgabeID()
{
    return Prog().MwStVorgabeID;
}

void frmMwSt::NameSperren(bool gesperrt)
{
    // Read-only instead of disabled: the rate can still be selected and copied, and only typing is
    // blocked.
    txtName->setReadOnly(gesperrt);
    farbeSetzen(txtName, gesperrt);
}

QStringList frmMwSt::RasterKopf() const
{
    return {QStringLiteral("IDSteuerschluessel"), QStringLiteral("Steuersatz"), QStringLiteral("Gültig bis"),
            QStringLiteral("Standardsteuersatz"), QStringLiteral("Steuersatz nach Ablauf")};
}

// The sort arguments are ignored, matching the headings that cannot be clicked; the order is that
// of MwStZeilenLesen. The last column shows the successor's percentage and not its key, and stays
// empty without a successor.
QList<QStringList> frmMwSt::RasterZeilen(int, bool)
{
    QList<QStringList> zeilen;
    for (const MwStZeile& z : MwStZeilenLesen(Arbeitsdatenbank())) {
        const MwStSatz& s = z.satz;
        zeilen << QStringList{s.IDSteuerschluessel ? QString::number(*s.IDSteuerschluessel) : QString(),
                              s.Steuersatz ? SatzText(*s.Steuersatz) : QString(), germanDate(s.GueltigBis),
                              s.Standard ? QStringLiteral("Ja") : QStringLiteral("Nein"),
                              z.NachfolgerSatz ? SatzText(*z.NachfolgerSatz) : QString()};
    }
    return zeilen;
}

QList<int> frmMwSt::Spaltenbreiten() const
{
    return {0, 1000, 1000, 1600, 1800};
}

Qt::Alignment frmMwSt::Spaltenausrichtung(int spalte) const
{
    return (spalte == 2 || spalte == 3 ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
}

bool frmMwSt::ZeileLaden(qint32 key)
{
    // The stored row first: a change between the two reads counts as
    // another workstation's.
    db::Zeilenstand zeile = MwStStandLesen(Arbeitsdatenbank(), key);
    const std::optional<MwStSatz> s = MwStSatzLesen(Arbeitsdatenbank(), key);
    if (s) {
        txtID->setText(QString::number(key));
        txtName->setText(s->Steuersatz ? SatzText(*s->Steuersatz) : QString());
        txtGueltigBis->setText(germanDate(s->GueltigBis));
        cboMwStNachfolger->SchluesselSetzen(s->IDNachfolger);
        // A row without a successor starts with the combo locked; txtGueltigBis_Validate opens it
        // when a date is accepted.
        cboMwStNachfolger->GesperrtSetzen(!s->IDNachfolger);
        chStandard->setChecked(s->Standard);
        m_stand.Zeile = std::move(zeile);
        m_stand.Gezeigt = Eingabe();
        // Eingabe leaves the key out, so the loaded one is added here. This has to follow the
        // assignment above, which replaces the whole of Gezeigt.
        m_stand.Gezeigt.IDSteuerschluessel = key;
    }
    // Runs also when the row was not found. The fields then keep their former content and only the
    // lock is set.
    NameSperren(true);
    return s.has_value();
}

QList<Pflichtfeld> frmMwSt::Pflichtfelder() const
{
    return {{txtName, QStringLiteral("Bezeichnung")}};
}

bool frmMwSt::DatenSpeichern()
{
    // txtID is empty for a new row: the pattern turns it into "0", which is
    // a rate's key here (the first rate of an empty table).
    m_neu = txtID->text().isEmpty();
    bool gespeichert = false;
    try {
        // On success Schreiben has already set m_neu to false, so the clearing below concerns only
        // a new row that was not written.
        gespeichert = Stammdateneditor::DatenSpeichern();
    } catch (...) {
        // Without the clearing, a new row that failed once would keep "0" in txtID. The next
        // attempt would find the field filled, set m_neu to false and be written as a change to
        // the rate with key 0. The exception itself is passed on.
        if (m_neu)
            txtID->clear();
        throw;
    }
    // The same clearing for a save that was refused without an exception, for instance by Pruefen.
    if (!gespeichert && m_neu)
        txtID->clear();
    return gespeichert;
}

// Checks in a fixed order: the rate, a date without a successor, the date itself, the combo's
// text, then the successor. Each refusal shows its own message, so the caller only has to stop on
// false.
bool frmMwSt::Pruefen()
{
    // The rate is a percentage, read by the one number reader.
    if (!ZahlLesen(txtName->text(), MwStSatzfeld())) {
        MsgBox(ZahlfeldMeldung(MwStSatzfeld()), MsgButtons::OK | MsgIcon::Exclamation);
        if (txtName->isVisible() && txtName->isEnabled())
            txtName->setFocus();
        return false;
    }
    const QString bis = txtGueltigBis->text().trimmed();
    if (!bis.isEmpty() && cboMwStNachfolger->currentText().trimmed().isEmpty()) {
        MsgBox(QStringLiteral("Wenn dieser Mehrwertsteuersatz an einem bestimmten Datum ungültig wird, müssen Sie "
                              "einen Nachfolgesteuersatz festlegen. Legen Sie dafür zunächst den neuen Steuersatz "
                              "an."),
               MsgButtons::OK);
        // The successor is entered first: the editor starts a new row.
        UngespeichertSetzen(false);
        // Runs with the flag already down, so the input of the refused row no longer counts as
        // unsaved.
        NeueDatenVorbereiten();
        return false;
    }
    // DatumPruefen gets a copy; bis keeps the typed text for the test further down.
    QString datum = bis;
    if (!bis.isEmpty() && !DatumPruefen(datum)) {
        MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum."), MsgButtons::OK);
        return false;
    }
    // The successor saved is the rate the combo shows, never a key left
    // over from an earlier choice.
    if (cboMwStNachfolger->NeuerListeneintrag()) {
        MsgBox(QStringLiteral("Bitte wählen Sie einen Eintrag aus der Liste."), MsgButtons::OK);
        return false;
    }
    // End date and successor go together. A date without a successor was refused above, and a
    // successor without a date is refused here.
    if (const std::optional<qint32> nachfolger = cboMwStNachfolger->Schluessel()) {
        if (bis.isEmpty()) {
            MsgBox(QStringLiteral("Bitte geben Sie den letzten gültigen Tag des alten MwSt-Satzes ein."),
                   MsgButtons::OK);
            return false;
        }
        // A new row needs no test for a circle, since no stored rate can name it as successor yet,
        // and the "0" in its txtID would point to a different rate. For stored rows, if 16 is
        // followed by 19, giving 19 the successor 16 would close a circle and is refused.
        if (!m_neu && MwStNachfolgerKreis(Arbeitsdatenbank(), qint32(Val(txtID->text())), *nachfolger)) {
            MsgBox(QStringLiteral("Ein MwSt-Satz kann nicht sein eigener Nachfolger sein, auch nicht über andere "
                                  "Nachfolger."),
                   MsgButtons::OK);
            return false;
        }
    }
    return true;
}

MwStSatz frmMwSt::Eingabe() const
{
    // The key is left out on purpose: ZeileLaden adds the loaded key and Schreiben adds one only
    // for an existing row. A text that is no rate leaves Steuersatz empty instead of making it 0.
    MwStSatz s;
    s.Steuersatz = ZahlLesen(txtName->text(), MwStSatzfeld());
    if (!txtGueltigBis->text().trimmed().isEmpty())
        s.GueltigBis = DatumLesen(txtGueltigBis->text().trimmed());
    s.IDNachfolger = cboMwStNachfolger->Schluessel();
    s.Standard = chStandard->isChecked();
    return s;
}

std::optional<qint32> frmMwSt::Schreiben()
{
    MwStSatz s = Eingabe();
    // A new row is handed over without a key. The "0" in txtID would otherwise stand for the rate
    // that really has key 0.
    if (!m_neu)
        s.IDSteuerschluessel = qint32(Val(txtID->text()));
    // Read by Pruefen already: a rate it refused is never written.
    s.Steuersatz = ZahlOderFehler(txtName->text(), MwStSatzfeld());
    const qint32 key = MwStSatzSpeichern(Arbeitsdatenbank(), s, m_neu, &m_stand);
    // Only after the save has returned: if it throws, m_neu is still true and DatenSpeichern
    // clears txtID again.
    m_neu = false;
    // The combo lists the same rates that are edited here, so a rate just saved can be chosen as a
    // successor at once.
    cboMwStNachfolger->ListeLaden();
    NameSperren(true);
    return key;
}

// Refuses a rate that is in use and shows the reason itself; the caller only gets the answer.
bool frmMwSt::LoeschenErlaubt(qint32 key)
{
    if (!MWSTGlobal().MWSTInGebrauch(key))
        return true;
    MsgBox(QStringLiteral("Der MwSt-Satz ist in Gebrauch und kann deshalb nicht gelöscht werden"), MsgButtons::OK);
    return false;
}

QString frmMwSt::Loeschfrage() const
{
    return QStringLiteral("Soll dieser Datensatz endgültig gelöscht werden??");
}

void frmMwSt::Loeschen(qint32 key)
{
    MwStSatzLoeschen(Arbeitsdatenbank(), key);
    // Takes the deleted rate out of the successor list, so it cannot be chosen any more.
    cboMwStNachfolger->ListeLaden();
}

void frmMwSt::NeuVorgaben()
{
    NameSperren(false);
    // Stays locked until txtGueltigBis_Validate accepts an end date, because a successor without
    // one is refused when saving.
    cboMwStNachfolger->GesperrtSetzen(true);
}

void frmMwSt::WeitereFelderLeeren()
{
    chStandard->setChecked(false);
    cboMwStNachfolger->Leeren();
}

bool frmMwSt::SchluesselErgaenzenBeimOeffnen()
{
    Ausfuehren([] { MwStdatenErgaenzen(Arbeitsdatenbank()); });
    return true;
}

bool frmMwSt::EingabenVorhanden() const
{
    // Blanks do not count as input, and neither does the default tick on its own.
    return !txtName->text().trimmed().isEmpty() || !txtGueltigBis->text().trimmed().isEmpty()
        || !cboMwStNachfolger->currentText().trimmed().isEmpty();
}

bool frmMwSt::txtGueltigBis_Validate()
{
    // A local copy that DatumPruefen may work on; the date is then read from it as the check left
    // it. A blank field may be left and does not touch the successor's lock.
    QString text = txtGueltigBis->text();
    if (text.trimmed().isEmpty())
        return true;
    if (!DatumPruefen(text)) {
        MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum."), MsgButtons::OK);
        return false;
    }
    cboMwStNachfolger->GesperrtSetzen(false);
    // Brings an accepted date into one form: 1.3.2006 becomes 01.03.2006. The field is written
    // only when the text differs.
    const QString form = DatumLesen(text).toString(QStringLiteral("dd.MM.yyyy"));
    if (form != txtGueltigBis->text())
        txtGueltigBis->setText(form);
    return true;
}

} // namespace kv
