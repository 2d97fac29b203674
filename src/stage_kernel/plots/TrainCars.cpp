#include "stage_kernel/plots/TrainCars.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>

#include "core/store/GlobalData.h"
#include "core/text/TextFormat.h"
#include "core/text/UtilString.h"
#include "core/util/UtilList.h"
#include "core/util/UtilMath.h"
#include "core/util/UtilNumber.h"
#include "engine/base/Clock.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/TextMesh.h"

namespace Tarvo::StageKernel {

namespace {
constexpr int kCarDraws = 21;

int Trunc(float x) { return std::isfinite(x) ? static_cast<int>(x) : 0; }
int Head(float x) { return Lib::UtilNumber::CutNumberHead(static_cast<float>(Trunc(x)), 3); }
engine::SpawnPool* Pool(const std::string& name) {
    return engine::PoolManager::HasPools() && engine::PoolManager::HasPool(name) ? engine::PoolManager::Get(name)
                                                                                 : nullptr;
}
} // namespace

std::vector<int> TrainMoney(int bm, int n, float maxPer, float diffPer, engine::SysRandom& shuffle) {
    n = std::max(n, 0);
    const int src = Lib::UtilMath::Divide(bm, n + 1, 0);
    const float s = static_cast<float>(src);
    std::vector<int> list;
    list.reserve(static_cast<std::size_t>(n + 1));
    list.push_back(Head(s - maxPer * s));
    if (n % 2 == 0) list.push_back(Head(s));
    const int d = n % 2 == 1 ? (n + 1) / 2 : n / 2;
    for (int i = 1; i < d; ++i) {
        const float share = (maxPer - diffPer * static_cast<float>(i)) * s;
        list.push_back(Head(s + share));
        list.push_back(Head(s - share));
    }
    if (n > 0) list.push_back(Trunc(s + maxPer * s));
    // n = 0 takes the single average car.
    if (n == 0) list.assign(1, src);
    std::sort(list.begin(), list.end());
    const int count = static_cast<int>(list.size());
    Lib::UtilList::ShuffleWith(shuffle, list, 2, count - 2);
    const std::int64_t sum = std::accumulate(list.begin(), list.end(), std::int64_t{0});
    const std::int64_t last = static_cast<std::int64_t>(bm) + list.back() - sum;
    list.back() = Lib::UtilNumber::CutNumberHead(static_cast<float>(last), 3);
    // A car never carries less than nothing, and the cars together never more than the pool.
    for (int& v : list) v = std::max(v, 0);
    std::int64_t over = std::accumulate(list.begin(), list.end(), std::int64_t{0}) - std::max(bm, 0);
    for (auto it = list.rbegin(); it != list.rend() && over > 0; ++it) {
        const int cut = static_cast<int>(std::min<std::int64_t>(over, *it));
        *it -= cut;
        over -= cut;
    }
    return list;
}

int DrawCarKind(engine::Random& rnd, int kinds, const std::vector<int>& usingTrain) {
    if (kinds <= 1) return 1;
    const auto recent = [&usingTrain](int t) {
        const std::size_t n = usingTrain.size();
        return (n >= 1 && usingTrain[n - 1] == t) || (n >= 2 && usingTrain[n - 2] == t);
    };
    int draws = 0;
    int t = rnd.Range(1, kinds);
    for (++draws; recent(t) && draws < kCarDraws; ++draws) t = rnd.Range(1, kinds);
    if (recent(t)) {
        Lib::GlobalData::SendError("600 addtrain whilecnt overflow");
        t = 1;
    }
    return t;
}

engine::Routine WatchCar(engine::Ref<Train> car, CarPayView view, std::function<int(int money)> credit,
                         std::function<int()> total) {
    for (;;) {
        Train* c = car.get();
        if (!c) co_return;
        if (c->transform()->position().x > 0) break;
        co_await engine::NextFrame{};
    }
    const int money = car->Money();
    if (engine::ParticleSystem* p = view.coinParticle.get()) p->Play();
    engine::Ref<engine::GameObject> popped;
    if (engine::SpawnPool* pool = Pool(view.poolName)) {
        if (engine::GameObject* go = pool->Spawn(view.moneyName)) {
            go->transform()->SetPosition(car->GetTextPosition());
            go->transform()->SetLocalScale({1, 1, 1});
            if (auto* t = go->GetComponent<engine::TextMesh>()) t->SetText(Lib::TextFormat::Format("{0:N0}", money));
            else if (auto* ui = go->GetComponent<engine::Text>()) ui->SetText(Lib::TextFormat::Format("{0:N0}", money));
            go->SetActive(true);
            popped = go;
        }
    }
    co_await engine::NextFrame{};
    if (Train* c = car.get()) c->TextOff();
    if (engine::GameObject* go = popped.get()) {
        engine::Vector3 to = view.moneyText ? view.moneyText->transform()->position() : go->transform()->position();
        to.y += 0.5f;
        engine::Tweens::Move(go->transform(), to, 0.5f);
        engine::Tweens::Scale(go->transform(), 0.5f, 0.5f);
        co_await engine::WaitForSeconds(0.5f);
        if (engine::GameObject* g = popped.get()) {
            engine::Tweens::Kill(g->transform(), true);
            if (engine::SpawnPool* pool = Pool(view.poolName)) pool->Despawn(g);
        }
    }
    if (!credit) co_return;
    const int before = credit(money);
    co_await CountMoney(view.moneyText, before, before + money, std::move(total));
}

engine::Routine CountMoney(engine::Ref<engine::Text> label, int from, int to, std::function<int()> total,
                           float seconds) {
    for (float t = 0; t < seconds;) {
        engine::Text* text = label.get();
        if (!text) co_return;
        const float k = seconds > 0 ? std::min(t / seconds, 1.0f) : 1.0f;
        text->SetText(Lib::UtilString::MoneyFormat(from + Trunc(static_cast<float>(to - from) * k)));
        co_await engine::NextFrame{};
        t += engine::Time::deltaTime();
    }
    const int end = total ? std::max(to, total()) : to;
    if (engine::Text* text = label.get()) text->SetText(Lib::UtilString::MoneyFormat(end));
}

} // namespace Tarvo::StageKernel
