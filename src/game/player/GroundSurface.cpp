/*
 * Maps each surface to the word used in its clip names and registers the surface setting under the
 * same words.
 */
#include "game/player/GroundSurface.h"

#include "engine/core/Registry.h"

namespace game {

const char* GroundSurface::clipWord(Surface s) {
    switch (s) {
        case Surface::Grass: return "grass";
        case Surface::Wood: return "wood";
        case Surface::Stone: return "stone";
        case Surface::Gravel: return "gravel";
        case Surface::Metal: return "metal";
    }
    // Reached only by a value outside the enumeration, such as a cast number, which then counts as
    // grass.
    return "grass";
}

void describeGroundSurface(engine::Registry& r) {
    r.enumeration<Surface>("surface", {{"grass", Surface::Grass}, {"wood", Surface::Wood}, {"stone", Surface::Stone},
                                       {"gravel", Surface::Gravel}, {"metal", Surface::Metal}});
    r.type<GroundSurface>("GroundSurface", [](engine::TypeBuilder<GroundSurface>& t) { t.field("surface", &GroundSurface::surface); });
}

}  // namespace game
