/*
 * Exercises a hash map that keeps its state in parallel arrays, so that it can be stored and used
 * again without rehashing. The hash modulo the capacity picks a bucket, _buckets names the newest
 * slot in it, and _next leads to older ones. Removed slots go on a free list and are reused before
 * new ones are handed out. Real changes raise _version, which an enumerator compares with the
 * value it started from. Later tests damage the stored form and pin the capacities and key hashes
 * it depends on.
 */
#include "core/containers/SerializableDictionary.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/containers/IntDictionary.h"
#include "core/errors/EnumActionState.h"
#include "core/text/TextModule.h"

using namespace Tarvo::Lib;

namespace {

// Every int key hashes to itself, so keys that differ by the capacity share a bucket.
using IntMap = SerializableDictionary<int, int>;

// Runs the call and returns a copy of the expected exception, so that its text or parameter name
// can be checked in one expression. Other exception types pass through and fail the test. When
// nothing is thrown, the failure is recorded and an E with an empty text is returned, so E must be
// constructible from a string.
template <class E, class F>
E Catch(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "no error raised";
    return E("");
}

// A grade enumeration as the stage engines key their jackpot displays by, with its member names.
enum class Grade : int { None = 0, Base = 1, Mini = 2, Minor = 3, Major = 4, Grand = 5 };
// An empty result means that the value has no name, and the map's error texts then fall back to
// the number: 9 lies outside 0 to 5 and is reported as "9".
std::string_view EnumMemberName(Grade g) {
    static constexpr std::string_view kNames[] = {"None", "Base", "Mini", "Minor", "Major", "Grand"};
    const int v = static_cast<int>(g);
    return v >= 0 && v < 6 ? kNames[v] : std::string_view();
}

// An enumeration whose members have no names to give.
enum class Unnamed : int { A = 0, B = 7 };

} // namespace

TEST(SerializableDictionary, GrowsThroughThePrimeCapacities) {
    IntMap map;
    EXPECT_EQ(map.Capacity(), 3);
    EXPECT_EQ(map.Count(), 0);
    // Each pair gives the key that no longer fits and the capacity that follows. A full map
    // doubles its capacity and takes the next prime from the table: 3 becomes 6 and then 7, 7
    // becomes 14 and then 17, and 89 becomes 178 and then 197.
    const std::vector<std::pair<int, int>> growth = {{4, 7}, {8, 17}, {18, 37}, {38, 89}, {90, 197}};
    int next = 0;
    for (auto [keys, capacity] : growth) {
        while (next < keys) map.Add(next * 31, next), ++next;
        EXPECT_EQ(map.Capacity(), capacity) << keys << " keys";
    }
    // A new capacity changes the bucket of most keys, so looking them up again shows that growing
    // relinked the chains.
    for (int k = 0; k < next; ++k) EXPECT_EQ(map.Item(k * 31), k);
}

TEST(SerializableDictionary, RemovingAnyChainEntryKeepsTheOthersReachable) {
    // Capacity 7 after growth: 0, 7, 14, 21 share bucket 0.
    for (int victim : {0, 7, 14, 21}) {
        // Four keys fit into capacity 7, so nothing is moved. New entries go to the head, which
        // makes the chain 21, 14, 7, 0. The victims thus cover the head, whose removal changes the
        // bucket, the tail, and two links in between.
        IntMap map(7);
        for (int k : {0, 7, 14, 21}) map.Add(k, k + 100);
        EXPECT_TRUE(map.Remove(victim));
        for (int k : {0, 7, 14, 21}) EXPECT_EQ(map.ContainsKey(k), k != victim) << victim << " removed, " << k;
        EXPECT_EQ(map.Count(), 3);
    }
}

