#pragma once
// The top bar's notices of other players' wins: jackpots, jackpot times and ultra wins from the list the
// web server's periodic notice call fills. One notice at most every six seconds; a notice older than the
// bar's start, or of the player's own win, is consumed without being shown. It sits on the top bar's
// object: each time the bar is switched on its check starts again from its first step.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/records/notice/WinData.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class ComponentRegistry;
class GameObject;
class Text;
} // namespace engine

namespace Tarvo::Top {

class TopPlayerNotices : public engine::Component {
public:
    engine::Ref<engine::Animator> bigwinNotice, jackpotNotice, jackpotTimeNotice;
    std::vector<engine::Ref<engine::GameObject>> bigwinType; // one per win kind; the ultra win is element 2
    engine::Ref<engine::Text> bigwinAmount, bigwinUserName;
    engine::Ref<engine::Text> jackpotAmount, jackpotUserName, jackpotStage;
    engine::Ref<engine::Text> jackpotTimeStageName;
    std::optional<Lib::WinData> currentNotice;
    std::int64_t lastNoticeTime = 0; // unix seconds of the last notice shown
    float waitsixsec = 6;

    // The name as the notices show it: "NoName" when missing, six characters and two dots when longer.
    [[nodiscard]] static std::string ShortName(const std::string& name);

    // Takes the head of the notice list and shows it when it is new and not the player's own.
    void CheckNotice();

    void EvPop_BigwinNotice();
    void EvPop_JackpotNotice();
    void EvPop_JackpotTimeNotice();

protected:
    void Awake() override;
    void OnEnable() override;

private:
    friend void RegisterTopPlayerNotices(engine::ComponentRegistry& registry);
    engine::Routine NoticeCheck();
    engine::Routine ShowFor(engine::Ref<engine::Animator> notice);
};

void RegisterTopPlayerNotices(engine::ComponentRegistry& registry);

} // namespace Tarvo::Top
