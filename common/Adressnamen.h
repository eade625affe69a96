#pragma once
// The address chooser of the editors (guest and billing address): a combo
// box over the address list in name order that never holds the whole list.
// It shows a window of that order, read through the last-name index: the rows
// around the chosen address when one is set, the first rows of the list
// otherwise, and more rows above or below as the user scrolls or steps to an
// end of the window. Opening an editor therefore reads a few dozen names,
// however many addresses the file holds.
//
// Order: last name in the column's collation, then ID (the order of the
// index on LastName); addresses without a last name first, by ID.
//
// The bound value is the address ID (Qt::UserRole), as with a combo over a
// Schluesselmodell: BoundText/BoundTextSetzen work on both.
#include "common/Schluesselmodell.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <functional>
#include <optional>
#include <vector>

namespace kv {

// The reads of the window: a page before or after a position of the order.
// All through the working connection (Arbeitsdatenbank()); they throw
// db::DbError.
struct Adressnamenschluessel {
    bool ohneName = false;   // LastName is Null
    QString Name;
    qint32 ID = 0;
};
enum class Adresstext {
    Name,            // the last name only
    NameAnschrift    // column 1: "Name, Vorname, PLZ Ort"
};
// The second text of an address, "Name, Vorname, PLZ Ort".
QString Adresslangtext(const QString& Name, const QString& Vorname, const QString& PLZ, const QString& Ort);
// Up to Anzahl addresses after Nach (from the start of the order when none),
// in order.
std::vector<Schluesseleintrag> AdressnamenNach(const std::optional<Adressnamenschluessel>& Nach, int Anzahl,
                                               Adresstext Art);
// Up to Anzahl addresses before Vor, nearest first.
std::vector<Schluesseleintrag> AdressnamenVor(const Adressnamenschluessel& Vor, int Anzahl, Adresstext Art);
// The address of this ID, or none.
std::optional<Schluesseleintrag> AdressnameLesen(qint32 ID, Adresstext Art);
// The first address whose last name begins with Anfang (letter case
// ignored, accents kept, % and _ plain characters), in name order; 0 when
// none. Reads a range of the last-name index, never the whole list; Name
// receives the found last name.
qint32 AdresseMitNamensanfang(const QString& Anfang, QString* Name = nullptr);

// The window of the address list.
class Adressnamenmodell : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read at a time above or below the window.
    static constexpr int Seite = 60;

    explicit Adressnamenmodell(Adresstext Art = Adresstext::Name, QObject* parent = nullptr);

    // Row of a key in the window; -1 when the window does not hold it.
    int zeileVon(qint32 id) const;
    const Schluesseleintrag& eintrag(int zeile) const { return m_zeilen[std::size_t(zeile)]; }
    // The window around this address (read anew when it does not hold it
    // yet); its row, -1 when no address has the key (the window is kept).
    int zeigen(qint32 id);
    // The first rows of the list, when the window is empty.
    void anfangLaden();
    // Reads the window anew around the address of this key (or from the
    // start when it is gone): after the address program changed the list.
    void neuLaden(qint32 id);
    // More rows above the window; false at the start of the list.
    bool vorneNachladen();
    bool amAnfang() const { return m_amAnfang; }
    bool amEnde() const { return m_amEnde; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // More rows below the window (the view asks when scrolled to its end).
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    void fensterUm(const Schluesseleintrag& mitte);

    Adresstext m_art;
    std::vector<Schluesseleintrag> m_zeilen;
    bool m_amAnfang = false;
    bool m_amEnde = false;
};

// The combo over an Adressnamenmodell, editable and without Qt's completer
// (which would read the whole list; the editors type ahead through
// AdresseMitNamensanfang and adresseWaehlen): its list view reads more rows at
// either end as the user scrolls, arrow keys past an end of the window read
// the next rows, and the pop-up opens on the rows around the chosen address.
class Adressauswahl : public QComboBox {
    Q_OBJECT
public:
    explicit Adressauswahl(Adresstext Art, QWidget* parent = nullptr);

    Adressnamenmodell* modell() const { return m_modell; }
    // Chooses the address of this key (none for 0 or an unknown key) and
    // returns its row; the window moves to it without passing through "no
    // choice" on the way (currentIndexChanged fires once, as a plain
    // setCurrentIndex would).
    int adresseWaehlen(qint32 id);
    // Reads the window again (after changes to the addresses) and keeps the
    // chosen address when it still exists.
    void neuLaden();

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void vorneErweitern();
    void stillNeuLesen(const std::function<void()>& lesen);
    Adressnamenmodell* m_modell;
};

} // namespace kv
