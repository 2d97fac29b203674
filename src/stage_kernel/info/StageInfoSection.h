#pragma once
// The keys of one object of a stage info document, named "sData.ns" and so on in warnings. Array values
// come in the server's wrapping {"a": ..., "v": ...}; a key that fails its check is skipped with a warning
// and its target keeps its value. Tables given per room class keep only the row of the stage's class.

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/json/UtilJson.h"
#include "core/records/user/UserStageData.h"
#include "engine/base/Log.h"
#include "stage_kernel/GenTables.h"

namespace Tarvo::StageKernel {

// Why a stage did not start: its stage info or rules hold a model that cannot work.
struct StageParseError {
    std::string message;
};

namespace StageInfoRead {

using Json = nlohmann::ordered_json;

inline const Json* Find(const Json& obj, const char* key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

template <class T>
bool Inside(const std::vector<T>& list, int i) {
    return i >= 0 && static_cast<std::size_t>(i) < list.size();
}

inline std::vector<IntRowRef> RowRefs(const std::vector<std::vector<int>>& rows) {
    std::vector<IntRowRef> out;
    for (const auto& r : rows) out.push_back(std::make_shared<IntRow>(r));
    return out;
}

inline std::vector<float> ToFloats(const std::vector<int>& v) { return {v.begin(), v.end()}; }

// The room class's part of a stage record, made when missing (a game data document may name more room
// classes than the record was made with).
inline Lib::StageInfo& ClassPart(Lib::UserStageData& stage, int roomClass) {
    const auto rc = static_cast<std::size_t>(roomClass < 0 ? 0 : roomClass);
    if (rc >= stage.rClass.size()) stage.rClass.resize(rc + 1);
    auto& part = stage.rClass[rc];
    if (!part) part.emplace();
    return part->sInfo;
}

class Section {
public:
    Section(const Json& obj, std::string name, int roomClass) : obj_(obj), name_(std::move(name)), rc_(roomClass) {}

    [[nodiscard]] bool Has(const char* key) const { return Find(obj_, key) != nullptr; }

    template <class T>
    bool Value(const char* key, T& out) const {
        return Lib::UtilJson::ReadKey(obj_, key, out, name_) == Lib::JsonKeyRead::Read;
    }
    // A wrapped array that passes the size check.
    template <class T>
    bool Checked(const char* key, std::vector<T>& out) const {
        return Lib::UtilJson::ReadChecked(obj_, key, out, name_) == Lib::JsonKeyRead::Read;
    }
    // The same, and an absent key is also reported as an empty token.
    template <class T>
    bool CheckedWarnAbsent(const char* key, std::vector<T>& out) const {
        if (!Has(key)) {
            (void)Lib::UtilJson::ValidArray(nullptr, name_ + "." + key);
            return false;
        }
        return Checked(key, out);
    }
    // A wrapped array read without the size check.
    template <class T>
    bool Present(const char* key, std::vector<T>& out) const {
        return Lib::UtilJson::ReadUnchecked(obj_, key, out, name_) == Lib::JsonKeyRead::Read;
    }
    // The row of the stage's room class of a checked array.
    template <class T>
    bool ByClass(const char* key, T& out) const {
        std::vector<T> rows;
        if (!Checked(key, rows)) return false;
        if (!Inside(rows, rc_)) {
            engine::Log::Warning(name_ + "." + key + ": no row for room class " + std::to_string(rc_) +
                                 " (key skipped)");
            return false;
        }
        out = std::move(rows[static_cast<std::size_t>(rc_)]);
        return true;
    }
    template <class T>
    bool ByClassWarnAbsent(const char* key, T& out) const {
        if (!Has(key)) {
            (void)Lib::UtilJson::ValidArray(nullptr, name_ + "." + key);
            return false;
        }
        return ByClass(key, out);
    }
    [[nodiscard]] Section Child(const char* key) const { return {*Find(obj_, key), name_ + "." + key, rc_}; }
    [[nodiscard]] const Json& obj() const { return obj_; }
    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int roomClass() const { return rc_; }

private:
    const Json& obj_;
    std::string name_;
    int rc_;
};

} // namespace StageInfoRead

} // namespace Tarvo::StageKernel
