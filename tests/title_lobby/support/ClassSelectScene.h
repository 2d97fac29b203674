#pragma once
// The room class popup's objects as a scene description: the panel with its texts, three class panels
// (join buttons of classes 1 and 2 hidden, unlock texts hidden) and the backdrop.

namespace Tarvo::LobbyScene::testing {

inline constexpr const char* kClassSelectScene = R"({"objects": [
 {"name": "ClassDark", "active": false},
 {"name": "ClassSelect", "components": [{"type": "StageClassSelect", "fields": {
   "darkBack": {"ref": "ClassDark"}, "popup": {"ref": "ClassSelect/Panel"},
   "title": {"ref": "ClassSelect/Panel/Title", "component": "Text"},
   "stageLevel": {"ref": "ClassSelect/Panel/Level", "component": "Text"},
   "exp": {"ref": "ClassSelect/Panel/Exp", "component": "Text"},
   "gauge": {"ref": "ClassSelect/Panel/Gauge", "component": "Image"},
   "jackpotValues": [{"ref": "ClassSelect/Panel/C0/Jackpot", "component": "Text"},
                     {"ref": "ClassSelect/Panel/C1/Jackpot", "component": "Text"},
                     {"ref": "ClassSelect/Panel/C2/Jackpot", "component": "Text"}],
   "betValues": [{"ref": "ClassSelect/Panel/C0/Bet", "component": "Text"},
                 {"ref": "ClassSelect/Panel/C1/Bet", "component": "Text"},
                 {"ref": "ClassSelect/Panel/C2/Bet", "component": "Text"}],
   "unlockLevels": [{"ref": "ClassSelect/Panel/C1/Unlock", "component": "Text"},
                    {"ref": "ClassSelect/Panel/C2/Unlock", "component": "Text"}],
   "joinButtons": [{"ref": "ClassSelect/Panel/C1/Join", "component": "Button"},
                   {"ref": "ClassSelect/Panel/C2/Join", "component": "Button"}],
   "levelBack": [{"ref": "ClassSelect/Panel/C0", "component": "Image"},
                 {"ref": "ClassSelect/Panel/C1", "component": "Image"},
                 {"ref": "ClassSelect/Panel/C2", "component": "Image"}],
   "recommends": [{"ref": "ClassSelect/Panel/C0/Best"}, {"ref": "ClassSelect/Panel/C1/Best"},
                  {"ref": "ClassSelect/Panel/C2/Best"}],
   "normalBack": {"name": "class_normal"}, "suitedBack": {"name": "class_suited"}}}],
  "children": [{"name": "Panel", "active": false, "transform": {"type": "RectTransform"}, "children": [
   {"name": "Title", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
   {"name": "Level", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
   {"name": "Exp", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
   {"name": "Gauge", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}]},
   {"name": "C0", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}], "children": [
    {"name": "Jackpot", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "Bet", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "Best", "active": false},
    {"name": "Join", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button",
     "fields": {"onClick": [{"target": {"ref": "ClassSelect", "component": "StageClassSelect"}, "method": "SelectClass", "arg": 0}]}}]}]},
   {"name": "C1", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}], "children": [
    {"name": "Jackpot", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "Bet", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "Best", "active": false},
    {"name": "Unlock", "active": false, "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "Join", "active": false, "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button",
     "fields": {"onClick": [{"target": {"ref": "ClassSelect", "component": "StageClassSelect"}, "method": "SelectClass", "arg": 1}]}}]}]},
   {"name": "C2", "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}], "children": [
    {"name": "Jackpot", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "Bet", "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "Best", "active": false},
    {"name": "Unlock", "active": false, "transform": {"type": "RectTransform"}, "components": [{"type": "Text"}]},
    {"name": "Join", "active": false, "transform": {"type": "RectTransform"}, "components": [{"type": "Image"}, {"type": "Button",
     "fields": {"onClick": [{"target": {"ref": "ClassSelect", "component": "StageClassSelect"}, "method": "SelectClass", "arg": 2}]}}]}]}
  ]}]}
]})";

} // namespace Tarvo::LobbyScene::testing