TEST(SerializableDictionary, FreedSlotIsReusedInPlace) {
    IntMap map;
    map.Add(1, 10), map.Add(2, 20), map.Add(3, 30);
    ASSERT_TRUE(map.Remove(2));
    map.Add(9, 90);
    EXPECT_EQ(map.Count(), 3);
    // Key 9 takes slot 1, which 2 left behind. Keys, Values and the iterator go by slot, so the
    // newest key appears in the middle; the order of adding holds only while no freed slot is
    // reused.
    EXPECT_EQ(map.Keys(), (std::vector<int>{1, 9, 3}));
    EXPECT_EQ(map.Values(), (std::vector<int>{10, 90, 30}));
    std::vector<int> seen;
    for (const auto& [k, v] : map) seen.push_back(k);
    EXPECT_EQ(seen, (std::vector<int>{1, 9, 3}));
}

TEST(SerializableDictionary, KeysAndValuesSkipFreedSlots) {
    IntMap map;
    for (int k = 0; k < 6; ++k) map.Add(k, k * 10);
    map.Remove(0), map.Remove(4);
    EXPECT_EQ(map.Keys(), (std::vector<int>{1, 2, 3, 5}));
    EXPECT_EQ(map.Values(), (std::vector<int>{10, 20, 30, 50}));
}

TEST(SerializableDictionary, VersionChangesOnlyWithRealChanges) {
    IntMap map;
    map.Add(1, 1);
    const int v = map._version;
    EXPECT_FALSE(map.Remove(5));
    EXPECT_EQ(map._version, v);
    IntMap empty;
    empty.Clear();
    EXPECT_EQ(empty._version, 0);
    map.Remove(1);
    // Count is 0 here, but slot 0 has been handed out and sits on the free list. Clear therefore
    // has something to reset and raises the version, unlike on the untouched map above.
    const int beforeClear = map._version;
    map.Clear(); // every entry removed, but slots were handed out
    EXPECT_EQ(map._version, beforeClear + 1);
}

TEST(SerializableDictionary, ReplacingAValueKeepsTheSlotAndBreaksEnumeration) {
    IntMap map;
    map.Add(1, 1), map.Add(2, 2);
    auto e = map.GetEnumerator();
    ASSERT_TRUE(e.MoveNext());
    map.SetItem(1, 5);
    EXPECT_EQ(map.Keys(), (std::vector<int>{1, 2}));
    const auto error = Catch<InvalidOperationException>([&] { e.MoveNext(); });
    // Two adds brought the version to 2, where the enumerator started, and replacing a value made
    // it 3. Even a write that moves no slot ends a running enumeration.
    EXPECT_EQ(error.Message(), "Enumerator version 2 != Dictionary version 3");
    EXPECT_THROW(e.Reset(), InvalidOperationException);
}

TEST(SerializableDictionary, EnumeratorCurrentIsDefaultOutsideTheWalk) {
    IntMap map;
    map.Add(4, 40);
    auto e = map.GetEnumerator();
    EXPECT_EQ(e.Current(), (std::pair<int, int>{0, 0}));
    ASSERT_TRUE(e.MoveNext());
    EXPECT_EQ(e.Current(), (std::pair<int, int>{4, 40}));
    EXPECT_FALSE(e.MoveNext());
    // After the last entry the enumerator goes back to a default pair. With int keys that looks
    // like a real entry {0, 0}, so the result of MoveNext has to decide, not Current.
    EXPECT_EQ(e.Current(), (std::pair<int, int>{0, 0}));
    e.Reset();
    EXPECT_TRUE(e.MoveNext());
}

