#include "reservation/Speichern.h"

#include "common/Adressverwendung.h"
#include "platform/db/Database.h"
#include "reservation/Belegnummer.h"
#include "reservation/Ueberschneidung.h"

#include <iterator>
#include <vector>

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

// One column the save writes, with the value of w.
struct Spalte {
    const char* name;
    QVariant wert;
    bool behalten; // Null keeps the stored value (COALESCE)
};

std::vector<Spalte> SpaltenVon(const Belegungswerte& w)
{
    return {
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
}

QStringList Spaltennamen()
{
    QStringList namen;
    for (const Spalte& s : SpaltenVon(Belegungswerte{}))
        namen << QString::fromUtf8(s.name);
    // Written by settling only; part of the state so that a settling
    // meanwhile is seen even when it wrote nothing else.
    namen << QStringLiteral("Abgerechnet");
    return namen;
}

struct Abrechnungsstand {
    bool abgerechnet = false;  // settled
    bool berechnet = false;    // a line of an invoice names the stay
};

Abrechnungsstand AbrechnungsstandLesen(db::Database& d, qint32 id)
{
    Abrechnungsstand a;
    d.forEachRow(QStringLiteral("SELECT IFNULL(Abgerechnet, 0) = 1, EXISTS (SELECT 1 FROM tbRechnungen_zu_Posten z "
                                "JOIN tbRechnungen r ON r.ReNummer = z.IDRechnung WHERE z.IDBelegung = ? "
                                "AND r.IST_Rechnung = 'R') FROM tblBelegung WHERE ID = ?"),
                 {id, id}, [&](const db::Row& r) {
                     a.abgerechnet = r.integer(0) != 0;
                     a.berechnet = r.integer(1) != 0;
                 });
    return a;
}

} // namespace

