/*
 * Creates, merges, stores and restores the per-stage player records. NewRecord builds a full
 * default record, and RoomClass is the bounds-checked way to one of its parts. Each record is
 * stored under its stage number, while a separate list names the numbers; RestoreAll starts from
 * that list, so a record missing from it is not loaded.
 */
#include "core/records/user/UserStageData.h"

#include <algorithm>

#include "core/errors/ErrorReport.h"
#include "platform/storage/Preferences.h"

namespace Tarvo::Lib {

void StageInfoComm::CopyTo(StageInfoComm& target) const {
    target.lev = lev;
    target.exp = exp;
    target.nExp = nExp;
    target.bEarn = bEarn;
    target.wEarn = wEarn;
}

// The pools are copied even when they hold kUnsetPool, but a bag absent here leaves the target's
// bag as it was instead of clearing it.
void StageInfo::CopyTo(StageInfo& target) const {
    target.tbm = tbm;
    target.tbm2 = tbm2;
    target.jptbm = jptbm;
    if (selCntFirst) target.selCntFirst = *selCntFirst;
    if (selCntUp) target.selCntUp = *selCntUp;
    if (selCntDown) target.selCntDown = *selCntDown;
}

UserStageData UserStageData::NewRecord(int sno, int uid, std::int64_t sNextExp, int roomClassCount, int betRateCount) {
    UserStageData rec;
    rec.sNo = sno;
    rec.uid = uid;
    // With a sNextExp of 500, the first level needs 1000.
    rec.comm.sInfo.nExp = sNextExp * 2;
    // A negative count becomes 0 before the cast, which would otherwise turn it into a huge size.
    // The slots themselves start without a value.
    rec.sLocClass.emplace(static_cast<std::size_t>(std::max(betRateCount, 0)));
    rec.sLoc.emplace();
    const int classes = std::max(roomClassCount, 0);
    // The list only grows: 5 classes resize it to 5, while 2 leave the default 3 entries, the last
    // of them without a value.
    if (classes > static_cast<int>(rec.rClass.size())) rec.rClass.resize(static_cast<std::size_t>(classes));
    for (int j = 0; j < classes; ++j) {
        UserStageClass part;
        part.sInfo.tbm = StageInfo::kUnsetPool;
        part.sExt.emplace();
        part.sExt->bigPickNo = -1;
        if (sno == 400) part.sExt->step = -1;
        part.sExt->etcStr = NewEtcStr(sno);
        part.sAdd = NewStageAdd(sno);
        rec.rClass[static_cast<std::size_t>(j)] = std::move(part);
    }
    return rec;
}

UserStageClass* UserStageData::RoomClass(int rc) {
    if (rc < 0 || rc >= static_cast<int>(rClass.size())) return nullptr;
    auto& part = rClass[static_cast<std::size_t>(rc)];
    // An index inside the list can still name a part that was not made, so callers must test the
    // pointer in either case. It points into rClass and is invalid once that vector is resized.
    return part ? &*part : nullptr;
}

// The cast is harmless because the other overload changes nothing, and the result is const again.
const UserStageClass* UserStageData::RoomClass(int rc) const { return const_cast<UserStageData*>(this)->RoomClass(rc); }

void UserStageData::Store(int sno, platform::Preferences& prefs) const {
    JsonFields::WithTextOf(*this, JsonNulls::Omit,
                           [&](const std::string& text) { prefs.SetString(PrefsKey(sno), text); });
}

void UserStageData::Store(int sno) const { Store(sno, platform::Preferences::Current()); }

void UserStageData::StoreStageList(const std::vector<int>& stageNumbers, platform::Preferences& prefs) {
    // Written as the JSON array of the numbers, as the list is read back.
    JsonFields::WithTextOf(stageNumbers, JsonNulls::Write,
                           [&](const std::string& text) { prefs.SetString(kStageListKey, text); });
}

void UserStageData::StoreStageList(const std::vector<int>& stageNumbers) {
    StoreStageList(stageNumbers, platform::Preferences::Current());
}

std::vector<std::pair<int, UserStageData>> UserStageData::RestoreAll(platform::Preferences& prefs) {
    std::vector<std::pair<int, UserStageData>> records;
    if (!prefs.HasKey(kStageListKey)) return records;
    auto list = ParseRecordText(prefs.GetString(kStageListKey));
    if (!list || !list->is_array()) {
        ReportError("stored stage list \"userstages\" unreadable: " + prefs.GetString(kStageListKey));
        return records;
    }
    for (const auto& item : *list) {
        int sno = 0;
        if (auto read = RecordRead(item, sno); !read) {
            ReportError("stored stage list \"userstages\" holds " + item.dump() + read.error());
            continue;
        }
        // The first entry wins: a list of 100, 100, 1500 gives two records. Only loaded records
        // are compared, so a repeated number whose record failed is tried and reported again.
        if (std::any_of(records.begin(), records.end(), [&](const auto& r) { return r.first == sno; })) continue;
        const std::string text = prefs.GetString(PrefsKey(sno));
        // A listed number without text is skipped silently, since there is nothing damaged to
        // report.
        if (text.empty()) continue;
        auto j = ParseRecordText(text);
        if (!j) {
            ReportError("stored stage record " + PrefsKey(sno) + " unreadable: " + j.error());
            continue;
        }
        auto rec = FromJson(*j);
        if (!rec) {
            ReportError("stored stage record " + PrefsKey(sno) + " unreadable: " + rec.error());
            continue;
        }
        // The key is the number from the list, not the sNo inside the record; the two are not
        // compared.
        records.emplace_back(sno, std::move(*rec));
    }
    return records;
}

std::vector<std::pair<int, UserStageData>> UserStageData::RestoreAll() {
    return RestoreAll(platform::Preferences::Current());
}

} // namespace Tarvo::Lib
