#pragma once
// A chained hash map whose whole state is plain arrays and 32-bit integers, so a scene can store a filled
// map and hand it back on load exactly as saved: the nine public fields below are the stored form. Nothing
// is rebuilt on load, so a stored map works only with the hash it was filled with (DefaultKeyComparer).
// Enumeration is in slot order; a freed slot is reused (last freed first) before a new one is taken.
// Misuse raises the errors of LibException.h; every failure leaves the map as it was.

#include <algorithm>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "core/containers/DefaultKeyComparer.h"
#include "core/containers/LibException.h"
#include "core/containers/PrimeHelper.h"

namespace Tarvo::Lib {

template <class K, class V, class C = DefaultKeyComparer<K>>
class SerializableDictionary {
public:
    using KeyValuePair = std::pair<K, V>;

    // The stored form, in storage order. A map loaded without `_buckets` finds nothing and sets itself up
    // on its first insertion.
    std::vector<std::int32_t> _buckets;
    std::vector<std::int32_t> _hashCodes; // -1 marks a free slot
    std::vector<std::int32_t> _next;      // chain, or free list for a free slot; -1 ends either
    std::int32_t _count = 0;              // slots handed out since the last clear, live and free
    std::int32_t _version = 0;
    std::int32_t _freeList = -1;
    std::int32_t _freeCount = 0;
    std::vector<K> _keys;
    std::vector<V> _values;

    class Enumerator {
    public:
        explicit Enumerator(const SerializableDictionary& dictionary)
            : _dictionary(&dictionary), _version(dictionary._version) {}

        // Throws InvalidOperationException once the map has changed since this enumerator was made or reset.
        bool MoveNext() {
            CheckVersion();
            while (_index < _dictionary->_count) {
                const auto i = static_cast<std::size_t>(_index++);
                if (_dictionary->_hashCodes[i] >= 0) {
                    _current = KeyValuePair(_dictionary->_keys[i], _dictionary->_values[i]);
                    return true;
                }
            }
            _index = _dictionary->_count + 1;
            _current = KeyValuePair();
            return false;
        }
        // The default pair before the first step and after the last.
        [[nodiscard]] const KeyValuePair& Current() const { return _current; }
        void Reset() {
            CheckVersion();
            _index = 0;
            _current = KeyValuePair();
        }
        void Dispose() {}

    private:
        void CheckVersion() const {
            if (_version != _dictionary->_version)
                throw InvalidOperationException("Enumerator version " + std::to_string(_version) +
                                                " != Dictionary version " + std::to_string(_dictionary->_version));
        }
        const SerializableDictionary* _dictionary; // borrowed: the map must outlive its enumerators
        std::int32_t _version;
        std::int32_t _index = 0;
        KeyValuePair _current{};
    };

    // Range-for over the live pairs, with the enumerator's version check at every step.
    class Iterator {
    public:
        explicit Iterator(const SerializableDictionary* d) : e_(*d), done_(!e_.MoveNext()) {}
        Iterator() : e_(Empty()), done_(true) {}
        const KeyValuePair& operator*() const { return e_.Current(); }
        const KeyValuePair* operator->() const { return &e_.Current(); }
        Iterator& operator++() {
            done_ = !e_.MoveNext();
            return *this;
        }
        bool operator==(const Iterator& other) const { return done_ && other.done_; }

    private:
        static const SerializableDictionary& Empty() {
            static const SerializableDictionary empty;
            return empty;
        }
        Enumerator e_;
        bool done_;
    };

