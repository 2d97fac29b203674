#pragma once
// The win presenter of a stage scene. After every spin it decides the win level from the win and the bet,
// credits the win to the player's coins, counts it up in the normal win text while coins fly to the top
// bar's coin icon, and hands wins of level Big and above to the full-screen big-win presentation. After
// the engine's coin action it also decides whether the open spin batch goes to the in-app server for
// settlement (act 11000). It also answers direct count-ups (`EvCa_PlaySt`) of bonus games, plots, rewards
// and free-spin totals; with `noBigWin` set in its scene (outside a stage) it serves only those.
//
// Money is whole coins in 64 bits from the engine's win to the player's balance; a sum past the range
// stops at the largest balance instead of wrapping. Main thread only; everything runs from events and
// frame-stepped routines on this component.
//
// The engine parameter names the engine's stage data hub (Hub) and what the engines keep differently in
// the count-up's books: a settlement due beyond the shared batch rule (SettleAlsoDue), what follows a
// settlement request (AfterSettle) and how a spin that won nothing is counted (CountNoWin). Where the two
// engines end a count-up differently, the engine's presenter overrides the step.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/events/EnumEvent.h"
#include "core/store/EnumStageSceneState.h"
#include "core/store/GlobalData.h"
#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/object/Transform.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "stage_kernel/EnumStageHitState.h"
#include "stage_kernel/parts/ICommon.h"
#include "stage_kernel/records/StageEnums.h"

namespace Tarvo::StageKernel {

template <class Engine>
class CoinAni_Std : public engine::Component, public ICommon {
public:
    using Hub = typename Engine::Hub;
    using EnumWinLevel = Lib::EnumWinLevel;
    using EnumStageSceneState = Lib::EnumStageSceneState;

    // Sound types this presenter plays.
    static constexpr int BGM_BigWin = 7, BGM_MegaWin = 8, BGM_UltraWin = 9, BGM_WinEnd = 10;
    static constexpr int Sound_CoinGet = 135, Sound_CoinCount = 141;
    // Win levels used when the game data gives fewer than three thresholds.
    static inline const std::vector<int> kDefaultWinLevels{10, 25, 50};

    // --- Scene values ---
    bool noBigWin = false;
    bool coinDrop = false; // a coin-count sound as each coin lands
    float centerPositionX = 0;
    float coinStartPositionY = -1.5f, coinEndPositionY = -2.5f;
    float coinInterval = 0.03f, coinWaitTimeMax = 1.5f;
    float moneyChangeTime = 1;
    engine::Ref<engine::Text> normalMoneyText;
    std::vector<engine::Ref<engine::Animator>> coins;
    engine::Ref<engine::Animator> getCoinAction;
    // Big-win screen.
    engine::Ref<engine::Animator> bigwinAnimator;
    std::vector<engine::Ref<engine::ParticleSystem>> resetParticles;
    engine::Ref<engine::ParticleSystem> coinParticle;
    float bigwinCoinParticleRate = 40, bigwinCoinParticleSpeed = 4.2f, bigwinCoinParticleAngle = 25;
    float megawinCoinParticleRate = 80, megawinCoinParticleSpeed = 4.2f, megawinCoinParticleAngle = 25;
    float ultrawinCoinParticleRate = 120, ultrawinCoinParticleSpeed = 5.5f, ultrawinCoinParticleAngle = 30;
    float bigwinChangeTime = 2, megawinChangeTime = 0, ultrawinChangeTime = 0;
    engine::Ref<engine::Text> bigwinMoneyText;
    engine::Ref<engine::SpriteRenderer> moneyBack;
    float moneyBackBase = 2;
    engine::Ref<engine::Button> closeButton;
    engine::Ref<engine::GameObject> shareToggle; // shown: the player wants to share an ultra win
    engine::Ref<engine::Text> shareMentText;
    std::string togglekeystr = "ultratoggle";

    // --- What the sound player and the sign-in take; each is called only when set ---
    std::function<void(int)> setSoundType;  // the sound the next EvSn_Play plays
    std::function<void(float)> setSkipTime; // where EvSn_SkipBigwin jumps to in the win music
    std::function<void()> shareUltra;       // shares a closed ultra win

    // --- State ---
    std::vector<int> winlevels;
    float coinWaitTime = 0, moneyEndTime = 0;
    int currentCoinIndex = 0;
    engine::Ref<engine::Transform> coinTarget;
    EnumWinLevel winLevel = EnumWinLevel::Normal;
    std::int64_t betMoney = 1;
    std::int64_t targetMoney = 0;
    double currentMoney = 0;
    bool fromEngine = true;
    bool isquitting = false;
    bool isPlaying = false;
    EnumWinLevel currentPlayLevel = EnumWinLevel::Normal;
    std::int64_t bigwinmoney = 0;
    std::vector<float> skipTimes; // per level, from the game data