TEST(SerializableDictionary, MisuseErrorsCarryTheirTexts) {
    IntMap map;
    map.Add(12, 1);
    EXPECT_EQ(Catch<KeyNotFoundException>([&] { (void)map.Item(13); }).Message(), "13");
    EXPECT_EQ(Catch<ArgumentException>([&] { map.Add(12, 2); }).Message(), "Key already exists: 12");
    // The refused Add must not have replaced the stored value.
    EXPECT_EQ(map.Item(12), 1);
    EXPECT_EQ(Catch<ArgumentOutOfRangeException>([] { IntMap bad(-1); }).ParamName(), "capacity");
    EXPECT_EQ(Catch<ArgumentNullException>([] { IntMap copy(static_cast<const IntMap*>(nullptr)); }).ParamName(),
              "dictonary");
    EXPECT_EQ(Catch<ArgumentException>([] { (void)PrimeHelper::GetPrime(-1); }).Message(), "min < 0");

    SerializableDictionary<std::string, int> names;
    names.Add("b", 1);
    // Text keys are compared with case, so "B" does not find "b".
    EXPECT_EQ(Catch<KeyNotFoundException>([&] { (void)names.Item("B"); }).Message(), "B");

    SerializableDictionary<EnumEvent, int> events;
    EXPECT_EQ(Catch<KeyNotFoundException>([&] { (void)events.Item(EnumEvent::EvNet_Send); }).Message(), "EvNet_Send");
}

TEST(SerializableDictionary, EnumerationKeysAreNamedByTheirMembers) {
    SerializableDictionary<Grade, int> grades;
    grades.Add(Grade::Grand, 1);
    EXPECT_EQ(Catch<ArgumentException>([&] { grades.Add(Grade::Grand, 2); }).Message(), "Key already exists: Grand");
    EXPECT_EQ(Catch<KeyNotFoundException>([&] { (void)grades.Item(Grade::Mini); }).Message(), "Mini");
    // A value that is no member reads as its number.
    EXPECT_EQ(Catch<KeyNotFoundException>([&] { (void)grades.Item(static_cast<Grade>(9)); }).Message(), "9");

    SerializableDictionary<EnumActionState, int> steps;
    steps.Add(EnumActionState::StageLoad, 1);
    EXPECT_EQ(Catch<ArgumentException>([&] { steps.Add(EnumActionState::StageLoad, 1); }).Message(),
              "Key already exists: StageLoad");
    SerializableDictionary<EnumEvent, int> events;
    events.Add(EnumEvent::Ev_Spin, 1);
    EXPECT_EQ(Catch<ArgumentException>([&] { events.Add(EnumEvent::Ev_Spin, 1); }).Message(),
              "Key already exists: Ev_Spin");

    SerializableDictionary<TextModule::KeyString, int> texts;
    texts.Add(TextModule::KeyString::stageexit, 1);
    EXPECT_EQ(Catch<ArgumentException>([&] { texts.Add(TextModule::KeyString::stageexit, 2); }).Message(),
              "Key already exists: stageexit");
    EXPECT_EQ(Catch<KeyNotFoundException>([&] { (void)texts.Item(TextModule::KeyString::waitconnect); }).Message(),
              "waitconnect");
    // The count is used as a key value that has no member name, so the message shows it as a
    // number.
    EXPECT_EQ(Catch<KeyNotFoundException>([&] {
                  (void)texts.Item(static_cast<TextModule::KeyString>(TextModule::KeyStringCount));
              }).Message(),
              "37");

    SerializableDictionary<Unnamed, int> unnamed;
    EXPECT_EQ(Catch<KeyNotFoundException>([&] { (void)unnamed.Item(Unnamed::B); }).Message(), "7");
}

TEST(SerializableDictionary, NullObjectKeyIsRefusedEverywhere) {
    SerializableDictionary<const int*, int> map;
    const int* none = nullptr;
    EXPECT_EQ(Catch<ArgumentNullException>([&] { map.Add(none, 1); }).ParamName(), "key");
    EXPECT_THROW((void)map.ContainsKey(none), ArgumentNullException);
    EXPECT_THROW(map.Remove(none), ArgumentNullException);
    // An address serves as the key here, so the pointer itself is hashed and compared, not the int
    // it points to.
    int target = 0;
    map.Add(&target, 7);
    EXPECT_EQ(map.Item(&target), 7);
}

