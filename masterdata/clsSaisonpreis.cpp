#include "masterdata/clsSaisonpreis.h"

#include "common/DatumPruefen.h"
#include "common/Programm.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"

#include <QDate>
#include <limits>
#include <optional>
#include <vector>

namespace kv {

const QString kSaisonpreisFehlendeStammdaten =
    QStringLiteral("Für die Berechnung der Saisonpreise liegen nicht genug Stammdaten vor. ")
    + QStringLiteral(" Kontrollieren Sie in den Einstellungen die Preise für die Zimmer und legen Sie "
                     "Saisonzeiten fest.");
const QString kSaisonpreisGefunden = QStringLiteral("Folgende Saisonzeiten und Preise wurden gefunden:");

std::array<SaisonTeil, 5>& SaisonAufteilung()
{
    static std::array<SaisonTeil, 5> aufteilung{};
    return aufteilung;
}

const std::array<QString, 5>& SaisonKategorien()
{
    static const std::array<QString, 5> namen{QStringLiteral("Hauptsaison"), QStringLiteral("Zwischensaison"),
                                              QStringLiteral("Nebensaison"), QStringLiteral("Sondersaison"),
                                              QStringLiteral("Ohne Saison")};
    return namen;
}

namespace {

constexpr int kOhneSaison = 4;

// The label of a category's list line.
const std::array<QString, 5>& Beschriftungen()
{
    static const std::array<QString, 5> texte{
        QStringLiteral(" Hauptsaison, Preis: "), QStringLiteral(" Zwischensaison, Preis: "),
        QStringLiteral(" Nebensaison, Preis: "), QStringLiteral(" Sondersaison, Preis: "),
        QStringLiteral(" ohne Saison, Standardpreis: ")};
    return texte;
}

QDate DatumAusText(const QString& text)
{
    const QDate d = DatumLesen(text);
    if (!d.isValid())
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Typen unverträglich"), 0, 13);
    return d;
}

// The room's prices: the default and the four season columns in category
// order; nullopt for an empty column. `vorhanden` false: no row.
struct Zimmerpreise {
    bool vorhanden = false;
    std::optional<double> standard;
    std::array<std::optional<double>, 4> saison{};
};

Zimmerpreise ZimmerpreiseLesen(db::Database& db, qint32 zimmer)
{
    Zimmerpreise p;
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT PreisDefault, PreisHauptsaison, PreisZwischensaison, PreisNebensaison, "
                       "PreisSondersaison FROM tbZimmernummern WHERE Zimmernummer = ?"),
        {zimmer});
    if (rs.eof())
        return p;
    p.vorhanden = true;
    auto wert = [&](int i) -> std::optional<double> {
        const db::Field f = rs.field(i);
        if (f.isNull())
            return std::nullopt;
        return f.toDouble();
    };
    p.standard = wert(0);
    for (int k = 0; k < 4; ++k)
        p.saison[std::size_t(k)] = wert(k + 1);
    return p;
}

// False when the room's row has all four season prices empty; true
// otherwise, also when there is no row.
bool SaisonpreiseVorhanden(const Zimmerpreise& p)
{
    if (!p.vorhanden)
        return true;
    for (const auto& s : p.saison)
        if (s)
            return true;
    return false;
}

// The price per night of a category: the season's own price, else the
// default price, else 0; "Ohne Saison" takes the default price. A stored 0
// stays 0. No room row: 0.
double PreisFuerSaison(const Zimmerpreise& p, int kategorie)
{
    if (!p.vorhanden)
        return 0;
    if (kategorie < kOhneSaison && p.saison[std::size_t(kategorie)])
        return *p.saison[std::size_t(kategorie)];
    return p.standard.value_or(0);
}

struct Periode {
    QDate start;
    QDate ende;
    QString name;
};

