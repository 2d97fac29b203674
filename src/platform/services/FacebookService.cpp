#include "platform/services/FacebookService.h"

#include "platform/services/ServiceSlot.h"

#include "engine/base/Clock.h"
#include "engine/base/Log.h"

namespace platform {
namespace {

detail::ServiceSlot<FacebookService> gSlot;
using Json = nlohmann::ordered_json;

FacebookResult Failure(std::string error) {
    FacebookResult r;
    r.error = std::move(error);
    return r;
}

FacebookResult FromJson(Json doc) {
    FacebookResult r;
    r.rawResult = doc.dump();
    r.dictionary = std::move(doc);
    return r;
}

// "id,name,friends.limit(100).fields(name,id)" -> the top-level fields, modifiers kept.
std::vector<std::string> SplitFields(std::string_view text) {
    std::vector<std::string> out;
    int depth = 0;
    std::string cur;
    for (char c : text) {
        if (c == '(') ++depth;
        if (c == ')') --depth;
        if (c == ',' && depth == 0) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur.push_back(c);
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

std::string BaseName(const std::string& field) { return field.substr(0, field.find_first_of(".(")); }

// The text inside "<name>(...)" of a field, or nullopt.
std::optional<std::string> Modifier(const std::string& field, const std::string& name) {
    const size_t at = field.find("." + name + "(");
    if (at == std::string::npos) return std::nullopt;
    const size_t open = at + name.size() + 1;
    int depth = 0;
    for (size_t i = open; i < field.size(); ++i) {
        if (field[i] == '(') ++depth;
        if (field[i] == ')' && --depth == 0) return field.substr(open + 1, i - open - 1);
    }
    return std::nullopt;
}

Json Picture(const std::string& url, const std::string& field) {
    const int w = std::atoi(Modifier(field, "width").value_or("50").c_str());
    const int h = std::atoi(Modifier(field, "height").value_or("50").c_str());
    return Json{{"data", {{"height", h}, {"is_silhouette", url.empty()}, {"url", url}, {"width", w}}}};
}

Json Person(const std::string& id, const std::string& name, const std::string& picture,
            const std::vector<std::string>& fields, const LocalIdentity* withFriends) {
    Json out = Json::object();
    for (const auto& f : fields) {
        const std::string base = BaseName(f);
        if (base == "id") out["id"] = id;
        else if (base == "name") out["name"] = name;
        else if (base == "picture") out["picture"] = Picture(picture, f);
        else if (base == "friends" && withFriends) {
            const int limit = std::atoi(Modifier(f, "limit").value_or("25").c_str());
            const auto inner = SplitFields(Modifier(f, "fields").value_or("id,name"));
            Json data = Json::array();
            for (const auto& fr : withFriends->friends) {
                if (static_cast<int>(data.size()) >= limit) break;
                data.push_back(Person(fr.id, fr.name, fr.pictureUrl, inner, nullptr));
            }
            out["friends"] = Json{{"data", data}, {"summary", {{"total_count", withFriends->friends.size()}}}};
        }
    }
    if (!out.contains("id")) out["id"] = id; // the graph always names the node
    return out;
}

} // namespace

FacebookService& FacebookService::Current() {
    return gSlot.Get([] { return std::make_unique<LocalFacebookService>(); });
}

std::unique_ptr<FacebookService> FacebookService::SetCurrent(std::unique_ptr<FacebookService> service) {
    return gSlot.Set(std::move(service));
}

LocalFacebookService::LocalFacebookService(MainThreadQueue& queue)
    : guard_(queue), identity_(IdentityFromSetting("facebook_identity")) {}

void LocalFacebookService::Deliver(Callback done, FacebookResult result) {
    guard_.Post([done = std::move(done), result = std::move(result)] {
        if (done) done(result);
    });
}

void LocalFacebookService::Init(std::function<void()> onInit, std::function<void(bool shown)> onHide) {
    if (initStarted_) return;
    initStarted_ = true;
    onHide_ = std::move(onHide);
    guard_.Post([this, onInit = std::move(onInit)] {
        initialized_ = true;
        if (onInit) onInit();
    });
}

void LocalFacebookService::LogInWithReadPermissions(const std::vector<std::string>& permissions, Callback done) {
    lastPermissions_ = permissions;
    if (!initialized_) return Deliver(std::move(done), Failure("Facebook is not initialised"));
    if (!identity_) return Deliver(std::move(done), Failure(kNotAvailable));
    LoginOutcome outcome = LoginOutcome::Succeed;
    if (!loginOutcomes_.empty()) {
        outcome = loginOutcomes_.front();
        loginOutcomes_.pop_front();
    }
    if (outcome == LoginOutcome::Cancel) {
        FacebookResult r;
        r.cancelled = true;
        r.rawResult = R"({"cancelled":true})";
        r.dictionary = Json{{"cancelled", true}};
        return Deliver(std::move(done), std::move(r));
    }
    if (outcome == LoginOutcome::Error) return Deliver(std::move(done), Failure("the login failed"));

    const auto now = engine::Clock::UtcNowMs();
    FacebookAccessToken token;
    token.tokenString = identity_->token.empty() ? "local-token-" + identity_->id : identity_->token;
    token.expirationUnixMs = now + kTokenLifetimeMs;
    token.permissions = permissions;
    token.userId = identity_->id;
    token.lastRefreshUnixMs = now;
    current_ = token;
    FacebookResult r = FromJson(Json{{"access_token", token.tokenString},
                                     {"user_id", token.userId},
                                     {"granted_permissions", permissions},
                                     {"expiration_timestamp", token.expirationUnixMs / 1000}});
    r.accessToken = token;
    Deliver(std::move(done), std::move(r));
}

void LocalFacebookService::RefreshCurrentAccessToken(Callback done) {
    if (!identity_) return Deliver(std::move(done), Failure(kNotAvailable));
    if (!current_) return Deliver(std::move(done), Failure("no access token to refresh"));
    const auto now = engine::Clock::UtcNowMs();
    current_->expirationUnixMs = now + kTokenLifetimeMs;
    current_->lastRefreshUnixMs = now;
    FacebookResult r = FromJson(
        Json{{"access_token", current_->tokenString}, {"expiration_timestamp", current_->expirationUnixMs / 1000}});
    r.accessToken = current_;
    Deliver(std::move(done), std::move(r));
}

void LocalFacebookService::Api(const std::string& query, Callback done) {
    queries_.push_back(query);
    if (!identity_) return Deliver(std::move(done), Failure(kNotAvailable));
    if (!current_) return Deliver(std::move(done), Failure("not logged in"));
    if (current_->expirationUnixMs <= engine::Clock::UtcNowMs())
        return Deliver(std::move(done), Failure("the access token has expired"));
    Deliver(std::move(done), Answer(*identity_, query));
}

FacebookResult LocalFacebookService::Answer(const LocalIdentity& identity, const std::string& query) {
    const size_t q = query.find('?');
    const std::string path = query.substr(0, q);
    const std::string params = q == std::string::npos ? "" : query.substr(q + 1);
    std::string fieldsText = "id,name";
    if (const size_t f = params.find("fields="); f != std::string::npos) fieldsText = params.substr(f + 7);
    if (const size_t amp = fieldsText.find('&'); amp != std::string::npos) fieldsText.resize(amp);

    // "/{id}/picture?type=large": where the picture is
    if (path.size() > 8 && path.ends_with("/picture")) {
        const std::string who = path.substr(1, path.size() - 9);
        std::string url;
        bool known = who == "me" || who == identity.id;
        if (known) url = identity.pictureUrl;
        for (const auto& fr : identity.friends)
            if (fr.id == who) {
                known = true;
                url = fr.pictureUrl;
            }
        if (!known) return Failure("unknown user " + who);
        return FromJson(Json{{"data", {{"is_silhouette", url.empty()}, {"url", url}}}});
    }
    const auto fields = SplitFields(fieldsText);
    if (path == "/me" || path == "/" + identity.id)
        return FromJson(Person(identity.id, identity.name, identity.pictureUrl, fields, &identity));
    for (const auto& fr : identity.friends)
        if (path == "/" + fr.id) return FromJson(Person(fr.id, fr.name, fr.pictureUrl, fields, nullptr));
    return Failure("unsupported graph query " + query);
}

} // namespace platform
