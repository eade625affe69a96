/*
 * Turns a document kind and a reservation into a run of the shared Word routine, with the invoice
 * text as the fallback kind.
 */
#include "invoices/Belegdokument.h"

#include "common/Programm.h"
#include "common/WordHilfen.h"
#include "platform/db/Database.h"

namespace kv {

QString BelegartText(Belegart art)
{
    switch (art) {
    case Belegart::Bestaetigung:
        return QStringLiteral("\\Bestät.doc");
    case Belegart::Angebot:
        return QStringLiteral("\\VarAngebot.doc");
    case Belegart::Rechnung:
        break;
    }
    return QStringLiteral("\\Rechnung.doc");
}

QString ReservierungsKuerzel(qint32 IDBelegung)
{
    const db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT Kürzel FROM tblBelegung WHERE ID = ?"), {IDBelegung});
    return r.eof() ? QString() : r.field(0).toString();
}

bool BelegdokumentZeigen(Belegart art, const QString& kuerzel)
{
    // The key is handed over through the global Word object, not as an argument, so it is set
    // before the document is created.
    WordGlobal().DokumentKuerzel = kuerzel;
    return WordDokumentErstellen(true, BelegartText(art));
}

} // namespace kv
