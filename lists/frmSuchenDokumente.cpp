// The reservation list window's menu "&Weitere Dokumente": five files of the
// user's choice (entries 1 to 5 of the further-documents entries, whose
// entries 6 to 10 belong to the reservation editor), each opened with the
// desktop's program, after the guest of the current row was written beside
// it as adresse.doc when its export flag is "Ja".
#include "lists/frmSuchen.h"

#include "common/Nachschlagen.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "invoices/clsADresse.h"
#include "lists/Titellisten.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"

#include <QDir>

namespace kv {

void frmSuchen::mnuDok_Click(int Index)
{
    try {
        if (Index < 1 || Index > 5)
            return;
        const std::size_t k = std::size_t(Index);
        // The guest of the current row; none on the caption and filter rows
        // or in an empty list.
        qint32 adresse = 0;
        if (adoLokal->Anzahl() >= 1 && MSFlexSuchen->Row() >= 2)
            adresse = GastIDVonBelegung(qint32(MSFlexSuchen->TextMatrix(MSFlexSuchen->Row(), SpalteID).toLongLong()));
        const QString pfad = Pfade.Dokumentpfade[k];
        if (Pfade.MenueExport[k] == QLatin1String("Ja")) {
            QString datei = pfad;
            clsADresse a;
            if (a.Adress_Export(adresse, datei).isEmpty())
                MsgBox(QStringLiteral("Datenexport gescheitert"), MsgButtons::OK);
            else
                MsgBox(QStringLiteral("Adressdaten wurden exportiert nach ") + QDir::toNativeSeparators(datei) + u'.',
                       MsgButtons::OK);
        }
        DoEvents();
        if (pfad.isEmpty() || !PlanFenster().DokumentOeffnen || !PlanFenster().DokumentOeffnen(pfad))
            MsgBox(QStringLiteral("Die gewünschte Datei konnte nicht geöffnet werden. Bitte richten Sie den Pfad neu "
                                  "ein."),
                   MsgButtons::OK | MsgIcon::Exclamation, Prog().Programmtitel);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void frmSuchen::mnuPfade_Click()
{
    try {
        const QString antwort = InputBox(
            QStringLiteral("Für welchen Eintrag möchten Sie den Pfad festlegen. Wählen Sie 1 für den ersten "
                           "Eintrag, 2 für  den zweiten Eintrag usw."),
            QStringLiteral("Weitere Dokumente öffnen"), QStringLiteral("1"));
        const int eintrag = DokumentEintrag(antwort);
        if (eintrag == 0)
            return;
        const QString name = InputBox(QStringLiteral("Geben Sie einem Namen für den Menüeintrag an."),
                                      QStringLiteral("Menüeintrag Namen vergeben"));
        if (name.isEmpty())
            return;
        MsgBox(QStringLiteral("Wählen Sie im folgenden Dialog bitte die Datei aus, die geöffnet werden soll."),
               MsgButtons::OK, QStringLiteral("Datei festlegen"));
        FileDialogRequest anfrage;
        anfrage.folder = programFolder();
        // No filter: any file the desktop opens, with or without an extension.
        const std::optional<QString> datei = FileOpenDialog(anfrage);
        if (!datei || datei->isEmpty())
            return;
        const QString flag = MsgBox(QStringLiteral("Möchten Sie vor dem Aufruf der Datei die Daten der aktuellen "
                                                   "Adresse exportieren?"),
                                    MsgButtons::YesNo, QStringLiteral("Seriendruck vorbereiten"))
                                     == MsgResult::Yes
                                 ? QStringLiteral("Ja")
                                 : QStringLiteral("Nein");
        Pfade.Pfadsetzen(eintrag, name, QDir::fromNativeSeparators(*datei), flag);
        DokumentMenueLaden();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
