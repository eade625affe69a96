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
    bool geld = false; // an amount: compared in cents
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
        {"PreisProNacht", w.PreisProNacht, false, true},
        {"Preis", w.Preis, false, true},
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
    s.Abgerechnet = a.abgerechnet;
    s.Berechnet = a.berechnet;
    return s;
}

QString KuerzelVorschlag(const QString& gast, const QDate& von, const QDate& bis)
{
    if (!von.isValid() || !bis.isValid() || gast.isEmpty())
        return QString();
    // The key names the reservation's saved documents: what cannot stand
    // in a file name on Windows or Linux is left out.
    QString name;
    for (const QChar c : gast)
        if (c.unicode() >= 0x20 && c.unicode() != 0x7F && !QStringLiteral("<>:\"/\\|?*").contains(c))
            name += c;
    name = name.left(6);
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

namespace {

// One save inside its write transaction: what every step of it needs.
struct Schreiblauf {
    db::Database& d;
    Belegungswerte& w;
    db::Transaction& t;
    bool mitZuerst;         // zuerst wrote inside the transaction
    Belegungsstand* stand;  // may be null

    // Nothing of the reservation written: what zuerst wrote is kept.
    Schreibergebnis ohneReservierung(Schreibergebnis e)
    {
        if (mitZuerst)
            t.commit();
        return e;
    }

    void gastMarkieren()
    {
        const qint32 gast = w.GastID.isNull() ? 0 : w.GastID.toInt();
        w.GastUnbekannt = gast != 0 && !AdresseVerwendungSchreiben(d, gast);
    }

    // The state a later save of the editor compares with: read inside the
    // transaction, after the write.
    void standNachher()
    {
        if (!stand)
            return;
        stand->Werte = w;
        stand->Werte.Konflikte.clear();
        stand->Zeile =
            db::ZeilenstandLesen(d, QStringLiteral("tblBelegung"), QStringLiteral("ID"), w.ID, Spaltennamen());
    }

    // The end of an update that wrote: the guest's mark, the new state, commit.
    Schreibergebnis geschrieben()
    {
        gastMarkieren();
        standNachher();
        t.commit();
        return Schreibergebnis::Geschrieben;
    }
};

// The save assigned the counter itself and another reservation carries it
// by now: the next free one, with the number text formed anew.
void ZaehlerFreiMachen(db::Database& d, Belegungswerte& w, bool neu, const std::optional<Nummernregel>& zaehlerNeu)
{
    if (zaehlerNeu && w.BelegNummer.isValid() && !w.BelegNummer.isNull()
        && BelegZaehlerVergeben(d, w.BelegNummer.toInt(), neu ? 0 : w.ID)) {
        const qint32 z = NaechsterBelegZaehler(d, zaehlerNeu->Luecken);
        w.BelegNummer = z;
        w.BelegNummer_eigen =
            ReservierungsnummerText(zaehlerNeu->Vorsatz, z, zaehlerNeu->Datumsformat, zaehlerNeu->Datum);
    }
}

// Writes "col = ?" (or the COALESCE form) for the listed assignments of row id.
void SpaltenSetzen(db::Database& d, qint32 id, const QStringList& setzen, db::Params p)
{
    if (setzen.isEmpty())
        return;
    p << id;
    d.execute(QStringLiteral("UPDATE tblBelegung SET ") + setzen.join(QStringLiteral(", "))
                  + QStringLiteral(" WHERE ID = ?"),
              p);
}

QString Zuweisung(const Spalte& s)
{
    const QString n = QString::fromUtf8(s.name);
    return s.behalten ? QStringLiteral("%1 = COALESCE(?, %1)").arg(n) : n + QStringLiteral(" = ?");
}

// The row as an update against the loaded state will leave it: the room and
// dates of the editor where it writes them, else the stored ones.
struct Nachher {
    std::optional<qint32> zimmer;
    QDate von;
    QDate bis;
    bool warte = false;
    bool laengePasst = true;  // the stored stay length fits the stored dates
};

Nachher NachherLesen(db::Database& d, const Belegungswerte& w, const QStringList& schreiben)
{
    Nachher n;
    d.forEachRow(QStringLiteral("SELECT Zimmernummer, Von, Bis, IFNULL(Gelöscht, 0), "
                                "Aufenthaltstage IS julianday(Bis) - julianday(Von) FROM tblBelegung WHERE ID = ?"),
                 {w.ID}, [&](const db::Row& r) {
                     if (!r.isNull(0))
                         n.zimmer = qint32(r.integer(0));
                     n.von = r.date(1);
                     n.bis = r.date(2);
                     n.warte = r.integer(3) != 0;
                     n.laengePasst = r.integer(4) != 0;
                 });
    if (schreiben.contains(QStringLiteral("Zimmernummer")))
        n.zimmer = w.Zimmernummer;
    if (schreiben.contains(QStringLiteral("Von")))
        n.von = w.Von;
    if (schreiben.contains(QStringLiteral("Bis")))
        n.bis = w.Bis;
    if (schreiben.contains(QStringLiteral("Gelöscht")))
        n.warte = w.Geloescht;
    return n;
}

// An update against the row as the editor loaded it: see the header.
Schreibergebnis AbgleichenUndSchreiben(Schreiblauf& l)
{
    db::Database& d = l.d;
    Belegungswerte& w = l.w;
    Belegungsstand& stand = *l.stand;
    const std::optional<QStringList> seitdem = db::SeitdemGeaendert(d, stand.Zeile);
    if (!seitdem)
        return l.ohneReservierung(Schreibergebnis::NichtGefunden);
    {
        const Abrechnungsstand a = AbrechnungsstandLesen(d, w.ID);
        // An invoice names the stay: said first, it settled it too.
        if (a.berechnet && !stand.Berechnet)
            return l.ohneReservierung(Schreibergebnis::Berechnet);
        if (a.abgerechnet && !stand.Abgerechnet)
            return l.ohneReservierung(Schreibergebnis::Abgerechnet);
    }
    const std::vector<Spalte> jetzt = SpaltenVon(w);
    const std::vector<Spalte> geladen = SpaltenVon(stand.Werte);
    std::vector<db::Spaltenwert> werte;
    for (std::size_t i = 0; i < jetzt.size(); ++i)
        werte.push_back(
            {QString::fromUtf8(jetzt[i].name), geladen[i].wert, jetzt[i].wert, jetzt[i].behalten, jetzt[i].geld});
    const db::Abgleich a = db::Abgleichen(d, stand.Zeile, *seitdem, werte);
    if (!a.Konflikte.isEmpty()) {
        w.Konflikte = a.Konflikte;
        return l.ohneReservierung(Schreibergebnis::Veraendert);
    }
    const Nachher n = NachherLesen(d, w, a.Schreiben);
    if (!n.warte && n.zimmer && !UeberschneidendeBelegungen(d, *n.zimmer, n.von, n.bis, w.ID).isEmpty())
        return l.ohneReservierung(Schreibergebnis::Ueberschneidung);
    QStringList setzen;
    db::Params p;
    for (const Spalte& s : jetzt) {
        if (!a.Schreiben.contains(QString::fromUtf8(s.name)))
            continue;
        setzen << Zuweisung(s);
        p << s.wert;
    }
    if (!n.laengePasst && !a.Schreiben.contains(QStringLiteral("Von")) && !a.Schreiben.contains(QStringLiteral("Bis")))
        setzen << QStringLiteral("Von = Von");  // the trigger puts the length right
    SpaltenSetzen(d, w.ID, setzen, p);
    if (a.Schreiben.contains(QStringLiteral("FIX")))
        FixFuerBlockSetzen(d, w.ID, w.FIX);
    return l.geschrieben();
}

// A new row: Kürzel test, insert, and the overlap re-test that removes it again.
Schreibergebnis Einfuegen(Schreiblauf& l, qint32 zimmer, bool pruefen)
{
    db::Database& d = l.d;
    Belegungswerte& w = l.w;
    if (d.scalar(QStringLiteral("SELECT ID FROM tblBelegung WHERE Kürzel = ?"), {w.Kuerzel}).isValid())
        return l.ohneReservierung(Schreibergebnis::KuerzelVorhanden);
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
        l.gastMarkieren();
        l.t.commit();
        return Schreibergebnis::NachtraeglichEntfernt;
    }
    l.gastMarkieren();
    l.standNachher();
    if (l.stand)
        l.stand->Abgerechnet = false;
    l.t.commit();
    return Schreibergebnis::Geschrieben;
}

// Per column of spalten whether the stored value equals it, and last whether
// the stored stay length fits the stored dates; nullopt when row id is gone.
std::optional<std::vector<bool>> GleicheSpaltenLesen(db::Database& d, const std::vector<Spalte>& spalten, qint32 id)
{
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
    p << id;
    bool gefunden = false;
    std::vector<bool> gleich(std::size_t(kSpalten + 1), false);
    d.forEachRow(vergleich, p, [&](const db::Row& r) {
        gefunden = true;
        for (int i = 0; i <= kSpalten; ++i)
            gleich[std::size_t(i)] = r.integer(i) != 0;
    });
    if (!gefunden)
        return std::nullopt;
    return gleich;
}

// An update without a loaded state: the stored row compared with what the
// save writes, only the columns whose value differs are written (their
// indexes alone change, and a row saved as it is costs no write at all).
// The engine compares as it would store (the column's affinity), texts
// exactly, so a change of letter case is written. A stay length that does
// not fit the stored dates counts as changed dates, so that the file's
// trigger sets it.
Schreibergebnis GeaenderteSpaltenSchreiben(Schreiblauf& l, qint32 zimmer, bool pruefen)
{
    db::Database& d = l.d;
    Belegungswerte& w = l.w;
    if (pruefen && !UeberschneidendeBelegungen(d, zimmer, w.Von, w.Bis, w.ID).isEmpty())
        return l.ohneReservierung(Schreibergebnis::Ueberschneidung);
    const std::vector<Spalte> spalten = SpaltenVon(w);
    const int kSpalten = int(spalten.size());
    std::optional<std::vector<bool>> gleich = GleicheSpaltenLesen(d, spalten, w.ID);
    if (!gleich)
        return l.ohneReservierung(Schreibergebnis::NichtGefunden);
    if (!(*gleich)[std::size_t(kSpalten)])
        (*gleich)[1] = false;  // Von written again: the trigger puts the length right
    QStringList setzen;
    db::Params werte;
    for (int i = 0; i < kSpalten; ++i) {
        if ((*gleich)[std::size_t(i)])
            continue;
        const Spalte& s = spalten[std::size_t(i)];
        setzen << Zuweisung(s);
        werte << s.wert;
    }
    SpaltenSetzen(d, w.ID, setzen, werte);
    FixFuerBlockSetzen(d, w.ID, w.FIX);
    return l.geschrieben();
}

} // namespace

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
    Schreiblauf l{d, w, t, bool(zuerst), stand};
    const qint32 zimmer = w.Zimmernummer.value_or(neu ? 1 : 0);
    const bool pruefen = !w.Geloescht;
    if (neu && pruefen && !UeberschneidendeBelegungen(d, zimmer, w.Von, w.Bis, 0).isEmpty())
        return l.ohneReservierung(Schreibergebnis::Ueberschneidung);
    ZaehlerFreiMachen(d, w, neu, zaehlerNeu);
    if (neu)
        return Einfuegen(l, zimmer, pruefen);
    if (stand && stand->Zeile.gefunden())
        return AbgleichenUndSchreiben(l);
    return GeaenderteSpaltenSchreiben(l, zimmer, pruefen);
}

} // namespace kv
