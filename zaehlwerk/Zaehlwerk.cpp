/*
 * Turns the command line into a visible menu and supplies what the add-on's windows share: the
 * instance number, the two databases, the country codes and the display of merged documents.
 * ZaehlwerkStarten parses the line, stores the instance and only then touches the main database,
 * because both database functions read the stored number on each call. That number and the hook
 * that ends the program are process-wide state in function-local statics. Database errors travel
 * up as db::DbError; the start catches them around the country table and carries on.
 */
#include "zaehlwerk/Zaehlwerk.h"

#include "common/Begleitprogramm.h"
#include "platform/Messages.h"
#include "zaehlwerk/frmStart.h"

#include <QApplication>
#include <QHash>
#include <QWidget>

namespace kv {

namespace {

// Hands out a reference to one static int, so getter and setter work on the same value; it is 0
// until InstanzNummerSetzen has run.
int& Instanz()
{
    static int n = 0;
    return n;
}

} // namespace

Aufruf BefehlszeileLesen(const QStringList& argumente)
{
    return BefehlszeileLesen(argumente.join(u' '));
}

Aufruf BefehlszeileLesen(const QString& zeile)
{
    Aufruf a;
    if (zeile.trimmed().isEmpty()) {
        a.beenden = true;
        return a;
    }
    const QChar letztes = zeile.back();
    // The blank check above guarantees a last character. "Rechnung 3" gives instance 3 and
    // rechnung true; a line that ends in a blank gives 0.
    a.instanz = (letztes >= u'0' && letztes <= u'9') ? letztes.unicode() - u'0' : 0;
    a.rechnung = zeile.contains(QLatin1String("Rechnung"), Qt::CaseSensitive);
    return a;
}

int InstanzNummer() { return Instanz(); }
void InstanzNummerSetzen(int instanz) { Instanz() = instanz; }

db::DatabasePtr LinkDatenbank()
{
    return BegleitDatenbankOeffnen(QStringLiteral("Lokaldb"), InstanzNummer(), true);
}

db::DatabasePtr HauptDatenbank()
{
    return BegleitDatenbankOeffnen(QStringLiteral("Pfad"), InstanzNummer(), false);
}

const QList<Laendercode>& Laendercodes()
{
    static const QList<Laendercode> codes = {
        {"Baltische Staaten", "20"},
        {"Belgien", "21"},
        {"Dänemark", "22"},
        {"Finnland", "23"},
        {"Frankreich", "24"},
        {"Griechenland", "25"},
        {"Großbritanien/Nordirland", "26"},
        {"Irland, Republik", "27"},
        {"Island", "28"},
        {"Italien", "29"},
        {"Luxemburg", "30"},
        {"Niederlande", "31"},
        {"Norwegen", "32"},
        {"Österreich", "33"},
        {"Polen", "34"},
        {"Portugal", "35"},
        {"Rußland", "36"},
        {"Schweden", "37"},
        {"Schweiz", "38"},
        {"Spanien", "39"},
        {"Tschechische Republik", "40"},
        {"Türkei", "41"},
        {"Ungarn", "42"},
        {"Sonstige europäische Länder", "43"},
        {"Republik Südafrika", "50"},
        {"Sonstige afrikanische Länder", "55"},
        {"Arabische Golfstaaten", "60"},
        {"China, Volksrepublik", "61"},
        {"Israel", "62"},
        {"Japan", "63"},
        {"Südkorea", "64"},
        {"Taiwan", "65"},
        {"Sonstige asiatische Länder", "66"},
        {"Kanada", "70"},
        {"USA", "71"},
        {"Mittelamerika und Karibik", "72"},
        {"Brasilien", "73"},
        {"Sonstige südamerikanische Länder", "74"},
        {"Australien, Neuseeland, Ozeanien", "75"},
        {"Ohne Angabe", "90"},
        {"Außerhalb der Statistik", "0"},
        {"Deutschland", "13"},
    };
    return codes;
}

void LaenderTabellePruefen()
{
    db::DatabasePtr haupt = HauptDatenbank();
    const QString tabelle = QStringLiteral("tbLänder");
    // The column must exist before the SELECT and the writes below, which all name it.
    if (!haupt->fieldExists(tabelle, QStringLiteral("LänderSchlüssel"))) {
        db::FieldDef feld;
        feld.name = QStringLiteral("LänderSchlüssel");
        feld.type = db::FieldType::Text;
        feld.size = 50;
        try {
            haupt->addField(tabelle, feld);
        } catch (const db::DbError& e) {
            // Another workstation starting at the same moment added it first.
            if (e.kind() != db::ErrorKind::ObjectExists)
                throw;
        }
    }
    // One write transaction: two starts at once write one after the other,
    // and the second finds the rows of the first.
    db::Transaction t(*haupt);
    struct Zeile {
        qint64 id;
        QString name;
        db::Field schluessel;
    };
    // The rows are copied before the first write, so the search sees the table as it stood then.
    // Inserted rows are not added to the list; that is enough because no name occurs twice in
    // Laendercodes().
    QList<Zeile> zeilen;
    db::Recordset rs = haupt->openRecordset(
        QStringLiteral("SELECT ID, Länder, LänderSchlüssel FROM tbLänder ORDER BY ID"));
    for (; !rs.eof(); rs.moveNext())
        zeilen.append({rs.field(0).toLongLong(), rs.field(1).toString(), rs.field(2)});
    for (const Laendercode& c : Laendercodes()) {
        const QString land = QString::fromUtf8(c.land);
        const QString schluessel = QString::fromUtf8(c.schluessel);
        const QString gefaltet = land.toCaseFolded();
        // Folding both names also covers umlauts: "ÖSTERREICH" finds "Österreich". Among rows of
        // the same name the lowest ID wins, as the list is ordered by ID.
        const auto gefunden = std::find_if(zeilen.cbegin(), zeilen.cend(), [&](const Zeile& z) {
            return z.name.toCaseFolded() == gefaltet;
        });
        // A row that already has the right code matches neither branch, so a run over a complete
        // table writes nothing.
        if (gefunden == zeilen.cend()) {
            haupt->execute(QStringLiteral("INSERT INTO tbLänder (Länder, LänderSchlüssel) VALUES (?, ?)"),
                           {land, schluessel});
        } else if (gefunden->schluessel.isNull() || gefunden->schluessel.toString() != schluessel) {
            haupt->execute(QStringLiteral("UPDATE tbLänder SET LänderSchlüssel = ? WHERE ID = ?"),
                           {schluessel, gefunden->id});
        }
    }
    // Reached only when all rows went through; an exception leaves the function before the commit.
    t.commit();
}

void BelegungsdatenErgaenzenDaten()
{
    db::DatabasePtr link = LinkDatenbank();
    // Both statements touch only NULL columns, so values already set survive a repeated run. A row
    // whose GastID is NULL as well stays without a billing address.
    link->execute(QStringLiteral("UPDATE tblBelegung SET IDAdressRechnung = GastID "
                                 "WHERE IDAdressRechnung IS NULL"));
    link->execute(QStringLiteral("UPDATE tblBelegung SET IST_Geteilt = 'N' WHERE IST_Geteilt IS NULL"));
}

QString DatenquelleZu(const QString& hauptdokument)
{
    static const QHash<QString, QString> paare = {
        {QStringLiteral("landamt.doc"), QStringLiteral("zaehlwerk.rtf")},
        {QStringLiteral("eigstat.doc"), QStringLiteral("stat2.rtf")},
        {QStringLiteral("starech.doc"), QStringLiteral("ReStat.rtf")},
        {QStringLiteral("stazahl.doc"), QStringLiteral("ReStat.rtf")},
    };
    // The keys are lower case, hence the lowering: "staRech.doc" finds "starech.doc". An unknown
    // document gives an empty string.
    return paare.value(hauptdokument.toLower());
}

void WordDateiOeffnen(const QString& datei, QWidget* aufrufer)
{
    Q_UNUSED(aufrufer);
    HauptdokumentZeigen(datei, DatenquelleZu(datei));
}

void ZaehlwerkFehler(const QString& beschreibung)
{
    MsgBox(beschreibung, MsgButtons::OK);
}

// Returns the hook by reference, so assigning to the result replaces what later calls run.
std::function<void()>& ZaehlwerkBeenden()
{
    static std::function<void()> beenden = [] {
        QApplication::closeAllWindows();
        QApplication::exit(0);
    };
    return beenden;
}

std::unique_ptr<frmStart> ZaehlwerkStarten(const QString& befehlszeile)
{
    const Aufruf a = BefehlszeileLesen(befehlszeile);
    if (a.beenden)
        return nullptr;
    // Has to come before the table check, since HauptDatenbank picks its database by this number.
    InstanzNummerSetzen(a.instanz);
    try {
        LaenderTabellePruefen();
    } catch (const db::DbError& e) {
        // The failure is only reported; the menu still opens without the codes being brought up to
        // date.
        ZaehlwerkFehler(e.description());
    }
    auto menue = std::make_unique<frmStart>();
    menue->show();
    if (a.rechnung)
        menue->cmdRechnungen_Click();
    // The caller owns the menu and has to keep the pointer, because dropping it destroys the
    // window.
    return menue;
}

} // namespace kv
