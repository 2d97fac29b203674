/*
 * Forwards reads to a borrowed dictionary through a pointer to const and answers writes with an
 * exception. Lookups, copies and enumeration keep the rules and errors of the dictionary behind
 * it, since no result is cached or altered on the way.
 */
#pragma once
// A read-only view of a dictionary. It borrows the dictionary (which must outlive the view) and makes no
// copy, so later changes made through the dictionary show through. Every write fails with "This dictionary
// is read-only" before anything reaches the dictionary.

#include <cstdint>
#include <vector>

#include "core/containers/LibException.h"
#include "core/containers/SerializableDictionary.h"

namespace Tarvo::Lib {

template <class TKey, class TValue, class TDictionary = SerializableDictionary<TKey, TValue>>
class ReadOnlyDictionary {
public:
    using KeyValuePair = std::pair<TKey, TValue>;

    explicit ReadOnlyDictionary(const TDictionary& dictionary) : _dictionary(&dictionary) {}

    // The reference points into the dictionary's own storage. With SerializableDictionary, an
    // insertion that resizes the arrays leaves it dangling, so copy the value if it must outlast a
    // change.
    [[nodiscard]] const TValue& Item(const TKey& key) const { return _dictionary->Item(key); }
    [[nodiscard]] const TValue& operator[](const TKey& key) const { return Item(key); }
    [[nodiscard]] bool ContainsKey(const TKey& key) const { return _dictionary->ContainsKey(key); }
    // With SerializableDictionary, a missing key also overwrites value with a default V.
    bool TryGetValue(const TKey& key, TValue& value) const { return _dictionary->TryGetValue(key, value); }
    [[nodiscard]] std::int32_t Count() const { return _dictionary->Count(); }
    [[nodiscard]] bool Contains(const KeyValuePair& pair) const { return _dictionary->Contains(pair); }
    void CopyTo(std::vector<KeyValuePair>* array, std::int32_t arrayIndex) const {
        _dictionary->CopyTo(array, arrayIndex);
    }
    // SerializableDictionary builds a new vector on each call, so this is a snapshot that doesn't
    // follow later changes.
    [[nodiscard]] auto Keys() const { return _dictionary->Keys(); }
    [[nodiscard]] auto Values() const { return _dictionary->Values(); }
    // A write made through a SerializableDictionary after this call makes the enumerator's next
    // MoveNext throw InvalidOperationException.
    [[nodiscard]] auto GetEnumerator() const { return _dictionary->GetEnumerator(); }
    [[nodiscard]] auto begin() const { return _dictionary->begin(); }
    [[nodiscard]] auto end() const { return _dictionary->end(); }
    [[nodiscard]] bool IsReadOnly() const { return true; }

    [[noreturn]] void Add(const TKey&, const TValue&) { throw ReadOnlyException(); }
    [[noreturn]] void Add(const KeyValuePair&) { throw ReadOnlyException(); }
    [[noreturn]] void SetItem(const TKey&, const TValue&) { throw ReadOnlyException(); }
    [[noreturn]] bool Remove(const TKey&) { throw ReadOnlyException(); }
    [[noreturn]] bool Remove(const KeyValuePair&) { throw ReadOnlyException(); }
    [[noreturn]] void Clear() { throw ReadOnlyException(); }

    // Builds the exception without throwing it; the throw stays in each write method, which lets
    // those be [[noreturn]].
    [[nodiscard]] static NotSupportedException ReadOnlyException() {
        return NotSupportedException("This dictionary is read-only");
    }

private:
    // Copying the view copies this pointer, so both views show the same dictionary.
    const TDictionary* _dictionary;
};

} // namespace Tarvo::Lib
