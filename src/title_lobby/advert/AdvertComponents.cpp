#include "title_lobby/advert/AdvertComponents.h"

#include "title_lobby/advert/Advert.h"

namespace Tarvo::LobbyScene {

void RegisterAdvertComponents(engine::ComponentRegistry& registry) { RegisterAdvert(registry); }

} // namespace Tarvo::LobbyScene
