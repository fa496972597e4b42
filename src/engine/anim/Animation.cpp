/*
 * Advances the animators and timelines of a world once per update, and describes both types to the
 * registry. The lists hold Ref handles, so a component that is destroyed without leaving reads as
 * null and is skipped, then dropped at the end of the update. Animators run before timelines, so
 * what a timeline writes in a frame lands after the animators' writes.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Registry.h"

#include <algorithm>

namespace engine {

// ---- the service ----

void AnimService::add(Animator& a) {
    // Adding the same animator again changes nothing; a second entry would advance it twice in one
    // frame.
    for (const auto& r : animators_)
        if (r.get() == &a) return;
    animators_.emplace_back(&a);
}

void AnimService::remove(Animator& a) {
    // Handles whose animator is gone are swept out together with the one that leaves.
    std::erase_if(animators_, [&](const Ref<Animator>& r) { return r.get() == &a || !r; });
}

void AnimService::add(PlayableDirector& d) {
    for (const auto& r : directors_)
        if (r.get() == &d) return;
    directors_.emplace_back(&d);
}

void AnimService::remove(PlayableDirector& d) {
    std::erase_if(directors_, [&](const Ref<PlayableDirector>& r) { return r.get() == &d || !r; });
}

void AnimService::update(float dt) {
    const Time& time = world_.time();
    // Components on unscaled time still get a capped step, so a long stall does not make them
    // jump: with a maximum of 0.1 s, a 2 s frame advances them by 0.1 s.
    const float real = std::min(time.unscaledDeltaTime, time.maximumDeltaTime);
    // Snapshots: an event may enable, disable or remove animators and timelines.
    const auto animators = animators_;
    for (const auto& r : animators)
        if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->advance(a->unscaledTime ? real : dt);
    // Copied only after the animators have run, so a timeline added by an animator's event still
    // advances in this frame.
    const auto directors = directors_;
    for (const auto& r : directors)
        if (PlayableDirector* d = r.get(); d && d->isActiveAndEnabled()) d->advance(d->unscaledTime ? real : dt);
    std::erase_if(animators_, [](const Ref<Animator>& r) { return !r; });
    std::erase_if(directors_, [](const Ref<PlayableDirector>& r) { return !r; });
}

AnimService& animService(World& w) {
    if (AnimService* s = w.service<AnimService>()) return *s;
    return w.addService<AnimService>(w);
}

void installAnim(World& w) { animService(w); }

// ---- registration ----

namespace {

void describeAnimator(TypeBuilder<Animator>& t) {
    t.field("speed", &Animator::speed).field("unscaledTime", &Animator::unscaledTime);
    t.custom("parameters", "parameters", &Animator::describeParameters, &Animator::setParametersFromData);
    t.custom("tweens", "list of tweens", &Animator::describeTweens, &Animator::setTweensFromData);
    // Operations are found by these names at run time, so a tween event with the op "SetTrigger"
    // can drive an animator on its own object.
    t.op("SetBool", &Animator::SetBool)
        .op("SetFloat", &Animator::SetFloat)
        .op("SetInteger", &Animator::SetInteger)
        .op("SetTrigger", &Animator::SetTrigger)
        .op("ResetTrigger", &Animator::ResetTrigger)
        .op("Set", &Animator::Set)
        .op("ToggleBool", &Animator::ToggleBool);
}

void describeDirector(TypeBuilder<PlayableDirector>& t) {
    t.field("playOnAwake", &PlayableDirector::playOnAwake)
        .field("duration", &PlayableDirector::duration)
        .field("wrapMode", &PlayableDirector::wrapMode)
        .field("unscaledTime", &PlayableDirector::unscaledTime)
        .field("stopped", &PlayableDirector::stopped)
        .field("time", &PlayableDirector::time)
        .field("state", &PlayableDirector::state);
    t.custom("tracks", "list of tracks", &PlayableDirector::describeTracks, &PlayableDirector::setTracksFromData);
    t.op("Play", &PlayableDirector::Play)
        .op("Stop", &PlayableDirector::Stop)
        .op("Pause", &PlayableDirector::Pause)
        .op("Resume", &PlayableDirector::Resume);
}

}  // namespace

void registerAnimTypes(Registry& r) {
    r.enumeration<DirectorWrap>("wrap mode", {{"None", DirectorWrap::None}, {"Loop", DirectorWrap::Loop}, {"Hold", DirectorWrap::Hold}});
    r.enumeration<PlayState>("play state", {{"Stopped", PlayState::Stopped}, {"Playing", PlayState::Playing}, {"Paused", PlayState::Paused}});
    r.type<Animator>("Animator", describeAnimator);
    r.type<PlayableDirector>("PlayableDirector", describeDirector);
}

}  // namespace engine
