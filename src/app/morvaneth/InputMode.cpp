#include "app/morvaneth/InputMode.h"

namespace app {

void applyKeyboardMode(engine::World& w) {
    const engine::TypeInfo* menu = engine::registry().findType("MenuGlav");
    if (!menu) return;
    engine::DecodeContext ctx = w.immediateContext();
    for (engine::Component* c : w.findComponentsOfType(*menu, true)) {
        for (const char* name : {"_androiOff", "_cursorOff"})
            if (const engine::FieldInfo* f = menu->field(name)) f->set(c, engine::Value(true), ctx);
        // A level entered directly has shown its touch controls already: they go again.
        if (const engine::OpInfo* op = menu->op("JoyConvas")) op->call(c, {});
    }
}

}  // namespace app
