// French texts. Id 0 is empty here, as in every table but the English one. A no-break space
// (\u00A0) keeps "!" and "?" on the line of the word before them.
#include "game/ui/TextTables.h"

namespace game {

constinit const TextTable kTextsFR = texts_detail::makeTable({
    {1, "Jeu terminé."},
    {2, "Recommencer  le niveau"},
    {3, "Nouvelle partie"},
    {4, "Télécharger le jeu"},
    {5, "Aide / Paramètres"},
    {6, "Retour au jeu"},
    {7, "Quitter le jeu"},
    {8, "Menu  principal"},
    {9, "Sensibilité de la souris"},
    {10, "Se déplacer  -  <color=grey> W.S.D.A. </color>\n"
         " Sauter  -  <color=grey> espace </color>\n"
         " Prendre / Poser un objet  -  <color=grey> F </color> \n"
         " Interagir avec un objet  -  <color=grey> E </color>\n"
         " Lampe torche  -  <color=grey> L / Bouton droit de la souris </color>"},
    {11, "Fermer"},
    {12, "AIDE / PARAMÈTRES"},
    {13, "Inverser la souris"},
    {14, "MORVANETH"},
    {15, "La nuit dernière, l'Horloger a maudit votre petit frère.\n"
         " À cause de cette malédiction, votre frère ne peut plus se réveiller et ses rêves sont "
         "peuplés de cauchemars.\n"
         " Pour lever la malédiction et réveiller votre frère, vous devez rassembler toutes les "
         "pièces de la vieille horloge. Alors seulement, la malédiction\n"
         " de l'Horloger sera levée et votre frère se réveillera.\n"
         " Méfiez-vous des serviteurs de l'Horloger, ils tenteront de vous arrêter."},
    {16, "CONTINUER > > "},
    {17, "S'accroupir"},
    {18, "Il vous faut une clé\u00A0!"},
    {19, "Partie sauvegardée"},
    {20, "Langue:"},
    {21, "Vous avez perdu des pièces"},
    {22, "Le temps est écoulé"},
    {23, "les pièces sont assemblées et l'horloge est réparée.\n Mais... "},
    {24, "entrez dans la maison."},
    {25, "À suivre..."},
    {26, "VOUS AVEZ PERDU\u00A0!"},
    {27, "FIN DU JEU\u00A0!"},
    {28, " Recommencer le niveau"},
    {29, "Sensibilité de la caméra"},
    {30, " -  Sauter"},
    {31, " -  Courir"},
    {32, "Continuer la partie"},
    {35, "Facile"},
    {36, "Est difficile"},
    {37, "Niveau de difficulté"},
    {38, "Oui"},
    {40, "Pas de connexion Internet :( :( :("},
    {41, "Vous avez déjà le nombre maximum de cristaux de vie"},
    {42, "Une erreur s'est produite. Vérifiez votre connexion Internet"},
    {43, "Trouvez les pièces de l'horloge."},
    {44, "Impossible de poser l'objet ici"},
    {45, "L'inventaire est plein"},
    {46, "Pièce d'horloge"},
    {47, "Pied-de-biche"},
    {49, "Clé 5"},
    {50, "Clé 6"},
    {51, "Clé 7"},
    {52, "Clé 8"},
    {53, "Clé 9"},
    {54, "Clé 10"},
    {55, "Clé 11"},
    {56, "Clé 12"},
    {57, "Clé 14"},
    {58, "Clé 15"},
    {59, "Clé 16"},
    {60, "Clé 17"},
    {61, "Clé 18"},
    {62, "Clé 19"},
    {63, "Clé 20"},
    {64, "Clé 21"},
    {65, "Clé 22"},
    {66, "Clé 23"},
    {67, "Clé 24"},
    {68, "Clé 25"},
    {69, "Clé 26"},
    {70, "Vanne"},
    {71, "Figurine"},
    {72, "Clé"},
    {73, "Vous avez rassemblé une partie des pièces. Mais ce n'est pas tout... \n \n À suivre."},
    {74, "Se cacher"},
    {75, "Cristal de vie"},
    {76, "Déposez la pièce d'horloge dans le portail"},
    {77, "Moyenne"},
    {78, "Fusible"},
    {79, "Niveau supplémentaire."},
    {80, "Grand niveau, conçu pour une longue partie.\n"
         " La sauvegarde ne fonctionne pas. Si vous quittez le jeu, vous devrez recommencer le "
         "niveau depuis le début\n"
         " (la sauvegarde arrivera dans une prochaine mise à jour)\n"
         " le jeu peut ralentir sur certains appareils.\n"
         "\n"
         " Voulez-vous continuer\u00A0?"},
    {81, "ATTENTION\u00A0!"},
    {82, "OUI"},
    {83, "NON"},
    {84, "Vous avez rassemblé une partie des pièces de l'horloge, \n"
         " mais pendant ce temps, votre frère a disparu...\n"
         "\n"
         " À suivre."},
    {85, "non terminé"},
    {86, "Pas mal"},
    {87, "ce n'était pas facile."},
    {88, "C'est impossible\u00A0!"},
    {89, "Patientez. Chargement\u00A0!"},
    {90, "Fantôme"},
    {91, "Niveau de difficulté (Fantôme) - Les monstres n'infligent aucun dégât."},
    {93, "Voulez-vous continuer\u00A0? \n Toutes les données sauvegardées seront supprimées.\n "
         "La partie recommencera au niveau 1."},
    {94, "La sauvegarde fonctionne lorsque vous quittez\n le jeu par le menu."},
    {95, "Bonjour\u00A0!\n\nAvant de commencer à jouer, vous devez accepter la politique de "
         "confidentialité"},
    {96, "Politique de confidentialité."},
    {97, "ОК"},
    {99, "Se cacher - appuyez sur E"},
    {100, "Volume de la musique"},
    {101, "Volume des sons"},
    {102, "Quitter la cachette - appuyez sur E"},
    {103, "Appuyez sur le bouton Fantôme pour devenir invulnérable pendant un moment. Appuyez à "
          "nouveau lorsque vous n'en avez plus besoin. Vous pouvez toujours recharger vos "
          "cristaux de fantôme dans la boutique."},
    {105, "Disponible sur Steam"},
    {107, "Choisir un lieu"},
    {108, "Pause / Boutique"},
    {109, "Cristaux de fantôme"},
    {110, "Boussole"},
    {111, "Cristaux de résurrection"},
    {113, "Cristal du fantôme."},
    {116, "Obtenez le cristal - Fantôme"},
    {117, "Obtenez plus de fonctionnalités"},
    {118, "La boussole vous aide à repérer les pièces à distance"},
    {119, "Appuyez sur le bouton Fantôme pour devenir invulnérable pendant un moment. Appuyez à "
          "nouveau lorsque vous n'en avez plus besoin."},
    // The first start's brightness screen.
    {126, "Luminosité"},
    {127, "Réglez jusqu'à ce que le symbole soit à peine visible"},
    {120, "Recevez le cristal de résurrection."},
    // The first level's electric lock, and the save point's word.
    {121, "Serrure électrique : elle s'ouvre quand le courant passe"},
    {122, "Partie sauvegardée"},
    // The Watchmaker's house (the third level): its study and shed keys, padlock, save point and opening line.
    {129, "Clé de la remise"},
    {130, "Clé du bureau"},
    {131, "Cadenas. Il faut la clé de la remise."},
    {132, "Point de sauvegarde : utilisez-le pour sauvegarder la partie"},
    {133, "La maison de l'Horloger. Trouvez les pièces de l'horloge et écoutez son tic-tac."},
    // The cellars under the old mill (the fourth level): what its objects are called.
    {134, "Caisse en bois"},
    {135, "Lampe torche"},
    {136, "Clé de la cave"},
    {137, "Clé de la réserve"},
    {138, "Clé de la crypte"},
});

}  // namespace game
