#pragma once
// The untyped list: what code that knows no element type may ask of a list, elements handed over as
// std::any. A list that cannot honour an operation this way fails it with its own error.

#include <any>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace Tarvo::Lib {

class IList {
public:
    // Steps over the elements as untyped values.
    class IEnumerator {
    public:
        virtual ~IEnumerator() = default;
        virtual bool MoveNext() = 0;
        [[nodiscard]] virtual std::any Current() const = 0;
        virtual void Reset() = 0;
    };

    virtual ~IList() = default;

    [[nodiscard]] virtual std::string ToString() const = 0;
    [[nodiscard]] virtual std::any Get(std::int32_t index) const = 0;
    virtual void Set(std::int32_t index, const std::any& value) = 0;
    // The new element's position.
    virtual std::int32_t Add(const std::any& value) = 0;
    [[nodiscard]] virtual bool Contains(const std::any& value) const = 0;
    virtual void Clear() = 0;
    [[nodiscard]] virtual bool IsReadOnly() const = 0;
    [[nodiscard]] virtual bool IsFixedSize() const = 0;
    [[nodiscard]] virtual std::int32_t IndexOf(const std::any& value) const = 0;
    virtual void Insert(std::int32_t index, const std::any& value) = 0;
    virtual void Remove(const std::any& value) = 0;
    virtual void RemoveAt(std::int32_t index) = 0;
    virtual void CopyTo(std::vector<std::any>& array, std::int32_t index) const = 0;
    [[nodiscard]] virtual std::int32_t Count() const = 0;
    // What a caller would lock to use the list from several threads.
    [[nodiscard]] virtual const void* SyncRoot() const = 0;
    [[nodiscard]] virtual bool IsSynchronized() const = 0;
    [[nodiscard]] virtual std::unique_ptr<IEnumerator> GetEnumerator() const = 0;
};

} // namespace Tarvo::Lib
