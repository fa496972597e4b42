/*
 * Turns the trees under the overlay canvases into one flat list of rectangles and colours, and
 * searches that same list from its end to find what a pointer hits. Layout first picks and sorts
 * the root canvases, then compares digests of what the last pass read, and walks the trees again
 * only when a digest differs. The recorder and the walk must read the same things in the same way,
 * or a change would go unnoticed. Pointer calls remember the pressed object per pointer id, so
 * moves and the release reach it wherever the pointer is by then. Handlers may destroy objects, so
 * references and handles are looked up again between calls.
 */
#include "engine/ui/UiService.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/core/SceneObject.h"
#include "engine/core/TypeInfo.h"
#include "engine/ui/Effects.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/TouchControls.h"

namespace engine {

namespace {

// Types of other services that never take a press (names, so ui needs none of their headers).
constexpr const char* kPassiveTypeNames[] = {"Animator", "PlayableDirector", "AudioSource", "AudioListener"};

// Registering the same item twice leaves one entry, so it is not laid out, sampled or simulated
// twice.
template <class T>
void addUnique(std::vector<Ref<T>>& list, T& item) {
    for (const auto& r : list)
        if (r.get() == &item) return;
    list.emplace_back(&item);
}

// Also drops entries whose object is gone, so a removal tidies the whole list.
template <class T>
void removeItem(std::vector<Ref<T>>& list, T& item) {
    std::erase_if(list, [&](const Ref<T>& r) { return !r || r.get() == &item; });
}

// Lines a text takes when wrapped at `width` (greedy, by words; explicit line breaks kept).
int lineCount(std::string_view text, float width, int size, const UiService::TextMeasure& measure) {
    int lines = 0;
    size_t start = 0;
    // The test is <= so that an empty text still counts one line and a trailing break opens an
    // empty one: "a\n" has size 2, start becomes 2 after the first paragraph, and the result is 2.
    while (start <= text.size()) {
        const size_t nl = text.find('\n', start);
        const std::string_view para = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
        ++lines;
        std::string line;
        size_t i = 0;
        while (i < para.size()) {
            size_t sp = para.find(' ', i);
            if (sp == std::string_view::npos) sp = para.size();
            const std::string word(para.substr(i, sp - i));
            const std::string candidate = line.empty() ? word : line + " " + word;
            // A word that starts a line is accepted whatever its width, so a word wider than the
            // box stands alone instead of looping or being split. With 10 units per glyph and a
            // width of 50, "aaa bbb" measures 70 and takes two lines.
            if (!line.empty() && measure(candidate, size) > width) {
                ++lines;
                line = word;
            } else {
                line = candidate;
            }
            // Two spaces in a row give an empty word here, which still adds its space to a line
            // already begun; at the start of a line it adds nothing.
            i = sp + 1;
        }
        if (nl == std::string_view::npos) break;
        start = nl + 1;
    }
    return lines;
}

// Bits rather than plain values, because one component can be several of these at once, such as a
// text that is also a graphic. The static_casts in the walks rely on these bits having been set by
// a dynamic_cast to the same class.
enum Kind : uint32_t {
    kGraphic = 1u << 0,
    kText = 1u << 1,
    kRect = 1u << 2,
    kCanvas = 1u << 3,
    kSelectable = 1u << 4,
    kSlider = 1u << 5,
    kPassive = 1u << 6,  // never takes a press
};

}  // namespace

// The slow path of kindOf(), reached when the slot table has no entry for this handle. The answer
// is kept both by type and by slot.
uint32_t UiService::findKind(const Component& c) const {
    const Handle h = c.handle();
    // Every component of one C++ type shares its TypeInfo, so one look per type is enough
    // (dynamic_cast on every component of every frame would cost more than the layout).
    const TypeInfo* t = &c.type();
    auto remember = [&](uint32_t k) {
        if (h.index >= kindBySlot_.size()) kindBySlot_.resize(size_t(h.index) + 1, {0, 0});
        // The generation is stored with the kind so that a component that later reuses this slot
        // is not taken for the old one.
        kindBySlot_[h.index] = {h.generation, k};
        return k;
    };
    if (auto it = kinds_.find(t); it != kinds_.end()) return remember(it->second);
    uint32_t k = 0;
    if (dynamic_cast<const Graphic*>(&c)) k |= kGraphic | kPassive;
    if (dynamic_cast<const Text*>(&c)) k |= kText;
    if (dynamic_cast<const RectTransform*>(&c)) k |= kRect | kPassive;
    if (dynamic_cast<const Canvas*>(&c)) k |= kCanvas | kPassive;
    if (dynamic_cast<const Selectable*>(&c)) k |= kSelectable;
    if (dynamic_cast<const Slider*>(&c)) k |= kSlider;
    if (dynamic_cast<const LineRenderer*>(&c) || dynamic_cast<const ParticleSystem*>(&c)) k |= kPassive;
    // These match a type's own name only, while the registered passive types below are tested with
    // isA().
    for (const char* n : kPassiveTypeNames)
        if (t->name == n) k |= kPassive;
    for (const TypeInfo* p : passive_)
        if (t->isA(*p)) k |= kPassive;
    // The passive types are folded into this cached value, which is why addPointerPassiveType()
    // has to clear both caches.
    kinds_[t] = k;
    return remember(k);
}

// Both replay() and visit() ask here, so the graphic whose tint is compared is the one that gets
// tinted. Null when the control has no target and no graphic of its own.
Graphic* UiService::graphicOf(const Selectable& s) const {
    if (Graphic* g = s.targetGraphic.get()) return g;
    for (const auto& c : s.object().components())
        if (kindOf(*c) & kGraphic) return static_cast<Graphic*>(c.get());
    return nullptr;
}

UiService::UiService(World& world) : world_(world) {
    // Without a real font: an average glyph is about half as wide as the font is tall.
    measure_ = [](std::string_view text, int size) { return 0.5f * float(size) * float(utf8Length(text)); };
}

// A zero or negative size is ignored and the last good one stays, since the layout derives its
// scales from it. Nothing is laid out here: the size is part of the root digest, so the next
// layout() sees the change.
void UiService::setScreenSize(Vec2 pixels) {
    if (pixels.x > 0 && pixels.y > 0) screen_ = pixels;
}

// ---- registration ----

void UiService::add(Canvas& c) { addUnique(canvases_, c); }
void UiService::remove(Canvas& c) { removeItem(canvases_, c); }
void UiService::add(TouchField& t) { addUnique(touchFields_, t); }
void UiService::remove(TouchField& t) { removeItem(touchFields_, t); }
void UiService::add(ParticleSystem& p) { addUnique(particles_, p); }
void UiService::remove(ParticleSystem& p) { removeItem(particles_, p); }

void UiService::setOpenDropdown(Dropdown* d) {
    Dropdown* old = dropdown_.get();
    if (old == d) return;
    // Cleared before Hide(), so that a call back into this function from there finds no old list
    // to close again.
    dropdown_ = {};
    if (old && old->expanded()) old->Hide();  // one list open at a time
    dropdown_ = Ref<Dropdown>(d);
}

// A registered list that is collapsed or disabled counts as not open, though dropdown_ still
// refers to it; placeDropdown() uses that to close one that was disabled while expanded.
Dropdown* UiService::openDropdown() const {
    Dropdown* d = dropdown_.get();
    return d && d->expanded() && d->isActiveAndEnabled() ? d : nullptr;
}

// ---- layout ----

// ---- what the layout reads ----

void UiService::Digest::text(const std::string& t) {
    // The length goes in first because the tail is padded with zeros: without it, "a" and "a"
    // followed by a zero byte would fold to the same word. A text of 11 bytes gives its length,
    // one full word and a word holding the last 3 bytes.
    put(uint64_t(t.size()));
    size_t i = 0;
    for (; i + 8 <= t.size(); i += 8) {
        uint64_t w;
        std::memcpy(&w, t.data() + i, 8);
        put(w);
    }
    uint64_t rest = 0;
    std::memcpy(&rest, t.data() + i, t.size() - i);
    put(rest);
}

// The overlay canvases that are laid out on their own, in drawing order: by sort order, ties
// by scene order (a canvas below another one is part of it unless it overrides the sorting).
void UiService::collectRoots() {
    // Dead entries go first, so both loops below can use the pointers without a null test.
    std::erase_if(canvases_, [](const Ref<Canvas>& r) { return !r; });
    rootsNow_.clear();
    for (const auto& r : canvases_) {
        const Canvas* c = r.get();
        rootsNow_.push_back({c, c->isActiveAndEnabled(), c->renderMode, c->overrideSorting, c->sortingOrder});
    }
    // The snapshot covers switches that the hierarchy count may not reflect, such as the sort
    // order; both must match to keep the sorted roots.
    if (rootsVersion_ == world_.hierarchyVersion() && rootsNow_ == rootsFrom_) return;  // the same roots
    rootsVersion_ = world_.hierarchyVersion();
    rootsFrom_.swap(rootsNow_);
    roots_.clear();
    rootKeys_.clear();
    for (const auto& r : canvases_) {
        Canvas* c = r.get();
        if (!c->isActiveAndEnabled() || c->renderMode != CanvasRenderMode::ScreenSpaceOverlay) continue;
        // Any canvas further up counts, enabled or not, so a canvas below a disabled one does not
        // become a root by itself.
        if (!c->overrideSorting) {
            bool nested = false;
            for (SceneObject* p = c->object().parent(); p && !nested; p = p->parent())
                for (const auto& comp : p->components()) nested = nested || (kindOf(*comp) & kCanvas) != 0;
            if (nested) continue;  // drawn with the canvas above it
        }
        // The key is the path from the world's root list down to the canvas, stored as a range of
        // rootKeys_ by index because that vector grows. A canvas that is child 2 of root 1 pushes
        // 2, then 1, and is reversed to {1, 2}; it sorts after {1}, its parent, and before {2}.
        const size_t begin = rootKeys_.size();
        const SceneObject* cur = &c->object();
        for (; cur->parent(); cur = cur->parent()) rootKeys_.push_back(cur->transform().siblingIndex());
        const auto& top = world_.roots();
        rootKeys_.push_back(size_t(std::find(top.begin(), top.end(), cur) - top.begin()));
        std::reverse(rootKeys_.begin() + long(begin), rootKeys_.end());
        roots_.push_back({c->sortingOrder, begin, rootKeys_.size(), c});
    }
    std::sort(roots_.begin(), roots_.end(), [&](const Root& a, const Root& b) {
        if (a.order != b.order) return a.order < b.order;
        return std::lexicographical_compare(rootKeys_.begin() + long(a.keyBegin), rootKeys_.begin() + long(a.keyEnd),
                                            rootKeys_.begin() + long(b.keyBegin), rootKeys_.begin() + long(b.keyEnd));
    });
}

// Walks the tree in the same order and with the same early exits as visit(). What visit() reads
// there has to be folded or listed here, or a change to it would not cause a new pass.
void UiService::record(SceneObject& o, bool isRoot, Digest& in, std::vector<Step>& steps) {
    in.put(o.handle());
    const bool active = o.activeInHierarchy();
    const auto& comps = o.components();
    const auto& kids = o.transform().children();
    // Activity takes bit 0, the component count starts at bit 1 and the child count at bit 32. An
    // active object with 3 components and 2 children has 7 in the low half and 2 in the high half.
    in.put(uint64_t(active) | uint64_t(comps.size()) << 1 | uint64_t(kids.size()) << 32);
    if (!active) return;
    // Only saves a second lookup: components past the sixteenth are classified again in the loop
    // below.
    constexpr size_t kMaxKept = 16;
    uint32_t kinds[kMaxKept];
    bool hasRect = false;
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& comp = *comps[i];
        in.put(comp.handle());
        const uint32_t kind = kindOf(comp);
        if (i < kMaxKept) kinds[i] = kind;
        if (!isRoot && (kind & kCanvas)) {
            const auto& nested = static_cast<const Canvas&>(comp);
            const uint64_t state = uint64_t(nested.enabled()) | uint64_t(nested.overrideSorting) << 1;
            // Listed before the return, so that a nested canvas left out of this walk is still
            // watched and brings a new walk when it is switched on.
            steps.push_back({Step::Nested, state, &comp});
            if (!nested.enabled() || nested.overrideSorting) return;
        }
        if ((kind & kRect) && !hasRect) {
            hasRect = true;
            steps.push_back({Step::Rect, 0, &comp});
        }
    }
    // A root's own scale is left out because visit() ignores it and uses the canvas scale instead.
    if (!isRoot) steps.push_back({Step::Scale, 0, &o});
    for (size_t i = 0; i < comps.size(); ++i) {
        Component& comp = *comps[i];
        const uint32_t kind = i < kMaxKept ? kinds[i] : kindOf(comp);
        if (!(kind & (kSlider | kSelectable | kGraphic))) continue;
        if (kind & kSlider) steps.push_back({Step::Slider, 0, &comp});
        if (kind & kSelectable) steps.push_back({Step::Select, 0, &comp});
        if (kind & kGraphic) steps.push_back({Step::Graphic, uint64_t((kind & kText) != 0), &comp});
    }
    for (SceneObject* k : kids) record(*k, false, in, steps);
}

