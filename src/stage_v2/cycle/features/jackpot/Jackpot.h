#pragma once
// The jackpot of stages with jackpot symbols. While the win evaluator traces a drawn result it decides
// which grade the jackpot symbols win under the stage's hit rule (one spin ahead); at spin end it prices
// the won grades into GlobalData.jackpotWinMoney and sets the jumbo hit; when the engine's queue reaches
// the jackpot action it lights the grade, shows the result popup and hands the queue on. It also steers
// the generator's forced jackpots (an appear counter and a list of results still allowed) and keeps the
// amount of every grade: set from the bet at stage start, grown by every paid spin, recomputed for Mini
// and Minor when the bet or the level factor changes, counted up on their texts.
//
// One unit for the amounts: a grade above Base keeps its amount in coins divided by the level factor and
// shows and pays it times the factor, so a grade always pays exactly what it shows. None and Base keep
// coins (Base pays the bet).
//
// Main thread only. Listens from Awake to OnDestroy (not while the application quits).

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/base/Random.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_kernel/cycle/jackpot/JackpotSteps.h"
#include "stage_v2/cycle/features/jackpot/JackpotDictionary.h"
#include "stage_v2/data/JsonRule_Pay.h"
#include "stage_v2/data/StageSeams.h"
#include "stage_v2/generation/gen/GenRandom.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::StageKernel {
class IHit;
} // namespace Tarvo::StageKernel

namespace Tarvo::Lib {
class GlobalData;
using StageKernel::IHit;
} // namespace Tarvo::Lib

namespace Tarvo::StageScene_v2 {
class StageSceneData;
}

namespace Tarvo::StageScene_v2::Play {

class Jackpot : public StageKernel::JackpotSteps, public IJackpotAccess {
public:
    using JackpotData = Play::JackpotData;
    using Grid = std::vector<std::vector<int>>;
    using CheckPayAction = std::function<std::vector<EnumJackpotGrade>()>;
    using CheckHitAction = std::function<void()>;

    Jackpot();

    // --- Scene values ---
    JackpotDictionary jackpotData;
    engine::Ref<engine::Animator> jackpotPopup;
    engine::Ref<engine::Text> resultText;

    // --- Forced jackpots: shared with the generator through JackpotNext ---
    std::vector<int> results;    // allowed forced grades, as grade - 2
    std::vector<int> resultList; // forced results still allowed, as grade + 3
    int bigAppear = 0;           // mean draws between forced jackpots
    float appearPer = 0;         // spread of the appear count, as a share of bigAppear
    int nextAppearVar = 0;
    int currentAppear = -1; // -1 until an appear count has been drawn
    int checkCount = 0;
    int minNoHitCount = 8; // grades from minNoHitCount - 3 (Grand) up need a place in resultList

    // --- Award ---
    std::vector<EnumJackpotGrade> sdGradeNext; // won by the last drawn result
    PayRule sdPayRule;                         // the pay table current at set-up
    int pay = 0;
    EnumJackpotGrade winGrade = EnumJackpotGrade::None;
    float winMoney = 0;

    // --- Pools (only the operations without a live caller fill these) ---
    std::int64_t baseTotal = 0;
    std::map<EnumJackpotGrade, float> reDist;
    std::map<EnumJackpotGrade, std::int64_t> initCoin;
    std::vector<float> jackpotMoney;
    const std::vector<EnumJackpotGrade> jackpotKeys{EnumJackpotGrade::Mini,  EnumJackpotGrade::Minor,
                                                    EnumJackpotGrade::Major, EnumJackpotGrade::Grand,
                                                    EnumJackpotGrade::Mega,  EnumJackpotGrade::Maxi};
    nlohmann::ordered_json exportjobj = nlohmann::ordered_json::object();
    std::string plotPref; // "{0}_{1}_jackpot" of stage number and room class

    int normalHash = 0, bigHash = 0;

