#pragma once
// The web handler's machine-room calls: the room entry (socialin.php, heard on EvSl_Start), the poll
// (social.php) and the room exit (socialout.php). Each posts the form field "json" and takes a reply only
// when it is the game's form: the JSON text, the separator and the MD5 of the JSON text. A failed call is
// retried while the failure count stays below GlobalData::networkRetry.
//
// The handler sits on the global store's object and is the store's webHandler while it lives.

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/store/IWebHandler.h"
#include "engine/object/Component.h"
#include "engine/object/Routine.h"

namespace engine {
class ComponentRegistry;
}

namespace Tarvo::Lib {

class GlobalData;

class WWWHandler : public engine::Component, public IWebHandler {
public:
    static constexpr const char* kTypeName = "WWWHandler";

    // A reply checked against its digest.
    enum class ReplyCheck { Ok, NoSeparator, BadDigest, BadJson };
    struct Reply {
        ReplyCheck check = ReplyCheck::NoSeparator;
        nlohmann::ordered_json json; // the parsed JSON text when Ok
        [[nodiscard]] bool ok() const { return check == ReplyCheck::Ok; }
        [[nodiscard]] bool result() const;
        // The reply's `data` as JSON text: a text value as it stands, anything else written out.
        [[nodiscard]] std::string DataText() const;
        [[nodiscard]] std::optional<int> Act() const;
    };
    [[nodiscard]] static Reply CheckReply(const std::string& body);

    // "{0}{1}/release/<page>" of the base URL and the package code.
    [[nodiscard]] static std::string Url(const char* format);

    int failCount = 0;

    void SocialOut(const std::string& json) override;
    // The ultra-win notice (noti.php), best effort: posted once, a failure is dropped.
    void SendUltraNoti(UltraNoti& ultra) override;
    [[nodiscard]] static std::string UltraNotiJson(const GlobalData& gd, const UltraNoti& ultra);
    engine::Routine SocialUpdateCor(std::string json) override;
    // The room entry request of the player, posted on EvSl_Start.
    void EvSl_Start();
    [[nodiscard]] static std::string RoomEntryJson(const GlobalData& gd);

protected:
    void Awake() override;

private:
    enum class Page { In, Update, Out };
    engine::Routine Post(Page page, std::string json);
    engine::Routine PostOnce(std::string url, std::string json);
    // A failed result with an act code: reported once; true when the call ends there.
    bool ErrorCheck(const Reply& reply, const std::string& url);
};

// Registers WWWHandler for scene descriptions (part of RegisterServerLinkComponents).
void RegisterWWWHandler(engine::ComponentRegistry& r);

} // namespace Tarvo::Lib
