// The user-interface service: the layout pass, the draw list and pointer routing.
//
// Layout: at the end of every frame (and before routing a press) every enabled overlay canvas
// is laid out for the screen size, filling in RectTransform::rect/screenRect,
// Graphic::screenRect/tint/drawn, Text::resolvedFontSize, Canvas::appliedScale, and the draw
// list: every graphic to draw, in drawing order (back to front), with its rectangle and colour.
// Screen coordinates are pixels with the origin at the bottom left.
//
// The pass is done again only when something it reads has changed: each canvas keeps what
// its elements were laid out from (objects, order, activity, scales, rectangles, colours,
// tints, best-fit texts) and compares it every frame; a canvas that differs (its dirty flag),
// a canvas more or less, or a new screen size lays the interface out again. While a canvas's
// subtree keeps its shape (no object or component made or removed there, moved in, out or
// along, (de)activated: SceneObject::subtreeVersion), the comparison reads only the values,
// from a list of them made by the last walk of the tree.
//
// Pointer routing (the desktop front end calls pointerDown/Move/Up with the mouse or the
// fingers; tests may too):
//   - a press goes to the topmost graphic under it that catches the pointer (raycastTarget),
//     searched from the front of the draw list, so the highest canvas sort order wins and, in
//     one canvas, later siblings are over earlier ones; what is under it gets nothing;
//   - from that graphic the press goes up to the first object that has a component which
//     handles pointers (anything but layout, graphics, animation, sound), and every enabled
//     component there gets onPointerDown; controls that follow a drag (PointerDrag.h) get
//     the press and every move;
//   - on release the same object gets onPointerUp, and onPointerClick if the pointer is still
//     over it; hovering (pointer 0) sends onPointerEnter/onPointerExit;
//   - an open drop-down takes the next press whatever it hits;
//   - a press that hits no graphic goes to the world picker, if one is set: the hook through
//     which pointer events over 3D colliders reach their objects (a camera ray and a physics
//     cast, installed by whoever owns both).
// Particle systems advance in the frame's service update (game time); touch fields sample
// their drag at the frame's start.
#pragma once

#include <bit>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerDrag.h"

namespace engine {

class TouchField;
class Selectable;
class ParticleSystem;
class Dropdown;
class Text;

struct UiDrawItem {
    Ref<Graphic> graphic;
    const Canvas* canvas = nullptr;  // the canvas it is drawn with
    Rect rect;                       // pixels
    Color color;                     // the graphic's colour times its tint
};

struct UiLayout {
    Rect rect;         // on screen, pixels
    float scale = 1;   // pixels per canvas unit, scales included
    const Canvas* canvas = nullptr;
};

class UiService : public Service {
public:
    explicit UiService(World& world);

    // ---- screen and layout ----
    void setScreenSize(Vec2 pixels);
    Vec2 screenSize() const { return screen_; }
    void layout();
    const std::vector<UiDrawItem>& drawList() const { return items_; }
    // How many times the interface has been laid out (only when something it reads changed).
    uint64_t layoutPasses() const { return passes_; }
    // The laid-out rectangle of an object under an enabled canvas, or null.
    const UiLayout* layoutOf(const SceneObject& o) const;
    // The centre of an object's rectangle (for tests and scripted presses).
    std::optional<Vec2> centerOf(const SceneObject& o) const;
    // An open drop-down, if any (drawn over everything).
    Dropdown* openDropdown() const;

    // ---- pointer ----
    void pointerDown(Vec2 pos, int pointerId = 0, int button = 0);
    void pointerMove(Vec2 pos, int pointerId = 0);
    void pointerUp(Vec2 pos, int pointerId = 0, int button = 0);
    // Down and up at once.
    void tap(Vec2 pos, int pointerId = 0);
    // The topmost graphic's object under `pos` that catches the pointer, or null.
    SceneObject* raycast(Vec2 pos) const;
    // The object a press at `pos` goes to (see above), or null.
    SceneObject* receiverAt(Vec2 pos) const;
    bool isPointerDown(int pointerId = 0) const { return presses_.count(pointerId) != 0; }

    // When set, every pointer event as a scenario line ("pointer down 640 360 0"): what a
    // recording of the run writes.
    std::function<void(const std::string&)> recordLine;

    using WorldPicker = std::function<SceneObject*(Vec2 screenPos)>;
    void setWorldPicker(WorldPicker picker) { picker_ = std::move(picker); }
    // Width in canvas units of a line of plain text at a font size (for best fit).
    using TextMeasure = std::function<float(std::string_view text, int fontSize)>;
    void setTextMeasure(TextMeasure m) {
        measure_ = std::move(m);
        ++measureVersion_;
    }
    // Components of this type never take a press; it passes up to their parents.
    void addPointerPassiveType(const TypeInfo& type) {
        passive_.push_back(&type);
        kinds_.clear();
        kindBySlot_.clear();
    }

    // ---- registration (components call these) ----
    void add(Canvas& c);
    void remove(Canvas& c);
    void add(TouchField& t);
    void remove(TouchField& t);
    void add(ParticleSystem& p);
    void remove(ParticleSystem& p);
    void setOpenDropdown(Dropdown* d);

