// The free-room list of the reservation editor ("aus freien"): the rooms
// free in a 7-night stay, read and put into the room box, on the set's
// 60,000 reservations. Each run asks for another week of the set's period.
#include "bench/Bench.h"
#include "common/Programm.h"
#include "invoices/clsRechnung.h"
#include "platform/db/Database.h"
#include "reservation/frmReservierung.h"

#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <memory>
#include <stdexcept>

namespace kv::bench {

using namespace kv::db;

namespace {

constexpr int kFreeRoomsRuns = 41;
constexpr int kFreeRoomsWarmUp = 3;

QList<Figure> freeRoomFigures(const QString& dir)
{
    Programmzustand& P = Prog();
    P = Programmzustand{};
    const DatabasePtr db = programState(dir);
    roomsAndKinds();

    // A new reservation without dates: the runs set them and time the list.
    P.NeueReservierung = true;
    P.VorgabeVon = QDate();
    P.VorgabeBis = QDate();
    frmReservierung::Aufruf = {};
    std::unique_ptr<frmReservierung> form(frmReservierung::Laden());
    if (!form)
        throw std::runtime_error("free rooms: the editor did not load");

    Figure f{QStringLiteral("free rooms"), {}};
    const QDate mitte = periodStart().addYears(setYears() / 2);
    int kleinste = 1 << 30;
    for (int run = 0; run < kFreeRoomsWarmUp + kFreeRoomsRuns; ++run) {
        const QDate von = mitte.addDays(run * 11);
        form->fldVon->setText(von.toString(QStringLiteral("dd.MM.yyyy")));
        form->fldBis->setText(von.addDays(7).toString(QStringLiteral("dd.MM.yyyy")));
        QElapsedTimer t;
        t.start();
        form->FreieZimmerLaden();
        const double ms = double(t.nsecsElapsed()) / 1e6;
        kleinste = std::min(kleinste, int(form->fldZimmer->count()));
        if (run >= kFreeRoomsWarmUp)
            f.ms << ms;
    }
    if (kleinste >= P.AnzahlZimmer)
        throw std::runtime_error("free rooms: no week of the set had a room taken");
    form.reset();
    P = Programmzustand{};
    return {f};
}

} // namespace

const int freieZimmerRegistriert = registerFigures(&freeRoomFigures);

} // namespace kv::bench