// The steps hold raw pointers, so the list may be read only while the canvas's subtreeVersion() is
// the one it was recorded at. On false, `values` keeps its old content and the caller must record
// again.
bool UiService::replay(const std::vector<Step>& steps, uint64_t& values) {
    Digest in;
    for (const Step& s : steps) {
        switch (s.kind) {
            case Step::Nested: {
                const auto& nested = *static_cast<const Canvas*>(s.p);
                if ((uint64_t(nested.enabled()) | uint64_t(nested.overrideSorting) << 1) != s.state) return false;
                break;
            }
            case Step::Rect: {
                const auto& rt = *static_cast<const RectTransform*>(s.p);
                in.put(rt.anchorMin), in.put(rt.anchorMax), in.put(rt.pivot), in.put(rt.sizeDelta), in.put(rt.anchoredPosition);
                break;
            }
            case Step::Scale: {
                const Vec3& sc = static_cast<const SceneObject*>(s.p)->transform().localScale();
                in.put(sc.x, sc.y);
                break;
            }
            // The step of a slider comes before those of the children of its object, so a fill or
            // handle below it is folded at its new place in this same reading.
            case Step::Slider:
                // A slider places its fill and handle from its value: done here as the layout
                // does it, so that a new value shows as a moved rectangle.
                static_cast<Slider*>(s.p)->updateVisuals();
                break;
            case Step::Select: {
                const auto& sel = *static_cast<const Selectable*>(s.p);
                const Graphic* g = graphicOf(sel);
                const bool tints = g && sel.isActiveAndEnabled();
                // The graphic's handle is folded as well as the tint, because the target can be
                // changed without any change to the tree. A control that tints nothing folds an
                // empty handle.
                in.put(tints ? g->handle() : Handle{});
                if (tints) {
                    const Color t = sel.currentTint();
                    in.put(t.r, t.g), in.put(t.b, t.a);
                }
                break;
            }
            case Step::Graphic: {
                const auto& g = *static_cast<const Graphic*>(s.p);
                in.put(uint64_t(g.enabled()));
                // A disabled graphic gives only its switch, so recolouring it while hidden costs
                // no pass.
                if (!g.enabled()) break;
                in.put(g.color.r, g.color.g), in.put(g.color.b, g.color.a);
                if (s.state) {
                    const auto& t = static_cast<const Text&>(g);
                    // The cast to uint32_t keeps a negative size from spreading its sign into the
                    // upper half, where the best-fit flag is. Without best fit the string moves no
                    // rectangle, so editing it causes no pass.
                    in.put(uint64_t(uint32_t(t.fontSize)) | uint64_t(t.resizeTextForBestFit) << 32);
                    if (t.resizeTextForBestFit) {
                        in.put(uint64_t(uint32_t(t.resizeTextMinSize)) | uint64_t(uint32_t(t.resizeTextMaxSize)) << 32);
                        in.put(t.lineSpacing, t.richText ? 1.0f : 0.0f);
                        in.text(t.text);
                    }
                }
                break;
            }
        }
    }
    values = in.h;
    return true;
}

