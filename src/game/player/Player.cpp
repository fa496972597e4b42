/*
 * Enters the player's components and touch controls in the engine's type registry through one
 * function, which hands the same registry to one describe function after another.
 */
#include "game/player/Player.h"

#include "engine/core/Registry.h"
#include "game/player/Brathe_slip.h"
#include "game/player/CameraFPS.h"
#include "game/player/DamagOnTrig.h"
#include "game/player/FPSCharControlerPlayer.h"
#include "game/player/GroundSurface.h"
#include "game/player/PlayerBreath.h"
#include "game/player/Fonarik.h"
#include "game/player/PlayerHealthImage.h"
#include "game/player/PlayerHide.h"
#include "game/player/StairVertkl.h"
#include "game/ui/CursorEneble.h"
#include "game/ui/FixedButton.h"
#include "game/ui/FkeyButton.h"
#include "game/ui/HideButtom.h"
#include "game/ui/JoystikMenu.h"
#include "game/ui/JoystikScript.h"
#include "game/ui/MoseSpeedText.h"
#include "game/ui/SlidMouse.h"
#include "game/ui/TuttorButtom.h"

namespace game {

// Some calls cover more than one type: describePlayerHide registers SkafHide with PlayerHide,
// describeHealthDisplays registers PlayerHealthImage with HelthText, and describeGroundSurface
// adds the Surface enumeration before the component whose field uses it.
void registerPlayer(engine::Registry& r) {
    describeFPSCharControlerPlayer(r);
    describeGroundSurface(r);
    describePlayerBreath(r);
    describeCameraFPS(r);
    describeFonarik(r);
    describePlayerHide(r);
    describeStairVertkl(r);
    describeDamagOnTrig(r);
    describeHealthDisplays(r);
    describeSceneHelpers(r);
    // The touch controls.
    describeJoystikScript(r);
    describeJoystikMenu(r);
    describeFixedButton(r);
    describeFkeyButton(r);
    describeSlidMouse(r);
    describeMoseSpeedText(r);
    describeTuttorButtom(r);
    describeCursorEneble(r);
    describeHideButtom(r);
}

}  // namespace game
