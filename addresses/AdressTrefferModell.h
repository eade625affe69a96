#pragma once
// The hits of the quick address search as a table model for its grid: five
// columns (the hidden address ID, "Nachname", "Vorname", "Straße", "Ort"),
// read a page at a time. A new word reads its first page; the view asks for
// the next page (canFetchMore/fetchMore) when the user scrolls to the end,
// so every hit stays reachable while a keystroke reads one page only.
#include "addresses/Adresssuche.h"

#include <QAbstractTableModel>

namespace kv {

class AdressTrefferModell : public QAbstractTableModel {
    Q_OBJECT
public:
    // Rows read per page: more than the grid shows at once (the view asks
    // for the next page as the user scrolls), few enough that the first key
    // after the start, when every page must be read from the file, stays
    // quick on a large address file.
    static constexpr int Seitengroesse = 60;

    explicit AdressTrefferModell(QObject* parent = nullptr);

    // Runs the search for the word in the ticked fields (first page); throws
    // db::DbError, leaving the model empty.
    void Suchen(const QString& Wort, const Suchoptionen& Felder);
    // No hits, no search (the word is too short).
    void Leeren();

    // The address ID of a row, 0 outside the rows.
    qint32 AdressID(int Zeile) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    // Reads the next page; a failure is reported and ends the paging.
    void fetchMore(const QModelIndex& parent) override;

private:
    QString m_wort;
    Suchoptionen m_felder;
    QList<AdressTreffer> m_treffer;
    bool m_mehr = false;
};

} // namespace kv