TEST(SerializableDictionary, FallbackReadAndTryGetValue) {
    IntMap map;
    map.Add(1, 10);
    EXPECT_EQ(map.Item(2, 99), 99);
    EXPECT_EQ(map.Item(1, 99), 10);
    int out = 5;
    EXPECT_FALSE(map.TryGetValue(2, out));
    // A failed TryGetValue overwrites the 5 with the default 0, so a caller cannot preset a
    // fallback in the variable; Item with a second argument is there for that.
    EXPECT_EQ(out, 0);
    EXPECT_TRUE(map.TryGetValue(1, out));
    EXPECT_EQ(out, 10);
}

TEST(SerializableDictionary, PairOperations) {
    IntMap map;
    map.Add({1, 10});
    EXPECT_TRUE(map.Contains({1, 10}));
    EXPECT_FALSE(map.Contains({1, 11}));
    EXPECT_TRUE(map.ContainsValue(10));
    // Contains compares key and value, but removing a pair goes by the key alone: {1, 11} removes
    // the entry {1, 10}.
    EXPECT_TRUE(map.Remove(std::pair<int, int>{1, 11})); // the value does not matter
    EXPECT_EQ(map.Count(), 0);
}

TEST(SerializableDictionary, CopyToChecksInOrder) {
    IntMap empty, one;
    one.Add(3, 30);
    std::vector<std::pair<int, int>> array(2);
    EXPECT_EQ(Catch<ArgumentNullException>([&] { one.CopyTo(nullptr, 0); }).ParamName(), "array");
    EXPECT_EQ(Catch<ArgumentOutOfRangeException>([&] { one.CopyTo(&array, 3); }).ParamName(),
              "index = 3 array.Length = 2");
    EXPECT_THROW(one.CopyTo(&array, -1), ArgumentOutOfRangeException);
    // An index equal to the array's length passes the range check. The empty map then has nothing
    // to copy, while the map with one entry fails the later check for space, with a different
    // exception type.
    EXPECT_NO_THROW(empty.CopyTo(&array, 2));
    EXPECT_EQ(Catch<ArgumentException>([&] { one.CopyTo(&array, 2); }).Message(),
              "The number of elements in the dictionary (1) is greater than the available space from index to "
              "the end of the destination array 2.");
    one.CopyTo(&array, 1);
    EXPECT_EQ(array[1], (std::pair<int, int>{3, 30}));
    // Copying starts at the given index and leaves the elements before it untouched.
    EXPECT_EQ(array[0], (std::pair<int, int>{0, 0}));
}

TEST(SerializableDictionary, StoredFormLoadsWithoutRehash) {
    IntDictionary authored;
    for (int k : {5, 12, 19, 3}) authored.Add(k, k * 2);
    // The fourth key raised the capacity to 7, where 5, 12 and 19 all leave 5. Removing 12 takes
    // slot 1 out of the middle of their chain, so the copied arrays hold both a chain and a free
    // slot.
    authored.Remove(12);

    IntDictionary loaded; // the scene storage writes the nine fields into a fresh map
    loaded._buckets = authored._buckets;
    loaded._hashCodes = authored._hashCodes;
    loaded._next = authored._next;
    loaded._count = authored._count;
    loaded._version = authored._version;
    loaded._freeList = authored._freeList;
    loaded._freeCount = authored._freeCount;
    loaded._keys = authored._keys;
    loaded._values = authored._values;
    ASSERT_TRUE(loaded.StoredFormValid());
    EXPECT_EQ(loaded.Keys(), authored.Keys());
    EXPECT_EQ(loaded.Item(19), 38);
    EXPECT_FALSE(loaded.ContainsKey(12));
    // 40 also leaves 5 when divided by 7, so this add reuses slot 1 and joins the restored chain.
    // It works only if _freeList and _freeCount were carried over with the arrays.
    loaded.Add(40, 1); // takes the freed slot
    EXPECT_EQ(loaded.Keys(), (std::vector<int>{5, 40, 19, 3}));
}