// ---- layout ----

void UiService::layout() {
    collectRoots();
    Digest top;
    top.put(screen_);
    top.put(uint64_t(measureVersion_) | uint64_t(roots_.size()) << 32);
    // Scales are folded as results, so whatever makes scaleFor() answer differently is noticed.
    // The zero only fills the second half of the word.
    for (const Root& r : roots_) top.put(r.canvas->handle()), top.put(r.canvas->scaleFor(screen_), 0.0f);
    bool dirty = !laidOut_ || top.h != rootDigest_;
    rootDigest_ = top.h;
    // Tapes match roots by position. When the roots are reordered, the canvas test below fails and
    // the tape is recorded anew.
    tapes_.resize(roots_.size());
    for (size_t i = 0; i < roots_.size(); ++i) {
        Tape& t = tapes_[i];
        const uint64_t shape = t.shape, values = t.values;
        const Canvas* c = roots_[i].canvas;
        const uint64_t stamp = c->object().subtreeVersion();
        // The order of these tests matters: replay() follows the stored pointers, so it may run
        // only after the canvas and its stamp have been found unchanged.
        if (t.canvas != c || t.stamp != stamp || !replay(t.steps, t.values)) {
            Digest d;
            t.canvas = c;
            t.stamp = stamp;
            t.steps.clear();
            record(roots_[i].canvas->object(), true, d, t.steps);
            t.shape = d.h;
            replay(t.steps, t.values);
        }
        // A new walk alone does not force a pass: if it folds to the same digests, the layout
        // stands. The loop goes on after the first difference because every tape has to be brought
        // up to date.
        dirty = dirty || t.shape != shape || t.values != values;
    }
    if (dirty) {
        // The old list is the record of what was marked drawn, so the marks are taken back before
        // it is cleared; visit() sets them again for what is still shown.
        for (const auto& item : items_)
            if (Graphic* g = item.graphic.get()) g->drawn = false;
        items_.clear();
        layouts_.clear();
        tints_.clear();
        for (const Root& r : roots_) {
            Canvas* c = r.canvas;
            const float scale = c->scaleFor(screen_);
            c->appliedScale = scale;
            c->screenRect = {0, 0, screen_.x, screen_.y};
            // The root rectangle is in canvas units: a 1920 by 1080 screen at scale 2 is laid out
            // as 960 by 540, and the scale passed along turns it back into pixels.
            visit(c->object(), Rect{0, 0, screen_.x / scale, screen_.y / scale}, Vec2(scale), Vec2(0), *c, true);
        }
        // Controls tint the graphics they use (found while visiting; a graphic may be elsewhere).
        for (const auto& item : items_) {
            Graphic* g = item.graphic.get();
            auto it = tints_.find(g->handle().index);
            // A graphic that no control claims goes back to white, so the tint of a control since
            // disabled does not stay on it.
            g->tint = it == tints_.end() ? Color{1, 1, 1, 1} : it->second;
        }
        // Done last, because drawColor() needs the final tint; until here the items carry the
        // plain colour.
        for (auto& item : items_) item.color = item.graphic->drawColor();
        laidOut_ = true;
        ++passes_;
    }
    // Runs even when nothing was dirty, because the options and the scroll position of a list are
    // in no digest.
    placeDropdown();
}