    SerializableDictionary() : SerializableDictionary(0) {}
    explicit SerializableDictionary(C comparer) : SerializableDictionary(0, std::move(comparer)) {}
    explicit SerializableDictionary(std::int32_t capacity, C comparer = C{}) : _comparer(std::move(comparer)) {
        if (capacity < 0) throw ArgumentOutOfRangeException("capacity");
        Initialize(capacity);
    }
    // Copies every pair of `dictionary` (any map of pairs) with Add, so keys equal under this map's comparer
    // fail as duplicates. A null source fails after the map has been set up empty.
    template <class D>
    explicit SerializableDictionary(const D* dictionary, C comparer = C{}) : _comparer(std::move(comparer)) {
        Initialize(dictionary ? static_cast<std::int32_t>(dictionary->size()) : 0);
        if (!dictionary) throw ArgumentNullException("dictonary");
        for (const auto& [key, value] : *dictionary) Add(key, value);
    }

    [[nodiscard]] std::int32_t Count() const { return _count - _freeCount; }
    [[nodiscard]] std::size_t size() const { return static_cast<std::size_t>(Count()); }
    [[nodiscard]] std::int32_t Capacity() const { return static_cast<std::int32_t>(_buckets.size()); }
    [[nodiscard]] bool IsReadOnly() const { return false; }

    // Throws KeyNotFoundException with the key's text as message.
    [[nodiscard]] const V& Item(const K& key) const {
        const std::int32_t i = FindIndex(key);
        if (i < 0) throw KeyNotFoundException(_comparer.Text(key));
        return _values[static_cast<std::size_t>(i)];
    }
    [[nodiscard]] const V& operator[](const K& key) const { return Item(key); }
    [[nodiscard]] V Item(const K& defaultKey, const V& defaultValue) const {
        const std::int32_t i = FindIndex(defaultKey);
        return i < 0 ? defaultValue : _values[static_cast<std::size_t>(i)];
    }
    void SetItem(const K& key, V value) { Insert(key, std::move(value), false); }

    // Throws ArgumentException("Key already exists: " + key) for a present key.
    void Add(const K& key, V value) { Insert(key, std::move(value), true); }
    void Add(const KeyValuePair& pair) { Add(pair.first, pair.second); }

    [[nodiscard]] bool ContainsKey(const K& key) const { return FindIndex(key) >= 0; }
    bool TryGetValue(const K& key, V& value) const {
        const std::int32_t i = FindIndex(key);
        value = i < 0 ? V{} : _values[static_cast<std::size_t>(i)];
        return i >= 0;
    }
    [[nodiscard]] bool ContainsValue(const V& value) const {
        for (std::int32_t i = 0; i < _count; ++i)
            if (Live(i) && _values[static_cast<std::size_t>(i)] == value) return true;
        return false;
    }
    [[nodiscard]] bool Contains(const KeyValuePair& pair) const {
        const std::int32_t i = FindIndex(pair.first);
        return i >= 0 && _values[static_cast<std::size_t>(i)] == pair.second;
    }

    bool Remove(const K& key) {
        CheckKey(key);
        if (_buckets.empty()) return false;
        const std::int32_t h = Hash(key);
        const std::size_t b = Bucket(h, _buckets.size());
        std::int32_t prev = -1;
        for (std::int32_t i = _buckets[b]; i >= 0; prev = i, i = _next[static_cast<std::size_t>(i)]) {
            const auto s = static_cast<std::size_t>(i);
            if (_hashCodes[s] != h || !_comparer.Equals(_keys[s], key)) continue;
            if (prev < 0) _buckets[b] = _next[s];
            else _next[static_cast<std::size_t>(prev)] = _next[s];
            _hashCodes[s] = -1;
            _next[s] = _freeList;
            _keys[s] = K{};
            _values[s] = V{};
            _freeList = i;
            ++_freeCount;
            BumpVersion();
            return true;
        }
        return false;
    }
    // Removes the key's entry whatever value it holds.
    bool Remove(const KeyValuePair& pair) { return Remove(pair.first); }

    void Clear() {
        if (_count <= 0) return;
        std::fill(_buckets.begin(), _buckets.end(), -1);
        for (std::size_t i = 0; i < static_cast<std::size_t>(_count); ++i) {
            _keys[i] = K{};
            _values[i] = V{};
            _hashCodes[i] = 0;
            _next[i] = 0;
        }
        _freeList = -1;
        _freeCount = 0;
        _count = 0;
        BumpVersion();
    }

