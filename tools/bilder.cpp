// kv-bilder ORDNER [PROGRAMM]
//
// Starts Kalvora the way a new house meets it (an empty program folder, the
// delivered files, "own data" at the first start), pictures the main window
// with eight rooms (also with the extra columns, without a captions row and
// after a longer room caption was typed), then opens the main program's
// windows one after the other and saves each window and each tab of it as
// ORDNER/<nn>-<window>.png. Every question is answered by this tool: the
// data paths dialog gets the delivered files, a message its harmless answer
// (No, Cancel, OK), every other dialog is closed after its picture. The
// captions still cut (CutCaptions) are listed in ORDNER/bilder.txt.
// With PROGRAMM (Webkurier, Zaehlwerk, Listwerk, Tabwandel) the companion
// program and the windows of its menu or buttons are pictured instead, on
// the house a run without PROGRAMM set up. Run it with its own
// XDG_CONFIG_HOME, XDG_DATA_HOME and KALVORA_HOME, under xvfb-run (a screen
// wide enough for the plan) or QT_QPA_PLATFORM=offscreen.
#include "addresses/frmAdrSuchen.h"
#include "app/Fensterdienste.h"
#include "common/Fensterdienste.h"
#include "common/Planfenster.h"
#include "common/Programm.h"
#include "common/Start.h"
#include "common/frmDatenbank.h"
#include "common/frmMaskeAufbauen.h"
#include "invoices/frmZahlungAdr.h"
#include "lists/frmSuchen.h"
#include "listwerk/Uebersicht.h"
#include "listwerk/frmListwerk.h"
#include "masterdata/frmArtikel.h"
#include "masterdata/frmFeiertag.h"
#include "masterdata/frmMwSt.h"
#include "masterdata/frmSaison.h"
#include "masterdata/frmSaisonpreise.h"
#include "plan/frmMain.h"
#include "platform/Captions.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/db/Database.h"
#include "settings/frmBeNummer.h"
#include "settings/frmDatensicherung.h"
#include "settings/frmParameter.h"
#include "settings/frmRenummer.h"
#include "tabwandel/frmHaupt.h"
#include "webkurier/Form1.h"
#include "webkurier/Webkurier.h"
#include "webkurier/inetEinstellungen.h"
#include "zaehlwerk/Zaehlwerk.h"
#include "zaehlwerk/frmStart.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTextStream>
#include <QTimer>
#include <cstdio>

namespace {

class Fotograf;
QString ordner;
QStringList protokoll;
Fotograf* fotograf = nullptr;
int nummer = 0;

void warten()
{
    for (int i = 0; i < 8; ++i)
        QApplication::processEvents();
}

QString dateiname(QString name)
{
    name.replace(QRegularExpression(QStringLiteral("[^A-Za-z0-9ÄÖÜäöüß_-]+")), QStringLiteral("_"));
    return QDir(ordner).filePath(QStringLiteral("%1-%2.png").arg(++nummer, 2, 10, QLatin1Char('0')).arg(name));
}

void knipsen(QWidget& w, const QString& name)
{
    if (!w.isVisible())
        w.show();
    warten();
    const QString datei = dateiname(name);
    w.grab().save(datei);
    const QStringList cut = kv::CutCaptions(w);
    protokoll << QStringLiteral("%1 [%2x%3]%4").arg(QFileInfo(datei).fileName()).arg(w.width()).arg(w.height())
                     .arg(cut.isEmpty() ? QString() : QStringLiteral("  GESCHNITTEN: ") + cut.join(QStringLiteral(" | ")));
}

// The window, and each tab of its tab widgets in turn.
void allesKnipsen(QWidget& w, const QString& name)
{
    knipsen(w, name);
    for (QTabWidget* t : w.findChildren<QTabWidget*>()) {
        if (!t->isVisible())
            continue;
        const int alt = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            if (i == alt || !t->isTabEnabled(i))
                continue;
            t->setCurrentIndex(i);
            knipsen(w, name + QStringLiteral("-") + t->tabText(i));
        }
        t->setCurrentIndex(alt);
    }
}

class Fotograf : public kv::Answerer {
public:
    QStringList dateien;
    QStringList eingaben;

