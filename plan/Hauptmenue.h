#pragma once
// Plain rules of the main window's menu: how the stored command line of the
// internet publisher is split into program and arguments, and which typed
// texts count as a running invoice number.
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kv {

struct Programmaufruf {
    QString Programm;
    QStringList Argumente;
};

// The settings value "Internet" as a program start, without any shell: a
// value naming an existing file (a path chosen in the file dialog, blanks
// and all) is the program without arguments; otherwise the last
// blank-separated word is the one argument and the text before it the
// program (a value without blank: the program alone).
Programmaufruf InternetAufrufZerlegen(const QString& Aufruf,
                                      const std::function<bool(const QString&)>& DateiVorhanden);

// The running invoice number of a typed text: digits only (blanks around
// them allowed). nullopt for anything else, the empty text included.
// A number past the range of invoice counters is returned as it is; no
// invoice carries it.
std::optional<qint64> RechnungsnummerLesen(const QString& Text);

} // namespace kv
