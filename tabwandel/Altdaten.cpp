/*
 * Marks old reservations and their extra items as settled, after asking the user how old they must
 * be. ReservierungenBearbeiten leads the dialogue: a confirmation, then a number that TageLesen
 * checks against the field described by Tagefeld, then a cut-off counted back from today.
 * AlteReservierungenAbrechnen changes both tables, and AbrechnungsMeldung turns its two counts
 * into the closing message.
 */
#include "tabwandel/Altdaten.h"

#include "tabwandel/Tabwandel.h"
#include "tabwandel/Updatelauf.h"

#include "platform/Messages.h"

namespace kv::tabwandel {

Abrechnungsstand AlteReservierungenAbrechnen(db::Database& d, const QDate& stichtag)
{
    Abrechnungsstand s;
    db::Transaction t(d);
    // The comparison is strict: with a cut-off of 10 May, a stay with Bis on 9 May is settled and
    // one that ends on 10 May is not.
    s.reservierungen = d.execute(QStringLiteral("UPDATE tblBelegung SET Abgerechnet = 1 WHERE Bis < ?"), {stichtag});
    // This update goes by Von, so with the same cut-off the items of a stay from 5 to 15 May are
    // settled, although the reservation itself is left as it was.
    s.zusatzposten = d.execute(QStringLiteral("UPDATE tbRePosten SET AbgerechnetPo = 'Ja' "
                                              "WHERE IDBelegung IN (SELECT ID FROM tblBelegung WHERE Von < ?)"),
                               {stichtag});
    t.commit();
    return s;
}

Zahlfeld Tagefeld()
{
    return {QStringLiteral("Tage"), 0, kHoechstTage, true};
}

std::optional<int> TageLesen(const QString& eingabe)
{
    const std::optional<double> n = ZahlLesen(eingabe, Tagefeld());
    if (!n)
        return std::nullopt;
    return int(*n);
}

QString AbrechnungsMeldung(const Abrechnungsstand& s)
{
    if (s.reservierungen > 0 && s.zusatzposten > 0)
        return QStringLiteral(" Es wurden %1 Reservierungen und %2 Zusatzposten geändert.")
            .arg(s.reservierungen)
            .arg(s.zusatzposten);
    if (s.reservierungen > 0)
        return QStringLiteral(" Es wurden %1 Reservierungen geändert.").arg(s.reservierungen);
    if (s.zusatzposten > 0)
        return QStringLiteral(" Es wurden %1 Zusatzposten geändert.").arg(s.zusatzposten);
    return QStringLiteral("Vor dem angegebenen Datum gab es keine nicht abgerechneten Daten.");
}

void ReservierungenBearbeiten()
{
    const QString frage =
        QStringLiteral("Das Update 2.0 des Kalvora arbeitet mit einer neu gestalteten Rechnungsverwaltung. An "
                       "dieser Stelle ist es ")
        + QStringLiteral("sinnvoll, den Status alter Reservierungen auf 'abgerechnet' zu setzen, damit die "
                         "Kontrollanzeigen einwandfrei funktionieren. ")
        + QStringLiteral("\r") + QStringLiteral("Möchten Sie die alten Reservierungen jetzt auf 'abgerechnet' setzen?");
    if (MsgBox(frage, MsgButtons::OKCancel, QStringLiteral("Datenpflege")) != MsgResult::OK)
        return;
    // A number of days: asked again until it is a whole number from 0 up;
    // an empty answer (also Cancel) ends it without a change.
    std::optional<int> tage;
    while (!tage) {
        const QString antwort =
            InputBox(QStringLiteral("Vorgang fortsetzen für Reservierungen, die älter sind als (Angabe in Tagen):"),
                     QStringLiteral("Datenpflege"), QStringLiteral("30"));
        if (antwort.isEmpty())
            return;
        tage = TageLesen(antwort);
        if (!tage)
            MsgBox(ZahlfeldMeldung(Tagefeld()), MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Datenpflege"));
    }
    try {
        db::DatabasePtr lokal = db::Workspace::instance().openLinkDatabase(Tw().PfadLokal, Kennwort());
        // The typed days are counted back from today: 30 on 31 March gives 1 March as the cut-off.
        // With 0 the cut-off is today, so stays that ended yesterday or earlier are settled.
        const Abrechnungsstand s = AlteReservierungenAbrechnen(*lokal, QDate::currentDate().addDays(-*tage));
        MsgBox(AbrechnungsMeldung(s), MsgButtons::OK | MsgIcon::Information);
    } catch (...) {
        FehlerMelden(AktuellerFehler());
    }
}

} // namespace kv::tabwandel
