/*
 * Removes documents that no longer have a line, after detaching their payments. One condition
 * text, built by OhneZeilen, serves the check, the update and the delete, so they select by the
 * same rule. Both ResteLoeschen forms go through loeschen, which opens its own transaction and
 * shows failures; OhneZeilenLoeschen leaves both to its caller.
 */
#include "invoices/clsDatenpflege.h"

#include "common/Programm.h"
#include "common/Werkzeuge.h"
#include "platform/db/Database.h"

#include <stdexcept>

namespace kv {

namespace {

// The documents of the range (a condition on tbRechnungen r) without lines.
QString OhneZeilen(const QString& bereich)
{
    // The range stands directly before NOT EXISTS, so it must be empty or end with AND.
    return QStringLiteral("SELECT r.ReNummer FROM tbRechnungen r WHERE %1 NOT EXISTS "
                          "(SELECT 1 FROM tbRechnungen_zu_Posten z WHERE z.IDRechnung = r.ReNummer)")
        .arg(bereich);
}

} // namespace

void clsDatenpflege::ResteLoeschen() { loeschen(QString(), {}); }

void clsDatenpflege::ResteLoeschen(qint64 Adresse1, qint64 Adresse2)
{
    loeschen(QStringLiteral("r.IDAdresseRe IN (?, ?) AND"), {Adresse1, Adresse2});
}

void clsDatenpflege::OhneZeilenLoeschen(db::Database& d)
{
    // The payments go first: once the documents are deleted, the subquery would no longer find
    // their keys.
    d.execute(QStringLiteral("UPDATE tbZahlung SET IdRechnung = NULL WHERE IdRechnung IN (%1)").arg(OhneZeilen(QString())));
    d.execute(QStringLiteral("DELETE FROM tbRechnungen WHERE ReNummer IN (%1)").arg(OhneZeilen(QString())));
}

// The question marks in bereich must match werte in number and order; each statement contains the
// condition once and therefore binds the same list.
void clsDatenpflege::loeschen(const QString& bereich, const QList<QVariant>& werte)
{
    try {
        db::Database& d = Arbeitsdatenbank();
        if (!d.scalar(OhneZeilen(bereich) + QStringLiteral(" LIMIT 1"), werte).isValid())
            return;
        // The same condition again inside the write transaction: another
        // workstation may have given the document a line meanwhile.
        db::Transaction t(d);
        d.execute(QStringLiteral("UPDATE tbZahlung SET IdRechnung = NULL WHERE IdRechnung IN (%1)")
                      .arg(OhneZeilen(bereich)),
                  werte);
        d.execute(QStringLiteral("DELETE FROM tbRechnungen WHERE ReNummer IN (%1)").arg(OhneZeilen(bereich)), werte);
        t.commit();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

} // namespace kv
