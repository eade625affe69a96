/*
 * Asks for a caption, stores it in two rows of tblParameter and builds a help text around one.
 * Field names become part of the SQL text, because a placeholder can stand only for a value; both
 * writing functions therefore pass them through Feldname, while the caption and the row name are
 * bound as parameters.
 */
#include "plan/Beschriftungen.h"

#include "common/Programm.h"
#include "platform/Messages.h"

#include <QRegularExpression>

namespace kv {

namespace {

// Field names come from this program only; still, a name is checked before
// it becomes part of a statement.
QString Feldname(const QString& feld)
{
    // Admits F1 to F28 in three ranges: 1 to 9, 10 to 19 and 20 to 28. F0, F07 and F29 are
    // refused.
    static const QRegularExpression gueltig(QStringLiteral("^F([1-9]|1[0-9]|2[0-8])$"));
    if (!gueltig.match(feld).hasMatch())
        throw db::DbError(db::ErrorKind::FieldMissing, QStringLiteral("Element in dieser Auflistung nicht gefunden."));
    return feld;
}

} // namespace

std::optional<QString> NeueBezeichnungErfragen()
{
    for (;;) {
        const QString antwort = InputBox(QStringLiteral("Bitte geben Sie die neue Bezeichnung ein."),
                                         Prog().Programmtitel, QString());
        if (antwort.contains(QLatin1Char(';'))) {
            MsgBox(QStringLiteral("Bitte verwenden Sie in der Bezeichnung kein Semikolon ';'."), MsgButtons::OK);
            continue;
        }
        if (antwort.contains(QLatin1Char('~'))) {
            MsgBox(QStringLiteral("Bitte verwenden Sie in der Bezeichnung keine Tilde '~'."), MsgButtons::OK);
            continue;
        }
        if (antwort.trimmed().isEmpty())
            return std::nullopt;
        return antwort;
    }
}

void BeschriftungSpeichern(const Beschriftungsfelder& Felder, const QString& Text)
{
    db::Database& d = Arbeitsdatenbank();
    // Both names are checked before the transaction starts, so a refused one throws before any
    // write.
    const QString feld = Feldname(QString::fromLatin1(Felder.Feld));
    const QString listenFeld = Feldname(QString::fromLatin1(Felder.ListenFeld));
    db::Transaction t(d);
    const QString satz = QStringLiteral("Beschriftungen");
    // A count of 0 changed rows means that the row is missing, and it is then inserted with this
    // one caption.
    if (d.execute(QStringLiteral("UPDATE tblParameter SET %1 = ? WHERE Satz = ?").arg(feld), {Text, satz}) == 0)
        d.execute(QStringLiteral("INSERT INTO tblParameter (Satz, %1) VALUES (?, ?)").arg(feld), {satz, Text});
    // Runs on the same database inside the transaction, so both captions are committed together.
    // An empty text is still stored above but leaves the list's caption as it was.
    SpaltenbeschriftungSetzen(d, Text, listenFeld);
    t.commit();
}

void SpaltenbeschriftungSetzen(db::Database& Datenbank, const QString& Text, const QString& Feld)
{
    if (Text.isEmpty())
        return;
    Datenbank.execute(QStringLiteral("UPDATE tblParameter SET %1 = ? WHERE Satz = ?").arg(Feldname(Feld)),
                      {Text, QStringLiteral("Spaltenbeschriftung")});
}

QString BelegungsartHilfetext(const QString& Rahmenbeschriftung)
{
    return QStringLiteral("Wählen Sie vor Anlegen einer neuen Reservierung '") + Rahmenbeschriftung
           + QStringLiteral("' aus.");
}

} // namespace kv
