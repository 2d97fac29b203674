/*
 * Pins sampled event values and their names, then walks the whole range from 0 to EnumEventCount -
 * 1 to check that each value has a name of its own.
 */
#include "core/events/EnumEvent.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

using namespace Tarvo::Lib;

TEST(EnumEvent, MembersKeepTheirValuesAndNames) {
    struct Case {
        EnumEvent e;
        int value;
        const char* name;
    };
    // Samples include both ends, 0 and 350, so a member inserted between two of them shifts the
    // later ones and fails here.
    const Case cases[] = {
        {EnumEvent::Ev_SaveSpinState, 0, "Ev_SaveSpinState"},
        {EnumEvent::EvNet_Send, 36, "EvNet_Send"},
        {EnumEvent::EvPop_ErrorLobby, 110, "EvPop_ErrorLobby"},
        {EnumEvent::Ev_Spin, 145, "Ev_Spin"},
        {EnumEvent::EvRgNg_SpinEn, 173, "EvRgNg_SpinEn"},
        {EnumEvent::EvNgRg_SpinSt, 189, "EvNgRg_SpinSt"},
        {EnumEvent::EvHt_Trace, 210, "EvHt_Trace"},
        {EnumEvent::Ev_StartBonus, 253, "Ev_StartBonus"},
        {EnumEvent::Ev_Ms, 303, "Ev_Ms"},
        {EnumEvent::EvSn_PlotWav, 336, "EvSn_PlotWav"},
        {EnumEvent::Ev_JackpotRedist, 350, "Ev_JackpotRedist"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(static_cast<int>(c.e), c.value) << c.name;
        EXPECT_EQ(EnumEventName(c.e), c.name) << c.value;
    }
}

TEST(EnumEvent, ThreeHundredFiftyOneMembersWithUniqueNames) {
    EXPECT_EQ(EnumEventCount, 351);
    std::set<std::string> names;
    for (int v = 0; v < EnumEventCount; ++v) {
        const auto name = EnumEventName(static_cast<EnumEvent>(v));
        // Stops at the first value without a name.
        ASSERT_FALSE(name.empty()) << v;
        EXPECT_EQ(name.substr(0, 2), "Ev") << v;
        names.emplace(name);
    }
    // The set drops repeats, so it reaches 351 only if no name occurs twice.
    EXPECT_EQ(names.size(), 351u);
}

TEST(EnumEvent, ValueOutsideTheEnumerationHasNoName) {
    // The last member is 350, so 351 is the first value past the end.
    EXPECT_EQ(EnumEventName(static_cast<EnumEvent>(351)), "");
    EXPECT_EQ(EnumEventName(static_cast<EnumEvent>(-1)), "");
}
