/*
 * Supplies a settings dialog with its data: the screen size, the day limit for a given width, and
 * reads and writes of settings rows and list tables. No state is kept here except an optional
 * preset screen size, which replaces the real one until it is taken back. Single statements run
 * without a transaction; the two functions that first read a settings row and then write by what
 * they found open one and commit at the end. Booking kinds count from 0 but their name fields from
 * F1, so kind k is found in F(k+1).
 */
#include "settings/Parameterdaten.h"

#include "common/Einstellungswerte.h"
#include "platform/Twips.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace kv {

namespace {

// The one preset, read by bildschirmTwips and assigned by BildschirmgroesseVorgeben through the
// returned reference.
std::optional<QSizeF>& vorgegebeneGroesse()
{
    static std::optional<QSizeF> groesse;
    return groesse;
}

QSizeF bildschirmTwips()
{
    if (vorgegebeneGroesse())
        return *vorgegebeneGroesse();
    const QScreen* s = QGuiApplication::primaryScreen();
    // Without a primary screen the computation goes on with 1024 x 768 pixels.
    const QSize pixel = s ? s->geometry().size() : QSize(1024, 768);
    return QSizeF(pixelsToTwipsX(pixel.width()), pixelsToTwipsY(pixel.height()));
}

} // namespace

// For a width of 19200, mode 0 gives (19200 - 960 - 800) / 270 = 64.6, so 65 days; mode 3 gives
// 16540 / 270 = 61.3, so 61, and less one is 60. The result has no lower limit: 1760 in mode 0
// gives 0, and narrower widths can go negative.
int TageMaximal(double breiteTwips, int modus)
{
    double reserve = 800;
    if (modus == 1 || modus == 2)
        reserve = 1250;
    else if (modus == 3)
        reserve = 1700;
    // nearbyint rounds a half to the even neighbour.
    int tage = int(std::nearbyint((breiteTwips - 960 - reserve) / 270));
    if (modus == 3)
        --tage;
    return tage;
}

double BildschirmbreiteTwips() { return bildschirmTwips().width(); }
double BildschirmhoeheTwips() { return bildschirmTwips().height(); }
void BildschirmgroesseVorgeben(std::optional<QSizeF> twips) { vorgegebeneGroesse() = twips; }

QStringList BlockKategorienLesen(db::Database& datenbank)
{
    QStringList liste;
    datenbank.forEachRow(QStringLiteral("SELECT blKategorie FROM tbKategorie ORDER BY blKategorie"), {},
                         [&](const db::Row& r) { liste << r.text(0); });
    return liste;
}

bool KategorieVorhanden(db::Database& datenbank, const QString& name)
{
    // The query yields 1 for a match and no row otherwise, so validity of the result is the
    // answer, not its value.
    return datenbank
        .scalar(QStringLiteral("SELECT 1 FROM tbKategorie WHERE lower(blKategorie) = lower(?) LIMIT 1"), {name})
        .isValid();
}

void KategorieAnlegen(db::Database& datenbank, const QString& name)
{
    // Inserts without comparing; KategorieVorhanden is the test for an equal name.
    datenbank.execute(QStringLiteral("INSERT INTO tbKategorie (blKategorie) VALUES (?)"), {name});
}

// The comparison without regard to case can match several rows, but the subquery picks a single
// rowid, an exact match sorting as 1 ahead of 0. With 'Kurs' and 'KURS' stored, deleting 'KURS'
// leaves 'Kurs'.
bool KategorieLoeschen(db::Database& datenbank, const QString& name)
{
    // The row written exactly so first, then one in other letter case.
    return datenbank.execute(QStringLiteral("DELETE FROM tbKategorie WHERE rowid = (SELECT rowid FROM tbKategorie "
                                            "WHERE lower(blKategorie) = lower(?) "
                                            "ORDER BY (blKategorie = ? COLLATE BINARY) DESC LIMIT 1)"),
                             {name, name})
           > 0;
}

