/*
 * Opens a stored document for a menu click and, on the set-up path, turns a chain of questions
 * into one stored menu entry. Both paths meet in clsPfade: setting up writes the path, name and
 * export flag there, and opening reads path and flag back by entry number. Opening itself is left
 * to the DokumentOeffnen hook of PlanFenster(), so whoever calls this code must have set that hook
 * for a file to appear.
 */
#include "invoices/WeitereDokumente.h"

#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Verknuepfung.h"
#include "common/WordHilfen.h"
#include "invoices/clsADresse.h"
#include "platform/Busy.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QDir>
#include <QFileInfo>
#include <cmath>

namespace kv {

// "2.5" passes the range test but differs from its floor 2, so it gives 0. The range is tested in
// negated form so that a value that compares with nothing (NaN) is refused too.
int DokumentEintrag(const QString& Antwort)
{
    const double n = Val(Antwort);
    if (!(n >= 1 && n <= 5) || n != std::floor(n))
        return 0;
    return int(n);
}

void WeiteresDokumentOeffnen(const clsPfade& Pfade, int k, const std::function<qint32()>& Adresse)
{
    // k goes into both lists unshifted, so the caller passes it with its menu's offset already
    // added.
    const std::size_t i = std::size_t(k);
    const QString pfad = Pfade.Dokumentpfade.at(i);
    if (Pfade.MenueExport.at(i) == QLatin1String("Ja")) {
        const qint32 id = Adresse();
        // The export gets its own copy and the success message names that copy; the file opened
        // below is still pfad, whatever the export does to its argument.
        QString datei = pfad;
        clsADresse a;
        if (a.Adress_Export(id, datei).isEmpty())
            MsgBox(QStringLiteral("Datenexport gescheitert"), MsgButtons::OK);
        else
            MsgBox(QStringLiteral("Adressdaten wurden exportiert nach ") + QDir::toNativeSeparators(datei) + u'.',
                   MsgButtons::OK);
    }
    DoEvents();
    // The order of the tests matters: an empty path never reaches the hook, and a hook that is not
    // set counts as a failed opening instead of being called.
    if (pfad.isEmpty() || !PlanFenster().DokumentOeffnen || !PlanFenster().DokumentOeffnen(pfad))
        // A document that is there but finds no program to show it is named
        // with its place; a path that leads nowhere is to be set up anew.
        MsgBox(!pfad.isEmpty() && QFileInfo(pfad).isFile()
                   ? DokumentNichtAngezeigtText(pfad)
                   : QStringLiteral("Die gewünschte Datei konnte nicht geöffnet werden. Bitte richten Sie den Pfad "
                                    "neu ein."),
               MsgButtons::OK | MsgIcon::Exclamation, Prog().Programmtitel);
}

bool WeiteresDokumentEinrichten(clsPfade& Pfade, int Versatz)
{
    const QString antwort = InputBox(
        QStringLiteral("Für welchen Eintrag möchten Sie den Pfad festlegen. Wählen Sie 1 für den ersten "
                       "Eintrag, 2 für  den zweiten Eintrag usw."),
        QStringLiteral("Weitere Dokumente öffnen"), QStringLiteral("1"));
    const int eintrag = DokumentEintrag(antwort);
    // This and the later early returns all lie before Pfadsetzen, so a set-up that is broken off
    // leaves the old entry as it was.
    if (eintrag == 0)
        return false;
    const QString name = InputBox(QStringLiteral("Geben Sie einem Namen für den Menüeintrag an."),
                                  QStringLiteral("Menüeintrag Namen vergeben"));
    if (name.isEmpty())
        return false;
    MsgBox(QStringLiteral("Wählen Sie im folgenden Dialog bitte die Datei aus, die geöffnet werden soll."),
           MsgButtons::OK, QStringLiteral("Datei festlegen"));
    FileDialogRequest anfrage;
    anfrage.folder = programFolder();
    // No filter: any file the desktop opens, with or without an extension.
    const std::optional<QString> datei = FileOpenDialog(anfrage);
    if (!datei || datei->isEmpty())
        return false;
    const QString flag = MsgBox(QStringLiteral("Möchten Sie vor dem Aufruf der Datei die Daten der aktuellen "
                                               "Adresse exportieren?"),
                                MsgButtons::YesNo, QStringLiteral("Seriendruck vorbereiten"))
                                 == MsgResult::Yes
                             ? QStringLiteral("Ja")
                             : QStringLiteral("Nein");
    // Answer 2 with a Versatz of 5 is stored as entry 7. The path is kept with forward slashes;
    // the export message turns them back into the desktop's form.
    Pfade.Pfadsetzen(eintrag + Versatz, name, QDir::fromNativeSeparators(*datei), flag);
    return true;
}

} // namespace kv