    kv::MsgResult message(const kv::Prompt& p) override
    {
        protokoll << QStringLiteral("  Meldung: ") + p.text.left(160).replace(u'\n', u' ');
        // The first start asks for the data paths: yes.
        if (p.text.contains(QLatin1String("Datenbankpfade")))
            return p.style.buttons == kv::MsgButtons::OKCancel ? kv::MsgResult::OK : kv::MsgResult::Yes;
        switch (p.style.buttons) {
        case kv::MsgButtons::OK:
            return kv::MsgResult::OK;
        case kv::MsgButtons::YesNo:
        case kv::MsgButtons::YesNoCancel:
            return kv::MsgResult::No;
        default:
            return kv::MsgResult::Cancel;
        }
    }
    std::optional<QString> input(const kv::Prompt& p) override
    {
        protokoll << QStringLiteral("  Eingabe: ") + p.text.left(120);
        if (eingaben.isEmpty())
            return std::nullopt;
        return eingaben.takeFirst();
    }
    std::optional<QString> file(const kv::Prompt&) override
    {
        if (dateien.isEmpty())
            return std::nullopt;
        return dateien.takeFirst();
    }
    std::optional<std::uint32_t> colour(const kv::Prompt&) override { return std::nullopt; }
    bool printer(const kv::Prompt&, QPrinter&) override { return false; }
    int dialog(const kv::Prompt& p, QDialog& d) override
    {
        allesKnipsen(d, p.dialogName.isEmpty() ? QString::fromLatin1(d.metaObject()->className()) : p.dialogName);
        if (auto* db = qobject_cast<kv::frmDatenbank*>(&d)) {
            dateien = {kv::programFolder() + QStringLiteral("/Kalvora.mdb"),
                       kv::programFolder() + QStringLiteral("/Zentral.mdb")};
            db->cmdAendern_Click();
            db->cmdAendernZentral_Click();
            db->cmdSchliessen_Click();
            return db->result();
        }
        // The further settings of Webkurier open from its settings dialog.
        if (auto* inet = qobject_cast<kv::inetEinstellungen*>(&d))
            inet->Command2_Click();
        d.hide();
        return QDialog::Rejected;
    }
};

// The windows opened without a modal loop: pictured and closed.
void neueFensterKnipsen(const QString& name)
{
    warten();
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (!w->isVisible() || w == kv::frmMain::Instanz() || qobject_cast<QMenu*>(w))
            continue;
        allesKnipsen(*w, name);
        w->close();
    }
    warten();
}


// Eight rooms as a small house names them.
void zimmerAnlegen()
{
    auto& d = *kv::Prog().DBBelegung;
    const QStringList namen = {QStringLiteral("Doppelzimmer 1"),   QStringLiteral("Doppelzimmer 2"),
                               QStringLiteral("Einzelzimmer 3"),   QStringLiteral("Einzelzimmer 4"),
                               QStringLiteral("Familienzimmer 5"), QStringLiteral("Dreibettzimmer 6"),
                               QStringLiteral("Ferienwohnung Seeblick"), QStringLiteral("Appartement 8")};
    d.execute(QStringLiteral("DELETE FROM tbZimmernummern"));
    for (int i = 0; i < namen.size(); ++i)
        d.execute(QStringLiteral("INSERT INTO tbZimmernummern (Zimmernummer, NeueNummer, PreisDefault, "
                                 "AnzahlGästeDefault) VALUES (?, ?, ?, ?)"),
                  {i + 1, namen[i], 45 + 10 * i, i == 2 || i == 3 ? 1 : 2});
    d.execute(QStringLiteral("UPDATE tblParameter SET F1 = '8' WHERE Satz = 'Räumlichkeiten'"));
}

