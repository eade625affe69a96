#include "schema/KalvoraSchema.h"

#include <QDir>

namespace kv::schema {

using namespace db;

namespace {

// ---------------------------------------------------------------------------
// Builder helpers: one short call per field and index so that the tables
// below read like the field lists they come from.

// Zero-length rule of a Text or Memo field.
enum Zls { Zlen, NoZlen };

// Jet's default size of a text field created without a size.
constexpr int kJetDefaultTextSize = 50;

FieldDef field(const char* name, FieldType type)
{
    FieldDef f;
    f.name = QString::fromUtf8(name);
    f.type = type;
    return f;
}

// Long key drawn by the engine.
FieldDef autoKey(const char* name)
{
    FieldDef f = field(name, FieldType::Long);
    f.autoIncrement = true;
    f.required = true;
    return f;
}

FieldDef text(const char* name, int size, Zls zls = Zlen)
{
    FieldDef f = field(name, FieldType::Text);
    f.size = size;
    f.allowZeroLength = (zls == Zlen);
    return f;
}

FieldDef memo(const char* name, Zls zls = Zlen)
{
    FieldDef f = field(name, FieldType::Memo);
    f.allowZeroLength = (zls == Zlen);
    return f;
}

FieldDef lng(const char* name) { return field(name, FieldType::Long); }
FieldDef integer(const char* name) { return field(name, FieldType::Integer); }
FieldDef dbl(const char* name) { return field(name, FieldType::Double); }
FieldDef date(const char* name) { return field(name, FieldType::Date); }

// Jet stores a Yes/No field that was not written as False.
FieldDef yesNo(const char* name)
{
    FieldDef f = field(name, FieldType::YesNo);
    f.defaultValue = false;
    return f;
}

FieldDef required(FieldDef f)
{
    f.required = true;
    return f;
}

FieldDef withDefault(FieldDef f, const QVariant& value)
{
    f.defaultValue = value;
    return f;
}

QStringList names(std::initializer_list<const char*> list)
{
    QStringList out;
    for (const char* n : list)
        out << QString::fromUtf8(n);
    return out;
}

IndexDef primary(const char* name, std::initializer_list<const char*> fields)
{
    return IndexDef{QString::fromUtf8(name), names(fields), true, true};
}

IndexDef unique(const char* name, std::initializer_list<const char*> fields)
{
    return IndexDef{QString::fromUtf8(name), names(fields), true, false};
}

IndexDef index(const char* name, std::initializer_list<const char*> fields)
{
    return IndexDef{QString::fromUtf8(name), names(fields), false, false};
}

TableDef table(const char* name, QList<FieldDef> fields, QList<IndexDef> indexes = {})
{
    return TableDef{QString::fromUtf8(name), std::move(fields), std::move(indexes)};
}

// ---------------------------------------------------------------------------
// Central database (Zentral.mdb)

// The reservations: one row per stay of a guest in a room.
void appendReservationTable(QList<TableDef>& t)
{
    t << table("tblBelegung",
               {autoKey("ID"),
                integer("Zimmernummer"),
                // Every reservation has its stay: the plan, the overlap test
                // and the pricing read both dates.
                required(date("Von")),
                required(date("Bis")),
                lng("GastID"),
                text("Info", 255),
                text("Kürzel", 255, NoZlen),
                dbl("Preis"),
                dbl("PreisProNacht"),
                integer("AnzahlÜbernachtungen"),
                integer("AnzahlGäste"),
                integer("Belegungsart"),
                yesNo("Gelöscht"),
                yesNo("Checked"),
                // 0 open, 1 settled, 2 held back; the save never writes it,
                // so a new reservation starts open.
                withDefault(integer("Abgerechnet"), 0),
                text("WerErstellt", 50),
                date("WannErstellt"),
                text("WerGeändert", 255),
                date("WannGeändert"),
                integer("Wäsche1"),
                integer("Wäsche2"),
                yesNo("Frühstück"),
                text("Abg_Temp", 10),
                text("IST_Geteilt", 1),
                lng("IDAdressRechnung"),
                text("Re_text", 255),
                lng("Anz_Kinder"),
                yesNo("Mittag"),
                yesNo("Abendessen"),
                text("Haustier", 255),
                text("Alter_Kinder", 255),
                lng("BelegNummer"),
                text("BelegNummer_eigen", 255),
                yesNo("FIX"),
                text("Zahlart", 50),
                // julianday(Bis) - julianday(Von), written by the triggers
                // below on every insert and change of the dates.
                dbl("Aufenthaltstage")},
               {primary("PrimaryKey", {"ID"}),
                index("GastID", {"GastID"}),
                // the longest stay and the long stays, one index lookup
                index("Aufenthaltstage", {"Aufenthaltstage"}),
                index("Belegungsart", {"Belegungsart"}),
                index("IDAdressRechnung", {"IDAdressRechnung"}),
                unique("KUERZEL", {"Kürzel"}),
                // The plan reads every stay that meets a window of days
                // (Von <= last day AND Bis >= first day): whichever of the
                // two indexes the engine ranges over, the other date is
                // tested in the index, so only the stays drawn are read.
                index("Von", {"Von", "Bis"}),
                index("Bis", {"Bis", "Von"}),
                // the room move and the lists read by room
                index("Zimmernummer", {"Zimmernummer"}),
                // the next free own reservation number, found without
                // reading every counter, and the test of a typed number
                index("BelegNummer", {"BelegNummer"}),
                index("BelegNummer_eigen", {"BelegNummer_eigen"})});
}

// The addresses of guests and payers.
void appendAddressTable(QList<TableDef>& t)
{
    t << table("Address",
               {autoKey("ID"),
                text("LastName", 255),
                text("FirstName", 255),
                text("Anrede", 255),
                lng("IDAnrede"),
                text("CompanyName", 255),
                text("Address", 255),
                text("PostalCode", 255),
                text("City", 255),
                text("Country", 255),
                lng("IDLand"),
                text("Region", 255),
                text("Phone", 255),
                text("Tele-Fax", 255),
                text("EMAIL", 255),
                text("BemerkAdr", 255),
                withDefault(lng("OwnerID"), 1),  // 0 = regular customer
                text("BenutztVon1", 255),
                text("BenutztVon2", 255),
                text("BenutztVon3", 255),
                text("BenutztVon4", 255),
                text("BenutztVon5", 255),
                text("Herkunft1", 255),
                text("Herkunft2", 255),
                text("Herkunft3", 255),
                text("Herkunft4", 255),
                text("Herkunft5", 255),
                memo("Data"),
                text("Handy", 50),
                date("Geburtstag"),
                text("TelGeschäft", 50),
                text("Beruf", 255),
                text("KKNummer", 250),
                date("KKGültigBis"),
                lng("IDStatus"),
                lng("IDBewertung"),
                text("PLZPostfach", 50),
                text("Postfach", 50),
                lng("IDKreditkarte"),
                text("Internet", 255),
                lng("IDKlasse"),
                lng("IDKategorie"),
                lng("IDÜberAdresse"),
                integer("Inaktiv"),
                lng("AdressNummer"),
                text("Matchcode", 50),
                text("Branche", 50),
                yesNo("Hilfsfeld"),
                yesNo("NeuAngelegt"),
                yesNo("GelöschtAdr"),
                date("WannErstellt"),
                text("WerErstellt", 50),
                text("WerGeändert", 255),
                date("WannGeändert"),
                text("AdressNr", 255),
                text("EMailGeschäft", 255),
                text("FaxGeschäft", 255),
                text("HandyGeschäft", 255)},
               {primary("PrimaryKey", {"ID"}),
                unique("AdressNummer", {"AdressNummer"}),
                unique("Matchcode", {"Matchcode"}),
                index("IDKategorie", {"IDKategorie"}),
                index("IDLand", {"IDLand"}),
                index("IDÜberAdresse", {"IDÜberAdresse"}),
                index("Country", {"Country"}),
                // address lists and the guest combo are ordered by last name
                index("LastName", {"LastName"}),
                // the quick address search reads a range of each searched field
                index("FirstName", {"FirstName"}),
                index("Address", {"Address"}),
                index("City", {"City"})});
}

// The lists an address refers to: salutations, categories, contacts,
// ratings, states, cards, classes and the marked search results.
void appendAddressListTables(QList<TableDef>& t)
{
    t << table("tbAnreden",
               {autoKey("IDAnrede"), text("Anrede", 50), text("Anredetext", 255)},
               {primary("Primary key", {"IDAnrede"})});

    t << table("tbAdresskategorie",
               {autoKey("IDAdresskategorie"),
                text("AdressKatName", 255, NoZlen),
                text("AdressKatBemerkung", 255),
                text("FeiertagsBezogen", 1, NoZlen),
                lng("NichtÄlter"),
                lng("TageVorher"),
                lng("TageNachher"),
                date("ZeitraumVon"),
                date("ZeitraumBis"),
                text("Feiertag", 255)},
               {primary("primary_Key", {"IDAdresskategorie"})});

    t << table("tbAdress_zu_Adresskategorie",
               {lng("IDAdresse"), lng("IDAdressKategorie")},
               {index("Adress_Kategorie", {"IDAdresse", "IDAdressKategorie"})});

    t << table("tbAdress_zu_Adress", {lng("IDAdresseOber"), lng("idAdresseUnter")});

    t << table("tbAnsprechpartner",
               {autoKey("IDAnsprechpartner"),
                lng("IDAdresse"),
                lng("IDAnrede"),
                text("Vorname", 50),
                text("Nachname", 50),
                text("Position", 255),
                text("Strasse", 250),
                text("PLZ", 50),
                text("Ort", 255),
                text("Telefon1", 50),
                text("Telefon2", 50),
                text("Fax", 50),
                text("EMail", 50),
                yesNo("Berücksichtigen"),
                lng("IDLand"),
                text("BemerkungAnspr", 255)},
               {primary("primary key", {"IDAnsprechpartner"})});

    t << table("tbBewertung",
               {autoKey("IDBewertung"), text("Bewertung", 50), text("BewerBemerkung", 255)},
               {primary("Primary key", {"IDBewertung"})});

    t << table("tbStatus",
               {autoKey("IDStatus"), text("Status", 50), text("StatusBemerkung", 255)},
               {primary("Primary key", {"IDStatus"})});

    t << table("tbKreditkarte",
               {autoKey("IDKreditkarte"), text("Kreditkarte", 50)},
               {primary("Primary key", {"IDKreditkarte"})});

    t << table("tbKlasse",
               {autoKey("IDKlasse"), text("Klasse", 255), text("KlasseBemerkung", 255)});

    t << table("tbErgebnisse",
               {autoKey("IDErgebnis"), date("ErgebDatum"), text("ErgebBezeichnung", 255)},
               {primary("Primary key", {"IDErgebnis"})});

    // A link table: one result has many addresses, so its IDErgebnis is an
    // ordinary number, not a drawn key.
    t << table("tbAdress_zu_Ergebnis", {lng("IDErgebnis"), lng("IDAdresse")});

    t << table("tbErgebnisMarker",
               {autoKey("IDErgebnisMarker"), lng("IDAdresse"), text("Auswahl", 10)});
}

// Seasons, payments, the items of documents and the item categories.
void appendPaymentAndItemTables(QList<TableDef>& t)
{
    t << table("tbSaisonzeiten",
               {autoKey("IDSaisonzeiten"), date("Start"), date("Ende"),
                text("Saisonbezeichnung", 255)},
               {primary("Saisonzeiten", {"IDSaisonzeiten"})});

    t << table("tbZahlung",
               {autoKey("IDZahlung"),
                lng("IdRechnung"),
                text("Zahlung_Bem", 255),
                date("ZahlDatum"),
                dbl("Betrag"),
                text("Zahlart", 255),
                text("WasBezahlt", 255),
                lng("IdBelegung")},
               {primary("Primary key", {"IDZahlung"}),
                index("IdRechnung", {"IdRechnung"}),
                index("IdBelegung", {"IdBelegung"})});

    // BemerkungPo1 is the earlier Text(255) remark that became the Memo
    // BemerkungPo; it is part of a current table, so that the update tool
    // finds the change made.
    t << table("tbRePosten",
               {autoKey("IDRePosten"),
                lng("IDBelegung"),
                text("ArtikelPo", 50),
                dbl("MengePo"),
                dbl("PreisPo"),
                lng("IDSteuerschlüssel"),
                text("BemerkungPo1", 255),
                date("DatumPo"),
                text("AbgerechnetPo", 50, NoZlen),
                lng("IDAdressePo"),
                text("IST_Belegung", 1, NoZlen),
                date("DatumPoBis"),
                integer("AnzGästepo"),
                yesNo("KeinDatum"),
                memo("BemerkungPo")},
               {primary("primary key", {"IDRePosten"}),
                index("IDBelegung", {"IDBelegung"}),
                index("IDAdressePo", {"IDAdressePo"})});

    // IDArtKategorie is drawn by the engine like a key (the article editor
    // never writes it) although ArtKategorie is the primary key.
    FieldDef idArtKategorie = lng("IDArtKategorie");
    idArtKategorie.autoIncrement = true;
    t << table("tbArtKategorie",
               {required(text("ArtKategorie", kJetDefaultTextSize, NoZlen)),
                idArtKategorie,
                text("Bem_ArtKategorie1", 255),
                dbl("Preis"),
                integer("MWST_SL"),
                yesNo("KeinDatum"),
                memo("Bem_ArtKategorie")},
               {primary("ArtKategorie", {"ArtKategorie"})});
}

// The documents (offers, confirmations, invoices), their lines, the
// discount choices, further guests, grid columns and the VAT keys.
void appendDocumentTables(QList<TableDef>& t)
{
    t << table("tbRechnungen",
               {required(lng("ReNummer")),
                text("ReNummer_eigen", 255),
                lng("IDAdresseRe"),
                date("DatumRe"),
                date("BezahltDatumRe"),
                dbl("BetragMWST"),
                dbl("BetragBrutto"),
                dbl("BetragNetto"),
                dbl("Skonto_Proz"),
                dbl("Rabatt_Proz"),
                dbl("Rabatt_Betrag"),
                text("Zahlart", 255),
                text("Rabatt_Bezeichnung", 255),
                text("Anzahlung", 1),
                text("IST_Rechnung", 1),
                text("Re_TEXT1", 255),
                text("Re_TEXT2", 255),
                lng("ReZaehler"),
                lng("BesZaehler"),
                text("Anz_Vor_Reise", 1),
                dbl("Gesamtzahlung_Temp")},
               {primary("primary key", {"ReNummer"}),
                index("IDAdresseRe", {"IDAdresseRe"}),
                // The numbering of invoices and confirmations reads the
                // highest counter.
                index("ReZaehler", {"ReZaehler"}),
                index("BesZaehler", {"BesZaehler"}),
                // The invoice editor tests a typed own number at every key.
                index("Renummer_eigen", {"Renummer_eigen"})});

    // A line is either a reservation (IDPostenRe 0) or an item (IDBelegung
    // 0); the primary key lets each belong to one document only.
    t << table("tbRechnungen_zu_Posten",
               {lng("IDRechnung"),
                lng("Reihenfolge"),
                withDefault(required(lng("IDPostenRe")), 0),
                withDefault(required(lng("IDBelegung")), 0)},
               {primary("IDPOSTEN_Belegung", {"IDPostenRe", "IDBelegung"}),
                index("IDRechnung", {"IDRechnung"}),
                index("IDBelegung", {"IDBelegung"}),
                // Invoice bodies read their lines in this order.
                index("Reihenfolge", {"Reihenfolge"})});

    t << table("tbRabatt_text", {autoKey("IDRabatt_text"), text("Rabatt_Text", 255)});
    t << table("tbRabatt_Betrag", {autoKey("IDRabatt_Betrag"), dbl("Rabatt_Betrag")});

    t << table("WeitereGäste",
               {autoKey("ID_Gast"),
                lng("ID_Belegung"),
                text("Name", 50),
                text("Vorname", 50),
                text("Strasse", 50),
                text("PLZ", 50),
                text("Ort", 50),
                text("Anrede", 50),
                text("Land", 50),
                lng("ID_Adresse")},
               {index("ID_Belegung", {"ID_Belegung"}), index("ID_Adresse", {"ID_Adresse"})});

    t << table("tbSpalten",
               {autoKey("SpaltenNummer"), text("SpaltenName", 255), text("FlexGrid", 255),
                lng("Breite")});

    t << table("tbSteuerschluessel",
               {autoKey("IDSteuerschluessel"),
                dbl("Steuersatz"),
                date("GUeltigBis"),
                date("GUeltigseit"),
                lng("IDNachfolger"),
                yesNo("Standard")},
               {primary("PrimaryKey", {"IDSteuerschluessel"})});
}

QList<TableDef> buildCentral()
{
    QList<TableDef> t;
    appendReservationTable(t);
    appendAddressTable(t);
    appendAddressListTables(t);
    appendPaymentAndItemTables(t);
    appendDocumentTables(t);
    return t;
}

// ---------------------------------------------------------------------------
// Main database (Kalvora.mdb)

QList<TableDef> buildMain()
{
    QList<TableDef> t;

    // Settings rows: F1..F23 hold texts of any use, F24..F28 came later as Text(50).
    QList<FieldDef> parameterFields{required(text("Satz", 50, NoZlen))};
    for (int i = 1; i <= 28; ++i) {
        const QByteArray n = "F" + QByteArray::number(i);
        parameterFields << text(n.constData(), i <= 23 ? 255 : 50);
    }
    t << table("tblParameter", parameterFields, {primary("PrimaryKey", {"Satz"})});

    // The insertion order (ID) orders the sender lines; a text block name may
    // occur twice (readers take the later row), so its index is not unique.
    t << table("tblTexte",
               {autoKey("ID"), text("Textbaustein", 50), text("Inhalt", 255)},
               {primary("PrimaryKey", {"ID"}), index("Textbaustein", {"Textbaustein"})});

    t << table("tbZimmernummern",
               {required(integer("Zimmernummer")),
                text("NeueNummer", 50),
                text("Bemerkungen", 255),
                integer("Zusatz1"),
                integer("Zusatz2"),
                text("katBlockBuchung", 50),
                integer("AnzahlGästeDefault"),
                dbl("PreisDefault"),
                dbl("PreisNebensaison"),
                dbl("PreisZwischensaison"),
                dbl("PreisHauptsaison"),
                dbl("PreisSondersaison"),
                integer("Raucher"),
                lng("Reihenfolge_Hilf")},
               {primary("PrimaryKey", {"Zimmernummer"}), unique("NeueNummer", {"NeueNummer"})});

    // A value of an extra column; the same colour, column and caption twice
    // is refused.
    t << table("tbZusätze",
               {autoKey("ZusatzFeld"),
                text("Beschriftung", 3),
                text("Bedeutung", 255),
                lng("Farbe"),
                integer("Spalte")},
               {primary("PrimaryKey", {"ZusatzFeld"}),
                unique("Zusatz", {"Farbe", "Spalte", "Beschriftung"})});

    t << table("tbBelegArten",
               {required(integer("BelegungsID")), text("BelegungsArt", 50)},
               {primary("PrimaryKey", {"BelegungsID"})});

    t << table("tblTarife", {text("Tarif", 50)});

    t << table("tbLänder",
               {autoKey("ID"), text("Länder", 255), text("Abkürzung", 10),
                text("LänderSchlüssel", 50)},
               {primary("PrimaryKey", {"ID"})});

    t << table("tbFeiertage",
               {lng("IDFeiertage"), text("FTBezeichnung", 50, NoZlen), date("FTDatum")},
               {index("fDatum", {"FTDatum"})});

    t << table("tbBlockbuchung",
               {lng("IDBlockbuchung"),
                lng("IDBelegung"),
                date("WannAngelegt"),
                text("BlVorname", 50),
                text("BlNachname", 50),
                yesNo("Master")},
               {index("IDBlockbuchung", {"IDBlockbuchung"}),
                index("IDBelegung", {"IDBelegung"})});

    t << table("tbKategorie", {text("blKategorie", kJetDefaultTextSize)});

    t << table("tbZahlart", {text("Zahlarten", kJetDefaultTextSize, NoZlen)});

    t << table("TblHilfeDarstellung", {yesNo("WahrNichtWahr"), text("Beschreibung", 50)});

    return t;
}

// ---------------------------------------------------------------------------
// Sample database (Beispiel.mdb): a complete copy of the central and main
// tables, plus the workstation's own table of grid column widths.

QList<TableDef> buildSample(const QList<TableDef>& central, const QList<TableDef>& main)
{
    QList<TableDef> t = central + main;
    for (TableDef& def : t) {
        if (def.name == QLatin1String("tblBelegung"))
            def.fields << lng("IDWieBezahlen");
        // The update tool makes the sample's VAT table with its drawn key
        // only: that key is unique by itself and needs no index.
        if (def.name == QLatin1String("tbSteuerschluessel"))
            def.indexes.removeIf([](const IndexDef& ix) { return ix.name == QLatin1String("PrimaryKey"); });
    }
    // The two key fields hold a value in every row, as a primary key's do.
    t << table("tbSpaltenbreiten",
               {autoKey("IDSpaltenbreiten"),
                required(text("Formular", 255, NoZlen)),
                required(text("Steuerelement", 255, NoZlen)),
                lng("AnzSpalten"),
                memo("Breiten", NoZlen)},
               {primary("Formular", {"Formular", "Steuerelement"})});
    return t;
}

// ---------------------------------------------------------------------------
// Link database (Lokal.mdb): its local tables. Both belong to Webkurier; the
// column order of both is part of their format (rows are written and read by
// position).

QList<TableDef> buildLink()
{
    QList<TableDef> t;
    t << table("inetEinstellungen",
               {text("FtpServer", 255),
                text("LokaleDatei", 255),
                text("Zielverzeichnis", 255),
                date("Anfangsdatum"),
                date("Enddatum"),
                lng("backcolor"),
                lng("roomnotreservedcolor"),
                lng("roomreservedcolor"),
                text("title", 255),
                text("verbindung", 255),
                text("username", 255),
                text("passwort", 255),
                yesNo("savepasswd"),
                lng("textcolor"),
                text("sitelayout", 50),
                text("baseFrame", 255),
                memo("baseframedir"),
                memo("basesingledir"),
                yesNo("javascript"),
                lng("roomlastcolor"),
                text("email", 255),
                yesNo("inclinfo"),
                text("logo", 255),
                text("logolink", 255),
                text("permanentInternet", 50),
                text("zimmerdarstellen", 50)});
    t << table("inetApp",
               {required(integer("appnum")),
                text("appname", 255),
                text("link", 255),
                memo("picturepath"),  // a full path, may exceed 255 characters
                text("picturename", 255),
                text("title", 255),
                memo("info"),
                lng("backcolor"),
                lng("textcolor")},
               {primary("PrimaryKey", {"appnum"})});
    return t;
}

// ---------------------------------------------------------------------------
// Holiday database (Feiertag.mdb): the import source of the holiday editor
// (same first three fields as the main file's tbFeiertage) and the postcodes.

QList<TableDef> buildHoliday()
{
    QList<TableDef> t;
    t << table("tbFeiertage",
               {lng("IDFeiertage"), text("FTBezeichnung", 50, NoZlen), date("FTDatum")},
               {index("fDatum", {"FTDatum"})});
    t << table("tbPLZ", {text("PLZ", 10), text("Ort", 255)}, {index("PLZ", {"PLZ"})});
    return t;
}

struct Definition {
    QList<TableDef> central = buildCentral();
    QList<TableDef> main = buildMain();
    QList<TableDef> sample = buildSample(central, main);
    QList<TableDef> link = buildLink();
    QList<TableDef> holiday = buildHoliday();
};

const Definition& definition()
{
    static const Definition d;
    return d;
}

} // namespace

const QList<TableDef>& tables(DbFile file)
{
    const Definition& d = definition();
    switch (file) {
    case DbFile::Central: return d.central;
    case DbFile::Main: return d.main;
    case DbFile::Link: return d.link;
    case DbFile::Sample: return d.sample;
    case DbFile::Holiday: return d.holiday;
    }
    return d.central;
}

const TableDef* findTable(DbFile file, const QString& name)
{
    for (const TableDef& def : tables(file)) {
        if (def.name.compare(name, Qt::CaseInsensitive) == 0)
            return &def;
    }
    return nullptr;
}

QString defaultFileName(DbFile file)
{
    const DatabaseSetNames n;
    switch (file) {
    case DbFile::Central: return n.central;
    case DbFile::Main: return n.main;
    case DbFile::Link: return n.link;
    case DbFile::Sample: return n.sample;
    case DbFile::Holiday: return n.holiday;
    }
    return {};
}

bool usesPassword(DbFile file)
{
    return file != DbFile::Holiday;
}

QList<LinkInfo> linksFor(const QString& centralPath, const QString& mainPath)
{
    QList<LinkInfo> links;
    for (const TableDef& def : tables(DbFile::Central))
        links << LinkInfo{def.name, LinkRole::Central, centralPath};
    for (const TableDef& def : tables(DbFile::Main))
        links << LinkInfo{def.name, LinkRole::Main, mainPath};
    return links;
}

const QList<SchemaObjectDef>& schemaObjects(DbFile file)
{
    // The stay length of every reservation, kept by the file itself: true
    // whichever program or workstation writes, and taken back with the row
    // when a transaction does not complete. The change trigger also fires
    // when a writer sets the length itself, and puts it right.
    // The invoices whose paid date the start still turns into a payment:
    // normally none, found without reading every invoice.
    // The reservations whose settled mark "Abg." can be out of date (open
    // ones, those not marked "Ja", those with an unsettled item): the list
    // brings the mark up to date from these alone. The first two hold every
    // column the mark is computed from, so that the check of the marks reads
    // them alone, not a page of the table per reservation.
    // Every key the reservation list's joins need, in guest order, with the
    // stay's days: a filter on the guest's fields or the days is counted
    // from this index alone and finds its reservations' IDs and their order
    // by arrival without reading the table (a reservation without a guest is
    // never listed).
    // Every column the plan draws a stay from, in arrival order, for the
    // stays it draws (those with a guest): the plan's window is read from
    // this index alone, a few pages per month instead of a page of the table
    // per stay (after another workstation's commit the engine reads them all
    // again).
    static const QList<SchemaObjectDef> zentral{
        {QStringLiteral("trigger"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung_Aufenthaltstage_neu"),
         QStringLiteral("CREATE TRIGGER tblBelegung_Aufenthaltstage_neu AFTER INSERT ON tblBelegung "
                        "FOR EACH ROW BEGIN "
                        "UPDATE tblBelegung SET Aufenthaltstage = julianday(NEW.Bis) - julianday(NEW.Von) "
                        "WHERE ID = NEW.ID; END")},
        {QStringLiteral("trigger"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung_Aufenthaltstage_geaendert"),
         QStringLiteral("CREATE TRIGGER tblBelegung_Aufenthaltstage_geaendert "
                        "AFTER UPDATE OF Von, Bis, Aufenthaltstage ON tblBelegung FOR EACH ROW "
                        "WHEN NEW.Aufenthaltstage IS NOT julianday(NEW.Bis) - julianday(NEW.Von) BEGIN "
                        "UPDATE tblBelegung SET Aufenthaltstage = julianday(NEW.Bis) - julianday(NEW.Von) "
                        "WHERE ID = NEW.ID; END")},
        {QStringLiteral("index"), QStringLiteral("tbRechnungen"), QStringLiteral("tbRechnungen.BezahltDatumRe"),
         QStringLiteral("CREATE INDEX \"tbRechnungen.BezahltDatumRe\" ON tbRechnungen (ReNummer) "
                        "WHERE BezahltDatumRe IS NOT NULL")},
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste\" ON tblBelegung "
                        "(GastID, Zimmernummer, Gelöscht, Checked, Bis, Von, Kürzel, Preis, PreisProNacht, "
                        "AnzahlÜbernachtungen) WHERE GastID IS NOT NULL")},
        // The count of the reservation list: the four keys its joins test,
        // in guest order (a fraction of the list's index above, which a
        // count would read whole on a slow shared folder).
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Zaehlung"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Zaehlung\" ON tblBelegung "
                        "(GastID, Zimmernummer, Gelöscht, Checked) WHERE GastID IS NOT NULL")},
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Plan"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Plan\" ON tblBelegung "
                        "(Von, Zimmernummer, Bis, Gelöscht, Aufenthaltstage, GastID, Belegungsart, AnzahlGäste, "
                        "Checked, IDAdressRechnung, Kürzel) WHERE GastID IS NOT NULL")},
        // The reservation list sorted by the guests, departure, the two
        // prices or the nights: each value with the stay's days after it, in
        // the list's whole order of that column (the key last, as every
        // index ends), so that the first page of all stays, or of those a
        // typed number keeps, is read from the first entries instead of a
        // sort of every stay. Over every stay, not those with a guest alone:
        // the engine rewrites an index over part of the stays, or one over
        // an expression, for every stay a statement changes (a room move),
        // one over plain fields only where they change.
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste_AnzahlGäste"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste_AnzahlGäste\" ON tblBelegung (AnzahlGäste, Von, Bis)")},
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste_Abreisetag"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste_Abreisetag\" ON tblBelegung (substr(Bis, 1, 10), Von, Bis)")},
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste_PreisProNacht"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste_PreisProNacht\" ON tblBelegung (PreisProNacht, Von, Bis)")},
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste_Preis"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste_Preis\" ON tblBelegung (Preis, Von, Bis)")},
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste_AnzahlÜbernachtungen"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste_AnzahlÜbernachtungen\" ON tblBelegung "
                        "(AnzahlÜbernachtungen, Von, Bis)")},
        // The list filtered by a guest field many guests share ("Müller"):
        // the stays in arrival order, each tested against those guests' keys
        // until a page is found. Arrival and guest key alone, so that a page
        // of the file holds about twice the entries of the arrival index
        // above (on a slow shared folder most of the filter's time); over
        // every stay and plain fields, as those above.
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste_Ankunft"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste_Ankunft\" ON tblBelegung (Von, GastID)")},
        // The list sorted by the room (or a room's text typed): each room's
        // stays in arrival order, from the room's first entry, where a walk
        // of the arrival index would pass the other rooms' stays (on a slow
        // shared folder, a room let only in some years cost seconds). Plain
        // fields: a room move of few stays rewrites their entries, one of
        // many drops it and leaves it to the next start.
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste_Zimmer"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste_Zimmer\" ON tblBelegung (Zimmernummer, Von, Bis)")},
        // The list sorted by "Checked in": the checked-in stays, a handful at
        // any time (the status upkeep checks out those that ended), in
        // arrival order, where a walk of the arrival index would pass nearly
        // every stay to find them. Over those stays alone, so that a room
        // move changes hardly an entry of it.
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste_Checked"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste_Checked\" ON tblBelegung (Checked, Von, Bis) "
                        "WHERE Checked <> 0")},
        // Likewise the stays on the waiting position (a few hundred on forty
        // years), for the list sorted by that column.
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Liste_Geloescht"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Liste_Geloescht\" ON tblBelegung (Gelöscht, Von, Bis) "
                        "WHERE Gelöscht <> 0")},
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Abg_offen"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Abg_offen\" ON tblBelegung "
                        "(ID, Abgerechnet, Gelöscht, Belegungsart, Abg_Temp) WHERE Abgerechnet = 0")},
        {QStringLiteral("index"), QStringLiteral("tblBelegung"), QStringLiteral("tblBelegung.Abg_nicht_Ja"),
         QStringLiteral("CREATE INDEX \"tblBelegung.Abg_nicht_Ja\" ON tblBelegung "
                        "(ID, Abgerechnet, Gelöscht, Belegungsart, Abg_Temp) WHERE Abg_Temp IS NOT 'Ja'")},
        {QStringLiteral("index"), QStringLiteral("tbRePosten"), QStringLiteral("tbRePosten.offen"),
         QStringLiteral("CREATE INDEX \"tbRePosten.offen\" ON tbRePosten (IDBelegung) WHERE AbgerechnetPo <> 'Ja'")}};
    static const QList<SchemaObjectDef> keine;
    return file == DbFile::Central || file == DbFile::Sample ? zentral : keine;
}

