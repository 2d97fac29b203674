#pragma once
// The gift box. Gifts come from the game web server (gift.php hands out those newer than the last id
// seen) and from the in-app server (day and connection gifts); all live in the player record's list. The
// fetched ones are filed with the in-app server before they are listed, so every gift shown can be
// collected. Collecting one gift, or all of them, is settled by the in-app server (act 25700); a gift is
// taken off the list only once the server has paid it, so a gift collected twice pays once.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/records/user/User.h"
#include "core/store/IPopup.h"
#include "engine/base/Math.h"
#include "engine/object/Component.h"
#include "engine/object/Ref.h"
#include "engine/object/Routine.h"

namespace engine {
class Animator;
class Button;
class ComponentRegistry;
class GameObject;
class GridLayoutGroup;
} // namespace engine

namespace Tarvo::Lib {
class GlobalData;
}

namespace Tarvo::LobbyScene {

class GiftItem;

class GiftPopup : public engine::Component, public Lib::IPopup {
public:
    // The request text of gift.php: {"uid", "uniq", "gid"}, compact (indented for the older call).
    [[nodiscard]] static std::string RequestJson(const Lib::GlobalData& gd, bool indented = false);
    // The gifts of a reply newer than `knownGid`, in reply order; `highest` becomes the highest id seen.
    [[nodiscard]] static std::vector<Lib::Gift> NewGifts(const nlohmann::ordered_json& reply, std::int64_t knownGid,
                                                         std::int64_t& highest);

    engine::Ref<engine::GameObject> darkBack, noGiftMessage, giftPage;
    engine::Ref<engine::Button> collectAllButton;
    engine::Ref<engine::GridLayoutGroup> grid;
    engine::Ref<engine::GameObject> giftPrefab; // the item template, carrying a GiftItem
    engine::Vector3 oldposition{};
    engine::Ref<engine::Animator> popupAni;
    std::map<std::int64_t, engine::Ref<GiftItem>> items;
    int failCount = 0;

    void EvNet_GiftList();
    void EvNet_GiftCnt();
    void EvPop_Gift();
    void EvPop_GiftCollect();
    void EvPop_GiftCollectAll();
    void EvNet_GiftReceive();
    void ReceiveAll();
    // The reply handler of gift.php; a fetch that gives up comes here with no gifts, so the game goes on
    // with the gifts already held.
    void GetListCallback(const nlohmann::ordered_json& reply);
    // The older reply handlers (no caller in the game): they check the reply body themselves, extend
    // (GetGiftListCallback) or replace (InitCallBack_old) the list, and count a failed reply, posting
    // again while at most three failures are counted.
    void GetGiftListCallback(const std::string& body);
    // The older collect through the game web server (giftReceive.php, a GET carrying
    // {"uid", "act": 21110, "data": {"idx": ids}}); no caller in the game. On success the ids leave the
    // list; a failure is retried while at most three are counted.
    engine::Routine SendReceiveGift(std::vector<std::int64_t> ids);
    [[nodiscard]] static std::string ReceiveJson(const Lib::GlobalData& gd, const std::vector<std::int64_t>& ids);
    void InitCallBack_old(const std::string& body);

    void ClosePopup() override;
    void DisablePopup() override { gameObject()->SetActive(false); }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    friend void RegisterGiftPopup(engine::ComponentRegistry& registry);

    Lib::GlobalData& gd();
    void Post(bool indented);
    void OldReply(const std::string& body, bool replace);
    void SendCollect();
    engine::Routine CollectNextFrame();
    engine::Routine Closing();

    engine::Ref<Lib::GlobalData> gData_;
    bool started_ = false;
    bool closing_ = false;
};

void RegisterGiftPopup(engine::ComponentRegistry& registry);

} // namespace Tarvo::LobbyScene
