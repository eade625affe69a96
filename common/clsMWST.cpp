#include "common/clsMWST.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QDate>
#include <QLocale>
#include <QStringList>

namespace kv {

QString clsMWST::AktuelleMwStErmitteln(bool heutigesDatum, const QString& sDatum)
{
    try {
        db::Database& d = Arbeitsdatenbank();
        const QDate tag = heutigesDatum ? QDate::currentDate()
                                        : parseGermanDate(sDatum);
        QList<double> saetze;
        double standard = -1;
        auto lesen = [&] {
            saetze.clear();
            standard = -1;
            db::Recordset rs = d.openRecordset(
                QStringLiteral("SELECT Steuersatz, Standard FROM tbSteuerschluessel "
                               "WHERE (GUeltigseit IS NULL OR date(GUeltigseit) <= ?) "
                               "AND (GUeltigBis IS NULL OR date(GUeltigBis) >= ?) "
                               "ORDER BY Steuersatz DESC"),
                {tag, tag});
            for (; !rs.eof(); rs.moveNext()) {
                saetze << rs.field(0).toDouble();
                if (standard < 0 && rs.field(1).toBool())
                    standard = rs.field(0).toDouble();
            }
        };
        lesen();
        if (saetze.isEmpty()) {
            try {
                d.execute(QStringLiteral("INSERT INTO tbSteuerschluessel (Steuersatz, Standard) "
                                         "VALUES (?, ?)"),
                          {16.0, true});
            } catch (const db::DbError&) {
                MsgBox(QStringLiteral("Der Standardmehrwertsteuersatz konnte nicht angelegt werden."),
                       MsgIcon::Information, Prog().Programmtitel);
            }
            lesen();
        }
        if (saetze.isEmpty()) {
            MsgBox(QStringLiteral("Der Mehrwertsteuersatz wurde noch nicht festgelegt. Bitte "
                                  "richten Sie die Saätze in den Einstellungen ein."),
                   MsgIcon::Information, Prog().Programmtitel);
            return QString();
        }
        if (heutigesDatum) {
            AktuelleSaetze = saetze;
            MwStSatz = standard >= 0 ? standard : saetze.first();
        }
        QStringList text;
        for (double s : saetze)
            text << QLocale(QLocale::German).toString(s);
        return text.join(QLatin1Char(';'));
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return QString();
    }
}

bool clsMWST::MWSTInGebrauch(qint64 idSteuer)
{
    return MWSTInGebrauch(idSteuer, Arbeitsdatenbank());
}

bool clsMWST::MWSTInGebrauch(qint64 idSteuer, db::Database& d)
{
    if (d.scalar(QStringLiteral("SELECT IDRePosten FROM tbRePosten WHERE IDSteuerschlüssel = ? LIMIT 1"),
                 {idSteuer})
            .isValid())
        return true;
    return d.scalar(QStringLiteral("SELECT IDSteuerschluessel FROM tbSteuerschluessel WHERE IDNachfolger = ? LIMIT 1"),
                    {idSteuer})
        .isValid();
}

qint64 clsMWST::LetzteNummer()
{
    return LetzteNummer(Arbeitsdatenbank());
}

qint64 clsMWST::LetzteNummer(db::Database& d)
{
    const db::Field letzte(d.scalar(QStringLiteral("SELECT Max(IDSteuerschluessel) FROM tbSteuerschluessel")));
    return letzte.isNull() ? -1 : letzte.toLongLong();
}

clsMWST& MWSTGlobal()
{
    auto& p = Prog();
    if (!p.MWSTGlobal)
        p.MWSTGlobal = std::make_shared<clsMWST>();
    return *p.MWSTGlobal;
}

} // namespace kv
