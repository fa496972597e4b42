/*
 * Toggles a scan that picks one tagged object and shows its icon and distance, faded by how near
 * it is and how squarely the player faces it. KompasOn starts and stops the work, and DetalSerch
 * looks up the widgets and the player before launching two frame-by-frame routines. SerchDet
 * chooses the target and sets the alpha, while ClolorTime blinks the button independently.
 * SerchDet also ends the blinking whenever it finishes by itself, so the button does not go on
 * pulsing without a scan.
 */
#include "game/interaction/Kompas.h"

#include <cmath>
#include <cstdio>

#include "engine/anim/Animator.h"
#include "engine/core/Registry.h"
#include "engine/core/World.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/Links.h"
#include "game/interaction/Item.h"
#include "game/menu/MenuGlav.h"
#include "game/state/AllScore.h"

namespace game {

void Kompas::onCreate() {
    engine::World& w = world();
    _galvMenu = links::menu(*this);
    if (engine::SceneObject* b = links::findPath(*this, "KompasButton")) {
        _komposButton = b;
        _imageButom = b->getComponent<engine::Image>();
    }
    engine::SceneObject* d = object().findChild("Detal_ImajKompas");
    if (!d) d = w.find("Detal_ImajKompas");
    if (d) {
        _detalImgKompas = d;
        d->setActive(false);
    }
    // The first-use pointer stays visible only while the flag is still set; KompasOn hides it when
    // it clears the flag.
    if (!AllScore::_kompasButton)
        if (engine::SceneObject* h = _handkompass.get()) h->setActive(false);
}

// The names must match those given to startRoutine in DetalSerch, since they are the only link to
// the running routines.
void Kompas::stopAll() {
    stopRoutines("SerchDet");
    stopRoutines("ClolorTime");
}

// While the first-use flag is set, a press also pauses the game, removes the pointer and opens the
// tutorial panel. Clearing the flag keeps later presses out of that branch. Both paths go on to
// the toggle, so the first press switches the compass as well.
void Kompas::KompasOn() {
    if (AllScore::_kompasButton) {
        if (MenuGlav* m = _galvMenu.get()) {
            m->m_isPause = true;
            m->ADSMPouse();
        }
        AllScore::_kompasButton = false;
        if (engine::SceneObject* h = _handkompass.get()) h->setActive(false);
        if (engine::SceneObject* b = _komposButton.get())
            if (auto* a = b->getComponent<engine::Animator>()) a->SetBool("button_on", false);
        if (MenuGlav* m = _galvMenu.get())
            if (engine::SceneObject* p = m->_kompasTutorialPanal.get()) p->setActive(true);
    }
    _activescript = !_activescript;
    if (_activescript) {
        DetalSerch();
    } else {
        stopAll();
        if (engine::SceneObject* d = _detalImgKompas.get()) d->setActive(false);
    }
}

void Kompas::DetalSerch() {
    engine::World& w = world();
    if (!_detalImgKompas) _detalImgKompas = w.find("Detal_ImajKompas");
    if (engine::SceneObject* d = _detalImgKompas.get()) {
        d->setActive(true);
        _imag = d->getComponent<engine::Image>();
    }
    engine::SceneObject* t = object().findChild("Kompas_Dlina_Text");
    if (!t) t = w.find("Kompas_Dlina_Text");
    if (t) _kompas_Rostojnie_Text = t->getComponent<engine::Text>();
    // Starts transparent so that no icon from an earlier scan shows before SerchDet has set a
    // sprite and an alpha.
    if (engine::Image* i = _imag.get()) i->color = {1, 1, 1, 0};
    _player = links::player(w);
    startRoutine("SerchDet", SerchDet());
    startRoutine("ClolorTime", ClolorTime());
}

// The dot product of two unit quaternions is the cosine of half the angle between them, hence the
// doubling: 0.9397 gives 2 * 20 = 40 degrees. The absolute value is needed because q and -q are
// the same rotation, and the cap at 1 keeps acos in its domain. Without a player it returns 180,
// beyond the default view angle. An object at the player's own position counts as straight ahead,
// because a zero vector cannot be normalized.
float Kompas::angleTo(const engine::SceneObject& o) {
    const engine::SceneObject* p = _player.get();
    if (!p) return 180;
    const engine::Vec3 d = o.transform().position() - p->transform().position();
    lookr = glm::length(d) > 1e-6f ? engine::quatLookRotation(glm::normalize(d)) : p->transform().rotation();
    const float dot = std::min(1.0f, std::fabs(glm::dot(p->transform().rotation(), lookr)));
    return std::fabs(dot - 1.0f) < 1e-6f ? 0.0f : glm::degrees(2.0f * std::acos(dot));
}

void Kompas::setAlpha(float a) {
    if (engine::Image* i = _imag.get()) i->color = {1, 1, 1, a};
    if (engine::Text* t = _kompas_Rostojnie_Text.get()) t->color = {1, 1, 1, a};
}

engine::Routine Kompas::SerchDet() {
    for (;;) {
        engine::World& w = world();
        bool stop = false;
        if (AllScore::_playerDied) stop = true;  // this step still runs to its end
        // The list is rebuilt in every step, so objects that have appeared, gone or changed tag
        // since the last frame are taken into account.
        _KeyN.clear();
        for (engine::SceneObject* o : w.findAllWithTag("KeyNight")) _KeyN.emplace_back(o);
        for (engine::SceneObject* o : w.findAllWithTag("Key Room")) _KeyN.emplace_back(o);
        const engine::SceneObject* p = _player.get();
        if (_KeyN.empty() || !p) {
            if (engine::SceneObject* d = _detalImgKompas.get()) d->setActive(false);
            stopRoutines("ClolorTime");
            co_return;
        }
        const engine::Vec3 pp = p->transform().position();
        engine::SceneObject* first = _KeyN.front().get();
        go = first;
        // The first entry seeds the search; another replaces it only if strictly nearer, so of two
        // equal distances the earlier one stays.
        KoDistance = glm::distance(first->transform().position(), pp);
        for (const auto& r : _KeyN) {
            engine::SceneObject* o = r.get();
            const float dy = o->transform().position().y - pp.y;
            const float d = glm::distance(o->transform().position(), pp);
            angle = angleTo(*o);
            const engine::SceneObject* parent = o->parent();
            if (dy > -1.5f && dy < 1.5f && d < KoDistance && !(parent && parent->name() == "KeyObg_offset") && angle < _angleLook) {
                KoDistance = d;
                go = o;
                _vertDistans = dy;
            }
        }
        engine::SceneObject* target = go.get();
        const Item* it = target->getComponent<Item>();
        // A target without an Item gets an empty sprite, which clears the icon of the previous
        // target.
        if (engine::Image* i = _imag.get()) i->sprite = it ? it->_keyImag : engine::SpriteRef{};
        if (engine::Text* t = _kompas_Rostojnie_Text.get()) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.1fm", double(KoDistance));
            // The text is assigned only when the rounded figure changes: moving from 3.12 to 3.14
            // m leaves "3.1m" untouched.
            if (t->text != buf) t->text = buf;
        }
        // The loop leaves `angle` at the last candidate it tested, so the chosen target's angle is
        // worked out again.
        const float a = angleTo(*target);
        angle = a;
        if (a < _angleLook && KoDistance < _mindistans) {
            // The weaker of the two factors wins. With the defaults, 4 m away and 10 degrees off
            // gives min(0.6, 0.75) = 0.6. The test above keeps both factors over 0.
            _sredn = std::min(1 - KoDistance / _mindistans, 1 - a / _angleLook);
            setAlpha(_sredn);
        } else {
            setAlpha(0);
        }
        if (stop) {
            stopRoutines("ClolorTime");
            co_return;
        }
        co_await engine::nextFrame();
    }
}

