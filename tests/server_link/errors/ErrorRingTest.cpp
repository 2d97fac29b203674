#include "server_link/errors/ErrorRing.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/base/Clock.h"
#include "server_link/errors/UDPPacket.h"
#include "support/AllocationCounter.h"

TARVO_INSTALL_ALLOCATION_COUNTER()

namespace Tarvo::Lib {
namespace {

std::vector<std::string> Texts(const ErrorRing& ring) {
    std::vector<std::string> out;
    for (const auto& e : ring.Entries()) out.push_back(e.errorMsg);
    return out;
}

TEST(ErrorRing, KeepsFiveAndSkipsOnlyAMessageEqualToTheNewest) {
    struct Case {
        std::vector<std::string> writes;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {{"A", "A"}, {"A"}},
        {{"A", "B", "A"}, {"A", "B", "A"}},
        {{"1", "2", "3", "4", "5", "6"}, {"2", "3", "4", "5", "6"}},
        {{"1", "2", "3", "4", "5", "5", "5"}, {"1", "2", "3", "4", "5"}},
        {{"a", "A"}, {"a", "A"}}, // ordinal comparison
    };
    for (const Case& c : cases) {
        ErrorRing ring;
        for (const auto& w : c.writes) ring.WriteMsg(w);
        EXPECT_EQ(Texts(ring), c.kept) << ::testing::PrintToString(c.writes);
    }
}

TEST(ErrorRing, EngineLinesAreRecordedEvenWhenRepeatedWithTypeAndStack) {
    engine::Clock::SetUtc(2026, 12, 27, 1, 2, 3);
    ErrorRing ring;
    ring.Write("too many while", "at Gen\n", engine::LogType::Error);
    ring.Write("too many while", "at Gen\n", engine::LogType::Error);
    ring.Write("thrown", "", engine::LogType::Exception);
    ring.WriteMsg("[Exception]thrown"); // a message equal to the newest is still skipped
    const auto entries = ring.Entries();
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].errorMsg, "[Error]too many while");
    EXPECT_EQ(entries[0].stackTrace, "at Gen\n");
    EXPECT_EQ(entries[1], entries[0]);
    EXPECT_EQ(entries[2].errorMsg, "[Exception]thrown");
    EXPECT_EQ(entries[0].time, 1798333323);
    EXPECT_EQ(entries[0].ToJsonText(),
              R"({"time":1798333323,"errorMsg":"[Error]too many while","stackTrace":"at Gen\n"})");
}

TEST(ErrorRing, TakeAllEmptiesTheRingAndReturnsEntriesToThePool) {
    ErrorRing ring;
    for (int i = 0; i < 7; ++i) ring.WriteMsg("m" + std::to_string(i));
    EXPECT_EQ(ring.Count() + ring.PoolCount(), ErrorRing::kPoolSize);
    const auto taken = ring.TakeAll();
    ASSERT_EQ(taken.size(), 5u);
    EXPECT_EQ(taken.front().errorMsg, "m2");
    EXPECT_EQ(ring.Count(), 0u);
    EXPECT_EQ(ring.PoolCount(), ErrorRing::kPoolSize);
}

// Every raised event writes a line: once the pooled entries hold their texts, writing allocates nothing,
// whether the line comes whole or in two parts, and the parts compare with the newest entry as one text.
TEST(ErrorRing, MessageWritesAllocateNothingOnceWarm) {
    ErrorRing ring;
    const std::vector<std::string_view> names = {
        "Ev_Spin",     "EvNet_Send", "EvNgRg_SpinSt", "EvRgNg_SpinEn", "EvNgEp_PlayTotalHighlightSt",
        "EvCa_PlaySt", "EvGn_Gen"};
    const std::string whole = "event call EvHt_Trace";
    for (std::string_view n : names) ring.WriteMsg("event call ", n);
    tarvo::test::StartCountingAllocations();
    for (int i = 0; i < 1000; ++i) {
        ring.WriteMsg("event call ", names[static_cast<std::size_t>(i) % names.size()]);
        if (i % 10 == 0) ring.WriteMsg(whole);
    }
    EXPECT_EQ(tarvo::test::StopCountingAllocations(), 0);
    EXPECT_EQ(ring.Count(), 5u);
    EXPECT_EQ(ring.Count() + ring.PoolCount(), ErrorRing::kPoolSize);

    ErrorRing fresh;
    fresh.WriteMsg("event call ", "Ev_Spin");
    fresh.WriteMsg("event call Ev_Spin"); // the same text, once whole: skipped
    fresh.WriteMsg("event call Ev_", "Spin");
    fresh.WriteMsg("event call ", "Ev_Spi");
    EXPECT_EQ(Texts(fresh), (std::vector<std::string>{"event call Ev_Spin", "event call Ev_Spi"}));
}