// The periods that hold a night of [von, bis), in key order: a night
// belongs to the first of them with Start <= night < Ende.
std::vector<Periode> PeriodenLesen(db::Database& db, const QDate& von, const QDate& bis)
{
    std::vector<Periode> perioden;
    const db::Recordset rs = db.openRecordset(
        QStringLiteral("SELECT Start, Ende, Saisonbezeichnung FROM tbSaisonzeiten "
                       "WHERE date(Start) < ? AND date(Ende) > ? ORDER BY IDSaisonzeiten"),
        {bis, von});
    for (db::Recordset r = rs; !r.eof(); r.moveNext()) {
        const QDate s = r.field(0).toDate();
        const QDate e = r.field(1).toDate();
        if (s.isValid() && e.isValid())
            perioden.push_back({s, e, r.field(2).toString()});
    }
    return perioden;
}

// The category of a season name: exact names only (letter case included);
// any other name, the empty one too, is "Ohne Saison".
int KategorieVon(const QString& name)
{
    for (int k = 0; k < kOhneSaison; ++k)
        if (name == SaisonKategorien()[std::size_t(k)])
            return k;
    return kOhneSaison;
}

} // namespace

double clsSaisonpreis::Saisonpreis_Ausrechnen(qint32 zimmernummer, const QString& anreise, const QString& abreise,
                                              bool zeigen)
{
    NurOhneSaison = 0;
    m_meldung.clear();
    // Every calculation starts from an empty split, so a stay priced 0 never
    // carries the split of an earlier one.
    std::array<SaisonTeil, 5>& aufteilung = SaisonAufteilung();
    for (std::size_t k = 0; k < aufteilung.size(); ++k)
        aufteilung[k] = SaisonTeil{0, SaisonKategorien()[k], 0, 0};

    const QDate von = DatumAusText(anreise);
    const QDate bis = DatumAusText(abreise);
    db::Database& db = *Prog().DBBelegung;

    bool mangel = false;
    double gesamt = 0;
    QString liste;
    const Zimmerpreise preise = ZimmerpreiseLesen(db, zimmernummer);
    if (!SaisonpreiseVorhanden(preise)) {
        mangel = true;
    } else {
        std::array<qint64, 5> naechte{};
        if (von < bis) {
            const std::vector<Periode> perioden = PeriodenLesen(db, von, bis);
            for (QDate nacht = von; nacht < bis; nacht = nacht.addDays(1)) {
                int kategorie = kOhneSaison;
                for (const Periode& p : perioden) {
                    if (p.start <= nacht && nacht < p.ende) {
                        kategorie = KategorieVon(p.name);
                        break;
                    }
                }
                if (++naechte[std::size_t(kategorie)] > std::numeric_limits<qint16>::max())
                    throw db::DbError(db::ErrorKind::Other, QStringLiteral("Überlauf"), 0, 6);
            }
        }
        for (int k = 0; k < 5; ++k) {
            const qint16 anzahl = qint16(naechte[std::size_t(k)]);
            if (anzahl == 0)
                continue;
            if (k < kOhneSaison || NurOhneSaison > 0)
                ++NurOhneSaison;
            const double preis = PreisFuerSaison(preise, k);
            if (preis == 0) {
                mangel = true;
                continue;
            }
            const QString zeile = QString::number(anzahl)
                                  + (anzahl == 1 ? QStringLiteral(" Nacht") : QStringLiteral(" Nächte"))
                                  + Beschriftungen()[std::size_t(k)] + germanNumber(preis, 2, true)
                                  + QStringLiteral(" pro Nacht");
            if (k == 0)
                liste = zeile;
            else
                liste += QLatin1Char('\n') + zeile;
            aufteilung[std::size_t(k)] = SaisonTeil{anzahl, SaisonKategorien()[std::size_t(k)], preis, anzahl * preis};
            gesamt += anzahl * preis;
        }
        bool saisonnacht = false;
        for (int k = 0; k < kOhneSaison; ++k)
            saisonnacht = saisonnacht || naechte[std::size_t(k)] > 0;
        if (!saisonnacht)
            mangel = true;
    }

    double ergebnis = gesamt;
    if (mangel) {
        NurOhneSaison = 0;
        ergebnis = 0;
        m_meldung = kSaisonpreisFehlendeStammdaten;
    } else {
        m_meldung = kSaisonpreisGefunden + QLatin1Char('\n') + liste;
    }
    if (zeigen)
        MsgBox(m_meldung, MsgButtons::OK, QStringLiteral("Kalvora"));
    return ergebnis;
}

} // namespace kv
