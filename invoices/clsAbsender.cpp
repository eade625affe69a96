/*
 * Loads the letterhead texts for printed documents and the switch that decides whether they are
 * printed. The constructor reads the whole text block table once into a map and fills the fields
 * from it, so a later change of a block shows only in a new object. The switch comes from a
 * different database, opened just for that call.
 */
#include "invoices/clsAbsender.h"

#include "common/Einstellungswerte.h"
#include "common/Programm.h"
#include "platform/GermanFormat.h"
#include "platform/ProgramFolder.h"
#include "platform/Settings.h"
#include "platform/db/Database.h"

#include <QDir>
#include <QHash>

namespace kv {

clsAbsender::clsAbsender()
{
    db::Database& d = Arbeitsdatenbank();
    if (!TextbausteinZeile(d, QStringLiteral("Steuernummer")))
        d.execute(QStringLiteral("INSERT INTO tblTexte (Textbaustein, Inhalt) VALUES ('Steuernummer', '')"));

    // The blocks by name, letter case ignored; of two blocks with one name
    // the later one counts, as everywhere the text blocks are read.
    QHash<QString, QString> texte;
    for (db::Recordset r = d.openRecordset(QStringLiteral("SELECT Textbaustein, Inhalt FROM tblTexte ORDER BY ID"));
         !r.eof(); r.moveNext())
        texte.insert(r.field(0).toString().toLower(), r.field(1).toString());
    auto text = [&texte](const char* name) { return texte.value(QString::fromUtf8(name).toLower()); };

    Anrede = text("Absender1");
    Name = text("Absender2");
    Strasse = text("Absender3");
    Ort = text("Absender5");
    Grussformael = text("Grußformel");
    Brieftext = text("Brieftext");
    Betreff = text("Betreff");
    PLZ = text("PLZ");
    EMAIL = text("EMAIL");
    FAX = text("FAX");
    Internet = text("Internet");
    Telefon = text("Telefon");
    Bankverbindung = text("Bank");
    const double n = Val(text("DruckAnzahl"));
    // Text "3" gives 3 and "2.7" is cut to 2, while "0" gives 1 and "12" gives 2.
    Druckanzahl = n < 1 ? 1 : n > 10 ? 2 : int(n);
    const QString steuer = text("Steuernummer");
    // The label is added only to an existing number, so a house without one gets an empty field,
    // not a bare label.
    if (!steuer.isEmpty())
        StNummer = QStringLiteral("Steuernummer: ") + steuer;
}

bool MitAbsenderLesen()
{
    const QString pfad = QDir(programFolder()).filePath(Prog().DBNameBeispiel);
    db::DatabasePtr d = db::Workspace::instance().openDatabase(pfad, databasePassword());
    const auto z = ParameterZeile(*d, QStringLiteral("mitAdresse"));
    if (!z) {
        ParameterZeileSicherstellen(*d, QStringLiteral("mitAdresse"), {0});
        return true;
    }
    // The flag works in reverse: F1 0 gives true, 1 gives false. The row created above holds 0, so
    // later calls agree with the true returned there.
    return Val(z->field(QStringLiteral("F1")).toString()) == 0;
}

} // namespace kv