Belegungsstand BelegungsstandLesen(db::Database& d, qint32 id)
{
    Belegungsstand s;
    s.Zeile = db::ZeilenstandLesen(d, QStringLiteral("tblBelegung"), QStringLiteral("ID"), id, Spaltennamen());
    const Abrechnungsstand a = AbrechnungsstandLesen(d, id);
    s.Abgerechnet = a.abgerechnet || a.berechnet;
    return s;
}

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
                                  const std::function<void(db::Database&)>& zuerst, Belegungsstand* stand)
{
    w.Konflikte.clear();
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
    if (neu && pruefen && !UeberschneidendeBelegungen(d, zimmer, w.Von, w.Bis, 0).isEmpty())
        return ohneReservierung(Schreibergebnis::Ueberschneidung);

    if (zaehlerNeu && w.BelegNummer.isValid() && !w.BelegNummer.isNull()
        && BelegZaehlerVergeben(d, w.BelegNummer.toInt(), neu ? 0 : w.ID)) {
        const qint32 z = NaechsterBelegZaehler(d, zaehlerNeu->Luecken);
        w.BelegNummer = z;
        w.BelegNummer_eigen =
            ReservierungsnummerText(zaehlerNeu->Vorsatz, z, zaehlerNeu->Datumsformat, zaehlerNeu->Datum);
    }

    // The state a later save of the editor compares with: read inside the
    // transaction, after the write.
    auto standNachher = [&] {
        if (!stand)
            return;
        stand->Werte = w;
        stand->Werte.Konflikte.clear();
        stand->Zeile =
            db::ZeilenstandLesen(d, QStringLiteral("tblBelegung"), QStringLiteral("ID"), w.ID, Spaltennamen());
    };

    // An update against the row as the editor loaded it: see the header.
    auto abgleichenUndSchreiben = [&]() -> Schreibergebnis {
        const std::optional<QStringList> seitdem = db::SeitdemGeaendert(d, stand->Zeile);
        if (!seitdem)
            return ohneReservierung(Schreibergebnis::NichtGefunden);
        if (!stand->Abgerechnet) {
            const Abrechnungsstand a = AbrechnungsstandLesen(d, w.ID);
            // An invoice names the stay: said first, it settled it too.
            if (a.berechnet)
                return ohneReservierung(Schreibergebnis::Berechnet);
            if (a.abgerechnet)
                return ohneReservierung(Schreibergebnis::Abgerechnet);
        }
        const std::vector<Spalte> jetzt = SpaltenVon(w);
        const std::vector<Spalte> geladen = SpaltenVon(stand->Werte);
        std::vector<db::Spaltenwert> werte;
        for (std::size_t i = 0; i < jetzt.size(); ++i)
            werte.push_back({QString::fromUtf8(jetzt[i].name), geladen[i].wert, jetzt[i].wert, jetzt[i].behalten});
        const db::Abgleich a = db::Abgleichen(d, stand->Zeile, *seitdem, werte);
        if (!a.Konflikte.isEmpty()) {
            w.Konflikte = a.Konflikte;
            return ohneReservierung(Schreibergebnis::Veraendert);
        }
        // The overlap test on the row as it will be: the room and dates of
        // the editor where it writes them, else the stored ones.
        std::optional<qint32> zimmerNachher;
        QDate vonNachher;
        QDate bisNachher;
        bool warteNachher = false;
        bool laengePasst = true;
        d.forEachRow(QStringLiteral("SELECT Zimmernummer, Von, Bis, IFNULL(Gelöscht, 0), "
                                    "Aufenthaltstage IS julianday(Bis) - julianday(Von) FROM tblBelegung WHERE ID = ?"),
                     {w.ID}, [&](const db::Row& r) {
                         if (!r.isNull(0))
                             zimmerNachher = qint32(r.integer(0));
                         vonNachher = r.date(1);
                         bisNachher = r.date(2);
                         warteNachher = r.integer(3) != 0;
                         laengePasst = r.integer(4) != 0;
                     });
        const auto schreibt = [&](const char* n) { return a.Schreiben.contains(QString::fromUtf8(n)); };
        if (schreibt("Zimmernummer"))
            zimmerNachher = w.Zimmernummer;
        if (schreibt("Von"))
            vonNachher = w.Von;
        if (schreibt("Bis"))
            bisNachher = w.Bis;
        if (schreibt("Gelöscht"))
            warteNachher = w.Geloescht;
        if (!warteNachher && zimmerNachher
            && !UeberschneidendeBelegungen(d, *zimmerNachher, vonNachher, bisNachher, w.ID).isEmpty())
            return ohneReservierung(Schreibergebnis::Ueberschneidung);
        QStringList setzen;
        db::Params p;
        for (const Spalte& s : jetzt) {
            const QString n = QString::fromUtf8(s.name);
            if (!a.Schreiben.contains(n))
                continue;
            setzen << (s.behalten ? QStringLiteral("%1 = COALESCE(?, %1)").arg(n) : n + QStringLiteral(" = ?"));
            p << s.wert;
        }
        if (!laengePasst && !schreibt("Von") && !schreibt("Bis"))
            setzen << QStringLiteral("Von = Von");  // the trigger puts the length right
        if (!setzen.isEmpty()) {
            p << w.ID;
            d.execute(QStringLiteral("UPDATE tblBelegung SET ") + setzen.join(QStringLiteral(", "))
                          + QStringLiteral(" WHERE ID = ?"),
                      p);
        }
        if (schreibt("FIX"))
            FixFuerBlockSetzen(d, w.ID, w.FIX);
        gastMarkieren();
        standNachher();
        t.commit();
        return Schreibergebnis::Geschrieben;
    };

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
        standNachher();
        if (stand)
            stand->Abgerechnet = false;
        t.commit();
        return Schreibergebnis::Geschrieben;
    }

    if (stand && stand->Zeile.gefunden())
        return abgleichenUndSchreiben();

    // The stored row compared with what the save writes: only the columns
    // whose value differs are written (their indexes alone change, and a
    // row saved as it is costs no write at all). The engine compares as it
    // would store (the column's affinity), texts exactly, so a change of
    // letter case is written. A stay length that does not fit the stored
    // dates counts as changed dates, so that the file's trigger sets it.
    if (pruefen && !UeberschneidendeBelegungen(d, zimmer, w.Von, w.Bis, w.ID).isEmpty())
        return ohneReservierung(Schreibergebnis::Ueberschneidung);
    const std::vector<Spalte> spalten = SpaltenVon(w);
    const int kSpalten = int(spalten.size());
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
    std::vector<bool> gleich(std::size_t(kSpalten + 1), false);
    d.forEachRow(vergleich, p, [&](const db::Row& r) {
        gefunden = true;
        for (int i = 0; i <= kSpalten; ++i)
            gleich[std::size_t(i)] = r.integer(i) != 0;
    });
    if (!gefunden)
        return ohneReservierung(Schreibergebnis::NichtGefunden);
    if (!gleich[std::size_t(kSpalten)])
        gleich[1] = false;  // Von written again: the trigger puts the length right
    QStringList setzen;
    db::Params werte;
    for (int i = 0; i < kSpalten; ++i) {
        if (gleich[std::size_t(i)])
            continue;
        const Spalte& s = spalten[std::size_t(i)];
        const QString n = QString::fromUtf8(s.name);
        setzen << (s.behalten ? QStringLiteral("%1 = COALESCE(?, %1)").arg(n) : n + QStringLiteral(" = ?"));
        werte << s.wert;
    }
    if (!setzen.isEmpty()) {
        werte << w.ID;
        d.execute(QStringLiteral("UPDATE tblBelegung SET ") + setzen.join(QStringLiteral(", "))
                      + QStringLiteral(" WHERE ID = ?"),
                  werte);
    }
    FixFuerBlockSetzen(d, w.ID, w.FIX);
    gastMarkieren();
    standNachher();
    t.commit();
    return Schreibergebnis::Geschrieben;
}

} // namespace kv