    // --- Operation slots, filled by Init from the normal-spin jackpot hit rule ---
    CheckPayAction CheckJackpotPay;
    CheckHitAction CheckJackpotHit;

    // The win evaluator for the line trace of the Normal hit rule; the stage's own (the hub's) unless
    // one is set here.
    Lib::IHit* winHit = nullptr;
    // The list pick of the forced results; seeded at set-up with the UTC millisecond.
    engine::SysRandom rnd{0};
    // The engine's source and the clock's millisecond, for the appear counts and the set-up's spread.
    GenRandom random;
    bool isquitting = false;

    // Binds the rules, fills the slots and sets the amounts from the bet.
    void Init() override;

    // ===== Checks and award =====
    void EvJp_CheckFSM();
    void EvJp_CheckNext();
    void EvNgJp_CheckMoney();
    void SetAppearCount(bool below);
    void SetAppear(int appear, float per);
    void SetResultTable(const std::vector<int>& source);
    void SetResultList();
    // The row runs of any jackpot id from the first reel that pay in the bound pay table; never chosen.
    void CheckHitHorizontal();

    // ===== Presentation =====
    void EvNgJp_PlayJackpotSt();
    void ClosePopup();

    // ===== Amounts =====
    void SaveMoney();
    void BetChange();
    void ExportData();
    // Coins a grade shows and pays: the amount times the level factor, the amount itself for None and Base.
    [[nodiscard]] std::int64_t GradeCoins(EnumJackpotGrade grade) const;
    [[nodiscard]] int LevelFactor() const;
    engine::Routine ChangeNumberTextCor(engine::Ref<engine::Text> text, int start, int end);
    engine::Routine ChangeNumberTextCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t end);

    // Without a live caller: server redistribution, base amounts, saved amounts and appear counts.
    void Ev_JackpotRedist();
    void DistributeMoney();
    void SetBaseMoney(bool playChange);
    void SetJackpotValue(EnumJackpotGrade grade, std::int64_t value);
    void SetJackpotInitValue(const std::vector<int>& source);
    void SetJackpotBaseValue(int tbm, const std::vector<float>& source);
    std::vector<float>& Export();
    void Import();
    void ImportFirst();
    void SetNstep(int count, const std::vector<int>& resultlist);
    // Shows a grade (replacing its display) at the stage's base amount, growing by its saved-money rate.
    void JackpotAdd(engine::Ref<engine::Text> text, EnumJackpotGrade grade);

    // ===== The hub's jackpot access =====
    void SetJackpotCount(int cnt) override;
    [[nodiscard]] bool GetBigAppear() const override { return bigAppear > 0; }
    // The hub's flag form: a set flag makes every draw a candidate (1), a cleared one none (0).
    void SetBigAppear(int count) override { bigAppear = count; }
    [[nodiscard]] int GradeCount() const override;
    [[nodiscard]] float GradeValue(EnumJackpotGrade grade) const override;
    void SetGradeValue(EnumJackpotGrade grade, float value) override;

protected:
    void Awake() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    [[nodiscard]] std::vector<EnumJackpotGrade> CheckJackpotPayNone();
    [[nodiscard]] std::vector<EnumJackpotGrade> CheckJackpotPayNormal();
    [[nodiscard]] std::vector<EnumJackpotGrade> CheckJackpotPayCollect();
    void CheckHitNone();
    void CheckHitNormal();
    void CheckHitCount();
    void CheckHitSequence();
    engine::Routine JackpotActionNormal();
    engine::Routine JackpotActionNormalAfter();
    engine::Routine JackpotActionRandom();
    engine::Routine PlayHighlight(engine::Ref<engine::GameObject> target);
    void ShiftGrades();
    void SetUpValues();
    void ShowCount(const JackpotData& d, std::int64_t from, std::int64_t to);
    void ClearNStep();
    [[nodiscard]] int BetCoins() const;

    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
};

// Registers Jackpot for scene descriptions (part of RegisterFeatureComponents).
void RegisterJackpot(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene_v2::Play