    // Copies, in slot order.
    [[nodiscard]] std::vector<K> Keys() const {
        std::vector<K> out;
        for (std::int32_t i = 0; i < _count; ++i)
            if (Live(i)) out.push_back(_keys[static_cast<std::size_t>(i)]);
        return out;
    }
    [[nodiscard]] std::vector<V> Values() const {
        std::vector<V> out;
        for (std::int32_t i = 0; i < _count; ++i)
            if (Live(i)) out.push_back(_values[static_cast<std::size_t>(i)]);
        return out;
    }

    // Writes the live pairs into the fixed-length `array` from `index` on; nothing is written on failure.
    void CopyTo(std::vector<KeyValuePair>* array, std::int32_t index) const {
        if (!array) throw ArgumentNullException("array");
        const auto length = static_cast<std::int64_t>(array->size());
        if (index < 0 || index > length)
            throw ArgumentOutOfRangeException("index = " + std::to_string(index) +
                                              " array.Length = " + std::to_string(length));
        if (length - index < Count())
            throw ArgumentException("The number of elements in the dictionary (" + std::to_string(Count()) +
                                    ") is greater than the available space from index to the end of the "
                                    "destination array " +
                                    std::to_string(length) + ".");
        auto at = static_cast<std::size_t>(index);
        for (std::int32_t i = 0; i < _count; ++i)
            if (Live(i))
                (*array)[at++] = KeyValuePair(_keys[static_cast<std::size_t>(i)], _values[static_cast<std::size_t>(i)]);
    }

    struct HashAdapter {
        C comparer;
        std::size_t operator()(const K& k) const { return static_cast<std::size_t>(comparer.Hash(k) & 0x7FFFFFFF); }
    };
    struct EqualAdapter {
        C comparer;
        bool operator()(const K& a, const K& b) const { return comparer.Equals(a, b); }
    };
    [[nodiscard]] std::unordered_map<K, V, HashAdapter, EqualAdapter> AsDictionary() const {
        std::unordered_map<K, V, HashAdapter, EqualAdapter> out(0, HashAdapter{_comparer}, EqualAdapter{_comparer});
        for (const auto& [k, v] : *this) out.emplace(k, v);
        return out;
    }

    [[nodiscard]] Enumerator GetEnumerator() const { return Enumerator(*this); }
    [[nodiscard]] Iterator begin() const { return Iterator(this); }
    [[nodiscard]] Iterator end() const { return Iterator(); }

