// The address services of the invoice store: the last-name lookup, and the
// marking of an address's older reservations and items as settled.
#include "Rechnungsfixture.h"

#include "addresses/clsDatenaufbereitung.h"
#include "common/Uhr.h"
#include "invoices/clsADresse.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace kv::test {

// Runs clsADresse against a filled test database: looking up an address by the start of its last
// name or by key, marking old reservations and items as settled, and exporting an address as a
// text file. Today is fixed at 01.06.2026, and belegung counts its dates back from there, so age
// limits can be tested to the day. Answers to input questions are queued in antworten before the
// call that asks, and the messages shown are read from the same object afterwards. zustand takes
// the settled flags before and after, to prove that nothing changed.
class Adressdienste : public Rechnungstest {
protected:
    void SetUp() override
    {
        Rechnungstest::SetUp();
        UhrStellen(QDateTime(heute, QTime(10, 0)));
    }
    void TearDown() override
    {
        UhrStellen(QDateTime());
        Rechnungstest::TearDown();
    }
    // Returns the key of the new row, which must be read before the next insert on this
    // connection.
    qint32 adresse(const QString& name)
    {
        d().execute(QStringLiteral("INSERT INTO Address (LastName) VALUES (?)"), {name});
        return qint32(d().lastInsertId());
    }
    // Stores a stay of two nights that began tageVorher days before today: 31 gives 01.05.2026 to
    // 03.05.2026.
    qint32 belegung(int gast, int tageVorher, int abgerechnet = 0)
    {
        d().execute(QStringLiteral("INSERT INTO tblBelegung (Zimmernummer, Von, Bis, GastID, Kürzel, Belegungsart, "
                                   "Abgerechnet) VALUES (1, ?, ?, ?, ?, 1, ?)"),
                    {heute.addDays(-tageVorher), heute.addDays(-tageVorher + 2), gast,
                     QStringLiteral("K%1").arg(tageVorher), abgerechnet});
        return qint32(d().lastInsertId());
    }
    // Lists the flags by key as "B1=0" for reservations and "P1=Nein" for items, so two snapshots
    // can be compared as a whole.
    QStringList zustand()
    {
        QStringList z;
        db::Recordset r = d().openRecordset(QStringLiteral("SELECT ID, Abgerechnet FROM tblBelegung ORDER BY ID"));
        for (; !r.eof(); r.moveNext())
            z << QStringLiteral("B%1=%2").arg(r.field(0).toString(), r.field(1).toString());
        r = d().openRecordset(QStringLiteral("SELECT IDRePosten, AbgerechnetPo FROM tbRePosten ORDER BY IDRePosten"));
        for (; !r.eof(); r.moveNext())
            z << QStringLiteral("P%1=%2").arg(r.field(0).toString(), r.field(1).toString());
        return z;
    }
    static inline const QDate heute{2026, 6, 1};
};

TEST_F(Adressdienste, LastNameLookup)
{
    const qint32 mueller = adresse(QStringLiteral("Müller"));
    adresse(QStringLiteral("Müllerschön"));
    const qint32 oneil = adresse(QStringLiteral("O'Neil"));
    const qint32 prozent = adresse(QStringLiteral("100%ig"));
    adresse(QStringLiteral("100 Prozent"));
    const qint32 strich = adresse(QStringLiteral("A_B"));
    adresse(QStringLiteral("AxB"));

    clsADresse a;
    // The search takes the start of the name and ignores case, umlauts included.
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("mül")), mueller);
    EXPECT_EQ(a.Suchname, QStringLiteral("Müller"));
    // Blanks count as no search text; taken as an empty prefix they would fit any name.
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("  ")), 0);
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("Zander")), 0);
    EXPECT_EQ(a.Suchname, QStringLiteral("Müller"));   // failed lookups keep it
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("o'n")), oneil);
    // The characters % and _ stand for themselves. As SQL wildcards "100%" would also fit "100
    // Prozent", and "a_" would fit "AxB".
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("100%")), prozent);
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("a_")), strich);
    // No stored name begins with this sign, so nothing is found, though as a wildcard it would fit
    // them all.
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("%")), 0);
    EXPECT_EQ(a.AdrSuchen(QStringLiteral("_")), 0);

    EXPECT_TRUE(a.AdrSuchenID(oneil));
    EXPECT_FALSE(a.AdrSuchenID(0));
    d().execute(QStringLiteral("DELETE FROM Address WHERE ID = ?"), {oneil});
    EXPECT_FALSE(a.AdrSuchenID(oneil));
}

