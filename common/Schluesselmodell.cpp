/*
 * Keeps the entries in a vector and, beside it, a hash from key to row, so that a key is found
 * without a scan. setzen rebuilds both together inside one model reset. BoundText turns a combo's
 * current row into key text, and BoundTextSetzen goes the other way.
 */
#include "common/Schluesselmodell.h"

#include "common/Adressnamen.h"

#include <QComboBox>
#include <QLineEdit>

namespace kv {

void Schluesselmodell::setzen(std::vector<Schluesseleintrag> eintraege)
{
    beginResetModel();
    m_eintraege = std::move(eintraege);
    m_zeilen.clear();
    m_zeilen.reserve(qsizetype(m_eintraege.size()));
    // Runs backwards because insert replaces the value of an existing key: with key 7 in rows 2
    // and 5, row 2 is written last and wins.
    for (std::size_t i = m_eintraege.size(); i-- > 0;)
        m_zeilen.insert(m_eintraege[i].ID, int(i));
    endResetModel();
}

int Schluesselmodell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_eintraege.size());
}

int Schluesselmodell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant Schluesselmodell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_eintraege.size()))
        return {};
    const Schluesseleintrag& e = m_eintraege[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return index.column() == 0 ? e.Text : e.Langtext;
    if (role == Qt::UserRole)
        return e.ID;
    return {};
}

QString BoundText(const QComboBox& c)
{
    if (c.currentIndex() < 0)
        return {};
    // Typing into an editable combo can leave the old index in place, so text that differs from
    // the row's counts as no choice.
    if (c.isEditable() && c.currentText() != c.itemText(c.currentIndex()))
        return {};
    return c.itemData(c.currentIndex(), Qt::UserRole).toString();
}

void BoundTextSetzen(QComboBox& c, const QString& id)
{
    int zeile = -1;
    bool ok = false;
    const qint32 n = id.trimmed().toInt(&ok);
    if (auto* a = qobject_cast<Adressauswahl*>(&c)) {
        // The address chooser reads the window around the address.
        zeile = a->adresseWaehlen(ok ? n : 0);
        if (zeile < 0 && c.isEditable())
            c.setEditText(QString());
        return;
    }
    if (ok) {
        if (const auto* m = qobject_cast<const Schluesselmodell*>(c.model()))
            zeile = m->zeileVon(n);
        else
            zeile = c.findData(n, Qt::UserRole);
    }
    // For an empty, non-numeric or unknown id zeile is still -1, which clears the selection.
    c.setCurrentIndex(zeile);
    if (zeile < 0 && c.isEditable())
        c.setEditText(QString());
}

} // namespace kv
