/*
 * Gives the registry the names under which the user-interface types, their fields and their
 * operations are known. registerUi is the entry point: it runs the table holders through one
 * template, hands the language selector, labels and drop-down list to small describe functions,
 * and then calls the describe functions of three other headers. Leng_select gets two entries under
 * one name, one for its component members and one for its static ones. The name strings are
 * separate from the C++ identifiers, so renaming a member does not rename what is registered.
 */
#include "game/ui/GameUi.h"

#include "engine/core/Registry.h"
#include "game/menu/LevelDifficul.h"
#include "game/ui/DesktopOptions.h"
#include "game/ui/DeathRecap.h"
#include "game/ui/DropDaunLengSell.h"
#include "game/ui/HudFeedback.h"
#include "game/ui/Leng_select.h"
#include "game/ui/TextLabels.h"

namespace game {
namespace {

template <class H>
void registerHolder(engine::Registry& r, const char* name) {
    r.type<H>(name);
    // RemText() returns a reference to its function-local static, so this is the address of the
    // shared pointer itself and stays valid for the program's run. Evaluating it also makes the
    // empty array if nothing has touched this holder yet.
    r.staticClass(name, [](engine::StaticClassBuilder& b) { b.field("RemText", &H::RemText()); });
}

void describeLengSelect(engine::TypeBuilder<Leng_select>& t) {
    t.field("ty", &Leng_select::ty).op("LangEventStart", &Leng_select::LangEventStart);
}

void describeLengStatics(engine::StaticClassBuilder& b) {
    b.field("_langSelekt", &Leng_select::_langSelekt)
        .field("_langQestTextInfo", &Leng_select::_langQestTextInfo)
        .op("USLang", &Leng_select::USLang)
        .op("RULang", &Leng_select::RULang)
        .op("DutchLang", &Leng_select::DutchLang)
        .op("FRLang", &Leng_select::FRLang)
        .op("EspanLang", &Leng_select::EspanLang)
        .op("SelectLang", &Leng_select::SelectLang);
}

void describeTextId(engine::TypeBuilder<TextId>& t) {
    t.field("texNomber", &TextId::texNomber).field("_textNb_dop", &TextId::_textNb_dop).field("_textM", &TextId::_textM);
}

void describeTextMeshId(engine::TypeBuilder<TextMeshId>& t) {
    t.field("texNomber", &TextMeshId::texNomber).field("_textM", &TextMeshId::_textM);
}

void describeHelpText(engine::TypeBuilder<HelpTextInfo>& t) {
    t.field("text", &HelpTextInfo::text).op("looktext", &HelpTextInfo::looktext);
}

void describeTextProb(engine::TypeBuilder<TextProb>& t) { t.field("_score", &TextProb::_score); }

void describeDropLang(engine::TypeBuilder<DropDaunLengSell>& t) {
    t.field("langsell", &DropDaunLengSell::langsell)
        .field("_dropd", &DropDaunLengSell::_dropd)
        .field("_leveldif", &DropDaunLengSell::_leveldif)
        .field("_langvich", &DropDaunLengSell::_langvich)
        .op("LangNow", &DropDaunLengSell::LangNow)
        .op("DRmenuSell", &DropDaunLengSell::DRmenuSell);
}

}  // namespace

void registerUi(engine::Registry& r) {
    registerHolder<TextUS>(r, "TextUS");
    registerHolder<TextRU>(r, "TextRU");
    registerHolder<TextDE>(r, "TextDE");
    registerHolder<TextFR>(r, "TextFR");
    registerHolder<TextES>(r, "TextES");
    r.type<Leng_select>("Leng_select", describeLengSelect);
    r.staticClass("Leng_select", describeLengStatics);
    r.type<TextId>("TextId", describeTextId);
    r.type<TextMeshId>("TextMeshId", describeTextMeshId);
    r.type<HelpTextInfo>("HelpTextInfo", describeHelpText);
    r.type<TextProb>("TextProb", describeTextProb);
    r.type<DropDaunLengSell>("DropDaunLengSell", describeDropLang);
    // These three register their own types, so a component added to one of them needs no change
    // here.
    describeDesktopOptions(r);
    describeHudFeedback(r);
    describeDeathRecap(r);
}

}  // namespace game
