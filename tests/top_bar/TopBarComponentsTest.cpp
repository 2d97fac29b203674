#include "top_bar/TopBarComponents.h"

#include <gtest/gtest.h>

#include "engine/object/ComponentRegistry.h"
#include "top_bar/TopBarFixture.h"

namespace Tarvo::Lib {
namespace {

class TopBarComponentsTest : public testing::TopBarFixture {};

TEST_F(TopBarComponentsTest, EveryComponentTypeIsKnownByItsName) {
    RegisterTopBarComponents(); // twice is harmless
    for (const char* name : {"UITop", "BuyButton", "StoreButton", "BuyPopup", "BuyItem", "Profile", "StageItem"}) {
        SCOPED_TRACE(name);
        EXPECT_NE(engine::ComponentRegistry::Global().Find(name), nullptr);
    }
}

} // namespace
} // namespace Tarvo::Lib