TEST(ErrorRing, ShrinkingKeepsTheNewestEntries) {
    ErrorRing ring;
    for (int i = 0; i < 5; ++i) ring.WriteMsg("m" + std::to_string(i));
    ring.SetCapacity(3);
    EXPECT_EQ(Texts(ring), (std::vector<std::string>{"m2", "m3", "m4"}));
    ring.WriteMsg("m5");
    EXPECT_EQ(Texts(ring), (std::vector<std::string>{"m3", "m4", "m5"}));
    ring.SetCapacity(5);
    ring.WriteMsg("m6");
    EXPECT_EQ(Texts(ring), (std::vector<std::string>{"m3", "m4", "m5", "m6"}));
    EXPECT_EQ(ring.Count() + ring.PoolCount(), ErrorRing::kPoolSize);
}

TEST(ErrorRing, WritersOnSeveralThreadsKeepItConsistent) {
    ErrorRing ring;
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&ring, t] {
            for (int i = 0; i < 2000; ++i) {
                if (i % 3 == 0) {
                    ring.Write("engine " + std::to_string(t), "", engine::LogType::Error);
                } else {
                    ring.WriteMsg("t" + std::to_string(t) + " " + std::to_string(i));
                }
                if (i % 500 == 0) (void)ring.TakeAll();
            }
        });
    }
    for (auto& th : threads) th.join();
    EXPECT_EQ(ring.Count(), 5u);
    EXPECT_EQ(ring.Count() + ring.PoolCount(), ErrorRing::kPoolSize);
    for (const auto& e : ring.Entries()) EXPECT_FALSE(e.errorMsg.empty());
}

TEST(UDPPacket, TextsAreCutToThirtyTwoCharactersNeverInsideACharacter) {
    struct Case {
        std::string in, out;
    };
    const std::string k32(32, 'k');
    for (const Case& c : {Case{"short", "short"}, Case{k32 + "tail", k32}, Case{k32, k32},
                          Case{std::string(31, 'x') + "\xC3\xA9\xC3\xA9", std::string(31, 'x') + "\xC3\xA9"}}) {
        EXPECT_EQ(UDPPacket::CutChars(c.in, 32), c.out);
    }
    EXPECT_LE(UDPPacket::OperatingSystem().size(), 32u * 4);
    EXPECT_FALSE(UDPPacket::DeviceModel().empty());
}

TEST(UDPPacket, TheDatagramKeepsItsTwelveKeysInOrderAndSurvivesBadBytes) {
    UDPPacketVar var;
    var.uid = "4242";
    var.fbid = "fb-\xff";
    var.actionState = "Engine_SpinStart";
    var.sNo = "800";
    var.ver = 7;
    UDPPacket p;
    p.ver = 20231;
    p.os = "Linux 6.1";
    p.device = "x86_64";
    p.country = "kr";
    p.actId = 110003;
    p.sNo = 800;
    p.var = DatagramText(var);
    p.log = "action Engine_SpinStart time over!{\"time\":1}\n\xc3";
    p.actionState = "Engine_SpinStart";
    EXPECT_EQ(p.ToJsonText(),
              R"({"game":"slot","sPack":null,"compile":"release","ver":20231,"os":"Linux 6.1","device":"x86_64",)"
              R"("country":"kr","actId":110003,"sNo":800,"var":"{\"uid\":\"4242\",\"fbid\":\"fb-)"
              "\xEF\xBF\xBD"
              R"(\",)"
              R"(\"actionState\":\"Engine_SpinStart\",\"sNo\":\"800\",\"ver\":7}",)"
              R"("log":"action Engine_SpinStart time over!{\"time\":1}\n)"
              "\xEF\xBF\xBD"
              R"(","actionState":"Engine_SpinStart"})");
    p.sPack = "us1";
    EXPECT_NE(p.ToJsonText().find(R"("game":"slot","sPack":"us1","compile")"), std::string::npos);

    ErrorInfo info{1798333323, "[Error]bad \xfe", ""};
    EXPECT_EQ(info.ToJsonText(), "{\"time\":1798333323,\"errorMsg\":\"[Error]bad \xEF\xBF\xBD\",\"stackTrace\":\"\"}");
}

} // namespace
} // namespace Tarvo::Lib
