#pragma once
// The progressive jackpot of the jackpot machine. It shows six grade amounts (Mini to Maxi) and keeps
// them in step with the room class's stage pool; with the generator it decides when a scheduled jackpot
// is placed on the reels and when a jackpot that the draw produced by chance is cancelled; it prices the
// grades a spin won for the engine's pay check, plays the jackpot presentation, takes a paid amount out
// of the pool and reports the award to the in-app server (act 16004).
//
// Amounts are coins already scaled by the player's level; the pool is in pool units (coins × 10 / level).
// Main thread only. Listens from Awake to its destruction.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/animation/Animator.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"
#include "engine/ui/Text.h"
#include "stage_kernel/cycle/jackpot/JackpotDictionary.h"
#include "stage_kernel/cycle/jackpot/JackpotNext.h"
#include "stage_kernel/cycle/jackpot/JackpotSteps.h"
#include "stage_kernel/parts/ICommon.h"
#include "stage_kernel/records/JsonRule_Pay.h"
#include "stage_kernel/records/RuleEnums.h"
#include "stage_v1/cycle/features/jackpot/JumboJackpot.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {
class GlobalData;
struct UserStageClass;
struct StageExt;
} // namespace Tarvo::Lib

namespace Tarvo::StageScene {
class StageSceneData;
}

namespace Tarvo::StageScene::Play {

using StageKernel::EnumJackpotGrade;
using StageKernel::EnumJackpotHitType;
using StageKernel::JackpotData;
using StageKernel::JackpotDictionary;

class Jackpot : public StageKernel::JackpotSteps, public StageKernel::ICommon, public JumboJackpot {
public:
    using Grade = EnumJackpotGrade;
    using Grid = std::vector<std::vector<int>>;
    using CheckPayAction = std::function<std::vector<Grade>()>;
    using CheckHitAction = std::function<void()>;
    // Grade indices (grade − 2) run from 0 (Mini) to 5 (Maxi); a grade's symbol count is its index + 5.
    static constexpr int kGradeCount = 6;

    Jackpot();

    // --- The flags the generator reads, kept across scenes: isJackpot, cancelJackpot, jackpotCount ---
    [[nodiscard]] static StageKernel::JackpotNext& Next() { return StageKernel::JackpotNext::Shared(); }

    // --- Scene values ---
    JackpotDictionary jackpotData;
    engine::Ref<engine::Animator> jackpotPopup; // states "normal" and "big"
    engine::Ref<engine::Text> resultText;

    // --- Pool tuning ---
    std::map<Grade, float> reDist;
    int baseTotal = 0;
    std::vector<int> useBase{1, 1, 0, 0, 0, 0};
    std::vector<float> baseVal{2, 3, 5, 6, 8, 9};
    std::map<Grade, std::int64_t> initCoin;

    // --- Schedule ---
    std::vector<int> bigselcntref;
    int bigAppear = 0;
    int checkCount = 0;

    // --- Results of the spin ---
    std::vector<Grade> sdGradeNext;
    Grade winGrade = Grade::None;
    float winMoney = 0;
    bool isRandomHit = false;

    // --- Saved amounts ---
    std::vector<float> jackpotMoney;
    const std::vector<Grade> jackpotKeys{Grade::Mini,  Grade::Minor, Grade::Major,
                                         Grade::Grand, Grade::Mega,  Grade::Maxi};
    nlohmann::ordered_json exportjobj = nlohmann::ordered_json::object();

    // --- Strategies, chosen by Init from the stage's jackpot hit rule ---
    CheckHitAction CheckJackpotHit;
    CheckPayAction CheckJackpotPay;

    // --- What the stage's reports take; each is called only when set ---
    std::function<void(int kind, int value)> sendStageUdpAnalytics;
    std::function<void(const std::string& stage, const std::string& action, const std::string& label, int value)>
        sendPlotAnalytics;
    std::function<void(bool autoClose, bool sound)> fsResult; // the hub's free-spin result popup

    bool isquitting = false;

    // Binds the hub's result buffers, chooses the strategies and answers the hub's jackpot calls.
    void Init() override;

