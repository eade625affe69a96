// The guest lists from the reservation list window's menus: the entries of
// "Dr&ucken" and "Daten &exportieren (allgdat.doc)", a printed breakfast
// list, an exported day list and the default day dialog.
#include "lists/Listendatei.h"
#include "lists/frmVorgabedatum.h"
#include "platform/ProgramFolder.h"
#include "platform/word/DocumentOutput.h"
#include "platform/word/MergeData.h"
#include "tests/lists/Listenfixture.h"

#include <QDir>
#include <QFile>
#include <QRadioButton>

using namespace kv;

namespace {

// Builds on the shared list fixture and gives each test a program folder without an old data file
// and with a fresh copy of the breakfast main document.
class GaestelistenFenster : public kvtest::Listenfixture {
protected:
    void SetUp() override
    {
        Listenfixture::SetUp();
        const QDir home(programFolder());
        QFile::remove(ListenDateiPfad());
        const QString name = QStringLiteral("frühdru.doc");
        // QFile::copy does not overwrite, so a copy left by an earlier run would make the
        // assertion below fail.
        QFile::remove(home.filePath(name));
        ASSERT_TRUE(QFile::copy(QStringLiteral(KV_SOURCE_DIR "/data/vorlagen/") + name, home.filePath(name)));
    }

    // Finds an entry by its object name, so a changed label or order does not matter here. A
    // missing entry is reported with its name.
    static QAction* eintrag(QMenu* m, const QString& name)
    {
        for (QAction* a : m->actions())
            if (a->objectName() == name)
                return a;
        ADD_FAILURE() << name.toStdString();
        return nullptr;
    }

    RecordingDocumentOutput ausgabe;
};

// The labels keep their "&", so the comparisons also fix the access keys.
QStringList texte(QMenu* m)
{
    QStringList t;
    for (QAction* a : m->actions())
        t << a->text();
    return t;
}

} // namespace

TEST_F(GaestelistenFenster, TheMenusPrintAndExportTheListsOfADay)
{
    const qint32 id = reservierung(adresse(QStringLiteral("Berg")), heute(), heute().addDays(3), 2);
    // The breakfast list takes only stays with its flag set.
    db().execute(QStringLiteral("UPDATE tblBelegung SET Frühstück = 1, Mittag = 1 WHERE ID = ?"), {id});
    auto f = laden();
    EXPECT_EQ(texte(f->mnuDruckenAllg).mid(0, 6),
              (QStringList{"&Tagesliste", "&Frühstücksliste", "&Liste für Mittagessen",
                                            "Liste für &Abendessen", "&Wäschelisten",
                                            "&Vorgabedatum für Essenslisten"}));
    EXPECT_EQ(texte(f->mnuExport).mid(0, 3), (QStringList{"&Tagesliste", "&Frühstücksliste", "&Wäscheliste"}));

    // Breakfast of the next morning, printed: merged and shown.
    antworten->replyInput(QStringLiteral("11.03.2025"));
    // The answer has to be queued before the trigger, as the prompt opens inside it. The stay
    // begins on 10.03., so its first breakfast is on 11.03.
    eintrag(f->mnuDruckenAllg, QStringLiteral("mnuFrühstück"))->trigger();
    EXPECT_EQ(antworten->shown().at(0).defaultText, u"10.03.2025");
    ASSERT_EQ(ausgabe.shown().size(), 1);
    EXPECT_EQ(ausgabe.shown().at(0), QDir(programFolder()).filePath(QStringLiteral("frueherg.doc")));
    const MergeDataResult fr = readMergeData(ListenDateiPfad());
    ASSERT_TRUE(fr.ok);
    // The caption record and the one reservation.
    ASSERT_EQ(fr.data.records.size(), 2);
    // The plan's headings name the room and booking-kind columns.
    EXPECT_EQ(fr.data.records.at(0).at(5), u"Zimmer");
    EXPECT_EQ(fr.data.records.at(0).at(16), u"Reserviert von:");
    EXPECT_EQ(fr.data.records.at(1).at(5), u"102");

    // "Morgen" in the default day dialog: the lunch prompt proposes tomorrow.
    antworten->replyDialog(
        [](QDialog& d) {
            // The click alone stores the choice: the dialog then ends as rejected, and the
            // parameter still reads 1.
            static_cast<frmVorgabedatum&>(d).opDatum[1]->click();
            return int(QDialog::Rejected);
        },
        QStringLiteral("frmVorgabedatum"));
    eintrag(f->mnuDruckenAllg, QStringLiteral("mnuVorgabedatum"))->trigger();
    EXPECT_EQ(feld(QStringLiteral("VorgabeDatum"), 1).toString(), u"1");
    antworten->replyInput(QString());
    // The empty answer ends the run after the prompt, which is all that is checked here.
    eintrag(f->mnuDruckenAllg, QStringLiteral("mnuHalpension"))->trigger();
    EXPECT_EQ(antworten->shown().back().caption, QStringLiteral("Mittag"));
    EXPECT_EQ(antworten->shown().back().defaultText, u"11.03.2025");

    // The day list exported: no word processor asked, only the message.
    ausgabe.setAvailable(false);
    antworten->replyInput(QStringLiteral("10.03.2025"));
    eintrag(f->mnuExport, QStringLiteral("mnuTageslisteExport"))->trigger();
    EXPECT_EQ(antworten->shownTexts().back(),
              QStringLiteral("Die Daten wurden exportiert nach ") + ListenDateiPfad() + u'.');
    const MergeDataResult tl = readMergeData(ListenDateiPfad());
    ASSERT_TRUE(tl.ok);
    // Field 30, counted from 0, is WasDrucken; in the caption record it holds the list's title.
    EXPECT_EQ(tl.data.records.at(0).at(30), u"Tagesliste");
    // Still only the breakfast list printed above; the export hands over no document.
    EXPECT_EQ(ausgabe.shown().size(), 1);
}
