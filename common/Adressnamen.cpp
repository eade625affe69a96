#include "common/Adressnamen.h"

#include "common/Programm.h"
#include "platform/db/Database.h"

#include <QKeyEvent>
#include <QListView>
#include <QScrollBar>
#include <QSignalBlocker>
#include <algorithm>
#include <functional>

namespace kv {

namespace {

// Sorts after every text that begins with a given prefix in the collation of
// the text columns (as the quick search's ranges use it).
constexpr QChar kBereichsende(0xFFFF);

QString Spalten(Adresstext art)
{
    // The name alone is read from the index without touching the rows.
    return art == Adresstext::Name ? QStringLiteral("ID, LastName")
                                   : QStringLiteral("ID, LastName, FirstName, PostalCode, City");
}

// Reads the rows of "SELECT <columns> FROM Address <rest>" into l.
void Lesen(const QString& rest, const db::Params& werte, Adresstext art, std::vector<Schluesseleintrag>& l)
{
    Arbeitsdatenbank().forEachRow(QStringLiteral("SELECT ") + Spalten(art) + QStringLiteral(" FROM Address ") + rest,
                                  werte, [&](const db::Row& r) {
                                      Schluesseleintrag e;
                                      e.ID = qint32(r.integer(0));
                                      e.Text = r.text(1);
                                      if (art == Adresstext::NameAnschrift)
                                          e.Langtext = Adresslangtext(e.Text, r.text(2), r.text(3), r.text(4));
                                      l.push_back(std::move(e));
                                  });
}

} // namespace

QString Adresslangtext(const QString& Name, const QString& Vorname, const QString& PLZ, const QString& Ort)
{
    return Name + QStringLiteral(", ") + Vorname + QStringLiteral(", ") + PLZ + u' ' + Ort;
}

std::vector<Schluesseleintrag> AdressnamenNach(const std::optional<Adressnamenschluessel>& Nach, int Anzahl,
                                               Adresstext Art)
{
    std::vector<Schluesseleintrag> l;
    if (Anzahl <= 0)
        return l;
    // Addresses without a last name come first, by ID.
    if (!Nach || Nach->ohneName) {
        Lesen(QStringLiteral("WHERE LastName IS NULL AND ID > ? ORDER BY ID LIMIT ?"),
              {Nach ? Nach->ID : qint32(-2147483647 - 1), Anzahl}, Art, l);
        if (int(l.size()) < Anzahl)
            Lesen(QStringLiteral("WHERE LastName IS NOT NULL ORDER BY LastName, ID LIMIT ?"),
                  {Anzahl - int(l.size())}, Art, l);
        return l;
    }
    // A range of the last-name index from the name on; of equal names only
    // those after the ID.
    Lesen(QStringLiteral("WHERE LastName >= ? AND (LastName > ? OR ID > ?) ORDER BY LastName, ID LIMIT ?"),
          {Nach->Name, Nach->Name, Nach->ID, Anzahl}, Art, l);
    return l;
}

std::vector<Schluesseleintrag> AdressnamenVor(const Adressnamenschluessel& Vor, int Anzahl, Adresstext Art)
{
    std::vector<Schluesseleintrag> l;
    if (Anzahl <= 0)
        return l;
    if (!Vor.ohneName)
        Lesen(QStringLiteral("WHERE LastName <= ? AND (LastName < ? OR ID < ?) "
                             "ORDER BY LastName DESC, ID DESC LIMIT ?"),
              {Vor.Name, Vor.Name, Vor.ID, Anzahl}, Art, l);
    if (int(l.size()) < Anzahl)
        Lesen(QStringLiteral("WHERE LastName IS NULL AND ID < ? ORDER BY ID DESC LIMIT ?"),
              {Vor.ohneName ? Vor.ID : qint32(2147483647), Anzahl - int(l.size())}, Art, l);
    return l;
}

std::optional<Schluesseleintrag> AdressnameLesen(qint32 ID, Adresstext Art)
{
    std::vector<Schluesseleintrag> l;
    Lesen(QStringLiteral("WHERE ID = ?"), {ID}, Art, l);
    if (l.empty())
        return std::nullopt;
    return l.front();
}

qint32 AdresseMitNamensanfang(const QString& Anfang, QString* Name)
{
    if (Anfang.trimmed().isEmpty())
        return 0;
    QString muster;
    for (const QChar c : Anfang) {
        if (c == u'\\' || c == u'%' || c == u'_')
            muster += u'\\';
        muster += c;
    }
    muster += u'%';
    // The comparisons take the column's collation, so the engine ranges over
    // the last-name index from the beginning on; the LIKE test decides each
    // name. A beginning that holds the end mark itself cannot bound a range.
    const bool bereich = !Anfang.contains(kBereichsende);
    std::optional<std::pair<qint32, QString>> gefunden;
    Arbeitsdatenbank().forEachRow(
        bereich ? QStringLiteral("SELECT ID, LastName FROM Address WHERE LastName >= ? AND LastName < ? "
                                 "AND LastName LIKE ? ESCAPE '\\' ORDER BY LastName, ID LIMIT 1")
                : QStringLiteral("SELECT ID, LastName FROM Address WHERE LastName LIKE ? ESCAPE '\\' "
                                 "ORDER BY LastName, ID LIMIT 1"),
        bereich ? db::Params{Anfang, Anfang + kBereichsende, muster} : db::Params{muster},
        [&](const db::Row& r) { gefunden.emplace(qint32(r.integer(0)), r.text(1)); });
    if (!gefunden)
        return 0;
    if (Name)
        *Name = gefunden->second;
    return gefunden->first;
}

// ---------------------------------------------------------------------------

Adressnamenmodell::Adressnamenmodell(Adresstext Art, QObject* parent) : QAbstractTableModel(parent), m_art(Art) {}

int Adressnamenmodell::zeileVon(qint32 id) const
{
    for (std::size_t i = 0; i < m_zeilen.size(); ++i)
        if (m_zeilen[i].ID == id)
            return int(i);
    return -1;
}

namespace {

// The position of an address in the order: its name, and whether that is Null.
Adressnamenschluessel SchluesselVon(const Schluesseleintrag& e)
{
    const bool ohneName
        = Arbeitsdatenbank().scalar(QStringLiteral("SELECT LastName IS NULL FROM Address WHERE ID = ?"), {e.ID})
              .toLongLong()
        != 0;
    return {ohneName, e.Text, e.ID};
}

} // namespace

void Adressnamenmodell::fensterUm(const Schluesseleintrag& mitte)
{
    const Adressnamenschluessel k = SchluesselVon(mitte);
    const int halb = Seite / 2;
    std::vector<Schluesseleintrag> vor = AdressnamenVor(k, halb, m_art);
    std::vector<Schluesseleintrag> nach = AdressnamenNach(k, halb, m_art);
    beginResetModel();
    m_amAnfang = int(vor.size()) < halb;
    m_amEnde = int(nach.size()) < halb;
    m_zeilen.clear();
    m_zeilen.reserve(vor.size() + 1 + nach.size());
    m_zeilen.insert(m_zeilen.end(), std::make_move_iterator(vor.rbegin()), std::make_move_iterator(vor.rend()));
    m_zeilen.push_back(mitte);
    m_zeilen.insert(m_zeilen.end(), std::make_move_iterator(nach.begin()), std::make_move_iterator(nach.end()));
    endResetModel();
}

int Adressnamenmodell::zeigen(qint32 id)
{
    const int z = zeileVon(id);
    if (z >= 0)
        return z;
    const std::optional<Schluesseleintrag> e = AdressnameLesen(id, m_art);
    if (!e)
        return -1;
    fensterUm(*e);
    return zeileVon(id);
}

void Adressnamenmodell::anfangLaden()
{
    if (!m_zeilen.empty())
        return;
    std::vector<Schluesseleintrag> l = AdressnamenNach(std::nullopt, Seite, m_art);
    beginResetModel();
    m_amAnfang = true;
    m_amEnde = int(l.size()) < Seite;
    m_zeilen = std::move(l);
    endResetModel();
}

void Adressnamenmodell::neuLaden(qint32 id)
{
    beginResetModel();
    m_zeilen.clear();
    m_amAnfang = m_amEnde = false;
    endResetModel();
    if (id <= 0 || zeigen(id) < 0)
        anfangLaden();
}

bool Adressnamenmodell::vorneNachladen()
{
    if (m_amAnfang || m_zeilen.empty())
        return false;
    std::vector<Schluesseleintrag> l = AdressnamenVor(SchluesselVon(m_zeilen.front()), Seite, m_art);
    m_amAnfang = int(l.size()) < Seite;
    if (l.empty())
        return false;
    std::reverse(l.begin(), l.end());
    beginInsertRows({}, 0, int(l.size()) - 1);
    m_zeilen.insert(m_zeilen.begin(), std::make_move_iterator(l.begin()), std::make_move_iterator(l.end()));
    endInsertRows();
    return true;
}

bool Adressnamenmodell::canFetchMore(const QModelIndex& parent) const
{
    return !parent.isValid() && !m_amEnde && !m_zeilen.empty();
}

void Adressnamenmodell::fetchMore(const QModelIndex& parent)
{
    if (!canFetchMore(parent))
        return;
    std::vector<Schluesseleintrag> l = AdressnamenNach(SchluesselVon(m_zeilen.back()), Seite, m_art);
    m_amEnde = int(l.size()) < Seite;
    if (l.empty())
        return;
    const int n = int(m_zeilen.size());
    beginInsertRows({}, n, n + int(l.size()) - 1);
    m_zeilen.insert(m_zeilen.end(), std::make_move_iterator(l.begin()), std::make_move_iterator(l.end()));
    endInsertRows();
}

int Adressnamenmodell::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_zeilen.size());
}

