/*
 * Lets the user edit the FTP connection, the output page, the date range and the number of rooms.
 * The constructor builds the widgets and calls Form_Load, which fills them from the shared state
 * Inet() and writes placeholder sentences where a value is not set. eventFilter limits typing in
 * the date fields and runs the checks when a field is left. OKButton_Click validates the fields,
 * stores the password in the secret store and the rest through VerbindungSpeichern, and then
 * copies the values into Inet(), where code such as Hochladen reads them.
 */
#include "webkurier/inetEinstellungen.h"

#include "common/DatumPruefen.h"
#include "common/Uhr.h"
#include "common/Werkzeuge.h"
#include "platform/Fonts.h"
#include "platform/GermanFormat.h"
#include "platform/Messages.h"
#include "platform/ProgramFolder.h"
#include "platform/SecretStore.h"
#include "platform/Twips.h"
#include "webkurier/Dialogbau.h"
#include "webkurier/Form1.h"
#include "webkurier/Quovis.h"
#include "webkurier/Webkurier.h"
#include "webkurier/inetWeitereEinstellungen.h"

#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <cmath>

namespace kv {

namespace {

// Day and month always have two digits, so 5 March 2024 becomes "05.03.2024". The result holds
// nothing but digits and points, the same characters eventFilter lets through in the date fields.
QString Kurzdatum(const QDate& d)
{
    return d.toString(QStringLiteral("dd.MM.yyyy"));
}

// A whole number as the old system wrote it into a text.
QString Zahltext(double n)
{
    // A value equal to its own floor has no fraction and is written as an integer, so 8.0 gives
    // "8". A value such as 7.5 goes to germanNumber instead.
    return n == std::floor(n) ? QString::number(qlonglong(n)) : germanNumber(n, 2, false);
}

} // namespace

// This is real text in the field, not the line edit's built-in placeholder, so text() returns it.
// OKButton_Click therefore compares against this same string to recognise a field that was not
// filled in. Form_Load and OKButton_Click must keep using this one function, or the sentence would
// be saved as a value.
const QString& inetEinstellungen::Platzhalter()
{
    static const QString t = QStringLiteral("Bitte hier etwas eintragen.");
    return t;
}

// Separate from Platzhalter() because the file name is chosen with a button and not typed.
// OKButton_Click must compare inetText1 with this text and the other fields with Platzhalter().
const QString& inetEinstellungen::DateiPlatzhalter()
{
    static const QString t = QStringLiteral("Bitte einen Dateinamen auswählen.");
    return t;
}

// The main window is both the dialog's parent and kept in m_hauptfenster, because Command2_Click
// later needs it to register the next dialog. The signals are connected before Form_Load runs, so
// the values loaded there pass through the same handlers as typed ones.
inetEinstellungen::inetEinstellungen(QWidget* hauptfenster) : QDialog(hauptfenster), m_hauptfenster(hauptfenster)
{
    DialogEinrichten(*this, "inetEinstellungen", QStringLiteral("Einstellungen für die Internetverbindung"), 7200,
                     5700);
    const Dialogbau bau(this);

    inetLabel2 = bau.label("inetLabel2", QStringLiteral("FTP Server:"), Twips(120, 120, 6900, 255),
                           QStringLiteral("Bsp.: ftp.beispiel-pension.de"));
    inetText2 = bau.feld("inetText2", Twips(120, 375, 6900, 315), QStringLiteral("Beispiel: ftp.beispiel-pension.de"));
    Label2 = bau.label("Label2", QStringLiteral("Ihr Username für den FTP Server:"), Twips(120, 780, 6900, 255),
                       QStringLiteral("Ihr Username für die Verbindung zum FTP Server."));
    inetText3 = bau.feld("inetText3", Twips(120, 1035, 6900, 315),
                         QStringLiteral("Der Username für Ihren FTP Zugang bei Ihrem Provider."));
    Label1 = bau.label("Label1", QStringLiteral("Ihr Passwort für den FTP Server:"), Twips(120, 1440, 3900, 255),
                       QStringLiteral("Ihr Passwort für den FTP Server. (kann auch bei jeder Verbindung angegeben "
                                      "werden.)"));
    inetText4 = bau.feld("inetText4", Twips(120, 1695, 3900, 315), QStringLiteral("Das Passwort für Ihren FTP Zugang"));
    inetText4->setEchoMode(QLineEdit::Password);
    Label4 = bau.label("Label4", QStringLiteral("Passwort speichern ?"), Twips(4200, 1440, 2800, 255),
                       QStringLiteral("Soll das Passwort gespeichert werden."));
    inetOption1 = new QRadioButton(QStringLiteral("Ja"), this);
    inetOption1->setObjectName(QStringLiteral("inetOption1"));
    inetOption1->setGeometry(Twips(4200, 1695, 1000, 315));
    inetOption1->setToolTip(QStringLiteral("Passwort für den FTP Server speichern."));
    inetOption2 = new QRadioButton(QStringLiteral("Nein"), this);
    inetOption2->setObjectName(QStringLiteral("inetOption2"));
    inetOption2->setGeometry(Twips(5300, 1695, 1200, 315));
    inetOption2->setToolTip(QStringLiteral("Passwort für den FTP Serv er NICHT speichern."));
    Label3 = bau.label("Label3", QStringLiteral("Zielpfad auf dem FTP Server:"), Twips(120, 2100, 6900, 255),
                       QStringLiteral("Das Verzeichnis auf dem FTP Server, in das die Datei übertragen wird. "
                                      "(Bsp.: /pub/<Username>)"));
    inetText5 = bau.feld("inetText5", Twips(120, 2355, 6900, 315),
                         QStringLiteral("Das Verzeichnis auf dem FTP Server, in das die Datei übertragen wird. "
                                        "(Bsp.: BelDaten/)"));
    inetLabel1_0 = bau.label("inetLabel1_0", QStringLiteral("Dateiname der Ausgabeseite:"),
                             Twips(120, 2760, 6900, 255), QStringLiteral("Bsp.: index.html oder home.html"));
    inetText1 = bau.feld("inetText1", Twips(120, 3015, 5100, 315), QString());
    // The name can be changed only through Command1_Click. With click focus the field can still be
    // selected and copied with the mouse, but Tab skips it, which is why it is also missing from
    // the tab order below.
    inetText1->setReadOnly(true);
    inetText1->setFocusPolicy(Qt::ClickFocus);
    {
        QPalette p = inetText1->palette();
        p.setColor(QPalette::Base, QColor(224, 224, 224));
        inetText1->setPalette(p);
    }
    Command1 = bau.knopf("Command1", QStringLiteral("&Durchsuchen"), Twips(5340, 2985, 1680, 375));
    Command1->setToolTip(QStringLiteral("Durchsuchen der lokalen Laufwerke nach einer bereits vorhandenen Datei, "
                                        "bzw.Vergabe eines neuen Namens."));
    Label5 = bau.label("Label5", QStringLiteral("Anfangsdatum:"), Twips(120, 3480, 3300, 255),
                       QStringLiteral("Das Anfangsdatum der Belegungsdaten die Sie im Internet veröffentlichen "
                                      "möchten."));
    Label6 = bau.label("Label6", QStringLiteral("Enddatum:"), Twips(3720, 3480, 3300, 255),
                       QStringLiteral("Das Enddatum der Belegungsdaten die Sie im Internet veröffentlichen möchten."));
    inetText7 = bau.feld("inetText7", Twips(120, 3735, 3300, 315),
                         QStringLiteral("Das Anfangsdatum der Belegungsdaten, die Sie im Internet veröffentlichen "
                                        "möchten."));
    inetText8 = bau.feld("inetText8", Twips(3720, 3735, 3300, 315),
                         QStringLiteral("Das Enddatum der Belegungsdaten, die Sie im Internet veröffentlichen "
                                        "möchten."));
    inetLabel1_1 = bau.label("inetLabel1_1", QStringLiteral("Anzahl der anzuzeigenden Zimmer:"),
                             Twips(120, 4140, 6900, 255), QString());
    txtWievielZimmer = bau.feld("txtWievielZimmer", Twips(120, 4395, 1200, 315),
                                QStringLiteral("Wenn Sie weniger Zimmer darstellen möchten als sie verwalten, fallen "
                                               "die letzten Zimmer weg."));
    OKButton = bau.knopf("OKButton", QStringLiteral("&OK"), Twips(120, 4980, 900, 375));
    OKButton->setDefault(true);
    Command2 = bau.knopf("Command2", QStringLiteral("&Weitere Einstellungen"), Twips(1110, 4980, 2160, 375));
    HilfeButton = bau.knopf("HilfeButton", QStringLiteral("&Hilfe"), Twips(3360, 4980, 900, 375));
    cmdErsteSchritte = bau.knopf("cmdErsteSchritte", QStringLiteral("&Erste Schritte"), Twips(4350, 4980, 1500, 375));
    CancelButton = bau.knopf("CancelButton", QStringLiteral("&Abbrechen"), Twips(5940, 4980, 1080, 375));

    // The order in which Tab visits the widgets. The loop links each entry to the one before it,
    // starting at index 1 because the first has no predecessor: inetText2 to inetText3, inetText3
    // to inetText4 and so on. A new input field has to be added here at its place, or its position
    // in the chain depends on when it was created.
    QWidget* reihe[] = {inetText2, inetText3, inetText4, inetOption1, inetOption2, inetText5, Command1,
                        inetText7, inetText8, txtWievielZimmer, OKButton, Command2, HilfeButton,
                        cmdErsteSchritte, CancelButton};
    for (size_t i = 1; i < std::size(reihe); ++i)
        setTabOrder(reihe[i - 1], reihe[i]);

    connect(Command1, &QPushButton::clicked, this, &inetEinstellungen::Command1_Click);
    connect(OKButton, &QPushButton::clicked, this, &inetEinstellungen::OKButton_Click);
    connect(CancelButton, &QPushButton::clicked, this, &inetEinstellungen::CancelButton_Click);
    connect(Command2, &QPushButton::clicked, this, &inetEinstellungen::Command2_Click);
    connect(HilfeButton, &QPushButton::clicked, this, &inetEinstellungen::HilfeButton_Click);
    connect(cmdErsteSchritte, &QPushButton::clicked, this, &inetEinstellungen::cmdErsteSchritte_Click);
    // textChanged also fires for setText in code, not just for typing. The handler must therefore
    // cope with being called by its own correction and by Form_Load.
    connect(txtWievielZimmer, &QLineEdit::textChanged, this, &inetEinstellungen::txtWievielZimmer_Change);

    // Without a parent there is no position to start from, and the dialog is not moved. Otherwise
    // it opens 500 twips to the right of the main window at the same height.
    if (hauptfenster)
        move(hauptfenster->pos() + QPoint(twipsToPixelsX(500), 0));
    Form_Load();
}

// Only reads Inet(). An exception while filling is reported, and the fields not yet reached keep
// the content they had.
void inetEinstellungen::Form_Load()
{
    const Webkurierzustand& I = Inet();
    try {
        // Both an empty string and kDefault count as not set. The replacement is a parameter
        // because the password passes an empty one: a visible sentence would be hidden behind the
        // password dots and then be taken for a password by OKButton_Click.
        const auto oderPlatzhalter = [](const QString& wert, const QString& platzhalter) {
            return wert.isEmpty() || wert == kDefault ? platzhalter : wert;
        };
        inetText1->setText(oderPlatzhalter(I.InetLokaleDatei, DateiPlatzhalter()));
        inetText2->setText(oderPlatzhalter(I.InetFtpServer, Platzhalter()));
        inetText3->setText(oderPlatzhalter(I.InetUsername, Platzhalter()));
        inetText5->setText(oderPlatzhalter(I.InetZielverzeichnis, Platzhalter()));
        inetText4->setText(oderPlatzhalter(I.InetFtpPasswort, QString()));
        // An invalid date and the date of NichtGesetztDatum() both show the placeholder, so that
        // OKButton_Click demands an entry instead of saving a date nobody chose.
        const auto datum = [](const QDate& d) {
            return !d.isValid() || d == NichtGesetztDatum() ? Platzhalter() : Kurzdatum(d);
        };
        inetText7->setText(datum(I.InetAnfangsdatum));
        inetText8->setText(datum(I.InetEnddatum));
        // Both buttons are set explicitly, so exactly one is on after loading, whatever the stored
        // value is.
        inetOption1->setChecked(I.InetSavepasswd);
        inetOption2->setChecked(!I.InetSavepasswd);
        // Setting the text runs the rooms check.
        txtWievielZimmer->setText(I.InetZimmerdarstellen > 0 ? QString::number(I.InetZimmerdarstellen)
                                                             : Zahltext(I.RaeumeVeroeffentlicht));
        inetText1->setToolTip(I.SingleOrdner + I.InetLokaleDatei);
    } catch (const std::exception& e) {
        MsgBox(FehlerBeschreibung(e));
    }
}

// Handles events of line edits; the cast yields null for other objects, which go straight to the
// base class. Returning true swallows an event. That happens only for refused characters in the
// date fields, so focus events still reach the widget after the checks here.
bool inetEinstellungen::eventFilter(QObject* o, QEvent* e)
{
    auto* f = qobject_cast<QLineEdit*>(o);
    if (!f)
        return QDialog::eventFilter(o, e);
    switch (e->type()) {
    case QEvent::FocusIn:
        // After the click that gave the focus has placed the caret.
        QTimer::singleShot(0, f, [f] { f->selectAll(); });
        break;
    case QEvent::FocusOut: {
        // Opening a context menu or switching to another window also takes the focus away, but the
        // user has not finished with the field. Checking then would bring up a message in the
        // middle of an entry, for example while looking up a date in another program.
        const Qt::FocusReason grund = static_cast<QFocusEvent*>(e)->reason();
        if (grund == Qt::PopupFocusReason || grund == Qt::ActiveWindowFocusReason)
            break;
        if (f == inetText7)
            inetText7_LostFocus();
        else if (f == inetText8)
            inetText8_LostFocus();
        else if (f == txtWievielZimmer)
            txtWievielZimmer_LostFocus();
        break;
    }
    case QEvent::KeyPress:
        if (f == inetText7 || f == inetText8) {
            const auto* k = static_cast<QKeyEvent*>(e);
            const QString t = k->text();
            // Digits, the point and backspace pass; other characters are
            // dropped. Keys without a character (arrows, Delete) pass.
            if (!t.isEmpty() && k->key() != Qt::Key_Backspace && !(k->modifiers() & Qt::ControlModifier)) {
                // QChar::isDigit also accepts the digits of other scripts, so the limit of 128
                // narrows it to 0 to 9. One refused character drops the whole key event.
                for (const QChar c : t)
                    if (!(c.isDigit() && c.unicode() < 128) && c != u'.')
                        return true;
            }
        }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(o, e);
}

void inetEinstellungen::Command1_Click()
{
    // An existing page or a new name: a new house has no page yet. The page
    // is written later, so choosing a file here overwrites nothing.
    FileDialogRequest r;
    r.filter = QStringLiteral("HTML (*.html;*.htm)|*.html;*.htm");
    r.folder = programFolder() + QStringLiteral("/single");
    r.overwritePrompt = false;
    // No path means the dialog gave no file; the name in the field and in Inet() then stays as it
    // is.
    const std::optional<QString> pfad = FileSaveDialog(r);
    if (!pfad)
        return;
    // Only the last part of the path is kept: choosing /home/test/index.html stores "index.html".
    // The folder picked in the dialog has no effect, as the page's folder is SingleOrdner.
    const QString name = QFileInfo(*pfad).fileName();
    if (name.isEmpty())
        return;
    Webkurierzustand& I = Inet();
    I.InetLokaleDatei = name;
    inetText1->setText(name);
    // Folder and name are joined without adding a separator, so SingleOrdner has to end in '/' for
    // the tooltip to show a proper path.
    inetText1->setToolTip(I.SingleOrdner + name);
}

// Shared by both date fields. A valid date passes silently. Otherwise Cancel fills in today plus
// vorgabeTage, and OK empties the field and returns to it. With vorgabeTage -5 and today
// 10.03.2024, Cancel writes 05.03.2024.
void inetEinstellungen::DatumVerlassen(QLineEdit* feld, int vorgabeTage)
{
    QString text = feld->text();
    if (DatumPruefen(text))
        return;
    if (MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgButtons::OKCancel | MsgIcon::Exclamation)
        == MsgResult::Cancel) {
        feld->setText(Kurzdatum(Heute().addDays(vorgabeTage)));
    } else {
        feld->clear();
        // This runs while the focus is still moving to another widget, which may take it after the
        // direct setFocus below. The queued call repeats the request once the current event is
        // done.
        QTimer::singleShot(0, feld, [feld] { feld->setFocus(); });
        feld->setFocus();
    }
}

void inetEinstellungen::inetText7_LostFocus()
{
    // The suggested range starts five days before today and, with the 30 in inetText8_LostFocus,
    // ends thirty days after it.
    DatumVerlassen(inetText7, -5);
}

void inetEinstellungen::inetText8_LostFocus()
{
    DatumVerlassen(inetText8, 30);
}

// Runs on every change of the text. The setText at the end triggers it once more, but then the
// value equals the limit and the comparison is false, so it stops. With 12 rooms managed, typing
// 20 shows the message, writes 12, and the second pass finds 12 > 12 false. Comparing with >=
// would never end.
void inetEinstellungen::txtWievielZimmer_Change()
{
    const int verwaltet = Inet().RaeumeVerwaltet;
    if (Val(txtWievielZimmer->text()) > verwaltet) {
        MsgBox(QStringLiteral("Es werden lediglich %1 Räume verwaltet. Bitte wählen Sie einen kleineren Wert.")
                   .arg(verwaltet),
               MsgButtons::OK | MsgIcon::Exclamation, QStringLiteral("Einrichten der Zimmeranzahl"));
        txtWievielZimmer->setText(QString::number(verwaltet));
    }
}

void inetEinstellungen::txtWievielZimmer_LostFocus()
{
    // An emptied field shows every room again; anything typed stays as it
    // is for OK to check ("0" is refused there, not replaced).
    if (txtWievielZimmer->text().trimmed().isEmpty())
        txtWievielZimmer->setText(QString::number(Inet().RaeumeVerwaltet));
}

// Each failed check shows its message and returns with the dialog still open and nothing stored.
// The checks come before the first write, so a refused entry leaves the secret store, the settings
// row and Inet() untouched.
void inetEinstellungen::OKButton_Click()
{
    Webkurierzustand& I = Inet();
    const auto leer = [](const QLineEdit* f, const QString& platzhalter) {
        return f->text().isEmpty() || f->text() == platzhalter;
    };
    // The two folders are not fields of this dialog but are saved with it, so they must be set as
    // well. The password is left out on purpose, and the number of rooms has its own check further
    // down.
    if (I.FramedOrdner.isEmpty() || I.FramedOrdner == kDefault || I.SingleOrdner.isEmpty()
        || I.SingleOrdner == kDefault || leer(inetText1, DateiPlatzhalter()) || leer(inetText2, Platzhalter())
        || leer(inetText3, Platzhalter()) || leer(inetText5, Platzhalter()) || leer(inetText7, Platzhalter())
        || leer(inetText8, Platzhalter())) {
        MsgBox(QStringLiteral("Sie müssen in allen Feldern Einträge machen. Nur das Passwort Feld darf frei bleiben. "
                              "Ansonsten wählen Sie bitte Abbrechen. "));
        return;
    }
    // What reaches the server and the file names must be plain text.
    const struct {
        QLineEdit* feld;
        const char* name;
    } texte[] = {{inetText2, "FTP Server"},
                 {inetText3, "Username"},
                 {inetText5, "Zielpfad auf dem FTP Server"},
                 {inetText1, "Dateiname der Ausgabeseite"}};
    // Stops at the first field with a control character and puts the focus there, so the user
    // corrects one field at a time.
    for (const auto& t : texte) {
        if (HatSteuerzeichen(t.feld->text())) {
            MsgBox(QStringLiteral("Das Feld \"%1\" darf keine Steuerzeichen (z.B. Zeilenumbrüche oder Tabulatoren) "
                                  "enthalten.")
                       .arg(QLatin1String(t.name)),
                   MsgButtons::OK | MsgIcon::Exclamation);
            t.feld->setFocus();
            return;
        }
    }
    if (!ServerGueltig(inetText2->text())) {
        MsgBox(QStringLiteral("Bitte geben Sie als FTP Server einen Rechnernamen oder eine IP-Adresse an, wahlweise "
                              "mit \":Port\" (Bsp.: ftp.beispiel-pension.de oder ftp.beispiel-pension.de:21)."),
               MsgButtons::OK | MsgIcon::Exclamation);
        inetText2->setFocus();
        return;
    }
    // The change handler only catches numbers above the limit. This check covers what it lets
    // through, such as "0", and yields the number used for saving.
    const std::optional<int> zimmer = ZimmerzahlLesen(txtWievielZimmer->text(), I.RaeumeVerwaltet);
    if (!zimmer) {
        MsgBox(QStringLiteral("Bitte geben Sie als Anzahl der anzuzeigenden Zimmer eine ganze Zahl von 1 bis %1 "
                              "ein.")
                   .arg(I.RaeumeVerwaltet),
               MsgButtons::OK | MsgIcon::Exclamation);
        txtWievielZimmer->setFocus();
        return;
    }
    QString anfangText = inetText7->text(), endeText = inetText8->text();
    // The texts are local copies, so the fields keep what was typed. If the first date fails, the
    // focus goes to inetText7; if only the second fails, it goes to inetText8.
    if (!DatumPruefen(anfangText) || !DatumPruefen(endeText)) {
        MsgBox(QStringLiteral("Bitte überprüfen Sie das Datum"), MsgButtons::OK | MsgIcon::Exclamation);
        (DatumPruefen(anfangText) ? inetText8 : inetText7)->setFocus();
        return;
    }

    // The password: kept in the desktop's secret store, never in the row.
    const QString passwort = inetText4->text();
    const bool ja = inetOption1->isChecked() && !inetOption2->isChecked();
    Verbindungswerte w;
    w.FtpServer = inetText2->text();
    w.LokaleDatei = inetText1->text();
    w.Zielverzeichnis = inetText5->text();
    w.Anfangsdatum = DatumLesen(anfangText);
    w.Enddatum = DatumLesen(endeText);
    w.username = inetText3->text();
    w.baseframedir = I.FramedOrdner;
    w.basesingledir = I.SingleOrdner;
    w.zimmerdarstellen = QString::number(*zimmer);
    // Set only when the user wanted the password stored and the store did not take it. It steers
    // the saved flag, the removal and the message below.
    bool nichtAbgelegt = false;
    // savepasswd has three states. Without a password it stays nullopt, which is neither yes nor
    // no, so an empty field does not delete a password stored earlier.
    if (passwort.isEmpty() || passwort == kDefault) {
        w.savepasswd = std::nullopt;
    } else if (ja) {
        // The write has to come before VerbindungSpeichern, because its result decides whether the
        // row may say that a password is stored.
        nichtAbgelegt = secretStore().write(PasswortSchluessel(), passwort) != SecretResult::Ok;
        w.savepasswd = !nichtAbgelegt;
    } else {
        w.savepasswd = false;
    }
    // If saving throws, the error is reported and the method ends before Inet() is changed, so the
    // program goes on with its previous values and the dialog stays open for another try.
    try {
        VerbindungSpeichern(w);
    } catch (const std::exception& e) {
        FehlerMelden(e);
        return;
    }
    // A nullopt compared with false gives false, so this is reached only when a password was typed
    // and "Nein" chosen. After a failed write the flag is false too, but there is nothing new to
    // remove. Coming after the save, the removal does not happen when saving failed.
    if (w.savepasswd == false && !nichtAbgelegt)
        secretStore().remove(PasswortSchluessel());
    if (nichtAbgelegt)
        MsgBox(QStringLiteral("Das Passwort kann nicht gespeichert werden, da kein Passwortspeicher (Schlüsselbund) "
                              "des Desktops erreichbar ist. Es wird nur verwendet, bis Webkurier beendet wird."),
               MsgButtons::OK | MsgIcon::Exclamation);

    // From here on the running program uses the new values. InetEinstellungenVollstaendig() takes
    // no arguments, so it must be called after these assignments to see them.
    I.InetAnfangsdatum = w.Anfangsdatum;
    I.InetEnddatum = w.Enddatum;
    I.InetFtpServer = w.FtpServer;
    I.InetLokaleDatei = w.LokaleDatei;
    I.InetZielverzeichnis = w.Zielverzeichnis;
    I.InetUsername = w.username;
    I.InetZimmerdarstellen = *zimmer;
    // Taken over even when it was not stored, so uploads in this run of the program can use it.
    I.InetFtpPasswort = passwort;
    I.InetSavepasswd = ja && !nichtAbgelegt;
    InetEinstellungenVollstaendig();
    accept();
}

// The typed texts are simply dropped, since OKButton_Click is the place that saves them.
void inetEinstellungen::CancelButton_Click()
{
    reject();
}

void inetEinstellungen::Command2_Click()
{
    try {
        inetWeitereEinstellungen dialog(this);
        // The cast gives null when the dialog was opened from a widget other than Form1. The
        // further settings then still open, just without being registered there.
        if (auto* f = qobject_cast<Form1*>(m_hauptfenster))
            f->DialogMerken(&dialog);
        ShowModal(dialog);
    } catch (const std::exception& e) {
        FehlerMelden(e);
    }
}

void inetEinstellungen::HilfeButton_Click()
{
    WebkurierSeiteZeigen(QStringLiteral("webkurier-hilfe.html"));
}

void inetEinstellungen::cmdErsteSchritte_Click()
{
    WebkurierSeiteZeigen(QStringLiteral("index.html"));
}

} // namespace kv
