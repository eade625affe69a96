// Settling the old reservations and items of one address at once (data of
// earlier program versions that were never invoiced here).
#include "invoices/clsADresse.h"

#include "common/Programm.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

namespace kv {

// Takes one cutoff date from the typed number of days and runs two updates against it, first on
// the guest's reservations, then on the items billed to the address. Neither update depends on
// what the other wrote; their two counts choose the closing message.
void clsADresse::AlteReservierungenAendern(qint32 IDAdresse)
{
    const Programmzustand& P = Prog();
    if (IDAdresse == 0) {
        MsgBox(QStringLiteral("Wählen Sie zunächst eine Adresse aus."), MsgIcon::Information, P.Programmtitel);
        return;
    }
    const QString antwort = InputBox(
        QStringLiteral("Mit diesem Vorgang erhalten Reservierungen und Zusatzposten mit dieser Adresse den Status "
                       "'Abgerechnet', damit die Kontrollanzeige für 'Abgerechnet' im Übersichtsformular korrekt "
                       "arbeitet. Die Korrekturen sind nötig, um Daten aus früheren Versionen des Kalvoras "
                       "anzupassen.\r\rSollen alle Reservierungen und deren Zusatzposten, deren Anfangsdatum mehr "
                       "als (Angabe in Tagen) zurückliegt, auf 'Abgerechnet' gesetzt werden?"),
        QStringLiteral("Korrektur vorhandener Reservierungsdaten"), QStringLiteral("30"));
    // A blank answer leaves without a message, while text that is no whole number is reported
    // below; nothing has been written in either case.
    if (antwort.trimmed().isEmpty())
        return;
    bool zahl = false;
    const int tage = antwort.trimmed().toInt(&zahl);
    if (!zahl || tage < -32768 || tage > 32767) {
        MsgBox(QStringLiteral("Geben Sie eine Anzahl Tage ein."));
        return;
    }
    try {
        // Both updates compare with < against this date, so a stay that began exactly on it is
        // left out: 30 typed on 31 March gives 1 March, and only stays that began before 1 March
        // are marked.
        const QDate grenze = Heute().addDays(-tage);
        db::Database& d = Arbeitsdatenbank();
        db::Transaction t(d);
        const qint64 r = d.execute(
            QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE Von < ? AND GastID = ?"), {grenze, IDAdresse});
        // Chosen by the item's own address and the start of its reservation, whoever the guest is:
        // an item billed to this address on another guest's old stay is marked too. An item
        // without a reservation is not reached.
        const qint64 p = d.execute(
            QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Ja' WHERE IDAdressePo = ? AND IDBelegung IN "
                           "(SELECT ID FROM tblBelegung WHERE Von < ?)"),
            {IDAdresse, grenze});
        t.commit();
        QString text;
        if (r > 0 && p == 0)
            text = QStringLiteral(" Es wurden %1 Reservierungen geändert.").arg(r);
        else if (r > 0)
            text = QStringLiteral(" Es wurden %1 Reservierungen und %2 Zusatzposten geändert.").arg(r).arg(p);
        else if (p > 0)
            text = QStringLiteral(" Es wurden %1 Zusatzposten geändert.").arg(p);
        else
            text = QStringLiteral("Vor dem angegbenen Datum gab es keine nicht abgerechneten Daten.");
        MsgBox(text, MsgIcon::Information);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
