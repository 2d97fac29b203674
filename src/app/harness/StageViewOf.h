#pragma once
// The session's view over one engine's hub, written once over the engine's names: `N::Hub`, `N::Cycle`
// (its spin cycle), `N::Coins` (its coin count-up), `N::Bars` (the spin bars its scenes use, as a
// type list), `N::BonusPart`, `N::Game`, `N::Multi`, `N::EnumBonusState`, `N::EnumScatterType`, and
// `N::LevelInPlay`, `N::BigResult` and `N::MultiToClose` for what differs between the engines' pick games.

#include <tuple>
#include <type_traits>

#include "app/harness/StageView.h"
#include "core/base/FlagWord.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "shared_ui/wheel/Wheel2.h"
#include "stage_kernel/StageCore.h"
#include "stage_kernel/bonus/BonusGame.h"
#include "stage_kernel/bonus/GameLevel.h"

namespace Tarvo::StageScene_v2 {

template <class N>
class StageViewOf final : public StageView {
public:
    explicit StageViewOf(typename N::Hub& hub) : hub_(&hub) {}

    [[nodiscard]] const void* Hub() const override { return hub_; }
    [[nodiscard]] StageKernel::StageCore& Core() const override { return *hub_; }
    [[nodiscard]] int GameId() const override { return hub_->gameId; }
    [[nodiscard]] int RoomClass() const override { return hub_->stageClassLevel; }
    [[nodiscard]] int FsLeft() const override { return hub_->fsCnt; }
    [[nodiscard]] int FsMax() const override { return hub_->fsMax; }
    [[nodiscard]] int ScatterPayCurrent() const override { return hub_->scatterPayCurrent; }
    [[nodiscard]] int ScatterId() const override { return hub_->jsonRule_Symbol.scatterId; }
    [[nodiscard]] int HitState() const override { return static_cast<int>(hub_->hitState); }
    [[nodiscard]] int SpinbarState() const override { return static_cast<int>(hub_->spinbarState); }
    [[nodiscard]] bool RunPaidAsTotal() const override { return hub_->jsonRule_Engine.rule.bonusFS.totalMoney; }
    [[nodiscard]] std::optional<std::string> StartError() const override {
        if (!hub_->startError) return std::nullopt;
        return hub_->startError->message;
    }
    [[nodiscard]] bool SpinbarActive() const override { return hub_->SpinbarActive(); }
    [[nodiscard]] bool PicksEnabled() const override {
        return Lib::HasFlag(hub_->bonusState, N::EnumBonusState::Es_SelectEnable);
    }

    [[nodiscard]] bool HasCycle() const override { return Cycle() != nullptr; }
    [[nodiscard]] std::int64_t SpinMoney() const override {
        const auto* c = Cycle();
        return c ? c->spinMoney : 0;
    }
    [[nodiscard]] std::size_t QueuedActions() const override {
        const auto* c = Cycle();
        return c ? c->actionQueue.size() : 0;
    }
    [[nodiscard]] engine::GameObject* FreeSpinLook() const override {
        const auto* c = Cycle();
        return c && !c->FSObject.empty() ? c->FSObject.front().get() : nullptr;
    }
    [[nodiscard]] std::array<std::string, 3> FreeSpinResultTexts() const override {
        const auto* c = Cycle();
        if (!c) return {};
        const auto read = [](const engine::Ref<engine::Text>& t) {
            const engine::Text* text = t.get();
            return text ? text->text() : std::string();
        };
        return {read(c->fsAmountResultText), read(c->fsResultMoneyText), read(c->fsResultFormulaText)};
    }
    [[nodiscard]] std::optional<std::int64_t> RunResultShown() const override { return N::RunResultShown(*hub_); }
    [[nodiscard]] int FreeSpinChoices() const override {
        if (hub_->jsonRule_Pay.payNS.scatter.type != N::EnumScatterType::Select) return 0;
        return static_cast<int>(N::FsChoices(*hub_).size());
    }

    [[nodiscard]] int FramesToSpinStart() const override { return N::kFramesToSpinStart; }
    [[nodiscard]] bool CoinsCounting() const override {
        const auto* coins = dynamic_cast<const typename N::Coins*>(hub_->coinAni.get());
        return coins && coins->isPlaying;
    }
    [[nodiscard]] engine::Button* SpinButton() const override {
        engine::Button* out = nullptr;
        ForBar([&](auto& bar) { out = N::SpinButtonOf(bar); });
        return out;
    }
    [[nodiscard]] const std::vector<int>* AutoValues() const override {
        const std::vector<int>* out = nullptr;
        ForBar([&](auto& bar) { out = &bar.autoValue; });
        return out;
    }

    [[nodiscard]] engine::GameObject* BonusRoot() const override {
        auto* part = dynamic_cast<typename N::BonusPart*>(hub_->bonus.get());
        return part ? part->bonusRoot.get() : nullptr;
    }
    [[nodiscard]] StageKernel::PickBonus::BonusGame* PickGameOn(engine::GameObject& root) const override {
        return root.GetComponent<typename N::Game>();
    }
    [[nodiscard]] PickLevel LevelInPlay(const StageKernel::PickBonus::BonusGame& game) const override {
        const auto* own = dynamic_cast<const typename N::Game*>(&game);
        return own ? N::LevelInPlay(*own) : PickLevel{};
    }
    [[nodiscard]] engine::GameObject* BigResult(const StageKernel::PickBonus::BonusGame& game) const override {
        const auto* own = dynamic_cast<const typename N::Game*>(&game);
        return own ? N::BigResult(*own) : nullptr;
    }
    [[nodiscard]] std::optional<MultiBonusView> MultiOn(engine::GameObject& root) const override {
        auto* multi = root.GetComponent<typename N::Multi>();
        if (!multi) return std::nullopt;
        MultiBonusView v;
        v.state = static_cast<int>(multi->bonusState);
        v.wheelTurn = multi->bonusState == N::Multi::BonusState::Wheel;
        v.totalResult = multi->totalResultPopup.get();
        v.total = multi->totalBonusMoney;
        v.wheel = multi->wheel.get();
        for (const auto& g : multi->bonusGames) v.games.push_back(g.get());
        v.games.push_back(multi->retriggerGame.get());
        v.toClose = N::MultiToClose(*hub_, *multi);
        return v;
    }

private:
    [[nodiscard]] const typename N::Cycle* Cycle() const {
        return dynamic_cast<const typename N::Cycle*>(hub_->engine.get());
    }
    // Calls `f` with the hub's spin bar, of whichever kind the stage's scene uses.
    template <class F>
    void ForBar(F&& f) const {
        std::apply(
            [&](auto*... kinds) {
                bool done = false;
                const auto one = [&](auto* kind) {
                    using Bar = std::remove_pointer_t<decltype(kind)>;
                    if (done) return;
                    if (auto* bar = dynamic_cast<Bar*>(hub_->spinBar.get())) {
                        f(*bar);
                        done = true;
                    }
                };
                (one(kinds), ...);
            },
            typename N::Bars{});
    }

    typename N::Hub* hub_;
};

} // namespace Tarvo::StageScene_v2
