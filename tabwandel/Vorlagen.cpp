/*
 * Takes the data source out of the Word main documents in the program folder and creates the two
 * output folders there. WordVorlagenBearbeiten hands each template name to WordDokumentBearbeiten,
 * which finds the file, sends its bytes through DatenquelleEntfernen and writes the result back.
 * The parsed tree only supplies the positions to cut; the bytes between them are copied as they
 * are. Programmordner derives the folder from Tw().PfadLokal, so that path has to be set first.
 * ProgrammEnde passes through, while other failures of a template or folder end in a message box
 * and the run goes on.
 */
#include "tabwandel/Vorlagen.h"

#include "tabwandel/Tabwandel.h"
#include "tabwandel/Updatelauf.h"

#include "platform/Busy.h"
#include "platform/Messages.h"
#include "platform/word/Rtf.h"

#include <cctype>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <stdexcept>

namespace kv::tabwandel {

namespace {

struct UngueltigesArgument : std::runtime_error {
    UngueltigesArgument() : std::runtime_error("Ungültiger Prozeduraufruf oder ungültiges Argument") {}
};

// Control words and groups of the mail-merge group that tie the document to
// its data source.
bool verbindungswort(const rtf::Node& n)
{
    // A group is judged by its destination because its whole content goes with it; a single
    // control word is judged by its own name.
    if (n.kind == rtf::Node::Group) {
        const QByteArray d = n.destination();
        return d == "mmdatasource" || d == "mmheadersource" || d == "mmconnectstr" || d == "mmquery"
               || d.startsWith("mmodso");
    }
    if (n.kind == rtf::Node::Word)
        return n.name.startsWith("mmdatatype") || n.name == "mmlinktoquery" || n.name == "mmdefaultsql"
               || n.name.startsWith("mmodso");
    return false;
}

// Creates one folder directly under the program folder. An empty PfadLokal throws inside the try,
// so it too ends as a message here and not in the caller.
void ordnerAnlegen(const QString& name)
{
    try {
        const QString basis = Programmordner();
        // Present only under exactly this name.
        const auto vorhanden = [&] {
            const QFileInfo i(QDir(basis).filePath(name));
            return i.isDir() && i.fileName() == name;
        };
        if (vorhanden())
            return;
        // The result of mkdir is not looked at: the second look at the disk decides, so a folder
        // that appeared in the meantime counts as success.
        QDir(basis).mkdir(name);
        if (!vorhanden())
            MsgBox(QStringLiteral("Fehler beim Anlegen des Systemordners ")
                       + QDir::toNativeSeparators(QDir(basis).filePath(name))
                       + QStringLiteral(". Bitte wenden Sie sich an den Hersteller der Software."),
                   MsgButtons::OK);
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        MsgBox(AktuellerFehler().beschreibung, MsgButtons::OK);
    }
}

} // namespace

QString Programmordner()
{
    if (Tw().PfadLokal.isEmpty())
        throw UngueltigesArgument();
    return QFileInfo(Tw().PfadLokal).absolutePath();
}

QByteArray DatenquelleEntfernen(const QByteArray& rtf)
{
    // The nodes hold offsets into the given bytes, which the copying below uses to cut.
    std::vector<rtf::Node> oben;
    QString fehler;
    const auto keinRtf = [] { return std::runtime_error("Das Dokument ist kein RTF-Dokument."); };
    if (!rtf::parse(rtf, oben, &fehler))
        throw keinRtf();
    const rtf::Node* wurzel = nullptr;
    for (const rtf::Node& n : oben)
        if (n.kind == rtf::Node::Group) {
            wurzel = &n;
            break;
        }
    if (!wurzel || wurzel->children.empty() || !wurzel->children.front().isWord("rtf"))
        throw keinRtf();
    // The spans to leave out, in source order.
    QList<QPair<qsizetype, qsizetype>> weg;
    // Only direct children of a mailmerge group directly under the root are looked at, so the
    // spans follow each other without overlap; the piece lengths below rely on that.
    for (const rtf::Node& n : wurzel->children)
        if (n.kind == rtf::Node::Group && n.destination() == "mailmerge")
            for (const rtf::Node& m : n.children)
                if (verbindungswort(m)) {
                    // A word's delimiting blank stays, so a control word
                    // before it never runs into the text after it.
                    const bool blank = m.kind == rtf::Node::Word && m.end > m.begin && rtf.at(m.end - 1) == ' ';
                    weg.append({m.begin, blank ? m.end - 1 : m.end});
                }
    QByteArray out;
    out.reserve(rtf.size());
    // Where a span left out stood between a control word and a letter or
    // digit, the two would run into one word ("\mmmaintypecatalog" + "x"):
    // a blank, the word's delimiter, keeps them apart.
    const auto endetMitSteuerwort = [&out] {
        // Walks back over letters, digits and minus signs to a possible word start. After \fs24 it
        // stops at the f with one backslash before it, a control word; after plain text such as
        // abc12 there is no backslash.
        qsizetype i = out.size();
        while (i > 0 && (std::isalnum(uchar(out.at(i - 1))) || out.at(i - 1) == '-'))
            --i;
        if (i == out.size() || !std::isalpha(uchar(out.at(i))))
            return false;
        // Backslashes pair up as escaped ones: in \\abc the count is 2 and abc is text, in \\\abc
        // it is 3 and the last one starts a control word.
        qsizetype striche = 0;
        while (i - striche > 0 && out.at(i - striche - 1) == '\\')
            ++striche;
        return striche % 2 == 1;
    };
    const auto anhaengen = [&](QByteArrayView stueck, bool nachLuecke) {
        if (nachLuecke && !stueck.isEmpty() && (std::isalnum(uchar(stueck.front())) || stueck.front() == '-')
            && endetMitSteuerwort())
            out += ' ';
        out += stueck;
    };
    // With 100 bytes and the spans 20 to 30 and 50 to 60, the pieces copied are 0 to 20, 30 to 50
    // and, after the loop, 60 to 100.
    qsizetype pos = 0;
    for (const auto& [von, bis] : std::as_const(weg)) {
        anhaengen(QByteArrayView(rtf).sliced(pos, von - pos), pos > 0);
        pos = bis;
    }
    anhaengen(QByteArrayView(rtf).sliced(pos), !weg.isEmpty());
    return out;
}

bool WordDokumentBearbeiten(const QString& dateiname)
{
    setBusyPointer(true);
    try {
        const QDir ordner(Programmordner());
        QString gefunden;
        // The listing is sorted by name, so where two files differ only in letter case the first
        // in that order is taken. Hidden files count as present.
        for (const QString& name : ordner.entryList(QDir::Files | QDir::Hidden, QDir::Name))
            if (name.toLower() == dateiname.toLower()) {
                gefunden = ordner.filePath(name);
                break;
            }
        if (gefunden.isEmpty())
            return false;
        QFile lesen(gefunden);
        if (!lesen.open(QIODevice::ReadOnly))
            throw std::runtime_error(
                QStringLiteral("Das Dokument %1 kann nicht geöffnet werden.").arg(gefunden).toStdString());
        const QByteArray neu = DatenquelleEntfernen(lesen.readAll());
        lesen.close();
        // Written beside it and renamed over it: never half a document.
        QSaveFile schreiben(gefunden);
        if (!schreiben.open(QIODevice::WriteOnly) || schreiben.write(neu) != neu.size() || !schreiben.commit())
            throw std::runtime_error(QStringLiteral("Das Dokument %1 kann nicht gespeichert werden: %2")
                                         .arg(gefunden, schreiben.errorString())
                                         .toStdString());
        // Also reached when there was nothing to cut: the same bytes are then written back and the
        // template counts as edited.
        return true;
    } catch (const ProgrammEnde&) {
        throw;
    } catch (...) {
        const Fehler f = AktuellerFehler();
        setBusyPointer(false);
        MsgBox(f.beschreibung + u'(' + QString::number(f.nummer) + QStringLiteral("/4)"), MsgButtons::OK);
        return false;
    }
}

void WordVorlagenBearbeiten()
{
    for (const QString& vorlage : Wordvorlagen()) {
        // Failures are reported inside the call and come back as false, so one bad template does
        // not keep the others from their turn.
        const bool bearbeitet = WordDokumentBearbeiten(vorlage);
        Fortschritt().zeile(QStringLiteral("    Word-Dokument ") + vorlage
                            + (bearbeitet ? QStringLiteral(" wurde bearbeitet. ")
                                          : QStringLiteral(" konnte nicht bearbeitet werden. ")));
        Zwischendurch();
    }
}

void OrdnerWordAusdruckeAnlegen()
{
    ordnerAnlegen(QStringLiteral("WordAusdrucke"));
}

void OrdnerDatenQuellenAnlegen()
{
    ordnerAnlegen(QStringLiteral("DatenQuellen"));
}

} // namespace kv::tabwandel