// An open drop-down lists its options below itself.
void UiService::placeDropdown() {
    if (Dropdown* d = openDropdown()) {
        d->itemRects.clear();
        if (const UiLayout* l = layoutOf(d->object())) {
            // The item height is in canvas units and the rest here in pixels. Zero or less means
            // rows as tall as the control.
            const float h = d->itemHeight > 0 ? d->itemHeight * l->scale : l->rect.h;
            const int n = int(d->options.size());
            // The origin is at the bottom, so the control's y is the room below it.
            const float below = l->rect.y, above = screen_.y - (l->rect.y + l->rect.h);
            // Below when every option fits there, else above when they fit there, else on the
            // roomier side as many rows as fit, scrolled.
            const bool down = float(n) * h <= below || (float(n) * h > above && below >= above);
            // At least one row is shown, however little room there is, and the inner max keeps a
            // zero height from dividing. With rows of 30, 100 pixels below, 200 above and 10
            // options, the list opens upwards with 6 rows and can scroll to option 4 as its first.
            const int fit = std::max(1, int(std::floor((down ? below : above) / std::max(h, 1.0f))));
            d->rowsShown = std::min(n, fit);
            d->firstShown = std::clamp(d->firstShown, 0, n - d->rowsShown);
            for (int i = 0; i < n; ++i) {
                const int row = i - d->firstShown;
                if (row < 0 || row >= d->rowsShown) {
                    // Options scrolled out of view keep an empty rectangle, so that an index into
                    // itemRects is still the index of the option.
                    d->itemRects.push_back({l->rect.x, l->rect.y, 0, 0});
                    continue;
                }
                // The first visible row is the topmost one in both directions. Opening upwards
                // from y 500 and height 30 with 6 rows of 30, row 0 lies at 680 and row 5 at 530,
                // right on top of the control.
                const float y = down ? l->rect.y - float(row + 1) * h : l->rect.y + l->rect.h + float(d->rowsShown - 1 - row) * h;
                d->itemRects.push_back({l->rect.x, y, l->rect.w, h});
            }
        }
    } else if (Dropdown* stale = dropdown_.get(); stale && stale->expanded()) {
        // Reached when the list is still expanded but its control is no longer active and enabled.
        stale->Hide();
    }
}

