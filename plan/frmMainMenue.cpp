// The main window's menu bar and the handlers of its items.
#include "plan/frmMain.h"

#include "common/Beispieldaten.h"
#include "common/Fensterdienste.h"
#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "common/WordHilfen.h"
#include "common/frmMaskeAufbauen.h"
#include "invoices/clsRechnung.h"
#include "plan/Hauptmenue.h"
#include "common/Planfenster.h"
#include "plan/Reorganisation.h"
#include "plan/Reservierungsstatus.h"
#include "plan/frmAdresse.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/Shell.h"

#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <limits>

namespace kv {

namespace {

// The instance number as plain text, the form in which Listwerk, Tabwandel and the default call of
// Webkurier receive it. mnuAuswert_Click puts "Instanz:" in front.
QString Instanztext()
{
    return QString::number(Prog().Instanz);
}

// Takes a bare file name and puts the slash in between itself. The result keeps forward slashes
// for Qt's file classes; mnuHandbuch_Click converts it to native separators only where the user
// gets to read it.
QString ImProgrammordner(const QString& datei)
{
    return appPath() + QLatin1Char('/') + datei;
}

// Every program start in this menu goes through here to the ProgrammStarten hook. With no hook set
// the answer is Fehler, not Fehlt, so the callers report a failed start and do not offer an add-on
// module or search for a file.
Programmstart Starten(const QString& programm, const QStringList& argumente, const QString& titel = QString())
{
    const auto& starten = PlanFenster().ProgrammStarten;
    return starten ? starten(programm, argumente, titel) : Programmstart::Fehler;
}

// Name of the setting that holds the call of the Internet program. MnuInternetUeT_Click reads and
// writes it and InternetProgrammSuchen overwrites it, so both must use the same name for a program
// found by hand to be started on the next click.
const QString InternetWert = QStringLiteral("Internet");

} // namespace

// Builds the bar in two passes: first all menus and items, then the connections, because connect
// needs actions that already exist. The window is the context object of each connection, so none
// of them outlives it. The lambdas look up their hook at the click, not here, so a hook may still
// be set or exchanged after the menu is built.
void frmMain::MenuesAnlegen()
{
    QMenuBar* leiste = menuBar();
    // The object name is read as UTF-8 because "MnuInternetÜT" holds an umlaut; read as Latin-1,
    // the Ü would turn into two wrong characters. The menu names below are plain ASCII, for which
    // Latin-1 is enough.
    auto eintrag = [](QMenu* menu, const char* name, const QString& text) {
        QAction* a = menu->addAction(text);
        a->setObjectName(QString::fromUtf8(name));
        return a;
    };
    // The menu bar owns the menus it creates, and each menu owns its actions. The members only
    // point to them and must not delete them.
    auto menue = [leiste](const char* name, const QString& text) {
        QMenu* m = leiste->addMenu(text);
        m->setObjectName(QString::fromLatin1(name));
        return m;
    };
    mnuDatei = menue("mnuDatei", QStringLiteral("&Datei"));
    mnuDateiParameter = eintrag(mnuDatei, "mnuDateiParameter", QStringLiteral("Eins&tellungen"));
    mnuSaisonzeiten = eintrag(mnuDatei, "mnuSaisonzeiten", QStringLiteral("Saison&zeiten festlegen"));
    mnuBeispiedaten = eintrag(mnuDatei, "mnuBeispiedaten", QStringLiteral("&Beispieldaten anzeigen"));
    mnuBeispiedaten->setCheckable(true);
    mnuDatei->addSeparator();
    mnuDateiDrucken = eintrag(mnuDatei, "mnuDateiDrucken", QStringLiteral("Kalvora &drucken"));
    mnuDatei->addSeparator();
    mnuDatenbank = eintrag(mnuDatei, "mnuDatenbank", QStringLiteral("D&atenbankpfad einstellen"));
    mnuSicherPfad = eintrag(mnuDatei, "mnuSicherPfad", QStringLiteral("&Datensicherung"));
    mnuDatei->addSeparator();
    mnuFeiertage = eintrag(mnuDatei, "mnuFeiertage", QStringLiteral("&Feiertage"));
    // Alt+F4 is only part of the caption; no shortcut is set on this action.
    mnuDateiBeenden = eintrag(mnuDatei, "mnuDateiBeenden", QStringLiteral("Be&enden   Alt+F4"));

    mnuBearbeiten = menue("mnuBearbeiten", QStringLiteral("&Bearbeiten"));
    mnuBearbeitenReservierung = eintrag(mnuBearbeiten, "mnuBearbeitenReservierung", QStringLiteral("Neue &Reservierung"));
    mnuDatenAB = eintrag(mnuBearbeiten, "mnuDatenAB", QStringLiteral("&Daten anzeigen ab:"));
    mnuBearbeiten->addSeparator();
    mnuDateiReorganisation = eintrag(mnuBearbeiten, "mnuDateiReorganisation", QStringLiteral("Re&organisation"));
    mnuAufbereiten = eintrag(mnuBearbeiten, "mnuAufbereiten", QStringLiteral("Daten &aufbereiten"));
    mnuBearbeiten->addSeparator();
    mnuDBUpdate = eintrag(mnuBearbeiten, "mnuDBUpdate", QStringLiteral("Datenbank &Update"));

    mnuInternet = menue("mnuInternet", QStringLiteral("Inter&net "));
    MnuInternetUeT = eintrag(mnuInternet, "MnuInternetÜT", QStringLiteral("Internet - &Auftritt"));

    mnuExtras = menue("mnuExtras", QStringLiteral("E&xtras"));
    mnuAdress = eintrag(mnuExtras, "mnuAdress", QStringLiteral("&Adressverwaltung"));
    mnuExtras->addSeparator();
    mnuAuswert = eintrag(mnuExtras, "mnuAuswert", QStringLiteral("&Statistik"));
    mnuDatenexport = eintrag(mnuExtras, "mnuDatenexport", QStringLiteral("&Datenexport"));
    mnuDatenimport = eintrag(mnuExtras, "mnuDatenimport", QStringLiteral("Da&tenimport"));

    mnuDaten = menue("mnuDaten", QStringLiteral("Datenübersicht"));
    mnuSuchen = eintrag(mnuDaten, "mnuSuchen", QStringLiteral("Daten &suchen, Listen erstellen"));
    mnuSuchen->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuSchnellsuche = eintrag(mnuDaten, "mnuSchnellsuche", QStringLiteral("Schnellsuche A&dressen"));
    mnuSchnellsuche->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    mnuDaten->addSeparator();
    mnurechnungsNummern = eintrag(mnuDaten, "mnurechnungsNummern", QStringLiteral("Suche nach &Rechnungsnummern"));
    mnuAbreiseSuche = eintrag(mnuDaten, "mnuAbreiseSuche", QStringLiteral("Suche nach &Abreisedatum"));
    mnuDaten->addSeparator();
    mnuLetzte = eintrag(mnuDaten, "mnuLetzte", QStringLiteral("Zuletzt geöffnete Reservierung"));

    mnuHilfe = menue("mnuHilfe", QStringLiteral("&Info"));
    mnuHandbuch = eintrag(mnuHilfe, "mnuHandbuch", QStringLiteral("H&andbuch"));
    mnuInternetHilfe = eintrag(mnuHilfe, "mnuInternetHilfe", QStringLiteral("Erste &Schritte für den Internet - Auftritt"));
    mnuHilfe->addSeparator();
    mnuKalvora = eintrag(mnuHilfe, "mnuKalvora", QStringLiteral("&Kalvora"));

    connect(mnuDateiParameter, &QAction::triggered, this, &frmMain::mnuDateiParameter_Click);
    connect(mnuSaisonzeiten, &QAction::triggered, this, [] { rufe(PlanFenster().Saisonzeiten); });
    connect(mnuBeispiedaten, &QAction::triggered, this, &frmMain::mnuBeispiedaten_Click);
    connect(mnuDateiDrucken, &QAction::triggered, this, &frmMain::mnuDateiDrucken_Click);
    connect(mnuDatenbank, &QAction::triggered, this, &frmMain::mnuDatenbank_Click);
    connect(mnuSicherPfad, &QAction::triggered, this, &frmMain::mnuSicherPfad_Click);
    connect(mnuFeiertage, &QAction::triggered, this, [] { rufe(PlanFenster().Feiertage); });
    // Ending from the menu takes the same way as the close button, so both pass through close()
    // and whatever the window does on closing.
    connect(mnuDateiBeenden, &QAction::triggered, this, &frmMain::cmdSchliessen_Click);
    connect(mnuBearbeitenReservierung, &QAction::triggered, this, &frmMain::cmdReservierung_Click);
    connect(mnuDatenAB, &QAction::triggered, this, &frmMain::subAnfangsdatumEingeben);
    connect(mnuDateiReorganisation, &QAction::triggered, this, [] { Reorganisation(); });
    connect(mnuAufbereiten, &QAction::triggered, this, &frmMain::mnuAufbereiten_Click);
    connect(mnuDBUpdate, &QAction::triggered, this, &frmMain::mnuDBUpdate_Click);
    connect(MnuInternetUeT, &QAction::triggered, this, &frmMain::MnuInternetUeT_Click);
    connect(mnuAdress, &QAction::triggered, this, &frmMain::mnuAdress_Click);
    connect(mnuAuswert, &QAction::triggered, this, &frmMain::mnuAuswert_Click);
    connect(mnuDatenexport, &QAction::triggered, this, &frmMain::mnuDatenexport_Click);
    connect(mnuDatenimport, &QAction::triggered, this, &frmMain::mnuDatenimport_Click);
    connect(mnuSuchen, &QAction::triggered, this, &frmMain::mnuSuchen_Click);
    connect(mnuSchnellsuche, &QAction::triggered, this, &frmMain::mnuSchnellsuche_Click);
    connect(mnurechnungsNummern, &QAction::triggered, this, &frmMain::mnurechnungsNummern_Click);
    connect(mnuAbreiseSuche, &QAction::triggered, this, [] { AbreiseSuche(); });
    connect(mnuLetzte, &QAction::triggered, this, &frmMain::mnuLetzte_Click);
    connect(mnuHandbuch, &QAction::triggered, this, &frmMain::mnuHandbuch_Click);
    connect(mnuInternetHilfe, &QAction::triggered, this, &frmMain::mnuInternetHilfe_Click);
    connect(mnuKalvora, &QAction::triggered, this, &frmMain::mnuKalvora_Click);
}

// ---------------------------------------------------------------------------
// Rebuilding the window

void frmMain::Neuladen()
{
    // Asks for a new main window. The flag is set first and in either case; if a build is already
    // running, it is all that happens, so that Laden is not entered a second time from within
    // itself.
    Programmzustand& P = Prog();
    P.HauptfensterNeuLaden = true;
    if (!P.MaskeImAufbau)
        frmMaskeAufbauen::Laden();
}

// Switches the sample data on or off and has the window built anew in both directions, since
// either way the plan has other data to show.
void frmMain::mnuBeispiedaten_Click()
{
    try {
        Programmzustand& P = Prog();
        P.Beispielmodus = !P.Beispielmodus;
        // Qt has already flipped the check mark when the click arrives here. Setting it from
        // Beispielmodus makes the program state decide, should the two ever differ; setChecked
        // does not emit triggered, so the handler is not called again.
        mnuBeispiedaten->setChecked(P.Beispielmodus);
        // Needed only when switching on: the sample data are given today's date as their
        // reference. Switching off leaves them as they are.
        if (P.Beispielmodus)
            BeispieldatenVerschieben(Heute());
        P.BeispieldatenAnbieten = true;
        Neuladen();
    } catch (const std::exception& e) {
        // An error that arrives after the window has been unloaded is dropped, because there is no
        // longer a window here to report it from. The two handlers below keep to the same rule.
        if (!m_entladen)
            FehlerMelden(e);
    }
}

// Warns first, then shows the settings dialog and rebuilds the window unless the dialog was
// cancelled. The dialog hands back its result through the program-wide ParameterErgebnis, which is
// read straight after the call, so the dialog has to be closed by the time the hook returns.
void frmMain::mnuDateiParameter_Click()
{
    Programmzustand& P = Prog();
    try {
        if (MsgBox(QStringLiteral("Wenn die Standardeinstellungen geändert werden, muss das Programm ")
                       + P.Programmtitel
                       + QStringLiteral(" auf allen Computern im Netzwerkbetrieb neu gestartet werden."),
                   MsgButtons::OKCancel | MsgIcon::Exclamation)
            != MsgResult::OK)
            return;
        // The plan is scrolled to its first room before the dialog opens, but only once the user
        // has confirmed; a refused warning leaves the position alone.
        cmdErster_Click();
        rufe(Fenster().ParameterDialogZeigen);
        setBusyPointer(false);
        // Cancelled (1): the window stays as it is.
        const bool neuAufbauen = P.ParameterErgebnis != 1;
        // The result is copied and cleared before the rebuild, and cleared again in the error
        // branch. A 1 left over from a cancelled dialog would otherwise suppress the rebuild the
        // next time, if the dialog then set no result of its own.
        P.ParameterErgebnis = 0;
        // The window can have been unloaded while the dialog was open, so m_entladen is asked
        // after the call and not before it.
        if (neuAufbauen && !m_entladen)
            Neuladen();
    } catch (const std::exception& e) {
        P.ParameterErgebnis = 0;
        if (!m_entladen)
            FehlerMelden(e);
    }
}

// Opens the backup window and learns through ProgNeuStarten whether the plan has to be rebuilt
// afterwards.
void frmMain::mnuSicherPfad_Click()
{
    Programmzustand& P = Prog();
    try {
        rufe(PlanFenster().Datensicherung);
        setBusyPointer(false);
        // After a restore the window is built anew on the restored data.
        const bool neuAufbauen = P.ProgNeuStarten;
        // Cleared before Neuladen and also after an error. If it stayed set, the next visit to the
        // backup window would rebuild the plan although nothing had been restored.
        P.ProgNeuStarten = false;
        if (neuAufbauen && !m_entladen)
            Neuladen();
    } catch (const std::exception& e) {
        P.ProgNeuStarten = false;
        if (!m_entladen)
            FehlerMelden(e);
    }
}

void frmMain::mnuAufbereiten_Click()
{
    try {
        rufe(PlanFenster().DatenAufbereiten);
    } catch (...) {
        // the clean-up reports its own failures
    }
}

void frmMain::mnuDatenbank_Click()
{
    rufe(Fenster().DatenbankDialogZeigen);
}

// ---------------------------------------------------------------------------
// Program starts

bool frmMain::ProgrammStarten(const char* Programm, const QStringList& Argumente)
{
    // Starts a program and tells the user about a failure itself, so callers need no message of
    // their own. The result matters to mnuDBUpdate_Click, which ends Kalvora only after true.
    const QString name = QString::fromLatin1(Programm);
    switch (Starten(name, Argumente)) {
    case Programmstart::Gestartet:
        return true;
    case Programmstart::Fehlt:
        FehlerMelden(QStringLiteral("Die Datei '%1' wurde nicht gefunden.").arg(name));
        return false;
    case Programmstart::Fehler:
        // Leaves the switch for the general message below it, while a missing file has had its own
        // message above.
        break;
    }
    FehlerMelden(QStringLiteral("Das Programm '%1' konnte nicht gestartet werden.").arg(name));
    return false;
}

// Word is asked for before the start, so that the user reads the reason here and Listwerk is not
// started in vain.
void frmMain::mnuDateiDrucken_Click()
{
    try {
        if (!WordVorhanden()) {
            MsgBox(KeinWordMeldung(), MsgButtons::OK);
            setBusyPointer(false);
            return;
        }
        ProgrammStarten(programs::Listwerk, {Instanztext()});
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Starts the statistics program through Starten and not through ProgrammStarten, because a missing
// file has another meaning here: it stands for an add-on that is not installed and gets a notice
// in place of an error.
void frmMain::mnuAuswert_Click()
{
    try {
        // An offer left for handling by hand keeps the statistics closed.
        if (AngeboteBereinigen(Heute()))
            return;
        const QString name = QString::fromLatin1(programs::Zaehlwerk);
        // The argument carries a prefix: for instance 2 it reads "Instanz:2", where Listwerk and
        // Tabwandel get just "2". The forms are not interchangeable.
        switch (Starten(name, {QStringLiteral("Instanz:") + Instanztext()})) {
        case Programmstart::Gestartet:
            break;
        case Programmstart::Fehlt:
            MsgBox(QStringLiteral("Die Auswertung für das statistische Landesamt ist als Zusatzmodul erhältlich."),
                   MsgIcon::Exclamation, QStringLiteral("Zusatzmodule"));
            break;
        case Programmstart::Fehler:
            FehlerMelden(QStringLiteral("Das Programm '%1' konnte nicht gestartet werden.").arg(name));
            break;
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// The export, like the import below, is started without arguments and so is not told the instance
// number. The result can be ignored, as ProgrammStarten has already reported a failure.
void frmMain::mnuDatenexport_Click()
{
    ProgrammStarten(programs::Auslagerer, {});
}

void frmMain::mnuDatenimport_Click()
{
    ProgrammStarten(programs::Einleser, {});
}

void frmMain::mnuAdress_Click()
{
    try {
        const QString name = QString::fromLatin1(programs::Kontaktor);
        const auto& vorhanden = PlanFenster().ProgrammVorhanden;
        // Starts out as Fehlt, so a missing hook and a program that is not there both lead to the
        // add-on notice without a start being tried. Only a program reported as present can
        // replace this value.
        Programmstart ergebnis = Programmstart::Fehlt;
        // Registered under its window title, so that the reservation editor's
        // start of the program closes this copy first.
        if (vorhanden && vorhanden(name))
            ergebnis = Starten(name, {}, QStringLiteral("Adressverwaltung"));
        // Fehlt can also come from the start itself, if the file has gone since the check; it gets
        // the same notice.
        if (ergebnis == Programmstart::Fehlt)
            MsgBox(QStringLiteral("Die Adressverwaltung ist als Zusatzmodul erhältlich."), MsgButtons::OK);
        else if (ergebnis == Programmstart::Fehler)
            FehlerMelden(QStringLiteral("Die Adressverwaltung konnte nicht gestartet werden."));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Asks for consent, starts the update tool and then ends Kalvora. Kalvora stays open if the user
// declines or the tool does not start.
void frmMain::mnuDBUpdate_Click()
{
    try {
        setBusyPointer(true);
        // Lets waiting events, repaints among them, be handled before the question holds up the
        // handler.
        DoEvents();
        if (MsgBox(QStringLiteral("Damit das Datenbankupdate ausgeführt werden kann, muss der Kalvora geschlossen "
                                  "werden. Der Kalvora muss ebenfalls auf alen Computern im Netzwerk geschlossen "
                                  "werden. Möchten Sie den Vorgang fortsetzen?"),
                   MsgButtons::OKCancel)
            != MsgResult::OK) {
            setBusyPointer(false);
            return;
        }
        // The program must not be ended on the strength of the confirmation alone: if the tool
        // failed to start, the user would be left with neither program running.
        const bool gestartet = ProgrammStarten(programs::Tabwandel, {Instanztext()});
        setBusyPointer(false);
        // The update tool needs the files to itself: the program ends at
        // once, without the backup question.
        if (gestartet)
            subAnwendungBeenden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        setBusyPointer(false);
    }
}

// Starts the Internet program from a stored command line. With nothing stored, a default is built
// and saved; if the file is missing, the user may look for it, and the start is tried once more
// with what was found.
void frmMain::MnuInternetUeT_Click()
{
    const QString app = QString::fromLatin1(kSettingsApp);
    const QString abschnitt = QString::fromLatin1(kStartupSection);
    try {
        QString InternetAufruf = GetSetting(app, abschnitt, InternetWert);
        if (InternetAufruf.isEmpty()) {
            // The default is the native path of Webkurier, a blank and the instance number, so it
            // ends in " 1" for instance 1. It is saved before the first start, so the setting
            // exists even if that start fails.
            InternetAufruf = QDir::toNativeSeparators(programPath(QString::fromLatin1(programs::Webkurier)))
                             + QLatin1Char(' ') + Instanztext();
            SaveSetting(app, abschnitt, InternetWert, InternetAufruf);
        }
        // The stored text is one string with program and arguments, while Starten wants them
        // apart. The splitter is given a test for existing files, with which it can check a
        // possible path against the disk. Both attempts use this lambda and so split the text
        // alike.
        const auto starten = [](const QString& aufruf) {
            const Programmaufruf a =
                InternetAufrufZerlegen(aufruf, [](const QString& pfad) { return QFileInfo(pfad).isFile(); });
            return Starten(a.Programm, a.Argumente);
        };
        Programmstart ergebnis = starten(InternetAufruf);
        // Only a missing file leads to the search. A program that is there but does not start goes
        // straight to the message below, since choosing a file would not help.
        if (ergebnis == Programmstart::Fehlt) {
            InternetAufruf = InternetProgrammSuchen();
            // Empty means the user did not choose a file. InternetProgrammSuchen has shown its own
            // message where one is due, so nothing is added here.
            if (InternetAufruf.isEmpty())
                return;
            ergebnis = starten(InternetAufruf);
        }
        // Also catches a second Fehlt: there is one retry and no loop, so a wrong choice ends
        // here.
        if (ergebnis != Programmstart::Gestartet)
            MsgBox(QStringLiteral("Die Internetanwendung konnte nicht gestartet werden."), MsgIcon::Exclamation,
                   Prog().Programmtitel);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

// Asks whether to search, lets the user pick the file and stores the choice. Returns the native
// path, or an empty string if there is none. The answer No is followed by a message that the start
// failed, while Cancel and closing the file dialog end silently.
QString frmMain::InternetProgrammSuchen()
{
    const QString titel = QStringLiteral("Webkurier.exe suchen");
    const MsgResult antwort =
        MsgBox(QStringLiteral("Die Datei 'Webkurier.exe' konnte nicht gefunden werden. Möchten Sie selber nach "
                              "ihr suchen?"),
               MsgButtons::YesNoCancel, titel);
    if (antwort == MsgResult::No) {
        MsgBox(QStringLiteral("Die Internetanwendung konnte nicht gestartet werden."), MsgIcon::Exclamation, titel);
        return QString();
    }
    if (antwort != MsgResult::Yes)
        return QString();
    FileDialogRequest frage;
    frage.title = titel;
    frage.filter = QStringLiteral("Webkurier (Webkurier)|Webkurier");
    frage.folder = executableFolder();
    const std::optional<QString> datei = FileOpenDialog(frage);
    // A cancelled dialog and an empty path count as the same, so that an empty string never
    // overwrites the stored call.
    if (!datei || datei->isEmpty())
        return QString();
    const QString aufruf = QDir::toNativeSeparators(*datei);
    // Replaces the call that led nowhere, and does so before the new one has been tried. The next
    // click begins with this path.
    SaveSetting(QString::fromLatin1(kSettingsApp), QString::fromLatin1(kStartupSection), InternetWert, aufruf);
    return aufruf;
}

// ---------------------------------------------------------------------------
// Windows of other parts

void frmMain::mnuSuchen_Click()
{
    try {
        setBusyPointer(true);
        rufe(PlanFenster().Suchen);
        setBusyPointer(false);
    } catch (const std::exception& e) {
        // The pointer is set back before the error is reported, so that the message does not
        // appear under a busy pointer.
        setBusyPointer(false);
        FehlerMelden(e);
    }
}

void frmMain::mnurechnungsNummern_Click()
{
    try {
        // Looks up an invoice number and opens the invoice editor for the reservation it belongs
        // to. The loop repeats only after input that is not a number and a Yes to the question; an
        // unknown number ends it after one message.
        setBusyPointer(true);
        for (;;) {
            const QString antwort = InputBox(QStringLiteral("Bitte geben Sie die laufende Rechnungsnummer an?"),
                                             QStringLiteral("Rechnungen suchen"));
            // Cancelling and confirming an empty field both arrive as empty text and end the
            // search without a message.
            if (antwort.isEmpty())
                break;
            const std::optional<qint64> nummer = RechnungsnummerLesen(antwort);
            if (!nummer) {
                if (MsgBox(QStringLiteral("Bitte geben Sie nur Ziffern ein. Möchten Sie die Eingabe wiederholen?"),
                           MsgButtons::YesNo | MsgIcon::Exclamation)
                    == MsgResult::Yes)
                    continue;
                break;
            }
            const Programmzustand& P = Prog();
            // The search runs on an invoice object of its own, made from the global one where that
            // exists and fresh otherwise.
            clsRechnung rechnung = P.RechnungGlobal ? clsRechnung(*P.RechnungGlobal) : clsRechnung();
            // The number is read with 64 bits, but the search takes 32. Anything above 2147483647
            // is treated as not found, because the cast would change it: 4294967297 would become 1
            // and bring up somebody else's invoice.
            const qint32 id = *nummer <= std::numeric_limits<qint32>::max()
                                  ? rechnung.IDBelegungFindenVOnReZaehler(qint32(*nummer))
                                  : 0;
            // 0 stands for no match. Any other value is the reservation's id, not the invoice
            // number, and that is what subRechnungOeffnen expects.
            if (id != 0) {
                setBusyPointer(false);
                subRechnungOeffnen(id);
            } else {
                MsgBox(QStringLiteral("Diese Rechnungsnummer existiert nicht."), MsgButtons::OK);
            }
            break;
        }
        setBusyPointer(false);
    } catch (const std::exception& e) {
        setBusyPointer(false);
        FehlerMelden(e);
    }
}

void frmMain::mnuLetzte_Click()
{
    // Opens the last reservation again. The final true asks for the short update of the plan in
    // place of a full redraw.
    NachSchrittNeuZeichnen([] {
        Programmzustand& P = Prog();
        // 0 means that none has been opened yet. Returning false tells NachSchrittNeuZeichnen that
        // nothing changed, so the plan is left alone.
        if (P.LetzteBelegungID == 0) {
            MsgBox(QStringLiteral("Es wurde noch keine Reservierung geöffnet."), MsgButtons::OK);
            return false;
        }
        // NeueReservierung is program-wide and may still be set from an earlier call; it has to be
        // cleared before the editor opens on an existing reservation.
        P.NeueReservierung = false;
        ReservierungsAufruf a;
        a.lnIdBelegung = P.LetzteBelegungID;
        rufe(PlanFenster().Reservierung, a);
        return true;
    }, true);
}

// ---------------------------------------------------------------------------
// Help

void frmMain::mnuHandbuch_Click()
{
    try {
        const QString handbuch = ImProgrammordner(QStringLiteral("KVHandbuch.pdf"));
        // Checked before opening, so that a missing manual and a missing PDF viewer get different
        // messages.
        if (!QFileInfo(handbuch).isFile()) {
            MsgBox(QStringLiteral("Die Datei 'KVHandbuch.pdf' wurde nicht gefunden."),
                   MsgButtons::OK | MsgIcon::Exclamation);
            return;
        }
        const auto& oeffnen = PlanFenster().DokumentOeffnen;
        // A missing hook and a failed opening end in the same message. It names the full path, so
        // that the user can open the manual by hand.
        if (!oeffnen || !oeffnen(handbuch))
            MsgBox(QStringLiteral("Das Handbuch benötigt ein Programm zum Anzeigen von PDF-Dateien. Es liegt unter %1.")
                       .arg(QDir::toNativeSeparators(handbuch)),
                   MsgButtons::OK | MsgIcon::Exclamation);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::mnuInternetHilfe_Click()
{
    try {
        rufe(PlanFenster().DokumentOeffnen, ImProgrammordner(QStringLiteral("index.html")));
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmMain::mnuKalvora_Click()
{
    frmAdresse::Zeigen(this);
}

} // namespace kv
