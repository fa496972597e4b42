// Pick-ups and living props, one file pair each: the clock receptacle (BoxHaveClock), the large
// resurrection crystal (HelthPlussBig), the ghost shop's cool-down (GhostShopTimer), the first-aid
// lamp (AptecActive), the bobbing crystal (MoveKristal), the flickering lamp (LampMercanie),
// pushing props (PushObj) and the small props (Predmet.h). Registered together here.
#pragma once

namespace engine {
class Registry;
}

namespace game {

void describePickups(engine::Registry& r);

}  // namespace game