// Rectangles are passed down in canvas units before any object scale; `scale` and `offset` turn
// them into pixels as unit * scale + offset. Parents are added before their children, which gives
// the drawing order.
void UiService::visit(SceneObject& o, const Rect& parent, Vec2 scale, Vec2 offset, const Canvas& canvas, bool isRoot) {
    if (!o.activeInHierarchy()) return;
    if (!isRoot)
        for (const auto& comp : o.components())
            if (kindOf(*comp) & kCanvas) {
                const auto* nested = static_cast<const Canvas*>(comp.get());
                if (!nested->enabled() || nested->overrideSorting) return;
            }
    RectTransform* rt = nullptr;
    for (const auto& comp : o.components())
        if (kindOf(*comp) & kRect) {
            rt = static_cast<RectTransform*>(comp.get());
            break;
        }
    // An object without a RectTransform passes its parent's rectangle on unchanged.
    const Rect local = (isRoot || !rt) ? parent : rt->layoutIn(parent);
    Vec2 own{1, 1};
    if (!isRoot) {
        const Vec3 s = o.transform().localScale();
        own = {s.x, s.y};
    }
    const Vec2 pivotAt = local.min() + (rt ? rt->pivot : Vec2(0.5f)) * local.size();
    const Vec2 s2 = scale * own;
    // Shifts the offset so that scaling an object leaves its pivot in place. With scale 2, own
    // scale 0.5, no offset and the pivot at 100, s2 is 1 and o2 is 100, so the pivot lands on 200,
    // just as it did unscaled.
    const Vec2 o2 = offset + pivotAt * (Vec2(1) - own) * scale;
    Rect screen{local.x * s2.x + o2.x, local.y * s2.y + o2.y, local.w * s2.x, local.h * s2.y};
    // A negative scale mirrors the rectangle; it is turned round to a positive size covering the
    // same pixels: x 100 with width -40 becomes x 60 with width 40.
    if (screen.w < 0) screen.x += screen.w, screen.w = -screen.w;
    if (screen.h < 0) screen.y += screen.h, screen.h = -screen.h;
    layouts_[o.handle().index] = {screen, std::abs(s2.x), &canvas};
    if (rt) {
        rt->rect = local;
        rt->screenRect = screen;
    }
    for (const auto& comp : o.components()) {
        const uint32_t kind = kindOf(*comp);
        // Has to come before the children are visited, since the fill and handle are placed by it
        // and may be among them.
        if (kind & kSlider) static_cast<Slider*>(comp.get())->updateVisuals();
        if (kind & kSelectable) {
            auto* sel = static_cast<Selectable*>(comp.get());
            // When two controls tint one graphic, the one visited later wins.
            if (Graphic* g = graphicOf(*sel); g && sel->isActiveAndEnabled()) tints_[g->handle().index] = sel->currentTint();
        }
        if (!(kind & kGraphic) || !comp->enabled()) continue;
        auto* g = static_cast<Graphic*>(comp.get());
        g->screenRect = screen;
        g->drawn = true;
        if (kind & kText) {
            auto* t = static_cast<Text*>(g);
            // Fitted in canvas units, so the chosen size does not include the canvas scale.
            t->resolvedFontSize = bestFit(*t, local);
        }
        items_.push_back({Ref<Graphic>(g), &canvas, screen, g->color});
    }
    const std::vector<SceneObject*> kids = o.transform().children();
    for (SceneObject* k : kids) visit(*k, local, s2, o2, canvas, false);
}

