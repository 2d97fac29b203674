#pragma once
// The base of everything the engine owns and hands out handles to: game objects and components.

#include <cstdint>

namespace engine {

class Engine;

// Identifies one object for one engine's life. A slot is reused only with a new generation, so an old
// id never resolves to a newer object.
struct ObjectId {
    std::uint32_t engine = 0; // serial of the engine that made it
    std::uint32_t index = 0;  // slot; 0 is never used
    std::uint32_t gen = 0;
    [[nodiscard]] constexpr bool IsNull() const { return index == 0; }
    friend constexpr bool operator==(ObjectId, ObjectId) = default;
};

class Object {
public:
    Object() = default;
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object() = default;

    [[nodiscard]] ObjectId Id() const { return id_; }
    // The engine that holds this object; null for a component not yet added to an object.
    [[nodiscard]] Engine* engine() const { return engine_; }
    // Unique among live objects; stable for the object's life.
    [[nodiscard]] std::uint64_t InstanceId() const { return (static_cast<std::uint64_t>(id_.gen) << 32) | id_.index; }
    // True from the moment Destroy is called; the memory goes at the end of the frame.
    [[nodiscard]] bool IsDestroyed() const { return destroyed_; }

private:
    friend class Engine;
    Engine* engine_ = nullptr;
    ObjectId id_{};
    bool destroyed_ = false;
};

} // namespace engine
