// What the fish tank shows around its rules: the coin labels counting, the rising coin texts, the max
// fish's coins flying to their label, the growth show, the dead fish rising to the surface, the life
// alert and the idle fish swimming home.
#include <algorithm>
#include <cmath>

#include "core/events/EventBag.h"
#include "core/store/GlobalData.h"
#include "core/text/UtilString.h"
#include "core/util/UtilMath.h"
#include "engine/base/Log.h"
#include "engine/object/Engine.h"
#include "engine/presentation/PoolManager.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/tween/Tweens.h"
#include "shared_ui/sound/SoundManager.h"
#include "stage_v2/data/StageSceneData.h"
#include "stage_v2/plots/framework/Plot_Common.h"
#include "stage_v2/plots/stage1500/Plot1500.h"

namespace Tarvo::StageScene_v2::Play {

namespace {
void Flash(engine::Text* t, engine::Color colour) {
    engine::Tweens::Colour(
        t, [t] { return t->color(); }, [t](engine::Color c) { t->SetColor(c); }, colour, 0.5f)
        .SetLoops(-1, engine::LoopType::Yoyo);
    engine::Tweens::Scale(t->transform(), 1.2f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
}
void Settle(engine::Text* t) {
    engine::Tweens::Kill(t);
    engine::Tweens::Kill(t->transform());
    t->SetColor(engine::Color::white());
    t->transform()->SetLocalScale({1, 1, 1});
}
} // namespace

engine::Animator* Plot1500::FishAnim() const {
    if (engine::Animator* a = sunFish.get()) return a;
    const engine::GameObject* f = fish.get();
    return f ? f->GetComponent<engine::Animator>() : nullptr;
}

void Plot1500::ShowGaugeFish() {
    engine::SpriteRenderer* r = gaugeFishSpr.get();
    if (r && growthIdx >= 0 && static_cast<std::size_t>(growthIdx) < gaugeFishImg.size())
        r->SetSprite(gaugeFishImg[static_cast<std::size_t>(growthIdx)]);
}

// ----- Scene objects -----

void Plot1500::FindSceneObjects() {
    engine::GameObject* self = gameObject();
    auto child = [&](const char* path, const char* what) -> engine::GameObject* {
        engine::GameObject* g = self ? self->FindChild(path) : nullptr;
        if (!g) engine::Log::Error(std::string(what) + " object not found");
        return g;
    };
    auto show = [](engine::Component* c, bool on) {
        if (c && c->gameObject()) c->gameObject()->SetActive(on);
    };
    if (!startAni)
        if (engine::GameObject* g = child("start", "startAni")) startAni = g->GetComponent<engine::Animator>();
    show(startAni.get(), false);
    if (!foodRoot) foodRoot = child("root", "foodRoot");
    if (foodRoot) foodRoot->SetActive(true);
    if (!sunFish)
        if (engine::GameObject* g = child("fish", "sunFish")) sunFish = g->GetComponent<engine::Animator>();
    if (!fish && sunFish) fish = sunFish->gameObject();
    if (fish) fish->SetActive(false);
    if (!gaugeFishSpr)
        if (engine::GameObject* g = child("gauge/growth/fish", "gaugeFishSpr"))
            gaugeFishSpr = g->GetComponent<engine::SpriteRenderer>();
    show(gaugeFishSpr.get(), true);
    if (!turtle)
        if (engine::GameObject* g = child("plot_base/turtle", "turtle")) turtle = g->GetComponent<engine::Animator>();
    show(turtle.get(), false);
    if (!saveCoinText)
        if (engine::GameObject* g = child("coinText", "saveCoinText")) saveCoinText = g->GetComponent<engine::Text>();
    if (engine::Text* t = saveCoinText.get()) {
        t->gameObject()->SetActive(true);
        t->SetText("0");
    }
    if (!arrow) arrow = child("arrow", "arrowAni");
    if (arrow) arrow->SetActive(false);
    if (!getCoinAction) {
        engine::GameObject* g = engine::GameObject::Find("/Coin/coin1");
        if (g) getCoinAction = g->GetComponent<engine::Animator>();
        else engine::Log::Error("getCoinAction object not found");
    }
    show(getCoinAction.get(), true);
    if (coinObj.empty()) {
        if (engine::GameObject* g = child("coin", "coinObj"))
            for (engine::GameObject* c : g->children()) coinObj.emplace_back(c);
    }
    for (const auto& c : coinObj)
        if (engine::GameObject* g = c.get()) g->SetActive(false);
}

engine::Routine Plot1500::GetCoinCor(int index) {
    if (index < 0 || static_cast<std::size_t>(index) >= coinObj.size()) co_return;
    const engine::Ref<engine::GameObject> coin = coinObj[static_cast<std::size_t>(index)];
    engine::GameObject* c = coin.get();
    if (!c) co_return;
    if (const engine::GameObject* f = fish.get()) c->transform()->SetPosition(f->transform()->position());
    c->SetActive(true);
    if (engine::Animator* icon = getCoinAction.get())
        co_await engine::Tweens::Move(c->transform(), icon->transform()->position(), 1);
    else co_await engine::WaitForSeconds(1);
    if ((c = coin.get())) c->SetActive(false);
    if (engine::Animator* icon = getCoinAction.get()) icon->SetTrigger("coin");
    Lib::SoundManager::type() = Lib::PlayType::Sound_CoinGet;
    Lib::EventBag::Invoke(Lib::EnumEvent::EvSn_Play);
    if (index != 0 || !gData) co_return;
    const std::int64_t coins = static_cast<std::int64_t>(currentCoin) + currentBonusCoin;
    gData->usr.uInfo.coin += coins;
    gData->evTop_CoinChange = static_cast<float>(coins);
    Lib::EventBag::Invoke(Lib::EnumEvent::EvTop_CoinChange);
}

// ----- Coin labels -----

void Plot1500::PlaceLabel(engine::Text* label) const {
    if (!label) return;
    engine::Transform* t = label->transform();
    engine::Vector3 p = t->localPosition();
    // The pair sits either side of its shared middle.
    if (label == normalCoinText.get()) p.x = -(label->preferredWidth() / 2) - 0.1f;
    else if (label == bonusCoinText.get()) p.x = label->preferredWidth() / 2 + 0.1f;
    else return;
    t->SetLocalPosition(p);
}

engine::Routine Plot1500::TextChangeCor(engine::Ref<engine::Text> label, int start, int add, engine::Color colour) {
    if (!label) co_return;
    label->SetText(Lib::UtilString::MoneyFormat(start));
    co_await engine::NextFrame{};
    if (!label) co_return;
    PlaceLabel(label.get());
    co_await engine::NextFrame{};
    if (!label) co_return;
    Flash(label.get(), colour);
    float v = static_cast<float>(start);
    const float end = static_cast<float>(start) + static_cast<float>(add);
    while (add > 0 && v < end) {
        label->SetText(Lib::UtilString::MoneyFormat(static_cast<int>(v)));
        PlaceLabel(label.get());
        co_await engine::NextFrame{};
        if (!label) co_return;
        v += static_cast<float>(add) * engine::Time::smoothDeltaTime();
    }
    Settle(label.get());
    label->SetText(Lib::UtilString::MoneyFormat(start + add));
    PlaceLabel(label.get());
}

engine::Routine Plot1500::TextClearCor(engine::Ref<engine::Text> label, int amount) {
    float v = static_cast<float>(amount);
    while (label && v > 0) {
        label->SetText(Lib::UtilString::MoneyFormat(static_cast<int>(v)));
        co_await engine::NextFrame{};
        v -= static_cast<float>(amount) * engine::Time::smoothDeltaTime();
    }
    if (label) label->SetText(Lib::UtilString::MoneyFormat(0));
    if (saveCoinText) saveCoinText->gameObject()->SetActive(true);
    if (normalCoinText && normalCoinText->transform()->parent())
        normalCoinText->transform()->parent()->gameObject()->SetActive(false);
}

engine::Routine Plot1500::CoinText(int amount, engine::Vector3 point) {
    engine::SpawnPool* pool = engine::PoolManager::Get(plotPool);
    const engine::Ref<engine::GameObject> go = pool ? pool->Spawn("coin", foodRoot.get()) : nullptr;
    if (!go) co_return;
    go->transform()->SetLocalScale({1, 1, 1});
    go->transform()->SetPosition(point);
    go->SetActive(true);
    engine::Ref<engine::Text> t = go->GetComponentInChildren<engine::Text>(true);
    engine::Color c = t ? t->color() : engine::Color::white();
    c.a = 2;
    if (t) t->SetText("+" + Lib::UtilString::MoneyFormat(amount));
    while (c.a > 0) {
        if (t) t->SetColor(c);
        co_await engine::NextFrame{};
        if (!go) co_return;
        const float dt = engine::Time::smoothDeltaTime();
        c.a -= 2 * dt;
        engine::Vector3 p = go->transform()->localPosition();
        p.y += dt;
        go->transform()->SetLocalPosition(p);
    }
    if ((pool = engine::PoolManager::Get(plotPool))) pool->Despawn(go.get());
    else go->SetActive(false);
}

engine::Routine Plot1500::MaxFishCoinEffect(int coins) {
    if (saveCoinText) saveCoinText->gameObject()->SetActive(false);
    engine::ParticleSystem* fx = collectEffect.get();
    const engine::Text* label = bonusCoinText.get();
    if (fx) {
        fx->gameObject()->SetActive(true);
        if (const engine::GameObject* f = fish.get()) fx->transform()->SetPosition(f->transform()->position());
        fx->Play();
        if (label) {
            const engine::Rect b = label->textBounds();
            engine::Vector3 to = label->transform()->position();
            to.x = label->transform()->TransformPoint({b.x + b.width / 2, 0, 0}).x;
            engine::Tweens::Move(fx->transform(), to, 1);
        }
        engine::Tweens::Scale(fx->transform(), 0.1f, 1);
    }
    co_await engine::WaitForSeconds(1);
    if ((fx = collectEffect.get())) fx->Stop();
    const int before = currentBonusCoin;
    currentBonusCoin += coins;
    if (bonusCoinText) {
        StartCoroutine(TextChangeCor(bonusCoinText, before, coins, engine::Color{1, 0, 0, 1}));
        StartCoroutine(CoinText(coins, bonusCoinText->transform()->position()));
    }
    co_await engine::WaitForSeconds(0.5f);
    if ((fx = collectEffect.get())) fx->gameObject()->SetActive(false);
}

// ----- Growth and death -----

engine::Routine Plot1500::GrowUp() {
    if (engine::Animator* a = FishAnim()) {
        a->SetBool("bad", false);
        a->SetBool("move", false);
        a->SetInteger("level", growthLevel + 1);
        a->SetTrigger("next");
    }
    co_await engine::NextFrame{};
    const engine::Animator* a = FishAnim();
    co_await engine::WaitForSeconds((a ? a->GetNextAnimatorStateInfo(0).length : 0) + 0.5f);
    ShowGaugeFish();
    growing = false;
    SelectFood();
}

engine::Routine Plot1500::DeadRise() {
    if (engine::Animator* a = FishAnim()) a->SetTrigger("die");
    co_await engine::NextFrame{};
    engine::GameObject* f = fish.get();
    if (!f) {
        if (arrow) arrow->SetActive(true);
        co_return;
    }
    const float radius = fishRadius.empty() ? 0 : fishRadius.back();
    const engine::Vector3 from = f->transform()->localPosition();
    const engine::Vector3 top{0, boxHeightMax - radius, from.z};
    const float dx = top.x - from.x, dy = top.y - from.y;
    const float length = std::hypot(dx, dy);
    const float speed = deadFishSpeed * 0.2f;
    float gone = 0;
    while (gone < length && speed > 0) {
        co_await engine::NextFrame{};
        if (!(f = fish.get())) co_return;
        gone = std::min(length, gone + speed * engine::Time::smoothDeltaTime());
        const float k = length > 0 ? gone / length : 1;
        f->transform()->SetLocalPosition({from.x + dx * k, from.y + dy * k, from.z});
    }
    co_await engine::WaitForSeconds(1);
    if (!(f = fish.get())) co_return;
    f->transform()->SetLocalPosition(top);
    if (engine::GameObject* a = arrow.get()) {
        a->transform()->SetLocalPosition(top);
        a->SetActive(true);
    }
}

// ----- The life alert -----

int Plot1500::LowestLife() const {
    int m = 0;
    for (const Food* f : foods) m = std::min(m, f->life);
    return m;
}

void Plot1500::CheckAlert() {
    const PlotData* life = Row(1);
    if (alert_ || deadfish || !life) return;
    const int m = LowestLife();
    const float max = static_cast<float>(life->collectMax);
    const float len = GaugeLength(1);
    bool start = false;
    if (m < 0) start = len <= life->gaugeMax * Lib::UtilMath::Divide(static_cast<float>(-m), max, 0.0f);
    else if (growthLevel >= 3)
        start = len <= life->gaugeMax * Lib::UtilMath::Divide(static_cast<float>(lifeDecSpin), max, 0.0f) * 10;
    if (start) StartAlert();
}

void Plot1500::StartAlert() {
    alert_ = true;
    constexpr engine::Color red{1, 0, 0, 1};
    if (const PlotData* life = Row(1))
        if (engine::SpriteRenderer* g = life->gauge.get())
            engine::Tweens::Colour(
                g, [g] { return g->color(); }, [g](engine::Color c) { g->SetColor(c); }, red, 0.5f)
                .SetLoops(-1, engine::LoopType::Yoyo);
    if (engine::SpriteRenderer* h = heartSpr.get()) {
        engine::Tweens::Colour(
            h, [h] { return h->color(); }, [h](engine::Color c) { h->SetColor(c); }, engine::Color::black(), 0.5f)
            .SetLoops(-1, engine::LoopType::Yoyo);
        engine::Tweens::Scale(h->transform(), 1.2f, 0.5f).SetLoops(-1, engine::LoopType::Yoyo);
    }
}

void Plot1500::StopAlert() {
    alert_ = false;
    if (const PlotData* life = Row(1))
        if (engine::SpriteRenderer* g = life->gauge.get()) {
            engine::Tweens::Kill(g);
            g->SetColor(engine::Color::white());
        }
    if (engine::SpriteRenderer* h = heartSpr.get()) {
        engine::Tweens::Kill(h);
        engine::Tweens::Kill(h->transform());
        h->SetColor(engine::Color::white());
        h->transform()->SetLocalScale({1, 1, 1});
    }
}

// ----- Idle -----

void Plot1500::StartIdle() {
    if (idleCor_.IsRunning()) StopCoroutine(idleCor_);
    idleCor_ = StartCoroutine(IdleCheck());
}

engine::Routine Plot1500::IdleCheck() {
    co_await engine::WaitForSeconds(idleTime);
    if (deadfish || growing || fishMoveCor_ || !fish) co_return;
    fishMoveCor_ = StartCoroutine(SwimHome());
}

engine::Routine Plot1500::SwimHome() {
    engine::GameObject* f = fish.get();
    if (!f) co_return;
    const int gi = std::clamp(growthIdx, 0, 3);
    swimTarget_ = nullptr;
    swimSpeed_ = (static_cast<std::size_t>(gi) < growthSpd.size() ? growthSpd[static_cast<std::size_t>(gi)] : 1) *
                 0.01f;
    const engine::Vector3 sc = f->transform()->localScale();
    f->transform()->SetLocalScale(
        {(fishStart_.x > f->transform()->localPosition().x ? -1.0f : 1.0f) * std::abs(sc.x), sc.y, sc.z});
    if (engine::Animator* a = FishAnim()) a->SetBool("move", true);
    float t = 0;
    while (t < 1) {
        co_await engine::NextFrame{};
        if (!(f = fish.get())) co_return;
        if (Busy()) continue;
        if (!foods.empty()) {
            // Food came meanwhile: it goes for it instead.
            fishMoveCor_ = {};
            SelectFood();
            co_return;
        }
        t += engine::Time::smoothDeltaTime() * swimSpeed_;
        const engine::Vector3 p = f->transform()->localPosition();
        const float k = std::min(t, 1.0f);
        f->transform()->SetLocalPosition(p + (fishStart_ - p) * k);
    }
    if (engine::Animator* a = FishAnim()) {
        a->SetBool("bad", false);
        a->SetBool("move", false);
    }
    fishMoveCor_ = {};
    if (!foods.empty()) SelectFood();
}

} // namespace Tarvo::StageScene_v2::Play
