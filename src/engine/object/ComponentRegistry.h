#pragma once
// The component types a scene description can hold: each registers its name, a factory, its field
// table and the methods that animation events and SendMessage may call. Registration is by plain
// function calls at start-up: each component's unit defines the function that registers it, and each
// floor has a Register...Components function that calls those of its folder, bases first (no static
// registrars: a static library would drop the units nobody names). Registering the same type again
// is a no-op.
//
// A name may carry a scope, "v1:Reel": the two stage engines each have a component for some game names
// ("Reel", "Scatter", "Plot_Common"), so each engine keeps its own under its scope. The type's name stays
// the plain game name (what references and GetComponent by name see); a scene that declares its scope
// finds the scoped type first, and a copy of a live object writes the scoped key so it comes back as the
// same type.

#include "engine/object/Component.h"
#include "engine/object/FieldCodec.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <vector>

namespace engine {

struct ComponentType {
    std::string name;  // the plain game name
    std::string scope; // empty for the unscoped types
    std::string key;   // "scope:name", or the name when unscoped: what a description must say to name exactly this type
    std::type_index type{typeid(void)};
    std::function<std::unique_ptr<Component>()> create;
    std::function<void(Component&, const Json&, LoadContext&)> read;
    // Reads the keys of an object of fields that `take` accepts: those the base knows first, then the
    // type's own; a key neither knows fails, naming the base or the type that had to know it.
    std::function<void(Component&, const Json&, LoadContext&, const std::function<bool(const std::string&)>& take)>
        readPart;
    std::function<Json(const Component&, WriteContext&)> write;
    std::map<std::string, std::function<void(Component&)>, std::less<>> methods;
    std::map<std::string, std::function<void(Component&, const Json&)>, std::less<>> methodsWithArg;
    const ComponentType* base = nullptr; // methods are looked up here too
};

template <class T>
class ComponentBuilder {
public:
    explicit ComponentBuilder(ComponentType& type, FieldTable<T>& fields) : type_(type), fields_(fields) {}

    template <class M, class C>
    ComponentBuilder& Field(std::string name, M C::*member) {
        fields_.Field(std::move(name), member);
        return *this;
    }
    template <class M>
    ComponentBuilder& Property(std::string name, std::function<M(const T&)> get,
                               std::function<void(T&, const M&)> set) {
        fields_.template Property<M>(std::move(name), std::move(get), std::move(set));
        return *this;
    }
    // A property through the type's own getter and setter ("color", &Graphic::color, &Graphic::SetColor).
    template <class M, class C>
    ComponentBuilder& Property(std::string name, M (C::*get)() const, void (C::*set)(M)) {
        static_assert(std::is_base_of_v<C, T>, "the getter and setter belong to the registered type or a base");
        return Property<M>(
            std::move(name), [get](const T& t) { return (t.*get)(); }, [set](T& t, const M& v) { (t.*set)(v); });
    }
    // A method that animation events and SendMessage can call by name.
    template <class C>
    ComponentBuilder& Method(std::string name, void (C::*method)()) {
        type_.methods[std::move(name)] = [method](Component& c) { (static_cast<T&>(c).*method)(); };
        return *this;
    }
    template <class C, class A>
    ComponentBuilder& Method(std::string name, void (C::*method)(A)) {
        using Arg = std::decay_t<A>;
        type_.methodsWithArg[std::move(name)] = [method](Component& c, const Json& j) {
            Arg a{};
            if (!j.is_null()) {
                LoadContext ctx;
                FieldCodec<Arg>::Read(a, j, ctx);
            }
            (static_cast<T&>(c).*method)(a);
        };
        return *this;
    }

private:
    ComponentType& type_;
    FieldTable<T>& fields_;
};

class ComponentRegistry {
public:
    [[nodiscard]] static ComponentRegistry& Global();

    // Registers T under name; describe adds fields and methods. Base: a registered base type whose
    // fields come first and whose methods are inherited.
    template <class T>
    void Register(std::string name, const std::function<void(ComponentBuilder<T>&)>& describe = {},
                  std::string_view baseName = {}) {
        static_assert(std::is_base_of_v<Component, T>, "only components register");
        if (FindByType(typeid(T))) return;
        auto type = std::make_unique<ComponentType>();
        auto fields = std::make_shared<FieldTable<T>>();
        type->key = name;
        if (const auto colon = name.find(':'); colon != std::string::npos) {
            type->scope = name.substr(0, colon);
            name.erase(0, colon + 1);
        }
        type->name = name;
        type->type = typeid(T);
        if constexpr (std::is_default_constructible_v<T>) {
            type->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
        }
        const ComponentType* base = baseName.empty() ? nullptr : Find(baseName);
        // A base registered later would leave this type without the base's fields and methods.
        if (!baseName.empty() && !base) ReportMissingBase(type->key, baseName);
        type->base = base;
        ComponentBuilder<T> builder(*type, *fields);
        if (describe) describe(builder);
        type->readPart = [fields, base, name](Component& c, const Json& j, LoadContext& ctx,
                                              const std::function<bool(const std::string&)>& take) {
            if (!base) {
                fields->ReadSome(static_cast<T&>(c), j, ctx, name, take);
                return;
            }
            // Keys ours knows are ours; the rest go to the base, read first, without copying them out.
            const FieldTable<T>* own = fields.get();
            base->readPart(c, j, ctx, [&take, own](const std::string& k) { return !own->Find(k) && take(k); });
            if (!ctx.failed())
                fields->ReadSome(static_cast<T&>(c), j, ctx, name,
                                 [&take, own](const std::string& k) { return own->Find(k) && take(k); });
        };
        type->read = [part = type.get(), name](Component& c, const Json& j, LoadContext& ctx) {
            if (!j.is_object()) {
                if (!j.is_null()) ctx.Fail("fields of " + name + " must be an object");
                return;
            }
            part->readPart(c, j, ctx, [](const std::string&) { return true; });
        };
        type->write = [fields, base](const Component& c, WriteContext& w) {
            Json out = base ? base->write(c, w) : Json::object();
            Json mine = fields->WriteAll(static_cast<const T&>(c), w);
            for (auto it = mine.begin(); it != mine.end(); ++it) out[it.key()] = std::move(it.value());
            return out;
        };
        Add(std::move(type));
    }

    // The type registered under exactly this key ("Reel" or "v1:Reel").
    [[nodiscard]] const ComponentType* Find(std::string_view name) const;
    // A name as a scene of the given scope says it: the scope's own type first, then the unscoped one.
    [[nodiscard]] const ComponentType* Find(std::string_view name, std::string_view scope) const;
    [[nodiscard]] const ComponentType* FindByType(const std::type_index& type) const;
    [[nodiscard]] const ComponentType* FindFor(const Component& c) const { return FindByType(typeid(c)); }
    // Every key, scoped ones with their scope.
    [[nodiscard]] std::vector<std::string> Names() const;

    // Calls a registered method on the component; false when its type has none of that name.
    bool Invoke(Component& c, std::string_view method, const Json* arg = nullptr) const;

private:
    void Add(std::unique_ptr<ComponentType> type);
    static void ReportMissingBase(const std::string& key, std::string_view baseName);
    std::vector<std::unique_ptr<ComponentType>> types_;
    std::map<std::string, const ComponentType*, std::less<>> byName_;
    std::map<std::type_index, const ComponentType*> byType_;
};

} // namespace engine
