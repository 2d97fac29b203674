#pragma once
// Reads the keys of one object of the game data document by the kinds the document uses: plain values,
// array wrappers {"a", "v"} with or without their size check, and whole records. A wrapper that fails its
// check is skipped with the check's warning; any other bad value stops the whole parse (GameDataStop),
// naming the key by its path in the document. A settings record's group is read through the record's own
// field list (GameDataFields), so its keys are named once.

#include <stdexcept>
#include <string>
#include <type_traits>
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

    // Every field `record` lists, in its list order, each by the kind the document uses for it.
    template <FieldRecord T>
    void Fields(T& record) const;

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

// How the document holds a record's fields, from the record's optional
// `template <class S, class F> static void GameDataForm(S& s, F& f)`: f.Checked(s.list) and
// f.Unchecked(s.list) for wrapped lists, f.Value(s.x) for a plain value, each given the document's key
// where it differs from the stored one, and f.Absent(s.x) for a field the document never sets. A field
// the form leaves out is a plain value under its stored key.
enum class GameDataKind { Value, Checked, Unchecked, Absent };

// Reads a group into its record field by field. Fields are read once each: named ones where a rule
// needs them (after a field it depends on, before one that depends on it), the rest in list order.
template <FieldRecord T>
class GameDataFields {
public:
    GameDataFields(const GameDataReader& g, T& record) : g_(g), record_(record) {
        Lister lister{entries_};
        T::Fields(record_, lister);
        if constexpr (requires(T & r, Form & f) { T::GameDataForm(r, f); }) {
            Form form{entries_};
            T::GameDataForm(record_, form);
        }
    }

    // Reads one field now; true when its key was there (and, for a checked wrapper, passed its check).
    template <class F>
    bool Read(F& field) {
        return ReadAt(IndexOf(&field));
    }
    // The unread fields in list order, up to and including `last`.
    template <class F>
    void Through(F& last) {
        const std::size_t end = IndexOf(&last);
        for (std::size_t i = 0; i <= end; ++i) {
            if (!entries_[i].done) ReadAt(i);
        }
    }
    // The unread fields in list order.
    void Rest() {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (!entries_[i].done) ReadAt(i);
        }
    }
    // A field this group does not read.
    template <class F>
    void Leave(F& field) {
        entries_[IndexOf(&field)].done = true;
    }

private:
    struct Entry {
        const void* field;
        const char* key;
        GameDataKind kind = GameDataKind::Value;
        bool done = false;
    };

    struct Lister {
        std::vector<Entry>& entries;
        template <class F>
        void operator()(const char* key, F& field) {
            entries.push_back(Entry{&field, key});
        }
    };

    struct Form {
        std::vector<Entry>& entries;
        template <class F>
        void Value(const F& field, const char* key) {
            Mark(&field, GameDataKind::Value, key);
        }
        template <class E>
        void Checked(const std::vector<E>& field, const char* key = nullptr) {
            Mark(&field, GameDataKind::Checked, key);
        }
        template <class E>
        void Unchecked(const std::vector<E>& field, const char* key = nullptr) {
            Mark(&field, GameDataKind::Unchecked, key);
        }
        template <class F>
        void Absent(const F& field) {
            Mark(&field, GameDataKind::Absent, nullptr);
        }
        void Mark(const void* field, GameDataKind kind, const char* key) {
            for (Entry& e : entries) {
                if (e.field != field) continue;
                e.kind = kind;
                if (key) e.key = key;
                return;
            }
            throw std::logic_error("game data form names a field its record does not list");
        }
    };

    template <class F>
    struct IsList : std::false_type {};
    template <class E>
    struct IsList<std::vector<E>> : std::true_type {};

    // Finds the field again by its address, now with its type, and reads it by its kind.
    struct Reader {
        const GameDataReader& g;
        const Entry& entry;
        bool found = false;
        template <class F>
        void operator()(const char*, F& field) {
            if (static_cast<const void*>(&field) != entry.field) return;
            switch (entry.kind) {
            case GameDataKind::Value: found = g.Value(entry.key, field); return;
            case GameDataKind::Absent: return;
            case GameDataKind::Checked:
            case GameDataKind::Unchecked:
                if constexpr (IsList<F>::value) {
                    found = entry.kind == GameDataKind::Checked ? g.Checked(entry.key, field)
                                                                : g.Unchecked(entry.key, field);
                }
                return;
            }
        }
    };

    std::size_t IndexOf(const void* field) const {
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].field == field) return i;
        }
        throw std::logic_error("game data read of a field its record does not list");
    }

    bool ReadAt(std::size_t i) {
        Entry& entry = entries_[i];
        if (entry.done) throw std::logic_error(std::string("game data field read twice: ") + entry.key);
        entry.done = true;
        Reader reader{g_, entry};
        T::Fields(record_, reader);
        return reader.found;
    }

    const GameDataReader& g_;
    T& record_;
    std::vector<Entry> entries_;
};

template <FieldRecord T>
void GameDataReader::Fields(T& record) const {
    GameDataFields<T>(*this, record).Rest();
}

} // namespace Tarvo::Lib
