#pragma once
// An engine-v1 stage hub with reels made the way a stage scene holds them: rings of 5 cells (1 hidden
// row above, 3 rows, 1 below), one masked row holder per ring row, symbols of 1 cell (ids 0 to 6, 8, 9)
// and one of 3 cells (id 7), the "slotAction" pool with an animated copy of every symbol, and speeds of
// 20 and 30 cells per second at a cell height of one world unit. Reel motion is stepped one frame at a
// time at 1/60 s.

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CoreComponents.h"
#include "core/errors/ErrorCapture.h"
#include "core/settings/ReelSetting.h"
#include "core/store/GlobalDataFixture.h"
#include "engine/EngineComponents.h"
#include "engine/animation/Animator.h"
#include "engine/object/Engine.h"
#include "engine/object/GameObject.h"
#include "engine/presentation/SpawnPool.h"
#include "engine/render/SpriteAtlas.h"
#include "engine/render/SpriteMask.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/TextMesh.h"
#include "stage_v1/StageV1Components.h"
#include "stage_v1/data/StageSceneData.h"
#include "stage_v1/reels/anticipation/EffectReel.h"
#include "stage_v1/reels/cell/Slot.h"
#include "stage_v1/reels/cell/SlotAction.h"
#include "stage_v1/reels/reel/Reel.h"
#include "stage_v1/reels/reel/Reel_OneSlot.h"

namespace Tarvo::StageScene::Play::testing {

// The anticipation as a neighbour: table lengths, and the landings it heard.
class RecordingEffectReel : public EffectReel {
public:
    std::vector<int> checks;
    int resets = 0;
    RecordingEffectReel() {
        Bind([this] { CopyTableLengths(); }, [this](int reelId) { checks.push_back(reelId); });
    }
    void Init(const ReelOption& option, IReelGroup* rg) override { InitBase(option, rg); }
    void Reset() override { ++resets; }
};

inline std::string SpriteName(int id, bool fast = false) {
    return "Symbols/stage400/symbol_" + std::to_string(id) + (fast ? "_blurred" : "_still");
}

class V1ReelFixture : public Lib::testing::GlobalDataFixture {
protected:
    static constexpr int kTallSymbol = 7;
    static constexpr int kLockSymbol = 5;
    static constexpr int kMoneySymbol = 6;
    static constexpr int kChangeSymbol = 4;
    static constexpr int kStopSymbol = 1;
    static constexpr float kDt = 1.0f / 60.0f;

    V1ReelFixture() {
        e.time().smoothDeltaTime = kDt;
        e.time().fixedStep = kDt;
        engine::RegisterEngineComponents();
        Lib::RegisterCoreComponents();
        Tarvo::StageScene::RegisterStageV1Components();
        gd().SetOrthoSize(100); // 100 canvas units to a world unit
        gd().reel.slotOrderUnit = 10;
        engine::GameObject* hub = engine::GameObject::Create("StageSceneData");
        hub->SetActive(false);
        sd = hub->AddComponent<StageSceneData>();
        sd->gameId = 400;
        hub->SetActive(true);
        auto& atlas = engine::SpriteAtlas::Current();
        for (int id = 0; id < 10; ++id) {
            for (bool fast : {false, true}) {
                engine::Sprite s;
                s.name = SpriteName(id, fast);
                s.rect = {0, 0, 100, id == kTallSymbol ? 300.0f : 100.0f};
                atlas.Add(s);
            }
            SymbolDicItem item;
            item.width = 100;
            item.height = id == kTallSymbol ? 300 : 100;
            item.slotCount = id == kTallSymbol ? 3 : 1;
            item.sprite = SpriteName(id);
            item.fast = SpriteName(id, true);
            sd->symbolImageDic[id] = item;
            SymbolRule rule;
            rule.id = id;
            if (id == kLockSymbol) rule.type = EnumSymbolType::Locking;
            if (id == kTallSymbol) rule.type = EnumSymbolType::Nudging;
            if (id == kChangeSymbol) rule.extraId = {9};
            sd->jsonRule_Symbol.symbols.push_back(rule);
        }
        sd->slotWidth = 100;
        sd->slotHeight = 100;
        sd->fastSymbolInterval = 2;
        SetLayout({3}, {20});
        MakePool();
    }

    void SetLayout(std::vector<int> rows, std::vector<int> spins) {
        ReelOption o;
        o.top = 1;
        o.bottom = 1;
        o.normalSpeed = 20;
        o.fastSpeed = 30;
        o.stripSlotCnt = rows;
        o.slotCnt = spins;
        o.spinType.assign(rows.size(), EnumReelSpinType::Normal);
        sd->jsonRule_Engine.rule.ns.reel = o;
        sd->jsonRule_Engine.rule.fs.reel = o;
        sd->reelCount = static_cast<int>(rows.size());
    }

    // A reel of `rows` visible cells with a ring and row holders; the view is not set up yet.
    template <class R = Reel>
    R* MakeReel(int id, int rows = 3, int top = 1, int bottom = 1) {
        engine::GameObject* go = engine::GameObject::Create("Reel" + std::to_string(id));
        go->SetActive(false);
        auto* reel = go->AddComponent<R>();
        reel->reelId = id;
        reel->initSpeed = 5;
        reel->fastAutoSpeed = 40;
        reel->rebound = 10;
        reel->reboundSpeed = 5;
        const int ring = rows + top + bottom;
        for (int k = 0; k < ring; ++k) {
            engine::GameObject* cellObj = engine::GameObject::Create("Cell" + std::to_string(k), go);
            engine::GameObject* still = engine::GameObject::Create("Normal", cellObj);
            auto* img = still->AddComponent<engine::SpriteRenderer>();
            img->sortingOrder = ring - 1 - k;
            auto* cell = cellObj->AddComponent<Slot>();
            cell->normal = img;
            cell->id = k;
            reel->circularArray.slots.emplace_back(cell);
            engine::GameObject* row = engine::GameObject::Create("Row" + std::to_string(k), go);
            reel->activeSlotParent.emplace_back(row->transform());
            reel->mask.emplace_back(row->AddComponent<engine::SpriteMask>());
        }
        go->SetActive(true);
        return reel;
    }