    void Init() override {}
    // Starts the big-win screen for `winLevel` and `targetMoney`; ignored while one is on screen.
    void BigWin();
    // Closes the big-win screen (the close steps and the close button).
    void CloseBigwin();
    // A developer hook: counts `winMoney` up as the engine's win would be.
    void Test(std::int64_t winMoney);

    // The level a win reaches: the last threshold (bet × rate, or with `boostMulti` that product times the
    // boost multiplier rounded half to even) that the win reaches, Normal below all.
    [[nodiscard]] static EnumWinLevel DecideLevel(std::int64_t win, std::int64_t bet, const std::vector<int>& rates,
                                                  std::optional<float> boostMulti);
    // The bet in whole coins: truncated, 1 when that is 0.
    [[nodiscard]] static std::int64_t WholeBet(float bet);
    // a + b, held at the ends of the range instead of wrapping.
    [[nodiscard]] static std::int64_t AddSaturated(std::int64_t a, std::int64_t b);
    [[nodiscard]] static std::int64_t MulSaturated(std::int64_t a, std::int64_t b);
    // The thresholds to use: `rate` when it names all three levels, else the defaults (reported).
    [[nodiscard]] static std::vector<int> ValidWinLevels(const std::vector<int>& rate);

    // ----- The count-up's books, kept apart from its presentation: its routines keep them once their waits
    // are over, and a presenter without a screen keeps them at once -----
    // The open batch is due for settlement by the rule every engine shares: long or large enough, or a
    // level-up waiting on it.
    [[nodiscard]] static bool BatchDue(const Hub& sd, const Lib::GlobalData& gd);
    // The level of the engine's spin win (`gd.lastWin`) against the hub's bet, by `rates`; boosted while the
    // player's boost spins last in a stage.
    [[nodiscard]] static EnumWinLevel EngineWinLevel(const Hub& sd, const Lib::GlobalData& gd,
                                                     const std::vector<int>& rates);
    // An engine win of `amount` (not 0) credited: the hit counted at the level the hub holds (Normal in free
    // spins) against `bet` in whole coins; the level the count-up then presents.
    static EnumWinLevel CountEngineHit(Hub* sd, bool fs, std::int64_t amount, std::int64_t bet);
    // An engine spin that won nothing, counted.
    static void CountNoHit(Hub* sd);
    // The event that ends a direct count-up presented as a normal win, by the stage's state: none when the
    // bonus game raises its own end (`bonusEndHeld`).
    [[nodiscard]] static std::optional<Lib::EnumEvent> DirectWinEnd(const Hub& sd, bool bonusEndHeld);
    // The bonus game in play raises the end of its own count-up (it shows a result of its own).
    [[nodiscard]] static bool BonusRaisesEnd(const Hub& sd);
    // `amount` added to the player's coins.
    static void CreditCoins(Lib::GlobalData& gd, std::int64_t amount);
    // The books of the engine's count-up once the popups on top have closed, with the win already
    // credited: a win (`amount` not 0) counted at the hub's level against `bet` in whole coins (Normal in
    // free spins), or a spin that won nothing counted as this engine counts it and ended by `noWinEnd`
    // (its end events, where the caller raises them: nothing is presented, and the batch goes after
    // them); then the open batch settled when it is due, a win's unpaid sum cleared, and the count-up's
    // watch ended. The level the count-up presents.
    static EnumWinLevel KeepEngineBooks(Hub* sd, Lib::GlobalData& gd, std::int64_t amount, std::int64_t bet, bool fs,
                                        const std::function<void()>& noWinEnd);
    // The books of a direct count-up of `amount` (not 0): its level against the hub's bet by `rates`
    // (Normal without a hub or with `plain`), written to the hub; the top bar told of a gain; the coins
    // credited and the hub's unpaid sum cleared. The level the count-up presents.
    static EnumWinLevel KeepDirectBooks(Hub* sd, Lib::GlobalData& gd, std::int64_t amount,
                                        const std::vector<int>& rates, bool plain);

    [[nodiscard]] bool CountUpRunning() const { return moneyCor_ && moneyCor_->IsRunning(); }
    [[nodiscard]] bool CountUpSet() const { return moneyCor_.has_value(); }

protected:
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

    // ----- The steps where the engines differ -----
    // Listeners beyond the shared six.
    virtual void ListenMore() {}
    // The events of an engine spin that won nothing.
    virtual void NoWinEnd();
    // The end events of a direct count-up of nothing.
    virtual void ZeroAmountEnd();
    // A bonus game's count-up whose end the bonus game raises itself.
    [[nodiscard]] virtual bool BonusEndHeld() const;
    // The number of coins flown for an amount.
    [[nodiscard]] virtual int CoinCount(std::int64_t amount, bool plain) const;
    // Sets the sound the next EvSn_Play plays.
    virtual void SoundType(int type);

    [[nodiscard]] Hub* hub() const { return sData_.get(); }
    [[nodiscard]] Lib::GlobalData* global() const { return gData_.get(); }
    [[nodiscard]] bool StateHas(EnumStageSceneState s) const;

