#pragma once
// The prize cars of a train bonus, as both engines' train plots run them: the split of the bonus money
// over the cars, the draw of the next car kind, the pool of two cars per kind, and the drop of a car's
// prize into the running total as the car passes the middle of the screen.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/Text.h"
#include "stage_kernel/reels/presentation/Train.h"

namespace Tarvo::StageKernel {

// The money of each car of a train bonus out of the pool `bm` for `n` + 1 cars: symmetric around the
// average car, the two cheapest first and the two dearest last, every car at 0 or more and all of them
// together at most `bm`. `shuffle` mixes the middle cars.
[[nodiscard]] std::vector<int> TrainMoney(int bm, int n, float maxPer, float diffPer, engine::SysRandom& shuffle);

// The next car kind, 1 to `kinds` - 1, differing from the last two of `usingTrain` (the kinds on the
// track, front first). The draw is bounded: a scene with too few kinds gets kind 1 again, with an error.
[[nodiscard]] int DrawCarKind(engine::Random& rnd, int kinds, const std::vector<int>& usingTrain);

// One of the two cars of kind `type` (`rows[type]` holds them); `poolStatus[type]` says which one is
// free and flips. An out-of-range kind or a status other than 0 and 1 gives none.
template <class Row>
auto TakeCar(std::vector<Row>& rows, std::vector<int>& poolStatus, int type) -> decltype(rows[0].Item(0)) {
    using CarRef = decltype(rows[0].Item(0));
    if (type < 0 || static_cast<std::size_t>(type) >= rows.size() ||
        static_cast<std::size_t>(type) >= poolStatus.size())
        return CarRef{};
    int& status = poolStatus[static_cast<std::size_t>(type)];
    if (status == 1) {
        status = 0;
        return rows[static_cast<std::size_t>(type)].Item(0);
    }
    if (status == 0) {
        status = 1;
        return rows[static_cast<std::size_t>(type)].Item(1);
    }
    return CarRef{};
}

// Where a passing car's prize flies to: the coin particles, the running total's label, and the pool and
// template of the flying label.
struct CarPayView {
    engine::Ref<engine::ParticleSystem> coinParticle;
    engine::Ref<engine::Text> moneyText;
    std::string poolName;
    std::string moneyName;
};

// Waits until the car is past x 0, flies its prize to the total's label, then `credit` adds the prize to
// the total and answers the total before it; the label counts up from there. A car gone ends it.
engine::Routine WatchCar(engine::Ref<Train> car, CarPayView view, std::function<int(int money)> credit,
                         std::function<int()> total);

// The label counts from `from` to `to` over `seconds`, ending on the larger of `to` and the total so far (a
// later car's count may have started meanwhile).
engine::Routine CountMoney(engine::Ref<engine::Text> label, int from, int to, std::function<int()> total,
                           float seconds = 0.5f);

// The car joins the plot's train behind its last car: placed end to end, dressed for `level`, given the
// next car money, shown and on the track. The plot is either engine's train plot (their names agree).
template <class Plot, class CarRef>
void CoupleCar(Plot& plot, const CarRef& car, int kind, int level) {
    auto* c = car.get();
    if (!c) return;
    if (auto* last = plot.lastTrain.get()) {
        engine::Vector3 p = c->transform()->position();
        p.x = last->transform()->position().x - (last->width + c->width);
        c->transform()->SetPosition(p);
    }
    const auto& bodies = plot.trainBodySprite;
    if (level >= 0 && static_cast<std::size_t>(level) < bodies.size() && kind >= 0 &&
        static_cast<std::size_t>(kind) < bodies[static_cast<std::size_t>(level)].size())
        c->ChangeColor(bodies[static_cast<std::size_t>(level)][static_cast<std::size_t>(kind)]);
    plot.SetTrainMoney(*c);
    c->gameObject()->SetActive(true);
    plot.lastTrain = car;
    plot.currentTrains.emplace_back(c->transform());
    plot.usingTrain.push_back(kind);
}

// The car's money drops into the plot's running total as it passes the middle of the screen.
template <class Plot>
engine::Routine WatchPlotCar(engine::Ref<Plot> self, engine::Ref<Train> car) {
    if (!self) co_return;
    co_await WatchCar(
        std::move(car), {self->coinParticle, self->moneyText, Plot::effectPoolName, Plot::moneyName},
        [self](int money) {
            if (!self) return 0;
            const int before = self->totalMoney;
            self->totalMoney += money;
            return before;
        },
        [self] { return self ? self->totalMoney : 0; });
}

} // namespace Tarvo::StageKernel
