#include "invoices/Postenerfassung.h"

#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "invoices/clsDatenpflege.h"
#include "masterdata/Zahleingabe.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <cmath>
#include <stdexcept>

namespace kv {

namespace {

QVariant oderNull(const std::optional<QDate>& d) { return d ? QVariant(*d) : QVariant(); }

} // namespace

std::optional<PostenDaten> PostenDatenLesen(qint64 IDRePosten)
{
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT IDRePosten, DatumPo, AbgerechnetPo, AnzGästePo, IDBelegung, DatumPoBis, ArtikelPo, "
                       "MengePo, PreisPo, IDSteuerschlüssel, BemerkungPo, IST_Belegung, KeinDatum "
                       "FROM tbRePosten WHERE IDRePosten = ?"),
        {IDRePosten});
    if (r.eof())
        return std::nullopt;
    PostenDaten p;
    p.IDRePosten = r.field(QStringLiteral("IDRePosten")).toLongLong();
    p.IDBelegung = r.field(QStringLiteral("IDBelegung")).toInt();
    p.ArtikelPo = r.field(QStringLiteral("ArtikelPo")).toString();
    p.MengePo = r.field(QStringLiteral("MengePo")).toDouble();
    p.PreisPo = r.field(QStringLiteral("PreisPo")).toDouble();
    p.IDSteuerschluessel = r.field(QStringLiteral("IDSteuerschlüssel")).toInt();
    p.BemerkungPo = r.field(QStringLiteral("BemerkungPo")).toString();
    p.DatumPo = r.field(QStringLiteral("DatumPo")).toDate();
    if (const db::Field f = r.field(QStringLiteral("DatumPoBis")); !f.isNull())
        p.DatumPoBis = f.toDate();
    if (const db::Field f = r.field(QStringLiteral("AbgerechnetPo")); !f.isNull())
        p.AbgerechnetPo = f.toString();
    if (const db::Field f = r.field(QStringLiteral("AnzGästePo")); !f.isNull())
        p.AnzGaeste = f.toInt();
    if (const db::Field f = r.field(QStringLiteral("IST_Belegung")); !f.isNull())
        p.IST_Belegung = f.toString();
    p.KeinDatum = r.field(QStringLiteral("KeinDatum")).toBool();
    return p;
}

std::optional<Postenfehler> PostenPruefen(PostenEingabe& e)
{
    if (e.Datum.trimmed().isEmpty())
        return Postenfehler{QStringLiteral("Das Feld 'Datum' darf zum Speichern nicht leer sein"), Postenfeld::Datum};
    if (e.DatumBisAktiv && e.DatumBis.trimmed().isEmpty())
        return Postenfehler{QStringLiteral("Das Feld 'Datum (Bis)' darf zum Speichern nicht leer sein."),
                            Postenfeld::DatumBis};
    const QDate von = DatumLesen(e.Datum);
    if (!von.isValid())
        return Postenfehler{QStringLiteral("Bitte überprüfen Sie das Datum."), Postenfeld::Datum};
    if (!e.DatumBis.trimmed().isEmpty()) {
        const QDate bis = DatumLesen(e.DatumBis);
        if (!bis.isValid())
            return Postenfehler{QStringLiteral("Bitte überprüfen Sie das Datum."), Postenfeld::DatumBis};
        if (bis == von)
            return Postenfehler{
                QStringLiteral("Das Anfangs- und das Enddatum sind gleich. Bitte korrigieren Sie die Einträge."),
                Postenfeld::DatumBis};
        if (e.DatumBisAktiv && von > bis)
            return Postenfehler{
                QStringLiteral("Das Enddatum liegt vor dem Anfangsdatum. Bitte korrigieren Sie die Einträge."),
                Postenfeld::DatumBis};
    }
    if (e.Artikel.isEmpty())
        return Postenfehler{QStringLiteral("Das Feld 'Artikel' darf zum Speichern nicht leer sein"),
                            Postenfeld::Artikel};
    if (e.Menge.trimmed().isEmpty())
        e.Menge = QStringLiteral("1");
    if (const std::optional<double> m = PostenzahlLesen(e.Menge); m && db::money::cents(*m) == 0)
        e.Menge = QStringLiteral("1");
    if (e.Preis.trimmed().isEmpty())
        return Postenfehler{QStringLiteral("Das Feld 'Preis' darf zum Speichern nicht leer sein"), Postenfeld::Preis};
    return std::nullopt;
}

std::optional<double> PostenzahlLesen(const QString& text)
{
    return ZahlLesen(text, Betragsfeld(QStringLiteral("Preis")));
}

QString PreisText(double preis)
{
    return germanNumber(db::money::round2(preis), 2, true);
}

QString Gesamtpreis(const QString& Menge, const QString& Preis)
{
    const std::optional<double> m = PostenzahlLesen(Menge);
    const std::optional<double> p = PostenzahlLesen(Preis);
    if (Menge.trimmed().isEmpty() || !m || !p)
        return QStringLiteral("0,00");
    return PreisText(*m * *p);
}

