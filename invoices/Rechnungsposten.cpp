/*
 * Turns a reservation, or every reservation of its block, into the text rows of the invoice
 * editor's grid, each followed by the rows of its items. PostenLesen runs the queries and passes
 * the records to Rasterbau, which formats them; item rows are first built without guest and room
 * and receive these from a Reservierungsbezug when they are appended. Reading can also write: a
 * missing billing address is filled in, and a missing AuchBlock settings row is created. The
 * remaining functions read or store the column widths, discount suggestions, VAT rates and opening
 * defaults the editor needs.
 */
#include "invoices/Rechnungsposten.h"

#include "common/Einstellungswerte.h"
#include "common/Nachschlagen.h"
#include "common/Programm.h"
#include "common/clsMWST.h"
#include "invoices/clsRechnung.h"
#include "platform/GermanFormat.h"
#include "platform/db/Database.h"

#include <QHash>
#include <QRegularExpression>

namespace kv {

namespace {

// A Null amount leaves the cell empty, while a stored 0 is shown as a number, so the two stay
// distinguishable in the grid.
QString Betrag(const db::Field& f)
{
    return f.isNull() ? QString() : germanNumber(f.toDouble());
}

QString Datum(const db::Field& f, const QString& format)
{
    // A Null or unreadable date ends as an invalid QDate and gives an empty cell.
    const QDate d = f.toDate();
    return d.isValid() ? d.toString(format) : QString();
}

// A number as the grid shows a count or a rate: "2", "2,5", "19".
QString Zahl(const db::Field& f)
{
    if (f.isNull())
        return {};
    const double v = f.toDouble();
    if (v == double(qint64(v)))
        return QString::number(qint64(v));
    // The comma is removed together with the zeros behind it: 2.5 becomes "2,50" and then "2,5",
    // and 10.001 becomes "10,00" and then "10". Zeros before the comma are not touched, because
    // the pattern is tied to the end of the text.
    return germanNumber(v, 2, false).remove(QRegularExpression(QStringLiteral(",?0+$")));
}

QString Abgerechnet(const db::Field& f)
{
    if (f.isNull())
        return QStringLiteral("Nein");
    const qint64 v = f.toLongLong();
    // Null was already taken as "Nein". Of the numbers, 1 and 0 have texts of their own, and any
    // other value, 2 as well as -1, reads "Warten".
    return v == 1 ? QStringLiteral("Ja") : v == 0 ? QStringLiteral("Nein") : QStringLiteral("Warten");
}

// What a reservation row needs of tblBelegung and its addresses and room.
const QString kBelegungFelder = QStringLiteral(
    "tblBelegung.ID, tblBelegung.GastID, tblBelegung.IDAdressRechnung, Address_1.LastName AS ReName, "
    "Address.LastName AS Gastname, tblBelegung.Von, tblBelegung.Bis, tblBelegung.AnzahlGäste, "
    "tblBelegung.PreisProNacht, tblBelegung.Preis, tblBelegung.AnzahlÜbernachtungen, tblBelegung.Abgerechnet, "
    "tblBelegung.Info, tbZimmernummern.NeueNummer, tblBelegung.Re_text, tblBelegung.BelegNummer_eigen");
// Address is joined twice, as the guest and, under the alias Address_1, as the payer. The payer
// needs the LEFT JOIN because IDAdressRechnung may be Null; a reservation without a matching room
// or guest yields no record. The block query in PostenLesen repeats these joins and must use the
// same aliases, since kBelegungFelder refers to them.
const QString kBelegungQuellen = QStringLiteral(
    "FROM ((tblBelegung INNER JOIN tbZimmernummern ON tblBelegung.Zimmernummer = tbZimmernummern.Zimmernummer) "
    "INNER JOIN Address ON tblBelegung.GastID = Address.ID) "
    "LEFT JOIN Address AS Address_1 ON tblBelegung.IDAdressRechnung = Address_1.ID ");

// The reservation values its item rows repeat.
struct Reservierungsbezug {
    // Shown as the address of items that have none of their own.
    QString GastID;
    QString Gastname;
    QString Zimmer;  // column 9
};

// Collects the grid rows in liste, in the order of the calls. One object serves one read: it holds
// the address filter, where 0 lets everything through, and the VAT texts already looked up.
class Rasterbau {
public:
    explicit Rasterbau(qint32 adresse) : m_adresse(adresse) {}

