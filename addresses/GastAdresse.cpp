#include "addresses/GastAdresse.h"

#include "common/Nachschlagen.h"
#include "common/Programm.h"
#include "platform/db/Database.h"

namespace kv {

namespace {

// An empty text of the row is stored as the empty text, never as Null.
QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

} // namespace

qint32 GastAdresseFinden(const WeitererGastZeile& zeile)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);

    qint64 id = 0;
    const QString verknuepft = zeile.ID_Adresse.trimmed();
    if (!verknuepft.isEmpty()) {
        bool ok = false;
        const qint64 n = verknuepft.toLongLong(&ok);
        if (ok)
            id = d.scalar(QStringLiteral("SELECT ID FROM Address WHERE ID = ?"), {n}).toLongLong();
    } else {
        // The text columns compare without regard to letter case; a bound
        // text never equals a Null column. No order: the first row found.
        id = d.scalar(QStringLiteral("SELECT ID FROM Address WHERE Anrede = ? AND LastName = ? AND FirstName = ? "
                                     "AND Address = ? AND PostalCode = ? AND City = ? LIMIT 1"),
                      {text(zeile.Anrede), text(zeile.Name), text(zeile.Vorname), text(zeile.Strasse),
                       text(zeile.PLZ), text(zeile.Ort)})
                 .toLongLong();
    }

    QVariant idLand;
    qint32 land = LandIDVonName(zeile.Land);
    if (land == 0)
        land = LandIDVonName(QStringLiteral("Deutschland"));
    if (land != 0)
        idLand = land;

    const db::Params werte = {text(zeile.Name), text(zeile.Vorname), text(zeile.Strasse), text(zeile.PLZ),
                              text(zeile.Ort),  text(zeile.Anrede),  idLand};
    if (id == 0) {
        d.execute(QStringLiteral("INSERT INTO Address (LastName, FirstName, Address, PostalCode, City, Anrede, IDLand) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  werte);
        id = d.lastInsertId();
    } else {
        db::Params p = werte;
        p << id;
        d.execute(QStringLiteral("UPDATE Address SET LastName = ?, FirstName = ?, Address = ?, PostalCode = ?, "
                                 "City = ?, Anrede = ?, IDLand = ? WHERE ID = ?"),
                  p);
    }
    t.commit();
    return qint32(id);
}

} // namespace kv
