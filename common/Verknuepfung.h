#pragma once
// Table links of the link database (the database file of the program folder
// named DBNameLokal) and the lookup of database paths in the settings store.
//
// Every table of the central and the main database is reached through one
// link in the link database. A link remembers its role (central, main, or
// instance 0's central for Address) and the path of its source file; the
// database password never goes into a link: the layer opens the linked
// files with the password of the settings store.
#include "platform/db/Database.h"

#include <QString>
#include <array>
#include <optional>

namespace kv {

// Link probe: a join of tblBelegung (central) and tbZimmernummern (main)
// through the link database. False on any failure, without a message.
bool VerknuepfungenPruefen();

// Points every link of the link database at the given main and central
// database files, by the role each link carries (an empty path leaves its
// links as they are). Failures are shown.
void AlleTabellenVerknuepfen(const QString& Hauptpfad, const QString& Zentralpfad);

// The links as AlleTabellenVerknuepfen sets them, from the links given.
QList<db::LinkInfo> VerknuepfungenFuer(QList<db::LinkInfo> Links, const QString& Hauptpfad,
                                      const QString& Zentralpfad);

// What AlleTabellenVerknuepfen does, quietly and only where it changes a
// link: the files are attached (opened once) through the link database,
// where the probes then find them. Returns the links as they were, to set
// them back when a file is refused; none when nothing changed or the link
// database could not be opened or written (the links are then as they were).
std::optional<QList<db::LinkInfo>> VerknuepfungenUmlegen(const QString& Hauptpfad, const QString& Zentralpfad);
// Sets the links back exactly to a list VerknuepfungenUmlegen returned.
// Failures are shown.
void VerknuepfungenZuruecksetzen(const QList<db::LinkInfo>& Links);

// Creates (NeueVerknuepfung) or refreshes one link to Quellpfad. An empty
// source path changes nothing. Address of an instance that takes its
// addresses from instance 0 goes to instance 0's central file.
// Rolle: the file the link belongs to. Without it a refreshed link keeps its
// stored role, and a new link is central when Quellpfad is the central
// database path stored for this instance, else main.
void TabelleVerknuepfen(const QString& Tabelle, bool NeueVerknuepfung, const QString& Quellpfad,
                        std::optional<db::LinkRole> Rolle = std::nullopt);

// The two halves of TabelleVerknuepfen: a new link, and a new path for every
// link named exactly Quelltabelle. Failures are shown; nothing is thrown.
void VerknuepfungAnlegen(db::Database& Datenbank, const QString& Tabelle, const QString& Quellpfad,
                         db::LinkRole Rolle);
void VerknuepfungErneuern(db::Database& Datenbank, const QString& Quelltabelle, const QString& Quellpfad,
                          db::LinkRole Rolle);

// True when the link database has a table or link named exactly Tabelle
// (letter case counts). Sets PfadLokalDB to the link database's path. A
// missing link database asks for the database paths.
bool TabelleVorhanden(const QString& Tabelle);

// Path of the link database of this instance in the program folder.
QString LokalDBPfad();

// Path of the sample database: the one stored for this instance in the
// settings store, else the sample database of the program folder (a fresh
// install stores none). Every reader of the sample path goes through here.
QString BeispielDBPfad();

// Paths stored in the settings store ("Startup" of application Quovis).
// Callers set WelcherPfad to a value name of this instance first; the sample
// path's name gives BeispielDBPfad().
class clsPfade {
public:
    QString DBPfad() const;

    // Loads the ten entries of the further-documents menus: names from the
    // settings row 'Menünamen' ("Dokument 1" to "Dokument 5", twice, when
    // missing), export flags from 'Menü_Export' ("Nein" when missing) and the
    // file paths from the settings store under the instance number,
    // "strpfad" and the entry ("0strpfad1" to "0strpfad10" for the main
    // instance, which falls back to an older "strpfad<k>" when its own value
    // is empty), so that each instance keeps its own files.
    void Pfadfinden();
    // Stores entry intWelcher (1 to 10; other numbers are refused with
    // std::out_of_range): its menu name and export flag in the settings rows
    // 'Menünamen' and 'Menü_Export' (field F<intWelcher>, rows created when
    // missing, both in one transaction), its file path in the settings store
    // ("<instance>strpfad<intWelcher>"); then reloads all ten entries (Pfadfinden).
    void Pfadsetzen(int intWelcher, const QString& strName, const QString& strPfad,
                    const QString& strExport);

    QString WelcherPfad;
    // Entries 1 to 10 of the further-documents menus (index 0 unused).
    std::array<QString, 11> Menuenamen;
    std::array<QString, 11> MenueExport;
    std::array<QString, 11> Dokumentpfade;
};

// The program-wide instance.
extern clsPfade PfadeGlobal;

} // namespace kv