// Tries sizes downwards one by one, as the number of wrapped lines also depends on the size. A
// single line in a box 50 high with line spacing 1 gets 43: 44 * 1.15 is 50.6, 43 * 1.15 is 49.45.
int UiService::bestFit(const Text& t, const Rect& units) const {
    if (!t.resizeTextForBestFit) return t.fontSize;
    const std::string plain = plainText(t.runs());
    // The two limits may be given in either order, and the result is at least 1. The lower limit
    // is returned without a test, so a text may still overflow there.
    const int lo = std::max(1, std::min(t.resizeTextMinSize, t.resizeTextMaxSize));
    const int hi = std::max(t.resizeTextMinSize, t.resizeTextMaxSize);
    for (int size = hi; size > lo; --size) {
        const float height = float(lineCount(plain, units.w, size, measure_)) * float(size) * 1.15f * t.lineSpacing;
        if (height <= units.h) return size;
    }
    return lo;
}

// The pointer leads into the table of the last pass; a new pass clears that table, so don't keep
// it across layout().
const UiLayout* UiService::layoutOf(const SceneObject& o) const {
    auto it = layouts_.find(o.handle().index);
    return it == layouts_.end() ? nullptr : &it->second;
}

std::optional<Vec2> UiService::centerOf(const SceneObject& o) const {
    if (const UiLayout* l = layoutOf(o)) return l->rect.center();
    return std::nullopt;
}

