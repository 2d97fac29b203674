#pragma once
// The records that describe an engine-v1 stage's look and make-up as a document: the rule and part
// variants, the views of the pay table, preloader, reels, skins and symbols, and the respin, flag and
// engine choices. No part of the stage builds or reads them; they keep the document's form whole.

#include <string>
#include <vector>

#include "core/json/JsonFields.h"
#include "core/records/content/GraphicJson.h"
#include "core/records/content/TextJson.h"
#include "stage_v1/data/EnumActor.h"
#include "stage_v1/data/IRespin.h"
#include "stage_v1/data/JsonRule_Engine.h"

namespace Tarvo::StageScene {

// The variant of each rule record (a number).
struct Json_Json {
    int gauge = 0, line = 0, engine = 0, pay = 0, symbol = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("gauge", s.gauge), v("line", s.line), v("engine", s.engine), v("pay", s.pay), v("symbol", s.symbol);
    }
    friend bool operator==(const Json_Json&, const Json_Json&) = default;
};

// The variant of each stage part (a number; the generator and evaluator by their kinds).
struct Json_Actor {
    int bonusGame = 0, bonus = 0, coinAni = 0, collect = 0, effectPlay = 0, effectReel = 0, effectSlot = 0, gauge = 0;
    EnumActorGen gen = EnumActorGen::None;
    EnumActorHit hit = EnumActorHit::None;
    int jackpot = 0, mission = 0, engine = 0, popup = 0, reelGroup = 0, scatter = 0, skin = 0, symbol = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("bonusGame", s.bonusGame), v("bonus", s.bonus), v("coinAni", s.coinAni), v("collect", s.collect);
        v("effectPlay", s.effectPlay), v("effectReel", s.effectReel), v("effectSlot", s.effectSlot);
        v("gauge", s.gauge), v("gen", s.gen), v("hit", s.hit), v("jackpot", s.jackpot), v("mission", s.mission);
        v("engine", s.engine), v("popup", s.popup), v("reelGroup", s.reelGroup), v("scatter", s.scatter);
        v("skin", s.skin), v("symbol", s.symbol);
    }
    friend bool operator==(const Json_Actor&, const Json_Actor&) = default;
};

struct Json_Root {
    Json_Json json;
    Json_Actor actor;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("json", s.json), v("actor", s.actor);
    }
    friend bool operator==(const Json_Root&, const Json_Root&) = default;
};

struct ButtonView {
    GraphicJson normal, pressed;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("normal", s.normal), v("pressed", s.pressed);
    }
    friend bool operator==(const ButtonView&, const ButtonView&) = default;
};

struct JsonView_Paytable {
    std::vector<std::string> page;
    ButtonView btnLeft, btnRight, btnBack;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("page", s.page), v("btnLeft", s.btnLeft), v("btnRight", s.btnRight), v("btnBack", s.btnBack);
    }
    friend bool operator==(const JsonView_Paytable&, const JsonView_Paytable&) = default;
};

struct JsonView_Preloader {
    GraphicJson left, right;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("left", s.left), v("right", s.right);
    }
    friend bool operator==(const JsonView_Preloader&, const JsonView_Preloader&) = default;
};

enum class EnumEffectReelType : int { BackPanel = 0, ForeEffect = 1 };

struct ReelHighlightView {
    EnumEffectReelType type = EnumEffectReelType::BackPanel;
    std::string name;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("type", s.type), v("name", s.name);
    }
    friend bool operator==(const ReelHighlightView&, const ReelHighlightView&) = default;
};

struct ReelViewItem {
    int reelId = 0;
    GraphicJson shape;
    std::vector<ReelHighlightView> bonusHighlight, scatterHighlight;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("reelId", s.reelId), v("shape", s.shape), v("bonusHighlight", s.bonusHighlight);
        v("scatterHighlight", s.scatterHighlight);
    }
    friend bool operator==(const ReelViewItem&, const ReelViewItem&) = default;
};

struct ReelView {
    float posx = 0, posy = 0, scalex = 0, scaley = 0, slotWidth = 0, slotHeight = 0, reboundHeight = 0;
    int mask = 0, fastAutoSpeed = 0;
    float reboundSpeed = 0;
    std::vector<ReelViewItem> reel;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("posx", s.posx), v("posy", s.posy), v("scalex", s.scalex), v("scaley", s.scaley);
        v("slotWidth", s.slotWidth), v("slotHeight", s.slotHeight), v("reboundHeight", s.reboundHeight);
        v("mask", s.mask), v("fastAutoSpeed", s.fastAutoSpeed), v("reboundSpeed", s.reboundSpeed), v("reel", s.reel);
    }
    friend bool operator==(const ReelView&, const ReelView&) = default;
};