    void frameStart() override;
    void update(float dt) override;
    void endFrame(float dt) override;

private:
    void recordPointer(const char* kind, Vec2 pos, int pointerId);
    struct Press {
        Ref<SceneObject> receiver;
        Vec2 last{0, 0};
    };
    // What a canvas was laid out from, folded word by word (floats by their bits) into a
    // 64-bit digest. Each step (xor a word, multiply by an odd constant) can be undone, so a
    // change to any one word always changes the digest; that several changes cancel out is
    // a chance of one in 2^64.
    struct Digest {
        uint64_t h = 0x243F6A8885A308D3ull;
        void put(uint64_t w) { h = (h ^ w) * 0x9E3779B97F4A7C15ull; }
        void put(float a, float b) { put(uint64_t(std::bit_cast<uint32_t>(a)) << 32 | std::bit_cast<uint32_t>(b)); }
        void put(Vec2 v) { put(v.x, v.y); }
        void put(Handle h) { put(uint64_t(h.index) << 32 | h.generation); }
        void text(const std::string& t);
    };
    struct Root {
        int order;
        size_t keyBegin, keyEnd;  // its scene order in rootKeys_
        Canvas* canvas;
    };
    void collectRoots();
    // What visit() reads under a root canvas. The walk of the tree folds what the hierarchy
    // decides (objects, order, activity, components) into `shape` and lists the values to read
    // (rectangles, scales, colours, texts, tints, nested canvases' switches); reading the list
    // again folds them into `values`. Both equal, the canvas reads as it did.
    struct Step {
        enum Kind : uint8_t { Rect, Scale, Nested, Slider, Select, Graphic };
        Kind kind;
        uint64_t state;  // Nested: the switches when walked (another value walks another tree)
        void* p;         // the component, or the object for Scale
    };
    struct Tape {
        const Canvas* canvas = nullptr;
        uint64_t stamp = 0;  // the canvas object's subtreeVersion() when walked
        std::vector<Step> steps;
        uint64_t shape = 0, values = 0;
    };
    void record(SceneObject& o, bool isRoot, Digest& shape, std::vector<Step>& steps);
    // Folds the listed values into `values`; false when a nested canvas's switches changed.
    bool replay(const std::vector<Step>& steps, uint64_t& values);
    void visit(SceneObject& o, const Rect& parent, Vec2 scale, Vec2 offset, const Canvas& canvas, bool isRoot);
    void placeDropdown();
    SceneObject* bubble(SceneObject& hit) const;
    bool handlesPointer(const Component& c) const;
    // What a component is to the ui (bits of Kind), found once per component type and kept
    // by handle slot, so that the walks of every frame find it in one read.
    uint32_t kindOf(const Component& c) const {
        const Handle h = c.handle();
        if (h.index < kindBySlot_.size() && kindBySlot_[h.index].first == h.generation) return kindBySlot_[h.index].second;
        return findKind(c);
    }
    uint32_t findKind(const Component& c) const;
    // The graphic a control tints: its target, or the first graphic on its object.
    Graphic* graphicOf(const Selectable& s) const;
    void deliver(SceneObject& o, void (Component::*fn)(const PointerEvent&), const PointerEvent& ev);
    void deliverDrag(SceneObject& o, void (PointerDragHandler::*fn)(const UiPointer&), const PointerEvent& ev);
    int bestFit(const Text& t, const Rect& units) const;

    World& world_;
    Vec2 screen_{1920, 1080};
    std::vector<Ref<Canvas>> canvases_;
    std::vector<Ref<TouchField>> touchFields_;
    std::vector<Ref<ParticleSystem>> particles_;
    Ref<Dropdown> dropdown_;
    std::vector<UiDrawItem> items_;
    std::unordered_map<uint32_t, UiLayout> layouts_;  // by object handle index
    std::map<int, Press> presses_;
    Ref<SceneObject> hovered_;
    WorldPicker picker_;
    TextMeasure measure_;
    std::vector<const TypeInfo*> passive_;
    mutable std::unordered_map<const TypeInfo*, uint32_t> kinds_;
    // Kinds by component handle slot (generation, kind): the per-frame walks look them up there.
    mutable std::vector<std::pair<uint32_t, uint32_t>> kindBySlot_;
    std::vector<Root> roots_;          // the canvases laid out, in drawing order
    std::vector<size_t> rootKeys_;
    // What the roots were collected from: the canvases as they were, in a hierarchy that has
    // not changed since (the world's count of its changes).
    struct CanvasState {
        const Canvas* canvas;
        bool active;
        CanvasRenderMode mode;
        bool overrideSorting;
        int order;
        bool operator==(const CanvasState&) const = default;
    };
    std::vector<CanvasState> rootsFrom_, rootsNow_;
    uint64_t rootsVersion_ = 0;
    uint64_t rootDigest_ = 0;              // the screen, the canvases and their scales
    std::vector<Tape> tapes_;              // one per root canvas: its dirty flag is a new shape or value
    bool laidOut_ = false;
    uint64_t passes_ = 0;
    uint32_t measureVersion_ = 0;
    std::unordered_map<uint32_t, Color> tints_;  // graphic handle index -> tint, this pass
};

// The world's ui service, added on first use.
UiService& ui(World& w);

}  // namespace engine
