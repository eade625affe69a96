/*
 * Marks the older stays and extra items of one address as settled, once the user has typed an age
 * in days. The answer becomes a cut-off date counted back from today, and both tables are updated
 * against that same date in one transaction. The two row counts then decide the closing message.
 */
#include "invoices/clsADresse.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <exception>
#include <optional>

namespace kv {

// Reads the digits one by one, so a sign, a decimal point or an inner blank gives nullopt, while
// blanks around the number are trimmed. " 030 " gives 30, "0" gives 0, "-5" and "1.5" give
// nullopt.
std::optional<int> TageAusEingabe(const QString& text)
{
    const QString kern = text.trimmed();
    // At most five digits keep tage at 99999 or below, so the loop cannot overflow an int.
    if (kern.isEmpty() || kern.size() > 5)
        return std::nullopt;
    int tage = 0;
    for (const QChar c : kern) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        tage = tage * 10 + (c.unicode() - u'0');
    }
    if (tage > 36500)
        return std::nullopt;
    return tage;
}

void clsADresse::AlteReservierungenAendern(qint32 IDAdresse)
{
    Programmzustand& P = Prog();
    if (IDAdresse == 0) {
        MsgBox(QStringLiteral("Wählen Sie zunächst eine Adresse aus."), MsgIcon::Information, P.Programmtitel);
        return;
    }
    try {
        const QString antwort = InputBox(
            QStringLiteral("Mit diesem Vorgang erhalten Reservierungen und Zusatzposten mit dieser Adresse den "
                           "Status 'Abgerechnet', damit die Kontrollanzeige für 'Abgerechnet' im "
                           "Übersichtsformular korrekt arbeitet. Die Korrekturen sind nötig, um Daten aus "
                           "früheren Versionen des Kalvora anzupassen.\n\n"
                           "Sollen alle Reservierungen und deren Zusatzposten, deren Anfangsdatum mehr als "
                           "(Angabe in Tagen) zurückliegt, auf 'Abgerechnet' gesetzt werden?"),
            QStringLiteral("Korrektur vorhandener Reservierungsdaten"), QStringLiteral("30"));
        if (antwort.isEmpty())
            return;
        const std::optional<int> tage = TageAusEingabe(antwort);
        if (!tage) {
            MsgBox(QStringLiteral("Geben Sie eine Anzahl Tage ein."));
            return;
        }
        // With 30 typed on 31 March the limit is 1 March. Both queries test Von < ?, so a stay
        // beginning on that very day stays untouched.
        const QDate grenze = Heute().addDays(-*tage);
        db::Database& datenbank = Arbeitsdatenbank();
        // Both marks or neither.
        db::Transaction t(datenbank);
        const qint64 r = datenbank.execute(
            QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE Von < ? AND GastID = ?"),
            {grenze, IDAdresse});
        // An item is chosen by its own address but dated by the stay it belongs to, whoever the
        // guest of that stay is.
        const qint64 p = datenbank.execute(
            QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Ja' WHERE IDAdressePo = ? "
                           "AND IDBelegung IN (SELECT ID FROM tblBelegung WHERE Von < ?)"),
            {IDAdresse, grenze});
        t.commit();
        QString meldung;
        if (r > 0 && p == 0)
            meldung = QStringLiteral(" Es wurden %1 Reservierungen geändert.").arg(r);
        else if (r > 0)
            meldung = QStringLiteral(" Es wurden %1 Reservierungen und %2 Zusatzposten geändert.").arg(r).arg(p);
        else if (p > 0)
            meldung = QStringLiteral(" Es wurden %1 Zusatzposten geändert.").arg(p);
        else
            meldung = QStringLiteral("Vor dem angegebenen Datum gab es keine nicht abgerechneten Daten.");
        MsgBox(meldung, MsgIcon::Information);
    } catch (const std::exception& fehler) {
        FehlerMelden(fehler);
    }
}

} // namespace kv
