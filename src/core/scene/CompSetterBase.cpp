/*
 * Gives the setters their self-removal on Awake and registers each with the fields a scene
 * description can fill. One template describes the four shared lists, and each registration adds
 * its own code field; Init lowercases that code.
 */
#include "core/scene/CompSetterBase.h"

#include "core/store/GlobalData.h"

#include "engine/object/ComponentRegistry.h"
#include "engine/object/Engine.h"

#include <cctype>

namespace Tarvo::Lib {

void CompSetterBase::Awake() { engine()->Destroy(this); }

std::string CompSetterBase::Lower(std::string code) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : code) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return code;
}

void CompSetter_title::Init() {
    // Without a GlobalData instance the authored package stays and is still lowercased below.
    if (GlobalData* gd = GlobalData::Instance()) package = gd->package;
    package = Lower(package);
}

namespace {

template <class T>
void Describe(engine::ComponentBuilder<T>& b) {
    b.Field("images", &T::images).Field("texts", &T::texts).Field("buttons", &T::buttons).Field("objects", &T::objects);
}

} // namespace

void RegisterCompSetter(engine::ComponentRegistry& r) {
    r.Register<CompSetter>("CompSetter", [](engine::ComponentBuilder<CompSetter>& b) {
        Describe(b);
        b.Field("language", &CompSetter::language);
    });
}

void RegisterCompSetter_lobby(engine::ComponentRegistry& r) {
    r.Register<CompSetter_lobby>("CompSetter_lobby", [](engine::ComponentBuilder<CompSetter_lobby>& b) {
        Describe(b);
        b.Field("language", &CompSetter_lobby::language);
    });
}

void RegisterCompSetter_title(engine::ComponentRegistry& r) {
    r.Register<CompSetter_title>("CompSetter_title", [](engine::ComponentBuilder<CompSetter_title>& b) {
        Describe(b);
        b.Field("package", &CompSetter_title::package);
    });
}

} // namespace Tarvo::Lib
