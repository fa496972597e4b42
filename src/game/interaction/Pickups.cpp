/*
 * Registers the pickup components and a few neighbouring ones, pairing a name string with each
 * type, field and operation listed. The strings are separate from the C++ identifiers, so renaming
 * a member leaves its registered name as it was. The component headers are included because taking
 * a member's address needs the complete class.
 */
#include "game/interaction/Pickups.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Registry.h"
#include "engine/physics/Rigidbody.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/interaction/AptecActive.h"
#include "game/interaction/BoxHaveClock.h"
#include "game/interaction/GhostShopTimer.h"
#include "game/interaction/HelthPlussBig.h"
#include "game/interaction/LampMercanie.h"
#include "game/interaction/MoveKristal.h"
#include "game/interaction/Predmet.h"
#include "game/interaction/PushObj.h"

namespace game {

void describePickups(engine::Registry& r) {
    r.type<BoxHaveClock>("BoxHaveClock", [](engine::TypeBuilder<BoxHaveClock>& t) {
        t.field("_detaleCol", &BoxHaveClock::_detaleCol)
            .field("_DetalOnLevel", &BoxHaveClock::_DetalOnLevel)
            .field("_getDetal", &BoxHaveClock::_getDetal)
            .field("_particleFlash", &BoxHaveClock::_particleFlash)
            .field("_clip", &BoxHaveClock::_clip);
    });
    r.type<HelthPlussBig>("HelthPlussBig", [](engine::TypeBuilder<HelthPlussBig>& t) {
        t.field("_ForView", &HelthPlussBig::_ForView)
            .field("_auCristal", &HelthPlussBig::_auCristal)
            .field("_destroyOn", &HelthPlussBig::_destroyOn);
    });
    // Timeractive is registered as an operation, the form in which a scene event's action calls a
    // method on its target.
    r.type<GhostShopTimer>("GhostShopTimer", [](engine::TypeBuilder<GhostShopTimer>& t) {
        t.field("_timeText", &GhostShopTimer::_timeText)
            .field("_cristalactive", &GhostShopTimer::_cristalactive)
            .field("_timerImage", &GhostShopTimer::_timerImage)
            .field("_timerSec", &GhostShopTimer::_timerSec)
            .field("_timerchek", &GhostShopTimer::_timerchek)
            .field("_TimerOff", &GhostShopTimer::_TimerOff)
            .op("Timeractive", &GhostShopTimer::Timeractive);
    });
    r.type<AptecActive>("AptecActive", [](engine::TypeBuilder<AptecActive>& t) { t.field("_aptekLight", &AptecActive::_aptekLight); });
    // `_startposition` is left out because onCreate takes it from `_obMove`; a value set
    // beforehand would be overwritten whenever that reference is set.
    r.type<MoveKristal>("MoveKristal", [](engine::TypeBuilder<MoveKristal>& t) {
        t.field("_obMove", &MoveKristal::_obMove).field("_speed", &MoveKristal::_speed).field("_Up", &MoveKristal::_Up).field("upbool", &MoveKristal::upbool);
    });
    // The current state and its elapsed time are private and not registered, so they begin at
    // their initializers: lit, with 0 seconds held.
    r.type<LampMercanie>("LampMercanie", [](engine::TypeBuilder<LampMercanie>& t) {
        t.field("Point_Lite", &LampMercanie::Point_Lite)
            .field("_lampcolor", &LampMercanie::_lampcolor)
            .field("_rang", &LampMercanie::_rang)
            .field("speed", &LampMercanie::speed)
            .field("revers", &LampMercanie::revers);
    });
    // Deactive is the one method exposed here; the rest of the entries are plain fields.
    r.type<PushObj>("PushObj", [](engine::TypeBuilder<PushObj>& t) {
        t.field("speedDrag", &PushObj::speedDrag)
            .field("pushMass", &PushObj::pushMass)
            .field("_pushOk", &PushObj::_pushOk)
            .field("_maskPush", &PushObj::_maskPush)
            .field("_rayDistance", &PushObj::_rayDistance)
            .op("Deactive", &PushObj::Deactive);
    });
    // Registered by name alone, with no fields or operations, as is WiponThingHave below; a member
    // added to either class stays unknown to the registry until it is listed here.
    r.type<PredmetForce>("PredmetForce");
    r.type<PredmetRotate>("PredmetRotate", [](engine::TypeBuilder<PredmetRotate>& t) { t.field("_speedRotate", &PredmetRotate::_speedRotate); });
    r.type<WiponThingHave>("WiponThingHave");
}

}  // namespace game