TEST(SerializableDictionary, MapRestoredWithoutArraysFindsNothingThenWorks) {
    IntMap map;
    // Without buckets there is no capacity to divide a hash by, so lookups and Remove have to stop
    // before that step. The first Add then sets up arrays of the smallest capacity.
    map._buckets.clear(), map._hashCodes.clear(), map._next.clear(), map._keys.clear(), map._values.clear();
    EXPECT_FALSE(map.ContainsKey(1));
    EXPECT_THROW((void)map.Item(1), KeyNotFoundException);
    EXPECT_FALSE(map.Remove(1));
    map.Add(1, 2);
    EXPECT_EQ(map.Capacity(), 3);
    EXPECT_EQ(map.Item(1), 2);
}

TEST(SerializableDictionary, CorruptStoredFormIsDetected) {
    IntMap map;
    map.Add(1, 1);
    map._next[0] = 9;
    EXPECT_FALSE(map.StoredFormValid());
    IntMap shortKeys;
    // The map holds no entries, yet the form is refused: the arrays must have equal lengths
    // whatever the count.
    shortKeys._keys.pop_back();
    EXPECT_FALSE(shortKeys.StoredFormValid());
}

// Each damage of a good stored form is refused, named by the field at fault, before any lookup runs
// into it: uncaught, these took slot -1, walked a chain forever or handed out a live slot twice.
TEST(SerializableDictionary, StoredFormDamageNamesTheField) {
    IntDictionary authored; // capacity 7: 5, 19 chained in bucket 5 (slot 2 then 0), 3 alone, slot 1 freed
    for (int k : {5, 12, 19, 3}) authored.Add(k, k * 2);
    authored.Remove(12);
    // The undamaged form has to pass first, or the errors below would prove nothing about the
    // damage. It has _freeList 1, _freeCount 1, _count 4, and a chain in bucket 5 from slot 2 to
    // slot 0.
    ASSERT_EQ(authored.StoredFormError(), "");
    struct Case {
        const char* name;
        std::function<void(IntDictionary&)> damage;
        const char* field;
    };
    // Most cases alter one value. Hash 10 for key 3 leaves 3 modulo 7, the right bucket, so only
    // recomputing the key's hash exposes it. _next[3] = 0 leads bucket 3 into slot 0, which
    // belongs to bucket 5. _next[2] = 4 names a slot equal to the count, one past the last in use.
    // For the looping free list the free count is raised to 2, so that the walk takes a second
    // step and meets slot 1 again.
    const Case cases[] = {
        {"free count without a free list", [](IntDictionary& m) { m._freeList = -1; }, "_freeCount:"},
        {"free count past the free list", [](IntDictionary& m) { m._freeCount = 2; }, "_freeCount:"},
        {"free list naming a live slot", [](IntDictionary& m) { m._freeList = 0; }, "_freeList:"},
        {"free list that loops", [](IntDictionary& m) { m._next[1] = 1, m._freeCount = 2; }, "_freeList:"},
        {"chain that loops", [](IntDictionary& m) { m._next[0] = 2; }, "_next:"},
        {"slot on another bucket's chain", [](IntDictionary& m) { m._next[3] = 0; }, "_buckets:"},
        {"count past the slots in use", [](IntDictionary& m) { m._count = 5; }, "_buckets:"},
        {"count past the capacity", [](IntDictionary& m) { m._count = 8; }, "_count:"},
        {"hash code not its key's", [](IntDictionary& m) { m._hashCodes[3] = 10; }, "_hashCodes:"},
        {"free slot off the free list", [](IntDictionary& m) { m._freeList = -1, m._freeCount = 0; }, "_hashCodes:"},
        {"live slot on no chain", [](IntDictionary& m) { m._buckets[3] = -1; }, "_buckets:"},
        {"index past the count", [](IntDictionary& m) { m._next[2] = 4; }, "_next:"},
        {"arrays of another length", [](IntDictionary& m) { m._values.pop_back(); }, "_values:"},
        {"counts without arrays",
         [](IntDictionary& m) {
             // The free fields are reset as well, which leaves _count at 4 as the contradiction to
             // be named.
             m._buckets.clear(), m._hashCodes.clear(), m._next.clear(), m._keys.clear(), m._values.clear();
             m._freeCount = 0, m._freeList = -1;
         },
         "_count:"},
    };
    for (const Case& c : cases) {
        IntDictionary damaged = authored;
        c.damage(damaged);
        const std::string error = damaged.StoredFormError();
        // Searching backwards from position 0 can match only at the start, so the error must begin
        // with the field's name and not merely mention it.
        EXPECT_EQ(error.rfind(c.field, 0), 0u) << c.name << ": " << error;
        EXPECT_FALSE(damaged.StoredFormValid()) << c.name;
    }
}