    // Reads the current record of rs, which must stand on one. The reference values are returned
    // even when no row is added, because items billed to the wanted address may belong to a
    // reservation that someone else pays.
    Reservierungsbezug Reservierungszeile(const db::Recordset& rs, bool hinzufuegen)
    {
        Reservierungsbezug b;
        b.GastID = rs.field(QStringLiteral("GastID")).toString();
        b.Gastname = rs.field(QStringLiteral("Gastname")).toString();
        // The slash is set even when the reservation has no number of its own, so room 12 then
        // reads "12/".
        b.Zimmer = rs.field(QStringLiteral("NeueNummer")).toString() + u'/'
                   + rs.field(QStringLiteral("BelegNummer_eigen")).toString();
        if (!hinzufuegen)
            return b;
        Postenzeile z;
        z[0] = rs.field(QStringLiteral("ID")).toString();
        z[1] = QStringLiteral("B");
        z[2] = rs.field(QStringLiteral("IDAdressRechnung")).toString();
        z[3] = b.Gastname;
        const QString reName = rs.field(QStringLiteral("ReName")).toString();
        // The payer's name is empty when the LEFT JOIN found no address; the guest then stands as
        // payer.
        z[4] = reName.isEmpty() ? b.Gastname : reName;
        z[5] = Abgerechnet(rs.field(QStringLiteral("Abgerechnet")));
        z[6] = Datum(rs.field(QStringLiteral("Von")), QStringLiteral("dd.MM.yy"));
        const QDate bis = rs.field(QStringLiteral("Bis")).toDate();
        z[7] = Datum(rs.field(QStringLiteral("Bis")), QStringLiteral("dd.MM.yy"));
        z[8] = rs.field(QStringLiteral("AnzahlGäste")).toString();
        z[9] = b.Zimmer;
        const db::Field text = rs.field(QStringLiteral("Re_text"));
        // Only Null takes the default wording; a text stored as empty stays empty.
        z[10] = text.isNull() ? QStringLiteral("Übernachtungen") : text.toString();
        z[11] = rs.field(QStringLiteral("AnzahlÜbernachtungen")).toString();
        z[12] = Betrag(rs.field(QStringLiteral("PreisProNacht")));
        z[13] = Betrag(rs.field(QStringLiteral("Preis")));
        // The rate shown is the standard one valid on the day of departure. Without a valid
        // departure date the cell stays empty.
        if (bis.isValid()) {
            // One lookup per departure day: a block's members mostly share it.
            auto it = m_standard.find(bis);
            if (it == m_standard.end()) {
                clsMWST& mwst = MWSTGlobal();
                const QString tag = germanDate(bis);
                // A date for which no standard rate exists (ID 0) is remembered as an empty text,
                // so it too is looked up just once.
                it = m_standard.insert(bis, mwst.IDMwSTStandardVonDatum(tag) == 0
                                                ? QString()
                                                : Zahl(db::Field(mwst.MwSTSSatztandardVonDatum(tag))));
            }
            z[14] = *it;
        }
        z[15] = rs.field(QStringLiteral("Info")).toString();
        liste.Zeilen.push_back(z);
        return b;
    }

    // The item row of the record set's current record, without the values
    // it takes from its reservation (see Bezug); nullopt when the address
    // filter leaves it out.
    struct Posten {
        Postenzeile z;
        // Keeps the Null of IDAdressePo for Hinzufuegen, which runs after the record set has moved
        // on.
        bool ohneAdresse = false;
    };
    std::optional<Posten> Postenzeile_(const db::Recordset& rs) const
    {
        const db::Field adresse = rs.field(QStringLiteral("IDAdressePo"));
        // With a filter set, an item without an address of its own is left out as well, whoever
        // pays for its reservation.
        if (m_adresse != 0 && (adresse.isNull() || adresse.toLongLong() != m_adresse))
            return std::nullopt;
        Posten p;
        Postenzeile& z = p.z;
        p.ohneAdresse = adresse.isNull();
        z[0] = rs.field(QStringLiteral("IDRePosten")).toString();
        // The test is for Null and not for the value: any stored IST_Belegung makes the row an
        // overnight share (G), Null makes it an extra item (Z).
        z[1] = rs.field(QStringLiteral("IST_Belegung")).isNull() ? QStringLiteral("Z") : QStringLiteral("G");
        z[2] = adresse.toString();
        z[4] = rs.field(QStringLiteral("Postenname")).toString();
        z[5] = rs.field(QStringLiteral("AbgerechnetPo")).toString();
        // Every date of the grid in the one form of the stay rows, on a
        // single reservation and in a block alike.
        z[6] = Datum(rs.field(QStringLiteral("DatumPo")), QStringLiteral("dd.MM.yy"));
        z[7] = Datum(rs.field(QStringLiteral("DatumPoBis")), QStringLiteral("dd.MM.yy"));
        z[8] = rs.field(QStringLiteral("AnzGästePo")).toString();
        z[10] = rs.field(QStringLiteral("ArtikelPo")).toString();
        const db::Field menge = rs.field(QStringLiteral("MengePo"));
        const db::Field preis = rs.field(QStringLiteral("PreisPo"));
        z[11] = Zahl(menge);
        z[12] = Betrag(preis);
        // The total is worked out here from the stored values and not from the formatted cells,
        // then rounded: 3 at a price of 3.333 is 9.999 and so shows as 10. If quantity or price is
        // Null, the cell stays empty.
        if (!menge.isNull() && !preis.isNull())
            z[13] = germanNumber(db::money::round2(menge.toDouble() * preis.toDouble()));
        z[14] = Zahl(rs.field(QStringLiteral("Steuersatz")));
        z[15] = rs.field(QStringLiteral("BemerkungPo")).toString();
        return p;
    }