TEST_F(Adressdienste, OlderStaysMarkedSettled)
{
    const qint32 gast = adresse(QStringLiteral("Alt")), andere = adresse(QStringLiteral("Neu"));
    // The two sides of the limit for an answer of 30: a stay begun 31 days ago is older, one begun
    // exactly 30 days ago is not.
    const qint32 alt = belegung(gast, 31), grenze = belegung(gast, 30);
    belegung(gast, 90, 1);        // settled already: counted again
    belegung(andere, 200);        // another guest's
    Posten(alt, QStringLiteral("Nein"), gast);
    Posten(grenze, QStringLiteral("Nein"), gast);
    Posten(alt, QStringLiteral("Nein"), andere);
    const QStringList vorher = zustand();

    clsADresse a;
    // Typing errors and Cancel change nothing.
    for (const char* falsch : {"abc", "-3", "12,5", "36501", "1e3"})
        antworten.replyInput(QString::fromUtf8(falsch));
    // A null text plays the Cancel button.
    antworten.replyInput(QString());
    // Six calls use up the six queued answers, one each.
    for (int i = 0; i < 6; ++i)
        a.AlteReservierungenAendern(gast);
    EXPECT_EQ(zustand(), vorher);
    // Six questions and five error messages; Cancel adds no message.
    ASSERT_EQ(antworten.shown().size(), 11);
    const auto& frage = antworten.shown().at(0);
    EXPECT_EQ(frage.caption, QStringLiteral("Korrektur vorhandener Reservierungsdaten"));
    EXPECT_EQ(frage.defaultText, QStringLiteral("30"));
    EXPECT_TRUE(frage.text.endsWith(QStringLiteral("auf 'Abgerechnet' gesetzt werden?")));
    EXPECT_EQ(antworten.shown().at(1).text, QStringLiteral("Geben Sie eine Anzahl Tage ein."));
    EXPECT_EQ(antworten.shown().at(1).caption, std::nullopt);

    antworten.replyInput(QStringLiteral("30"));
    a.AlteReservierungenAendern(gast);
    // The two reservations are the one of 31 days and the one of 90 days. The single item is the
    // guest's own on the older stay: the second hangs on the stay at the limit, the third belongs
    // to the other address.
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral(" Es wurden 2 Reservierungen und 1 Zusatzposten geändert."));
    EXPECT_EQ(antworten.shown().last().style, MsgStyle(MsgIcon::Information));
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = ?"), {alt}), 1);
    EXPECT_EQ(zahl(QStringLiteral("SELECT Abgerechnet FROM tblBelegung WHERE ID = ?"), {grenze}), 0);
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tbRePosten WHERE AbgerechnetPo = 'Ja'")), 1);
    // The other guest's stay of 200 days ago is still open, or this would be 3.
    EXPECT_EQ(zahl(QStringLiteral("SELECT COUNT(*) FROM tblBelegung WHERE Abgerechnet = 1")), 2);

    // Nothing before the limit; no address.
    antworten.replyInput(QStringLiteral(" 500 "));
    // Blanks around the number are accepted. 500 days back is 17.01.2025, before the guest's
    // oldest stay.
    a.AlteReservierungenAendern(gast);
    EXPECT_EQ(antworten.shown().last().text,
              QStringLiteral("Vor dem angegebenen Datum gab es keine nicht abgerechneten Daten."));
    a.AlteReservierungenAendern(0);
    EXPECT_EQ(antworten.shown().last().text, QStringLiteral("Wählen Sie zunächst eine Adresse aus."));
    EXPECT_EQ(antworten.shown().last().caption, QStringLiteral("Gasthof Test"));
}

