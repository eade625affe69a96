#pragma once
// A read-only list of keyed entries (addresses, countries) for combo boxes:
// column 0 the short text, column 1 the long text, Qt::UserRole the key.
// Several combos share one model (the guest and the billing combo show the
// same 25,000 addresses), and the rows are handed over whole: no combo is
// filled entry by entry.
#include <QAbstractTableModel>
#include <QHash>
#include <QString>
#include <vector>

class QComboBox;

namespace kv {

// One entry of a keyed list (countries, addresses): key and shown texts.
struct Schluesseleintrag {
    qint32 ID = 0;
    QString Text;        // the text a combo shows first
    QString Langtext;    // a second text (the address line), may be empty
};

class Schluesselmodell : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit Schluesselmodell(QObject* parent = nullptr) : QAbstractTableModel(parent) {}

    // Replaces every row.
    void setzen(std::vector<Schluesseleintrag> eintraege);
    // Row of a key; -1 when no row has it (the first row of a key counts).
    int zeileVon(qint32 id) const { return m_zeilen.value(id, -1); }
    const Schluesseleintrag& eintrag(int zeile) const { return m_eintraege[std::size_t(zeile)]; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

private:
    std::vector<Schluesseleintrag> m_eintraege;
    QHash<qint32, int> m_zeilen;
};

// The bound value of a combo over a Schluesselmodell: the key of the chosen
// row as text, "" when none is chosen.
QString BoundText(const QComboBox& c);
// Chooses the row of this key (none when the text is empty or no row has it).
void BoundTextSetzen(QComboBox& c, const QString& id);

} // namespace kv
