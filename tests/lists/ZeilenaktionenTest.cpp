// The reservation list's row actions: the reservation editor, the account
// overview and the address program from a row, the refresh that brings the
// filter texts and the selection back, the context menu and the print of
// the visible grid.
#include "common/Planfenster.h"
#include "tests/lists/Listenfixture.h"

#include <QFile>
#include <QPrinter>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTimer>

using namespace kv;

namespace {

class Zeilenaktionen : public kvtest::Listenfixture {
protected:
    void SetUp() override
    {
        Listenfixture::SetUp();
        gesichertPlan = PlanFenster();
        PlanFenster().Reservierung = [this](const ReservierungsAufruf& a) {
            editor.push_back(a);
            if (imEditor)
                imEditor(a);
        };
        PlanFenster().ZahlungAdr = [this](const ZahlungAdrAufruf& a) { uebersicht.push_back(a); };
        PlanFenster().ProgrammVorhanden = [this](const QString&) { return adressprogramm; };
        PlanFenster().ProgrammStarten = [this](const QString& p, const QStringList& args, const QString&) {
            gestartet << p + u' ' + args.join(u' ');
            return Programmstart::Gestartet;
        };
    }

    void TearDown() override
    {
        PlanFenster() = gesichertPlan;
        Listenfixture::TearDown();
    }

    // A window over Berg, Müller and Moser (arrivals in that order).
    std::unique_ptr<frmSuchen> dreiGaeste()
    {
        berg = reservierung(adresse(QStringLiteral("Berg")), heute(), heute().addDays(2), 1);
        mueller = reservierung(adresse(QStringLiteral("Müller")), heute().addDays(1), heute().addDays(3), 2);
        moser = reservierung(adresse(QStringLiteral("Moser")), heute().addDays(2), heute().addDays(4), 3);
        return laden();
    }

    // Types a filter text into a column (after clearing the filters) and
    // applies it.
    static void filtern(frmSuchen& f, int spalte, const QString& text)
    {
        f.FilterEntfernen(false);
        filterTippen(f, spalte, text);
        ASSERT_EQ(f.MSFlexSuchen->TextMatrix(1, spalte), text);
    }

    Planfenster gesichertPlan;
    std::vector<ReservierungsAufruf> editor;
    std::function<void(const ReservierungsAufruf&)> imEditor;
    std::vector<ZahlungAdrAufruf> uebersicht;
    QStringList gestartet;
    bool adressprogramm = true;
    qint32 berg = 0, mueller = 0, moser = 0;
};

// Counts the fills of the list (resets of its model).
struct Fuellungen {
    explicit Fuellungen(QAbstractItemModel* m)
    {
        QObject::connect(m, &QAbstractItemModel::modelReset, m, [this] { ++n; });
    }
    int count() const { return n; }
    int n = 0;
};

QStringList menueTexte(QMenu* m)
{
    QStringList t;
    for (QAction* a : m->actions())
        t << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return t;
}

} // namespace

TEST_F(Zeilenaktionen, TheEditorOpensTheRowsReservationAndTheListComesBackAsBefore)
{
    auto f = dreiGaeste();
    filtern(*f, 8, QStringLiteral("M"));
    filterTippen(*f, 12, QStringLiteral("Ort"), false);   // typed, not applied
    // The filter's query orders by its column (Moser, Müller); sorted the
    // other way round.
    ASSERT_EQ(spalte(*f, 8), (QStringList{"Moser", "Müller"}));
    f->MSFlexSuchen->setZelle(2, 8);
    f->mnuZBISA_Click();
    ASSERT_EQ(spalte(*f, 8), (QStringList{"Müller", "Moser"}));
    Fuellungen neu(f->adoLokal);

    // The caption and the filter row open nothing and refresh nothing.
    for (int r : {0, 1}) {
        f->MSFlexSuchen->setZelle(r, 8);
        emit f->MSFlexSuchen->DblClick();
    }
    EXPECT_TRUE(editor.empty());
    EXPECT_EQ(neu.count(), 0);

    Prog().NeueReservierung = true;
    Prog().KuerzelPruefungAus = false;
    // The grid getting the focus back after the editor makes another row
    // current once the list is read again.
    imEditor = [&f](const ReservierungsAufruf&) {
        auto* m = f->adoLokal;
        auto verbindung = std::make_shared<QMetaObject::Connection>();
        *verbindung = QObject::connect(m, &QAbstractItemModel::modelReset, m, [&f, m, verbindung] {
            QObject::disconnect(*verbindung);
            QTimer::singleShot(0, m, [&f, m] {
                f->MSFlexSuchen->selectionModel()->setCurrentIndex(m->index(1, 0),
                                                                  QItemSelectionModel::ClearAndSelect);
            });
        });
    };
    f->MSFlexSuchen->setZelle(3, 7);   // Moser
    emit f->MSFlexSuchen->DblClick();
    ASSERT_EQ(editor.size(), 1u);
    EXPECT_EQ(editor[0].lnIdBelegung, moser);
    EXPECT_EQ(editor[0].IDAdresseVorgabe, 0);
    EXPECT_FALSE(Prog().NeueReservierung);
    EXPECT_TRUE(Prog().KuerzelPruefungAus);
    // Read again in the query's order, the filter texts back, Moser selected
    // in the column of before.
    EXPECT_EQ(neu.count(), 1);
    EXPECT_EQ(spalte(*f, 8), (QStringList{"Moser", "Müller"}));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 8), "M");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 12), "Ort");
    EXPECT_EQ(f->MSFlexSuchen->Row(), 2);
    EXPECT_EQ(f->MSFlexSuchen->Col(), 7);
    EXPECT_EQ(f->AktuelleBelegungID, moser);

    // The editor deleted the only row of the filter: the question instead.
    filtern(*f, 8, QStringLiteral("Moser"));
    f->MSFlexSuchen->setZelle(2, 8);
    imEditor = [this](const ReservierungsAufruf& a) {
        db().execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {a.lnIdBelegung});
    };
    antworten->reply(MsgResult::OK);
    f->mnuReservierung->trigger();
    ASSERT_EQ(editor.size(), 2u);
    EXPECT_EQ(antworten->shownTexts(),
              QStringList{"Die Aktualisierung der Übersicht ergibt keine Daten. Möchten Sie stattdessen alle "
                          "Filter entfernen?"});
    EXPECT_EQ(spalte(*f, 8), (QStringList{"Berg", "Müller"}));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(1, 8), "");
}

