/*
 * Checks how rows that wrap an optional vector named col, and planes made of such rows, answer an
 * index outside what is stored. Reading past the end yields a default and leaves the size alone,
 * while writing there grows the vector. A negative index throws once col exists. Planes hand out
 * shared pointers to rows, so a stored row can be changed through the pointer.
 */
#include <gtest/gtest.h>

#include "core/base/UtilEnum.h"
#include "core/containers/FloatArray2D.h"
#include "core/containers/IntArray2D.h"
#include "core/containers/IntArray3D.h"
#include "core/containers/RectArray2D.h"
#include "core/containers/SceneObjectArray2D.h"
#include "core/containers/SpriteArray2D.h"
#include "core/containers/SpriteArray3D.h"
#include "core/containers/StringArray2D.h"

using namespace Tarvo::Lib;

TEST(Array2D, ReadPastTheEndGivesDefaultWriteGrows) {
    IntArray2D row;
    row.col = std::vector<int>{1, 2, 3};
    EXPECT_EQ(row.Item(5), 0);
    EXPECT_EQ(row.Count(), 3);
    row.SetItem(5, 9);
    // Writing index 5 into three elements extends the row to six; indices 3 and 4 are filled with
    // 0 on the way.
    EXPECT_EQ(*row.col, (std::vector<int>{1, 2, 3, 0, 0, 9}));
    EXPECT_EQ(row.Length(), 6);
}

TEST(Array2D, RowWithoutColReadsDefaultsEverywhere) {
    StringArray2D row;
    EXPECT_EQ(row.Count(), 0);
    for (int i : {0, 1, 100}) EXPECT_EQ(row.Item(i), "");
    EXPECT_EQ(row.Item(-1), ""); // without col even a negative index reads the default
    FloatArray2D f;
    EXPECT_EQ(f[3], 0.0f);
}

TEST(Array2D, NegativeIndexFails) {
    IntArray2D row;
    row.col = std::vector<int>{1};
    EXPECT_THROW((void)row.Item(-1), IndexOutOfRangeException);
    IntArray2D fresh;
    EXPECT_THROW(fresh.SetItem(-1, 1), IndexOutOfRangeException);
    ASSERT_TRUE(fresh.col.has_value()); // the missing col became an empty one first
    EXPECT_TRUE(fresh.col->empty());
}

TEST(Array3D, ReadPastTheEndGivesAFreshRowThatIsNotKept) {
    IntArray3D plane;
    auto row = plane.Item(2);
    ASSERT_TRUE(row);
    row->SetItem(0, 5);
    // The write above went to a temporary row, so the plane still has no rows and the next read of
    // index 2 gets another empty one.
    EXPECT_EQ(plane.Count(), 0);
    EXPECT_EQ(plane.Item(2)->Count(), 0);

    plane.SetItem(1, std::make_shared<Array2D<int>>());
    EXPECT_EQ(plane.Count(), 2);
    // Growing the plane for index 1 leaves index 0 as a null pointer, whereas a read past the end
    // gives a non-null empty row. Code that walks stored rows has to test for null.
    EXPECT_EQ(plane.Item(0), nullptr); // a stored row that is missing
    plane.Item(1)->SetItem(0, 7);      // a stored row is the plane's own
    EXPECT_EQ(plane.Item(1)->Item(0), 7);
    EXPECT_EQ(plane.Item(9)->Count(), 0);
    EXPECT_THROW((void)plane.Item(-1), IndexOutOfRangeException);
}

TEST(UtilEnum, HasStateNeedsEveryBitOfTheCheck) {
    enum class Flags { None = 0, A = 1, B = 2, AB = 3, C = 4 };
    struct Case {
        int state, check;
        bool has;
    };
    // The rule is (state & check) == check: state 1 against check 3 leaves 1, so it fails, and a
    // check of 0 holds whatever the state.
    const Case cases[] = {{0, 0, true}, {7, 0, true}, {1, 3, false}, {3, 1, true}, {4, 4, true}, {3, 4, false}};
    for (const auto& c : cases) {
        EXPECT_EQ(UtilEnum::HasState(c.state, c.check), c.has) << c.state << " has " << c.check;
        EXPECT_EQ(UtilEnum::HasState(static_cast<Flags>(c.state), static_cast<Flags>(c.check)), c.has);
    }
}

TEST(Array2D, RowsOfHandlesReadEmptyPastTheEnd) {
    SceneObjectArray2D objects;
    EXPECT_FALSE(objects.Item(3));
    // A null handle still counts as a written element, so the row grows to 2.
    objects.SetItem(1, nullptr);
    EXPECT_EQ(objects.Count(), 2);
    SpriteArray2D sprites;
    engine::Sprite s;
    s.name = "pet_1";
    sprites.SetItem(0, s);
    EXPECT_EQ(sprites.Item(0).name, "pet_1");
    EXPECT_FALSE(sprites.Item(1).valid());
    RectArray2D rects;
    EXPECT_EQ(rects.Count(), 0);
    SpriteArray3D plane;
    EXPECT_EQ(plane.Item(0)->Count(), 0);
}
