/*
 * Builds the lines of the death recap in five languages from fixed tables. Each language is one
 * column indexed by RecapLine, so the same position must hold the same message in all five.
 * recapText picks the column by language code, copies the line and fills in the {who} and {m}
 * placeholders.
 */
#include "game/ui/RecapTexts.h"

#include <array>

namespace game {

namespace {

// Monster must stay the last RecapLine, because the line count is taken from it. A column with too
// few entries still compiles and ends in empty texts, so a new line has to be added to all five by
// hand.
constexpr int kLines = int(RecapLine::Monster) + 1;
using Column = std::array<std::string_view, kLines>;

// In the order of RecapLine.
constexpr Column kEN = {
    "What happened",
    "{who} saw you from {m} m",
    "{who} caught you",
    "It heard your footsteps: walking is heard up to 4 m",
    "It heard you running: running is heard up to 15 m",
    "Something that fell drew it to you",
    "Keep out of its sight: crouch, hide in a wardrobe, or hold it in the flashlight's beam",
    "Crouch to move without a sound",
    "You stepped into a deadly place",
    "You fell {m} m",
    "You fell into the void",
    "A drop of more than 4 m kills",
    "A trap caught you",
    "You died",
    "Tap or press a key to go on",
    "Death recap",
    "The scarecrow",
    "The little creature",
    "The Watchmaker",
    "The monster",
};
// The name is set off by a colon, so the verb need not agree with its gender: "Пугало" is neuter,
// "Часовщик" masculine.
constexpr Column kRU = {
    "Что случилось",
    "{who}: вас заметили с {m} м",
    "{who}: вас схватили",
    "Вас услышали: шаги слышны до 4 м",
    "Вас услышали: бег слышен до 15 м",
    "Упавший предмет привлёк его к вам",
    "Не попадайтесь на глаза: пригнитесь, спрячьтесь в шкаф или держите его в луче фонарика",
    "Пригнитесь, чтобы двигаться бесшумно",
    "Вы попали в смертельное место",
    "Вы упали с высоты {m} м",
    "Вы упали в пустоту",
    "Падение больше чем с 4 м убивает",
    "Вас поймала ловушка",
    "Вы погибли",
    "Коснитесь экрана или нажмите клавишу",
    "Итог гибели",
    "Пугало",
    "Маленькое существо",
    "Часовщик",
    "Чудовище",
};
// The names carry a capital article because {who} opens its sentences; a line with {who} further
// in would need a lower-case one.
constexpr Column kDE = {
    "Was geschah",
    "{who} hat dich aus {m} m gesehen",
    "{who} hat dich gepackt",
    "Es hat deine Schritte gehört: Gehen hört man bis 4 m",
    "Es hat dich rennen hören: Rennen hört man bis 15 m",
    "Etwas, das herunterfiel, hat es zu dir gelockt",
    "Bleib aus seinem Blick: duck dich, versteck dich im Schrank oder halte es im Licht der Taschenlampe",
    "Duck dich, um lautlos zu gehen",
    "Du bist in eine tödliche Stelle getreten",
    "Du bist {m} m tief gefallen",
    "Du bist ins Leere gefallen",
    "Ein Sturz von mehr als 4 m tötet",
    "Eine Falle hat dich erwischt",
    "Du bist gestorben",
    "Tippe oder drücke eine Taste, um weiterzumachen",
    "Todesrückblick",
    "Die Vogelscheuche",
    "Das kleine Wesen",
    "Der Uhrmacher",
    "Das Ungeheuer",
};
// Both {who} lines fit masculine and feminine names alike, since a participle with "avoir" does
// not agree with its subject.
constexpr Column kFR = {
    "Ce qui s'est passé",
    "{who} vous a vu à {m} m",
    "{who} vous a attrapé",
    "Il a entendu vos pas : la marche s'entend jusqu'à 4 m",
    "Il vous a entendu courir : la course s'entend jusqu'à 15 m",
    "Un objet tombé l'a attiré vers vous",
    "Restez hors de sa vue : accroupissez-vous, cachez-vous dans une armoire ou tenez-le dans le faisceau de la lampe",
    "Accroupissez-vous pour avancer sans bruit",
    "Vous êtes entré dans un lieu mortel",
    "Vous êtes tombé de {m} m",
    "Vous êtes tombé dans le vide",
    "Une chute de plus de 4 m tue",
    "Un piège vous a eu",
    "Vous êtes mort",
    "Touchez l'écran ou appuyez sur une touche pour continuer",
    "Récit de la mort",
    "L'épouvantail",
    "La petite créature",
    "L'Horloger",
    "Le monstre",
};
// The limits of 4 m and 15 m are plain text here as in the other columns, and only measured
// distances use {m}. A changed limit means editing all five.
constexpr Column kES = {
    "Qué pasó",
    "{who} te vio desde {m} m",
    "{who} te atrapó",
    "Oyó tus pasos: al caminar se te oye hasta 4 m",
    "Te oyó correr: al correr se te oye hasta 15 m",
    "Algo que cayó lo atrajo hacia ti",
    "No te dejes ver: agáchate, escóndete en un armario o mantenlo en el haz de la linterna",
    "Agáchate para moverte sin ruido",
    "Entraste en un lugar mortal",
    "Caíste desde {m} m",
    "Caíste al vacío",
    "Una caída de más de 4 m mata",
    "Te atrapó una trampa",
    "Has muerto",
    "Toca la pantalla o pulsa una tecla para seguir",
    "Resumen de la muerte",
    "El espantapájaros",
    "La pequeña criatura",
    "El Relojero",
    "El monstruo",
};

void replaceAll(std::string& s, std::string_view key, std::string_view by) {
    // The search goes on after the inserted text, so a value that itself contains the key is not
    // replaced again and the loop ends. The key must not be empty, as an empty key would match
    // forever.
    for (size_t at = s.find(key); at != std::string::npos; at = s.find(key, at + by.size())) s.replace(at, key.size(), by);
}

}  // namespace

std::string recapText(RecapLine line, int langCode, std::string_view who, std::string_view metres) {
    // The codes are those of Leng_select. Code 2 and any unknown code, 0 included, fall through to
    // English.
    const Column& c = langCode == 1 ? kRU : langCode == 3 ? kDE : langCode == 4 ? kFR : langCode == 5 ? kES : kEN;
    // The index is not checked, so line must be a real RecapLine value.
    std::string s(c[size_t(line)]);
    // For the second English line, who "The monster" and metres "7" give "The monster saw you from
    // 7 m". Lines without a placeholder come back unchanged, whatever is passed for it.
    replaceAll(s, "{who}", who);
    replaceAll(s, "{m}", metres);
    return s;
}

}  // namespace game