DatabasePtr createDatabaseFile(DbFile file, const QString& path, const QString& password,
                               const QString& centralPath, const QString& mainPath)
{
    Workspace& ws = Workspace::instance();
    const QString pw = usesPassword(file) ? password : QString();
    DatabasePtr db = file == DbFile::Link ? ws.createLinkDatabase(path, pw)
                                          : ws.createDatabase(path, pw);
    {
        Transaction t(*db);
        for (const TableDef& def : tables(file))
            db->createTable(def);
        for (const SchemaObjectDef& def : schemaObjects(file))
            db->execute(def.sql);
        t.commit();
    }
    if (file == DbFile::Link) {
        for (const LinkInfo& link : linksFor(centralPath, mainPath))
            db->addLink(link);
    }
    return db;
}

DatabaseSetPaths createDatabaseSet(const QString& dir, const QString& password,
                                   const DatabaseSetNames& names)
{
    const QDir d(dir);
    DatabaseSetPaths p;
    p.central = d.filePath(names.central);
    p.main = d.filePath(names.main);
    p.link = d.filePath(names.link);
    p.sample = d.filePath(names.sample);
    p.holiday = d.filePath(names.holiday);

    createDatabaseFile(DbFile::Central, p.central, password);
    createDatabaseFile(DbFile::Main, p.main, password);
    createDatabaseFile(DbFile::Sample, p.sample, password);
    createDatabaseFile(DbFile::Holiday, p.holiday, password);
    createDatabaseFile(DbFile::Link, p.link, password, p.central, p.main);
    return p;
}

} // namespace kv::schema
