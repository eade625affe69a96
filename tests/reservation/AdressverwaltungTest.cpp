// The hand-over with the address-management program: its start from the
// reservation editor, the wait for its end, and the address it leaves on the
// clipboard taken into the focused address combo. A short-lived process
// stands in for the program; each test process has its own clipboard, so
// the test puts the program's answer there while the stand-in runs.
#include "Editorfixture.h"

#include "addresses/Adressverwaltung.h"
#include "common/Planfenster.h"
#include "common/Werkzeuge.h"
#include "platform/Shell.h"
#include "reservation/Schluesselmodell.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

using kv::BoundText;

TEST(Adressuebergabe, ClipboardTextAndDecision)
{
    struct Fall {
        const char* text;
        qint32 id;
    };
    for (const Fall& f : {Fall{"17", 17}, Fall{" 42\n", 42}, Fall{"0007", 7}, Fall{"2147483647", 2147483647},
                          Fall{"2147483648", 0}, Fall{"99999999999", 0}, Fall{"0", 0}, Fall{"-3", 0},
                          Fall{"+3", 0}, Fall{"12,5", 0}, Fall{"1e3", 0}, Fall{"Meier", 0}, Fall{"", 0},
                          Fall{"1 2", 0}, Fall{"١٢", 0}})
        EXPECT_EQ(kv::AdressIDAusText(QString::fromUtf8(f.text)), f.id) << f.text;

    using kv::Uebernahme;
    EXPECT_EQ(kv::UebernahmeBestimmen(false, 5, 3, false), Uebernahme::Nichts);
    EXPECT_EQ(kv::UebernahmeBestimmen(true, 0, 3, false), Uebernahme::Nichts);
    EXPECT_EQ(kv::UebernahmeBestimmen(true, 3, 3, false), Uebernahme::Behalten);
    EXPECT_EQ(kv::UebernahmeBestimmen(true, 5, 3, true), Uebernahme::Behalten);
    EXPECT_EQ(kv::UebernahmeBestimmen(true, 5, 0, false), Uebernahme::Fragen);
}

class Adressverwaltung : public Editorfixture {
public:
    void SetUp() override
    {
        Editorfixture::SetUp();
        gesichert = kv::PlanFenster();
        kv::PlanFenster().ProgrammVorhanden = [this](const QString& name) {
            return vorhanden && name == QStringLiteral("Kontaktor");
        };
        // The stand-in runs a little while under the program's title.
        kv::PlanFenster().ProgrammStarten = [this](const QString& programm, const QStringList& argumente,
                                                   const QString& titel) {
            starts << programm + u'|' + argumente.join(u'|') + u'|' + titel;
            const qint64 pid = kv::Companions::instance().start(titel, QStringLiteral("/bin/sleep"),
                                                                {QStringLiteral("0.4")});
            return pid != 0 ? kv::Programmstart::Gestartet : kv::Programmstart::Fehler;
        };
        QGuiApplication::clipboard()->clear();
        berg = qint32(adresse("Berg"));
        zorn = qint32(adresse("Zorn"));
        adler = qint32(adresse("Adler"));
    }

    void TearDown() override
    {
        kv::PlanFenster() = gesichert;
        Editorfixture::TearDown();
        // The stand-ins end with the test, and with them the waits of their
        // closing: nothing of this test runs on into the next.
        const QString titel = QString::fromUtf8(kv::AdressverwaltungTitel);
        kv::Companions::instance().close(titel, 0);
        QElapsedTimer uhr;
        uhr.start();
        while (!kv::Companions::instance().running(titel).isEmpty() && uhr.elapsed() < 5000)
            QThread::msleep(10);
        EXPECT_TRUE(kv::Companions::instance().running(titel).isEmpty());
    }

    // The large form: the billing combo is part of it.
    kv::frmReservierung* zeigen()
    {
        kv::Prog().ResGroesse = QStringLiteral("gross");
        auto* f = oeffnen(speichern(QStringLiteral("AV")));
        f->show();
        QApplication::setActiveWindow(f);
        f->activateWindow();
        return f;
    }

    // Starts the program as `start` does, leaves `ablage` on the clipboard
    // while it runs and waits (the event loop running) for the hand-over.
    void uebergeben(const std::function<void()>& start, const QString& ablage)
    {
        start();
        ASSERT_TRUE(form->AdressUebergabe().wartet());
        QGuiApplication::clipboard()->setText(ablage);
        QElapsedTimer uhr;
        uhr.start();
        while (form->AdressUebergabe().wartet() && uhr.elapsed() < 10000) {
            QCoreApplication::processEvents();
            QThread::msleep(10);
        }
        ASSERT_FALSE(form->AdressUebergabe().wartet());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString());
    }

    void doppelklick(QComboBox* c)
    {
        QMouseEvent doppel(QEvent::MouseButtonDblClick, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(c->lineEdit(), &doppel);
    }

    kv::Planfenster gesichert;
    bool vorhanden = true;
    QStringList starts;
    qint32 berg = 0, zorn = 0, adler = 0;
};

