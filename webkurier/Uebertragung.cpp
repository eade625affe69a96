#include "webkurier/Uebertragung.h"

#include "common/Werkzeuge.h"
#include "platform/Fonts.h"
#include "platform/Ftp.h"
#include "platform/Messages.h"
#include "platform/Twips.h"
#include "webkurier/Dialogbau.h"
#include "webkurier/Quovis.h"
#include "webkurier/Webkurier.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QThread>

namespace kv {

namespace {

FtpSession*& Laufend()
{
    static FtpSession* s = nullptr;
    return s;
}

bool& ProgrammEndet()
{
    static bool e = false;
    return e;
}

void Pause()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

} // namespace

Uebertragungszeiten& UebertragungsZeiten()
{
    static Uebertragungszeiten z;
    return z;
}

int Wait(int Wert)
{
    QElapsedTimer uhr;
    uhr.start();
    while (uhr.elapsed() < qint64(Wert) * 1000 && !ProgrammEndet()) {
        Pause();
        QThread::msleep(10);
    }
    return int(uhr.elapsed() / 1000);
}

// ---------------------------------------------------------------------------
// Password prompt

inetPasswort::inetPasswort(QWidget* parent) : QDialog(parent)
{
    DialogEinrichten(*this, "inetPasswort", QStringLiteral("Passwort Eingabe"), 5400, 2500);
    Label1 = new QLabel(QStringLiteral("Bitte geben Sie Ihr Passwort für den FTP Zugang ein."), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips(120, 120, 5160, 255));
    Label2 = new QLabel(QStringLiteral("Benutzername:"), this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Twips(120, 600, 1500, 255));
    Label4 = new QLabel(this);
    Label4->setObjectName(QStringLiteral("Label4"));
    Label4->setGeometry(Twips(1680, 600, 3600, 255));
    Label3 = new QLabel(QStringLiteral("Passwort:"), this);
    Label3->setObjectName(QStringLiteral("Label3"));
    Label3->setGeometry(Twips(120, 1020, 1500, 255));
    Text1 = new QLineEdit(this);
    Text1->setObjectName(QStringLiteral("Text1"));
    Text1->setGeometry(Twips(1680, 990, 3600, 315));
    Text1->setEchoMode(QLineEdit::Password);
    const auto knopf = [this](const char* name, const QString& text, int links) {
        auto* k = new QPushButton(text, this);
        k->setObjectName(QLatin1String(name));
        k->setGeometry(Twips(links, 1680, 1500, 375));
        k->setAutoDefault(false);
        return k;
    };
    Command1 = knopf("Command1", QStringLiteral("&OK"), 120);
    Command1->setDefault(true);
    Command2 = knopf("Command2", QStringLiteral("&Abbrechen"), 1920);
    Command3 = knopf("Command3", QStringLiteral("&Hilfe"), 3720);
    connect(Command1, &QPushButton::clicked, this, &inetPasswort::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &inetPasswort::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &inetPasswort::Command3_Click);
    Label4->setText(Inet().InetUsername);
    if (parent)
        move(parent->pos() + QPoint(twipsToPixelsX(500), twipsToPixelsY(500)));
}

void inetPasswort::Command1_Click()
{
    // In memory only; the settings row is not written.
    Inet().InetFtpPasswort = Text1->text();
    accept();
}

void inetPasswort::Command2_Click()
{
    Inet().PasswortAbbruch = true;
    QDialog::reject();
}

void inetPasswort::reject()
{
    Command2_Click();
}

void inetPasswort::Command3_Click()
{
    WebkurierSeiteZeigen(QStringLiteral("webkurier-hilfe.html"));
}

// ---------------------------------------------------------------------------
// Progress dialog

Form3::Form3(QWidget* parent) : QDialog(parent)
{
    DialogEinrichten(*this, "Form3", QStringLiteral("Übertragung..."), 5400, 1500);
    Label1 = new QLabel(QStringLiteral("Datei:"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(Twips(120, 120, 900, 255));
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setGeometry(Twips(1080, 120, 4200, 500));
    Label2->setWordWrap(true);
    Command1 = new QPushButton(QStringLiteral("&Abbrechen"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(Twips(3780, 840, 1500, 375));
    Command1->setAutoDefault(false);
    connect(Command1, &QPushButton::clicked, this, &Form3::Command1_Click);
}

void Form3::Status(const QString& text)
{
    Label2->setText(text);
    verlauf << text;
    Label2->repaint();
}

void Form3::Command1_Click()
{
    Inet().UebertragungAbbruch = true;
    hide();
}

void Form3::reject()
{
    Command1_Click();
}

// ---------------------------------------------------------------------------
// Upload

std::function<void(const char*, int)>& UploadHaken()
{
    static std::function<void(const char*, int)> haken;
    return haken;
}

void UploadBeenden()
{
    ProgrammEndet() = true;
    if (FtpSession* s = Laufend())
        s->abort();
}

Hochladeergebnis Hochladen(QWidget* hauptfenster, QStringList* statusverlauf)
{
    Webkurierzustand& I = Inet();
    ProgrammEndet() = false;
    // "&Abbrechen" of an earlier run does not stop this one.
    I.UebertragungAbbruch = false;
    Form3 dialog(hauptfenster);
    dialog.Label1->setEnabled(false);
    dialog.show();
    const auto ende = [&](Hochladeergebnis e) {
        if (statusverlauf)
            *statusverlauf = dialog.verlauf;
        dialog.hide();
        return e;
    };

    QString ordner;
    if (I.InetSitelayout == QLatin1String("FRAMED"))
        ordner = I.FramedOrdner;
    else if (I.InetSitelayout == QLatin1String("SINGLE"))
        ordner = I.SingleOrdner;
    if (ordner.isEmpty())
        return ende(Hochladeergebnis::NichtsZuSenden);
    // The plain files of the folder, in the folder's order; hidden files
    // (pages being written) are not sent.
    const QStringList dateien = QDir(ordner).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Unsorted);
    if (dateien.isEmpty())
        return ende(Hochladeergebnis::NichtsZuSenden);

    FtpAccess zugang;
    zugang.server = I.InetFtpServer;
    zugang.user = I.InetUsername;
    zugang.password = I.InetFtpPasswort == kDefault ? QString() : I.InetFtpPasswort;
    zugang.connectTimeoutMs = UebertragungsZeiten().verbindenMs;
    zugang.replyTimeoutMs = UebertragungsZeiten().antwortMs;
    FtpSession sitzung(zugang);
    sitzung.whileWaiting = [] { Pause(); };
    Laufend() = &sitzung;
    const auto fehler = [&]() {
        Laufend() = nullptr;
        if (ProgrammEndet() || sitzung.aborted())
            return ende(Hochladeergebnis::ProgrammEnde);
        dialog.Status(QStringLiteral("Fehler aufgetreten! Warte auf Meldung vom Internet Steueerelement..."));
        Wait(UebertragungsZeiten().warteSekunden);
        const QString meldung = QStringLiteral("Übertragungsfehler! Meldung vom Internet Steuerelement:\n%1 : %2")
                                    .arg(sitzung.responseCode())
                                    .arg(sitzung.responseText());
        const Hochladeergebnis e = ende(Hochladeergebnis::Fehler);
        MsgBox(meldung);
        return e;
    };

    // The remote name of a file: the target folder carries its own separator.
    const auto entfernt = [&](const QString& name) { return I.InetZielverzeichnis + name; };
    int gesendet = 0, umbenannt = 0;
    for (const QString& name : dateien) {
        dialog.Status(name + QStringLiteral(" ..."));
        if (!sitzung.put(ordner + name, entfernt(name) + QStringLiteral(".neu")))
            return fehler();
        dialog.Status(name + QStringLiteral(" ...") + QStringLiteral(" beendet."));
        ++gesendet;
        if (UploadHaken())
            UploadHaken()("gesendet", gesendet);
        if (ProgrammEndet())
            return fehler();
        if (I.UebertragungAbbruch) {
            // Stops after the current file; nothing is published.
            Laufend() = nullptr;
            sitzung.quit();
            return ende(Hochladeergebnis::Abgebrochen);
        }
    }
    // All files arrived: now they take their names.
    for (const QString& name : dateien) {
        const QString pfad = entfernt(name);
        const int trenner = pfad.lastIndexOf(u'/');
        const QString ordnerEntfernt = trenner >= 0 ? pfad.left(trenner + 1) : QString();
        const QString basis = pfad.mid(trenner + 1);
        if (!sitzung.rename(ordnerEntfernt, basis + QStringLiteral(".neu"), basis))
            return fehler();
        if (UploadHaken())
            UploadHaken()("umbenannt", ++umbenannt);
    }
    Laufend() = nullptr;
    sitzung.quit();
    return ende(Hochladeergebnis::Gesendet);
}

} // namespace kv
