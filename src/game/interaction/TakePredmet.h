// TakePredmet: the inspector. Every frame it casts a ray from the main camera straight ahead,
// calls the door's Reaction() and the item's handler of whatever the ray hits, shows the
// item's info text on "Text_Info", and tells the two carriers whether an inventory item or a
// loose prop is in sight. PredmetInfo is the info-text label on "Text_Info".
#pragma once

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {
class Registry;
class Text;
}  // namespace engine

namespace game {

class Item;
class SkaffDoorOpen;
class DragDropKey;
class DragDropObjects;
class MenuGlav;

class PredmetInfo : public engine::Component {
public:
    engine::Ref<engine::Text> text;
    // Shows entry `gr` of the Russian table whatever language is current ("" when missing).
    void looktext(int gr);
    void onCreate() override;
};

class TakePredmet : public engine::Component {
public:
    float _MaxDistance = 2.5f;  // setting: length of the inspection ray, metres
    engine::Ref<Item> _item;
    engine::Ref<Item> _chekItem;  // the first-aid kit or ghost shop inspected last
    engine::RaycastHit hit;
    engine::Ref<PredmetInfo> _predinf;
    engine::Ref<engine::SceneObject> textinfo;  // "Text_Info"
    engine::Ref<SkaffDoorOpen> _shkafdoor;
    engine::LayerMask _layerMask = engine::LayerMask::everything();  // setting
    engine::Ref<DragDropKey> _dropkay;
    engine::Ref<DragDropObjects> _dragdropObg;
    engine::Ref<MenuGlav> _menuGlav;

    void RessetAll();
    void onCreate() override;
    void onUpdate() override;

private:
    void showInfo(bool on);
    void setLooks(bool item, bool prop);
    engine::Ref<engine::SceneObject> camera_;
};

void describeTakePredmet(engine::Registry& r);

}  // namespace game
