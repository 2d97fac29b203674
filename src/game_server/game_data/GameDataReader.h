#pragma once
// Reads the keys of one object of the game data document by the kinds the document uses: plain values,
// array wrappers {"a", "v"} with or without their size check, and whole records. A wrapper that fails its
// check is skipped with the check's warning; any other bad value stops the whole parse (GameDataStop),
// naming the key by its path in the document.

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/JsonFields.h"
#include "core/json/UtilJson.h"

namespace Tarvo::Lib {

class GameDataStop : public std::runtime_error {
public:
    explicit GameDataStop(const std::string& message) : std::runtime_error(message) {}
};

class GameDataReader {
public:
    using Json = nlohmann::ordered_json;

    // `obj` must be an object, or the parse stops; it is borrowed for the reader's life.
    GameDataReader(const Json& obj, std::string path) : obj_(obj), path_(std::move(path)) {
        if (!obj_.is_object()) Stop("", ": expected an object");
    }

    [[nodiscard]] const Json* Find(const char* key) const {
        auto it = obj_.find(key);
        return it == obj_.end() ? nullptr : &*it;
    }
    [[nodiscard]] bool Has(const char* key) const { return Find(key) != nullptr; }
    [[nodiscard]] std::string PathOf(const char* key) const { return path_ + "." + key; }
    // The reader of a nested object.
    [[nodiscard]] GameDataReader Group(const char* key) const { return GameDataReader(*Find(key), PathOf(key)); }

    // A plain value or an object read whole; true when the key was there.
    template <class T>
    bool Value(const char* key, T& field) const {
        const Json* value = Find(key);
        if (!value) return false;
        Take(*value, key, field);
        return true;
    }
    // A whole record of its own JSON form: a new record replaces the old one.
    template <class T>
    bool Record(const char* key, T& field) const {
        const Json* value = Find(key);
        if (!value) return false;
        T fresh{};
        Take(*value, key, fresh);
        field = std::move(fresh);
        return true;
    }
    // A wrapped array read only when its sizes pass the check; false when missing or skipped.
    template <class T>
    bool Checked(const char* key, std::vector<T>& field) const {
        const Json* value = Find(key);
        if (!value) return false;
        if (!UtilJson::ValidArray(value, PathOf(key))) return false;
        Take((*value)["a"], key, field);
        return true;
    }
    // A wrapped array read without the check; a wrapper without "a" stops the parse.
    template <class T>
    bool Unchecked(const char* key, std::vector<T>& field) const {
        const Json* value = Find(key);
        if (!value) return false;
        if (!value->is_object() || !value->contains("a")) Stop(key, ": expected an array wrapper with \"a\"");
        Take((*value)["a"], key, field);
        return true;
    }

    [[noreturn]] void Stop(const char* key, const std::string& why) const {
        throw GameDataStop((*key ? PathOf(key) : path_) + why);
    }

private:
    template <class T>
    void Take(const Json& value, const char* key, T& field) const {
        T read = field;
        if (const engine::Result<void> r = JsonFields::Read(value, read); !r) Stop(key, r.error());
        field = std::move(read);
    }

    const Json& obj_;
    std::string path_;
};

} // namespace Tarvo::Lib
