#pragma once
// The schema operations of the update tool: add a field, rename a field,
// re-type a field keeping its values, make a key drawn by the engine, create
// a table with its key field and link it, create an index, and the data
// copies that follow some of these changes. Each operation tests first
// whether its change is in place, so a step list built from them runs any
// number of times; each writes its lines into the progress log, shows its
// own failures and collects them in ErfolgLos.
//
// Every operation opens its file through the workspace (one connection per
// file for the whole run) and holds no transaction when it returns.
#include "platform/db/Database.h"

#include <QString>
#include <functional>

namespace kv::tabwandel {

// The engine's field type codes the step lists pass.
namespace typ {
inline constexpr int JaNein = 1;
inline constexpr int Integer = 3;
inline constexpr int Long = 4;
inline constexpr int Double = 7;
inline constexpr int Datum = 8;
inline constexpr int Text = 10;
inline constexpr int Memo = 12;
} // namespace typ

// The engine's default size of a text field made without a size.
inline constexpr int kStandardTextgroesse = 50;

class clsTabFelder {
public:
    // True once an operation failed in a way it reports; the run reads it
    // at its end and sets it back.
    bool ErfolgLos = false;

    // Adds a field unless one of that name (letter case ignored) is there.
    // Text (10) and Memo (12) take the size and the zero-length rule; other
    // types neither. vorgabe: the new field's default value, if any. Always
    // true; a failure is logged, shown and flagged.
    bool Anfuegen(const QString& strdb, const QString& strWelcheTab, const QString& strFeldName, int intTyp,
                  int intFeldgroesse, bool BoolLeereZeichenf, const QString& strPasswort,
                  const QVariant& vorgabe = QVariant());

    // Makes the field a key drawn by the engine (AutoIncrement) unless it is
    // one; logs "wurde geändert." in both cases. A missing field is logged
    // and is no failure. False after a failure.
    bool GetUniqueAendern(const QString& strdb, const QString& strWelcheTab, const QString& strFeldName,
                          const QString& strPasswort);

    // Renames a field. When the target exists or the source does not, the
    // rename counts as done ("wurde bereits geändert.") and the result is
    // false; true only when this call changed the name.
    bool FeldNameAendern(const QString& strdb, const QString& strWelcheTab, const QString& strFeldNameQuelle,
                         const QString& strFeldNameZiel, const QString& strPasswort);

    // Gives a field a new type and size and keeps its values, when its
    // current size differs from Groesse_Neu: in one transaction the field
    // gets the temporary name, is made anew under its name (no empty text)
    // and takes the values of the temporary field that are not Null (an
    // empty text becomes Null); the field's indexes move to the new field.
    // The temporary field stays. Always false.
    bool FeldGroesseAendern(const QString& strdb, const QString& strWelcheTab, const QString& strFeldName,
                            int Groesse_Alt, int Groesse_Neu, const QString& strPasswort,
                            const QString& strFeldName_Temp, int Feldtyp);

    // The engine's size of a field (Text its length, Yes/No 1, Integer 2,
    // Long 4, Double and Date 8, Memo 0); 0 when the table has no such
    // field. Failures go to the caller.
    qint32 FeldGroeeseErmitteln(const QString& sTabelle, const QString& strNeuerName, const QString& strdb,
                                const QString& strPasswort);

    // Creates a table with its first field unless it is there (Autowert:
    // the field is a key drawn by the engine), then links it into the link
    // database, unless strdb is the sample database. Failures go to the
    // caller. Always true.
    bool NeueTabelle(const QString& strdb, const QString& strWelcheTab, const QString& strPasswort, int intTyp,
                     const QString& strFeldName, bool Autowert);

    // Links a table of strZentPfad into the instance's link database (role
    // by file: the central or the main database). An existing link stays as
    // it is. Failures of opening the link database go to the caller.
    void ConnectX(const QString& Tabname, bool Neu, const QString& strZentPfad);

    // Creates an index. An index of that name is "war schon vorhanden.";
    // any other failure, duplicate values included, is reported and
    // flagged.
    void CreateIndexX(const QString& strdb, const QString& Tabname, const QString& Indexname,
                      const QString& Indexfeld1, const QString& Indexfeld2, const QString& strPasswort,
                      bool Primaer, bool BUniQUE);

    // Every document record that is no invoice gets its number as its
    // confirmation counter. Failures go to the caller.
    void BestaetigungsNummernErgaenzen(const QString& strdb);

    // The remark of the items into the Memo field (central database).
    // A failure is shown only.
    void DatenKopieren();
    // The remark of the article templates into the Memo field, and every
    // template without IDArtKategorie the smallest number from 1 up that no
    // other one has (central database). A failure is shown only.
    void DatenKopieren1();

    // A text field becomes a Memo field of its name, as one unit: the text
    // field is renamed to strFeldNameZiel (it stays), the Memo field is
    // added and takes every row's text (nummerieren: and templates without
    // IDArtKategorie get numbers as DatenKopieren1 gives them). When the
    // target name is there or the source is not, the change counts as done
    // and false is returned; a failure takes the whole unit back, is
    // logged, shown and flagged. True when this call made the change.
    bool FeldInMemoUmwandeln(const QString& strdb, const QString& strWelcheTab, const QString& strFeldNameQuelle,
                             const QString& strFeldNameZiel, bool nummerieren);

    // Called inside the transaction of FeldGroesseAendern after its rename
    // and after its new field ("umbenannt", "angelegt"): tests stop a
    // process there.
    static std::function<void(const char*)>& Haken();

private:
    db::Database& oeffnen(const QString& strdb, const QString& strPasswort);
    void pfadzeile(const QString& strdb);
    void fehlerzeilen(const QString& zweite);
    // A change of the field that failed (called in a handler): the error
    // shown, then its log lines; flagged, and the file let go.
    void aenderungMisslungen(const QString& strFeldName);
    void FeldGroesseAendernWerk(db::Database& db, const QString& strWelcheTab, const QString& strFeldName,
                                int Groesse_Neu, const QString& strFeldName_Temp, int Feldtyp);

    db::DatabasePtr DBAktuell;
};

// The sample database test of NeueTabelle: the file of PfadBeispiel, or a
// file whose name (letter case ignored) holds "beispiel.mdb" after its first
// character.
bool IstBeispieldatenbank(const QString& strdb);

} // namespace kv::tabwandel