    // Whether a loaded stored form can be used as it stands: "" when it can, else what is wrong, led by
    // the name of the field at fault. Loading code checks this before trusting arrays it did not write
    // itself: every index inside the arrays, the free list exactly the free slots, every live slot on the
    // chain of its own bucket exactly once, and every hash code that of its key. Linear in the capacity.
    [[nodiscard]] std::string StoredFormError() const {
        const auto text = [](auto v) { return std::to_string(v); };
        const std::size_t n = _buckets.size();
        if (n == 0) {
            for (const auto& [name, size] : {std::pair<const char*, std::size_t>{"_hashCodes", _hashCodes.size()},
                                             {"_next", _next.size()},
                                             {"_keys", _keys.size()},
                                             {"_values", _values.size()}})
                if (size != 0) return std::string(name) + ": " + text(size) + " entries without _buckets";
            if (_count != 0) return "_count: " + text(_count) + " without _buckets";
            if (_freeCount != 0) return "_freeCount: " + text(_freeCount) + " without _buckets";
            if (_freeList != -1) return "_freeList: " + text(_freeList) + " without _buckets";
            return {};
        }
        for (const auto& [name, size] : {std::pair<const char*, std::size_t>{"_hashCodes", _hashCodes.size()},
                                         {"_next", _next.size()},
                                         {"_keys", _keys.size()},
                                         {"_values", _values.size()}})
            if (size != n) return std::string(name) + ": " + text(size) + " entries where _buckets has " + text(n);
        if (_count < 0 || static_cast<std::size_t>(_count) > n)
            return "_count: " + text(_count) + " is outside 0 to the capacity " + text(n);
        if (_freeCount < 0 || _freeCount > _count)
            return "_freeCount: " + text(_freeCount) + " is outside 0 to _count " + text(_count);
        const auto inRange = [&](std::int32_t i) { return i >= -1 && i < _count; };
        for (std::size_t b = 0; b < n; ++b)
            if (!inRange(_buckets[b]))
                return "_buckets: bucket " + text(b) + " names slot " + text(_buckets[b]) + " of " + text(_count);
        for (std::int32_t i = 0; i < _count; ++i) {
            const auto s = static_cast<std::size_t>(i);
            if (!inRange(_next[s]))
                return "_next: slot " + text(i) + " names slot " + text(_next[s]) + " of " + text(_count);
            const std::int32_t h = _hashCodes[s];
            if (h < -1) return "_hashCodes: slot " + text(i) + " holds " + text(h);
            if (h >= 0 && h != Hash(_keys[s]))
                return "_hashCodes: slot " + text(i) + " holds " + text(h) + " but its key hashes to " +
                       text(Hash(_keys[s]));
        }
        if (!inRange(_freeList)) return "_freeList: names slot " + text(_freeList) + " of " + text(_count);

        // 1: on the free list, 2: reached from a bucket.
        std::vector<std::uint8_t> seen(static_cast<std::size_t>(_count), 0);
        std::int32_t listed = 0;
        for (std::int32_t i = _freeList; i >= 0; i = _next[static_cast<std::size_t>(i)]) {
            const auto s = static_cast<std::size_t>(i);
            if (seen[s]) return "_freeList: the free list comes back to slot " + text(i);
            if (_hashCodes[s] != -1) return "_freeList: slot " + text(i) + " on the free list is live";
            if (++listed > _freeCount) return "_freeCount: " + text(_freeCount) + " but the free list holds more slots";
            seen[s] = 1;
        }
        if (listed != _freeCount)
            return "_freeCount: " + text(_freeCount) + " but the free list holds " + text(listed) + " slots";
        std::int32_t reached = 0;
        for (std::size_t b = 0; b < n; ++b) {
            for (std::int32_t i = _buckets[b]; i >= 0; i = _next[static_cast<std::size_t>(i)]) {
                const auto s = static_cast<std::size_t>(i);
                if (seen[s] == 2) return "_next: slot " + text(i) + " is reached twice (a loop or two chains)";
                if (_hashCodes[s] < 0) return "_buckets: bucket " + text(b) + " reaches the free slot " + text(i);
                if (Bucket(_hashCodes[s], n) != b)
                    return "_buckets: slot " + text(i) + " is on the chain of bucket " + text(b) + ", not of its own";
                seen[s] = 2;
                ++reached;
            }
        }
        if (reached != _count - _freeCount) {
            for (std::int32_t i = 0; i < _count; ++i)
                if (!seen[static_cast<std::size_t>(i)])
                    return _hashCodes[static_cast<std::size_t>(i)] < 0
                               ? "_hashCodes: slot " + text(i) + " is free but not on the free list"
                               : "_buckets: live slot " + text(i) + " is on no chain";
        }
        return {};
    }
    [[nodiscard]] bool StoredFormValid() const { return StoredFormError().empty(); }

private:
    [[nodiscard]] std::int32_t Hash(const K& key) const { return _comparer.Hash(key) & 0x7FFFFFFF; }
    static std::size_t Bucket(std::int32_t hash, std::size_t capacity) {
        return static_cast<std::size_t>(hash) % capacity;
    }
    [[nodiscard]] bool Live(std::int32_t i) const { return _hashCodes[static_cast<std::size_t>(i)] >= 0; }
    void BumpVersion() { _version = static_cast<std::int32_t>(static_cast<std::uint32_t>(_version) + 1u); }
    void CheckKey(const K& key) const {
        if constexpr (C::CanBeNull)
            if (_comparer.IsNull(key)) throw ArgumentNullException("key");
    }