int Adressnamenmodell::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant Adressnamenmodell::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= int(m_zeilen.size()))
        return {};
    const Schluesseleintrag& e = m_zeilen[std::size_t(index.row())];
    if (role == Qt::DisplayRole || role == Qt::EditRole)
        return index.column() == 0 ? e.Text : e.Langtext;
    if (role == Qt::UserRole)
        return e.ID;
    return {};
}

// ---------------------------------------------------------------------------

Adressauswahl::Adressauswahl(Adresstext Art, QWidget* parent)
    : QComboBox(parent), m_modell(new Adressnamenmodell(Art, this))
{
    // Editable, with the editors' own type-ahead: Qt's completer would read
    // the whole list to complete from it.
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);
    auto* v = new QListView(this);
    v->setUniformItemSizes(true);
    setView(v);
    setModel(m_modell);
    setModelColumn(0);
    setMaxVisibleItems(20);
    // Sized by a number of characters, not by the names of the window.
    setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    setMinimumContentsLength(16);
    // Scrolled to the top of the window: the rows above it.
    connect(v->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int wert) {
        if (wert == view()->verticalScrollBar()->minimum() && !m_modell->amAnfang() && view()->isVisible())
            vorneErweitern();
    });
}

void Adressauswahl::vorneErweitern()
{
    QScrollBar* s = view()->verticalScrollBar();
    const int vorher = m_modell->rowCount();
    const int wert = s->value();
    if (!m_modell->vorneNachladen())
        return;
    const int neu = m_modell->rowCount() - vorher;
    // The rows the user looked at stay where they were.
    const int schritt = view()->verticalScrollMode() == QAbstractItemView::ScrollPerItem
        ? 1
        : std::max(1, view()->sizeHintForRow(0));
    s->setValue(wert + neu * schritt);
}

