/*
 * Chooses the damaged-save notice by language code with a single switch.
 */
#include "game/ui/SaveNotices.h"

namespace game {

std::string_view saveRestoredNotice(int langCode) {
    // Code 2 has no case: it lands in default, as 0 or 6 would.
    switch (langCode) {
    case 1: return "Сохранение было повреждено: игра продолжена с резервной копии.";
    case 3: return "Der Spielstand war beschädigt: es geht mit der Sicherung weiter.";
    case 4: return "La sauvegarde était endommagée : la partie reprend depuis la copie de secours.";
    case 5: return "La partida guardada estaba dañada: se continúa desde la copia de seguridad.";
    default: return "The save was damaged: the game goes on from its backup.";
    }
}

}  // namespace game