// ---- pointer ----

SceneObject* UiService::raycast(Vec2 pos) const {
    for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
        Graphic* g = it->graphic.get();
        // These switches are read live, so turning off raycastTarget works at once without a new
        // pass; only the rectangle is from the last one.
        if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
        if (it->rect.contains(pos)) return &g->object();
    }
    return nullptr;
}

bool UiService::handlesPointer(const Component& c) const { return !(kindOf(c) & kPassive); }

SceneObject* UiService::bubble(SceneObject& hit) const {
    for (SceneObject* o = &hit; o; o = o->parent()) {
        // Handlers are looked for before the canvas test, so a component on the canvas object
        // itself can still take the press.
        for (const auto& c : o->components())
            if (c->isActiveAndEnabled() && handlesPointer(*c)) return o;
        bool canvas = false;
        for (const auto& c : o->components()) canvas |= (kindOf(*c) & kCanvas) != 0;
        if (canvas) break;  // not past the canvas
    }
    return &hit;  // nothing handles it: it still stops the press here
}

SceneObject* UiService::receiverAt(Vec2 pos) const {
    if (SceneObject* hit = raycast(pos)) return bubble(*hit);
    // The picker's object is used as it is, without going up to its parents.
    return picker_ ? picker_(pos) : nullptr;
}

// The handles are collected first because a handler may add or destroy components, even the object
// itself. Each is looked up again right before its call, and `o` is not touched once the calls
// begin.
void UiService::deliver(SceneObject& o, void (Component::*fn)(const PointerEvent&), const PointerEvent& ev) {
    std::vector<Handle> comps;
    for (const auto& c : o.components()) comps.push_back(c->handle());
    for (Handle h : comps)
        if (auto* c = dynamic_cast<Component*>(detail::HandleTable::get(h)); c && c->isActiveAndEnabled()) (c->*fn)(ev);
}

void UiService::deliverDrag(SceneObject& o, void (PointerDragHandler::*fn)(const UiPointer&), const PointerEvent& ev) {
    UiPointer p;
    p.event = ev;
    // Taken once before the first call, so all handlers get the same rectangle and scale. An
    // object that was not laid out leaves the defaults.
    if (const UiLayout* l = layoutOf(o)) p.rect = l->rect, p.scale = l->scale;
    std::vector<Handle> comps;
    for (const auto& c : o.components()) comps.push_back(c->handle());
    for (Handle h : comps) {
        auto* c = dynamic_cast<Component*>(detail::HandleTable::get(h));
        if (!c || !c->isActiveAndEnabled()) continue;
        if (auto* d = dynamic_cast<PointerDragHandler*>(c)) (d->*fn)(p);
    }
}

void UiService::recordPointer(const char* kind, Vec2 pos, int pointerId) {
    char b[96];
    // Nine significant digits bring a float back exactly when the line is read again.
    std::snprintf(b, sizeof b, "pointer %s %.9g %.9g %d", kind, double(pos.x), double(pos.y), pointerId);
    recordLine(b);
}

