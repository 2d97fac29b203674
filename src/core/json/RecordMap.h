#pragma once
// The maps of the player and stage records (pending items by code, mission slots): a handful of entries
// kept in the order they were added, so a stored record is written back with its keys where they were.

#include <algorithm>
#include <cstddef>
#include <initializer_list>
#include <utility>
#include <vector>

namespace Tarvo::Lib {

template <class K, class V>
class RecordMap {
public:
    using key_type = K;
    using mapped_type = V;
    using value_type = std::pair<K, V>;
    using iterator = typename std::vector<value_type>::iterator;
    using const_iterator = typename std::vector<value_type>::const_iterator;

    RecordMap() = default;
    RecordMap(std::initializer_list<value_type> items) {
        for (const auto& [k, v] : items) (*this)[k] = v;
    }

    // Adds the key with a default value at the end when it is missing.
    V& operator[](const K& key) {
        if (V* v = Find(key)) return *v;
        items_.emplace_back(key, V{});
        return items_.back().second;
    }

    [[nodiscard]] V* Find(const K& key) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const value_type& p) { return p.first == key; });
        return it == items_.end() ? nullptr : &it->second;
    }
    [[nodiscard]] const V* Find(const K& key) const { return const_cast<RecordMap*>(this)->Find(key); }
    [[nodiscard]] bool Contains(const K& key) const { return Find(key) != nullptr; }

    // The value, or the fallback when the key is missing.
    [[nodiscard]] V Get(const K& key, const V& fallback) const {
        const V* v = Find(key);
        return v ? *v : fallback;
    }

    bool Erase(const K& key) {
        auto it = std::find_if(items_.begin(), items_.end(), [&](const value_type& p) { return p.first == key; });
        if (it == items_.end()) return false;
        items_.erase(it);
        return true;
    }

    [[nodiscard]] std::size_t size() const { return items_.size(); }
    [[nodiscard]] bool empty() const { return items_.empty(); }
    void clear() { items_.clear(); }

    iterator begin() { return items_.begin(); }
    iterator end() { return items_.end(); }
    const_iterator begin() const { return items_.begin(); }
    const_iterator end() const { return items_.end(); }

    friend bool operator==(const RecordMap&, const RecordMap&) = default;

private:
    std::vector<value_type> items_;
};

} // namespace Tarvo::Lib
