#include "common/Startumgebung.h"

#include "common/Programm.h"

#include <QDir>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QSettings>
#include <QStandardPaths>

namespace kv {

namespace {
QSettings& speicher()
{
    static QSettings s(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("Quovis"),
                       QStringLiteral("Quovis"));
    return s;
}
} // namespace

QString StartupWert(const QString& Name)
{
    return speicher().value(QStringLiteral("Startup/") + Name).toString();
}

void StartupSpeichern(const QString& Name, const QString& Wert)
{
    speicher().setValue(QStringLiteral("Startup/") + Name, Wert);
    speicher().sync();
}

void StartupLoeschen(const QString& Name)
{
    speicher().remove(QStringLiteral("Startup/") + Name);
    speicher().sync();
}

QString Datenbankkennwort()
{
    QString pw = StartupWert(QStringLiteral("Datenbankkennwort"));
    if (pw.isEmpty()) {
        pw = QStringLiteral("q4m7x2k9");
        StartupSpeichern(QStringLiteral("Datenbankkennwort"), pw);
    }
    return pw;
}

QString Programmordner()
{
    QString p = qEnvironmentVariable("KALVORA_HOME");
    if (p.isEmpty())
        p = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/kalvora");
    QDir().mkpath(p);
    return p;
}

QString ImProgrammordner(const QString& Dateiname)
{
    return Programmordner() + QLatin1Char('/') + Dateiname;
}

void Fehlermeldung(const QString& Beschreibung)
{
    QMessageBox::information(nullptr, Prog().Programmtitel, Beschreibung);
}

void Fehlermeldung(const std::exception& Fehler)
{
    if (auto* e = dynamic_cast<const db::DbError*>(&Fehler))
        Fehlermeldung(e->description());
    else
        Fehlermeldung(QString::fromLocal8Bit(Fehler.what()));
}

void Hinweis(const QString& Text, Symbol Sym, bool MitTitel)
{
    QMessageBox box(Sym == Symbol::Ausrufezeichen ? QMessageBox::Warning
                    : Sym == Symbol::Frage        ? QMessageBox::Question
                    : Sym == Symbol::Information  ? QMessageBox::Information
                                                  : QMessageBox::NoIcon,
                    MitTitel ? Prog().Programmtitel : QStringLiteral("Kalvora"), Text);
    box.exec();
}

bool FrageOkAbbrechen(const QString& Text)
{
    QMessageBox box(QMessageBox::Question, Prog().Programmtitel, Text,
                    QMessageBox::Ok | QMessageBox::Cancel);
    box.setDefaultButton(QMessageBox::Ok);
    return box.exec() == QMessageBox::Ok;
}

QString Eingabe(const QString& Aufforderung, const QString& Titel, const QString& Vorschlag)
{
    return QInputDialog::getText(nullptr, Titel, Aufforderung, QLineEdit::Normal, Vorschlag);
}

QString DateiOeffnen(const QString& Filter, const QString& Dateiname, const QString& Startordner)
{
    return QFileDialog::getOpenFileName(nullptr, QString(), Startordner + QLatin1Char('/') + Dateiname,
                                        Filter);
}

QString DateiSpeichern(const QString& Filter, const QString& Dateiname, const QString& Startordner)
{
    return QFileDialog::getSaveFileName(nullptr, QString(), Startordner + QLatin1Char('/') + Dateiname,
                                        Filter);
}

void DialogModalZeigen(QDialog& Dialog)
{
    Dialog.exec();
}

} // namespace kv
