// The list's columns: captions and widths from the two settings rows,
// renaming, hiding and showing, saving the layout, and sorting.
#include "Listenfixture.h"

#include "common/Einstellungswerte.h"
#include "common/Standardwerte.h"
#include "lists/Reservierungsliste.h"

#include <QApplication>
#include <QHeaderView>
#include <QMouseEvent>

#include "platform/Twips.h"

using namespace kv;
using kvtest::Listenfixture;

namespace {
class Listenspalten : public Listenfixture {};
}

TEST_F(Listenspalten, FehlendeZeilenEntstehenMitDenVorgaben)
{
    auto f = laden();
    EXPECT_EQ(feld(QStringLiteral("Spaltenbeschriftung"), 6).toString(), "Zimmer");
    EXPECT_EQ(feld(QStringLiteral("Spaltenbeschriftung"), 17).toString(), "Reserviert von:");
    EXPECT_EQ(feld(QStringLiteral("SpaltenBeschriftung"), 28).toString(), "vorläufige Reservierung");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 8), "Nachname");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 6), "Zimmer");
    for (int k = 1; k <= 28; ++k) {
        EXPECT_EQ(feld(QStringLiteral("Spaltenbreiten"), k).toString(), "1200") << k;
        // Shown at least that wide; wider where the caption needs it.
        EXPECT_GE(f->MSFlexSuchen->ColWidth(k), 1200) << k;
    }
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(9), 1200);
    EXPECT_GT(f->MSFlexSuchen->ColWidth(2), 1200);
    for (int k = 29; k <= 31; ++k)
        EXPECT_EQ(f->MSFlexSuchen->ColWidth(k), 0);
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(0), 800);

    // Without the plan: its design headings.
    Fenster().ZimmerUeberschrift = nullptr;
    Fenster().BelegungsartUeberschrift = nullptr;
    db().execute(QStringLiteral("DELETE FROM tblParameter"));
    laden();
    EXPECT_EQ(feld(QStringLiteral("Spaltenbeschriftung"), 6).toString(), "Einheiten");
    EXPECT_EQ(feld(QStringLiteral("Spaltenbeschriftung"), 17).toString(), "Belegungsart");
}

TEST_F(Listenspalten, VeralteteZeileWirdErsetztNullBleibtLeer)
{
    kvtest::parameterZeile(db(), QStringLiteral("Spaltenbeschriftung"),
                           {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
                            QStringLiteral("NachName")});
    kvtest::parameterZeile(db(), QStringLiteral("Spaltenbreiten"), {QStringLiteral("700"), QVariant()});
    auto f = laden();
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 1), "Checked in");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 5), "Frühstück");
    EXPECT_EQ(db().scalar(QStringLiteral("SELECT COUNT(*) FROM tblParameter WHERE Satz = 'Spaltenbeschriftung'")).toInt(), 1);
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(1), 700);
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(4), 1200);

    // A row without "name" in F5/F6 stays; a Null field is an empty caption.
    kvtest::parameterZeile(db(), QStringLiteral("Spaltenbeschriftung"),
                           {QStringLiteral("Eins"), QVariant(), QStringLiteral("Drei")});
    f->Datensuchen(QString(), 0, 3);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 1), "Eins");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 2), "");

    // A room heading that itself contains "name" is used once, not looped on.
    db().execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Spaltenbeschriftung'"));
    Fenster().ZimmerUeberschrift = [] { return QStringLiteral("Zimmername"); };
    f->Datensuchen(QString(), 0, 0);
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 6), "Zimmername");
}

TEST_F(Listenspalten, UmbenennenSpeichertSofort)
{
    auto f = laden();
    f->MSFlexSuchen->setZelle(2, 8);
    antworten->replyInput(QStringLiteral("Familienname")).cancelInput();
    f->SpalteUmbenennen();
    f->SpalteUmbenennen();
    EXPECT_EQ(antworten->shown().at(0).text, "Geben Sie die neue Bezeichnung für die 8. Spalte (Nachname) ein");
    EXPECT_EQ(antworten->shown().at(0).caption, Caption(QStringLiteral("Pension Test")));
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 8), "Familienname");
    EXPECT_EQ(feld(QStringLiteral("Spaltenbeschriftung"), 8).toString(), "Familienname");

    // Too long for the field of column 24: a German message, nothing stored.
    f->MSFlexSuchen->setZelle(2, 24);
    antworten->replyInput(QString(51, QLatin1Char('x')));
    f->SpalteUmbenennen();
    ASSERT_EQ(antworten->shown().size(), 4);
    EXPECT_TRUE(antworten->shown().at(3).text.contains(QStringLiteral("F24"))) << antworten->shown().at(3).text.toStdString();
    EXPECT_EQ(antworten->shown().at(3).style.icon, MsgIcon::Information);
    EXPECT_EQ(feld(QStringLiteral("Spaltenbeschriftung"), 24).toString(), "Abkürzung");
    EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 24), "Abkürzung");
}