// `t` is a countdown that picks the phase and `m` is the alpha; both move 0.01 per frame, so the
// pace follows the frame rate. The first pass dims to about 0.75 and climbs back to nearly 1.
// Later passes start from t = 1, dim to about 0.25, rise to about 0.5 and then jump to full.
engine::Routine Kompas::ClolorTime() {
    float t = 0.5f, m = 1;
    if (engine::Image* i = _imageButom.get()) i->color = {1, 1, 1, 1};
    for (;;) {
        engine::Image* i = _imageButom.get();
        if (t > 0.25f) {
            t -= 0.01f;
            m -= 0.01f;
            if (i) i->color = {1, 1, 1, m};
        }
        if (t > 0 && t < 0.25f) {
            t -= 0.01f;
            m += 0.01f;
            if (i) i->color = {1, 1, 1, m};
        }
        if (t <= 0) {
            t = 1;
            m = 1;
        }
        co_await engine::nextFrame();
    }
}

// The fields left out, such as `_player`, `_imag` and `_KeyN`, are filled in at run time. UpInfo
// and AnimaOFF have empty bodies, so calling these operations changes nothing.
void describeKompas(engine::Registry& r) {
    r.type<Kompas>("Kompas", [](engine::TypeBuilder<Kompas>& t) {
        t.field("KoDistance", &Kompas::KoDistance)
            .field("_vertDistans", &Kompas::_vertDistans)
            .field("go", &Kompas::go)
            .field("_mindistans", &Kompas::_mindistans)
            .field("_angleLook", &Kompas::_angleLook)
            .field("_sredn", &Kompas::_sredn)
            .field("angle", &Kompas::angle)
            .field("_activescript", &Kompas::_activescript)
            .field("_handkompass", &Kompas::_handkompass)
            .op("KompasOn", &Kompas::KompasOn)
            .op("DetalSerch", &Kompas::DetalSerch)
            .op("UpInfo", &Kompas::UpInfo)
            .op("AnimaOFF", &Kompas::AnimaOFF);
    });
}

}  // namespace game
