#include "stage_kernel/StageRoomIn.h"

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/events/ActId.h"
#include "core/events/EventBag.h"
#include "core/records/user/UserStageData.h"
#include "engine/object/Component.h"
#include "engine/object/GameObject.h"
#include "game_server/LocalHandlerFixture.h"
#include "stage_kernel/Beside.h"

namespace Tarvo::StageKernel {
namespace {

// An engine's seam, as the in-app server's handler holds it.
struct Seam {
    virtual ~Seam() = default;
    [[nodiscard]] virtual int gameId() const = 0;
};

struct Data : engine::Component {
    int game = 700;
};

// The act view beside the hub: the seam and the purchase view.
struct Acts : engine::Component, Seam, Lib::IPurchaseStage {
    int gameId() const override { return HubBeside<Data>(*this).game; }
    void SetBoStCoin(std::int64_t) override {}
    void SetBoostCnt() override {}
    void SetBoUnit() override {}
    const std::vector<std::vector<float>>& boMultiTbl() const override { return multi; }
    void SetBoMulti(float) override {}
    std::vector<std::vector<float>> multi;
};

// A stage act handler that records its set-up, and fails it with `failure` when given.
struct Handler : Lib::ILocalHandler10000 {
    explicit Handler(engine::Ref<Seam> view) : seam(view) {}
    void Init(Lib::LocalHandler&) override {
        ++inits;
        if (failure == 1) throw std::runtime_error("stage info: plot: not a list");
        if (failure == 2) throw std::runtime_error("bonus: missing");
        if (failure == 3) throw 42;
    }
    void Send(int act) override { sends.push_back(act); }
    void F_11200() override {}
    void R11200() override {}
    void SetExpRate() override {}
    void OnMessage() override {}

    engine::Ref<Seam> seam;
    int inits = 0;
    static inline int failure = 0;
    static inline std::vector<int> sends; // every act the server handed over, whichever handler took it
};

class StageRoomIn : public Lib::testing::LocalHandlerFixture {
protected:
    StageRoomIn() {
        Handler::failure = 0;
        Handler::sends.clear();
        hubObject = engine::GameObject::Create("StageSceneData");
        hubObject->AddComponent<Data>();
    }
    ~StageRoomIn() override { Handler::failure = 0; }
    std::optional<std::string> Enter() { return RoomIn<Acts, Handler, Seam>(server(), *hubObject, handler, 700); }

    engine::GameObject* hubObject = nullptr;
    std::shared_ptr<Lib::ILocalHandler10000> handler;
};

TEST_F(StageRoomIn, MakesTheHandlerOverANewActViewAndAttachesIt) {
    ASSERT_EQ(hubObject->GetComponent<Acts>(), nullptr);
    EXPECT_EQ(Enter(), std::nullopt);
    auto* acts = hubObject->GetComponent<Acts>();
    ASSERT_NE(acts, nullptr);
    auto* made = dynamic_cast<Handler*>(handler.get());
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->seam.get(), static_cast<Seam*>(acts));
    EXPECT_EQ(made->seam->gameId(), 700);
    EXPECT_EQ(made->inits, 1);
    EXPECT_EQ(server().handler10000, handler);
    EXPECT_EQ(server().purchaseStage.get(), static_cast<Lib::IPurchaseStage*>(acts));
}

TEST_F(StageRoomIn, AHandlerMadeBeforeIsKeptAndTheViewThereIsUsed) {
    auto* acts = hubObject->AddComponent<Acts>();
    EXPECT_EQ(Enter(), std::nullopt);
    const auto first = handler;
    EXPECT_EQ(Enter(), std::nullopt); // the stage comes up again
    EXPECT_EQ(handler, first);
    EXPECT_EQ(dynamic_cast<Handler&>(*handler).inits, 2);
    EXPECT_EQ(hubObject->GetComponents<Acts>().size(), 1u);
    EXPECT_EQ(dynamic_cast<Handler&>(*handler).seam.get(), static_cast<Seam*>(acts));
}

TEST_F(StageRoomIn, WithoutAViewTheGivenHandlerIsAttachedAndNoPurchaseViewSet) {
    handler = std::make_shared<Handler>(nullptr);
    EXPECT_EQ(Enter(), std::nullopt);
    EXPECT_EQ(hubObject->GetComponent<Acts>(), nullptr);
    EXPECT_FALSE(server().purchaseStage);
    EXPECT_EQ(server().handler10000, handler);
}

TEST_F(StageRoomIn, ATuningThatFailsIsNamedAfterTheStageAndTheHandlerStaysAttached) {
    Handler::failure = 1;
    EXPECT_EQ(Enter(), "stage info of stage 700: plot: not a list");
    EXPECT_EQ(server().handler10000, handler);
    Handler::failure = 2;
    EXPECT_EQ(AttachStageActs(server(), handler, 500), "stage info of stage 500: bonus: missing");
    Handler::failure = 3;
    EXPECT_EQ(AttachStageActs(server(), handler, 400), "stage info of stage 400: unknown error");
}

TEST_F(StageRoomIn, ComponentOnAddsOnlyWhenMissing) {
    Data& there = ComponentOn<Data>(*hubObject);
    EXPECT_EQ(&there, hubObject->GetComponent<Data>());
    engine::GameObject* bare = engine::GameObject::Create("Bare");
    Acts& added = ComponentOn<Acts>(*bare);
    EXPECT_EQ(&ComponentOn<Acts>(*bare), &added);
    EXPECT_EQ(bare->GetComponents<Acts>().size(), 1u);
}

// What entering the room raised: the acts the bus carried past any server, and the trips back to the lobby.
class StageEnterRoom : public StageRoomIn {
protected:
    StageEnterRoom() {
        gd().actID = 5;
        sendId = Lib::EventBag::AddListening(Lib::EnumEvent::EvNet_Send, [this] { sent.push_back(gd().actID); });
        lobbyId = Lib::EventBag::AddListening(Lib::EnumEvent::EvPop_ErrorLobby, [this] { ++lobby; });
    }
    ~StageEnterRoom() override {
        Lib::EventBag::RemoveListening(Lib::EnumEvent::EvNet_Send, sendId);
        Lib::EventBag::RemoveListening(Lib::EnumEvent::EvPop_ErrorLobby, lobbyId);
    }
    std::optional<std::string> EnterWithServer() {
        gd().networkHandler = engine::Ref<Lib::INetworkHandler>(&server());
        return EnterRoom<Acts, Handler, Seam>(gd(), *hubObject, handler, 700);
    }

