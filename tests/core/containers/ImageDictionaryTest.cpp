/*
 * Covers the picture and sound containers: TipSprite, a set of sprites whose size is fixed when it
 * is built, and the dictionaries that look such sets, single sprites or sound buttons up by key.
 * Unlike the growing rows, a TipSprite throws for an index outside its size on reading and on
 * writing alike.
 */
#include <gtest/gtest.h>

#include "core/containers/ImageArrayDictionary.h"
#include "core/containers/ImageArrayLangDictionary.h"
#include "core/containers/ImageDictionary.h"
#include "core/containers/SoundDictionary.h"

using namespace Tarvo::Lib;

TEST(TipSprite, IndexerAndLength) {
    TipSprite none;
    EXPECT_EQ(none.Count(), 0);
    EXPECT_THROW((void)none.Item(0), IndexOutOfRangeException);
    TipSprite two(2);
    EXPECT_EQ(two.Length(), 2);
    engine::Sprite s;
    s.name = "tip_100_a";
    two.SetItem(1, s);
    EXPECT_EQ(two.Item(1).name, "tip_100_a");
    EXPECT_FALSE(two.Item(0).valid());
    // With a size of 2 the valid indices are 0 and 1, so writing index 2 throws instead of adding
    // a picture.
    EXPECT_THROW(two.SetItem(2, s), IndexOutOfRangeException);
    EXPECT_THROW((void)two.Item(-1), IndexOutOfRangeException);
}

TEST(ImageDictionaries, LookupsByStageAndLanguage) {
    ImageDictionary icons;
    engine::Sprite icon;
    icon.name = "icon_100";
    icons.Add("100", icon);
    EXPECT_EQ(icons.Item("100").name, "icon_100");
    EXPECT_THROW((void)icons.Item("0"), KeyNotFoundException);

    ImageArrayDictionary tips;
    tips.Add(100, TipSprite(3));
    EXPECT_EQ(tips.Item(100).Count(), 3);
    ImageArrayLangDictionary byLang;
    byLang.Add("ko", TipSprite(1));
    EXPECT_TRUE(byLang.ContainsKey("ko"));
}

TEST(SoundDictionary, ClipWithoutNameIsANullKey) {
    SoundDictionary sounds;
    engine::AudioClip click;
    click.name = "click";
    sounds.Add(click, SoundButtons(2));
    // A clip is identified by its name here, so a default clip, which has none, is refused just as
    // a null key would be.
    EXPECT_THROW(sounds.Add(engine::AudioClip{}, SoundButtons()), ArgumentNullException);
    int seen = 0;
    for (const auto& [clip, buttons] : sounds) seen += buttons.Count();
    EXPECT_EQ(seen, 2);
    EXPECT_FALSE(sounds.Item(click).Item(0)); // an empty handle
}
