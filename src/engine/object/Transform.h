#pragma once
// Position, rotation about z and scale of a game object, local to its parent. Every object has one,
// as its first component; rect transforms of the UI derive from it.

#include "engine/base/Math.h"
#include "engine/object/Component.h"

namespace engine {

class ComponentRegistry;

class Transform : public Component {
public:
    Transform();

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    // Degrees about z.
    [[nodiscard]] float localRotation() const { return localRotation_; }
    void SetLocalRotation(float degrees) {
        localRotation_ = degrees;
        Changed();
    }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }

    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 world);
    [[nodiscard]] float rotation() const;
    void SetRotation(float worldDegrees);
    [[nodiscard]] Vector3 lossyScale() const;

    // Local point of this transform to world, and back.
    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;

    [[nodiscard]] Transform* parent() const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    [[nodiscard]] int childCount() const;
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] Transform* Find(std::string_view path) const;

    // Bumped on every change of this transform; the presentation layer caches on it.
    [[nodiscard]] unsigned version() const { return version_; }

protected:
    virtual void Changed() { ++version_; }

private:
    Vector3 localPosition_{};
    float localRotation_ = 0;
    Vector3 localScale_ = Vector3::one();
    unsigned version_ = 0;
};

// Registers the transform ("position", "rotation", "scale"); rect transforms register after it.
void RegisterTransformComponent(ComponentRegistry& registry);

} // namespace engine
