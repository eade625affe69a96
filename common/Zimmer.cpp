/*
 * Loads the rooms and their defaults from the working database into the lists of Prog(), keeps the
 * plan's row range in a settings row and answers single lookups on rooms and extra columns. The
 * two loaders, the ZimVonBis functions and BeschriftungLesen catch exceptions and report them
 * through FehlerMelden. The other lookups let them pass, so their callers must be ready for them.
 * Nothing is cached by the lookups: each call queries the database again, while the lists change
 * only when a loader runs.
 */
#include "common/Zimmer.h"

#include "common/Einstellungswerte.h"
#include "common/Werkzeuge.h"
#include "common/Programm.h"

namespace kv {

namespace {

// The value goes through 64 bits because a system colour has the top bit set: 2147483652
// (0x80000004) does not fit a signed 32-bit number and becomes -2147483644, the same value as
// kSystemfarbeMenue.
qint32 farbeOderMenue(const db::Field& f)
{
    return f.isNull() ? kSystemfarbeMenue : qint32(f.toLongLong());
}

} // namespace

void ZimmerLaden()
{
    try {
        // tbZusätze is joined twice, once for each extra column, and the aliases Z1 and Z2 keep
        // the equally named fields apart. The left joins keep rooms whose Zusatz1 or Zusatz2 is
        // empty or unknown; their extra fields arrive as NULL.
        db::Recordset rs = Arbeitsdatenbank().openRecordset(QStringLiteral(
            "SELECT tbZimmernummern.Zimmernummer, tbZimmernummern.Raucher, "
            "tbZimmernummern.NeueNummer, tbZimmernummern.Bemerkungen, "
            "tbZusätze.Farbe AS Z1Farbe, tbZusätze.Beschriftung AS Z1Beschriftung, "
            "tbZusätze.Bedeutung AS Z1Bedeutung, "
            "tbZusätze_1.Farbe AS Z2Farbe, tbZusätze_1.Beschriftung AS Z2Beschriftung, "
            "tbZusätze_1.Bedeutung AS Z2Bedeutung, tbZimmernummern.AnzahlGästeDefault "
            "FROM (tbZimmernummern LEFT JOIN tbZusätze "
            "ON tbZimmernummern.Zusatz1 = tbZusätze.ZusatzFeld) "
            "LEFT JOIN tbZusätze AS tbZusätze_1 "
            "ON tbZimmernummern.Zusatz2 = tbZusätze_1.ZusatzFeld "
            "ORDER BY tbZimmernummern.Zimmernummer"));
        auto& liste = Prog().ZimmerListe;
        int zaehler = 1;
        while (!rs.eof()) {
            const int index = zaehler - 1;
            // The list is filled in place and never grown here. With 3 entries, a fourth room
            // throws, the handler below reports it, and the first three stay filled.
            if (index >= int(liste.size()))
                throw db::DbError(db::ErrorKind::Other,
                                  QStringLiteral("Index außerhalb des gültigen Bereichs"));
            ZimmerEintrag& e = liste[index];
            const db::Field nummer = rs.field(QStringLiteral("Zimmernummer"));
            const db::Field neue = rs.field(QStringLiteral("NeueNummer"));
            // Both numbers are required, unlike the other fields: a NULL in either is handed to
            // NullUnzulaessig before the entry is changed.
            if (nummer.isNull() || neue.isNull())
                NullUnzulaessig();
            e.Zimmernummer = qint32(nummer.toLongLong());
            e.NeueNummer = neue.toString();
            e.Bemerkungen = rs.field(QStringLiteral("Bemerkungen")).toString();
            e.Zusatz1Farbe = farbeOderMenue(rs.field(QStringLiteral("Z1Farbe")));
            e.Zusatz2Farbe = farbeOderMenue(rs.field(QStringLiteral("Z2Farbe")));
            e.Zusatz1Beschriftung = rs.field(QStringLiteral("Z1Beschriftung")).toString();
            e.Zusatz2Beschriftung = rs.field(QStringLiteral("Z2Beschriftung")).toString();
            e.Zusatz1Bedeutung = rs.field(QStringLiteral("Z1Bedeutung")).toString();
            e.Zusatz2Bedeutung = rs.field(QStringLiteral("Z2Bedeutung")).toString();
            e.AnzahlGaesteDefault = rs.field(QStringLiteral("AnzahlGästeDefault")).toInt();
            const db::Field raucher = rs.field(QStringLiteral("Raucher"));
            // Three outcomes: NULL gives an empty text, 1 gives "Raucher", and any other number, 0
            // included, gives "Nichtraucher".
            e.Raucher = raucher.isNull()          ? QString()
                        : raucher.toLongLong() == 1 ? QStringLiteral("Raucher")
                                                    : QStringLiteral("Nichtraucher");
            // Cleared first because the entry may still carry the mark from an earlier load.
            // Whether this room is the last shows only after moveNext. Entries behind it keep
            // their old content, so this mark is what ends the list.
            e.IstLetzter = false;
            rs.moveNext();
            if (rs.eof())
                e.IstLetzter = true;
            ++zaehler;
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void VorgabeZimmerEinlesen()
{
    try {
        db::Recordset rs = Arbeitsdatenbank().openRecordset(QStringLiteral(
            "SELECT PreisDefault, AnzahlGästeDefault FROM tbZimmernummern ORDER BY Zimmernummer"));
        if (rs.eof())
            return;
        std::vector<ZimmerVorgabe>& v = Prog().ZimmerVorgaben;
        // One entry more than there are rooms, as index 0 stays unused: 3 rooms give 4 entries,
        // filled from 1 to 3. The size relies on recordCount giving the full number of rows before
        // the first moveNext. Old values are discarded.
        v.assign(std::size_t(rs.recordCount()) + 1, ZimmerVorgabe{});
        for (std::size_t i = 1; !rs.eof(); rs.moveNext(), ++i) {
            // NULL becomes 0 for both values here, whereas GaesteVorgabeVonNeueNummer answers 1
            // for a room without a guest count.
            v[i].PreisDefault = rs.field(0).isNull() ? 0.0 : rs.field(0).toDouble();
            v[i].AnzahlGaesteDefault = rs.field(1).isNull() ? 0 : rs.field(1).toInt();
        }
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

bool ZimVonBisFehlt()
{
    try {
        // Only the presence of the row counts; its values are not looked at.
        return !ParameterZeile(Arbeitsdatenbank(), QStringLiteral("ZimVonBis")).has_value();
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return false;
    }
}

void ZimVonBisSpeichern(int ErsteZeile, int LetzteZeile)
{
    try {
        // Both numbers are stored as decimal text, the first row before the last, just as they are
        // passed in.
        ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("ZimVonBis"),
                                {QString::number(ErsteZeile), QString::number(LetzteZeile)});
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

qint32 ZimmernummerVonNeueNummer(const QString& neueNummer)
{
    const QVariant v = Arbeitsdatenbank().scalar(
        QStringLiteral("SELECT Zimmernummer FROM tbZimmernummern WHERE NeueNummer = ?"),
        {neueNummer});
    // An invalid result means that no row matched, a valid but null one that the room exists
    // without a Zimmernummer. Only the first case may give 0.
    if (!v.isValid())
        return 0;
    if (v.isNull())
        NullUnzulaessig();
    return qint32(v.toLongLong());
}

int GaesteVorgabeVonNeueNummer(const QString& neueNummer)
{
    db::Recordset rs = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT AnzahlGästeDefault FROM tbZimmernummern WHERE NeueNummer = ?"),
        {neueNummer});
    if (rs.eof())
        return 0;
    const db::Field f = rs.field(0);
    // A room without a value counts as having one guest, which keeps it apart from the 0 for an
    // unknown room.
    return f.isNull() ? 1 : f.toInt();
}

qint32 ZusatzFarbe(qint32 zusatzFeld)
{
    db::Recordset rs = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT Farbe FROM tbZusätze WHERE ZusatzFeld = ?"), {zusatzFeld});
    if (rs.eof())
        return kWeiss;
    // A value that exists but has no colour is refused here, while ZimmerLaden gives it the menu
    // colour.
    if (rs.field(0).isNull())
        NullUnzulaessig();
    return qint32(rs.field(0).toLongLong());
}

QString ZusatzBeschriftung(qint32 zusatzFeld)
{
    db::Recordset rs = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT Beschriftung FROM tbZusätze WHERE ZusatzFeld = ?"), {zusatzFeld});
    if (rs.eof())
        return QString();
    return TextWert(rs.field(0));
}

int ZusatzspaltenModus()
{
    db::Database& d = Arbeitsdatenbank();
    // Only existence matters, so the query stops at the first room that has a value; a valid
    // result means there is one.
    const bool erste = d.scalar(QStringLiteral(
                                    "SELECT 1 FROM tbZimmernummern WHERE Zusatz1 IS NOT NULL LIMIT 1"))
                           .isValid();
    const bool zweite = d.scalar(QStringLiteral(
                                     "SELECT 1 FROM tbZimmernummern WHERE Zusatz2 IS NOT NULL LIMIT 1"))
                            .isValid();
    // The two answers are added as separate bits: only the second column in use gives 0 + 2 = 2,
    // both give 1 + 2 = 3.
    return (erste ? 1 : 0) + (zweite ? 2 : 0);
}

QString BeschriftungLesen(const QString& feld)
{
    // Stays empty when an exception is caught below, so a failure returns "" and not the default
    // caption.
    QString ergebnis;
    try {
        // The field name is looked up in the row, never put into the SQL.
        db::Recordset rs = Arbeitsdatenbank().openRecordset(
            QStringLiteral("SELECT Satz, F1, F2, F3, F4, F5 FROM tblParameter WHERE Satz = ?"),
            {QStringLiteral("Beschriftungen")});
        if (rs.eof())
            return QStringLiteral("Bezeichnung");
        // Satz is among the selected fields but is the row's key, not a caption, so it is refused
        // like an unknown name, in any letter case. The exception is caught below and shown.
        if (!rs.hasField(feld) || feld.compare(QLatin1String("Satz"), Qt::CaseInsensitive) == 0)
            throw db::DbError(db::ErrorKind::FieldMissing,
                              QStringLiteral("Element in dieser Auflistung nicht gefunden."));
        const db::Field f = rs.field(feld);
        // Only NULL is replaced by the default; an empty text stored in the field is returned as
        // it is.
        ergebnis = f.isNull() ? QStringLiteral("Bezeichnung") : f.toString();
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
    return ergebnis;
}

} // namespace kv
