#include "reservation/Speichern.h"

#include "common/Adressverwendung.h"
#include "platform/db/Database.h"
#include "reservation/Belegnummer.h"
#include "reservation/Ueberschneidung.h"

#include <iterator>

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
    // Members that carry the mark already are not written again.
    d.execute(QStringLiteral("UPDATE tblBelegung SET FIX = ? WHERE ID IN "
                             "(SELECT IDBelegung FROM tbBlockbuchung WHERE IDBlockbuchung = ?) AND FIX IS NOT ?"),
              {fix, block, fix});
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

    // The stored row compared with what the save writes: only the columns
    // whose value differs are written (their indexes alone change, and a
    // row saved as it is costs no write at all). The engine compares as it
    // would store (the column's affinity), texts exactly, so a change of
    // letter case is written. A stay length that does not fit the stored
    // dates counts as changed dates, so that the file's trigger sets it.
    struct Spalte {
        const char* name;
        QVariant wert;
        bool behalten; // Null keeps the stored value (COALESCE)
    };
    const Spalte spalten[] = {
        {"Zimmernummer", oderNull(w.Zimmernummer), true},
        {"Von", w.Von, false},
        {"Bis", w.Bis, false},
        {"GastID", w.GastID, false},
        {"IDAdressRechnung", w.IDAdressRechnung, false},
        {"Belegungsart", w.Belegungsart, false},
        {"Wäsche1", w.Waesche1, false},
        {"Wäsche2", w.Waesche2, false},
        {"Frühstück", w.Fruehstueck, false},
        {"Mittag", w.Mittag, false},
        {"Abendessen", w.Abendessen, false},
        {"Alter_Kinder", w.Alter_Kinder, false},
        {"BelegNummer", w.BelegNummer, false},
        {"BelegNummer_eigen", w.BelegNummer_eigen, false},
        {"AnzahlGäste", w.AnzahlGaeste, false},
        {"WannErstellt", w.WannErstellt.isValid() ? QVariant(w.WannErstellt) : QVariant(), true},
        {"Anz_Kinder", w.Anz_Kinder, false},
        {"FIX", w.FIX, false},
        {"WerErstellt", w.WerErstellt, false},
        {"WerGeändert", w.WerGeaendert, false},
        {"Info", w.Info.trimmed(), false},
        {"Kürzel", w.Kuerzel.trimmed(), false},
        {"PreisProNacht", w.PreisProNacht, false},
        {"Preis", w.Preis, false},
        {"AnzahlÜbernachtungen", w.AnzahlUebernachtungen, false},
        {"Checked", w.Checked && !w.Geloescht, false},
        {"Gelöscht", w.Geloescht, false},
    };
    constexpr int kSpalten = int(std::size(spalten));
    static const QString vergleich = [&] {
        QStringList teile;
        for (const Spalte& s : spalten) {
            const QString n = QString::fromUtf8(s.name);
            teile << (s.behalten ? QStringLiteral("%1 IS COALESCE(?, %1) COLLATE BINARY").arg(n)
                                 : QStringLiteral("%1 IS ? COLLATE BINARY").arg(n));
        }
        teile << QStringLiteral("Aufenthaltstage IS julianday(Bis) - julianday(Von)");
        return QStringLiteral("SELECT ") + teile.join(QStringLiteral(", "))
               + QStringLiteral(" FROM tblBelegung WHERE ID = ?");
    }();
    db::Params p;
    for (const Spalte& s : spalten)
        p << s.wert;
    p << w.ID;
    bool gefunden = false;
    bool gleich[kSpalten + 1] = {};
    d.forEachRow(vergleich, p, [&](const db::Row& r) {
        gefunden = true;
        for (int i = 0; i <= kSpalten; ++i)
            gleich[i] = r.integer(i) != 0;
    });
    if (!gefunden)
        return ohneReservierung(Schreibergebnis::NichtGefunden);
    if (!gleich[kSpalten])
        gleich[1] = false;  // Von written again: the trigger puts the length right
    QStringList setzen;
    db::Params werte;
    for (int i = 0; i < kSpalten; ++i) {
        if (gleich[i])
            continue;
        const QString n = QString::fromUtf8(spalten[i].name);
        setzen << (spalten[i].behalten ? QStringLiteral("%1 = COALESCE(?, %1)").arg(n) : n + QStringLiteral(" = ?"));
        werte << spalten[i].wert;
    }
    if (!setzen.isEmpty()) {
        werte << w.ID;
        d.execute(QStringLiteral("UPDATE tblBelegung SET ") + setzen.join(QStringLiteral(", "))
                      + QStringLiteral(" WHERE ID = ?"),
                  werte);
    }
    FixFuerBlockSetzen(d, w.ID, w.FIX);
    gastMarkieren();
    t.commit();
    return Schreibergebnis::Geschrieben;
}

} // namespace kv