// A reset of the model makes the combo choose a row of its own and clears
// the edit box; in between no choice is made and no signal goes out.
void Adressauswahl::stillNeuLesen(const std::function<void()>& lesen)
{
    const QSignalBlocker stumm(this);
    const qint32 id = currentIndex() >= 0 ? itemData(currentIndex(), Qt::UserRole).toInt() : 0;
    const QString text = currentText();
    lesen();
    const int zeile = id > 0 ? m_modell->zeileVon(id) : -1;
    setCurrentIndex(zeile);
    if (zeile < 0 && isEditable())
        setEditText(text);
}

int Adressauswahl::adresseWaehlen(qint32 id)
{
    int zeile = id > 0 ? m_modell->zeileVon(id) : -1;
    if (zeile < 0 && id > 0) {
        // The window moves (only when the address exists).
        const QSignalBlocker stumm(this);
        zeile = m_modell->zeigen(id);
        if (zeile >= 0)
            setCurrentIndex(-1);
    }
    setCurrentIndex(zeile);
    return zeile;
}

void Adressauswahl::neuLaden()
{
    const qint32 id = currentIndex() >= 0 ? itemData(currentIndex(), Qt::UserRole).toInt() : 0;
    const bool gewaehlt = currentIndex() >= 0;
    stillNeuLesen([&] { m_modell->neuLaden(id); });
    // A chosen address that is gone leaves no choice, and says so.
    if (gewaehlt && currentIndex() < 0)
        emit currentIndexChanged(-1);
}

void Adressauswahl::showPopup()
{
    try {
        if (m_modell->rowCount() == 0)
            stillNeuLesen([this] { m_modell->anfangLaden(); });
    } catch (const std::exception&) {
        // The list stays as it is; the next read reports the failure.
    }
    QComboBox::showPopup();
}

void Adressauswahl::keyPressEvent(QKeyEvent* e)
{
    try {
        const int z = currentIndex();
        const bool hoch = e->key() == Qt::Key_Up || e->key() == Qt::Key_PageUp;
        const bool runter = e->key() == Qt::Key_Down || e->key() == Qt::Key_PageDown;
        if (m_modell->rowCount() == 0 && (hoch || runter))
            stillNeuLesen([this] { m_modell->anfangLaden(); });
        else if (hoch && z <= 0 && !m_modell->amAnfang())
            m_modell->vorneNachladen();
        else if (runter && z >= m_modell->rowCount() - 1) {
            if (m_modell->canFetchMore({}))
                m_modell->fetchMore({});
        }
    } catch (const std::exception&) {
        // Stepping stays inside the rows read.
    }
    QComboBox::keyPressEvent(e);
}

} // namespace kv
