#pragma once
// The shared Word routines of the main program, on top of the mail-merge
// layer (platform/word): whether a word processor is present, and producing
// the reservation documents (invoice, offer, registration form,
// confirmation): the main document of the kind is merged with the merge data
// file the caller has just written, the merged document is saved into the
// kind's folder under the program folder and then printed or shown.
//
// Only documents made here are touched: no other window or document is
// looked at or closed.
#include <QList>
#include <QString>
#include <functional>

class QWidget;

namespace kv {

// Main document, merge data file and save folder of a document kind. The
// caller passes the kind as a text: "\Angebot.doc", "\Anmeldung.doc" (the
// reservation editor's, over its 64-field files), "\Rechnung.doc",
// "\Bestät.doc", "\VarAngebot.doc" (the invoice editor's, over Rechn.doc);
// every other text means the reservation editor's confirmation.
struct WordDokumentArt {
    QString vorlage;      // main document in the program folder
    QString datenquelle;  // merge data file in the program folder
    QString ordner;       // save folder under the program folder
};
WordDokumentArt WordArtZuordnung(const QString& art);

// State of the Word routines.
struct WordZustand {
    // Short text (Kürzel) of the reservation whose document is made: the
    // name of the saved document. Set by the reservation editor before
    // WordDokumentErstellen; empty gives the main document's name.
    QString DokumentKuerzel;
    // Path of the document saved last (empty before the first).
    QString LetztesDokument;
    // Answers whether the program attaches the merge data file of the kind
    // (True) or the main document's own data source is used. Unset: the
    // text row 'WordProgramm' (WordProgrammBenutzen of Standardwerte.h).
    std::function<bool()> WordProgrammBenutzen;
};
WordZustand& WordGlobal();

// True when a word processor that opens and prints RTF is installed.
bool WordVorhanden();
// The message shown when it is not.
QString KeinWordMeldung();

// Reads the main document of the kind from the program folder. False (after
// showing why: information icon, caption Programmtitel) when no word
// processor is installed or the main document cannot be read. The flag has
// no effect here.
bool WordVorlageOeffnen(bool aufBildschirm, const QString& art);

// Produces the document of a kind: merges, saves into the kind's folder
// (never over an earlier document), then shows it on screen
// (aufBildschirm) or prints it with Prog().AnzahlKopien copies. The buttons
// (the reservation editor's cmdBestVorschau and cmdRechnung) are disabled
// while it works and enabled again at its end, whatever the outcome.
// Without a word processor: "Das Programm 'Word' konnte nicht geöffnet
// werden." When the merge data file is missing, incomplete or damaged (a
// record with another number of values than the header), or lacks a field
// the main document uses, nothing is merged, saved, printed or shown: a
// German message names the line or the missing fields, its error number on
// a line of its own. True when the document was made.
bool WordDokumentErstellen(bool aufBildschirm, const QString& art,
                           const QList<QWidget*>& knoepfe = {});

// The message when a saved document could not be shown because the desktop
// has no program for it: where it was saved.
QString DokumentNichtAngezeigtText(const QString& pfad);

// Saves a merged document into the kind's folder; returns its path, or the
// empty text after a message.
QString WordDokumentSpeichern(const QString& art, const QByteArray& dokument);

// The document saved last for a short text in a document folder under the
// program folder ("Rechnungen", "Angebote", "Bestätigungen", "Anmeldungen"):
// "AB_1 (3).doc" after "AB_1 (2).doc" and "AB_1.doc". Empty when there is
// none. For the entries that open a saved document again.
QString GespeichertesDokument(const QString& ordner, const QString& kuerzel);

} // namespace kv