void UiService::pointerDown(Vec2 pos, int pointerId, int button) {
    if (recordLine) recordPointer("down", pos, pointerId);
    // Objects may have moved since the last frame, so the rectangles are brought up to date before
    // the hit test.
    layout();
    const PointerEvent ev{pos, button, pointerId};
    if (Dropdown* d = openDropdown()) {
        // The open list takes this press: a row picks its option, anywhere else closes it.
        const int row = d->itemAt(pos);
        // The row is read before Hide(), and the reference is tested after it because closing may
        // destroy the control.
        Ref<Dropdown> keep(d);
        d->Hide();
        if (row >= 0 && keep) keep->SetValue(row);
        // An empty press is kept so that the matching release finds no receiver and does not click
        // what was under the list.
        presses_[pointerId] = Press{};
        return;
    }
    SceneObject* r = receiverAt(pos);
    // Stored before the handlers run, so isPointerDown() already answers true inside them.
    presses_[pointerId] = Press{Ref<SceneObject>(r), pos};
    if (!r) return;
    const Ref<SceneObject> keep(r);
    deliver(*r, &Component::onPointerDown, ev);
    if (SceneObject* still = keep.get()) deliverDrag(*still, &PointerDragHandler::onUiPress, ev);
}

void UiService::pointerMove(Vec2 pos, int pointerId) {
    if (recordLine) recordPointer("move", pos, pointerId);
    const PointerEvent ev{pos, 0, pointerId};
    if (auto it = presses_.find(pointerId); it != presses_.end()) {
        it->second.last = pos;
        // The drag goes to the object that took the press, even when the pointer has left it.
        if (SceneObject* r = it->second.receiver.get()) deliverDrag(*r, &PointerDragHandler::onUiDrag, ev);
    }
    if (pointerId != 0) return;
    SceneObject* now = receiverAt(pos);
    if (now == hovered_.get()) return;
    if (SceneObject* old = hovered_.get()) deliver(*old, &Component::onPointerExit, ev);
    hovered_ = Ref<SceneObject>(now);
    if (SceneObject* n = hovered_.get()) deliver(*n, &Component::onPointerEnter, ev);
}

void UiService::pointerUp(Vec2 pos, int pointerId, int button) {
    if (recordLine) recordPointer("up", pos, pointerId);
    auto it = presses_.find(pointerId);
    if (it == presses_.end()) return;
    const Press press = it->second;
    // Copied and erased before any handler runs, so inside them the pointer already counts as up.
    presses_.erase(it);
    layout();
    const PointerEvent ev{pos, button, pointerId};
    SceneObject* r = press.receiver.get();
    if (!r) return;
    // Decided before onPointerUp, whose handlers may move or hide the object and so change whether
    // this was a click. The receiver is read again before each later call.
    const bool over = receiverAt(pos) == r;
    deliver(*r, &Component::onPointerUp, ev);
    if ((r = press.receiver.get())) deliverDrag(*r, &PointerDragHandler::onUiRelease, ev);
    if (over && (r = press.receiver.get())) deliver(*r, &Component::onPointerClick, ev);
}

// Sends no move, so the hovered object stays as it was.
void UiService::tap(Vec2 pos, int pointerId) {
    pointerDown(pos, pointerId);
    pointerUp(pos, pointerId);
}

// ---- the frame ----

void UiService::frameStart() {
    std::erase_if(touchFields_, [](const Ref<TouchField>& r) { return !r; });
    for (const auto& r : touchFields_) r->sample();
}

void UiService::update(float dt) {
    // Walks a copy, so that a system registered or removed during simulate() does not upset the
    // loop.
    const auto systems = particles_;
    for (const auto& r : systems)
        if (ParticleSystem* p = r.get(); p && p->isActiveAndEnabled()) p->simulate(dt);
    std::erase_if(particles_, [](const Ref<ParticleSystem>& r) { return !r; });
}

// Runs at the end so that the draw list shows this frame's changes; when the digests match, no
// tree is visited again.
void UiService::endFrame(float) { layout(); }

UiService& ui(World& w) {
    if (UiService* s = w.service<UiService>()) return *s;
    return w.addService<UiService>(w);
}

}  // namespace engine
