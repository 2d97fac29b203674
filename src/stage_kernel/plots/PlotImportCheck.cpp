#include "stage_kernel/plots/PlotImportCheck.h"

#include <algorithm>

namespace Tarvo::StageKernel::ImportCheck {

namespace {
const Json* Find(const Json& o, const char* key) {
    if (!o.is_object()) return nullptr;
    const auto it = o.find(key);
    return it == o.end() ? nullptr : &*it;
}
std::string Quoted(const char* key) { return std::string("\"") + key + "\""; }
} // namespace

std::string Int(const Json& o, const char* key, std::int64_t lo, std::int64_t hi) {
    const Json* v = Find(o, key);
    if (!v) return {};
    if (!v->is_number_integer()) return Quoted(key) + " is not an integer";
    bool fits = false;
    if (hi < lo) fits = false; // the tables hold no value at all
    else if (v->is_number_unsigned())
        fits = v->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::max<std::int64_t>(hi, 0)) &&
               static_cast<std::int64_t>(v->get<std::uint64_t>()) >= lo;
    else fits = v->get<std::int64_t>() >= lo && v->get<std::int64_t>() <= hi;
    if (!fits) return Quoted(key) + " " + v->dump() + " is outside " + std::to_string(lo) + " to " + std::to_string(hi);
    return {};
}

std::string Number(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    return v && !v->is_number() ? Quoted(key) + " is not a number" : std::string();
}

std::string Bool(const Json& o, const char* key) {
    const Json* v = Find(o, key);
    return v && !v->is_boolean() ? Quoted(key) + " is not a boolean" : std::string();
}

std::string Array(const Json& o, const char* key, std::size_t most) {
    const Json* v = Find(o, key);
    if (!v) return {};
    if (!v->is_array()) return Quoted(key) + " is not an array";
    if (v->size() > most)
        return Quoted(key) + " holds " + std::to_string(v->size()) + " entries, more than " + std::to_string(most);
    return {};
}

std::string Numbers(const Json& o, const char* key, std::size_t most) {
    if (std::string bad = Array(o, key, most); !bad.empty()) return bad;
    if (const Json* v = Find(o, key))
        for (const Json& e : *v)
            if (!e.is_number()) return Quoted(key) + " holds " + e.dump() + ", not a number";
    return {};
}

std::string Ints(const Json& o, const char* key, std::size_t most, std::int64_t lo, std::int64_t hi) {
    if (std::string bad = Array(o, key, most); !bad.empty()) return bad;
    if (const Json* v = Find(o, key))
        for (std::size_t i = 0; i < v->size(); ++i) {
            const Json entry = Json{{"entry", (*v)[i]}};
            if (std::string bad = Int(entry, "entry", lo, hi); !bad.empty())
                return Quoted(key) + " [" + std::to_string(i) + "]: " + bad;
        }
    return {};
}

std::string ObjectOrNull(const Json& o) {
    return o.is_object() || o.is_null() ? std::string() : "the value is not an object";
}

std::string First(std::initializer_list<std::string> problems) {
    for (const std::string& p : problems)
        if (!p.empty()) return p;
    return {};
}

std::string In(const std::string& where, const std::string& problem) {
    return problem.empty() ? problem : where + ": " + problem;
}

} // namespace Tarvo::StageKernel::ImportCheck
