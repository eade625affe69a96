#pragma once
// Upkeep of the invoice store: documents left without lines.
#include <QList>
#include <QString>
#include <QVariant>
#include <QtGlobal>

namespace kv {

namespace db {
class Database;
}

class clsDatenpflege {
public:
    // Deletes every document (tbRechnungen) that has no line left in
    // tbRechnungen_zu_Posten; the payments assigned to it lose their document
    // (IdRechnung Null) in the same transaction, as when a document is
    // cancelled, so they neither vanish from the lists nor count for the
    // next document given the freed key. Writes only when a read finds such a
    // document, so that it costs no write lock in the normal case. A failure
    // is shown (information icon, caption the program title) and nothing is
    // deleted. Runs on Prog().DBBelegung.
    void ResteLoeschen();
    // The same, limited to the documents addressed to one of two addresses
    // (IDAdresseRe): the clean-up of the payment state of a reservation,
    // which reads only those documents.
    void ResteLoeschen(qint64 Adresse1, qint64 Adresse2);
    // The two writes of ResteLoeschen for all documents, inside the caller's
    // write transaction (deleting an item removes its document with it).
    static void OhneZeilenLoeschen(db::Database& d);

private:
    void loeschen(const QString& bereich, const QList<QVariant>& werte);
};

} // namespace kv
