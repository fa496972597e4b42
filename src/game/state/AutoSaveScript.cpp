/*
 * Runs a saving spot from start to removal: start looks up the scene objects by name, the player's
 * first entry writes the save and schedules Dest, and later entries only show the message again.
 * Progress goes through SaveLoad, while the saved position goes straight into AllScore's static
 * state. The looked-up objects are tested before each use, so a spot that lacks one skips just the
 * step that needs it.
 */
#include "game/state/AutoSaveScript.h"

#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Links.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"
#include "game/ui/Leng_select.h"

namespace game {

void AutoSaveScript::onStart() {
    _infCanvas = links::findPath(*this, "INFoCanvas");
    _savel = links::componentAt<SaveLoad>(*this, "INVENTAR");
    textRt = links::findPath(*this, "InfKeyText");
    _active = true;
}

void AutoSaveScript::showMessage(bool on) {
    if (engine::SceneObject* o = _infCanvas.get()) {
        if (auto* c = o->getComponent<engine::Canvas>()) c->setEnabled(on);
        // The canvas also holds the locked exit's count of details: the message comes alone.
        if (on)
            for (engine::SceneObject* part : o->transform().children())
                if (part != textRt.get())
                    for (auto* g : part->getComponents<engine::Graphic>()) g->setEnabled(false);
    }
    if (engine::SceneObject* o = textRt.get())
        if (auto* t = o->getComponent<engine::Text>()) {
            t->setEnabled(on);
            if (on) t->text = Leng_select::shownText(_textID);
        }
}

void AutoSaveScript::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Player")) return;
    // saveactive stays true until removal, so leaving and coming back within the three seconds
    // neither saves again nor schedules a second Dest.
    if (!saveactive) {
        if (SaveLoad* s = _savel.get()) s->SaveParametr();
        if (engine::SceneObject* point = _savePoint.get()) {
            AllScore::_playerSavesPosition = point->transform().position();
            AllScore::KeySave = InventDoorKeys::array();
        } else {
            AllScore::_playerSavesPosition = other.object().transform().position();
        }
        invoke("Dest", 3.0f);
        saveactive = true;
    }
    if (textHide) return;
    showMessage(true);
}

void AutoSaveScript::Dest() {
    showMessage(false);
    world().destroy(object());
}

}  // namespace game
