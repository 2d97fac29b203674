// Stored hash maps as a scene stores them: read through their codec and, when accepted, used. A form
// the check accepts must stay whole through lookups, insertions, removals and a clear.

#include "FuzzSupport.h"

#include "core/containers/ContainerFields.h"
#include "core/containers/IntDictionary.h"
#include "core/containers/SerializableDictionary.h"

#include <string>

namespace {

template <class Map, class MakeKey>
void Exercise(const engine::Json& j, MakeKey key) {
    Map map;
    engine::LoadContext ctx;
    engine::FieldCodec<Map>::Read(map, j, ctx);
    if (ctx.failed()) return;
    if (!map.StoredFormError().empty())
        fuzzsupport::Broken("an accepted form fails its check: " + map.StoredFormError());
    std::int32_t seen = 0;
    for (const auto& pair : map) {
        ++seen;
        if (!map.ContainsKey(pair.first)) fuzzsupport::Broken("an enumerated key is not found");
    }
    if (seen != map.Count()) fuzzsupport::Broken("enumeration and Count disagree");
    for (int i = 0; i < 40; ++i) {
        const auto k = key(i);
        if (i % 3 == 2) map.Remove(k);
        else map.SetItem(k, typename Map::KeyValuePair::second_type{});
        if (!map.StoredFormError().empty()) fuzzsupport::Broken("a change broke the form: " + map.StoredFormError());
    }
    for (const auto& k : map.Keys()) map.Remove(k);
    if (map.Count() != 0 || !map.StoredFormError().empty())
        fuzzsupport::Broken("removing every key left the map broken");
    map.Clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzzsupport::Setup();
    const engine::Json j = engine::Json::parse(fuzzsupport::Text(data, size), nullptr, false);
    if (j.is_discarded()) return 0;
    Exercise<Tarvo::Lib::IntDictionary>(j, [](int i) { return i * 7 - 20; });
    Exercise<Tarvo::Lib::SerializableDictionary<std::string, int>>(j, [](int i) { return "k" + std::to_string(i); });
    return 0;
}
