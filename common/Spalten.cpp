/*
 * Keeps the column widths of table views in a database table and reads them back as text. The
 * widget overloads gather object names, model counts and twips and pass them to the overloads that
 * talk to the database. A restore leaves its result in SpaltenbreitenListe of the shared instance,
 * so callers have to read it before the next restore replaces it. Database failures end in a
 * message box and do not reach the caller.
 */
#include "common/Spalten.h"

#include "common/Programm.h"
#include "common/Startumgebung.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "platform/db/Database.h"

#include <QAbstractItemModel>
#include <QHeaderView>
#include <QTableView>
#include <QWidget>
#include <exception>

namespace kv {

namespace {

// Separator of the stored widths: º (code 186 of the Windows code page).
constexpr QChar Trenner(0x00BA);

// Starts with a space because it is appended straight to a statement. Its two placeholders
// therefore come last, and the parameter lists used with it end with window, then grid.
const QString Bedingung = QStringLiteral(" WHERE Formular = ? AND Steuerelement = ?");

// The workstation store. Each call takes its own handle on the workspace's
// one connection to the file and gives it up before returning; the
// program-wide DBBeispiel, which the settings loader keeps, stays as it is.
db::DatabasePtr werkplatzspeicher()
{
    return db::Workspace::instance().openDatabase(Prog().PfadBeispielDB, Datenbankkennwort());
}

QString beschreibung(const std::exception& fehler)
{
    if (const auto* dbFehler = dynamic_cast<const db::DbError*>(&fehler))
        return dbFehler->description();
    return QString::fromUtf8(fehler.what());
}

// The failure message of this store: OK only, no icon, no caption.
void fehlerZeigen(const std::exception& fehler)
{
    MsgBox(beschreibung(fehler), MsgButtons::OK);
}

int datenzeilen(const QTableView& raster)
{
    return raster.model() ? raster.model()->rowCount() : 0;
}

int spalten(const QTableView& raster)
{
    return raster.model() ? raster.model()->columnCount() : 0;
}

} // namespace

clsSpalten& SpaltenGlobal()
{
    static clsSpalten spalten;
    return spalten;
}

bool clsSpalten::BreitenSpeichern(const QString& Fenster, const QString& Raster, const QList<int>& BreitenTwips,
                                  int Datenzeilen)
{
    try {
        const db::DatabasePtr speicher = werkplatzspeicher();
        if (Datenzeilen == 0)
            return false;
        QStringList teile;
        for (const int breite : BreitenTwips)
            teile << QString::number(breite);
        const QString breiten = teile.join(Trenner);
        const qint32 anzahl = qint32(BreitenTwips.size());

        // An invalid value means that no row matched. The result picks UPDATE or INSERT, so
        // storing again replaces the row instead of adding a second one.
        const bool vorhanden = speicher
                                   ->scalar(QStringLiteral("SELECT Formular FROM tbSpaltenbreiten") + Bedingung,
                                           {Fenster, Raster})
                                   .isValid();
        if (vorhanden)
            speicher->execute(QStringLiteral("UPDATE tbSpaltenbreiten SET AnzSpalten = ?, Breiten = ?") + Bedingung,
                             {anzahl, breiten, Fenster, Raster});
        else
            speicher->execute(QStringLiteral("INSERT INTO tbSpaltenbreiten (Formular, Steuerelement, AnzSpalten, "
                                            "Breiten) VALUES (?, ?, ?, ?)"),
                             {Fenster, Raster, anzahl, breiten});
        return true;
    } catch (const std::exception& fehler) {
        fehlerZeigen(fehler);
    }
    return false;
}

bool clsSpalten::BreitenSpeichern(const QWidget& Fenster, const QTableView& Raster)
{
    QList<int> breiten;
    // sectionSize takes the logical index, so the widths follow the model's column order even
    // after columns were dragged elsewhere.
    for (int i = 0; i < spalten(Raster); ++i)
        breiten << pixelsToTwipsX(Raster.horizontalHeader()->sectionSize(i));
    return BreitenSpeichern(Fenster.objectName(), Raster.objectName(), breiten, datenzeilen(Raster));
}

void clsSpalten::BreitenAbrufen(const QString& Fenster, const QString& Raster, int Spalten, int Datenzeilen)
{
    try {
        const db::DatabasePtr speicher = werkplatzspeicher();
        const db::Recordset rs = speicher->openRecordset(
            QStringLiteral("SELECT Formular, Steuerelement, AnzSpalten, Breiten FROM tbSpaltenbreiten") + Bedingung,
            {Fenster, Raster});
        const QString breiten = rs.eof() ? QString() : rs.field(QStringLiteral("Breiten")).toString();
        const int gespeichert = rs.eof() ? 0 : rs.field(QStringLiteral("AnzSpalten")).toInt();

        SpaltenbreitenListe = QStringList();
        // One entry more than the stored count: with 3 stored columns the list gets entries 0 to
        // 3, and entry 3 stays empty. Without a row it is a single empty entry.
        for (int i = 0; i <= gespeichert; ++i)
            SpaltenbreitenListe << QString();

        // This return comes before the count comparison, so the stored row survives here even if
        // the column counts differ, and the list holds empty entries only.
        if (Datenzeilen == 0 && Raster != QStringLiteral("ctrFlexRechnungen"))
            return;
        if (gespeichert == Spalten) {
            // Splitting an empty text gives one empty part, so two or more columns would run into
            // the exception below.
            if (!breiten.isEmpty()) {
                const QStringList teile = breiten.split(Trenner);
                for (int i = 0; i < gespeichert; ++i) {
                    // The count and the parts may disagree: AnzSpalten 4 with "1200º800º2500"
                    // throws at i = 3, after entries 0 to 2 are filled, and the handler below
                    // shows the message.
                    if (i >= teile.size())
                        throw db::DbError(db::ErrorKind::Other,
                                          QStringLiteral("Index außerhalb des gültigen Bereichs"));
                    SpaltenbreitenListe[i] = teile.at(i);
                }
            }
        } else {
            // The grid's layout changed: the stored widths no longer fit.
            speicher->execute(QStringLiteral("DELETE FROM tbSpaltenbreiten") + Bedingung, {Fenster, Raster});
            SpaltenbreitenListe = QStringList{QString()};
        }
    } catch (const std::exception& fehler) {
        fehlerZeigen(fehler);
    }
}

void clsSpalten::BreitenAbrufen(const QString& Fenster, const QTableView& Raster)
{
    BreitenAbrufen(Fenster, Raster.objectName(), spalten(Raster), datenzeilen(Raster));
}

} // namespace kv
