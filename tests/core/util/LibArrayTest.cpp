/*
 * Checks LibArray::FindInArray on lists of std::any, where objects match by object equality and a
 * destroyed object or an any without a value matches null.
 */
#include "core/util/LibArray.h"

#include <gtest/gtest.h>

#include "core/containers/LibException.h"
#include "engine/object/Engine.h"

using namespace Tarvo::Lib;
using engine::GameObject;
using engine::Ref;

TEST(LibArray, FindsByObjectEquality) {
    engine::Engine e;
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    auto* gone = GameObject::Create("gone");
    const std::vector<std::any> list = {Ref<GameObject>(a), Ref<GameObject>(gone)};
    EXPECT_TRUE(LibArray::FindInArray(&list, Ref<GameObject>(a)));
    EXPECT_FALSE(LibArray::FindInArray(&list, Ref<GameObject>(b)));
    EXPECT_FALSE(LibArray::FindInArray(&list, nullptr));
    e.Destroy(gone);
    EXPECT_TRUE(LibArray::FindInArray(&list, nullptr)); // a destroyed object equals a missing one
}

// The search stops at its first match, so looking for a never reaches the 5. Looking for null
// passes a, meets the 5 and throws.
TEST(LibArray, ElementThatIsNotAnObjectFailsBeforeAMatchOnly) {
    engine::Engine e;
    auto* a = GameObject::Create("a");
    const std::vector<std::any> list = {Ref<GameObject>(a), 5};
    EXPECT_TRUE(LibArray::FindInArray(&list, Ref<GameObject>(a)));
    EXPECT_THROW((void)LibArray::FindInArray(&list, nullptr), InvalidCastException);
    EXPECT_THROW((void)LibArray::FindInArray(nullptr, nullptr), ArgumentNullException);
    // The vector is named empty but holds one std::any without a value, and that element is what
    // null matches.
    const std::vector<std::any> empty = {std::any()};
    EXPECT_TRUE(LibArray::FindInArray(&empty, nullptr));
}
