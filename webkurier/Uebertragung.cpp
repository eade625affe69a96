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
#include <QSet>
#include <QThread>

#include <vector>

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

namespace {

// A file of the upload on the server: where its live page, the new version
// and the version put aside stand.
struct Seite {
    QString name;
    bool live = false;    // a page stands under the name
    bool neuLive = false; // ... and it is the new version
    bool neuDa = false;   // name + ".neu" is on the server
    bool altDa = false;   // name + ".alt" (the old page put aside) is on the server
};

const QString kNeu = QStringLiteral(".neu");
const QString kAlt = QStringLiteral(".alt");

// The publishing of the sent files: each live page is renamed aside to
// name + ".alt", the new version takes its name, and only when every file
// stands under its name are the old versions deleted. A failure puts the
// old versions back, so the site shows the old set or the new one whole.
class Veroeffentlichung {
public:
    Veroeffentlichung(FtpSession& sitzung, QString lokal, QString ordner, const QStringList& namen)
        : m_s(sitzung), m_lokal(std::move(lokal)), m_ordner(std::move(ordner))
    {
        for (const QString& n : namen)
            m_seiten.push_back(Seite{n, false, false, true, false});
    }

    // Every file under its name; false on a failure after which the site
    // was put back as far as the server let it (see lage()).
    bool ausfuehren(const std::function<void(int)>& nachSeite)
    {
        if (!bestandAufnehmen())
            return zurueck();
        for (int i = 0; i < int(m_seiten.size()); ++i) {
            Seite& s = m_seiten[size_t(i)];
            if (s.live) {
                if (!m_s.rename(m_ordner, s.name, s.name + kAlt))
                    return zurueck();
                s.live = false;
                s.altDa = true;
            }
            if (!m_s.rename(m_ordner, s.name + kNeu, s.name))
                return zurueck();
            s.neuDa = false;
            s.live = s.neuLive = true;
            if (nachSeite)
                nachSeite(i + 1);
        }
        // Published: the old versions go (a leftover is removed by the next
        // run).
        for (Seite& s : m_seiten) {
            if (s.altDa && !m_s.connectionLost() && m_s.remove(m_ordner, s.name + kAlt))
                s.altDa = false;
        }
        return true;
    }

    // After a failure of the sending: the files sent so far are removed.
    void gesendeteEntfernen(int gesendet)
    {
        for (int i = 0; i < gesendet && i < int(m_seiten.size()) && !m_s.connectionLost(); ++i)
            m_s.remove(m_ordner, m_seiten[size_t(i)].name + kNeu);
    }

    // The state of the site after a failure: old set whole, new set whole,
    // or mixed.
    enum class Stand { AltGanz, NeuGanz, Gemischt };
    Stand stand() const
    {
        bool alleAlt = true, alleNeu = true;
        for (const Seite& s : m_seiten) {
            // A page that was there stands under its name again; a page
            // that was not is not published.
            if (s.neuLive || (!s.live && s.altDa))
                alleAlt = false;
            if (!s.neuLive)
                alleNeu = false;
        }
        if (alleNeu)
            return Stand::NeuGanz;
        return alleAlt ? Stand::AltGanz : Stand::Gemischt;
    }

    // The server's reply to the request that failed first.
    int code() const { return m_code; }
    QString text() const { return m_text; }

    QString lage() const
    {
        QStringList neu, alt, fehlt;
        for (const Seite& s : m_seiten) {
            if (s.neuLive)
                neu << s.name;
            else if (!s.live && s.altDa)
                fehlt << QStringLiteral("%1 (liegt als %1%2 auf dem Server)").arg(s.name, kAlt);
            else
                alt << s.name;
        }
        switch (stand()) {
        case Stand::AltGanz:
            return QStringLiteral("Die neuen Seiten wurden nicht veröffentlicht; auf dem Server stehen weiter die "
                                  "bisherigen Seiten.");
        case Stand::NeuGanz:
            return QStringLiteral("Alle neuen Seiten stehen auf dem Server.");
        case Stand::Gemischt:
            break;
        }
        QString t = m_s.connectionLost()
                        ? QStringLiteral("Die Verbindung zum FTP-Server ist abgebrochen, bevor die bisherigen Seiten "
                                         "wiederhergestellt werden konnten.")
                        : QStringLiteral("Der FTP-Server hat es abgelehnt, die bisherigen Seiten wiederherzustellen.");
        t += QStringLiteral(" Auf dem Server stehen jetzt verschiedene Stände:");
        if (!neu.isEmpty())
            t += QStringLiteral("\nNeu: ") + neu.join(QStringLiteral(", "));
        if (!alt.isEmpty())
            t += QStringLiteral("\nBisheriger Stand: ") + alt.join(QStringLiteral(", "));
        if (!fehlt.isEmpty())
            t += QStringLiteral("\nFehlt: ") + fehlt.join(QStringLiteral(", "));
        t += QStringLiteral("\nBitte übertragen Sie die Seiten erneut, sobald der Server wieder erreichbar ist.");
        return t;
    }

private:
    // Which pages stand on the server; what an interrupted earlier run left
    // aside is put back or removed first.
    bool bestandAufnehmen()
    {
        QStringList da;
        if (!m_s.list(m_ordner, da))
            return false;
        const QSet<QString> namen(da.cbegin(), da.cend());
        for (Seite& s : m_seiten) {
            s.live = namen.contains(s.name);
            if (!namen.contains(s.name + kAlt))
                continue;
            // The live page is the newer one; without it the old version
            // takes its name again.
            if (s.live ? !m_s.remove(m_ordner, s.name + kAlt) : !m_s.rename(m_ordner, s.name + kAlt, s.name)) {
                s.altDa = true;
                return false;
            }
            s.live = true;
        }
        return true;
    }