struct JsonView_Reel {
    ReelView reelNS;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("reelNS", s.reelNS);
    }
    friend bool operator==(const JsonView_Reel&, const JsonView_Reel&) = default;
};

struct GaugeView {
    int id = 0;
    GraphicJson graphic;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("id", s.id), v("graphic", s.graphic);
    }
    friend bool operator==(const GaugeView&, const GaugeView&) = default;
};

struct SkinView {
    std::vector<GraphicJson> reelBack, graphic, textBack;
    std::vector<GaugeView> gauge;
    std::vector<TextJson> text;
    GraphicJson top, plot, spinBar;
    std::vector<GraphicJson> social;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("reelBack", s.reelBack), v("graphic", s.graphic), v("textBack", s.textBack), v("gauge", s.gauge);
        v("text", s.text), v("top", s.top), v("plot", s.plot), v("spinBar", s.spinBar), v("social", s.social);
    }
    friend bool operator==(const SkinView&, const SkinView&) = default;
};

struct JsonView_Skin {
    SkinView skinNS, skinFS;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("skinNS", s.skinNS), v("skinFS", s.skinFS);
    }
    friend bool operator==(const JsonView_Skin&, const JsonView_Skin&) = default;
};

enum class EnumSymbolActionType : int {
    Normal = 0,
    Active = 1,
    ActiveFront = 2,
    FreeSpin = 3,
    ActiveFreeSpin = 4,
    Change = 5,
    StopActive = 6,
    Collect = 7,
};

// The kind of a symbol's picture (a number).
enum class EnumSymbolItemType : int {};

struct SymbolItem {
    EnumSymbolActionType action = EnumSymbolActionType::Normal;
    std::string name;
    EnumSymbolItemType type{};

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("action", s.action), v("name", s.name), v("type", s.type);
    }
    friend bool operator==(const SymbolItem&, const SymbolItem&) = default;
};

struct SymbolList {
    int id = 0;
    float width = 0, height = 0;
    int slotCount = 0, order = 0;
    TextJson money;
    std::vector<SymbolItem> symbol;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("id", s.id), v("width", s.width), v("height", s.height), v("slotCount", s.slotCount), v("order", s.order);
        v("money", s.money), v("symbol", s.symbol);
    }
    friend bool operator==(const SymbolList&, const SymbolList&) = default;
};

struct JsonView_Symbol {
    HighlightView highlight;
    std::vector<SymbolList> symbols;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("highlight", s.highlight), v("symbols", s.symbols);
    }
    friend bool operator==(const JsonView_Symbol&, const JsonView_Symbol&) = default;
};

struct RespinSymbolRule {
    int id = 0;
    EnumRespinType type = EnumRespinType::Lock;
    int count = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("id", s.id), v("type", s.type), v("count", s.count);
    }
    friend bool operator==(const RespinSymbolRule&, const RespinSymbolRule&) = default;
};

struct FlagOption {
    int gaugeNS = 0, gaugeFS = 0, saveMoney = 0, noFS = 0, bonusFS = 0, symbolOrder = 0;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("gaugeNS", s.gaugeNS), v("gaugeFS", s.gaugeFS), v("saveMoney", s.saveMoney), v("noFS", s.noFS);
        v("bonusFS", s.bonusFS), v("symbolOrder", s.symbolOrder);
    }
    friend bool operator==(const FlagOption&, const FlagOption&) = default;
};

enum class EnumMainEngine : int { Main_Standard = 0, Main_abc = 1 };
enum class EnumGenEngine : int { Gen_Standard = 0, Gen_abc = 1 };
enum class EnumHitEngine : int { Hit_Standard = 0, Hit_All = 1, Hit_Classic = 2 };
enum class EnumHighlightType : int { None = 0, Effect = 1, Line = 2, Panel = 4 };

struct Engine {
    EnumMainEngine mainEngine = EnumMainEngine::Main_Standard;
    EnumGenEngine genEngine = EnumGenEngine::Gen_Standard;
    EnumHitEngine hitEngine = EnumHitEngine::Hit_Standard;
    EnumHighlightType highlightType = EnumHighlightType::None;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("mainEngine", s.mainEngine), v("genEngine", s.genEngine), v("hitEngine", s.hitEngine);
        v("highlightType", s.highlightType);
    }
    friend bool operator==(const Engine&, const Engine&) = default;
};

} // namespace Tarvo::StageScene
