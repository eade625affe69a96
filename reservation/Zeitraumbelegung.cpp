#include "reservation/Zeitraumbelegung.h"

#include "reservation/Ueberschneidung.h"

#include <QtMath>
#include <algorithm>
#include <optional>

namespace kv {

namespace {

constexpr int kKurzeAufenthalte = 400;

// The longest stay of at most kKurzeAufenthalte days, through the index on
// the length; nullopt when the file has no length column.
std::optional<int> LaengsterKurzerAufenthalt(db::Database& db)
{
    try {
        const QVariant v = db.scalar(
            QStringLiteral("SELECT Aufenthaltstage FROM tblBelegung WHERE Aufenthaltstage <= ? "
                           "ORDER BY Aufenthaltstage DESC LIMIT 1"),
            {kKurzeAufenthalte});
        if (!v.isValid() || v.isNull())
            return 0;
        return std::max(0, int(qCeil(v.toDouble())));
    } catch (const db::DbError&) {
        return std::nullopt;
    }
}

} // namespace

QList<FreiesZimmer> FreieZimmerLesen(db::Database& db, const QDate& von, const QDate& bis)
{
    // A row without a room blocks none (NOT IN would turn NULL for all).
    // Every colliding row arrives on or before the later of the two dates
    // and departs on or after the earlier one.
    const QDate frueh = std::min(von, bis);
    const QDate spaet = std::max(von, bis);
    const QString regel = UeberschneidungsBedingung();
    const QList<QVariant> regelwerte = UeberschneidungsParameter(von, bis);
    const std::optional<int> kurz = LaengsterKurzerAufenthalt(db);

    QString belegt;
    db::Params werte;
    if (kurz) {
        belegt = QStringLiteral("SELECT Zimmernummer FROM tblBelegung WHERE Von <= ? AND Von >= ? AND Bis >= ? "
                                "AND IFNULL(Aufenthaltstage, 0) <= ? AND IFNULL(Gelöscht, 0) = 0 AND Zimmernummer IS NOT NULL AND ")
                 + regel
                 + QStringLiteral(" UNION ALL SELECT Zimmernummer FROM tblBelegung WHERE Aufenthaltstage > ? "
                                  "AND +Von <= ? AND +Bis >= ? AND IFNULL(Gelöscht, 0) = 0 AND Zimmernummer IS NOT NULL AND ")
                 + regel;
        werte << spaet << frueh.addDays(-*kurz) << frueh << *kurz << regelwerte;
        werte << *kurz << spaet << frueh << regelwerte;
    } else {
        belegt = QStringLiteral("SELECT Zimmernummer FROM tblBelegung WHERE Von <= ? AND Bis >= ? "
                                "AND IFNULL(Gelöscht, 0) = 0 AND Zimmernummer IS NOT NULL AND ")
                 + regel;
        werte << spaet << frueh << regelwerte;
    }
    QList<FreiesZimmer> zimmer;
    db.forEachRow(QStringLiteral("SELECT Zimmernummer, NeueNummer FROM tbZimmernummern WHERE Zimmernummer NOT IN (")
                      + belegt + QStringLiteral(") ORDER BY Zimmernummer"),
                  werte, [&](const db::Row& r) { zimmer.push_back({qint32(r.integer(0)), r.text(1)}); });
    return zimmer;
}

} // namespace kv
