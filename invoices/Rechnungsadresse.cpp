/*
 * Stores a chosen billing address with a single UPDATE by key, and works out what a key press in
 * the address chooser should do. The two writers report whether a row was changed. The key rule
 * keeps no state and touches no database: text, cursor and key go in, an action with its search
 * text comes out.
 */
#include "invoices/Rechnungsadresse.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

namespace kv {

bool RechnungsadresseBelegungSpeichern(qint32 IDBelegung, qint32 IDAdresse)
{
    if (IDAdresse <= 0)
        return false;
    return Arbeitsdatenbank().execute(QStringLiteral("UPDATE tblBelegung SET IDAdressRechnung = ? WHERE ID = ?"),
                                      {IDAdresse, IDBelegung})
        > 0;
}

bool RechnungsadressePostenSpeichern(qint32 IDRePosten, qint32 IDAdresse)
{
    if (IDAdresse <= 0)
        return false;
    return Arbeitsdatenbank().execute(QStringLiteral("UPDATE tbRePosten SET IDAdressePo = ? WHERE IDRePosten = ?"),
                                      {IDAdresse, IDRePosten})
        > 0;
}

Tippschritt TippschrittBestimmen(const QString& t, int p, bool auswahl, const QString& taste, bool ruecktaste,
                                 bool eingabe)
{
    using Art = Tippschritt::Art;
    Tippschritt s;
    // Enter is decided before the key's text is looked at, as that text could otherwise stop it at
    // the print check.
    if (eingabe) {
        s.art = Art::Weiter;
        return s;
    }
    if (!ruecktaste) {
        if (taste.size() != 1 || !taste.at(0).isPrint())
            return s;  // arrows, Delete, shortcuts: the box's own
        if (taste == u"~" || taste == u"'" || taste == u";") {
            s.art = Art::Verwerfen;
            return s;
        }
    }
    // Keeps a cursor outside the text from upsetting the cases below, which count from p.
    p = qBound(0, p, int(t.size()));
    if (ruecktaste) {
        // Backspace at position 0 with a selection passes on to Leeren, because the whole typed
        // part is gone then.
        if (t.isEmpty() || (p == 0 && !auswahl)) {
            s.art = Art::Verwerfen;
            return s;
        }
        if (p <= 1) {
            s.art = Art::Leeren;
            return s;
        }
        // Everything from p on is the proposed rest and is dropped with the last typed letter:
        // "Meier" with p = 3 searches for "Me", N = 2.
        s.S = t.left(p - 1);
    } else {
        // The key replaces the rest from p on: "Meier" with p = 3 and the key "n" searches for
        // "Mein", N = 4.
        s.S = t.left(p) + taste;
    }
    s.art = Art::Suchen;
    s.N = int(s.S.size());
    return s;
}

} // namespace kv
