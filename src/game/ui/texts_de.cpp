// German texts. Id 0 is empty here, as in every table but the English one.
#include "game/ui/TextTables.h"

namespace game {

// makeTable writes each text at its id, so the order of the rows is free: 126 and 127 stand before
// 120 here and still land in their own slots. Ids left out, such as 33, 48 and 139, keep the empty
// view, and textAt reads them just as it reads -1 or 140. A row with id 140, or a second row with
// id 19, would stop the build; the same words under two ids are allowed, as 19 and 122 show. A
// key's number does not follow from its id by one fixed offset: 56 is "Schlüssel 12" but 57 is
// "Schlüssel 14".
constinit const TextTable kTextsDE = texts_detail::makeTable({
    {1, "Das Spiel ist beendet."},
    {2, "Level  neu starten"},
    {3, "Neues Spiel"},
    {4, "Spiel herunterladen"},
    {5, "Hilfe / Einstellungen"},
    {6, "Zurück ins Spiel"},
    {7, "Spiel beenden"},
    {8, "Hauptmenü"},
    {9, "Mausempfindlichkeit"},
    {10, "Bewegen  -  <color=grey> W.S.D.A. </color>\n"
         " Springen  -  <color=grey> Leertaste </color>\n"
         " Gegenstände nehmen / ablegen  -  <color=grey> F </color> \n"
         " Mit Gegenständen interagieren  -  <color=grey> E </color>\n"
         " Taschenlampe  -  <color=grey> L / Rechte Maustaste </color>"},
    {11, "Schließen"},
    {12, "HILFE / EINSTELLUNGEN"},
    {13, "Maus invertieren"},
    {14, "MORVANETH"},
    {15, "Letzte Nacht hat der Uhrmacher deinen kleinen Bruder verflucht.\n"
         " Wegen des Fluchs kann dein Bruder nicht mehr aufwachen, und seine Träume werden zu "
         "Albträumen.\n"
         " Um den Fluch zu brechen und deinen Bruder zu wecken, musst du alle Teile der alten Uhr "
         "sammeln. Nur dann wird der Fluch\n"
         " des Uhrmachers gebrochen und dein Bruder wacht auf.\n"
         " Hüte dich vor den Helfern des Uhrmachers – sie werden versuchen, dich aufzuhalten."},
    {16, "WEITER > > "},
    {17, "Ducken"},
    {18, "Du brauchst einen Schlüssel!"},
    {19, "Spiel gespeichert"},
    {20, "Sprache:"},
    {21, "Du hast Teile verloren"},
    {22, "Die Zeit ist abgelaufen"},
    {23, "die Teile sind zusammengesetzt und die Uhr ist repariert.\n Aber... "},
    {24, "gelange ins Haus."},
    {25, "Fortsetzung folgt..."},
    {26, "DU HAST VERLOREN!"},
    {27, "DAS SPIEL IST ZU ENDE!"},
    {28, " Level neu starten"},
    {29, "Kameraempfindlichkeit"},
    {30, " -  Springen"},
    {31, " -  Rennen"},
    {32, "Spiel fortsetzen"},
    {35, "Einfach"},
    {36, "Schwer"},
    {37, "Schwierigkeitsgrad"},
    {38, "Ja"},
    {40, "Keine Internetverbindung :( :( :("},
    {41, "Du hast bereits die maximale Anzahl an Lebenskristallen"},
    {42, "Etwas ist schiefgelaufen. Überprüfe deine Internetverbindung"},
    {43, "Finde die Uhrenteile."},
    {44, "Hier ist kein Platz zum Ablegen"},
    {45, "Das Inventar ist voll"},
    {46, "Uhrenteil"},
    {47, "Kuhfuß"},
    {49, "Schlüssel 5"},
    {50, "Schlüssel 6"},
    {51, "Schlüssel 7"},
    {52, "Schlüssel 8"},
    {53, "Schlüssel 9"},
    {54, "Schlüssel 10"},
    {55, "Schlüssel 11"},
    {56, "Schlüssel 12"},
    {57, "Schlüssel 14"},
    {58, "Schlüssel 15"},
    {59, "Schlüssel 16"},
    {60, "Schlüssel 17"},
    {61, "Schlüssel 18"},
    {62, "Schlüssel 19"},
    {63, "Schlüssel 20"},
    {64, "Schlüssel 21"},
    {65, "Schlüssel 22"},
    {66, "Schlüssel 23"},
    {67, "Schlüssel 24"},
    {68, "Schlüssel 25"},
    {69, "Schlüssel 26"},
    {70, "Ventil"},
    {71, "Spielzeugfigur"},
    {72, "Schlüssel"},
    {73, "Du hast einige der Teile gesammelt. Aber das ist noch nicht alles... \n \n "
         "Fortsetzung folgt."},
    {74, "Verstecken"},
    {75, "Lebenskristall"},
    {76, "Wirf das Uhrenteil ins Portal"},
    {77, "Durchschnitt"},
    {78, "Sicherung"},
    {79, "Zusatzlevel."},
    {80, "Ein großes Level für einen langen Durchgang.\n"
         " Speichern funktioniert hier nicht. Wenn du das Spiel verlässt, musst du das Level von "
         "vorn beginnen\n"
         " (Speichern folgt in einem der nächsten Updates)\n"
         " auf manchen Geräten kann es ruckeln.\n"
         "\n"
         " Möchtest du fortfahren?"},
    {81, "ACHTUNG!"},
    {82, "JA"},
    {83, "NEIN"},
    {84, "Du hast einige Teile der Uhr gesammelt, \n"
         " doch in der Zwischenzeit ist dein Bruder spurlos verschwunden ...\n"
         "\n"
         " Fortsetzung folgt."},
    {85, "nicht abgeschlossen"},
    {86, "Nicht schlecht"},
    {87, "das war nicht leicht."},
    {88, "Das ist unmöglich!"},
    {89, "Warte. Wird geladen!"},
    {90, "Geist"},
    {91, "Schwierigkeitsgrad (Geist) - Monster verursachen keinen Schaden."},
    {93, "Möchtest du fortfahren? \n Alle gespeicherten Daten werden gelöscht.\n Das Spiel "
         "beginnt bei Level 1."},
    {94, "Gespeichert wird, wenn du das Spiel\n über das Menü verlässt."},
    {95, "Hallo!\n\nBevor du das Spiel startest, musst du die Datenschutzerklärung akzeptieren"},
    {96, "Datenschutzerklärung."},
    {97, "ОК"},
    {99, "Verstecken - drücke E"},
    {100, "Musiklautstärke"},
    {101, "Soundlautstärke"},
    {102, "Versteck verlassen - drücke E"},
    {103, "Drücke die Geist-Taste, um eine Zeit lang unverwundbar zu sein. Drücke sie erneut, "
          "wenn du es nicht mehr brauchst. Geisterkristalle kannst du jederzeit im Shop "
          "auffüllen."},
    {105, "Jetzt auf Steam"},
    {107, "Ort wählen"},
    {108, "Pause / Shop"},
    {109, "Geisterkristalle"},
    {110, "Kompass"},
    {111, "Kristalle der Auferstehung"},
    {113, "Kristall des Geistes."},
    {116, "Hol dir den Kristall - Geist"},
    {117, "Mehr Funktionen freischalten"},
    {118, "Der Kompass zeigt dir Teile schon aus der Ferne"},
    {119, "Drücke die Geist-Taste, um eine Zeit lang unverwundbar zu sein. Drücke sie erneut, "
          "wenn du es nicht mehr brauchst."},
    // The first start's brightness screen.
    {126, "Helligkeit"},
    {127, "Stellen Sie ein, bis das Symbol kaum noch zu sehen ist"},
    {120, "Empfange den Kristall der Auferstehung."},
    // The first level's electric lock, and the save point's word.
    {121, "Elektrisches Schloss: es öffnet sich, wenn Strom da ist"},
    {122, "Spiel gespeichert"},
    // The Watchmaker's house (the third level): its study and shed keys, padlock, save point and opening line.
    {129, "Schuppenschlüssel"},
    {130, "Schlüssel zum Arbeitszimmer"},
    {131, "Vorhängeschloss. Es braucht den Schuppenschlüssel."},
    {132, "Speicherpunkt: benutzen, um das Spiel zu speichern"},
    {133, "Das Haus des Uhrmachers. Finde die Uhrteile und horche auf sein Ticken."},
    // The cellars under the old mill (the fourth level): what its objects are called.
    {134, "Holzkiste"},
    {135, "Taschenlampe"},
    {136, "Kellerschlüssel"},
    {137, "Vorratskammerschlüssel"},
    {138, "Gruftschlüssel"},
});

}  // namespace game
