#include "core/json/DatagramText.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/json/JsonFields.h"
#include "engine/object/FieldCodec.h"

namespace Tarvo::Lib {
namespace {

enum class PlayKind { Spin = 0, Bonus = 3 };

struct PayLine {
    int pos = 0;
    float mul = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("pos", s.pos), v("mul", s.mul);
    }
    friend bool operator==(const PayLine&, const PayLine&) = default;
};

// A play line as a game-log datagram carries it; keys declared out of alphabetical order.
struct PlayLog {
    std::string game = "slot";
    std::optional<std::string> pack;
    std::int64_t money = 0;
    float rate = 0;
    PlayKind kind = PlayKind::Spin;
    std::vector<PayLine> lines;
    bool ok = false;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("game", s.game), v("pack", s.pack), v("money", s.money), v("rate", s.rate), v("kind", s.kind);
        v("lines", s.lines), v("ok", s.ok);
    }
    friend bool operator==(const PlayLog&, const PlayLog&) = default;
};

PlayLog Sample() {
    PlayLog log;
    log.money = 5000000000;
    log.rate = 0.1f;
    log.kind = PlayKind::Bonus;
    log.lines = {{2, 1.5f}, {0, 0.3f}};
    log.ok = true;
    return log;
}

constexpr const char* kText =
    R"({"game":"slot","pack":null,"money":5000000000,"rate":0.1,"kind":3,"lines":[{"pos":2,"mul":1.5},)"
    R"({"pos":0,"mul":0.3}],"ok":true})";

TEST(DatagramText, OneListWritesJsonSceneAndDatagramAlike) {
    const PlayLog log = Sample();
    EXPECT_EQ(DatagramText(log), kText);
    EXPECT_EQ(JsonFields::Text(JsonFields::ToJson(log)), kText);

    // The scene form holds the same keys and values, and reads back to the same record.
    engine::WriteContext w;
    const engine::Json scene = engine::FieldCodec<PlayLog>::Write(log, w);
    EXPECT_EQ(scene, engine::Json::parse(kText));
    PlayLog fromScene;
    engine::LoadContext ctx;
    engine::FieldCodec<PlayLog>::Read(fromScene, scene, ctx);
    ASSERT_FALSE(ctx.failed()) << ctx.error();
    EXPECT_EQ(fromScene, log);

    // And the datagram reads back as the stored JSON form.
    const auto parsed = JsonFields::ParseText(DatagramText(log));
    ASSERT_TRUE(parsed) << parsed.error();
    const auto back = JsonFields::FromJson<PlayLog>(*parsed, "datagram");
    ASSERT_TRUE(back) << back.error();
    EXPECT_EQ(*back, log);
}

TEST(DatagramText, BytesThatAreNotUtf8ComeOutAsReplacementCharacters) {
    PlayLog log;
    log.game = "sl\xffot";
    log.pack = "\xc3";
    EXPECT_EQ(DatagramText(log), "{\"game\":\"sl\xEF\xBF\xBDot\",\"pack\":\"\xEF\xBF\xBD\",\"money\":0,\"rate\":0.0,"
                                 "\"kind\":0,\"lines\":[],\"ok\":false}");
}

} // namespace
} // namespace Tarvo::Lib
