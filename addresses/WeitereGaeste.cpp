#include "addresses/WeitereGaeste.h"

#include "common/Programm.h"
#include "common/Zimmer.h"
#include "platform/db/Database.h"

#include <algorithm>

namespace kv {

namespace {

QVariant text(const QString& s)
{
    return s.isNull() ? QVariant(QStringLiteral("")) : QVariant(s);
}

QString zahltext(const QVariant& v)
{
    return v.isNull() ? QString() : QString::number(v.toLongLong());
}

QStringList liste(const QString& sql)
{
    QStringList l;
    for (db::Recordset r = Arbeitsdatenbank().openRecordset(sql); !r.eof(); r.moveNext())
        l << r.field(0).toString();
    return l;
}

} // namespace

int WeitereZeilenAnzahl(const QString& zimmer, const QString& anzahlGaeste)
{
    int n = 0;
    if (!zimmer.isEmpty()) {
        const qint32 intern = ZimmernummerVonNeueNummer(zimmer);
        const auto& vorgaben = Prog().ZimmerVorgaben;
        if (intern > 0 && std::size_t(intern) < vorgaben.size())
            n = vorgaben[std::size_t(intern)].AnzahlGaesteDefault;
    }
    bool ok = false;
    const int gaeste = anzahlGaeste.trimmed().toInt(&ok);
    if (ok && gaeste > n)
        n = gaeste;
    return std::clamp(n, 1, 99);
}

QList<WeitererGastZeile> WeitereGaesteLaden(qint32 idBelegung)
{
    QList<WeitererGastZeile> zeilen;
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT W.ID_Gast, W.Name, W.Vorname, W.Strasse, W.PLZ, W.Ort, W.Land, W.Anrede, "
                       "W.ID_Adresse, Address.ID, Address.Anrede, tbAnreden.Anrede, Address.FirstName, "
                       "Address.LastName, Address.Address, Address.PostalCode, Address.City, Address.Country, "
                       "tbLänder.Länder "
                       "FROM ((WeitereGäste AS W LEFT JOIN Address ON Address.ID = W.ID_Adresse) "
                       "LEFT JOIN tbAnreden ON Address.IDAnrede = tbAnreden.IDAnrede) "
                       "LEFT JOIN tbLänder ON Address.IDLand = tbLänder.ID "
                       "WHERE W.ID_Belegung = ? ORDER BY W.Name, Address.LastName, W.ID_Gast"),
        {idBelegung});
    for (; !r.eof(); r.moveNext()) {
        WeitererGastZeile z;
        z.ID_Gast = zahltext(r.field(0).value());
        z.ID_Adresse = zahltext(r.field(8).value());
        if (r.field(9).isNull()) {
            z.Name = r.field(1).toString();
            z.Vorname = r.field(2).toString();
            z.Strasse = r.field(3).toString();
            z.PLZ = r.field(4).toString();
            z.Ort = r.field(5).toString();
            z.Land = r.field(6).toString();
            z.Anrede = r.field(7).toString();
        } else {
            z.Name = r.field(13).toString();
            z.Anrede = !r.field(11).isNull() ? r.field(11).toString() : r.field(10).toString();
            z.Vorname = r.field(12).toString();
            z.Strasse = r.field(14).toString();
            z.PLZ = r.field(15).toString();
            z.Ort = r.field(16).toString();
            z.Land = !r.field(18).isNull()   ? r.field(18).toString()
                     : !r.field(17).isNull() ? r.field(17).toString()
                                              : QStringLiteral("Deutschland");
        }
        zeilen << z;
    }
    return zeilen;
}

void WeitereGaesteSpeichern(qint32 idBelegung, QList<WeitererGastZeile>& zeilen)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    QList<QString> neu(zeilen.size());
    for (qsizetype i = 0; i < zeilen.size(); ++i) {
        const WeitererGastZeile& z = zeilen.at(i);
        const qint64 idGast = z.ID_Gast.trimmed().toLongLong();
        if (z.Name.isEmpty()) {
            if (idGast != 0)
                d.execute(QStringLiteral("DELETE FROM WeitereGäste WHERE ID_Gast = ?"), {idGast});
            continue;
        }
        db::Params werte = {idBelegung,      text(z.Name), text(z.Vorname), text(z.Strasse), text(z.PLZ),
                            text(z.Ort),     text(z.Anrede), text(z.Land)};
        const QString adresse = z.ID_Adresse.trimmed();
        const bool verknuepft = !adresse.isEmpty();
        if (verknuepft)
            werte << adresse.toLongLong();
        const QString adressspalte = verknuepft ? QStringLiteral(", ID_Adresse") : QString();
        if (idGast == 0) {
            d.execute(QStringLiteral("INSERT INTO WeitereGäste (ID_Belegung, Name, Vorname, Strasse, PLZ, Ort, "
                                     "Anrede, Land%1) VALUES (?, ?, ?, ?, ?, ?, ?, ?%2)")
                          .arg(adressspalte, verknuepft ? QStringLiteral(", ?") : QString()),
                      werte);
            neu[i] = QString::number(d.lastInsertId());
        } else {
            werte << idGast;
            const qint64 n = d.execute(QStringLiteral("UPDATE WeitereGäste SET ID_Belegung = ?, Name = ?, Vorname = ?, "
                                                      "Strasse = ?, PLZ = ?, Ort = ?, Anrede = ?, Land = ?%1 "
                                                      "WHERE ID_Gast = ?")
                                           .arg(verknuepft ? QStringLiteral(", ID_Adresse = ?") : QString()),
                                       werte);
            if (n == 0)
                throw db::DbError(db::ErrorKind::Other,
                                  QStringLiteral("Die weitere Person \"%1\" wurde inzwischen an einem anderen "
                                                 "Arbeitsplatz gelöscht.")
                                      .arg(z.Name),
                                  0, 3021);
        }
    }
    t.commit();
    for (qsizetype i = 0; i < zeilen.size(); ++i)
        if (!neu.at(i).isEmpty())
            zeilen[i].ID_Gast = neu.at(i);
}

void WeitereGaesteLoeschen(const QList<qint32>& ids)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    for (const qint32 id : ids)
        d.execute(QStringLiteral("DELETE FROM WeitereGäste WHERE ID_Gast = ?"), {id});
    t.commit();
}

QStringList WeitereAnreden()
{
    return liste(QStringLiteral("SELECT Anrede FROM tbAnreden ORDER BY Anrede"));
}

QStringList WeitereLaender()
{
    return liste(QStringLiteral("SELECT Länder FROM tbLänder ORDER BY Länder"));
}

QString LandAusListe(const QStringList& liste, const QString& text)
{
    for (const QString& l : liste)
        if (l.compare(text, Qt::CaseInsensitive) == 0)
            return l;
    return QString();
}

QString OhneSperrzeichen(const QString& text)
{
    QString s = text;
    s.remove(u'\'');
    s.remove(u'~');
    s.remove(u';');
    return s;
}

} // namespace kv
