/*
 * Applies a list of room changes to tblBelegung inside one transaction and words the result for
 * the user. UmbuchungenVerbuchen walks the list in order, reads each row, checks it and writes it
 * before taking the next, so later checks see earlier moves. The first refusal ends the walk with
 * its reason and the row's key, which UmbuchungsMeldung turns into text.
 */
#include "reservation/Umbuchen.h"

#include "platform/db/Database.h"
#include "reservation/Ueberschneidung.h"

namespace kv {

std::function<void(db::Database&, qint32)>& NachDerUmbuchung()
{
    // Built on the first call and shared by all callers; returning a reference lets a caller
    // assign the hook through it.
    static std::function<void(db::Database&, qint32)> haken;
    return haken;
}

Umbuchungsergebnis UmbuchungenVerbuchen(db::Database& d, const std::vector<Umbuchung>& liste)
{
    // Moves write the reservations alone: only their file is locked.
    db::Transaction t(d, {QStringLiteral("tblBelegung")});
    for (const Umbuchung& u : liste) {
        bool gefunden = false;
        bool abgerechnet = false;
        bool eingecheckt = false;
        QDate von;
        QDate bis;
        d.forEachRow(QStringLiteral("SELECT Von, Bis, IFNULL(Abgerechnet, 0), IFNULL(IST_Geteilt, ''), "
                                    "IFNULL(Checked, 0) FROM tblBelegung WHERE ID = ?"),
                     {u.ID}, [&](const db::Row& r) {
                         gefunden = true;
                         von = r.date(0);
                         bis = r.date(1);
                         abgerechnet = r.integer(2) == 1 || r.text(3) == QLatin1String("Y");
                         eingecheckt = r.integer(4) != 0;
                     });
        if (!gefunden)
            continue;
        // This and the later refusals return before commit(), so moves already written for earlier
        // entries are given up too.
        if (abgerechnet)
            return {Umbuchungsgrund::Abgerechnet, u.Kuerzel};
        if (u.Warteposition && eingecheckt)
            return {Umbuchungsgrund::Eingecheckt, u.Kuerzel};
        if (u.Zimmer != 0) {
            // u.ID is left out so that the row cannot collide with itself. If an earlier entry
            // moved a stay from the 1st to the 4th into room 5, one from the 3rd to the 6th is
            // refused there; a row bound for the waiting position skips the test because it
            // occupies no room.
            if (!u.Warteposition && !UeberschneidendeBelegungen(d, u.Zimmer, von, bis, u.ID).isEmpty())
                return {Umbuchungsgrund::KeinZimmer, u.Kuerzel};
            d.execute(QStringLiteral("UPDATE tblBelegung SET Zimmernummer = ?, Gelöscht = ? WHERE ID = ?"),
                      {u.Zimmer, u.Warteposition, u.ID});
        } else if (u.Warteposition) {
            d.execute(QStringLiteral("UPDATE tblBelegung SET Gelöscht = 1 WHERE ID = ?"), {u.ID});
        } else {
            return {Umbuchungsgrund::KeinZimmer, u.Kuerzel};
        }
        if (NachDerUmbuchung())
            NachDerUmbuchung()(d, u.ID);
    }
    t.commit();
    return {};
}

QString UmbuchungsMeldung(const Umbuchungsergebnis& e)
{
    switch (e.Grund) {
    case Umbuchungsgrund::Verbucht:
        return QString();
    case Umbuchungsgrund::Abgerechnet:
        return QStringLiteral("Die Reservierung (") + e.Kuerzel
            + QStringLiteral(") konnte nicht gespeichert werden, weil sie bereits abgerechnet wurde.");
    case Umbuchungsgrund::Eingecheckt:
        return QStringLiteral("Der Gast ist bereits eingecheckt. Die Reservierung kann deswegen nicht in die "
                              "Warteposition verschoben werden.");
    case Umbuchungsgrund::KeinZimmer:
        break;
    }
    return QStringLiteral("Die Reservierung (") + e.Kuerzel
        + QStringLiteral(") konnte nicht gespeichert werden, weil kein Zimmer mehr frei war.");
}

} // namespace kv
