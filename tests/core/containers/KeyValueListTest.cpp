/*
 * Tests an ordered list of pairs held as two parallel lists, one of keys and one of values,
 * together with its untyped interface and a read-only view of a dictionary. Lookups go by the
 * first position of a key, and writing an existing key keeps its place. Misuse raises a specific
 * exception type and leaves the contents as they were, which the tests confirm by printing the
 * list afterwards.
 */
#include "core/containers/KeyValueList.h"

#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/containers/ReadOnlyDictionary.h"

using namespace Tarvo::Lib;

namespace {
using StrIntList = KeyValueList<std::string, int>;

StrIntList AB() {
    StrIntList list;
    list.SetItem("a", 1);
    list.SetItem("b", 2);
    // Returning a copy built from the list means that the tests starting from AB() also rely on
    // the copy constructor keeping order and values.
    return StrIntList(list);
}
} // namespace

TEST(KeyValueList, ToStringFormatsPairsInOrder) {
    StrIntList empty;
    EXPECT_EQ(empty.ToString(), "[]");
    EXPECT_EQ(AB().ToString(), "[a:1, b:2]");
}

TEST(KeyValueList, WritingKeepsPositionsAndAppends) {
    StrIntList list = AB();
    list.SetItem("a", 5);
    list.SetItem("c", 3);
    // An index equal to Count is allowed and appends; the misuse test below shows that one
    // further, 3 in a list of two, throws.
    list.Insert(list.Count(), "d", 4);
    list.Insert(0, "z", 0);
    EXPECT_EQ(list.ToString(), "[z:0, a:5, b:2, c:3, d:4]");
}

TEST(KeyValueList, MisuseErrorsLeaveTheListUnchanged) {
    StrIntList list = AB();
    try {
        list.Insert(0, "a", 9);
        ADD_FAILURE();
    } catch (const LibException& e) {
        EXPECT_EQ(e.Message(), "Cannot insert duplicate key.");
    }
    EXPECT_THROW(list.Insert(3, "x", 9), ArgumentOutOfRangeException);
    EXPECT_THROW((void)list.Item("x"), KeyNotFoundException);
    EXPECT_THROW(list.Remove("x"), KeyNotFoundException);
    // The two bad indices raise different types: past the end gives IndexOutOfRangeException, a
    // negative one gives ArgumentOutOfRangeException. Callers that catch one will not catch the
    // other.
    EXPECT_THROW((void)list.GetAt(2), IndexOutOfRangeException);
    EXPECT_THROW(list.SetAt(2, 1), IndexOutOfRangeException);
    EXPECT_THROW((void)list.GetAt(-1), ArgumentOutOfRangeException);
    EXPECT_EQ(list.ToString(), "[a:1, b:2]");
}

TEST(KeyValueList, SharedListsWithRepeatedKeysUseTheFirstOccurrence) {
    auto keys = std::make_shared<List<std::string>>(List<std::string>{"a", "b", "a"});
    auto vals = std::make_shared<List<int>>(List<int>{1, 2});
    StrIntList list(keys, vals);
    EXPECT_EQ(list.Count(), 2); // follows the values
    EXPECT_EQ(list.IndexOf("a"), 0);
    std::vector<std::pair<std::string, int>> seen;
    for (auto e = list.GetEnumerator(); e.MoveNext();) seen.push_back(e.Current());
    // Enumeration walks the three keys, although Count reports the two values. The third key is a
    // repeat of "a" and is looked up by its first position, so it yields 1 and does not read past
    // the end of the values.
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"a", 1}}));
    list.SetItem("c", 3);
    EXPECT_EQ(keys->Count(), 4); // adopted, not copied
}

TEST(KeyValueList, ChangingTheKeyListStopsTheEnumeration) {
    StrIntList list = AB();
    auto e = list.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    // The key is added behind the list's back, straight into keyList, and the enumerator still
    // notices. Reset is refused with a different error because it is not supported at all.
    list.keyList->Add("late");
    EXPECT_THROW(e.MoveNext(), InvalidOperationException);
    EXPECT_THROW(e.Reset(), NotSupportedException);
}

TEST(KeyValueList, CopyToIgnoresTheIndex) {
    StrIntList source = AB();
    StrIntList a, b;
    a.SetItem("b", 9);
    b.SetItem("b", 9);
    source.CopyTo(a, 0);
    source.CopyTo(b, 5);
    // CopyTo writes pair by pair by key. "a" is missing in the target and goes to the end, while
    // "b" is replaced where it stands, so [b:9] becomes [b:2, a:1]. The index 5 lies far past the
    // target's end and changes nothing.
    EXPECT_EQ(a.ToString(), "[b:2, a:1]");
    EXPECT_EQ(b.ToString(), a.ToString());
}

