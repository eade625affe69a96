#include "reservation/Speichern.h"

#include "common/Adressverwendung.h"
#include "platform/db/Database.h"
#include "reservation/Belegnummer.h"
#include "reservation/Ueberschneidung.h"

namespace kv {

namespace {

constexpr int kKuerzelLaenge = 255;  // the column's Text size

QVariant oderNull(const std::optional<qint32>& v) { return v ? QVariant(*v) : QVariant(); }

// Every member of the block booking of the reservation gets the same FIX.
void FixFuerBlockSetzen(db::Database& d, qint32 id, bool fix)
{
    if (!d.tableExists(QStringLiteral("tbBlockbuchung")))
        return;
    const QVariant block = d.scalar(
        QStringLiteral("SELECT IDBlockbuchung FROM tbBlockbuchung WHERE IDBelegung = ? AND IDBlockbuchung IS NOT NULL"),
        {id});
    if (!block.isValid())
        return;
    d.execute(QStringLiteral("UPDATE tblBelegung SET FIX = ? WHERE ID IN "
                             "(SELECT IDBelegung FROM tbBlockbuchung WHERE IDBlockbuchung = ?)"),
              {fix, block});
}

} // namespace

QString KuerzelVorschlag(const QString& gast, const QDate& von, const QDate& bis)
{
    if (!von.isValid() || !bis.isValid() || gast.isEmpty())
        return QString();
    QString name = gast.left(6);
    name.remove(QLatin1Char(','));
    const QString tagMonat = QStringLiteral("dd_MM");
    return name + von.toString(tagMonat) + QLatin1Char('-') + bis.toString(tagMonat);
}

bool KuerzelPruefen(db::Database& d, const QString& kuerzel, qint32 idBelegung)
{
    if (kuerzel.trimmed().size() < 4)
        return false;
    bool frei = true;
    d.forEachRow(QStringLiteral("SELECT ID FROM tblBelegung WHERE Kürzel = ?"), {kuerzel},
                 [&](const db::Row& r) {
                     if (r.integer(0) != idBelegung)
                         frei = false;
                 });
    return frei;
}

std::optional<QString> KuerzelFreiMachen(db::Database& d, const QString& kuerzel, qint32 idBelegung)
{
    QString text = kuerzel;
    try {
        for (int zaehler = 0;; ++zaehler) {
            if (zaehler > 0)
                text += QLatin1Char('/') + QString::number(zaehler);
            if (text.size() > kKuerzelLaenge)
                return std::nullopt;
            if (KuerzelPruefen(d, text, idBelegung))
                return text;
        }
    } catch (const db::DbError&) {
        // A test that cannot answer never makes a key free: the rounds end.
        return std::nullopt;
    }
}

std::function<void(db::Database&, qint32)>& NachDemEinfuegen()
{
    static std::function<void(db::Database&, qint32)> haken;
    return haken;
}

Schreibergebnis BelegungSchreiben(db::Database& d, Belegungswerte& w, bool neu,
                                  const std::optional<Nummernregel>& zaehlerNeu,
                                  const std::function<void(db::Database&)>& zuerst)
{
    // Every table the save writes; the tables it only reads (rooms, block
    // bookings) lie in the main file, which is attached after the central one.
    db::Transaction t(d, {QStringLiteral("tblBelegung"), QStringLiteral("Address")});
    if (zuerst)
        zuerst(d);
    // Nothing of the reservation written: what zuerst wrote is kept.
    auto ohneReservierung = [&](Schreibergebnis e) {
        if (zuerst)
            t.commit();
        return e;
    };
    auto gastMarkieren = [&] {
        const qint32 gast = w.GastID.isNull() ? 0 : w.GastID.toInt();
        w.GastUnbekannt = gast != 0 && !AdresseVerwendungSchreiben(d, gast);
    };
    const qint32 zimmer = w.Zimmernummer.value_or(neu ? 1 : 0);
    const bool pruefen = !w.Geloescht;
    if (pruefen && !UeberschneidendeBelegungen(d, zimmer, w.Von, w.Bis, neu ? 0 : w.ID).isEmpty())
        return ohneReservierung(Schreibergebnis::Ueberschneidung);

    if (zaehlerNeu && w.BelegNummer.isValid() && !w.BelegNummer.isNull()
        && BelegZaehlerVergeben(d, w.BelegNummer.toInt(), neu ? 0 : w.ID)) {
        const qint32 z = NaechsterBelegZaehler(d, zaehlerNeu->Luecken);
        w.BelegNummer = z;
        w.BelegNummer_eigen =
            ReservierungsnummerText(zaehlerNeu->Vorsatz, z, zaehlerNeu->Datumsformat, zaehlerNeu->Datum);
    }

    if (neu) {
        if (d.scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE Kürzel = ?"), {w.Kuerzel}).isValid())
            return ohneReservierung(Schreibergebnis::KuerzelVorhanden);
        d.execute(QStringLiteral(
                      "INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, IDAdressRechnung, Belegungsart, "
                      "Wäsche1, Wäsche2, Frühstück, Mittag, Abendessen, Alter_Kinder, BelegNummer, "
                      "BelegNummer_eigen, AnzahlGäste, WannErstellt, Anz_Kinder, FIX, WerErstellt, WerGeändert, "
                      "Info, Kürzel, PreisProNacht, Preis, AnzahlÜbernachtungen, Checked, Gelöscht) "
                      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                  {zimmer, w.Von, w.Bis, w.GastID, w.IDAdressRechnung, w.Belegungsart, w.Waesche1, w.Waesche2,
                   w.Fruehstueck, w.Mittag, w.Abendessen, w.Alter_Kinder, w.BelegNummer, w.BelegNummer_eigen,
                   w.AnzahlGaeste, w.WannErstellt.isValid() ? QVariant(w.WannErstellt) : QVariant(), w.Anz_Kinder,
                   w.FIX, w.WerErstellt, w.WerGeaendert, w.Info, w.Kuerzel, w.PreisProNacht, w.Preis,
                   w.AnzahlUebernachtungen, w.Checked && !w.Geloescht, w.Geloescht});
        w.ID = qint32(d.lastInsertId());
        if (NachDemEinfuegen())
            NachDemEinfuegen()(d, w.ID);
        // Inside the transaction no other workstation can have written
        // meanwhile; the re-test stays as the last guard of the rule.
        if (pruefen && !UeberschneidendeBelegungen(d, zimmer, w.Von, w.Bis, w.ID).isEmpty()) {
            d.execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {w.ID});
            gastMarkieren();
            t.commit();
            return Schreibergebnis::NachtraeglichEntfernt;
        }
        gastMarkieren();
        t.commit();
        return Schreibergebnis::Geschrieben;
    }

    if (!d.scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE ID = ?"), {w.ID}).isValid())
        return ohneReservierung(Schreibergebnis::NichtGefunden);
    d.execute(QStringLiteral(
                  "UPDATE tblBelegung SET Zimmernummer = COALESCE(?, Zimmernummer), Von = ?, Bis = ?, GastID = ?, "
                  "IDAdressRechnung = ?, Belegungsart = ?, Wäsche1 = ?, Wäsche2 = ?, Frühstück = ?, Mittag = ?, "
                  "Abendessen = ?, Alter_Kinder = ?, BelegNummer = ?, BelegNummer_eigen = ?, AnzahlGäste = ?, "
                  "WannErstellt = COALESCE(?, WannErstellt), Anz_Kinder = ?, FIX = ?, WerErstellt = ?, "
                  "WerGeändert = ?, Info = ?, Kürzel = ?, PreisProNacht = ?, Preis = ?, AnzahlÜbernachtungen = ?, "
                  "Checked = ?, Gelöscht = ? WHERE ID = ?"),
              {oderNull(w.Zimmernummer), w.Von, w.Bis, w.GastID, w.IDAdressRechnung, w.Belegungsart, w.Waesche1,
               w.Waesche2, w.Fruehstueck, w.Mittag, w.Abendessen, w.Alter_Kinder, w.BelegNummer, w.BelegNummer_eigen,
               w.AnzahlGaeste, w.WannErstellt.isValid() ? QVariant(w.WannErstellt) : QVariant(), w.Anz_Kinder,
               w.FIX, w.WerErstellt, w.WerGeaendert, w.Info.trimmed(), w.Kuerzel.trimmed(), w.PreisProNacht,
               w.Preis, w.AnzahlUebernachtungen, w.Checked && !w.Geloescht, w.Geloescht, w.ID});
    FixFuerBlockSetzen(d, w.ID, w.FIX);
    gastMarkieren();
    t.commit();
    return Schreibergebnis::Geschrieben;
}

} // namespace kv
