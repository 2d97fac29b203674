/*
 * Each lifecycle callback first appends tag_ + "." + its name to the journal, then runs its hook
 * if one is set, so what the hook writes lands after the callback's own entry. With tag "r",
 * Update leaves "r.Update". LateUpdate and the application callbacks have no hook and only note.
 */
#pragma once
// A component that writes each callback it gets into a shared journal, for lifecycle order tests.

#include "engine/object/Component.h"
#include "engine/object/GameObject.h"

#include <functional>
#include <string>
#include <vector>

namespace enginetest {

using Journal = std::vector<std::string>;

class Recorder : public engine::Component {
public:
    Recorder() = default;
    Recorder(Journal* journal, std::string tag) : journal_(journal), tag_(std::move(tag)) {}

    std::function<void(Recorder&)> onAwake, onEnable, onStart, onUpdate, onDisable, onDestroy;
    // Not owned: it must outlive this component, since OnDestroy writes to it too. Null turns the
    // notes off, while the hooks still run.
    Journal* journal_ = nullptr;
    std::string tag_;
    int updates = 0;

protected:
    // A copy, so a callback may replace itself.
    void Call(const std::function<void(Recorder&)>& fn) {
        if (!fn) return;
        auto copy = fn;
        copy(*this);
    }
    void Note(const char* what) {
        if (journal_) journal_->push_back(tag_ + "." + what);
    }
    void Awake() override {
        Note("Awake");
        Call(onAwake);
    }
    void OnEnable() override {
        Note("OnEnable");
        Call(onEnable);
    }
    void Start() override {
        Note("Start");
        Call(onStart);
    }
    void Update() override {
        // Counted before the hook, which therefore sees the new value, and counted without a
        // journal too.
        ++updates;
        Note("Update");
        Call(onUpdate);
    }
    void LateUpdate() override { Note("LateUpdate"); }
    void OnDisable() override {
        Note("OnDisable");
        Call(onDisable);
    }
    void OnDestroy() override {
        Note("OnDestroy");
        Call(onDestroy);
    }
    void OnApplicationPause(bool p) override { Note(p ? "Pause" : "Resume"); }
    void OnApplicationQuit() override { Note("Quit"); }
};

} // namespace enginetest