std::optional<QString> WaehrungLesen(db::Database& datenbank)
{
    const auto zeile = ParameterZeile(datenbank, QStringLiteral("Währung"));
    if (!zeile)
        return std::nullopt;
    return zeile->field(QStringLiteral("F1")).toString();
}

void WaehrungAnlegen(db::Database& datenbank, const QString& text)
{
    ParameterZeileAnlegen(datenbank, QStringLiteral("Währung"), {text});
}

std::vector<Zusatzwert> ZusatzwerteLesen(db::Database& datenbank)
{
    std::vector<Zusatzwert> werte;
    datenbank.forEachRow(QStringLiteral("SELECT ZusatzFeld, Beschriftung, Bedeutung, Farbe, Spalte "
                                        "FROM tbZusätze ORDER BY Beschriftung"),
                         {}, [&](const db::Row& r) {
                             // Takes the columns by position, so the SELECT list and the member
                             // order of Zusatzwert must stay in step.
                             werte.push_back({qint32(r.integer(0)), r.text(1), r.text(2),
                                              qint32(r.integer(3)), int(r.integer(4))});
                         });
    return werte;
}

int ZimmerzeilenZaehlen(db::Database& datenbank)
{
    return datenbank.scalar(QStringLiteral("SELECT COUNT(*) FROM tbZimmernummern")).toInt();
}

void BelegungsartNameSchreiben(db::Database& datenbank, int art, const QString& name)
{
    // art + 1 becomes part of a column name, so a kind outside 0..8 is ignored without an error;
    // kind 2 writes F3.
    if (art < 0 || art > 8)
        return;
    const qint64 geaendert = datenbank.execute(
        QStringLiteral("UPDATE tblParameter SET F%1 = ? WHERE Satz = ?").arg(art + 1),
        {name, QStringLiteral("Belegungsarten")});
    if (geaendert == 0)
        throw db::DbError(db::ErrorKind::Other, QStringLiteral("Kein aktueller Datensatz."), 0, 3021);
}

void ZeitdarstellungBegrenzen(db::Database& arbeitsplatz, int maxTage)
{
    const auto zeile = ParameterZeile(arbeitsplatz, QStringLiteral("Zeitdarstellung"));
    if (!zeile)
        return;
    // A value at or below the limit causes no write and no transaction.
    if (FuehrendeZahl(zeile->field(QStringLiteral("F1")).toString()) > maxTage) {
        db::Transaction t(arbeitsplatz);
        arbeitsplatz.execute(QStringLiteral("UPDATE tblParameter SET F1 = ? WHERE Satz = ?"),
                             {QString::number(maxTage), QStringLiteral("Zeitdarstellung")});
        t.commit();
    }
}

void BelegArtenUebertragen(db::Database& datenbank)
{
    const auto zeile = ParameterZeile(datenbank, QStringLiteral("Belegungsarten"));
    db::Transaction t(datenbank);
    for (int k = 0; k <= 8; ++k) {
        const bool vorhanden =
            datenbank.scalar(QStringLiteral("SELECT COUNT(*) FROM tbBelegArten WHERE BelegungsID = ?"), {k})
                .toInt()
            > 0;
        if (!zeile) {
            // Without names a missing kind gets its number; a kind that is
            // there keeps the name it has.
            if (!vorhanden)
                datenbank.execute(
                    QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                    {k, QString::number(k)});
            continue;
        }
        // FarbfelderBerechnen pads the names with blanks to 15 characters, and the padding must
        // not reach tbBelegArten. An empty field replaces an existing name with an empty one.
        const QString name = zeile->field(QStringLiteral("F%1").arg(k + 1)).toString().trimmed();
        if (vorhanden)
            datenbank.execute(QStringLiteral("UPDATE tbBelegArten SET BelegungsArt = ? WHERE BelegungsID = ?"),
                              {name, k});
        else
            datenbank.execute(
                QStringLiteral("INSERT INTO tbBelegArten (BelegungsID, BelegungsArt) VALUES (?, ?)"),
                {k, name});
    }
    t.commit();
}

} // namespace kv
