// Spanish texts. Id 0 is empty here, as in every table but the English one.
#include "game/ui/TextTables.h"

namespace game {

// Adjacent literals in a row join with nothing between them, so a sentence split over two source
// lines carries its own space: "se llenarán de " and "pesadillas." read as one phrase. Id 15 is
// seven literals but one text of five lines, cut by its four newlines. A comma between them would
// give Entry more than its two members, and the build would fail. The colour tags of id 10 are
// plain characters to this table. Accented letters, "ñ", "¡" and "¿" take two bytes each in UTF-8,
// so size() counts bytes: "Sí" has 3.
constinit const TextTable kTextsES = texts_detail::makeTable({
    {1, "Se acabó el juego"},
    {2, "Reiniciar  nivel"},
    {3, "Nueva partida"},
    {4, "Descargar el juego"},
    {5, "Ayuda / Ajustes"},
    {6, "Volver al juego"},
    {7, "Salir del juego"},
    {8, "Menú  principal"},
    {9, "Sensibilidad del ratón"},
    {10, "Moverse  -  <color=grey> W.S.D.A. </color>\n"
         " Saltar  -  <color=grey> espacio </color>\n"
         " Tomar / Dejar objetos  -  <color=grey> F </color> \n"
         " Interactuar con el objeto  -  <color=grey> E </color>\n"
         " Linterna  -  <color=grey> L / Botón derecho del ratón </color>"},
    {11, "Cerrar"},
    {12, "AYUDA / AJUSTES"},
    {13, "Invertir ratón"},
    {14, "MORVANETH"},
    {15, "Anoche, el Relojero maldijo a tu hermano pequeño.\n"
         " Por culpa de la maldición, tu hermano no podrá despertar y sus sueños se llenarán de "
         "pesadillas.\n"
         " Para romper la maldición y despertar a tu hermano, debes reunir todas las piezas del "
         "viejo reloj. Solo entonces la maldición\n"
         " del Relojero se romperá y tu hermano despertará.\n"
         " Cuidado con los ayudantes del Relojero: intentarán detenerte."},
    {16, "CONTINUAR > > "},
    {17, "Agacharse"},
    {18, "¡Necesitas una llave!"},
    {19, "Partida guardada"},
    {20, "Idioma:"},
    {21, "Has perdido piezas"},
    {22, "Se acabó el tiempo"},
    {23, "las piezas están reunidas y el reloj está reparado.\n Pero... "},
    {24, "entra en la casa."},
    {25, "Continuará..."},
    {26, "¡HAS PERDIDO!"},
    {27, "¡FIN DEL JUEGO!"},
    {28, " Reiniciar nivel"},
    {29, "Sensibilidad de la cámara"},
    {30, " -  Saltar"},
    {31, " -  Correr"},
    {32, "Continuar la partida"},
    {35, "Fácil"},
    {36, "difícil"},
    {37, "Nivel de dificultad"},
    {38, "Sí"},
    {40, "Sin conexión a Internet :( :( :("},
    {41, "Ya tienes el número máximo de cristales de vida"},
    {42, "Algo salió mal. Comprueba tu conexión a Internet"},
    {43, "Encuentra las piezas del reloj."},
    {44, "No hay sitio para soltar el objeto"},
    {45, "El inventario está lleno"},
    {46, "Pieza de reloj"},
    {47, "Pata de cabra"},
    {49, "Llave 5"},
    {50, "Llave 6"},
    {51, "Llave 7"},
    {52, "Llave 8"},
    {53, "Llave 9"},
    {54, "Llave 10"},
    {55, "Llave 11"},
    {56, "Llave 12"},
    {57, "Llave 14"},
    {58, "Llave 15"},
    {59, "Llave 16"},
    {60, "Llave 17"},
    {61, "Llave 18"},
    {62, "Llave 19"},
    {63, "Llave 20"},
    {64, "Llave 21"},
    {65, "Llave 22"},
    {66, "Llave 23"},
    {67, "Llave 24"},
    {68, "Llave 25"},
    {69, "Llave 26"},
    {70, "Válvula"},
    {71, "Figura de juguete"},
    {72, "Llave"},
    {73, "Has reunido algunas de las piezas. Pero eso no es todo... \n \n Continuará."},
    {74, "Esconderse"},
    {75, "Cristal de vida"},
    {76, "Echa la pieza del reloj en el portal"},
    {77, "media"},
    {78, "Fusible"},
    {79, "Nivel adicional."},
    {80, "Nivel grande, pensado para una partida larga.\n"
         " El guardado no funciona. Si sales del juego, tendrás que empezar el nivel desde el "
         "principio\n"
         " (el guardado llegará en próximas actualizaciones)\n"
         " en algunos dispositivos puede ir lento.\n"
         "\n"
         " ¿Quieres continuar?"},
    {81, "¡ATENCIÓN!"},
    {82, "SÍ"},
    {83, "NO"},
    {84, "Has reunido algunas piezas del reloj, \n"
         " pero mientras tanto tu hermano ha desaparecido...\n"
         "\n"
         " Continuará."},
    {85, "no completado"},
    {86, "Nada mal"},
    {87, "no fue fácil."},
    {88, "¡Es imposible!"},
    {89, "Espera. ¡Cargando!"},
    {90, "Fantasma"},
    {91, "Nivel de dificultad (Fantasma) - Los monstruos no hacen daño."},
    {93, "¿Quieres continuar? \n Se borrarán todos los datos guardados.\n El juego empezará en "
         "el nivel 1."},
    {94, "El guardado funciona cuando sales\n del juego desde el menú."},
    {95, "¡Hola!\n\nAntes de empezar a jugar, debes aceptar la política de privacidad"},
    {96, "Política de privacidad."},
    {97, "ОК"},
    {99, "Esconderse - pulsa E"},
    {100, "Volumen de la música"},
    {101, "Volumen del sonido"},
    {102, "Salir del escondite - pulsa E"},
    {103, "Pulsa el botón Fantasma para volverte invulnerable durante un tiempo. Vuelve a "
          "pulsarlo cuando ya no lo necesites. Siempre puedes recargar tus cristales de fantasma "
          "en la tienda."},
    {105, "Ya en Steam"},
    {107, "Elegir ubicación"},
    {108, "Pausa / Tienda"},
    {109, "Cristales de fantasma"},
    {110, "Brújula"},
    {111, "Cristales de resurrección"},
    {113, "Cristal del fantasma."},
    {116, "Consigue el cristal - Fantasma"},
    {117, "Consigue más funciones"},
    {118, "La brújula te ayuda a ver las piezas a distancia"},
    {119, "Pulsa el botón Fantasma para volverte invulnerable durante un tiempo. Vuelve a "
          "pulsarlo cuando ya no lo necesites."},
    // The first start's brightness screen.
    {126, "Brillo"},
    {127, "Ajusta hasta que el símbolo apenas se vea"},
    {120, "Recibe el Cristal de la Resurrección."},
    // The first level's electric lock, and the save point's word.
    {121, "Cerradura eléctrica: se abre cuando hay corriente"},
    {122, "Partida guardada"},
    // The Watchmaker's house (the third level): its study and shed keys, padlock, save point and opening line.
    {129, "Llave del cobertizo"},
    {130, "Llave del estudio"},
    {131, "Candado. Hace falta la llave del cobertizo."},
    {132, "Punto de guardado: úsalo para guardar la partida"},
    {133, "La casa del Relojero. Encuentra las piezas del reloj y escucha su tictac."},
    // The cellars under the old mill (the fourth level): what its objects are called.
    {134, "Caja de madera"},
    {135, "Linterna"},
    {136, "Llave de la bodega"},
    {137, "Llave del almacén"},
    {138, "Llave de la cripta"},
});

}  // namespace game
