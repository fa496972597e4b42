/*
 * Makes the ui components known to the registry by name, so that scene files can set their fields
 * and event actions can call their operations. Each describe function lists what one type exposes,
 * and registerUiTypes() pairs it with the type's name after naming the enum values those fields
 * use. The strings are separate from the C++ names: renaming a member leaves its string as it was,
 * while changing a string breaks data that uses the old one. State worked out at run time is
 * mostly left out or offered read-only.
 */
#include "engine/ui/Ui.h"

#include "engine/core/Registry.h"

namespace engine {

namespace {

// Some of these are also written at run time: Slider::updateVisuals() replaces both anchors of its
// fill and handle, and Joystick replaces its knob's anchoredPosition, so values set in a scene for
// those objects do not last.
void describeRect(TypeBuilder<RectTransform>& t) {
    t.field("anchorMin", &RectTransform::anchorMin)
        .field("anchorMax", &RectTransform::anchorMax)
        .field("pivot", &RectTransform::pivot)
        .field("sizeDelta", &RectTransform::sizeDelta)
        .field("anchoredPosition", &RectTransform::anchoredPosition);
}

void describeCanvas(TypeBuilder<Canvas>& t) {
    t.field("renderMode", &Canvas::renderMode)
        .field("sortingOrder", &Canvas::sortingOrder)
        .field("overrideSorting", &Canvas::overrideSorting)
        .field("scaleMode", &Canvas::scaleMode)
        .field("referenceResolution", &Canvas::referenceResolution)
        .field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .field("scaleFactor", &Canvas::scaleFactor);
}

// Image, RawImage and Text take these fields through base<Graphic>(), so a field added here
// reaches them as well. The default of raycastTarget is not the same for all: the Text constructor
// turns it off.
void describeGraphic(TypeBuilder<Graphic>& t) { t.field("color", &Graphic::color).field("raycastTarget", &Graphic::raycastTarget); }

void describeImage(TypeBuilder<Image>& t) {
    t.base<Graphic>()
        .field("sprite", &Image::sprite)
        .field("imageType", &Image::type)  // "type" names the component itself in scene files
        .field("fillMethod", &Image::fillMethod)
        .field("fillOrigin", &Image::fillOrigin)
        .field("fillAmount", &Image::fillAmount)
        .field("fillClockwise", &Image::fillClockwise)
        .field("preserveAspect", &Image::preserveAspect);
}

void describeRawImage(TypeBuilder<RawImage>& t) { t.base<Graphic>().field("texture", &RawImage::texture).field("uvRect", &RawImage::uvRect); }

// resolvedFontSize is left out because the layout pass computes it from fontSize or the best-fit
// limits. Writing text or richText needs no follow-up call, since the run cache compares its
// inputs whenever the runs are asked for.
void describeText(TypeBuilder<Text>& t) {
    t.base<Graphic>()
        .field("text", &Text::text)
        .field("fontSize", &Text::fontSize)
        .field("fontStyle", &Text::fontStyle)
        .field("alignment", &Text::alignment)
        .field("lineSpacing", &Text::lineSpacing)
        .field("richText", &Text::richText)
        .field("resizeTextForBestFit", &Text::resizeTextForBestFit)
        .field("resizeTextMinSize", &Text::resizeTextMinSize)
        .field("resizeTextMaxSize", &Text::resizeTextMaxSize);
}

// Outline is a component of its own beside the Text, not a Graphic, so it has no base here and
// carries its own colour.
void describeOutline(TypeBuilder<Outline>& t) {
    t.field("effectColor", &Outline::effectColor).field("effectDistance", &Outline::effectDistance);
}

// TextMesh does not derive from Graphic or Text, so the fields it has in common with them are
// listed again here; a change to the Text list does not carry over.
void describeTextMesh(TypeBuilder<TextMesh>& t) {
    t.field("text", &TextMesh::text)
        .field("fontSize", &TextMesh::fontSize)
        .field("characterSize", &TextMesh::characterSize)
        .field("lineSpacing", &TextMesh::lineSpacing)
        .field("anchor", &TextMesh::anchor)
        .field("alignment", &TextMesh::alignment)
        .field("color", &TextMesh::color)
        .field("richText", &TextMesh::richText);
}

// The pressed and hovered flags are not exposed, as they follow the pointer. The four colours are
// the ones currentTint() chooses from.
void describeSelectable(TypeBuilder<Selectable>& t) {
    t.field("interactable", &Selectable::interactable)
        .field("targetGraphic", &Selectable::targetGraphic)
        .field("normalColor", &Selectable::normalColor)
        .field("highlightedColor", &Selectable::highlightedColor)
        .field("pressedColor", &Selectable::pressedColor)
        .field("disabledColor", &Selectable::disabledColor);
}

// Press runs the same path as a click, so an action calling it on a control that is not
// interactable, or not active and enabled, does nothing.
void describeButton(TypeBuilder<Button>& t) { t.base<Selectable>().field("onClick", &Button::onClick).op("Press", &Button::Press); }

// Writing isOn as a field neither shows or hides the check mark nor notifies; onEnable() brings
// the mark in line with it. SetIsOn does both at once.
void describeToggle(TypeBuilder<Toggle>& t) {
    t.base<Selectable>()
        .field("isOn", &Toggle::isOn)
        .field("graphic", &Toggle::graphic)
        .field("onValueChanged", &Toggle::onValueChanged)
        .op("SetIsOn", &Toggle::SetIsOn);
}

void describeSlider(TypeBuilder<Slider>& t) {
    t.base<Selectable>()
        .field("minValue", &Slider::minValue)
        .field("maxValue", &Slider::maxValue)
        .field("value", &Slider::value)
        .field("wholeNumbers", &Slider::wholeNumbers)
        .field("direction", &Slider::direction)
        .field("fillRect", &Slider::fillRect)
        .field("handleRect", &Slider::handleRect)
        .field("onValueChanged", &Slider::onValueChanged)
        .op("SetValue", &Slider::SetValue)
        .op("SetValueWithoutNotify", &Slider::SetValueWithoutNotify);
}

// AddOption is exposed because it takes a single string, where AddOptions wants a whole list.
// Writing options or value as fields leaves the caption as it was, which is why RefreshShownValue
// is offered too. The row rectangles and scroll position belong to the layout pass and stay out.
void describeDropdown(TypeBuilder<Dropdown>& t) {
    t.base<Selectable>()
        .field("options", &Dropdown::options)
        .field("value", &Dropdown::value)
        .field("captionText", &Dropdown::captionText)
        .field("itemHeight", &Dropdown::itemHeight)
        .field("onValueChanged", &Dropdown::onValueChanged)
        .op("SetValue", &Dropdown::SetValue)
        .op("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify)
        .op("ClearOptions", &Dropdown::ClearOptions)
        .op("AddOption", &Dropdown::AddOption)
        .op("RefreshShownValue", &Dropdown::RefreshShownValue)
        .op("Show", &Dropdown::Show)
        .op("Hide", &Dropdown::Hide);
}

void describeJoystick(TypeBuilder<Joystick>& t) {
    t.field("handleRange", &Joystick::handleRange)
        .field("deadZone", &Joystick::deadZone)
        .field("axisOptions", &Joystick::axisOptions)
        .field("handle", &Joystick::handle);
    // The axes come from the pointer through follow() and have no setter, so they are read through
    // the accessors and cannot be written by name.
    t.readOnly("Horizontal", "float", [](const Joystick& j) { return j.Horizontal(); });
    t.readOnly("Vertical", "float", [](const Joystick& j) { return j.Vertical(); });
}

// TouchDist is a plain field here, but each sample() replaces it with the gathered drag, so a
// value written from outside lasts until the next one.
void describeTouchField(TypeBuilder<TouchField>& t) {
    t.field("sensitivity", &TouchField::sensitivity).field("Pressed", &TouchField::Pressed).field("TouchDist", &TouchField::TouchDist);
}

// HoldButton is a plain Component, not a Selectable, so it has no interactable flag or tint
// colours to set.
void describeHoldButton(TypeBuilder<HoldButton>& t) {
    t.field("Pressed", &HoldButton::Pressed).field("onPress", &HoldButton::onPress).field("onRelease", &HoldButton::onRelease);
}

void describeLine(TypeBuilder<LineRenderer>& t) {
    t.field("positions", &LineRenderer::positions)
        .field("useWorldSpace", &LineRenderer::useWorldSpace)
        .field("startWidth", &LineRenderer::startWidth)
        .field("endWidth", &LineRenderer::endWidth)
        .field("startColor", &LineRenderer::startColor)
        .field("endColor", &LineRenderer::endColor);
}

void describeParticles(TypeBuilder<ParticleSystem>& t) {
    t.field("playOnAwake", &ParticleSystem::playOnAwake)
        .field("looping", &ParticleSystem::looping)
        .field("duration", &ParticleSystem::duration)
        .field("startLifetime", &ParticleSystem::startLifetime)
        .field("startSpeed", &ParticleSystem::startSpeed)
        .field("startSize", &ParticleSystem::startSize)
        .field("startColor", &ParticleSystem::startColor)
        .field("emissionRate", &ParticleSystem::emissionRate)
        .field("maxParticles", &ParticleSystem::maxParticles)
        .field("gravityModifier", &ParticleSystem::gravityModifier)
        .field("coneAngle", &ParticleSystem::coneAngle)
        .field("simulationSpace", &ParticleSystem::simulationSpace)
        .field("seed", &ParticleSystem::seed);
    // These two are answers from methods rather than stored members, so they are given as
    // functions and can only be read.
    t.readOnly("isPlaying", "bool", [](const ParticleSystem& p) { return p.isPlaying(); });
    t.readOnly("particleCount", "int", [](const ParticleSystem& p) { return p.particleCount(); });
    t.op("Play", &ParticleSystem::Play)
        .op("Stop", &ParticleSystem::Stop)
        .op("Pause", &ParticleSystem::Pause)
        .op("Clear", &ParticleSystem::Clear)
        .op("Emit", &ParticleSystem::Emit);
}

}  // namespace

// Enumerations are registered first, then the types whose fields use them, and Graphic and
// Selectable come before the types that name them as a base. Keep that order when adding to the
// list. A new component needs both a describe function and a line here.
void registerUiTypes(Registry& r) {
    // Each list ties a name to its enum value explicitly, so reordering the enum does not change
    // what a name means. A value added to an enum has no name here until it is added to its list.
    r.enumeration<CanvasRenderMode>("render mode", {{"ScreenSpaceOverlay", CanvasRenderMode::ScreenSpaceOverlay}, {"WorldSpace", CanvasRenderMode::WorldSpace}});
    r.enumeration<CanvasScaleMode>("scale mode", {{"ConstantPixelSize", CanvasScaleMode::ConstantPixelSize}, {"ScaleWithScreenSize", CanvasScaleMode::ScaleWithScreenSize}});
    r.enumeration<ImageType>("image type", {{"Simple", ImageType::Simple}, {"Sliced", ImageType::Sliced}, {"Tiled", ImageType::Tiled}, {"Filled", ImageType::Filled}});
    r.enumeration<FillMethod>("fill method", {{"Horizontal", FillMethod::Horizontal}, {"Vertical", FillMethod::Vertical}, {"Radial90", FillMethod::Radial90},
                                              {"Radial180", FillMethod::Radial180}, {"Radial360", FillMethod::Radial360}});
    r.enumeration<TextAnchor>("text anchor", {{"UpperLeft", TextAnchor::UpperLeft}, {"UpperCenter", TextAnchor::UpperCenter}, {"UpperRight", TextAnchor::UpperRight},
                                              {"MiddleLeft", TextAnchor::MiddleLeft}, {"MiddleCenter", TextAnchor::MiddleCenter}, {"MiddleRight", TextAnchor::MiddleRight},
                                              {"LowerLeft", TextAnchor::LowerLeft}, {"LowerCenter", TextAnchor::LowerCenter}, {"LowerRight", TextAnchor::LowerRight}});
    r.enumeration<FontStyle>("font style", {{"Normal", FontStyle::Normal}, {"Bold", FontStyle::Bold}, {"Italic", FontStyle::Italic}, {"BoldAndItalic", FontStyle::BoldAndItalic}});
    r.enumeration<SliderDirection>("slider direction", {{"LeftToRight", SliderDirection::LeftToRight}, {"RightToLeft", SliderDirection::RightToLeft},
                                                        {"BottomToTop", SliderDirection::BottomToTop}, {"TopToBottom", SliderDirection::TopToBottom}});
    r.enumeration<AxisOptions>("axis options", {{"Both", AxisOptions::Both}, {"Horizontal", AxisOptions::Horizontal}, {"Vertical", AxisOptions::Vertical}});
    r.enumeration<SimulationSpace>("simulation space", {{"Local", SimulationSpace::Local}, {"World", SimulationSpace::World}});

    r.type<RectTransform>("RectTransform", describeRect);
    r.type<Canvas>("Canvas", describeCanvas);
    // Graphic and Selectable are registered under their own names as well as serving as bases, so
    // a Ref<Graphic> field such as targetGraphic refers to a known type.
    r.type<Graphic>("Graphic", describeGraphic);
    r.type<Image>("Image", describeImage);
    r.type<RawImage>("RawImage", describeRawImage);
    r.type<Text>("Text", describeText);
    r.type<Outline>("Outline", describeOutline);
    r.type<TextMesh>("TextMesh", describeTextMesh);
    r.type<Selectable>("Selectable", describeSelectable);
    r.type<Button>("Button", describeButton);
    r.type<Toggle>("Toggle", describeToggle);
    r.type<Slider>("Slider", describeSlider);
    r.type<Dropdown>("Dropdown", describeDropdown);
    r.type<Joystick>("Joystick", describeJoystick);
    r.type<TouchField>("TouchField", describeTouchField);
    r.type<HoldButton>("HoldButton", describeHoldButton);
    r.type<LineRenderer>("LineRenderer", describeLine);
    r.type<ParticleSystem>("ParticleSystem", describeParticles);
}

// Calls ui() for its effect on the world alone; the result is not needed here.
void installUi(World& w) { ui(w); }

}  // namespace engine