TEST_F(Zeilenaktionen, TheOverviewAndTheAddressProgramGetTheGuest)
{
    auto f = dreiGaeste();
    const qint32 zahler = adresse(QStringLiteral("Zahler"));
    db().execute(QStringLiteral("UPDATE tblBelegung SET IDAdressRechnung = ? WHERE ID = ?"), {zahler, mueller});
    const qint32 gast = db().scalar(QStringLiteral("SELECT GastID FROM tblBelegung WHERE ID = ?"), {mueller}).toInt();

    f->MSFlexSuchen->setZelle(3, 8);
    f->mnuKontResAdresse->trigger();
    ASSERT_EQ(uebersicht.size(), 1u);
    EXPECT_EQ(uebersicht[0].IDBelegung, mueller);
    EXPECT_EQ(uebersicht[0].IDAdresse, gast);
    EXPECT_EQ(f->AktuelleBelegungID, mueller);

    // The address program gets the guest, not the billing address.
    f->mnuAdressverwaltung->trigger();
    EXPECT_EQ(gestartet, QStringList{QStringLiteral("Kontaktor %1").arg(gast)});

    // Missing: the message, and the list is refreshed all the same.
    adressprogramm = false;
    Fuellungen neu(f->adoLokal);
    f->mnuAdressverwaltung->trigger();
    EXPECT_EQ(antworten->shownTexts(), QStringList{"Die Adressverwaltung ist als Zusatzmodul erhältlich."});
    EXPECT_EQ(neu.count(), 1);
    EXPECT_EQ(gestartet.size(), 1);

    // Deleted by another workstation meanwhile: the overview gets no address.
    db().execute(QStringLiteral("DELETE FROM tblBelegung WHERE ID = ?"), {mueller});
    f->MSFlexSuchen->setZelle(3, 8);
    f->mnuAdrUebersichtRes->trigger();
    ASSERT_EQ(uebersicht.size(), 2u);
    EXPECT_EQ(uebersicht[1].IDBelegung, mueller);
    EXPECT_EQ(uebersicht[1].IDAdresse, 0);
}

TEST_F(Zeilenaktionen, TheContextMenuHoldsEveryCommandInItsOrder)
{
    auto f = dreiGaeste();
    EXPECT_EQ(menueTexte(f->mnuKontext1),
              (QStringList{"Sortieren &A - Z", "Sortieren &Z - A", "-", "&Reservierung öffnen",
                           "&Übersicht für Reservierungsadresse", "alle &Filter entfernen ", "-", "&Schließen", "-",
                           "S&palte ausblenden", "alle Spalten &einblenden", "-", "&Überschriften ändern",
                           "&Layout speichern"}));
    EXPECT_EQ(menueTexte(f->mnuDatenAnzeigen).mid(0, 3),
              (QStringList{"&Reservierung öffnen", "&Übersicht für Reservierungsadresse", "A&dressverwaltung"}));
    EXPECT_EQ(menueTexte(f->mnuDruckenAllg).last(), "Sichtbaren Bereich des Bildschirms &drucken");
    f->mnuSchliessenKont->trigger();
    EXPECT_EQ(Prog().txtSuchenIstOffen, "0");
    EXPECT_EQ(planNeu, 1);
}

TEST_F(Zeilenaktionen, TheVisibleGridIsPrintedOnOneLandscapePage)
{
    auto f = dreiGaeste();
    f->resize(1200, 600);
    QTemporaryDir dir;
    QPrinter drucker(QPrinter::HighResolution);
    drucker.setOutputFormat(QPrinter::PdfFormat);
    drucker.setOutputFileName(dir.filePath(QStringLiteral("liste.pdf")));
    PlanFenster().Drucker = [&] { return &drucker; };
    f->mnuDrucken->trigger();
    QFile pdf(dir.filePath(QStringLiteral("liste.pdf")));
    ASSERT_TRUE(pdf.open(QIODevice::ReadOnly));
    const QString inhalt = QString::fromLatin1(pdf.readAll());
    EXPECT_EQ(inhalt.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 1);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("/MediaBox\\s*\\[\\s*0 0 ([\\d.]+) ([\\d.]+)")).match(inhalt);
    ASSERT_TRUE(m.hasMatch());
    EXPECT_GT(m.captured(1).toDouble(), m.captured(2).toDouble());

    // A printer that cannot start: nothing printed, nothing said (the
    // scripted answerer fails on any message).
    QPrinter kaputt(QPrinter::HighResolution);
    kaputt.setOutputFormat(QPrinter::PdfFormat);
    kaputt.setOutputFileName(dir.filePath(QStringLiteral("fehlt/liste.pdf")));
    PlanFenster().Drucker = [&] { return &kaputt; };
    f->mnuDrucken->trigger();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("fehlt/liste.pdf"))));

    // No printer set up at all: nothing happens either.
    if (QPrinterInfo::defaultPrinter().isNull()) {
        PlanFenster().Drucker = [] { return static_cast<QPrinter*>(nullptr); };
        f->mnuDrucken->trigger();
    }
}