std::optional<qint64> TageZwischen(const QString& von, const QString& bis)
{
    const QDate a = DatumLesen(von), b = DatumLesen(bis);
    if (!a.isValid() || !b.isValid())
        return std::nullopt;
    return a.daysTo(b);
}

std::optional<qint32> RechnungsadresseDerBelegung(qint32 IDBelegung)
{
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT IDAdressRechnung FROM tblBelegung WHERE ID = ?"), {IDBelegung});
    if (r.eof())
        throw std::runtime_error("Die Reservierung " + std::to_string(IDBelegung) + " gibt es nicht mehr.");
    const db::Field f = r.field(0);
    if (f.isNull())
        return std::nullopt;
    return f.toInt();
}

qint64 PostenSchreiben(const PostenWerte& w, qint64 IDRePosten)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    const QVariant gaeste = w.Gaeste ? QVariant(*w.Gaeste) : QVariant();
    const QVariant adresse = w.IDAdresse ? QVariant(*w.IDAdresse) : QVariant();
    qint64 id = IDRePosten;
    if (IDRePosten == 0) {
        const QVariant abgerechnet = w.Abgerechnet == QStringLiteral("Ja") ? QVariant() : QVariant(w.Abgerechnet);
        d.execute(QStringLiteral("INSERT INTO tbRePosten (IDAdressePo, DatumPo, IDBelegung, ArtikelPo, MengePo, "
                                 "PreisPo, KeinDatum, AbgerechnetPo, IDSteuerschlüssel, BemerkungPo, DatumPoBis, "
                                 "AnzGästePo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {adresse, w.Datum, w.IDBelegung, w.Artikel, w.Menge, w.Preis, w.KeinDatum, abgerechnet,
                   w.IDSteuerschluessel, w.Bemerkung, oderNull(w.DatumBis), gaeste});
        id = d.lastInsertId();
    } else {
        const qint64 n = d.execute(
            QStringLiteral("UPDATE tbRePosten SET IDAdressePo = ?, DatumPo = ?, IDBelegung = ?, ArtikelPo = ?, "
                           "MengePo = ?, PreisPo = ?, KeinDatum = ?, "
                           "AbgerechnetPo = CASE WHEN ? = 'Ja' THEN AbgerechnetPo ELSE ? END, "
                           "IDSteuerschlüssel = ?, BemerkungPo = ?, DatumPoBis = ?, AnzGästePo = ? "
                           "WHERE IDRePosten = ?"),
            {adresse, w.Datum, w.IDBelegung, w.Artikel, w.Menge, w.Preis, w.KeinDatum, w.Abgerechnet,
             w.Abgerechnet, w.IDSteuerschluessel, w.Bemerkung, oderNull(w.DatumBis), gaeste, IDRePosten});
        if (n == 0)
            throw std::runtime_error("Der Posten wurde inzwischen gelöscht.");
    }
    t.commit();
    return id;
}

void PostenLoeschen(qint64 IDRePosten)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    d.execute(QStringLiteral("DELETE FROM tbRechnungen_zu_Posten WHERE IDPostenRe = ?"), {IDRePosten});
    d.execute(QStringLiteral("DELETE FROM tbRePosten WHERE IDRePosten = ?"), {IDRePosten});
    clsDatenpflege::OhneZeilenLoeschen(d);
    t.commit();
}

int MwStEintragFinden(const QStringList& Saetze, const QString& text)
{
    const std::optional<double> gesucht = ZahlAusEingabe(text);
    if (!gesucht)
        return -1;
    for (int i = 0; i < Saetze.size(); ++i) {
        const std::optional<double> satz = ZahlAusEingabe(Saetze.at(i));
        if (satz && db::money::equal(*satz, *gesucht))
            return i;
    }
    return -1;
}

void ArtikelvorgabeSchreiben(const QString& Name, double Preis, qint32 MWST_SL, const QString& Bemerkung)
{
    db::Database& d = Arbeitsdatenbank();
    db::Transaction t(d);
    const qint64 n = d.execute(QStringLiteral("UPDATE tbArtKategorie SET ArtKategorie = ?, Preis = ?, MWST_SL = ?, "
                                              "Bem_ArtKategorie = ? WHERE ArtKategorie = ?"),
                               {Name, Preis, MWST_SL, Bemerkung, Name});
    if (n == 0)
        d.execute(QStringLiteral("INSERT INTO tbArtKategorie (ArtKategorie, Preis, MWST_SL, Bem_ArtKategorie) "
                                 "VALUES (?, ?, ?, ?)"),
                  {Name, Preis, MWST_SL, Bemerkung});
    t.commit();
}

void ArtikelvorgabeLoeschen(const QString& Name)
{
    Arbeitsdatenbank().execute(QStringLiteral("DELETE FROM tbArtKategorie WHERE ArtKategorie = ?"), {Name});
}

} // namespace kv
