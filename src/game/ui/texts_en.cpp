// English texts. Spacing inside the quotes is part of the text (double spaces, leading and
// trailing spaces). Id 97 is written with the Cyrillic letters О and К, and id 120 keeps its
// Russian text, in this table as in the others.
#include "game/ui/TextTables.h"

namespace game {

// textTable gives this table for code 2 alone; code 0 or 6 gets nullptr, not English as a
// fallback. With constinit the table is filled before the program runs, so the initialiser of
// another global can already read it. The const needs the extern declaration in TextTables.h:
// without that include the name would be local to this file and textTable would not link. The five
// tables share their ids, so a new text needs a row under the same id in each; where a language
// has no row, textAt gives the empty text, as the other four do for id 0.
constinit const TextTable kTextsEN = texts_detail::makeTable({
    {0, "GAME  OVER"},
    {1, "GAME  OVER"},
    {2, "Level  Restart"},
    {3, "New Game"},
    {4, "Download the Game"},
    {5, "Help / Settings"},
    {6, "Back in the Game"},
    {7, "Quit the Game"},
    {8, "Main  Menu"},
    {9, "Mouse Sensitivity"},
    {10, "Move  -  <color=grey> W.S.D.A. </color>\n"
         " Jump  -  <color=grey> space </color>\n"
         " Take / Put objects  -  <color=grey> F </color> \n"
         " The interaction with the object  -  <color=grey> E </color>\n"
         " Flashlight  -  <color=grey> L / Right Mouse Button </color>"},
    {11, "Close"},
    {12, "HELP / SETTINGS"},
    {13, "Inverse Mouse"},
    {14, "MORVANETH"},
    {15, "Your little brother was cursed by the Watchmaker last night.\n"
         " Because of the curse, your brother will not be able to Wake up and his dreams will be "
         "filled with nightmares.\n"
         " To remove the curse and awaken your brother, you must collect all the parts from the "
         "old clock.Only then will the Watchmaker's\n"
         " curse be lifted and your brother will Wake up.\n"
         " Beware of the watchmaker's assistants, they will try to stop you."},
    {16, "CONTINUE > > "},
    {17, "Crouch"},
    {18, "Need A Key!"},
    {19, "Game Saved"},
    {20, "Language:"},
    {21, "You Have Lost Details"},
    {22, "Time is over"},
    {23, "the parts are assembled and the watches are repaired.\n But... "},
    {24, "get into the house."},
    {25, "To be continued..."},
    {26, "YOU LOSE!"},
    {27, "END OF THE GAME!"},
    {28, " Level Restart"},
    {29, "Camera sensitivity"},
    {30, " -  Jump"},
    {31, " -  Run"},
    {32, "Continue the Game"},
    {35, "easy"},
    {36, "hard"},
    {37, "Level of difficulty"},
    {38, "Yes"},
    {40, "No internet connection :( :( :("},
    {41, "You have the maximum number of health crystal"},
    {42, "Something went wrong. Check Internet Connection"},
    {43, "Find the watch details."},
    {44, "No place to drop the item"},
    {45, "Inventory is full"},
    {46, "Watch Detail"},
    {47, "Nail puller"},
    {49, "Key 5"},
    {50, "Key 6"},
    {51, "Key 7"},
    {52, "Key 8"},
    {53, "Key 9"},
    {54, "Key 10"},
    {55, "Key 11"},
    {56, "Key 12"},
    {57, "Key 14"},
    {58, "Key 15"},
    {59, "Key 16"},
    {60, "Key 17"},
    {61, "Key 18"},
    {62, "Key 19"},
    {63, "Key 20"},
    {64, "Key 21"},
    {65, "Key 22"},
    {66, "Key 23"},
    {67, "Key 24"},
    {68, "Key 25"},
    {69, "Key 26"},
    {70, "Valve"},
    {71, "toy figurine"},
    {72, "Key"},
    {73, "You have collected some of the details. But that is not all... \n \n To be continued."},
    {74, "hide"},
    {75, "health crystal"},
    {76, "Drop the clock detail into the portal"},
    {77, "middle"},
    {78, "fuse"},
    {79, "Additional Level."},
    {80, "Large level, designed for a long passage.\n"
         " saving does not work. If you quit the game you have to start the level from the "
         "beginning\n"
         " (Saving will be implemented in the following updates)\n"
         " on some devices may slow down.\n"
         "\n"
         " Want to continue?"},
    {81, "ATTENTION!"},
    {82, "YES"},
    {83, "NO"},
    {84, "You have collected some of the details from the clock, \n"
         " but at this time your brother disappeared somewhere ...\n"
         "\n"
         " To be continued."},
    {85, "not complete"},
    {86, "Not bad"},
    {87, "it was not easy."},
    {88, "It's impossible!"},
    {89, "Wait. Loading!"},
    {90, "Ghost"},
    {91, "Difficulty level (Ghost) - Monsters do no damage."},
    {93, "Want to continue? \n All saved data will be deleted.\n The game will start at Level 1."},
    {94, "Saving works when you exit\n the game through the menu."},
    {95, "Hello!\n\nBefore starting the game you need to accept the privacy policy"},
    {96, "Privacy Policy."},
    {97, "ОК"},
    {99, "Hide - press E"},
    {100, "Music volume"},
    {101, "Sound volume"},
    {102, "To leave the Shelter - press E"},
    {103, "Click the Ghost button to become invulnerable for a while.Click again when you don't "
          "need to. You can always top up your Ghost crystals in the store."},
    {105, "Now on Steam"},
    {107, "Select Location"},
    {108, "Pause / Shop"},
    {109, "Ghost Crystals"},
    {110, "Compass"},
    {111, "Resurrection Crystals"},
    {113, "Crystal of the Ghost."},
    {116, "Get the Crystal - Ghost"},
    {117, "Get More Features"},
    {118, "A compass helps you see details at a distance"},
    {119, "Click the Ghost button to become invulnerable for a while.Click again when you don't "
          "need to."},
    // The first start's brightness screen.
    {126, "Brightness"},
    {127, "Adjust until the symbol is barely visible"},
    {120, "Получить Кристалл Воскрешения."},
    // The first level's electric lock, and the save point's word.
    {121, "Electric lock: it opens with the power on"},
    {122, "Game saved"},
    // The Watchmaker's house (the third level): its study and shed keys, padlock, save point and opening line.
    {129, "Shed key"},
    {130, "Study key"},
    {131, "Padlock. It wants the shed key."},
    {132, "Save point: use it to save the game"},
    {133, "The Watchmaker's house. Find the clock details and listen for his ticking."},
    // The cellars under the old mill (the fourth level): what its objects are called.
    {134, "Wooden crate"},
    {135, "Flashlight"},
    {136, "Cellar key"},
    {137, "Storeroom key"},
    {138, "Crypt key"},
});

}  // namespace game
