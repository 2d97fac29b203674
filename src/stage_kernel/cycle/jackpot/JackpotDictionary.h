#pragma once
// The jackpot grades a stage shows, each with its display record: the amount text, the growth rate, the
// amount and the amount before its last change, and the object lit when the grade is won. The map owns
// its records and is stored with the scene.

#include <string_view>

#include "core/containers/SerializableDictionary.h"
#include "engine/object/GameObject.h"
#include "engine/object/Ref.h"
#include "engine/ui/Text.h"
#include "stage_kernel/records/RuleEnums.h"

namespace Tarvo::StageKernel {

// One grade's display.
struct JackpotData {
    engine::Ref<engine::Text> jackpotText; // may be absent
    float rate = 0;                        // growth per coin of a paid spin
    float value = 0;                       // the grade's amount
    float lastValue = 0;                   // the amount before the last change, where count-ups start
    engine::Ref<engine::GameObject> highlight;

    template <class S, class V>
    static void Fields(S& s, V& v) {
        v("jackpotText", s.jackpotText), v("rate", s.rate), v("value", s.value), v("lastValue", s.lastValue);
        v("highlight", s.highlight);
    }
    friend bool operator==(const JackpotData&, const JackpotData&) = default;
};

class JackpotDictionary : public Lib::SerializableDictionary<EnumJackpotGrade, JackpotData> {
public:
    JackpotDictionary() = default;

    // The grade's record to change in place, or null when the grade is not shown. The pointer lasts until
    // the next insertion.
    [[nodiscard]] JackpotData* Find(EnumJackpotGrade grade) {
        for (std::int32_t i = 0; i < _count; ++i) {
            const auto s = static_cast<std::size_t>(i);
            if (_hashCodes[s] >= 0 && _keys[s] == grade) return &_values[s];
        }
        return nullptr;
    }
    [[nodiscard]] const JackpotData* Find(EnumJackpotGrade grade) const {
        return const_cast<JackpotDictionary*>(this)->Find(grade);
    }
};

} // namespace Tarvo::StageKernel