    // Big-win screen.
    engine::Routine BigStep(std::int64_t amount, bool skipped);
    engine::Routine MegaStep(std::int64_t amount, bool skipped);
    engine::Routine UltraStep(std::int64_t amount, bool skipped);
    engine::Routine BigWinMoneyChangeCor(std::int64_t end, std::uint32_t gen);
    engine::Routine CloseCor(std::int64_t amount);
    engine::Routine CloseUltraWinCor(std::int64_t amount);
    engine::Routine ResetCor(std::int64_t amount);
    void Launch(std::optional<engine::RoutineHandle>& slot, engine::Routine routine);
    void Halt(std::optional<engine::RoutineHandle>& slot);
    void HideResetParticles(bool stop);
    void SetShower(float rate, float speed, float angle);
    void SetBanner(const char* trigger);
    void ShowBigText(std::int64_t amount);
    // The running show phase and the two closing steps, by which one routine stops another.
    std::optional<engine::RoutineHandle> currentWinCor_, closeCor_, closeUltraWin_;

private:
    // Listeners.
    void EvNgCa_Check();
    void EvNgCa_PlaySt();
    void EvCa_PlaySt();
    void EvCa_Skip();
    void EvCa_NoBigwin() { noBigWin = true; }
    void EvCa_Bigwin() { noBigWin = false; }
    void Listen();

    // Count-up and coins.
    engine::Routine NgCaPlayCor();
    engine::Routine NormalWinCor(std::int64_t amount);
    engine::Routine MoneyChangeCor(std::int64_t end, std::uint32_t gen);
    engine::Routine GetCoinCor(std::int64_t amount, float startX, float endX, bool first, bool drop);
    void StartNormalWin(std::int64_t amount);
    void StartCountUp(engine::Routine (CoinAni_Std::*cor)(std::int64_t, std::uint32_t), std::int64_t end);
    void StopCountUp();
    void EndCountUp(std::uint32_t gen);

    void ExtendWatches(float seconds);
    void Credit(std::int64_t amount);
    [[nodiscard]] bool InStage() const { return static_cast<bool>(sData_); }
    void SetState(EnumStageSceneState s, bool on);
    void PlaySound(int type);
    void SkipTime(float seconds);
    void FillUltraNoti();

    void ApplyBigWinSettings(const Lib::BigwinSetting& s);
    void ShowShareToggleByPreference();

    engine::Ref<Lib::GlobalData> gData_;
    engine::Ref<Hub> sData_; // empty outside a stage
    bool listening_ = false;
    std::optional<engine::RoutineHandle> moneyCor_; // set while a count-up was last started and not ended
    std::uint32_t moneyGen_ = 0;
};

// The scene fields every engine's presenter registers after its own switches: C is the presenter.
template <class C, class B>
void CoinAniFields(B& b) {
    b.Field("centerPositionX", &C::centerPositionX)
        .Field("coinStartPositionY", &C::coinStartPositionY)
        .Field("coinEndPositionY", &C::coinEndPositionY)
        .Field("coinInterval", &C::coinInterval)
        .Field("coinWaitTimeMax", &C::coinWaitTimeMax)
        .Field("moneyChangeTime", &C::moneyChangeTime)
        .Field("normalMoneyText", &C::normalMoneyText)
        .Field("coins", &C::coins)
        .Field("getCoinAction", &C::getCoinAction)
        .Field("bigwinAnimator", &C::bigwinAnimator)
        .Field("resetParticles", &C::resetParticles)
        .Field("coinParticle", &C::coinParticle)
        .Field("bigwinCoinParticleRate", &C::bigwinCoinParticleRate)
        .Field("bigwinCoinParticleSpeed", &C::bigwinCoinParticleSpeed)
        .Field("bigwinCoinParticleAngle", &C::bigwinCoinParticleAngle)
        .Field("megawinCoinParticleRate", &C::megawinCoinParticleRate)
        .Field("megawinCoinParticleSpeed", &C::megawinCoinParticleSpeed)
        .Field("megawinCoinParticleAngle", &C::megawinCoinParticleAngle)
        .Field("ultrawinCoinParticleRate", &C::ultrawinCoinParticleRate)
        .Field("ultrawinCoinParticleSpeed", &C::ultrawinCoinParticleSpeed)
        .Field("ultrawinCoinParticleAngle", &C::ultrawinCoinParticleAngle)
        .Field("bigwinChangeTime", &C::bigwinChangeTime)
        .Field("megawinChangeTime", &C::megawinChangeTime)
        .Field("ultrawinChangeTime", &C::ultrawinChangeTime)
        .Field("bigwinMoneyText", &C::bigwinMoneyText)
        .Field("moneyBack", &C::moneyBack)
        .Field("moneyBackBase", &C::moneyBackBase)
        .Field("closeButton", &C::closeButton)
        .Field("shareToggle", &C::shareToggle)
        .Field("shareMentText", &C::shareMentText)
        .Field("togglekeystr", &C::togglekeystr);
}

} // namespace Tarvo::StageKernel
