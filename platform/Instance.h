#pragma once
// Instances: one installation can run independent instances, chosen by the
// leading number of the program file's name (Kalvora: 0, a link or copy named
// 1Kalvora: 1). An instance other than 0 forms every database file name and
// every settings value name from the instance-0 name by dropping its last
// letter and appending the instance number: Zentral.mdb -> Zentra1.mdb,
// value Pfad -> Pfa1. The five programs take all these names from here.
#include <QString>

namespace kv {

struct InstanceChoice {
    enum class Outcome {
        Ok,       // number holds the instance
        Refused,  // 3 or more: "Unzulässiger Dateiname"
        Overflow, // the number does not fit 16 bits
    };
    Outcome outcome = Outcome::Ok;
    int number = 0;
    QString message; // the text to show when not Ok
};

// The instance of a program started as argv0 (its file name, not the resolved
// executable): Val of the name (a final ".exe" dropped), rounded to the
// nearest whole number with halves to the even one, as a 16-bit number.
InstanceChoice instanceFromProgramName(const QString& argv0);

// Instance form of a name: unchanged for 0, else the name less its last
// letter followed by the decimal text of n (minus sign included).
QString instanceName(const QString& base, int n);
// The same for a file name, applied to the part before its last '.'.
QString instanceFileName(const QString& fileName, int n);
// Settings value that holds the address mode of instance n ("Instanz1").
QString instanceModeValueName(int n);

// Every database file name and settings value name of one instance.
struct InstanceNames {
    int instance = 0;
    QString DBNameZentral;          // Zentral.mdb
    QString DBNameBelegung;         // Kalvora.mdb
    QString DBNameBeispiel;         // Beispiel.mdb
    QString DBNameLokal;            // Lokal.mdb
    QString SchluesselZentral;      // Zentral
    QString SchluesselPfad;         // Pfad
    QString SchluesselBeispielPfad; // BeispielPfad
    QString SchluesselLokalDB;      // LokalDB; lokalD<n> for instance n
    QString SchluesselSicherung;    // Excel

    static InstanceNames forInstance(int n);
};

} // namespace kv
