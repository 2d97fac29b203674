#include "game_server/dispatcher/CSData.h"

namespace Tarvo::Lib {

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

} // namespace Tarvo::Lib
