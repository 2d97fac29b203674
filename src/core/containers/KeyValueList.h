#pragma once
// An ordered list of key-value pairs with lookups by key; the first entry with a key wins. The two lists may
// be shared with their owner (the sharing constructor adopts them), may differ in length (Count follows the
// values) and may repeat a key.
//
// Untyped(), the untyped list interface, takes no element from code that does not know K and V: adding,
// inserting and removing by value fail with a not-implemented error that names the typed operation to
// use, and the other element operations fail without a message; Count, Clear, RemoveAt and the pairs'
// enumeration (as std::pair<K, V> values) work as in the typed list.

#include <cstdint>
#include <memory>
#include <sstream>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/containers/IList.h"
#include "core/containers/LibException.h"
#include "core/containers/List.h"

namespace Tarvo::Lib {

template <class K, class V>
class KeyValueList {
public:
    using Pair = std::pair<K, V>;

    // Steps over the key list; each value is looked up by key at the step, so a repeated key yields its
    // first value. A change to the key list ends the walk with the list's modification error.
    class Enumerator {
    public:
        explicit Enumerator(const KeyValueList& list) : list_(&list), version_(list.keyList->Version()) {}
        bool MoveNext() {
            if (version_ != list_->keyList->Version())
                throw InvalidOperationException("Collection was modified; enumeration operation may not execute.");
            if (index_ >= list_->keyList->Count()) return false;
            const K& key = (*list_->keyList)[index_++];
            current_ = Pair(key, list_->Item(key));
            return true;
        }
        [[nodiscard]] const Pair& Current() const { return current_; }
        [[noreturn]] void Reset() { throw NotSupportedException(); }

    private:
        const KeyValueList* list_; // borrowed
        std::uint32_t version_;
        std::int32_t index_ = 0;
        Pair current_{};
    };

    // The untyped side of the list.
    class UntypedView : public IList {
    public:
        explicit UntypedView(KeyValueList* list) : list_(list) {}

        [[nodiscard]] std::string ToString() const override { return list_->ToString(); }
        [[nodiscard]] std::any Get(std::int32_t) const override { throw NotImplementedException(); }
        void Set(std::int32_t, const std::any&) override { throw NotImplementedException(); }
        std::int32_t Add(const std::any&) override {
            throw NotImplementedException("Use KeyValueList[key] = value or insert");
        }
        [[nodiscard]] bool Contains(const std::any&) const override { throw NotImplementedException(); }
        void Clear() override { list_->Clear(); }
        [[nodiscard]] bool IsReadOnly() const override { return list_->IsReadOnly(); }
        [[nodiscard]] bool IsFixedSize() const override { return list_->IsFixedSize(); }
        [[nodiscard]] std::int32_t IndexOf(const std::any&) const override { throw NotImplementedException(); }
        void Insert(std::int32_t, const std::any&) override {
            throw NotImplementedException("Use Insert(K key, V value) or Insert(KeyValuePair<K, V>)");
        }
        void Remove(const std::any&) override { throw NotImplementedException("Use Remove(K key)"); }
        void RemoveAt(std::int32_t index) override { list_->RemoveAt(index); }
        void CopyTo(std::vector<std::any>&, std::int32_t) const override { throw NotImplementedException(); }
        [[nodiscard]] std::int32_t Count() const override { return list_->Count(); }
        [[nodiscard]] const void* SyncRoot() const override { throw NotImplementedException(); }
        [[nodiscard]] bool IsSynchronized() const override { throw NotImplementedException(); }
        [[nodiscard]] std::unique_ptr<IEnumerator> GetEnumerator() const override {
            return std::make_unique<UntypedEnumerator>(*list_);
        }

    private:
        class UntypedEnumerator : public IEnumerator {
        public:
            explicit UntypedEnumerator(const KeyValueList& list) : e_(list) {}
            bool MoveNext() override { return e_.MoveNext(); }
            [[nodiscard]] std::any Current() const override { return e_.Current(); }
            void Reset() override { e_.Reset(); }

        private:
            Enumerator e_;
        };

        KeyValueList* list_; // the list it belongs to
    };

    KeyValueList() : keyList(std::make_shared<List<K>>()), valList(std::make_shared<List<V>>()) {}
    KeyValueList(std::shared_ptr<List<K>> keyListRef, std::shared_ptr<List<V>> valListRef)
        : keyList(keyListRef ? std::move(keyListRef) : std::make_shared<List<K>>()),
          valList(valListRef ? std::move(valListRef) : std::make_shared<List<V>>()) {}
    KeyValueList(const KeyValueList& other) : KeyValueList() { AddRange(other); }
    KeyValueList& operator=(const KeyValueList&) = delete;