    void Initialize(std::int32_t capacity) {
        const auto size = static_cast<std::size_t>(PrimeHelper::GetPrime(capacity));
        _buckets.assign(size, -1);
        _keys.assign(size, K{});
        _values.assign(size, V{});
        _hashCodes.assign(size, 0);
        _next.assign(size, 0);
        _freeList = -1;
    }

    [[nodiscard]] std::int32_t FindIndex(const K& key) const {
        CheckKey(key);
        if (_buckets.empty()) return -1;
        const std::int32_t h = Hash(key);
        for (std::int32_t i = _buckets[Bucket(h, _buckets.size())]; i >= 0; i = _next[static_cast<std::size_t>(i)]) {
            const auto s = static_cast<std::size_t>(i);
            if (_hashCodes[s] == h && _comparer.Equals(_keys[s], key)) return i;
        }
        return -1;
    }

    void Insert(const K& key, V value, bool add) {
        CheckKey(key);
        if (_buckets.empty()) Initialize(0);
        const std::int32_t h = Hash(key);
        std::size_t b = Bucket(h, _buckets.size());
        for (std::int32_t i = _buckets[b]; i >= 0; i = _next[static_cast<std::size_t>(i)]) {
            const auto s = static_cast<std::size_t>(i);
            if (_hashCodes[s] != h || !_comparer.Equals(_keys[s], key)) continue;
            if (add) throw ArgumentException("Key already exists: " + _comparer.Text(key));
            _values[s] = std::move(value);
            BumpVersion();
            return;
        }
        std::int32_t slot;
        if (_freeCount > 0) {
            slot = _freeList;
            _freeList = _next[static_cast<std::size_t>(slot)];
            --_freeCount;
        } else {
            if (static_cast<std::size_t>(_count) == _keys.size()) {
                Resize(PrimeHelper::ExpandPrime(_count), false);
                b = Bucket(h, _buckets.size());
            }
            slot = _count++;
        }
        const auto s = static_cast<std::size_t>(slot);
        _hashCodes[s] = h;
        _next[s] = _buckets[b];
        _keys[s] = key;
        _values[s] = std::move(value);
        _buckets[b] = slot;
        BumpVersion();
    }

    void Resize(std::int32_t newSize, bool forceNewHashCodes) {
        const auto n = static_cast<std::size_t>(newSize);
        std::vector<std::int32_t> buckets(n, -1), hashCodes(n, 0), next(n, 0);
        std::vector<K> keys(n, K{});
        std::vector<V> values(n, V{});
        for (std::size_t i = 0; i < static_cast<std::size_t>(_count); ++i) {
            keys[i] = std::move(_keys[i]);
            values[i] = std::move(_values[i]);
            hashCodes[i] = _hashCodes[i];
            next[i] = _next[i];
            if (forceNewHashCodes && hashCodes[i] != -1) hashCodes[i] = Hash(keys[i]);
        }
        for (std::size_t i = 0; i < static_cast<std::size_t>(_count); ++i) {
            if (hashCodes[i] < 0) continue;
            const std::size_t b = Bucket(hashCodes[i], n);
            next[i] = buckets[b];
            buckets[b] = static_cast<std::int32_t>(i);
        }
        _buckets = std::move(buckets);
        _hashCodes = std::move(hashCodes);
        _next = std::move(next);
        _keys = std::move(keys);
        _values = std::move(values);
    }

    C _comparer; // not stored: the no-argument constructor supplies it before a load
};

} // namespace Tarvo::Lib
