#include "game/state/AutoSaveScript.h"

#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/physics/Collider.h"
#include "game/interaction/InventDoorKeys.h"
#include "game/state/AllScore.h"
#include "game/state/SaveLoad.h"
#include "game/ui/Leng_select.h"

namespace game {
namespace {

// The component of `o` that shows it: the one of that type name, or the one with that field.
engine::Component* part(engine::SceneObject& o, std::string_view typeName, std::string_view field) {
    for (const auto& c : o.components()) {
        const engine::TypeInfo& t = c->type();
        if ((!typeName.empty() && t.name == typeName) || (!field.empty() && t.field(field))) return c.get();
    }
    return nullptr;
}

void show(engine::SceneObject* o, std::string_view typeName, std::string_view field, bool on) {
    if (!o) return;
    if (engine::Component* c = part(*o, typeName, field)) {
        c->setEnabled(on);
    } else {
        o->setActive(on);
    }
}

}  // namespace

void AutoSaveScript::onStart() {
    _infCanvas = world().find("INFoCanvas");
    if (engine::SceneObject* inv = world().find("INVENTAR")) _savel = inv->getComponent<SaveLoad>();
    textRt = world().find("InfKeyText");
    _active = true;
}

void AutoSaveScript::onTriggerEnter(engine::Collider& other) {
    if (!other.compareTag("Player")) return;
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
    show(_infCanvas.get(), "Canvas", {}, true);
    if (engine::SceneObject* label = textRt.get()) {
        show(label, {}, "text", true);
        if (engine::Component* c = part(*label, {}, "text")) {
            engine::DecodeContext ctx = world().immediateContext();
            c->type().field("text")->set(c, engine::Value(Leng_select::shownText(_textID)), ctx);
        }
    }
}

void AutoSaveScript::Dest() {
    show(textRt.get(), {}, "text", false);
    show(_infCanvas.get(), "Canvas", {}, false);
    world().destroy(object());
}

}  // namespace game
