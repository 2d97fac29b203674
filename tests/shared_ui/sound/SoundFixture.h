#pragma once
// A scene's sound manager with every music source and clip set: sources are children of "Sound", each
// with a clip of its own name and a length (the bonus start jingle is 2 s), and two click groups that
// share one button ("Canvas/Both").

#include <string>

#include "shared_ui/SharedUiFixture.h"

#include "engine/audio/AudioSource.h"
#include "engine/ui/Button.h"
#include "shared_ui/sound/SoundManager.h"

namespace Tarvo::Lib::testing {

inline engine::AudioClip Clip(const std::string& name, float length = 1.0f) { return engine::AudioClip{name, length}; }

class SoundFixture : public SharedUiFixture {
protected:
    SoundFixture() {
        root = engine::GameObject::Create("Sound");
        root->SetActive(false); // the fields go in before the manager comes up
        mgr = root->AddComponent<SoundManager>();
        mgr->mainBgm = Source("mainBgm", 30, true);
        mgr->fsBgm = Source("fsBgm", 30, true);
        mgr->bonusBgm = Source("bonusBgm", 30, true);
        mgr->bigWin = Source("bigWin", 12);
        mgr->megaWin = Source("megaWin", 12);
        mgr->ultraWin = Source("ultraWin", 12);
        mgr->winEnd = Source("winEnd", 3);
        mgr->bonusStart = Source("bonusStart", 2);
        mgr->bonusEnd = Source("bonusEnd", 2.5f);
        mgr->reelEffect = Source("reelEffect", 1, true);
        mgr->buttonSource = Source("buttonSource", 0);
        mgr->reelStop = Clip("reelStop", 0.3f);
        mgr->hit = Clip("hit");
        mgr->coinGet = Clip("coinGet");
        mgr->coinCounting = Clip("coinCounting", 4);
        mgr->chipGet = Clip("chipGet");
        mgr->fiveofKind = Clip("fiveofKind");
        mgr->levelUp = Clip("levelUp");
        mgr->wheel = Clip("wheel", 5);
        mgr->wheelStop = Clip("wheelStop");
        mgr->symbolWav = {Clip("symbol0"), Clip("symbol1")};
        mgr->bonusWav = {Clip("bonus0"), Clip("bonus1"), Clip("bonus2")};
        mgr->selectButton = Clip("selectButton");
        mgr->plotWav = {Clip("plot0"), Clip("plot1", 2)};
        mgr->buttonClip = Clip("click");

        canvas = engine::GameObject::Create("Canvas");
        both = Button("Both");
        onlyA = Button("OnlyA");
        plain = Button("Plain");
        SoundButtons a(2), b(1);
        a.SetItem(0, both);
        a.SetItem(1, onlyA);
        b.SetItem(0, both);
        mgr->buttonGroup.Add(Clip("clickA"), a);
        mgr->buttonGroup.Add(Clip("clickB"), b);
    }

    // Brings the manager up (its set-up and listeners) and starts the record afresh.
    void Up() {
        root->SetActive(true);
        audioLog().Clear();
    }

    engine::AudioSource* Source(const std::string& name, float length, bool loop = false) {
        auto* go = engine::GameObject::Create(name, root);
        auto* s = go->AddComponent<engine::AudioSource>();
        s->playOnAwake = false;
        s->loop = loop;
        s->SetClip(Clip(name, length));
        return s;
    }
    engine::Button* Button(const std::string& name) {
        return engine::GameObject::Create(name, canvas)->AddComponent<engine::Button>();
    }
    [[nodiscard]] engine::AudioSource& src(const engine::Ref<engine::AudioSource>& r) { return *r.get(); }
    [[nodiscard]] int InCurrent(const engine::Ref<engine::AudioSource>& r) const {
        int n = 0;
        for (const auto& s : mgr->currentPlay)
            if (s == r) ++n;
        return n;
    }
    // One-shots heard on a source since the record was cleared.
    [[nodiscard]] std::vector<std::string> OneShots(const std::string& sourcePath) {
        std::vector<std::string> out;
        for (const auto& en : audioLog().entries())
            if (en.event == engine::AudioEvent::OneShot && en.source == sourcePath) out.push_back(en.clip);
        return out;
    }

    engine::GameObject* root = nullptr;
    engine::GameObject* canvas = nullptr;
    SoundManager* mgr = nullptr;
    engine::Button* both = nullptr;
    engine::Button* onlyA = nullptr;
    engine::Button* plain = nullptr;
};

} // namespace Tarvo::Lib::testing
