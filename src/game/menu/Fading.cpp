/*
 * Fades by setting the animator's bool, and in the same call switches the image's pointer blocking
 * and the loading text, so the three change together.
 */
#include "game/menu/Fading.h"

#include "engine/core/SceneObject.h"

namespace game {

// Fills references that are still empty, so a part that was assigned beforehand is kept.
void Fading::takeParts() {
    if (!_fadeImag) _fadeImag = getComponent<engine::Graphic>();
    if (!_anim) _anim = getComponent<engine::Animator>();
}

void Fading::onStart() {
    takeParts();
    // Until the first FOn the image must let the pointer through to the menus under it.
    if (engine::Graphic* g = _fadeImag.get()) g->raycastTarget = false;
}

void Fading::FOn() {
    // A fade asked for before the first frame finds its parts here.
    takeParts();
    if (engine::Graphic* g = _fadeImag.get()) g->raycastTarget = true;
    if (engine::Animator* a = _anim.get()) a->SetBool("ONOFF", true);
    if (engine::Text* t = _daunlaodText.get()) t->setEnabled(true);
}

void Fading::Foff() {
    takeParts();
    if (engine::Animator* a = _anim.get()) a->SetBool("ONOFF", false);
    if (engine::Text* t = _daunlaodText.get()) t->setEnabled(false);
    if (engine::Graphic* g = _fadeImag.get()) g->raycastTarget = false;
}

void Fading::FadeWstart(float _tmzaderjka) {
    FlashColour = {0, 1, 1, 1};
    _flashTime = _tmzaderjka;
    _darkimg = true;
}

}  // namespace game