    // ===== Checks =====
    void EvJp_CheckFSM();
    void EvJp_CheckNext();
    void EvJp_CheckGen();
    void EvNgJp_CheckMoney();
    void CheckHitNone();
    void CheckHitNormal();
    void CheckHitCount();
    void CheckHitSequence() { CheckHitCount(); }
    // The runs of a jackpot symbol from the first reel that pay in the pay rule; no hit rule chooses it.
    void CheckHitHorizontal();
    std::vector<Grade> CheckJackpotPayNone();
    std::vector<Grade> CheckJackpotPayNormal();
    std::vector<Grade> CheckJackpotPayRandom() { return CheckJackpotPayNone(); }
    std::vector<Grade> CheckJackpotPayCollect();

    // ===== Presentation =====
    void EvNgJp_PlayJackpotSt();
    engine::Routine JackpotActionNormal();
    engine::Routine JackpotActionNormalAfter();
    engine::Routine JackpotActionRandom();
    // Hides the win popup and lets the engine go on one frame later.
    void ClosePopup();

    // ===== Amounts =====
    void SaveMoney();
    void Ev_JackpotRedist();
    void EvCa_PlayEn() {}
    void LevelUpChange() { SendJackpotAct(0, 0); }
    void BetChange() { SendJackpotAct(0, 0); }
    void ExportData();

    // ===== The plot's hooks =====
    void SetJackpotBaseValue(int tbm, const std::vector<float>& payRate) override;
    void SetResultTable(const std::vector<int>& table) override { bigselcntref = table; }
    void SetNstep(int count, int jpCount) override;
    void ImportFirst() override;
    std::vector<float>& Export() override;
    void Import() override;
    // What the plot's restore and tuning write directly.
    [[nodiscard]] std::vector<float>& JackpotMoney() override { return jackpotMoney; }
    [[nodiscard]] int& CheckCount() override { return checkCount; }
    [[nodiscard]] std::vector<int>& UseBase() override { return useBase; }
    [[nodiscard]] std::vector<float>& BaseVal() override { return baseVal; }

    // ===== The hub's jackpot calls =====
    void SetRedist(const std::vector<std::int64_t>& amounts);
    // The grades' values from the in-app server's tuning, without the redistribution event (the hub raises it).
    void ApplyRedist(const std::vector<std::int64_t>& amounts);
    void SetBigAppear(int count);
    void SetJackpotCount(int cnt);

    // ===== Without a caller =====
    void JackpotAdd(engine::Ref<engine::Text> text, Grade grade);
    void SetJackpotValue(Grade grade, float value);
    void SetJackpotInitValue(const std::vector<int>& values);
    void SetBaseMoney(bool playChange);
    void DistributeMoney();
    void SetResultList() {}
    void SetAppearCount1(int) {}

    // The 64-bit count-up of a grade's text from `start` to `end`.
    engine::Routine ChangeNumberTextCor(engine::Ref<engine::Text> text, std::int64_t start, std::int64_t end);
    engine::Routine ChangeNumberTextCor(engine::Ref<engine::Text> text, int start, int end);

    // The grade index of a jackpot-symbol count, held to Maxi for counts past it; below 0 for fewer than five.
    [[nodiscard]] static int GradeIndexOfCount(int count);

protected:
    void Awake() override;
    void OnDestroy() override;
    void OnApplicationQuit() override { isquitting = true; }

private:
    void SendJackpotAct(int ty, int stepA);
    // Fills the hub's jackpot seams with this jackpot's answers.
    void AnswerHub();
    [[nodiscard]] Lib::UserStageClass* Room() const;
    [[nodiscard]] Lib::StageExt* RoomExt() const;
    [[nodiscard]] std::int64_t Level() const;
    [[nodiscard]] int LevelFactor() const;
    [[nodiscard]] bool BetBased(int gradeIndex) const;
    [[nodiscard]] int BigSelCnt(int gradeIndex) const;
    [[nodiscard]] bool NStepClassZero() const;
    void CountText(const JackpotData& d, std::int64_t from, std::int64_t to);
    engine::Routine EndAction(engine::Routine action);

    Lib::GlobalData* gData = nullptr;
    StageSceneData* sData = nullptr;
    int normalHash = 0, bigHash = 0;
    engine::Ref<StageSceneData> answered_; // the hub whose jackpot seams this jackpot filled
};

// Registers Jackpot under the scope "v1" (part of RegisterStageV1Components).
void RegisterJackpot(engine::ComponentRegistry& r);

} // namespace Tarvo::StageScene::Play
