/*
 * Sets up the tutorial hints once, in onStart: it looks up three scene objects, then applies the
 * AllScore flags to them. Later changes of the flags are not followed here.
 */
#include "game/ui/TuttorButtom.h"

#include "engine/core/Registry.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "game/Links.h"
#include "game/state/AllScore.h"

namespace game {

void TuttorButtom::onStart() {
    // A path that is not found leaves the field as it was, so each reference is tested again
    // before use below.
    if (engine::SceneObject* p = links::findPath(*this, "PausePuttom")) _pauseButtonAnimator = p->getComponent<engine::Animator>();
    if (engine::SceneObject* k = links::findPath(*this, "KompasButton")) _kompasButtonAnimator = k->getComponent<engine::Animator>();
    if (engine::SceneObject* h = links::findPath(*this, "HandTutor")) _HandTutor = h;
    if (engine::Animator* a = _pauseButtonAnimator.get()) a->SetBool("button_on", AllScore::_pauseButton);
    if (engine::Animator* a = _kompasButtonAnimator.get()) a->SetBool("button_on", AllScore::_kompasButton);
    // Only a false flag acts on the hand; with true its active state stays as the scene set it.
    if (!AllScore::_kompasButton)
        if (engine::SceneObject* h = _HandTutor.get()) h->setActive(false);
}

void describeTuttorButtom(engine::Registry& r) {
    r.type<TuttorButtom>("TuttorButtom", [](engine::TypeBuilder<TuttorButtom>& t) {
        t.field("_pauseButtonAnimator", &TuttorButtom::_pauseButtonAnimator)
            .field("_kompasButtonAnimator", &TuttorButtom::_kompasButtonAnimator)
            .field("_HandTutor", &TuttorButtom::_HandTutor);
    });
}

}  // namespace game