    // Hub buffers for reel `id`: a strip and its scroll length; the window is the strip's tail.
    void SetStrip(int id, std::vector<int> strip, int count = -1, int window = 5) {
        const auto r = static_cast<std::size_t>(id);
        if (sd->pReelSecond.size() <= r) sd->pReelSecond.resize(r + 1);
        if (sd->pReelFirst.size() <= r) sd->pReelFirst.resize(r + 1);
        if (sd->pReelFirstHit.size() <= r) sd->pReelFirstHit.resize(r + 1);
        if (sd->arrReelFixed.size() <= r) sd->arrReelFixed.resize(r + 1);
        if (sd->pReelSlotCount.size() <= r) sd->pReelSlotCount.resize(r + 1);
        const int n = count < 0 ? static_cast<int>(strip.size()) : count;
        if (n >= window) sd->pReelFirst[r].assign(strip.begin() + (n - window), strip.begin() + n);
        else sd->pReelFirst[r].assign(static_cast<std::size_t>(window), 0);
        sd->pReelFirstHit[r] = sd->pReelFirst[r];
        sd->arrReelFixed[r].assign(static_cast<std::size_t>(window), -1);
        sd->pReelSecond[r] = std::move(strip);
        sd->pReelSlotCount[r] = n;
    }

    void InitReel(Reel* reel) { reel->Init(sd->pReelFirst[static_cast<std::size_t>(reel->reelId)], effect, nullptr); }

    // One frame of reel motion: the reel's step, then the engine's frame (routines, presentation).
    bool Frame(Reel* reel) {
        const bool spinning = reel->RunSpin();
        e.Step();
        return spinning;
    }

    [[nodiscard]] static float CellY(const Reel* reel, int ringIndex) {
        return reel->circularArray.slots[static_cast<std::size_t>(ringIndex)]->transform()->localPosition().y;
    }
    [[nodiscard]] static Slot* Cell(const Reel* reel, int ringIndex) {
        return reel->circularArray.slots[static_cast<std::size_t>(ringIndex)].get();
    }
    [[nodiscard]] static std::string StillSprite(const Slot* cell) { return cell->normal->sprite().name; }

    // The "slotAction" pool: a copy of every symbol with a still image and an active state; symbol 1 also
    // has a landing animation, symbol 4 a change animation, and symbol 6 is a money symbol.
    void MakePool() {
        engine::GameObject* poolObj = engine::GameObject::Create("slotAction");
        for (int id = 0; id < 10; ++id) (void)engine::GameObject::Create(std::to_string(id), poolObj);
        pool = poolObj->AddComponent<engine::SpawnPool>();
        engine::GameObject* shelf = engine::GameObject::Create("templates");
        shelf->SetActive(false);
        for (int id = 0; id < 10; ++id) {
            engine::GameObject* t = engine::GameObject::Create("T" + std::to_string(id), shelf);
            engine::GameObject* still = engine::GameObject::Create("Normal", t);
            auto* img = still->AddComponent<engine::SpriteRenderer>();
            engine::GameObject* active = engine::GameObject::Create("Active", t);
            active->AddComponent<engine::SpriteRenderer>()->sortingOrder = 1;
            auto* a = t->AddComponent<SlotAction>();
            a->symbolId = id;
            a->normal = img;
            a->active = active;
            a->activeAni = active->AddComponent<engine::Animator>();
            if (id == kStopSymbol) {
                engine::GameObject* stop = engine::GameObject::Create("Stop", t);
                stop->AddComponent<engine::SpriteRenderer>();
                a->stopActive = stop;
            }
            if (id == kChangeSymbol) {
                engine::GameObject* change = engine::GameObject::Create("Change", t);
                a->changeAni = change->AddComponent<engine::Animator>();
            }
            if (id == kMoneySymbol) {
                a->moneySymbol = true;
                engine::GameObject* money = engine::GameObject::Create("Money", t);
                a->moneyAni = money->AddComponent<engine::Animator>();
                a->activeMoneyText = engine::GameObject::Create("ActiveText", active)->AddComponent<engine::TextMesh>();
            }
            EXPECT_TRUE(pool->AddTemplateObject(std::to_string(id), t));
        }
        engine::Engine::Get().Destroy(shelf);
    }

    [[nodiscard]] bool Reported(const std::string& fragment) const {
        for (const auto& r : reports)
            if (r.find(fragment) != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> reports;
    Lib::testing::ErrorCapture capture_{[this](const std::string& text) { reports.push_back(text); }};
    StageSceneData* sd = nullptr;
    RecordingEffectReel* effect = engine::GameObject::Create("EffectReel")->AddComponent<RecordingEffectReel>();
    engine::SpawnPool* pool = nullptr;
};

// A strip of n entries cycling through the plain symbols 0 to 5.
inline std::vector<int> PlainStrip(int n) {
    std::vector<int> s;
    for (int i = 0; i < n; ++i) s.push_back(i % 6);
    return s;
}

} // namespace Tarvo::StageScene::Play::testing