    // Puts the old versions back, newest change first; then removes the
    // temporary files. False always (the run failed).
    bool zurueck()
    {
        m_code = m_s.responseCode();
        m_text = m_s.responseText();
        for (int i = int(m_seiten.size()) - 1; i >= 0 && !m_s.connectionLost(); --i) {
            Seite& s = m_seiten[size_t(i)];
            if (s.live && s.neuLive) {
                // The new version steps back to its temporary name.
                if (!m_s.rename(m_ordner, s.name, s.name + kNeu))
                    continue;
                s.live = s.neuLive = false;
                s.neuDa = true;
            }
            if (!s.live && s.altDa) {
                if (m_s.rename(m_ordner, s.name + kAlt, s.name)) {
                    s.live = true;
                    s.altDa = false;
                } else if (!m_s.connectionLost() && m_s.put(m_lokal + s.name, m_ordner + s.name)) {
                    // Not without a page: the new version then, sent under
                    // its name (renaming is what the server refuses).
                    s.live = s.neuLive = true;
                }
            }
        }
        for (Seite& s : m_seiten) {
            if (m_s.connectionLost())
                break;
            if (s.neuDa && m_s.remove(m_ordner, s.name + kNeu))
                s.neuDa = false;
            if (s.live && s.altDa && m_s.remove(m_ordner, s.name + kAlt))
                s.altDa = false;
        }
        return false;
    }

    FtpSession& m_s;
    QString m_lokal;
    QString m_ordner;
    std::vector<Seite> m_seiten;
    int m_code = 0;
    QString m_text;
};

// The target folder and a file name joined with exactly one '/'; an empty
// folder is the login folder.
QString Zielpfad(const QString& zielverzeichnis, const QString& name)
{
    QString ordner = zielverzeichnis;
    while (ordner.size() > 1 && ordner.endsWith(u'/'))
        ordner.chop(1);
    if (ordner.isEmpty())
        return name;
    if (ordner == QStringLiteral("/"))
        return ordner + name;
    return ordner + u'/' + name;
}

} // namespace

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

    // The remote folder of the files ("" the login folder, or ending in '/').
    const QString probe = Zielpfad(I.InetZielverzeichnis, QStringLiteral("x"));
    const QString ordnerEntfernt = probe.left(probe.size() - 1);
    Veroeffentlichung veroeffentlichung(sitzung, ordner, ordnerEntfernt, dateien);

    const auto fehler = [&](int code, const QString& text, const QString& lage) {
        Laufend() = nullptr;
        if (ProgrammEndet() || sitzung.aborted())
            return ende(Hochladeergebnis::ProgrammEnde);
        dialog.Status(QStringLiteral("Fehler aufgetreten! Warte auf Meldung vom Internet Steuerelement..."));
        Wait(UebertragungsZeiten().warteSekunden);
        QString meldung = QStringLiteral("Übertragungsfehler! Meldung vom Internet Steuerelement:\n%1 : %2")
                              .arg(code)
                              .arg(text);
        if (!lage.isEmpty())
            meldung += QStringLiteral("\n\n") + lage;
        const Hochladeergebnis e = ende(Hochladeergebnis::Fehler);
        MsgBox(meldung);
        return e;
    };

    int gesendet = 0;
    for (const QString& name : dateien) {
        dialog.Status(name + QStringLiteral(" ..."));
        if (!sitzung.put(ordner + name, ordnerEntfernt + name + kNeu)) {
            // The message names this failure, not the clean-up: what of
            // this run is already there goes again; the site is untouched.
            const int code = sitzung.responseCode();
            const QString text = sitzung.responseText();
            if (sitzung.loginDenied()) {
                // The password is asked again at the next run.
                I.InetFtpPasswort.clear();
                I.PasswortBestaetigt = false;
            } else if (!ProgrammEndet() && !sitzung.aborted()) {
                veroeffentlichung.gesendeteEntfernen(gesendet + 1);
            }
            return fehler(code, text, QString());
        }
        dialog.Status(name + QStringLiteral(" ...") + QStringLiteral(" beendet."));
        ++gesendet;
        if (UploadHaken())
            UploadHaken()("gesendet", gesendet);
        if (ProgrammEndet())
            return fehler(0, QString(), QString());
        if (I.UebertragungAbbruch) {
            // Stops after the current file; nothing is published.
            Laufend() = nullptr;
            sitzung.quit();
            return ende(Hochladeergebnis::Abgebrochen);
        }
    }
    // All files arrived: now they take their names.
    const bool veroeffentlicht = veroeffentlichung.ausfuehren([](int n) {
        if (UploadHaken())
            UploadHaken()("umbenannt", n);
    });
    if (!veroeffentlicht)
        return fehler(veroeffentlichung.code(), veroeffentlichung.text(), veroeffentlichung.lage());
    Laufend() = nullptr;
    sitzung.quit();
    return ende(Hochladeergebnis::Gesendet);
}

} // namespace kv
