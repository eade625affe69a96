// The reservation editor's address commands: new, change, choose and save an address, further guests, the address program.
#include "reservation/frmReservierung.h"
#include "reservation/frmReservierungIntern.h"
#include "common/Listenfrage.h"

#include "addresses/Adressblock.h"
#include "addresses/Adressverwaltung.h"
#include "addresses/frmWeitere.h"
#include "common/Adressverwendung.h"
#include "common/Nachschlagen.h"
#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/Planfenster.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "common/Zimmer.h"
#include "invoices/clsRechnung.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/Shell.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"
#include "reservation/Adressregeln.h"
#include "reservation/frmCollision.h"
#include "reservation/Feldereignisse.h"
#include "reservation/Speichern.h"
#include "reservation/frmZimmerauswahl.h"

#include <optional>
#include <utility>

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QWindow>
#include <stdexcept>

namespace kv {

using namespace reservierung;
using namespace reservierungsfenster;

void frmReservierung::mnuWeiterePersonen_Click()
{
    try {
        if (fldID->text().toInt() == 0) {
            if (MsgBox(QStringLiteral("Die Änderungen müssen zunächst gespeichert werden. Jetzt speichern?"),
                       MsgButtons::YesNo, Prog().Programmtitel)
                != MsgResult::Yes)
                return;
            if (!ReservierungSpeichern() || fldID->text().toInt() == 0)
                return;
        }
        frmWeitere::Eingaben e;
        e.IDBelegung = fldID->text().toInt();
        e.Zimmer = fldZimmer->currentText();
        e.AnzahlGaeste = fldAnzahlGaeste->text();
        e.Gast.Anrede = txtAnrede->currentText();
        e.Gast.Name = cboGastNeu->currentText();
        e.Gast.Vorname = txtVorname->text();
        e.Gast.Strasse = fldStrasse->text();
        e.Gast.PLZ = fldPLZ->text();
        e.Gast.Ort = fldStadt->currentText();
        e.Gast.Land = cboLand->currentText();
        e.Gast.ID_Adresse = txtIDadresse->text().trimmed().toInt() > 0 ? txtIDadresse->text().trimmed() : QString();
        // New addresses appear in both combos; the billing address is kept.
        e.AdresslisteAktualisieren = [this] {
            const qint32 rechnung = BoundText(*cboAdrRechnung).toInt();
            AdresslisteAktualisieren(BoundText(*cboGastNeu), rechnung != 0 ? QString::number(rechnung) : QString());
        };
        frmWeitere::Zeigen(std::move(e), this);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// A new address starting from the one shown: every field is kept, the
// guest combo no longer stands for a stored address, so saving the block
// stores a second address.
void frmReservierung::mnuAehnlich_Click()
{
    try {
        const QString name = cboGastNeu->currentText();
        m_NeueAdresse = true;
        m_AdresseAendern = false;
        AdressfelderFreigeben();
        BoundTextSetzen(*cboGastNeu, QStringLiteral("-1"));
        cboGastNeu->setEditText(name);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// "&Adressverwaltung": the program for the shown guest, or for none.
void frmReservierung::mnuAdressen_Click()
{
    AdressverwaltungOeffnen(AdressprogrammID(BoundText(*cboGastNeu), QString()));
}

void frmReservierung::AdressverwaltungOeffnen(const QString& IDText)
{
    if (m_uebergabe->starten(IDText))
        m_AdressprogrammGestartet = true;
}

void frmReservierung::AdresseUebernehmen(qint32 N)
{
    const bool gesperrt = !cmdReservieren->isEnabled();
    const QWidget* aktiv = focusWidget();
    QComboBox* ziel = nullptr;
    for (QComboBox* c : {cboGastNeu, cboAdrRechnung})
        if (aktiv && (aktiv == c || aktiv == c->lineEdit()))
            ziel = c;
    const qint32 C = ziel ? qMax(0, Zahl(BoundText(*ziel))) : 0;
    switch (UebernahmeBestimmen(ziel != nullptr, N, C, gesperrt)) {
    case Uebernahme::Nichts:
        return;
    case Uebernahme::Behalten:
        // The shown address again, or a reservation that may not change:
        // only re-read what the program may have changed.
        GastUebernehmen();
        m_NeueAdresse = false;
        m_AdresseAendern = false;
        AdressfelderSperren();
        return;
    case Uebernahme::Fragen:
        break;
    }
    const bool ja = MsgBox(QStringLiteral("Adresse übernehmen?"), MsgButtons::YesNo | MsgIcon::Question,
                           QStringLiteral("Adresse übernehmen"))
        == MsgResult::Yes;
    // The list again, so that an address made in the program is there.
    const QString gast = BoundText(*cboGastNeu);
    const QString rechnung = BoundText(*cboAdrRechnung);
    AdresslistenNeuLesen();
    BoundTextSetzen(*cboGastNeu, gast);
    BoundTextSetzen(*cboAdrRechnung, rechnung);
    if (!ja) {
        BoundTextSetzen(*ziel, C != 0 ? QString::number(C) : QString());
        return;
    }
    BoundTextSetzen(*ziel, QString::number(N));
    if (ziel == cboGastNeu)
        GastUebernehmen();
    Aenderung->setText(kJa);
}

void frmReservierung::cmdNeuAdress_Click()
{
    try {
        NeueAdresseBeginnen(QString());
        cboGastNeu->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::NeueAdresseBeginnen(const QString& name)
{
    m_NeueAdresseFragen = false;
    AdressfelderLeeren();
    cboGastNeu->setCurrentIndex(-1);
    cboGastNeu->setEditText(QString());
    m_NeueAdresse = true;
    m_AdresseAendern = false;
    AdressfelderFreigeben();
    chStammkunde->setChecked(StammkundenVorgabe());
    if (!name.isEmpty()) {
        cboGastNeu->setEditText(name);
        cboGastNeu->lineEdit()->setCursorPosition(int(name.size()));
    }
}

void frmReservierung::cmdEditAdress_Click()
{
    try {
        if (m_AdressprogrammGestartet) {
            AdresseLaden(0);
            m_AdressprogrammGestartet = false;
            AdressAenderung->setText(kNein);
        }
        AdressfelderFreigeben();
        const QString gebunden = BoundText(*cboGastNeu);
        if (Zahl(gebunden) != 0) {
            txtIDadresse->setText(gebunden);
            // The fields are those of the address being edited.
            if (m_geladeneAdresse != Zahl(gebunden))
                AdresseLaden(Zahl(gebunden));
            m_AdresseAendern = true;
        } else {
            MsgBox(QStringLiteral("Es ist keine Adresse zum Ändern ausgewählt."), MsgButtons::OK);
        }
        m_NeueAdresse = false;
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cmdAuswahl_Click()
{
    try {
        m_NeueAdresse = false;
        m_AdresseAendern = false;
        AdressfelderSperren();
        cboGastNeu->setFocus(Qt::OtherFocusReason);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmReservierung::cmdAdresseSpeichern_Click()
{
    try {
        AdressSpeichern();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool frmReservierung::AdressSpeichern()
{
    const std::optional<Adressauftrag> a = AdressePruefen();
    if (!a)
        return false;
    AdresseGespeichert(*a, AdresseSchreiben(a->Ziel, a->Felder, a->Wer, Heute(), Adressvorlage(a->Ziel)));
    return true;
}

std::optional<frmReservierung::Adressauftrag> frmReservierung::AdressePruefen()
{
    if (const std::optional<QString> fehler = AdressblockPruefen(cboGastNeu->currentText(), cboLand->currentText())) {
        MsgBox(*fehler, MsgButtons::OK, QStringLiteral("Adresse speichern"));
        return std::nullopt;
    }
    // Showing, the chosen address is written with its own fields: a name
    // completed by the type-ahead has its fields loaded before the write.
    const Adressziel z = AdressSpeicherziel(AdressmodusAus(m_NeueAdresse, m_AdresseAendern),
                                            Zahl(txtIDadresse->text()), Zahl(BoundText(*cboGastNeu)),
                                            m_geladeneAdresse);
    if (z.IDNeuSetzen)
        txtIDadresse->setText(QString::number(z.Ziel));
    if (z.Laden) {
        AdresseLaden(z.Ziel);
        if (m_geladeneAdresse != z.Ziel)
            throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
    }
    if (z.NeuFragen
        && MsgBox(QStringLiteral("Möchten Sie eine neue Adresse mit diesen Daten anlegen?"),
                  MsgButtons::OKCancel | MsgIcon::Question, Prog().Programmtitel)
               != MsgResult::OK)
        return std::nullopt;
    Adressauftrag a;
    a.Ziel = z.Ziel;
    a.Felder = AdressfelderAusFenster();
    a.Wer = txtWE->text().isEmpty() ? NameDesUsers() : txtWE->text();
    return a;
}

Adressfelder frmReservierung::AdressfelderAusFenster() const
{
    Adressfelder f;
    f.Nachname = cboGastNeu->currentText();
    f.Vorname = txtVorname->text();
    f.Telefon = fldTelefon->text();
    f.Fax = fldFax->text();
    f.Strasse = fldStrasse->text();
    f.PLZ = fldPLZ->text();
    f.Ort = fldStadt->currentText();
    f.Land = cboLand->currentText();
    f.IDLand = BoundText(*cboLand);
    f.Bemerkung = txtBemerkAdr->text();
    f.Email = fldEmail->text();
    f.Anrede = txtAnrede->currentText();
    f.Firma = fldFirma->text();
    f.Stammkunde = chStammkunde->isChecked();
    return f;
}

const Adressstand* frmReservierung::Adressvorlage(qint32 ziel) const
{
    return m_adressstand && m_adressstand->ID == ziel ? &*m_adressstand : nullptr;
}

void frmReservierung::AdresseGespeichert(const Adressauftrag& a, qint32 gespeichert)
{
    const Adressfelder& f = a.Felder;
    // The list anew, the saved address chosen, the billing address kept.
    // A stored address whose list entry reads as before keeps the windows.
    const QString rechnung = BoundText(*cboAdrRechnung);
    m_SucheLaeuft = true;   // the fields already hold the saved values
    const Adressnamenmodell& liste = *m_gastAuswahl->modell();
    const int zeile = a.Ziel != 0 ? liste.zeileVon(gespeichert) : -1;
    if (zeile < 0 || !ListeneintragAktuell(liste.eintrag(zeile), f))
        AdresslistenNeuLesen();
    BoundTextSetzen(*cboAdrRechnung, rechnung);
    BoundTextSetzen(*cboGastNeu, QString::number(gespeichert));
    m_SucheLaeuft = false;
    txtIDadresse->setText(QString::number(gespeichert));
    m_geladeneAdresse = gespeichert;
    // The saved block is what the next save compares with.
    m_adressstand.reset();
    try {
        Adressstand stand = AdressstandLesen(gespeichert);
        if (stand.Zeile.gefunden()) {
            stand.Felder = f;
            m_adressstand = std::move(stand);
        }
    } catch (const std::exception&) {
    }

    // The letter data file of the further documents. The address is stored
    // already; a file that cannot be written is reported on its own.
    Adressdatei(Adressdateizeile(f), m_DateiNachDemZeichnen);

    m_NeueAdresse = false;
    m_AdresseAendern = false;
    AdressfelderSperren();
    AdressAenderung->setText(kNein);
}

namespace {

// The letter file's line waiting for the paint, and the event that writes it:
// posted below the priority of the windows' paint requests, so that it comes
// after the paint the save asked for, and addressed to the application, so
// that it is written even when the editor closes meanwhile.
std::optional<QString>& wartendeAdresszeile()
{
    static std::optional<QString> zeile;
    return zeile;
}

void AdressdateiSchreiben(const QString& zeile)
{
    QString fehler;
    if (!writeMergeDataFile(ImProgrammordner(QStringLiteral("adresse.doc")), zeile, &fehler))
        MsgBox(fehler, MsgIcon::Information, Prog().Programmtitel);
}

class AdressdateiNachDemZeichnen : public QObject {
public:
    static AdressdateiNachDemZeichnen& instanz()
    {
        static auto* o = new AdressdateiNachDemZeichnen(QCoreApplication::instance());
        return *o;
    }
    static QEvent::Type art()
    {
        static const auto t = QEvent::Type(QEvent::registerEventType());
        return t;
    }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != art())
            return QObject::event(e);
        if (std::optional<QString> zeile = std::exchange(wartendeAdresszeile(), std::nullopt))
            AdressdateiSchreiben(*zeile);
        return true;
    }

private:
    using QObject::QObject;
};

} // namespace

void frmReservierung::Adressdatei(const QString& zeile, bool nachDemZeichnen)
{
    if (!nachDemZeichnen || !QCoreApplication::instance()) {
        wartendeAdresszeile().reset();
        AdressdateiSchreiben(zeile);
        return;
    }
    const bool gepostet = wartendeAdresszeile().has_value();
    wartendeAdresszeile() = zeile;
    if (!gepostet)
        QCoreApplication::postEvent(&AdressdateiNachDemZeichnen::instanz(),
                                    new QEvent(AdressdateiNachDemZeichnen::art()), Qt::LowEventPriority - 1);
}

} // namespace kv