TEST_F(Adressverwaltung, StartsWithTheComboAddressOrTheMissingMessage)
{
    auto* f = zeigen();
    const QString titel = QString::fromUtf8(kv::AdressverwaltungTitel);
    // The menu: the guest's ID; without a guest the empty argument.
    f->mnuAdressen->trigger();
    EXPECT_TRUE(f->AdressprogrammGestartet());
    kv::BoundTextSetzen(*f->cboGastNeu, QString());
    f->mnuAdressen->trigger();
    // A double click: that combo's address, or "0".
    doppelklick(f->cboAdrRechnung);
    kv::BoundTextSetzen(*f->cboAdrRechnung, QString());
    doppelklick(f->cboAdrRechnung);
    EXPECT_EQ(starts, (QStringList{QStringLiteral("Kontaktor|%1|").arg(berg) + titel,
                                   QStringLiteral("Kontaktor||") + titel,
                                   QStringLiteral("Kontaktor|%1|").arg(zorn) + titel,
                                   QStringLiteral("Kontaktor|0|") + titel}));
    EXPECT_TRUE(antworten->shown().isEmpty());
    // Only one copy runs: each start closed the one before.
    EXPECT_EQ(kv::Companions::instance().running(QStringLiteral("Adressverwaltung")).size(), 1);

    // Not installed: only the message, nothing started, no wait.
    kv::FensterSuchen(false, QStringLiteral("Adressverwaltung"));
    f->AdressUebergabe().timeAdresse->stop();
    vorhanden = false;
    starts.clear();
    f->mnuAdressen->trigger();
    EXPECT_TRUE(starts.isEmpty());
    EXPECT_FALSE(f->AdressUebergabe().wartet());
    ASSERT_EQ(antworten->shownTexts(),
              QStringList{QStringLiteral("Die Adressverwaltung ist als Zusatzmodul erhältlich.")});
}

TEST_F(Adressverwaltung, SameAddressReloadsAndLocks)
{
    auto* f = zeigen();
    f->cmdEditAdress->click();
    ASSERT_FALSE(f->txtVorname->isReadOnly());
    f->cboGastNeu->setFocus();
    // The program changes the guest's first name and hands the guest back.
    uebergeben([&] {
        f->mnuAdressen->trigger();
        db->execute(QStringLiteral("UPDATE Address SET FirstName = 'Berta' WHERE ID = ?"), {berg});
    }, QString::number(berg));
    EXPECT_TRUE(antworten->shown().isEmpty());
    EXPECT_EQ(f->txtVorname->text(), QStringLiteral("Berta"));
    EXPECT_TRUE(f->txtVorname->isReadOnly());
    EXPECT_FALSE(f->AdresseAendern());
    EXPECT_FALSE(f->AdressprogrammGestartet());
    EXPECT_EQ(BoundText(*f->cboGastNeu), QString::number(berg));
}

TEST_F(Adressverwaltung, AnotherAddressIsTakenAfterTheQuestion)
{
    auto* f = zeigen();
    f->cboAdrRechnung->setFocus();
    // An address made in the program (after the editor read its list) is
    // listed and taken.
    db->execute(QStringLiteral("INSERT INTO Address (LastName, FirstName) VALUES ('Neumann', 'Ida')"));
    const qint32 neu = qint32(db->lastInsertId());
    antworten->reply(kv::MsgResult::Yes);
    ASSERT_EQ(f->focusWidget(), f->cboAdrRechnung);
    uebergeben([&] { doppelklick(f->cboAdrRechnung); }, QString::number(neu));
    ASSERT_EQ(antworten->shown().size(), 1);
    EXPECT_EQ(antworten->shown().at(0).text, QStringLiteral("Adresse übernehmen?"));
    EXPECT_EQ(antworten->shown().at(0).caption, QStringLiteral("Adresse übernehmen"));
    EXPECT_EQ(antworten->shown().at(0).style, kv::MsgButtons::YesNo | kv::MsgIcon::Question);
    EXPECT_EQ(BoundText(*f->cboAdrRechnung), QString::number(neu));
    EXPECT_EQ(f->cboAdrRechnung->currentText().section(u',', 0, 0), QStringLiteral("Neumann"));
    EXPECT_EQ(BoundText(*f->cboGastNeu), QString::number(berg));
    EXPECT_EQ(f->Aenderung->text(), QStringLiteral("Ja"));

    // No: the combo keeps its address.
    antworten->reply(kv::MsgResult::No);
    uebergeben([&] { doppelklick(f->cboAdrRechnung); }, QString::number(adler));
    EXPECT_EQ(BoundText(*f->cboAdrRechnung), QString::number(neu));

    // Yes on the guest combo loads the chosen guest into the block.
    f->cboGastNeu->setFocus();
    antworten->reply(kv::MsgResult::Yes);
    uebergeben([&] { f->mnuAdressen->trigger(); }, QString::number(adler));
    EXPECT_EQ(BoundText(*f->cboGastNeu), QString::number(adler));
    EXPECT_EQ(f->txtIDadresse->text(), QString::number(adler));
    EXPECT_EQ(BoundText(*f->cboAdrRechnung), QString::number(neu));
}

TEST_F(Adressverwaltung, NothingTakenWithoutAnAddressFocusOrWhenSettled)
{
    auto* f = zeigen();
    struct Fall {
        QWidget* fokus;
        QString ablage;
        bool gesperrt;
    };
    for (const Fall& fall : {Fall{f->cboAdrRechnung, QStringLiteral("Meier"), false},
                             Fall{f->cboAdrRechnung, QStringLiteral("0"), false},
                             Fall{f->txtVorname, QString::number(adler), false},
                             Fall{f->cboAdrRechnung, QString::number(adler), true}}) {
        SCOPED_TRACE(fall.ablage.toStdString());
        f->cmdReservieren->setEnabled(!fall.gesperrt);
        fall.fokus->setFocus();
        ASSERT_EQ(f->focusWidget(), fall.fokus);
        uebergeben([&] { f->mnuAdressen->trigger(); }, fall.ablage);
        EXPECT_TRUE(antworten->shown().isEmpty());
        EXPECT_EQ(BoundText(*f->cboAdrRechnung), QString::number(zorn));
        EXPECT_EQ(BoundText(*f->cboGastNeu), QString::number(berg));
    }
}
