#include "lists/Titellisten.h"

#include "lists/Reservierungsliste.h"
#include "platform/GermanFormat.h"
#include "platform/word/MergeData.h"

#include <QHash>
#include <cmath>

namespace kv {

namespace {

// Reservations read per statement (bound IDs; well below the engine's limit
// of parameters).
constexpr int kJeAbfrage = 400;

struct Zusatzwerte {
    qint64 kinder = 0;
    QString rechnungsname;
};

// The number of children and the billing address's last name of the
// reservations, by ID.
QHash<qint32, Zusatzwerte> zusatzwerteLesen(db::Database& d, const QList<qint32>& ids)
{
    QString platz;
    db::Params werte;
    for (qint32 id : ids) {
        platz += platz.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        werte << id;
    }
    QHash<qint32, Zusatzwerte> z;
    d.forEachRow(QStringLiteral("SELECT tblBelegung.ID, tblBelegung.Anz_Kinder, Address.LastName "
                                "FROM tblBelegung LEFT JOIN Address ON tblBelegung.IDAdressRechnung = Address.ID "
                                "WHERE tblBelegung.ID IN (%1)")
                     .arg(platz),
                 werte, [&](const db::Row& r) {
                     Zusatzwerte w;
                     w.kinder = r.isNull(1) ? 0 : r.integer(1);
                     w.rechnungsname = r.isNull(2) ? QString() : r.text(2);
                     z.insert(qint32(r.integer(0)), w);
                 });
    return z;
}

// One record from the shown texts t of a list row (index i = the list
// query's column i, that is grid column i + 1).
void datensatz(QString& aus, const QStringList& t, const Zusatzwerte& w)
{
    const auto wert = [&t](int i) { return u';' + mergeValue(t.value(i)); };
    aus += mergeQuoted(t.value(22));                // ZimBemerkung: the reservation remark
    for (int i : {0, 2, 3, 4, 5, 6, 7})              // Check, Abgerechnet, Gästezahl .. Nachname
        aus += wert(i);
    aus += u';' + mergeValue(w.rechnungsname);      // Firma
    for (int i = 9; i <= 20; ++i)                   // Strasse .. Fax, BelegArt, Von, Bis, Z1, Z2
        aus += wert(i);
    aus += u';' + mergeQuoted(t.value(21));         // AdressBemerkung
    aus += u';' + mergeQuoted(t.value(22));         // ResBemerkung
    for (int i = 23; i <= 27; ++i)                  // Kürzel .. Vorläufig
        aus += wert(i);
    aus += u';';                                    // Zahlart: the list has none
    aus += wert(28);                                // ID
    aus += QStringLiteral(";;;;");                  // WasDrucken, VonWann, BisWann empty
    aus += QString::number(w.kinder) + u'~';        // Anz_Kinder
}

} // namespace

QString FilterZusammenfassung(const QStringList& Ueberschriften, const QStringList& Filtertexte)
{
    QStringList teile;
    for (int k = 0; k < SichtbareSpalten && k < Filtertexte.size(); ++k)
        if (!Filtertexte.at(k).isEmpty())
            teile << Ueberschriften.value(k) + QStringLiteral(": ") + Filtertexte.at(k);
    return teile.isEmpty() ? QString() : QStringLiteral("Gesetzte Filter: ") + teile.join(QStringLiteral(", "));
}

std::optional<QString> TitellistenDatensaetze(db::Database& Datenbank, const QList<qint32>& IDs,
                                              const std::function<bool(qint64 Erledigt)>& Weiter)
{
    QString aus;
    aus.reserve(IDs.size() * 200);
    for (qsizetype von = 0; von < IDs.size(); von += kJeAbfrage) {
        const QList<qint32> teil = IDs.mid(von, kJeAbfrage);
        const QList<Listenzeile> zeilen = ListenZeilenLesen(Datenbank, teil);
        const QHash<qint32, Zusatzwerte> zusatz = zusatzwerteLesen(Datenbank, teil);
        for (const Listenzeile& z : zeilen)
            datensatz(aus, z.Texte, zusatz.value(z.ID));
        if (Weiter && !Weiter(von + teil.size()))
            return std::nullopt;
    }
    return aus;
}

QString TitellistenDatensaetze(db::Database& Datenbank, const QList<qint32>& IDs)
{
    return *TitellistenDatensaetze(Datenbank, IDs, {});
}

} // namespace kv
