/*
 * Supplies the default actions behind the plan's commands as one shared table of callable members.
 * PlanFenster builds the table on its first call and hands out a reference, so a member replaced
 * by a caller stays replaced for later calls. Many defaults only show a small modal message
 * through Platzhalterfenster; others start programs, open documents or prepare shared document
 * data. Some also read or write program-wide state, so what a caller sets beforehand matters.
 */
#include "common/Planfenster.h"

#include "common/Programm.h"
#include "common/RechnungsKopf.h"
#include "common/Zusatzposten.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Shell.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QFileInfo>
#include <QLabel>
#include <QVBoxLayout>

namespace kv {

void Platzhalterfenster(const QString& Name, const QString& Titel, const QString& Text)
{
    // The dialog lives on the stack and owns its layout, label and buttons as children, so they
    // are destroyed with it when the function returns.
    QDialog d;
    d.setObjectName(Name);
    d.setWindowTitle(Titel);
    auto* layout = new QVBoxLayout(&d);
    auto* text = new QLabel(Text, &d);
    // The fixed object name lets the label be found from outside with findChild.
    text->setObjectName(QStringLiteral("lblText"));
    layout->addWidget(text);
    auto* knoepfe = new QDialogButtonBox(QDialogButtonBox::Ok, &d);
    QObject::connect(knoepfe, &QDialogButtonBox::accepted, &d, &QDialog::accept);
    layout->addWidget(knoepfe);
    ShowModal(d);
}

std::vector<AbrechnenAufruf>& AbrechnenAufrufe()
{
    // Grows by one entry with each call of the default Abrechnen action; nothing here empties it.
    static std::vector<AbrechnenAufruf> liste;
    return liste;
}

Planfenster& PlanFenster()
{
    // The lambda runs only once, at the first call, so the defaults are never put back over
    // members set later.
    static Planfenster f = [] {
        Planfenster s;
        s.AdressSuche = [](const QString& wort) {
            Platzhalterfenster(QStringLiteral("frmAdrSuchen"), QStringLiteral("Schnellsuche Adressen"),
                               QStringLiteral("Suche nach: ") + wort);
        };
        s.Reservierung = [](const ReservierungsAufruf& a) {
            Platzhalterfenster(QStringLiteral("frmReservierung"), QStringLiteral("Reservierung"),
                               QStringLiteral("Reservierung %1").arg(a.lnIdBelegung));
        };
        s.Saisonzeiten = [] {
            Platzhalterfenster(QStringLiteral("frmSaison"), QStringLiteral("Saisonzeiten"),
                               QStringLiteral("Festlegung der Saisonzeiten"));
        };
        s.ZahlungAdr = [](const ZahlungAdrAufruf& a) {
            Platzhalterfenster(QStringLiteral("frmZahlungAdr"), QStringLiteral("Adressübersicht"),
                               QStringLiteral("Konto der Adresse %1, ab Reservierung %2").arg(a.IDAdresse).arg(a.IDBelegung));
        };
        // The reservation list comes from Prog() at the moment of the call, not from the argument,
        // so it must be set before. A missing part-payment reservation shows as 0.
        s.Zahlung = [](const ZahlungAufruf& a) {
            Platzhalterfenster(QStringLiteral("frmZahlung"), QStringLiteral("Zahlungen und Rechnungen"),
                               QStringLiteral("Zahlungen der Reservierungen %1, Zimmer der Reservierung %2")
                                   .arg(Prog().ZahlungBelegungsListe)
                                   .arg(a.IDBelegungbeiTeilzahlung.value_or(0)));
        };
        s.ProgrammVorhanden = [](const QString& name) { return programPresent(name); };
        s.Feiertage = [] {
            Platzhalterfenster(QStringLiteral("frmFeiertag"), QStringLiteral("Feiertage"),
                               QStringLiteral("Festlegung der Feiertage"));
        };
        s.Suchen = [] {
            Platzhalterfenster(QStringLiteral("frmSuchen"), QStringLiteral("Reservierungen"),
                               QStringLiteral("Daten suchen, Listen erstellen"));
        };
        s.Datensicherung = [] {
            Platzhalterfenster(QStringLiteral("frmDatensicherung"), QStringLiteral("Datensicherung"),
                               QStringLiteral("Datensicherung und Wiederherstellung"));
        };
        s.Rechnung = [](qint32 id, bool angebot) {
            // The shared invoice header is filled before the modal dialog opens, so code running
            // while it is open already sees the reservation and whether this is an offer.
            RechnungsKopf& kopf = Rechnungskopf();
            kopf.Ist_Angebot = angebot;
            kopf.txtIDBelegung = QString::number(id);
            Platzhalterfenster(QStringLiteral("frmRechnungPo"), angebot ? QStringLiteral("Angebot") : QStringLiteral("Rechnung"),
                               QStringLiteral("Rechnung zur Reservierung %1").arg(id));
        };
        s.Abrechnen = [](const AbrechnenAufruf& a) {
            // Recorded before the dialog is shown, so the entry exists even while the window is
            // still open.
            AbrechnenAufrufe().push_back(a);
            Platzhalterfenster(QStringLiteral("frmAbrechnen"), QStringLiteral("Abrechnen"),
                               QStringLiteral("Beleg %1 abrechnen").arg(a.idRechnung));
        };
        s.BeNummer = [] {
            Platzhalterfenster(QStringLiteral("frmBeNummer"), QStringLiteral("Reservierungsnummern"),
                               QStringLiteral("Einstellungen der Reservierungsnummern"));
        };
        s.Renummer = [] {
            Platzhalterfenster(QStringLiteral("frmRenummer"), QStringLiteral("Einstellungen"),
                               QStringLiteral("Hier folgen die Einstellungen für Belegnummern und Druck."));
        };
        s.ProgrammStarten = [](const QString& programm, const QStringList& argumente, const QString& titel) {
            // Checking the file first separates a program that is not there (Fehlt) from one that
            // is there but does not start (Fehler).
            if (!QFileInfo(programPath(programm)).isFile())
                return Programmstart::Fehlt;
            // Without a title the program is started directly; with one, the start goes through
            // Companions under that title. Both give a process number, and 0 means the start
            // failed.
            const qint64 pid = titel.isEmpty() ? StartProgram(programm, argumente)
                                               : Companions::instance().start(titel, programm, argumente);
            return pid != 0 ? Programmstart::Gestartet : Programmstart::Fehler;
        };
        s.DokumentOeffnen = [](const QString& pfad) { return OpenDocument(pfad); };
        // Opens no window: it only prepares the shared extra items of the document.
        s.Rechnungsposten = [](const RechnungspostenAufruf& a) {
            Zusatzposten& z = DokumentGlobal().Posten;
            // Clearing has to come first, since it would otherwise act on the name and print count
            // set below.
            ZusatzpostenLeeren(z);
            z.GastName = a.Vorname + u' ' + a.Gastname;
            z.AnzahlAusdruck = a.Druckanzahl;
            // A price text that is no German number counts as 0.0 rather than stopping the call;
            // "120,50" goes in as 120.5.
            ZusatzpostenSummen(z, parseGermanNumber(a.Preis).value_or(0.0), a.MwStSatz);
            // Clears the cancel mark, so one left from an earlier call does not carry over into
            // this one.
            DokumentGlobal().ZusatzpostenAbbruch = false;
        };
        return s;
    }();
    return f;
}

} // namespace kv