TEST_F(Listenspalten, AusblendenEinblendenUndLayout)
{
    const qint32 gast = adresse(QStringLiteral("Kurz"));
    reservierung(gast, QDate(2025, 3, 1), QDate(2025, 3, 20));
    auto f = laden();
    const int vorgabe = f->MSFlexSuchen->ColWidth(8);
    EXPECT_GE(vorgabe, 1200);
    f->MSFlexSuchen->setZelle(2, 8);
    f->SpalteAusblenden();
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(8), 0);
    EXPECT_TRUE(f->MSFlexSuchen->horizontalHeader()->isSectionHidden(7));
    // Not saved: a refresh shows it again.
    f->cmdAktualisieren_Click();
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(8), vorgabe);

    f->MSFlexSuchen->setColWidth(3, 600);
    f->MSFlexSuchen->setZelle(2, 8);
    f->SpalteAusblenden();
    f->LayoutSpeichern();
    EXPECT_EQ(feld(QStringLiteral("Spaltenbreiten"), 8).toString(), "0");
    EXPECT_EQ(feld(QStringLiteral("Spaltenbreiten"), 3).toString(), "600");
    f->cmdAktualisieren_Click();
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(8), 0);

    f->AlleSpaltenEinblenden();
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(8), vorgabe);
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(3), 600);
    for (int k = 29; k <= 31; ++k)
        EXPECT_EQ(f->MSFlexSuchen->ColWidth(k), 0);

    // Without the widths row the layout is not saved.
    db().execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Spaltenbreiten'"));
    f->LayoutSpeichern();
    EXPECT_EQ(antworten->shown().size(), 1);
}

// At the default font the standard layout and the one a new house's
// settings deliver (the rooms' column 660 twips wide) show every caption
// whole ("Reservierungsnummer", "Zimmer" ...) and the street column a long
// street; a width the user chose stays.
TEST_F(Listenspalten, UeberschriftenSindGanz)
{
    for (const bool geliefert : {false, true}) {
        if (geliefert) {
            db().execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz IN ('Spaltenbreiten', "
                                        "'SpaltenBeschriftung')"));
            ParameterZeileAnlegen(db(), QStringLiteral("Spaltenbreiten"), ListenStandardbreiten());
            ParameterZeileAnlegen(db(), QStringLiteral("SpaltenBeschriftung"),
                                  ListenStandardUeberschriften(QStringLiteral("Zimmer"), QStringLiteral("Belegungsart")));
        }
        auto f = laden();
        const QFontMetrics fm = f->MSFlexSuchen->horizontalHeader()->fontMetrics();
        for (int k = 1; k <= SichtbareSpalten; ++k) {
            const QString titel = f->MSFlexSuchen->TextMatrix(0, k);
            const int breite = f->MSFlexSuchen->ColWidth(k);
            if (breite == 0)
                continue;
            EXPECT_LE(fm.horizontalAdvance(titel) + 6, twipsToPixelsX(breite))
                << geliefert << " " << k << " " << titel.toStdString();
        }
        // The street column shows a long usual street whole.
        EXPECT_LE(f->MSFlexSuchen->fontMetrics().horizontalAdvance(QStringLiteral("Bahnhofstraße 22")) + 6,
                  twipsToPixelsX(f->MSFlexSuchen->ColWidth(10)))
            << geliefert;
        if (geliefert) {
            EXPECT_EQ(f->MSFlexSuchen->TextMatrix(0, 6), "Zimmer");
            f->MSFlexSuchen->setColWidth(6, 300);
            f->LayoutSpeichern();
            f->cmdAktualisieren_Click();
            EXPECT_EQ(f->MSFlexSuchen->ColWidth(6), 300);
        }
    }
}

