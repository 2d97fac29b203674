#include "game_server/dispatcher/CSData.h"

#include <cstddef>
#include <variant>

namespace Tarvo::Lib {

namespace {

using Room = SharedStageParts::Room;

Room RoomOf(const UserStageClass* part, int sno) {
    Room r;
    if (!part) return r;
    const StageAdd* add = part->sAdd ? &*part->sAdd : nullptr;
    const std::optional<IEtcStr>* etc = part->sExt ? &part->sExt->etcStr : nullptr;
    switch (sno) {
    case 200:
        if (add && std::holds_alternative<StageAdd200>(*add)) r.sAdd = *add;
        break;
    case 500:
        if (const StageAdd500* a = add ? std::get_if<StageAdd500>(add) : nullptr) r.rtSelCnt = a->rtSelCnt;
        if (etc) r.etcStr = *etc;
        break;
    case 800:
        if (add) r.sAdd = *add;
        if (etc) r.etcStr = *etc;
        break;
    case 1100:
        if (etc) r.etcStr = *etc;
        break;
    default: break;
    }
    return r;
}

void WriteRoom(UserStageClass* part, const Room& r) {
    if (!part) return;
    if (r.sAdd) part->sAdd = r.sAdd;
    if (r.rtSelCnt && part->sAdd) {
        if (StageAdd500* a = std::get_if<StageAdd500>(&*part->sAdd)) a->rtSelCnt = *r.rtSelCnt;
    }
    if (r.etcStr && part->sExt) part->sExt->etcStr = r.etcStr;
}

template <class Record>
SharedStageParts PartsOf(Record& record, int sno, std::size_t rooms) {
    SharedStageParts p;
    p.sno = sno;
    p.sInfo = record.comm.sInfo;
    for (std::size_t i = 0; i < rooms; ++i) p.rooms.push_back(RoomOf(record.RoomClass(static_cast<int>(i)), sno));
    return p;
}

template <class Record>
void WriteParts(Record& record, const SharedStageParts& p) {
    record.comm.sInfo = p.sInfo;
    for (std::size_t i = 0; i < p.rooms.size(); ++i) WriteRoom(record.RoomClass(static_cast<int>(i)), p.rooms[i]);
}

// Whether the record holds the shared parts as `p` has them, read in place.
template <class Record>
bool HoldsParts(Record& record, const SharedStageParts& p, std::size_t rooms) {
    if (p.rooms.size() != rooms || record.comm.sInfo != p.sInfo) return false;
    for (std::size_t i = 0; i < rooms; ++i)
        if (RoomOf(record.RoomClass(static_cast<int>(i)), p.sno) != p.rooms[i]) return false;
    return true;
}

// The side that changed since the last meeting, the copy first.
template <class T>
const T& Changed(const T& copy, const T& live, const T& last) {
    return copy != last ? copy : live;
}

} // namespace

CSData CSData::FromRecord(const UserStageData& record) {
    CSData copy;
    const StageInfoComm& from = record.comm.sInfo;
    StageInfoComm& to = copy.comm.sInfo;
    to.lev = from.lev;
    to.exp = from.exp;
    to.nExp = from.nExp;
    to.bEarn = from.bEarn;
    to.wEarn = from.wEarn;
    copy.comm.sExt.spend = record.comm.sExt.spend;
    copy.comm.sExt.nStep = record.comm.sExt.nStep;
    for (int c = 0; c < kRoomClasses; ++c) {
        const UserStageClass* src = record.RoomClass(c);
        if (!src) continue; // a part the record never made stays empty in the copy too
        UserStageClass part;
        part.sInfo.tbm = src->sInfo.tbm;
        part.sAdd = src->sAdd;
        StageExt ext;
        if (src->sExt) {
            ext.bm = src->sExt->bm;
            ext.step = src->sExt->step;
            ext.bigPickNo = src->sExt->bigPickNo;
            ext.bigNowNo = src->sExt->bigNowNo;
            ext.bigSelCnt = src->sExt->bigSelCnt;
            ext.etcStr = src->sExt->etcStr;
        }
        part.sExt = std::move(ext);
        copy.rClass[static_cast<std::size_t>(c)] = std::move(part);
    }
    return copy;
}

UserStageClass* CSData::RoomClass(int rc) {
    if (rc < 0 || static_cast<std::size_t>(rc) >= rClass.size()) return nullptr;
    auto& part = rClass[static_cast<std::size_t>(rc)];
    return part ? &*part : nullptr;
}

void CSData::ShareWith(const UserStageData& live, int sno) {
    SharedStageParts parts = PartsOf(live, sno, rClass.size());
    WriteParts(*this, parts);
    shared = std::move(parts);
}

void CSData::MeetLive(UserStageData& live) {
    if (!shared) return;
    const SharedStageParts& last = *shared;
    // Neither side changed since they last met, as after most acts: there is nothing to bring together.
    if (HoldsParts(*this, last, rClass.size()) && HoldsParts(live, last, rClass.size())) return;
    const SharedStageParts mine = PartsOf(*this, last.sno, rClass.size());
    const SharedStageParts theirs = PartsOf(live, last.sno, rClass.size());
    SharedStageParts met;
    met.sno = last.sno;
    met.sInfo = Changed(mine.sInfo, theirs.sInfo, last.sInfo);
    for (std::size_t i = 0; i < mine.rooms.size(); ++i) {
        static const Room none;
        const Room& before = i < last.rooms.size() ? last.rooms[i] : none;
        const Room& m = mine.rooms[i];
        const Room& t = theirs.rooms[i];
        met.rooms.push_back(Room{Changed(m.sAdd, t.sAdd, before.sAdd), Changed(m.rtSelCnt, t.rtSelCnt, before.rtSelCnt),
                                 Changed(m.etcStr, t.etcStr, before.etcStr)});
    }
    WriteParts(*this, met);
    WriteParts(live, met);
    shared = PartsOf(*this, met.sno, rClass.size());
}

} // namespace Tarvo::Lib