    [[nodiscard]] std::int32_t Count() const { return valList->Count(); }
    [[nodiscard]] bool IsFixedSize() const { return false; }
    [[nodiscard]] bool IsReadOnly() const { return false; }

    // Throws KeyNotFoundException for a missing key.
    [[nodiscard]] const V& Item(const K& key) const {
        const std::int32_t i = IndexOf(key);
        if (i < 0) throw KeyNotFoundException();
        return (*valList)[i];
    }
    // Replaces the first entry's value, or appends the pair.
    void SetItem(const K& key, V value) {
        const std::int32_t i = IndexOf(key);
        if (i >= 0) {
            valList->Set(i, std::move(value));
            return;
        }
        keyList->Add(key);
        valList->Add(std::move(value));
    }
    bool TryGetValue(const K& key, V& value) const {
        const std::int32_t i = IndexOf(key);
        value = i < 0 ? V{} : (*valList)[i];
        return i >= 0;
    }
    [[nodiscard]] bool ContainsKey(const K& key) const { return IndexOf(key) >= 0; }
    [[nodiscard]] bool Contains(const V& value) const { return valList->IndexOf(value) >= 0; }
    [[nodiscard]] std::int32_t IndexOf(const K& key) const { return keyList->IndexOf(key); }

    void Insert(std::int32_t index, const K& key, V value) {
        if (ContainsKey(key)) throw LibException("Cannot insert duplicate key.");
        if (index < 0 || index > keyList->Count() || index > valList->Count())
            throw ArgumentOutOfRangeException("index", "Index must be within the bounds of the List.");
        keyList->Insert(index, key);
        valList->Insert(index, std::move(value));
    }
    void Insert(std::int32_t index, const Pair& kvp) { Insert(index, kvp.first, kvp.second); }

    void Remove(const K& key) {
        const std::int32_t i = IndexOf(key);
        if (i < 0) throw KeyNotFoundException();
        keyList->RemoveAt(i);
        valList->RemoveAt(i);
    }
    void RemoveAt(std::int32_t index) {
        keyList->RemoveAt(index);
        valList->RemoveAt(index);
    }

    // index >= Count throws IndexOutOfRangeException; a negative one the list's out-of-range error.
    [[nodiscard]] const V& GetAt(std::int32_t index) const {
        if (index >= Count()) throw IndexOutOfRangeException();
        return (*valList)[index];
    }
    void SetAt(std::int32_t index, V value) {
        if (index >= Count()) throw IndexOutOfRangeException();
        valList->Set(index, std::move(value));
    }

    void CopyTo(std::vector<V>& array, std::int32_t index) const { valList->CopyTo(array, index); }
    // Writes every pair into `other` by key (replace or append); `index` is not used.
    void CopyTo(KeyValueList& other, std::int32_t /*index*/) const {
        std::vector<Pair> pairs;
        for (auto e = GetEnumerator(); e.MoveNext();) pairs.push_back(e.Current());
        for (auto& [k, v] : pairs) other.SetItem(k, std::move(v));
    }
    void AddRange(const KeyValueList& other) { other.CopyTo(*this, 0); }
    void Clear() {
        keyList->Clear();
        valList->Clear();
    }

    [[nodiscard]] Enumerator GetEnumerator() const { return Enumerator(*this); }

    [[nodiscard]] IList& Untyped() { return untyped_; }
    [[nodiscard]] const IList& Untyped() const { return untyped_; }

    // "[a:1, b:2]"; "[]" when empty.
    [[nodiscard]] std::string ToString() const {
        std::string out;
        for (auto e = GetEnumerator(); e.MoveNext();) {
            if (!out.empty()) out += ", ";
            out += Text(e.Current().first) + ":" + Text(e.Current().second);
        }
        return "[" + out + "]";
    }

protected:
    template <class T>
    static std::string Text(const T& v) {
        if constexpr (std::is_same_v<T, bool>) return v ? "True" : "False";
        else if constexpr (std::is_convertible_v<const T&, std::string>) return std::string(v);
        else {
            std::ostringstream out;
            out << v;
            return out.str();
        }
    }

public:
    std::shared_ptr<List<K>> keyList;
    std::shared_ptr<List<V>> valList;

private:
    UntypedView untyped_{this};
};

} // namespace Tarvo::Lib
