#include <cstdint>

#include "WebFixture.h"
#include "core/json/RecordMap.h"
#include "core/records/social/FriendData.h"
#include "core/records/user/User.h"
#include "engine/render/Sprite.h"
#include "platform/net/HttpClient.h"

namespace Tarvo::Lib::testing {
namespace {

std::uint32_t Crc32(const std::string& bytes) {
    std::uint32_t c = 0xffffffffu;
    for (char ch : bytes) {
        c ^= static_cast<unsigned char>(ch);
        for (int k = 0; k < 8; ++k) c = (c >> 1) ^ (0xedb88320u & (0u - (c & 1u)));
    }
    return ~c;
}

std::string Be32(std::uint32_t v) {
    return {static_cast<char>(v >> 24), static_cast<char>(v >> 16), static_cast<char>(v >> 8), static_cast<char>(v)};
}

std::string Chunk(const std::string& type, const std::string& data) {
    return Be32(static_cast<std::uint32_t>(data.size())) + type + data + Be32(Crc32(type + data));
}

// A PNG whose header names this size, with the pixels of one opaque pixel.
std::string Png(std::uint32_t w, std::uint32_t h) {
    const std::string ihdr = Be32(w) + Be32(h) + std::string("\x08\x06\x00\x00\x00", 5);
    const std::string idat("\x78\xda\x63\x64\x60\xf8\x5f\x0f\x00\x02\x87\x01\x80", 13);
    return std::string("\x89PNG\r\n\x1a\n", 8) + Chunk("IHDR", ihdr) + Chunk("IDAT", idat) + Chunk("IEND", "");
}

class PushPortrait : public WebFixture {
protected:
    PushPortrait() {
        gd().defaultPortrait.name = "default";
        gd().userPortrait.name = "chosen";
        FriendData f;
        f.id = "f1";
        f.name = "Jun";
        gd().friends["f1"] = f;
    }
    void Serve(const std::string& path, std::string body, int status = 200) {
        server.Handle(path, [body, status](const testsupport::WebRequest&) {
            testsupport::WebReply r;
            r.status = status;
            r.body = body;
            r.contentType = "image/png";
            return r;
        });
    }
    void Finish() {
        Until([&] { return !server.Requests().empty(); });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(40);
    }
};

TEST_F(PushPortrait, ThePushChoiceIsSentAsANumberAndTheRecordsStoredOnSuccess) {
    gd().uuid = "g-77";
    gd().usr.pf = 2;
    for (bool on : {true, false}) {
        gd().usr.uLoc.noti = on;
        EXPECT_EQ(WWWHandler::PushJson(gd()),
                  std::string(R"({"uid":20,"regid":"g-77","push":)") + (on ? "1" : "0") + R"(,"uniq":"1766831400"})");
    }
    Answer("push.php", Json{{"result", true}});
    EXPECT_FALSE(prefs().HasKey(User::PrefsKey(2)));
    EventBag::Invoke(EnumEvent::EvNet_PushUpdate);
    Finish();
    EXPECT_TRUE(prefs().HasKey(User::PrefsKey(2)));
}

TEST_F(PushPortrait, ThePlayersPictureBecomesACentredSpriteAndCompletesTheSignIn) {
    Serve("/me.png", Png(1, 1));
    handler->DownloadPortrait(server.Url("/me.png"));
    Finish();
    EXPECT_EQ(gd().fbPortrait.name, "portrait:me");
    EXPECT_EQ(gd().fbPortrait.pivot, (engine::Vector2{0.5f, 0.5f}));
    EXPECT_EQ(gd().fbPortrait.rect.width, 1);
    EXPECT_EQ(gd().userPortrait, gd().fbPortrait);
    EXPECT_EQ(Raised(EnumEvent::EvNet_LoginComplete), 1);
}

TEST_F(PushPortrait, AChosenBuiltInPictureStaysShown) {
    gd().usr.uExt.portrait = 4;
    Serve("/me.png", Png(1, 1));
    handler->DownloadPortrait(server.Url("/me.png"));
    Finish();
    EXPECT_EQ(gd().fbPortrait.name, "portrait:me");
    EXPECT_EQ(gd().userPortrait.name, "chosen");
    EXPECT_EQ(Raised(EnumEvent::EvNet_LoginComplete), 1);
}

TEST_F(PushPortrait, APictureThatCannotBeTakenLeavesTheDefaultAndRaisesNothing) {
    const struct {
        const char* name;
        std::string body;
        int status;
        const char* why; // what the log says of a refused picture
    } rows[] = {
        {"missing", "no", 404, nullptr},
        {"not a picture", "<html></html>", 200, "portrait not taken"},
        {"too wide", Png(WWWHandler::kPortraitMaxSide + 1, 1), 200, "1025x1 is larger than 1024x1024"},
        {"too many bytes", Png(1, 1) + std::string(WWWHandler::kPortraitMaxBytes, '\0'), 200, "portrait not taken"},
    };
    int n = 0;
    for (const auto& r : rows) {
        SCOPED_TRACE(r.name);
        gd().fbPortrait.name = "old";
        const std::string path = "/p" + std::to_string(++n) + ".png";
        Serve(path, r.body, r.status);
        handler->DownloadPortrait(server.Url(path));
        Until([&] { return !server.RequestsTo(path).empty(); });
        Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
        Settle(30);
        EXPECT_EQ(gd().fbPortrait.name, "default");
        EXPECT_EQ(gd().userPortrait.name, "chosen");
        if (r.why) EXPECT_TRUE(log_.Contains(engine::LogType::Warning, r.why));
        log_.Clear();
    }
    EXPECT_EQ(Raised(EnumEvent::EvNet_LoginComplete), 0);
}

TEST_F(PushPortrait, AFriendsPictureGoesToTheFriendOnly) {
    Serve("/f1.png", Png(1, 1));
    handler->DownloadPortrait(server.Url("/f1.png"), "f1");
    Finish();
    EXPECT_EQ(gd().friends.Find("f1")->portrait.name, "portrait:f1");
    EXPECT_FALSE(gd().fbPortrait.valid());
    EXPECT_EQ(Raised(EnumEvent::EvNet_LoginComplete), 0);

    Serve("/f2.png", "x", 500);
    handler->DownloadPortrait(server.Url("/f2.png"), "f1");
    Until([&] { return !server.RequestsTo("/f2.png").empty(); });
    Until([] { return platform::HttpClient::Shared().InFlight() == 0; });
    Settle(30);
    EXPECT_EQ(gd().friends.Find("f1")->portrait.name, "default");
}

} // namespace
} // namespace Tarvo::Lib::testing