void rundgang()
{
    using namespace kv;
    frmMain* m = frmMain::Instanz();
    if (!m) {
        protokoll << QStringLiteral("kein Hauptfenster");
        QCoreApplication::exit(1);
        return;
    }
    knipsen(*m, QStringLiteral("Hauptfenster-erster-Start"));
    zimmerAnlegen();
    Prog().HauptfensterNeuLaden = true;
    frmMain::Entladen();
    frmMain::Laden();
    m = frmMain::Instanz();
    knipsen(*m, QStringLiteral("Hauptfenster-acht-Zimmer"));
    const QString alt = m->lbZimmerUeberschrift->text();
    m->lbZimmerUeberschrift->setText(QStringLiteral("Bezeichnung"));
    knipsen(*m, QStringLiteral("Hauptfenster-Bezeichnung"));
    // A longer caption typed with the right mouse button.
    fotograf->eingaben << QStringLiteral("Ferienwohnungen und Zimmer");
    m->lbZimmerUeberschrift_MouseDown(plan::TasteRechts);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m = frmMain::Instanz();
    knipsen(*m, QStringLiteral("Hauptfenster-lange-Ueberschrift"));
    m->lbZimmerUeberschrift->setText(alt);

    // The extra columns beside the rooms and the room header without its
    // captions row.
    Prog().DBBelegung->execute(QStringLiteral("UPDATE tbZimmernummern SET Zusatz1 = 1, Zusatz2 = 1"));
    Prog().DBBelegung->execute(QStringLiteral("DELETE FROM tblParameter WHERE Satz = 'Beschriftungen'"));
    Prog().HauptfensterNeuLaden = true;
    frmMain::Entladen();
    frmMain::Laden();
    m = frmMain::Instanz();
    knipsen(*m, QStringLiteral("Hauptfenster-Zusatzspalten-ohne-Beschriftungen"));

    const QList<QPair<QString, std::function<void()>>> fenster = {
        {QStringLiteral("Einstellungen"), [] { Fenster().ParameterDialogZeigen(); }},
        {QStringLiteral("Rechnungsnummern"), [] { PlanFenster().Renummer(); }},
        {QStringLiteral("Reservierungsnummern"), [] { PlanFenster().BeNummer(); }},
        {QStringLiteral("MwSt"), [] { Fenster().MwStSaetzeZeigen(); }},
        {QStringLiteral("Artikel"), [] { Fenster().ArtikelZeigen(); }},
        {QStringLiteral("Saisonzeiten"), [] { PlanFenster().Saisonzeiten(); }},
        {QStringLiteral("Saisonpreise"), [] { Fenster().SaisonpreiseZeigen(QStringLiteral("Doppelzimmer 1")); }},
        {QStringLiteral("Feiertage"), [] { PlanFenster().Feiertage(); }},
        {QStringLiteral("Adresssuche"), [] { PlanFenster().AdressSuche(QString()); }},
        {QStringLiteral("Reservierungsliste"), [] { PlanFenster().Suchen(); }},
        {QStringLiteral("Zahlungen"), [] { PlanFenster().ZahlungAdr(ZahlungAdrAufruf{}); }},
        {QStringLiteral("Datensicherung"), [] { PlanFenster().Datensicherung(); }},
        {QStringLiteral("Datenpfade"), [] { frmDatenbank::ModalZeigen(); }},
    };
    for (const auto& [name, oeffnen] : fenster) {
        protokoll << QStringLiteral("== ") + name;
        try {
            oeffnen();
        } catch (const std::exception& e) {
            protokoll << QStringLiteral("  Fehler: ") + QString::fromUtf8(e.what());
        }
        neueFensterKnipsen(name);
    }
    QCoreApplication::exit(0);
}

void begleitprogramm(const QString& name)
{
    using namespace kv;
    protokoll << QStringLiteral("== ") + name;
    if (name == QLatin1String("Webkurier")) {
        std::unique_ptr<Form1> f = WebkurierStarten();
        if (f) {
            knipsen(*f, name);
            f->mnuInternetEinstellungen_Click();
            f->mnuInternetInfoDateien_Click();
        }
        neueFensterKnipsen(name);
    } else if (name == QLatin1String("Zaehlwerk")) {
        std::unique_ptr<frmStart> f = ZaehlwerkStarten(QStringLiteral("0"));
        if (f) {
            knipsen(*f, name);
            f->cmdBeherbergung_Click();
            f->cmdAnderes_Click();
            f->cmdRechnungen_Click();
        }
        neueFensterKnipsen(name);
    } else if (name == QLatin1String("Listwerk")) {
        ListwerkInstanzSetzen(ListwerkInstanzLesen(QString()));
        frmListwerk f;
        f.show();
        neueFensterKnipsen(name);
    } else if (name == QLatin1String("Tabwandel")) {
        std::unique_ptr<tabwandel::frmHaupt> f = tabwandel::TabwandelStarten(QString());
        neueFensterKnipsen(name);
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: kv-bilder ORDNER [PROGRAMM]\n");
        return 2;
    }
    QApplication app(argc, argv);
    app.setQuitOnLastWindowClosed(false);
    ordner = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(ordner);
    Fotograf antworten;
    fotograf = &antworten;
    kv::setAnswerer(&antworten);
    kv::InstallCaptionFitting();
    int rc = 0;
    if (argc > 2) {
        const QString name = QString::fromLocal8Bit(argv[2]);
        kv::setDefaultCaption(name);
        begleitprogramm(name);
    } else {
        kv::setDefaultCaption(QStringLiteral("Kalvora"));
        kv::HauptfensterAnmelden(&kv::frmMain::Laden, &kv::frmMain::Entladen);
        kv::FensterdiensteAnmelden();
        if (kv::Main(QStringLiteral("Kalvora"))) {
            QTimer::singleShot(0, &rundgang);
            rc = app.exec();
        } else {
            protokoll << QStringLiteral("Start beendet");
        }
    }
    QFile log(QDir(ordner).filePath(argc > 2 ? QStringLiteral("bilder-%1.txt").arg(QString::fromLocal8Bit(argv[2]))
                                              : QStringLiteral("bilder.txt")));
    if (log.open(QIODevice::WriteOnly | QIODevice::Text))
        QTextStream(&log) << protokoll.join(u'\n') << '\n';
    kv::setAnswerer(nullptr);
    return rc;
}
