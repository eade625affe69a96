#pragma once
// The Word main documents of the program folder and the two output folders.
// The main program attaches every merge data file to its main document
// itself, so the update run takes the data source a main document names out
// of it; the merge type and the fields stay, so the document merges as it
// did before.
#include <QByteArray>
#include <QString>

namespace kv::tabwandel {

// The program folder: the folder of the link database (PfadLokal). Throws
// (number 5) when PfadLokal is empty.
QString Programmordner();

// The main document without the data source it names: the data source and
// the connection words beside it leave the mail-merge group, everything
// else is kept byte for byte. Throws std::runtime_error with a German text
// when the bytes are no RTF document.
QByteArray DatenquelleEntfernen(const QByteArray& rtf);

// One template of the program folder: present when a file of that name in
// any letter case lies there; its data source is removed and the file is
// written back whole (a new file renamed over it, so a failure leaves the
// old one). False when it is not there, or on a failure, which is shown as
// "<Beschreibung>(<Nummer>/4)" (out of memory is noted in SpeicherFehler).
bool WordDokumentBearbeiten(const QString& dateiname);

} // namespace kv::tabwandel
