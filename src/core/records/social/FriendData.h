#pragma once
// One Facebook friend of the player (GlobalData::friends, by Facebook id): the sign-in fills the name and
// the id, a server reply the level, and the portrait download the picture.

#include <string>

#include "engine/render/Sprite.h"

namespace Tarvo::Lib {

struct FriendData {
    std::string name;
    std::string id;
    int level = 0;
    engine::Sprite portrait; // none until the picture has been downloaded

    friend bool operator==(const FriendData&, const FriendData&) = default;
};

} // namespace Tarvo::Lib