// At the default widths a column holds the common longest value of its kind
// whole at the font in use: a 14-letter surname, a town with its suffix, the
// key the reservation editor proposes, a price up to 99 999,99. A width the
// user chose stays.
TEST_F(Listenspalten, LangeWerteSindGanz)
{
    db().execute(QStringLiteral("INSERT INTO Address (LastName, FirstName, City, Address) VALUES "
                                "('Zimmermannsgut', 'Anna', 'Freiburg im Breisgau', 'Bahnhofstraße 122a')"));
    const qint32 gast = qint32(db().lastInsertId());
    const qint32 id = reservierung(gast, QDate(2025, 12, 28), QDate(2026, 1, 3));
    db().execute(QStringLiteral("UPDATE tblBelegung SET Kürzel = 'Zimmer28_12-03_01', PreisProNacht = 99999.99, "
                                "Preis = 99999.99 WHERE ID = ?"),
                 {id});
    auto f = laden();
    ASSERT_EQ(f->MSFlexSuchen->TextMatrix(2, 8), "Zimmermannsgut");
    const QFontMetrics fm = f->MSFlexSuchen->fontMetrics();
    for (const int k : {8, 10, 12, 24, 25, 26}) {
        const QString wert = f->MSFlexSuchen->TextMatrix(2, k);
        EXPECT_FALSE(wert.isEmpty()) << k;
        EXPECT_LE(fm.horizontalAdvance(wert) + 6, twipsToPixelsX(f->MSFlexSuchen->ColWidth(k)))
            << k << " " << wert.toStdString();
    }

    // A width the user saved stays as it is.
    f->MSFlexSuchen->setColWidth(8, 900);
    f->LayoutSpeichern();
    f->cmdAktualisieren_Click();
    EXPECT_EQ(f->MSFlexSuchen->ColWidth(8), 900);
}

TEST_F(Listenspalten, SortierenNachDatumUndZahlenAlsZahlen)
{
    zimmer(1, QStringLiteral("10"));
    zimmer(2, QStringLiteral("B"));
    zimmer(3, QStringLiteral("2"));
    const qint32 gast = adresse(QStringLiteral("Sort"));
    const qint32 a = reservierung(gast, QDate(2025, 2, 1), QDate(2025, 2, 3), 1);
    const qint32 b = reservierung(gast, QDate(2024, 12, 31), QDate(2025, 1, 3), 2);
    const qint32 c = reservierung(gast, QDate(2025, 1, 15), QDate(2025, 1, 17), 3);
    auto f = laden();
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({b, c, a}));

    f->MSFlexSuchen->setZelle(3, 6);   // reservation c
    ASSERT_EQ(f->AktuelleBelegungID, c);
    f->mnuABISZ_Click();
    EXPECT_EQ(spalte(*f, 6), QStringList({"2", "10", "B"}));
    EXPECT_EQ(f->MSFlexSuchen->Row(), 2);
    EXPECT_EQ(f->AktuelleBelegungID, c);
    f->mnuZBISA_Click();
    EXPECT_EQ(spalte(*f, 6), QStringList({"B", "10", "2"}));
    EXPECT_EQ(f->MSFlexSuchen->Row(), 4);

    f->MSFlexSuchen->setZelle(2, 18);
    f->mnuABISZ_Click();
    EXPECT_EQ(spalte(*f, 18), QStringList({"31.12.24", "15.01.25", "01.02.25"}));
    EXPECT_EQ(f->MSFlexSuchen->Col(), 18);
    f->mnuZBISA_Click();
    EXPECT_EQ(spalte(*f, 18), QStringList({"01.02.25", "15.01.25", "31.12.24"}));

    // A refresh runs the record source again, in arrival order.
    f->cmdAktualisieren_Click();
    EXPECT_EQ(f->adoLokal->IDs(), QList<qint32>({b, c, a}));

    // A right click on a column's header: the menu's sorting takes that
    // column, not the one of the current cell, also when the press gives
    // the grid the focus in the active window (a view that gets the focus
    // without a current index makes its first cell current).
    f->show();
    f->activateWindow();
    for (int i = 0; i < 10 && QApplication::activeWindow() != f.get(); ++i)
        QApplication::processEvents();
    ASSERT_EQ(QApplication::activeWindow(), f.get());
    f->MSFlexSuchen->setZelle(3, 6);
    f->cboAnzeige->setFocus();
    QHeaderView* kopf = f->MSFlexSuchen->horizontalHeader();
    const QPointF punkt(kopf->sectionViewportPosition(17) + kopf->sectionSize(17) / 2.0, kopf->height() / 4.0);
    QMouseEvent druck(QEvent::MouseButtonPress, punkt, kopf->viewport()->mapToGlobal(punkt), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(kopf->viewport(), &druck);
    f->mnuKontext1->hide();
    EXPECT_EQ(f->MSFlexSuchen->Col(), 18);
    f->mnuZBISA->trigger();
    EXPECT_EQ(spalte(*f, 18), QStringList({"01.02.25", "15.01.25", "31.12.24"}));
}
