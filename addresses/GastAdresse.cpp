#include "addresses/GastAdresse.h"

#include "common/Nachschlagen.h"
#include "common/Programm.h"
#include "platform/db/Database.h"

#include <vector>

namespace kv {

namespace {

// An empty text of the row is stored as the empty text, never as Null.
QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

// The country's ID for the address: that of the named country, else that of
// "Deutschland", else Null.
QVariant landID(const QString& land)
{
    qint32 id = LandIDVonName(land);
    if (id == 0)
        id = LandIDVonName(QStringLiteral("Deutschland"));
    return id != 0 ? QVariant(id) : QVariant();
}

// The columns written, in the order of the values below.
const QStringList& Gastspalten()
{
    static const QStringList spalten = {QStringLiteral("LastName"),   QStringLiteral("FirstName"),
                                        QStringLiteral("Address"),    QStringLiteral("PostalCode"),
                                        QStringLiteral("City"),       QStringLiteral("Anrede"),
                                        QStringLiteral("IDLand")};
    return spalten;
}

db::Params Gastwerte(const WeitererGastZeile& zeile)
{
    return {text(zeile.Name), text(zeile.Vorname), text(zeile.Strasse), text(zeile.PLZ),
            text(zeile.Ort),  text(zeile.Anrede),  landID(zeile.Land)};
}

// The column headers of the dialog.
QString Gastfeldname(const QString& spalte)
{
    static const QHash<QString, QString> namen{
        {QStringLiteral("LastName"), QStringLiteral("Name")},    {QStringLiteral("FirstName"), QStringLiteral("Vorname")},
        {QStringLiteral("Address"), QStringLiteral("Straße")},   {QStringLiteral("PostalCode"), QStringLiteral("PLZ")},
        {QStringLiteral("City"), QStringLiteral("Ort")},         {QStringLiteral("Anrede"), QStringLiteral("Anrede")},
        {QStringLiteral("IDLand"), QStringLiteral("Land")}};
    return namen.value(spalte, spalte);
}

} // namespace

db::Zeilenstand GastAdresszeileLesen(qint32 id)
{
    return db::ZeilenstandLesen(Arbeitsdatenbank(), QStringLiteral("Address"), QStringLiteral("ID"), id,
                                Gastspalten());
}

qint32 GastAdresseFinden(const WeitererGastZeile& zeile, const GastAdressstand* geladen)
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

    const db::Params werte = Gastwerte(zeile);
    if (id == 0) {
        d.execute(QStringLiteral("INSERT INTO Address (LastName, FirstName, Address, PostalCode, City, Anrede, IDLand) "
                                 "VALUES (?, ?, ?, ?, ?, ?, ?)"),
                  werte);
        id = d.lastInsertId();
    } else if (geladen && geladen->Zeile.gefunden() && geladen->Zeile.ID.toLongLong() == id) {
        // The linked address as the dialog showed it: only what the user
        // changed there is written.
        const db::Params vorher = Gastwerte(geladen->Gezeigt);
        std::vector<db::Spaltenwert> spalten;
        for (int i = 0; i < Gastspalten().size(); ++i)
            spalten.push_back({Gastspalten().at(i), vorher.at(i), werte.at(i), false});
        const QString name = geladen->Gezeigt.Name.isEmpty() ? zeile.Name : geladen->Gezeigt.Name;
        db::GegenGeladenSchreiben(
            d, geladen->Zeile, spalten, Gastfeldname, QStringLiteral("Die Adresse \"%1\" wurde").arg(name),
            QStringLiteral("Schließen Sie das Fenster und öffnen Sie es erneut, um den neuen Stand zu sehen."),
            QStringLiteral("Die Adresse \"%1\" wurde inzwischen an einem anderen Arbeitsplatz gelöscht.").arg(name));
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

QList<qint32> GastAdressenSpeichern(const QList<WeitererGastZeile>& zeilen, QHash<qint32, GastAdressstand>& geladen)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    QList<qint32> ids;
    QHash<qint32, GastAdressstand> jetzt = geladen;
    for (const WeitererGastZeile& z : zeilen) {
        const qint32 verknuepft = z.ID_Adresse.trimmed().toInt();
        const auto stand = jetzt.constFind(verknuepft);
        const qint32 id = GastAdresseFinden(z, stand == jetzt.cend() ? nullptr : &*stand);
        ids << id;
        // As written: the state the next save of this address compares with.
        jetzt.insert(id, GastAdressstand{z, GastAdresszeileLesen(id)});
    }
    t.commit();
    geladen = jetzt;
    return ids;
}

} // namespace kv