    std::vector<int> sent;
    int lobby = 0;
    Lib::EventBag::ListenerId sendId = 0, lobbyId = 0;
};

TEST_F(StageEnterRoom, WithTheServerTheHandlerIsAttachedBeforeTheRoomInActIsSent) {
    EXPECT_EQ(EnterWithServer(), std::nullopt);
    ASSERT_NE(handler, nullptr);
    EXPECT_EQ(server().handler10000, handler);
    // The server takes the act itself and hands it to the handler just attached.
    EXPECT_EQ(Handler::sends, std::vector<int>{Lib::kActRoomIn});
    EXPECT_EQ(lobby, 0);
    EXPECT_TRUE(reports().empty());
}

TEST_F(StageEnterRoom, AStageInfoTheHandlerCannotReadSendsThePlayerBackWithoutTheAct) {
    Handler::failure = 1;
    EXPECT_EQ(EnterWithServer(), "stage info of stage 700: plot: not a list");
    EXPECT_TRUE(sent.empty());
    EXPECT_TRUE(Handler::sends.empty());
    EXPECT_EQ(lobby, 1);
    ASSERT_EQ(reports().size(), 1u);
    EXPECT_NE(reports()[0].find("stage info of stage 700"), std::string::npos);
}

TEST_F(StageEnterRoom, WithoutTheServerNoHandlerIsMadeAndTheActIsStillSent) {
    gd().networkHandler = {};
    EXPECT_EQ((EnterRoom<Acts, Handler, Seam>(gd(), *hubObject, handler, 700)), std::nullopt);
    EXPECT_EQ(handler, nullptr);
    EXPECT_EQ(hubObject->GetComponent<Acts>(), nullptr);
    EXPECT_EQ(sent, std::vector<int>{Lib::kActRoomIn});
    EXPECT_EQ(lobby, 0);
}

// The room class's local part: made where missing (the list grown to reach it), kept where there.
TEST(StageLocalClassPart, IsMadeWhereMissingAndKeptWhereThere) {
    struct Case {
        int listed;    // room-class entries before (-1: no list at all)
        int roomClass; // the class entered
        std::size_t size;
    };
    for (const Case c : {Case{-1, 0, 1}, Case{-1, 2, 3}, Case{2, 1, 2}, Case{2, 2, 3}, Case{4, 0, 4}}) {
        Lib::UserStageData stage;
        if (c.listed >= 0) stage.sLocClass.emplace(static_cast<std::size_t>(c.listed));
        Lib::StageLocClass& part = LocalClassPart(stage, c.roomClass);
        ASSERT_TRUE(stage.sLocClass) << c.listed << " " << c.roomClass;
        EXPECT_EQ(stage.sLocClass->size(), c.size) << c.listed << " " << c.roomClass;
        auto& slot = (*stage.sLocClass)[static_cast<std::size_t>(c.roomClass)];
        ASSERT_TRUE(slot);
        EXPECT_EQ(&part, &*slot);
    }
    Lib::UserStageData stage;
    LocalClassPart(stage, 1).currentState = "kept";
    Lib::StageLocClass& again = LocalClassPart(stage, 1);
    EXPECT_EQ(again.currentState, "kept");
    EXPECT_EQ(stage.sLocClass->size(), 2u);
}

} // namespace
} // namespace Tarvo::StageKernel