TEST(SerializableDictionary, CopyConstructorAddsInSourceOrder) {
    const std::vector<std::pair<int, int>> source = {{2, 1}, {1, 2}};
    IntMap copy(&source);
    EXPECT_EQ(copy.Keys(), (std::vector<int>{2, 1}));
    const std::vector<std::pair<int, int>> dup = {{2, 1}, {2, 2}};
    // The pairs go in under the same rule as Add, so a repeated key is an error and the later pair
    // does not win.
    EXPECT_THROW(IntMap bad(&dup), ArgumentException);
}

TEST(PrimeHelper, TableAndPastTheTable) {
    EXPECT_EQ(PrimeHelper::GetPrime(0), 3);
    EXPECT_EQ(PrimeHelper::GetPrime(8), 11);
    EXPECT_EQ(PrimeHelper::GetPrime(7199369), 7199369);
    // 7199369 is the table's last prime, so a request for one more has to be worked out by search.
    // The search passes over candidates that leave 1 when divided by 101, even if they are prime.
    const int past = PrimeHelper::GetPrime(7199370);
    EXPECT_GT(past, 7199369);
    EXPECT_TRUE(PrimeHelper::IsPrime(past));
    EXPECT_NE((past - 1) % 101, 0);
    EXPECT_TRUE(PrimeHelper::IsPrime(1));
    EXPECT_TRUE(PrimeHelper::IsPrime(2));
    EXPECT_FALSE(PrimeHelper::IsPrime(9));
    EXPECT_EQ(PrimeHelper::ExpandPrime(3), 7);
    // 0x3FF80000 doubled is 0x7FF00000, which still fits in a 32-bit int but lies above
    // 0x7FEFFFFD, so that limit is returned.
    EXPECT_EQ(PrimeHelper::ExpandPrime(0x3FF80000), 0x7FEFFFFD); // doubling passes the cap
}

TEST(DefaultKeyComparer, HashesThatStoredMapsDependOn) {
    // A stored map is used as saved: these values must never change between builds.
    const DefaultKeyComparer<std::string> text;
    // The hash is a signed 32-bit number. These constants exceed its positive range, hence the
    // casts, and come out negative.
    EXPECT_EQ(text.Hash(""), static_cast<std::int32_t>(0x811C9DC5u));
    EXPECT_EQ(text.Hash("a"), static_cast<std::int32_t>(0xE40C292Cu));
    EXPECT_EQ(text.Hash("foobar"), static_cast<std::int32_t>(0xBF9CF968u));
    EXPECT_EQ(DefaultKeyComparer<int>{}.Hash(-7), -7);
    EXPECT_EQ(DefaultKeyComparer<EnumEvent>{}.Hash(EnumEvent::EvNet_Send), 36);
    // Both halves of a 64-bit key count: the upper half is 1 and the lower half 2, and together
    // they give 3. Cutting the key down to its lower half would give 2.
    EXPECT_EQ(DefaultKeyComparer<std::int64_t>{}.Hash(0x100000002LL), 3);
}
