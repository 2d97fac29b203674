// The brand name reads the store's text language through the hook the store fills.

#include "core/text/StoreLanguageHook.h"

#include "core/text/TextModule.h"

#include <gtest/gtest.h>

#include <string>

namespace Tarvo::Lib {
namespace {

const std::string kJapaneseBrand = "\u30EB\u30E2\u30E9\u30B9\u30ED\u30C3\u30C8";

// The hook is kept for the whole run (every store fills it with the same reader): put back by hand here.
class StoreLanguageHookTest : public ::testing::Test {
protected:
    StoreLanguageHookTest() { TextModule::Clear(); }
    ~StoreLanguageHookTest() override {
        StoreLanguageHook::reader.store(saved_);
        TextModule::Clear();
    }

private:
    StoreLanguageHook::Reader saved_ = StoreLanguageHook::reader.load();
};

TEST_F(StoreLanguageHookTest, BrandNameFollowsTheFilledHook) {
    StoreLanguageHook::reader.store([] { return std::string("ja"); });
    EXPECT_EQ(TextModule::StageName(999), kJapaneseBrand);
    StoreLanguageHook::reader.store([] { return std::string("en"); });
    EXPECT_EQ(TextModule::StageName(999), "Lumora Slot");
}

TEST_F(StoreLanguageHookTest, AnUnfilledHookReadsTheStoresDefault) {
    StoreLanguageHook::reader.store(nullptr);
    EXPECT_EQ(TextModule::StageName(999), "Lumora Slot"); // "ko"
}

TEST_F(StoreLanguageHookTest, ALanguageSourceOfItsOwnComesBeforeTheHook) {
    StoreLanguageHook::reader.store([] { return std::string("en"); });
    TextModule::SetLanguageSource([] { return std::string("ja"); });
    EXPECT_EQ(TextModule::StageName(999), kJapaneseBrand);
}

} // namespace
} // namespace Tarvo::Lib