// The address as letter data beside a document: "adresse.doc" in the
// document's folder, whichever separator the stored path uses.
TEST_F(Adressdienste, AddressExportBesideTheDocument)
{
    d().execute(QStringLiteral("INSERT INTO Address (LastName, FirstName, City, Phone, BemerkAdr) "
                               "VALUES ('Berg', 'Eva', 'Ulm', NULL, NULL)"));
    const qint32 id = qint32(d().lastInsertId());
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("adresse.doc"));
    // Empty columns stay empty between the semicolons, but the remarks are quoted even when NULL.
    // Lines end in CR LF.
    const QString erwartet = QStringLiteral("Name;Vorname;Telefon;Fax;Strasse;PLZ;Ort;Land;Bemerkungen;Email;Anrede;"
                                            "Firma\r\nBerg;Eva;;;;;Ulm;;\"\";;;\r\n");
    const QString mitSchraegstrich = ordner.path() + QStringLiteral("/Angebot.doc");
    QString mitRueckstrich = ordner.path() + QStringLiteral("/Angebot.doc");
    mitRueckstrich.replace(u'/', u'\\');
    for (const QString& dokument : {mitSchraegstrich, mitRueckstrich}) {
        SCOPED_TRACE(dokument.toStdString());
        // Without this the second round could pass by reading the file of the first.
        QFile::remove(datei);
        QString pfad = dokument;
        const QString trenner = dokument.mid(ordner.path().size(), 1);
        // Returns the folder with its closing separator and changes pfad to the written file,
        // keeping the kind of separator the caller used.
        EXPECT_EQ(clsADresse().Adress_Export(id, pfad), dokument.left(ordner.path().size() + 1));
        EXPECT_EQ(pfad, dokument.left(ordner.path().size()) + trenner + QStringLiteral("adresse.doc"));
        QFile f(datei);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(QString::fromUtf8(f.readAll()), erwartet);
    }

    // Nothing to write: no address, an unknown one, a path without a folder.
    QFile::remove(datei);
    const QDir vorher = QDir::current();
    // A bare file name would resolve against the current folder. Moving that to the temporary
    // folder means a file written by mistake would be seen by the check below.
    QDir::setCurrent(ordner.path());
    for (const auto& [adresse, dokument] : {std::pair{0, mitSchraegstrich}, std::pair{id + 1, mitSchraegstrich},
                                            std::pair{id, QStringLiteral("Angebot.doc")}}) {
        QString pfad = dokument;
        EXPECT_TRUE(clsADresse().Adress_Export(adresse, pfad).isEmpty()) << adresse;
    }
    // Set back before the temporary folder is removed at the end of the test.
    QDir::setCurrent(vorher.path());
    EXPECT_FALSE(QFile::exists(datei));
    EXPECT_TRUE(antworten.shown().isEmpty());

    // after the data update the salutation comes from its row
    d().execute(QStringLiteral("UPDATE Address SET Anrede = 'Frau' WHERE ID = ?"), {id});
    clsDatenaufbereitung().VorhandeneAnredenEinrichten(d());
    QString pfad = mitSchraegstrich;
    ASSERT_FALSE(clsADresse().Adress_Export(id, pfad).isEmpty());
    QFile f(datei);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The replacement touches just the end of the data row, since the header line ends in "Firma".
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QString(erwartet).replace(QStringLiteral(";;;\r\n"), QStringLiteral(";;Frau;\r\n")));
}

} // namespace kv::test
