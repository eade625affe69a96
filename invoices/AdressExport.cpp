#include "invoices/clsADresse.h"

#include "addresses/Anrede.h"
#include "common/Programm.h"
#include "platform/Messages.h"
#include "platform/db/Database.h"
#include "platform/word/MergeData.h"

#include <algorithm>

namespace kv {

QString clsADresse::Adress_Export(qint32 IDAdress, QString& sPfad)
{
    if (IDAdress == 0)
        return QString();
    // The folder part: everything up to and including the last separator,
    // '/' or a backslash (paths set up on Windows keep their backslashes).
    const qsizetype schnitt = std::max(sPfad.lastIndexOf(u'/'), sPfad.lastIndexOf(u'\\'));
    const QString ordner = schnitt < 0 ? QString() : sPfad.left(schnitt + 1);
    sPfad = ordner + QStringLiteral("adresse.doc");
    // A bare file name names no folder: nothing is written into whatever the
    // current folder happens to be.
    if (ordner.isEmpty())
        return QString();
    db::Recordset r = Arbeitsdatenbank().openRecordset(
        QStringLiteral("SELECT LastName, FirstName, Phone, [Tele-Fax], Address, PostalCode, City, Country, "
                       "BemerkAdr, EMAIL, ") + AnredeAusdruck() + QStringLiteral(", CompanyName FROM Address WHERE ID = ?"),
        {IDAdress});
    if (r.eof())
        return QString();
    QStringList werte;
    for (int i = 0; i < 12; ++i)
        werte.append(i == 8 ? mergeQuoted(r.field(i).toString()) : mergeValue(r.field(i).toString()));
    const QString text = mergeLines(
        {QStringLiteral("Name;Vorname;Telefon;Fax;Strasse;PLZ;Ort;Land;Bemerkungen;Email;Anrede;Firma"), werte.join(u';')});
    QString fehler;
    // This system separates folders by '/' only.
    if (!writeMergeDataFile(QString(sPfad).replace(u'\\', u'/'), text, &fehler)) {
        MsgBox(fehler, MsgIcon::Information, Prog().Programmtitel);
        return QString();
    }
    return ordner;
}

} // namespace kv
