// Kompas: shows the icon and distance of the nearest clock detail or key at about the player's
// height and inside the view angle, fading in as the player comes nearer and turns towards it,
// while the compass button blinks. KompasOn toggles it; the scan ends by itself when the player
// dies or nothing is left to find.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

namespace engine {
class Registry;
class Image;
class Text;
}  // namespace engine

namespace game {

class MenuGlav;

class Kompas : public engine::Component {
public:
    engine::Ref<engine::SceneObject> _komposButton;  // "KompasButton"
    engine::Ref<engine::Image> _imageButom;          // the button's image, which blinks
    engine::Ref<engine::SceneObject> _detalImgKompas;  // "Detal_ImajKompas"
    float KoDistance = 0;
    float _vertDistans = 0;
    engine::Ref<engine::SceneObject> go;
    engine::Ref<engine::Image> _imag;
    float _mindistans = 10;   // metres beyond which nothing shows
    float _angleLook = 40;    // degrees beyond which nothing shows
    float _sredn = 0;         // current alpha
    std::vector<engine::Ref<engine::SceneObject>> _KeyN;
    engine::Ref<engine::SceneObject> _player;
    engine::Ref<engine::Text> _kompas_Rostojnie_Text;
    engine::Quat lookr{1, 0, 0, 0};
    float angle = 0;
    bool _activescript = false;
    engine::Ref<MenuGlav> _galvMenu;
    engine::Ref<engine::SceneObject> _handkompass;  // setting: first-use pointer

    void KompasOn();
    void DetalSerch();
    void UpInfo() {}
    void AnimaOFF() {}

    // The angle between the player's rotation and the rotation looking from him to `o`.
    float angleTo(const engine::SceneObject& o);

    void onCreate() override;

private:
    engine::Routine SerchDet();
    engine::Routine ClolorTime();
    void stopAll();
    void setAlpha(float a);
};

void describeKompas(engine::Registry& r);

}  // namespace game