// Through the untyped list interface nothing of unknown type gets in: each element operation fails
// before the list changes, naming the typed operation where there is one; the rest works as typed.
TEST(KeyValueList, UntypedInterfaceRefusesElementsOfUnknownType) {
    StrIntList list = AB();
    IList& untyped = list.Untyped();
    struct Refused {
        const char* what;
        std::function<void()> call;
        const char* message;
    };
    // Four places are more than the two pairs need, so the refusal of CopyTo cannot come from a
    // lack of room.
    std::vector<std::any> array(4);
    const std::string kDefault = NotImplementedException().Message();
    // A null message stands for the exception's default text, taken above from a
    // default-constructed one. The other three texts point the caller to the typed operation.
    const std::vector<Refused> refused = {
        {"Add", [&] { untyped.Add(std::string("c")); }, "Use KeyValueList[key] = value or insert"},
        {"Insert", [&] { untyped.Insert(0, 3); }, "Use Insert(K key, V value) or Insert(KeyValuePair<K, V>)"},
        {"Remove", [&] { untyped.Remove(std::string("a")); }, "Use Remove(K key)"},
        {"Contains", [&] { (void)untyped.Contains(1); }, nullptr},
        {"IndexOf", [&] { (void)untyped.IndexOf(std::string("a")); }, nullptr},
        {"Get", [&] { (void)untyped.Get(0); }, nullptr},
        {"Set", [&] { untyped.Set(0, 5); }, nullptr},
        {"CopyTo", [&] { untyped.CopyTo(array, 0); }, nullptr},
        {"SyncRoot", [&] { (void)untyped.SyncRoot(); }, nullptr},
        {"IsSynchronized", [&] { (void)untyped.IsSynchronized(); }, nullptr},
    };
    for (const Refused& r : refused) {
        // Another exception type would pass this handler and fail the test, so the loop checks the
        // type as well as the text.
        try {
            r.call();
            ADD_FAILURE() << r.what;
        } catch (const NotImplementedException& e) {
            EXPECT_EQ(e.Message(), r.message ? std::string(r.message) : kDefault) << r.what;
        }
    }
    EXPECT_EQ(list.ToString(), "[a:1, b:2]");

    EXPECT_EQ(untyped.Count(), 2);
    EXPECT_EQ(untyped.ToString(), "[a:1, b:2]");
    EXPECT_FALSE(untyped.IsReadOnly());
    EXPECT_FALSE(untyped.IsFixedSize());
    std::vector<std::pair<std::string, int>> seen;
    // Elements come out as std::any holding a pair of the list's exact key and value types;
    // any_cast throws if a caller names other types.
    auto e = untyped.GetEnumerator();
    while (e->MoveNext()) seen.push_back(std::any_cast<std::pair<std::string, int>>(e->Current()));
    EXPECT_EQ(seen, (std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}}));
    EXPECT_THROW(e->Reset(), NotSupportedException);
    // Removing and clearing need no typed element, so they work here, and they act on the list
    // itself.
    untyped.RemoveAt(0);
    EXPECT_EQ(list.ToString(), "[b:2]");
    untyped.Clear();
    EXPECT_EQ(list.Count(), 0);

    // A copy's untyped side is its own.
    StrIntList original = AB();
    StrIntList copy(original);
    // If copying took over a link to the original's untyped side, this call would empty the
    // original instead.
    copy.Untyped().Clear();
    EXPECT_EQ(original.Count(), 2);
}

TEST(ReadOnlyDictionary, ForwardsReadsAndRefusesEveryWrite) {
    SerializableDictionary<int, int> map;
    ReadOnlyDictionary<int, int> view(map);
    EXPECT_EQ(view.Count(), 0);
    EXPECT_TRUE(view.IsReadOnly());
    try {
        view.Clear();
        ADD_FAILURE();
    } catch (const NotSupportedException& e) {
        EXPECT_EQ(e.Message(), "This dictionary is read-only");
    }
    EXPECT_THROW(view.Add(1, 1), NotSupportedException);
    EXPECT_THROW(view.SetItem(1, 1), NotSupportedException);
    EXPECT_THROW(view.Remove(1), NotSupportedException);
    EXPECT_EQ(map.Count(), 0);
    // The view was made while the map was empty, so finding this entry shows that it refers to the
    // map and holds no snapshot.
    map.Add(1, 10); // changes show through
    EXPECT_EQ(view.Item(1), 10);
    EXPECT_THROW((void)view.Item(2), KeyNotFoundException);
}