    // Appends an item row with the guest, room and, without an address of
    // its own, the billing address of its reservation.
    void Hinzufuegen(Posten p, const Reservierungsbezug& b)
    {
        p.z[3] = b.Gastname;
        // An item with a Null IDAdressePo shows the guest's ID and last name in columns 2 and 4;
        // otherwise both keep the item's own address.
        if (p.ohneAdresse) {
            p.z[2] = b.GastID;
            p.z[4] = b.Gastname;
        }
        p.z[9] = b.Zimmer;
        liste.Zeilen.push_back(std::move(p.z));
    }

    // The result, public because PostenLesen sets the room title and the member numbers directly.
    Postenliste liste;

private:
    qint32 m_adresse;
    QHash<QDate, QString> m_standard;  // the standard rate's text by departure day
};

// IDBelegung appears in no cell; the block read needs it to assign each item to its reservation.
const QString kPostenFelder = QStringLiteral(
    "tbRePosten.IDRePosten, tbRePosten.IDBelegung, tbRePosten.MengePo, Address.LastName AS Postenname, "
    "tbRePosten.AbgerechnetPo, tbRePosten.ArtikelPo, tbRePosten.DatumPoBis, tbRePosten.IDAdressePo, "
    "tbRePosten.DatumPo, tbRePosten.IST_Belegung, tbRePosten.AnzGästePo, tbRePosten.PreisPo, "
    "tbSteuerschluessel.Steuersatz, tbRePosten.BemerkungPo");
// The INNER JOIN means that an item is listed only if its tax key exists in tbSteuerschluessel.
// The address may be missing, hence the LEFT JOIN.
const QString kPostenQuellen = QStringLiteral(
    "FROM (tbRePosten INNER JOIN tbSteuerschluessel ON tbRePosten.IDSteuerschlüssel = "
    "tbSteuerschluessel.IDSteuerschluessel) LEFT JOIN Address ON tbRePosten.IDAdressePo = Address.ID ");
// Shares before extra items, each by date (IST_Belegung descending puts
// Null last).
const QString kPostenOrdnung = QStringLiteral(" ORDER BY tbRePosten.IST_Belegung DESC, tbRePosten.DatumPo");

} // namespace

// Works in two ways: a single reservation with its items, or all members of its block. In both,
// missing billing addresses are first written to tblBelegung and the records read again, so that
// filter and names work on stored values.
Postenliste PostenLesen(qint32 IDBelegung, bool Ist_Angebot, qint32 IDAdresse, bool NurEinzel)
{
    db::Database& d = Arbeitsdatenbank();
    Rasterbau bau(IDAdresse);
    // Block 0 stands for "read singly", either because NurEinzel asks for it or because the
    // reservation belongs to no block.
    const qint32 block = NurEinzel ? 0 : BlockbuchungVonBelegung(IDBelegung);
    // The reservation type that marks offers; 100 is used as long as no RechnungGlobal exists.
    const qint32 angebot = Prog().RechnungGlobal ? Prog().RechnungGlobal->AngebotsID : 100;
    const QString ohneAngebote = Ist_Angebot ? QString() : QStringLiteral(" AND tblBelegung.Belegungsart <> ?");
    // Adds the value for the placeholder in ohneAngebote, under the same condition. It has to come
    // last, as that clause follows the other placeholder in both statements.
    auto mitAngebot = [&](db::Params p) {
        if (!Ist_Angebot)
            p << angebot;
        return p;
    };

    if (block < 1) {
        const QString sql = QStringLiteral("SELECT ") + kBelegungFelder + u' ' + kBelegungQuellen
                            + QStringLiteral("WHERE tblBelegung.ID = ?") + ohneAngebote;
        db::Recordset rs = d.openRecordset(sql, mitAngebot({IDBelegung}));
        Reservierungsbezug bezug;
        if (!rs.eof()) {
            if (rs.field(QStringLiteral("IDAdressRechnung")).isNull()) {
                // A reservation without a payer is billed to its guest from now on. The second
                // read is needed because the payer's name comes from the join on this field.
                d.execute(QStringLiteral("UPDATE tblBelegung SET IDAdressRechnung = GastID WHERE ID = ?"),
                          {IDBelegung});
                rs = d.openRecordset(sql, mitAngebot({IDBelegung}));
            }
            const db::Field zahler = rs.field(QStringLiteral("IDAdressRechnung"));
            // The filter acts on the reservation row and on each item separately, so items can
            // appear without their reservation's row.
            const bool zeigen = IDAdresse == 0 || zahler.toLongLong() == IDAdresse;
            bezug = bau.Reservierungszeile(rs, zeigen);
            if (zeigen) {
                bau.liste.ZimmerlisteTitel = rs.field(QStringLiteral("NeueNummer")).toString();
                // A number of its own goes in brackets behind the room, as in "12 (4711)"; a blank
                // one adds no brackets.
                const QString eigen = rs.field(QStringLiteral("BelegNummer_eigen")).toString().trimmed();
                if (!eigen.isEmpty())
                    bau.liste.ZimmerlisteTitel += QStringLiteral(" (") + eigen + u')';
            }
        }
        // Without the reservation's own record (an offer while no offer is
        // made) its items show no guest, room or number.
        db::Recordset posten = d.openRecordset(QStringLiteral("SELECT ") + kPostenFelder + u' ' + kPostenQuellen
                                                   + QStringLiteral("WHERE tbRePosten.IDBelegung = ?")
                                                   + kPostenOrdnung,
                                               {IDBelegung});
        for (; !posten.eof(); posten.moveNext())
            if (auto p = bau.Postenzeile_(posten))
                bau.Hinzufuegen(std::move(*p), bezug);
        return bau.liste;
    }

    const QString blockSql = QStringLiteral("SELECT tbBlockbuchung.Master, tbBlockbuchung.IDBelegung AS Mitglied, ")
                             + kBelegungFelder
                             + QStringLiteral(" FROM ((((tbBlockbuchung INNER JOIN tblBelegung ON "
                                              "tbBlockbuchung.IDBelegung = tblBelegung.ID) "
                                              "INNER JOIN tbZimmernummern ON tblBelegung.Zimmernummer = "
                                              "tbZimmernummern.Zimmernummer) "
                                              "INNER JOIN Address ON tblBelegung.GastID = Address.ID) "
                                              "LEFT JOIN Address AS Address_1 ON tblBelegung.IDAdressRechnung = "
                                              "Address_1.ID) WHERE tbBlockbuchung.IDBlockbuchung = ?")
                             + ohneAngebote
                             + QStringLiteral(" ORDER BY tbBlockbuchung.Master DESC, tbZimmernummern.Zimmernummer, "
                                              "tblBelegung.Von");
    // Sorted by Master descending, then by room and arrival. The payer chosen below comes from the
    // first record, so this order decides more than the display.
    db::Recordset rs = d.openRecordset(blockSql, mitAngebot({block}));
    // Without any matching member the list stays empty, items included, and no first record exists
    // to take a payer from.
    if (rs.eof())
        return bau.liste;
    const db::Field ersterZahler = rs.field(QStringLiteral("IDAdressRechnung"));
    // The payer of the first record, or its guest if it has none, becomes the payer of every
    // member that lacks one.
    const qint64 blockadresse = ersterZahler.isNull() ? rs.field(QStringLiteral("GastID")).toLongLong()
                                                      : ersterZahler.toLongLong();
    bool geaendert = false;
    for (; !rs.eof(); rs.moveNext()) {
        if (rs.field(QStringLiteral("IDAdressRechnung")).isNull()) {
            d.execute(QStringLiteral("UPDATE tblBelegung SET IDAdressRechnung = ? WHERE ID = ?"),
                      {blockadresse, rs.field(QStringLiteral("ID")).toLongLong()});
            geaendert = true;
        }
    }
    // One new read after all updates is enough; it brings in the new payers' names, which the old
    // records lack.
    if (geaendert)
        rs = d.openRecordset(blockSql, mitAngebot({block}));
    // The loop above has run to the end, so an unchanged record set must be rewound before the
    // rows are built.
    rs.moveFirst();

    // The items of every member in one read, grouped by reservation.
    QHash<qint64, std::vector<Rasterbau::Posten>> postenJeMitglied;
    // The subquery does not exclude offers, so items of members missing from the first query may
    // be read too; their groups are simply not fetched below. Appending in reading order keeps the
    // sort order within each group.
    db::Recordset posten = d.openRecordset(
        QStringLiteral("SELECT ") + kPostenFelder + u' ' + kPostenQuellen
            + QStringLiteral("WHERE tbRePosten.IDBelegung IN (SELECT tbBlockbuchung.IDBelegung FROM tbBlockbuchung "
                             "WHERE tbBlockbuchung.IDBlockbuchung = ?)")
            + kPostenOrdnung,
        {block});
    for (; !posten.eof(); posten.moveNext())
        if (auto p = bau.Postenzeile_(posten))
            postenJeMitglied[posten.field(QStringLiteral("IDBelegung")).toLongLong()].push_back(std::move(*p));

    QStringList zimmer;
    for (; !rs.eof(); rs.moveNext()) {
        // As in the single case, a member hidden by the filter still supplies guest and room for
        // its items.
        const bool zeigen = IDAdresse == 0 || rs.field(QStringLiteral("IDAdressRechnung")).toLongLong() == IDAdresse;
        const Reservierungsbezug bezug = bau.Reservierungszeile(rs, zeigen);
        if (zeigen) {
            // The last row is this member's only because Reservierungszeile has just added it;
            // without zeigen it would belong to an earlier record or not exist.
            bau.liste.Zeilen.back()[0] = rs.field(QStringLiteral("Mitglied")).toString();
            zimmer << rs.field(QStringLiteral("NeueNummer")).toString();
        }
        // A member standing twice in the block lists its items once.
        const auto it = postenJeMitglied.find(rs.field(QStringLiteral("ID")).toLongLong());
        if (it == postenJeMitglied.end())
            continue;
        for (Rasterbau::Posten& p : *it)
            bau.Hinzufuegen(std::move(p), bezug);
        // The rows were moved out, so the group must go: a member met a second time would
        // otherwise append them emptied.
        postenJeMitglied.erase(it);
    }
    // One entry for each shown reservation, in row order, so a room booked twice is named twice.
    bau.liste.ZimmerlisteTitel = zimmer.join(u',');
    return bau.liste;
}

const std::array<int, kPostenSpalten>& PostenspaltenVorgabe()
{
    // Columns 0 to 2 hold the row's key, its kind and the address ID and start with width 0.
    static const std::array<int, kPostenSpalten> v{0, 0, 0, 1000, 1300, 600, 1000, 1000,
                                                   600, 1300, 2000, 600, 1200, 1200, 800, 1800};
    return v;
}

std::optional<std::array<int, kPostenSpalten>> PostenspaltenLesen()
{
    std::optional<db::Recordset> zeile = ParameterZeile(Arbeitsdatenbank(), QStringLiteral("Rechnungsspalten"));
    // Lets the caller tell widths that were never stored from stored widths of 0.
    if (!zeile)
        return std::nullopt;
    std::array<int, kPostenSpalten> b{};
    for (int i = 0; i < kPostenSpalten; ++i)
        b[std::size_t(i)] = GanzeZahl(zeile->field(QStringLiteral("F%1").arg(i + 1)));
    return b;
}

// The widths must come in grid order, since PostenspaltenLesen assigns them by position alone.
void PostenspaltenSpeichern(const QList<int>& Breiten)
{
    QList<QVariant> felder;
    for (int b : Breiten)
        felder << QString::number(b);
    ParameterZeileSchreiben(Arbeitsdatenbank(), QStringLiteral("Rechnungsspalten"), felder);
}

namespace {

QStringList Textliste(const QString& sql)
{
    QStringList l;
    Arbeitsdatenbank().forEachRow(sql, {}, [&](const db::Row& r) { l << r.text(0); });
    return l;
}

} // namespace

QStringList RabattTexteLesen()
{
    return Textliste(QStringLiteral("SELECT Rabatt_Text FROM tbRabatt_text ORDER BY Rabatt_Text"));
}

QStringList RabattBetraegeLesen()
{
    QStringList l;
    Arbeitsdatenbank().forEachRow(QStringLiteral("SELECT Rabatt_Betrag FROM tbRabatt_Betrag ORDER BY Rabatt_Betrag"),
                                  {}, [&](const db::Row& r) {
                                      // A Null amount stays in the list as an empty entry and is
                                      // not turned into 0.
                                      l << (r.isNull(0) ? QString() : germanNumber(r.real(0), 2, false));
                                  });
    return l;
}

std::vector<MwStEintrag> MwStSaetzeLesen(const QString& Schluessel)
{
    db::Params ids;
    QStringList platz;
    // Schluessel is a list of key numbers separated by the character with code 186. Empty parts
    // and parts that are no number are skipped, and each accepted number adds one placeholder, so
    // values and placeholders always match: the parts 1, 3 and x give two values and "?,?".
    for (const QString& teil : Schluessel.split(QChar(186), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint64 id = teil.trimmed().toLongLong(&ok);
        if (ok) {
            ids << id;
            platz << QStringLiteral("?");
        }
    }
    std::vector<MwStEintrag> l;
    // Without a usable key the query would contain an empty IN list, which is not valid SQL.
    if (ids.isEmpty())
        return l;
    Arbeitsdatenbank().forEachRow(QStringLiteral("SELECT IDSteuerschluessel, Steuersatz FROM tbSteuerschluessel "
                                                 "WHERE IDSteuerschluessel IN (")
                                      + platz.join(u',') + QStringLiteral(") ORDER BY Steuersatz DESC"),
                                  ids, [&](const db::Row& r) { l.push_back({qint32(r.integer(0)), r.real(1)}); });
    return l;
}

// A setting without a row of its own keeps the value RechnungsVorgaben starts with.
RechnungsVorgaben RechnungsVorgabenLesen()
{
    db::Database& d = Arbeitsdatenbank();
    RechnungsVorgaben v;
    if (auto z = ParameterZeile(d, QStringLiteral("RechnungAnzahlung")))
        v.Anzahlung = z->field(QStringLiteral("F1")).toString() == QStringLiteral("Ja");
    if (auto z = ParameterZeile(d, QStringLiteral("RechnungAnzBerechnung"))) {
        const QString w = z->field(QStringLiteral("F1")).toString();
        // Everything except "0" and "1", an empty field included, counts as 2.
        v.Berechnung = w == QStringLiteral("0") ? 0 : w == QStringLiteral("1") ? 1 : 2;
    }
    if (auto z = ParameterZeile(d, QStringLiteral("AuchBlock")))
        v.NurEinzel = z->field(QStringLiteral("F1")).toString() != QStringLiteral("Nein");
    else
        ParameterZeileSicherstellen(d, QStringLiteral("AuchBlock"), {QStringLiteral("Nein")});
    return v;
}

// Tells whether another invoice already carries this number. The invoice Renummer itself is
// excluded, so that saving it again with its number unchanged is no duplicate.
bool ReNummerEigenVorhanden(const QString& Eigen, qint32 Renummer)
{
    return Arbeitsdatenbank()
        .scalar(QStringLiteral("SELECT ReNummer FROM tbRechnungen WHERE Renummer_eigen = ? AND ReNummer <> ? LIMIT 1"),
                {Eigen, Renummer})
        .isValid();
}

qint64 NaechsteFreieNummer()
{
    return RechnungGlobal().NaechsterSchluessel(Arbeitsdatenbank());
}

// One flag for the whole program, handed out by reference so that callers can both read and set
// it. It starts as false, and a value set stays until someone changes it back.
bool& ZeilenauswertungAus()
{
    static bool aus = false;
    return aus;
}

QString BezugZahlungszielVon(int Option)
{
    // Every value other than 0 and 1 gives "Geteilt", so an Option out of range is not reported.
    return Option == 0 ? QStringLiteral("Rechnungsdatum")
           : Option == 1 ? QStringLiteral("Reiseantritt")
                         : QStringLiteral("Geteilt");
}

} // namespace kv
