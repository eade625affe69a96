/*
 * Makes a reservation document from a kind text such as "\Rechnung.doc" and finds saved ones
 * again. WordDokumentErstellen drives the run: WordVorlageOeffnen loads and inspects the main
 * document, the merge data is read and merged into it, WordDokumentSpeichern writes the result,
 * and the saved file is shown or printed. WordArtZuordnung supplies the file and folder names for
 * these steps. Two program-wide records link them: Vorlage() holds the main document between
 * loading and merging, and WordGlobal() holds the short key, which must be set beforehand, and the
 * path saved last.
 */
#include "common/WordHilfen.h"

#include "common/Programm.h"
#include "common/Standardwerte.h"
#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "platform/word/MailMerge.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPointer>
#include <QRegularExpression>
#include <QWidget>

namespace kv {

namespace {

// The main document read by WordVorlageOeffnen, for the merge that follows.
struct GeoeffneteVorlage {
    QString art;
    QString pfad;
    QByteArray inhalt;
    QString datenquelle; // the main document's own data source, if it names one
};
// Created on the first call and kept until the program ends. Callers get a reference to the one
// record, so each WordVorlageOeffnen replaces what the previous one loaded.
GeoeffneteVorlage& Vorlage()
{
    static GeoeffneteVorlage v;
    return v;
}

// A QPointer turns null when its widget is destroyed, so buttons of a window closed during the run
// are skipped.
void KnoepfeSchalten(const QList<QPointer<QWidget>>& knoepfe, bool an)
{
    for (const QPointer<QWidget>& k : knoepfe)
        if (k)
            k->setEnabled(an);
}

// A message with the error number of the place it comes from on a line of
// its own, apart from the sentence.
QString MitFehlernummer(const QString& text, const char* nummer)
{
    // Both values go in with one arg call: a "%2" inside the text, for example in a file name, is
    // then not taken for the place of the number.
    return QStringLiteral("%1\n\n(Fehler %2)").arg(text, QLatin1String(nummer));
}

QString PfadImProgrammordner(const QString& name)
{
    return QDir(programFolder()).filePath(name);
}

} // namespace

WordZustand& WordGlobal()
{
    static WordZustand z;
    return z;
}

// The texts are compared exactly, letter case and leading backslash included. A text that matches
// none is no error but falls through to the last entry. Kinds can share files and folders:
// "\VarAngebot.doc" takes its data from Rechn.doc like the invoice, yet is saved in "Angebote"
// beside "\Angebot.doc".
WordDokumentArt WordArtZuordnung(const QString& art)
{
    if (art == u"\\Rechnung.doc")
        return {QStringLiteral("rechnung.doc"), QStringLiteral("Rechn.doc"),
                QStringLiteral("Rechnungen")};
    // The invoice editor's documents: one data file, their tables included
    // from retab.doc / bestab.doc over ReDetail.rtf.
    if (art == u"\\Bestät.doc")
        return {QStringLiteral("Bestät.doc"), QStringLiteral("Rechn.doc"), QStringLiteral("Bestätigungen")};
    if (art == u"\\VarAngebot.doc")
        return {QStringLiteral("VarAngebot.doc"), QStringLiteral("Rechn.doc"), QStringLiteral("Angebote")};
    if (art == u"\\Angebot.doc")
        return {QStringLiteral("angebot.doc"), QStringLiteral("angeb.doc"),
                QStringLiteral("Angebote")};
    if (art == u"\\Anmeldung.doc")
        return {QStringLiteral("Anmeldung.doc"), QStringLiteral("Best.doc"),
                QStringLiteral("Anmeldungen")};
    return {QStringLiteral("resbestätigung.doc"), QStringLiteral("Best.doc"),
            QStringLiteral("Bestätigungen")};
}

bool WordVorhanden()
{
    return documentOutput().available();
}

QString KeinWordMeldung()
{
    return QStringLiteral("Es ist kein Textverarbeitungsprogramm installiert, das "
                          "RTF-Dokumente öffnet (LibreOffice Writer).");
}

bool WordVorlageOeffnen(bool aufBildschirm, const QString& art)
{
    Q_UNUSED(aufBildschirm);
    BusyCursor busy;
    GeoeffneteVorlage& v = Vorlage();
    // Emptied before anything can fail, so that a failed attempt never leaves the main document of
    // an earlier kind ready for merging.
    v = GeoeffneteVorlage();
    QString fehler;
    const QString pfad = PfadImProgrammordner(WordArtZuordnung(art).vorlage);
    // Asked before the file is touched: without a word processor the user reads that reason, not
    // one about the main document.
    if (!WordVorhanden()) {
        fehler = KeinWordMeldung();
    } else {
        QFile f(pfad);
        if (!f.open(QIODevice::ReadOnly)) {
            fehler = QStringLiteral("Die Vorlage %1 wurde nicht gefunden.").arg(pfad);
        } else {
            v.inhalt = f.readAll();
            const MainDocumentInfo info = inspectMainDocument(v.inhalt);
            if (!info.ok)
                fehler = info.error;
            v.datenquelle = info.dataSource;
        }
    }
    if (!fehler.isEmpty()) {
        // The content and data source may already be filled when the inspection fails, so the
        // record is emptied a second time.
        v = GeoeffneteVorlage();
        MsgBox(fehler, MsgIcon::Information, Prog().Programmtitel);
        return false;
    }
    v.art = art;
    v.pfad = pfad;
    return true;
}

QString WordDokumentSpeichern(const QString& art, const QByteArray& dokument)
{
    const WordDokumentArt a = WordArtZuordnung(art);
    // A short key of blanks only counts as empty. The name then comes from the main document
    // without its extension: "angebot.doc" gives "angebot".
    QString name = WordGlobal().DokumentKuerzel;
    if (name.trimmed().isEmpty())
        name = QFileInfo(a.vorlage).completeBaseName();
    // The copy is named after the reservation's short key: a reprint
    // replaces the copy of the earlier print.
    QString fehler;
    const QString pfad =
        replaceDocument(PfadImProgrammordner(a.ordner), name, QStringLiteral(".doc"), dokument, &fehler);
    // An empty path is the sign of failure, with the reason in fehler. LetztesDokument is set only
    // after this point and so keeps the previous document's path when saving fails.
    if (pfad.isEmpty()) {
        MsgBox(MitFehlernummer(fehler, "75/6"), MsgButtons::OK, Prog().Programmtitel);
        return QString();
    }
    WordGlobal().LetztesDokument = pfad;
    return pfad;
}

QString GespeichertesDokument(const QString& ordner, const QString& kuerzel)
{
    if (kuerzel.trimmed().isEmpty())
        return QString();
    const QDir dir(PfadImProgrammordner(ordner));
    // The key is escaped, so dots or brackets in it match literally, and the pattern must cover
    // the whole name: "AB_1" finds "AB_1.doc" and "AB_1 (3).doc" but not "AB_12.doc".
    const QRegularExpression muster(QRegularExpression::anchoredPattern(
        QRegularExpression::escape(safeFileName(kuerzel)) + QStringLiteral(R"((?: \((\d+)\))?\.doc)")));
    // The copy written last; copies numbered " (2)", " (3)" come from
    // earlier versions, which kept every reprint beside the first.
    QString bester;
    QDateTime neueste;
    int hoechste = 0;
    for (const QFileInfo& datei : dir.entryInfoList(QDir::Files)) {
        const QRegularExpressionMatch m = muster.match(datei.fileName());
        if (!m.hasMatch())
            continue;
        // A name without a number counts as copy 1, which ranks it below " (2)" when the times are
        // equal.
        const int n = m.captured(1).isEmpty() ? 1 : m.captured(1).toInt();
        const QDateTime zeit = datei.lastModified();
        // The later time wins whatever the number: an "AB_1.doc" rewritten today beats an "AB_1
        // (3).doc" from last week. Only equal times are decided by the higher number. A folder
        // without a match leaves bester empty.
        if (bester.isEmpty() || zeit > neueste || (zeit == neueste && n > hoechste)) {
            neueste = zeit;
            hoechste = n;
            bester = datei.filePath();
        }
    }
    return bester;
}

QString DokumentNichtAngezeigtText(const QString& pfad)
{
    return QStringLiteral("Das Dokument wurde gespeichert unter %1; es ist kein Programm zum Anzeigen "
                          "eingerichtet.")
        .arg(QDir::toNativeSeparators(QFileInfo(pfad).absoluteFilePath()));
}

bool WordDokumentErstellen(bool aufBildschirm, const QString& art, const QList<QWidget*>& knoepfe)
{
    // Held as QPointer because DoEvents further down can let a button's window be destroyed before
    // the buttons are enabled again.
    QList<QPointer<QWidget>> buttons;
    for (QWidget* k : knoepfe)
        buttons.append(k);
    BusyCursor busy;

    if (!WordVorlageOeffnen(aufBildschirm, art)) {
        MsgBox(QStringLiteral("Das Programm 'Word' konnte nicht geöffnet werden."),
               MsgIcon::Exclamation, Prog().Programmtitel);
        // The guard that enables the buttons does not exist yet on this path, so it is done by
        // hand, also for buttons the caller had disabled.
        KnoepfeSchalten(buttons, true);
        return false;
    }
    KnoepfeSchalten(buttons, false);
    // Its destructor enables the buttons on every return below and when an exception passes
    // through. It refers to buttons, which is declared earlier and therefore outlives it.
    struct Freigabe {
        const QList<QPointer<QWidget>>& b;
        ~Freigabe() { KnoepfeSchalten(b, true); }
    } freigabe{buttons};

    // The data: the kind's merge data file, or the main document's own data
    // source when the program does not attach one.
    const WordDokumentArt a = WordArtZuordnung(art);
    QString datenpfad = PfadImProgrammordner(a.datenquelle);
    const auto& abfrage = WordGlobal().WordProgrammBenutzen;
    const bool anhaengen = abfrage ? abfrage() : WordProgrammBenutzen();
    // The main document's own source is used only if the program attaches none and the document
    // names one; otherwise the kind's data file stays. A relative name is resolved against the
    // program folder, an absolute one is kept.
    if (!anhaengen && !Vorlage().datenquelle.isEmpty())
        datenpfad = QDir(programFolder()).absoluteFilePath(Vorlage().datenquelle);

    const MergeDataResult daten = readMergeData(datenpfad);
    if (!daten.ok) {
        // Existence is tested only after the read failed, to choose the number: 53/4 for a file
        // that is not there, 62/4 for one that is there but could not be used.
        const bool fehlt = !QFileInfo::exists(datenpfad);
        MsgBox(MitFehlernummer(daten.error, fehlt ? "53/4" : "62/4"),
               MsgButtons::OK);
        return false;
    }
    // The included detail table merges the invoice body's data file, also
    // when the update tool took the data source out of it.
    const MergeResult ergebnis = mergeDocument(Vorlage().inhalt, daten.data,
                                               includesFromFolder(programFolder(), QStringLiteral("ReDetail.rtf")));
    if (!ergebnis.ok) {
        MsgBox(MitFehlernummer(ergebnis.error, "62/4"), MsgButtons::OK);
        return false;
    }

    const QString pfad = WordDokumentSpeichern(art, ergebnis.rtf);
    if (pfad.isEmpty())
        return false;

    // Pending events run here, while the buttons are still disabled, so a click on one of them
    // cannot start a second run inside this one.
    DoEvents();
    DocumentOutput& ausgabe = documentOutput();
    // The document is already saved by now. If showing or printing fails, the result is false, but
    // the file and LetztesDokument remain. Printing asks for at least one copy, so an AnzahlKopien
    // of 0 prints 1.
    if (aufBildschirm) {
        if (!ausgabe.show(pfad)) {
            MsgBox(DokumentNichtAngezeigtText(pfad),
                   MsgIcon::Information, Prog().Programmtitel);
            return false;
        }
    } else if (!ausgabe.print(pfad, std::max(1, Prog().AnzahlKopien))) {
        MsgBox(QStringLiteral("Das Dokument %1 konnte nicht gedruckt werden.")
                   .arg(QDir::toNativeSeparators(pfad)),
               MsgIcon::Information, Prog().Programmtitel);
        return false;
    }
    return true;
}

} // namespace kv
