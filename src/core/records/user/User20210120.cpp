/*
 * Turns the older player record into the current one by filling a default record member by member.
 * The outer conversion copies the shared parts whole and calls the inner one for the extended
 * part; members not assigned keep their defaults.
 */
#include "core/records/user/User20210120.h"

namespace Tarvo::Lib {

UserExt UserExt20210120::ConvertNew() const {
    UserExt ext;
    ext.name = name;
    ext.sPack = sPack;
    ext.dwDay = dwDay;
    ext.vLev = vLev;
    ext.vExp = vExp;
    ext.sNoBuy = sNoBuy;
    ext.collectStTi = collectStTi;
    ext.collectCnt = collectCnt;
    ext.portrait = portrait;
    ext.vCoinDay = vCoinDay;
    ext.vChipDay = vChipDay;
    ext.miDay = miDay;
    ext.miCom = miCom;
    ext.miComCnt = miComCnt;
    // The index is the slot number divided by 100, so entry 2 lands under key 200; an empty array
    // adds no keys.
    for (std::size_t i = 0; i < miGet.size(); ++i) ext.miGet[static_cast<int>(i) * 100] = miGet[i];
    for (std::size_t i = 0; i < miSet.size(); ++i) ext.miSet[static_cast<int>(i) * 100] = miSet[i];
    ext.boCnt = boCnt;
    ext.chip = chip;
    ext.chipDay = chipDay;
    ext.chipDayCnt = chipDayCnt;
    ext.boLevGap = boLevGap;
    ext.vNExp = 0;
    return ext;
}

User User20210120::ConvertNew() const {
    User usr;
    usr.uInfo = uInfo;
    usr.uLoc = uLoc;
    usr.uRef = uRef;
    usr.ver = ver;
    usr.pf = pf;
    usr.uExt = uExt.ConvertNew();
    return usr;
}

} // namespace Tarvo::Lib
