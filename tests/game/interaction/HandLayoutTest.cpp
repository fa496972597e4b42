// The take and drop buttons exist once in each hand layout of the touch controls. Whichever
// layout is shown, from the start or after a switch, its buttons are the ones that light up and
// the ones that take and drop items and props.
#include "InteractionFixture.h"

#include "game/ui/JoystikMenu.h"

using namespace itest;

namespace {

struct LayoutCase {
    const char* name;
    bool leftAtStart;
    std::optional<bool> switchToLeft;  // a later switch of the layout, if any
};

class HandLayout : public InteractionFixture, public ::testing::WithParamInterface<LayoutCase> {
protected:
    HandLayout() { leftHanded = GetParam().leftAtStart; }

    bool shownLeft() const { return GetParam().switchToLeft.value_or(GetParam().leftAtStart); }
    std::string group(bool left) const { return std::string("All MENU/JOYSTICK_can/") + (left ? "HandLeft" : "HandRight"); }
    SceneObject* button(const char* name) const { return find((group(shownLeft()) + "/" + name).c_str()); }
    game::FixedButton* fixed(const char* name) const { return button(name)->getComponent<game::FixedButton>(); }
    bool lit(const char* name) const { return button(name)->getComponent<Image>()->enabled(); }

    // A loose prop on the layer "DropDown", hanging in front of the camera.
    SceneObject& prop() {
        SceneObject& o = w->createObject("Crate");
        o.setLayer(w->project().layerIndex("DropDown"));
        o.transform().setPosition(front());
        o.transform().setLocalScale({0.3f, 0.3f, 0.3f});
        o.addComponent<BoxCollider>();
        o.addComponent<Rigidbody>().useGravity = false;
        return o;
    }
};

TEST_P(HandLayout, TheShownButtonsTakeAndDrop) {
    seconds(0.5f);  // the display finds the carriers of the player, who joined after it
    if (GetParam().switchToLeft) {
        SceneObject* panel = find("All MENU/JOYSTICK_can");
        ASSERT_TRUE(panel);
        panel->getComponent<game::JoystikMenu>()->HandChang(*GetParam().switchToLeft);
        frames(1);
    }
    ASSERT_TRUE(find(group(shownLeft()).c_str())->activeInHierarchy());
    ASSERT_FALSE(find(group(!shownLeft()).c_str())->activeInHierarchy());
    ASSERT_TRUE(button("Hand_Take") && button("Hand_off"));

    // An inventory item: the shown take button lights up, takes it, and the drop button drops it.
    Ref<SceneObject> detail = placed("ClockDetail");
    frames(3);
    EXPECT_TRUE(lit("Hand_Take"));
    touch(fixed("Hand_Take"), 2);
    frames(1);
    EXPECT_FALSE(alive(detail)) << "the detail is taken";
    ASSERT_TRUE(inv->slot(0));
    EXPECT_TRUE(lit("Hand_off"));
    touch(fixed("Hand_off"), 2);
    ASSERT_EQ(drops->transform().childCount(), 1u) << "the detail is dropped";
    EXPECT_EQ(inv->slot(0), nullptr);
    EXPECT_FALSE(inv->Grab);
    w->destroy(drops->transform().child(0));
    frames(2);

    // A loose prop: the same buttons grab it and let it go.
    auto* carrier = player->getComponentInChildren<game::DragDropObjects>();
    ASSERT_TRUE(carrier);
    prop();
    frames(2);
    EXPECT_TRUE(ActivHand::_BoolFKey);
    EXPECT_TRUE(lit("Hand_Take"));
    fixed("Hand_Take")->Pressed = true;
    frames(2);
    EXPECT_TRUE(carrier->Grab) << "the prop is held";
    fixed("Hand_Take")->Pressed = false;
    frames(1);
    EXPECT_TRUE(lit("Hand_off"));
    EXPECT_FALSE(lit("Hand_Take"));
    touch(fixed("Hand_off"), 2);
    EXPECT_FALSE(carrier->Grab) << "the prop is let go";
}

INSTANTIATE_TEST_SUITE_P(Layouts, HandLayout,
                         ::testing::Values(LayoutCase{"RightAtStart", false, std::nullopt},
                                           LayoutCase{"LeftAtStart", true, std::nullopt},
                                           LayoutCase{"RightThenLeft", false, true},
                                           LayoutCase{"LeftThenRight", true, false}),
                         [](const ::testing::TestParamInfo<LayoutCase>& i) { return std::string(i.param.name); });

}  // namespace
