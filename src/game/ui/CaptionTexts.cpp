/*
 * Holds the caption words of five languages in one constant table and joins two of them into a
 * caption line. captionLine picks the language's row through captionTable, then uses the two enum
 * values directly as indexes, so the words of each row must stay in the order of CaptionSound and
 * CaptionDirection.
 */
#include "game/ui/CaptionTexts.h"

namespace game {

namespace {

// By language code minus one: Russian, English, German, French, Spanish.
constexpr std::array<CaptionTable, 5> kTables = {{
    {{"Шаги", "Скрип двери", "Крик", "Рычание", "Шёпот", "Что-то упало", "Гудение", "Выстрел", "Тиканье", "Дыхание"},
     {"впереди", "сзади", "слева", "справа", "рядом"},
     "Субтитры звуков", "Мягкие испуги"},
    {{"Footsteps", "A door creaks", "A scream", "A growl", "A whisper", "Something falls", "A humming", "A shot", "Ticking",
      "Breathing"},
     {"ahead", "behind", "to the left", "to the right", "nearby"},
     "Sound captions", "Gentler scares"},
    {{"Schritte", "Eine Tür knarrt", "Ein Schrei", "Ein Knurren", "Ein Flüstern", "Etwas fällt", "Ein Summen", "Ein Schuss",
      "Ticken", "Atmen"},
     {"vorn", "hinter dir", "links", "rechts", "in der Nähe"},
     "Untertitel für Geräusche", "Sanftere Schrecken"},
    {{"Des pas", "Une porte grince", "Un cri", "Un grognement", "Un murmure", "Quelque chose tombe", "Un bourdonnement",
      "Un tir", "Un tic-tac", "Une respiration"},
     {"devant", "derrière", "à gauche", "à droite", "tout près"},
     "Sous-titres des sons", "Frayeurs adoucies"},
    {{"Pasos", "Una puerta cruje", "Un grito", "Un gruñido", "Un susurro", "Algo cae", "Un zumbido", "Un disparo", "Tictac",
      "Una respiración"},
     {"delante", "detrás", "a la izquierda", "a la derecha", "cerca"},
     "Subtítulos de sonidos", "Sustos más suaves"},
}};

}  // namespace

// The code minus one is the row: 3 reads row 2, German. Codes such as 0 or 6 take row 1, English.
const CaptionTable& captionTable(int langCode) { return kTables[size_t(langCode >= 1 && langCode <= 5 ? langCode - 1 : 1)]; }

// Neither enum value is range-checked, so Count must not be passed: it is one past the last word.
std::string captionLine(int langCode, CaptionSound sound, CaptionDirection direction) {
    const CaptionTable& t = captionTable(langCode);
    std::string line(t.sounds[size_t(sound)]);
    line += ' ';
    line += t.directions[size_t(direction)];
    return line;
}

}  // namespace game
