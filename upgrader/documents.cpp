/*
 * Holds the two documents the upgrader writes, the release notes and the multiplayer guide, in six
 * languages each. They are written in UTF-8 and turned at compile time into a Windows code page
 * 1252 copy and a DOS code page 850 copy. both_variants lays each document's twelve encodings out
 * in one array, with the Windows copies first. readme_text and netplay_text hand out an entry by
 * index. The save functions pick the entry from the upgrader state, the installed build and the
 * configured language, and write it to the document's file; nothing is converted at run time.
 */
#include "upgrader/documents.h"

#include <array>

#include "library/files.h"
#include "upgrader/code_pages.h"
#include "upgrader/console_messages.h"
#include "upgrader/upgrader_state.h"

namespace {

// Each text here is encoded twice, once for code page 1252 and once for code page 850. Every
// character beyond ASCII must therefore exist in both pages, or the build stops. Lines end in CR
// LF, and the stored length counts code page bytes, one per character. English comes first and
// fills entries 0 and 6.
constexpr Utf8Literal README_ENGLISH =
    "Sanaveld - what is new in release Beta 5\r\n"
    "\r\n"
    "The upgrade installer has brought this copy of Sanaveld from release\r\n"
    "Beta 4 to release Beta 5. Every file it replaced was written whole;\r\n"
    "running it a second time does no harm and reports every file as\r\n"
    "already patched.\r\n"
    "\r\n"
    "New in this release\r\n"
    "- Two new series of levels, Easy and Hard, of thirteen levels each.\r\n"
    "- A version file in the QDATA folder that tells which release is\r\n"
    "  installed.\r\n"
    "\r\n"
    "Changed in this release\r\n"
    "- The texts of all six languages: corrections and missing lines.\r\n"
    "- The animation tables of the staff and the patients, in both sets of\r\n"
    "  animation files.\r\n"
    "- The levels for network games of two, three and four players, and the\r\n"
    "  settings of the later levels of the full game.\r\n"
    "\r\n"
    "Network games work only between computers with the same release: every\r\n"
    "player should install this upgrade before playing together.\r\n";

// French release notes, entries 1 and 7. Each accented letter becomes a single byte in either
// page, so the written file is shorter than this UTF-8 source.
constexpr Utf8Literal README_FRENCH =
    "Sanaveld - les nouveautés de la version Beta 5\r\n"
    "\r\n"
    "Le programme de mise à jour a fait passer cette copie de Sanaveld de la\r\n"
    "version Beta 4 à la version Beta 5. Chaque fichier remplacé a été écrit\r\n"
    "en entier ; relancer le programme ne fait aucun mal, il indique alors\r\n"
    "que chaque fichier est déjà à jour.\r\n"
    "\r\n"
    "Nouveau dans cette version\r\n"
    "- Deux nouvelles séries de niveaux, Facile et Difficile, de treize\r\n"
    "  niveaux chacune.\r\n"
    "- Un fichier de version dans le dossier QDATA, qui indique quelle\r\n"
    "  version est installée.\r\n"
    "\r\n"
    "Modifié dans cette version\r\n"
    "- Les textes des six langues : corrections et lignes manquantes.\r\n"
    "- Les tables d'animation du personnel et des patients, dans les deux\r\n"
    "  jeux de fichiers d'animation.\r\n"
    "- Les niveaux des parties en réseau à deux, trois et quatre joueurs,\r\n"
    "  ainsi que les réglages des derniers niveaux du jeu complet.\r\n"
    "\r\n"
    "Les parties en réseau ne fonctionnent qu'entre ordinateurs ayant la même\r\n"
    "version : chaque joueur doit installer cette mise à jour avant de jouer\r\n"
    "avec les autres.\r\n";

// German release notes, entries 2 and 8. Each umlaut is found by scanning the page's 128
// characters and taking the first match.
constexpr Utf8Literal README_GERMAN =
    "Sanaveld - Neues in der Version Beta 5\r\n"
    "\r\n"
    "Die Upgrade-Installation hat diese Kopie von Sanaveld von der Version\r\n"
    "Beta 4 auf die Version Beta 5 gebracht. Jede ersetzte Datei wurde ganz\r\n"
    "neu geschrieben; ein zweiter Lauf schadet nicht und meldet jede Datei\r\n"
    "als bereits überarbeitet.\r\n"
    "\r\n"
    "Neu in dieser Version\r\n"
    "- Zwei neue Levelreihen, Leicht und Schwer, mit je dreizehn Levels.\r\n"
    "- Eine Versionsdatei im Ordner QDATA, an der sich die installierte\r\n"
    "  Version erkennen lässt.\r\n"
    "\r\n"
    "Geändert in dieser Version\r\n"
    "- Die Texte aller sechs Sprachen: Korrekturen und fehlende Zeilen.\r\n"
    "- Die Animationstabellen des Personals und der Patienten, in beiden\r\n"
    "  Sätzen von Animationsdateien.\r\n"
    "- Die Levels für Netzwerkspiele mit zwei, drei und vier Spielern sowie\r\n"
    "  die Einstellungen der späteren Levels des vollen Spiels.\r\n"
    "\r\n"
    "Netzwerkspiele laufen nur zwischen Computern mit derselben Version: Alle\r\n"
    "Spieler sollten dieses Upgrade installieren, bevor sie zusammen spielen.\r\n";

// Italian release notes, entries 3 and 9. Apostrophes are plain ASCII and pass through unchanged
// in both pages.
constexpr Utf8Literal README_ITALIAN =
    "Sanaveld - novità della versione Beta 5\r\n"
    "\r\n"
    "Il programma di aggiornamento ha portato questa copia di Sanaveld dalla\r\n"
    "versione Beta 4 alla versione Beta 5. Ogni file sostituito è stato\r\n"
    "riscritto per intero; avviare di nuovo il programma non fa danni e\r\n"
    "indica ogni file come già corretto.\r\n"
    "\r\n"
    "Novità di questa versione\r\n"
    "- Due nuove serie di livelli, Facile e Difficile, di tredici livelli\r\n"
    "  ciascuna.\r\n"
    "- Un file di versione nella cartella QDATA, che indica quale versione è\r\n"
    "  installata.\r\n"
    "\r\n"
    "Modifiche di questa versione\r\n"
    "- I testi di tutte e sei le lingue: correzioni e righe mancanti.\r\n"
    "- Le tabelle di animazione del personale e dei pazienti, in entrambe le\r\n"
    "  serie di file di animazione.\r\n"
    "- I livelli per le partite in rete a due, tre e quattro giocatori, e le\r\n"
    "  impostazioni degli ultimi livelli del gioco completo.\r\n"
    "\r\n"
    "Le partite in rete funzionano solo tra computer con la stessa versione:\r\n"
    "ogni giocatore deve installare questo aggiornamento prima di giocare con\r\n"
    "gli altri.\r\n";

// Spanish release notes, entries 4 and 10.
constexpr Utf8Literal README_SPANISH =
    "Sanaveld - novedades de la versión Beta 5\r\n"
    "\r\n"
    "El programa de actualización ha llevado esta copia de Sanaveld de la\r\n"
    "versión Beta 4 a la versión Beta 5. Cada archivo sustituido se ha\r\n"
    "escrito entero; volver a ejecutar el programa no causa ningún daño e\r\n"
    "indica que cada archivo ya está parcheado.\r\n"
    "\r\n"
    "Novedades de esta versión\r\n"
    "- Dos series nuevas de niveles, Fácil y Difícil, de trece niveles cada\r\n"
    "  una.\r\n"
    "- Un archivo de versión en la carpeta QDATA que indica qué versión está\r\n"
    "  instalada.\r\n"
    "\r\n"
    "Cambios de esta versión\r\n"
    "- Los textos de los seis idiomas: correcciones y líneas que faltaban.\r\n"
    "- Las tablas de animación del personal y de los pacientes, en los dos\r\n"
    "  juegos de archivos de animación.\r\n"
    "- Los niveles de las partidas en red de dos, tres y cuatro jugadores, y\r\n"
    "  los ajustes de los últimos niveles del juego completo.\r\n"
    "\r\n"
    "Las partidas en red solo funcionan entre ordenadores con la misma\r\n"
    "versión: todos los jugadores deben instalar esta actualización antes de\r\n"
    "jugar juntos.\r\n";

// Swedish release notes, entries 5 and 11. As the last language, it closes each half of the
// twelve-entry array.
constexpr Utf8Literal README_SWEDISH =
    "Sanaveld - nyheter i version Beta 5\r\n"
    "\r\n"
    "Uppgraderingsprogrammet har fört den här kopian av Sanaveld från version\r\n"
    "Beta 4 till version Beta 5. Varje fil som byttes ut skrevs om i sin\r\n"
    "helhet; att köra programmet en gång till skadar inte, det visar då att\r\n"
    "varje fil redan är ändrad.\r\n"
    "\r\n"
    "Nytt i den här versionen\r\n"
    "- Två nya serier av banor, Lätt och Svår, med tretton banor i varje.\r\n"
    "- En versionsfil i mappen QDATA som visar vilken version som är\r\n"
    "  installerad.\r\n"
    "\r\n"
    "Ändrat i den här versionen\r\n"
    "- Texterna på alla sex språken: rättelser och rader som saknades.\r\n"
    "- Animationstabellerna för personalen och patienterna, i båda\r\n"
    "  uppsättningarna av animationsfiler.\r\n"
    "- Banorna för nätverksspel med två, tre och fyra spelare, och\r\n"
    "  inställningarna för de senare banorna i hela spelet.\r\n"
    "\r\n"
    "Nätverksspel fungerar bara mellan datorer med samma version: alla\r\n"
    "spelare bör installera uppgraderingen innan de spelar tillsammans.\r\n";

// English multiplayer guide, entries 0 and 6 of its own array. It keeps the same encoding rules
// and language order as the release notes, and that order must match the language numbers the
// configuration uses.
constexpr Utf8Literal NETPLAY_ENGLISH =
    "Sanaveld - playing with other people\r\n"
    "\r\n"
    "Two to four players can run rival hospitals on the same map. Each\r\n"
    "computer needs its own full installation of Sanaveld, all of the same\r\n"
    "release.\r\n"
    "\r\n"
    "Local network (IPX), two to four players\r\n"
    "  Load the IPX network driver on every computer before starting the\r\n"
    "  game. One player sets up a network game and waits; the others look\r\n"
    "  for it and join. The player who set it up starts it once everyone is\r\n"
    "  in.\r\n"
    "\r\n"
    "Serial cable, two players\r\n"
    "  Connect the two computers through a free COM port on each with a\r\n"
    "  null-modem cable. Both players choose a serial game with the same\r\n"
    "  port speed; one sets up the game and the other joins.\r\n"
    "\r\n"
    "Modem, two players\r\n"
    "  One player sets the modem to answer and waits; the other enters the\r\n"
    "  telephone number and dials. If the modems do not connect, check the\r\n"
    "  modem's port and its initialisation string in the game's modem\r\n"
    "  settings.\r\n"
    "\r\n"
    "Every computer in a network game runs the same commands in step, so the\r\n"
    "game moves at the pace of the slowest computer. A player whose\r\n"
    "connection is lost leaves the game; the others play on.\r\n";

// French multiplayer guide, entries 1 and 7.
constexpr Utf8Literal NETPLAY_FRENCH =
    "Sanaveld - jouer à plusieurs\r\n"
    "\r\n"
    "De deux à quatre joueurs peuvent diriger des hôpitaux rivaux sur la même\r\n"
    "carte. Chaque ordinateur a besoin de sa propre installation complète de\r\n"
    "Sanaveld, toutes dans la même version.\r\n"
    "\r\n"
    "Réseau local (IPX), de deux à quatre joueurs\r\n"
    "  Chargez le pilote réseau IPX sur chaque ordinateur avant de lancer le\r\n"
    "  jeu. Un joueur crée une partie en réseau et attend ; les autres la\r\n"
    "  cherchent et la rejoignent. Celui qui l'a créée la démarre quand tout\r\n"
    "  le monde est là.\r\n"
    "\r\n"
    "Câble série, deux joueurs\r\n"
    "  Reliez les deux ordinateurs par un câble null-modem branché sur un\r\n"
    "  port COM libre de chacun. Les deux joueurs choisissent une partie par\r\n"
    "  câble série avec la même vitesse de port ; l'un crée la partie,\r\n"
    "  l'autre la rejoint.\r\n"
    "\r\n"
    "Modem, deux joueurs\r\n"
    "  Un joueur met son modem en réponse et attend ; l'autre saisit le\r\n"
    "  numéro de téléphone et compose. Si les modems ne se connectent pas,\r\n"
    "  vérifiez le port du modem et sa chaîne d'initialisation dans les\r\n"
    "  réglages modem du jeu.\r\n"
    "\r\n"
    "Dans une partie en réseau, tous les ordinateurs exécutent les mêmes\r\n"
    "commandes au même rythme : le jeu avance à la vitesse du plus lent. Un\r\n"
    "joueur dont la connexion est perdue quitte la partie ; les autres\r\n"
    "continuent.\r\n";

// German multiplayer guide, entries 2 and 8.
constexpr Utf8Literal NETPLAY_GERMAN =
    "Sanaveld - mit anderen spielen\r\n"
    "\r\n"
    "Zwei bis vier Spieler können auf derselben Karte gegeneinander Kliniken\r\n"
    "führen. Jeder Computer braucht eine eigene vollständige Installation\r\n"
    "von Sanaveld, alle in derselben Version.\r\n"
    "\r\n"
    "Lokales Netzwerk (IPX), zwei bis vier Spieler\r\n"
    "  Laden Sie vor dem Spielstart auf jedem Computer den\r\n"
    "  IPX-Netzwerktreiber. Ein Spieler richtet ein Netzwerkspiel ein und\r\n"
    "  wartet; die anderen suchen es und treten bei. Wer das Spiel\r\n"
    "  eingerichtet hat, startet es, sobald alle da sind.\r\n"
    "\r\n"
    "Serielles Kabel, zwei Spieler\r\n"
    "  Verbinden Sie die beiden Computer über je einen freien COM-Anschluss\r\n"
    "  mit einem Nullmodemkabel. Beide Spieler wählen ein Spiel über das\r\n"
    "  serielle Kabel mit derselben Übertragungsrate; einer richtet es ein,\r\n"
    "  der andere tritt bei.\r\n"
    "\r\n"
    "Modem, zwei Spieler\r\n"
    "  Ein Spieler stellt sein Modem auf Antworten und wartet; der andere\r\n"
    "  gibt die Telefonnummer ein und wählt. Kommt keine Verbindung zustande,\r\n"
    "  prüfen Sie den Anschluss des Modems und seinen Initialisierungsbefehl\r\n"
    "  in den Modemeinstellungen des Spiels.\r\n"
    "\r\n"
    "In einem Netzwerkspiel führen alle Computer dieselben Befehle im\r\n"
    "Gleichschritt aus; das Spiel läuft so schnell wie der langsamste\r\n"
    "Computer. Wer die Verbindung verliert, scheidet aus; die anderen spielen\r\n"
    "weiter.\r\n";

// Italian multiplayer guide, entries 3 and 9.
constexpr Utf8Literal NETPLAY_ITALIAN =
    "Sanaveld - giocare con altre persone\r\n"
    "\r\n"
    "Da due a quattro giocatori possono dirigere ospedali rivali sulla\r\n"
    "stessa mappa. Ogni computer ha bisogno di una propria installazione\r\n"
    "completa di Sanaveld, tutte della stessa versione.\r\n"
    "\r\n"
    "Rete locale (IPX), da due a quattro giocatori\r\n"
    "  Carica il driver di rete IPX su ogni computer prima di avviare il\r\n"
    "  gioco. Un giocatore crea una partita in rete e attende; gli altri la\r\n"
    "  cercano e vi partecipano. Chi l'ha creata la avvia quando ci sono\r\n"
    "  tutti.\r\n"
    "\r\n"
    "Cavo seriale, due giocatori\r\n"
    "  Collega i due computer con un cavo null-modem, su una porta COM libera\r\n"
    "  di ciascuno. Entrambi i giocatori scelgono una partita via cavo\r\n"
    "  seriale con la stessa velocità della porta; uno crea la partita,\r\n"
    "  l'altro vi partecipa.\r\n"
    "\r\n"
    "Modem, due giocatori\r\n"
    "  Un giocatore imposta il modem in risposta e attende; l'altro inserisce\r\n"
    "  il numero di telefono e compone. Se i modem non si collegano,\r\n"
    "  controlla la porta del modem e la sua stringa di inizializzazione\r\n"
    "  nelle impostazioni modem del gioco.\r\n"
    "\r\n"
    "In una partita in rete tutti i computer eseguono gli stessi comandi\r\n"
    "allo stesso passo: il gioco procede alla velocità del computer più\r\n"
    "lento. Un giocatore che perde la connessione esce dalla partita; gli\r\n"
    "altri continuano.\r\n";

// Spanish multiplayer guide, entries 4 and 10.
constexpr Utf8Literal NETPLAY_SPANISH =
    "Sanaveld - jugar con otras personas\r\n"
    "\r\n"
    "De dos a cuatro jugadores pueden dirigir hospitales rivales en el mismo\r\n"
    "mapa. Cada ordenador necesita su propia instalación completa de\r\n"
    "Sanaveld, todas de la misma versión.\r\n"
    "\r\n"
    "Red local (IPX), de dos a cuatro jugadores\r\n"
    "  Cargue el controlador de red IPX en cada ordenador antes de iniciar\r\n"
    "  el juego. Un jugador crea una partida en red y espera; los demás la\r\n"
    "  buscan y se unen. Quien la creó la empieza cuando están todos.\r\n"
    "\r\n"
    "Cable serie, dos jugadores\r\n"
    "  Conecte los dos ordenadores con un cable null-modem, en un puerto COM\r\n"
    "  libre de cada uno. Los dos jugadores eligen una partida por cable\r\n"
    "  serie con la misma velocidad de puerto; uno crea la partida y el otro\r\n"
    "  se une.\r\n"
    "\r\n"
    "Módem, dos jugadores\r\n"
    "  Un jugador pone su módem en respuesta y espera; el otro introduce el\r\n"
    "  número de teléfono y marca. Si los módems no conectan, compruebe el\r\n"
    "  puerto del módem y su cadena de inicialización en los ajustes de\r\n"
    "  módem del juego.\r\n"
    "\r\n"
    "En una partida en red todos los ordenadores ejecutan las mismas órdenes\r\n"
    "al mismo paso: el juego avanza al ritmo del ordenador más lento. Un\r\n"
    "jugador que pierde la conexión sale de la partida; los demás siguen\r\n"
    "jugando.\r\n";

// Swedish multiplayer guide, entries 5 and 11.
constexpr Utf8Literal NETPLAY_SWEDISH =
    "Sanaveld - spela med andra\r\n"
    "\r\n"
    "Två till fyra spelare kan driva rivaliserande sjukhus på samma karta.\r\n"
    "Varje dator behöver en egen fullständig installation av Sanaveld, alla\r\n"
    "i samma version.\r\n"
    "\r\n"
    "Lokalt nätverk (IPX), två till fyra spelare\r\n"
    "  Läs in IPX-nätverksdrivrutinen på varje dator innan spelet startas.\r\n"
    "  En spelare skapar ett nätverksspel och väntar; de andra letar upp det\r\n"
    "  och går med. Den som skapade spelet startar det när alla är med.\r\n"
    "\r\n"
    "Seriekabel, två spelare\r\n"
    "  Koppla ihop de två datorerna med en nollmodemkabel, på en ledig\r\n"
    "  COM-port på var och en. Båda spelarna väljer spel via seriekabel med\r\n"
    "  samma porthastighet; den ena skapar spelet och den andra går med.\r\n"
    "\r\n"
    "Modem, två spelare\r\n"
    "  En spelare ställer modemet på att svara och väntar; den andra skriver\r\n"
    "  in telefonnumret och ringer upp. Om modemen inte får kontakt,\r\n"
    "  kontrollera modemets port och dess initieringssträng i spelets\r\n"
    "  modeminställningar.\r\n"
    "\r\n"
    "I ett nätverksspel utför alla datorer samma kommandon i takt, så spelet\r\n"
    "går i den långsammaste datorns takt. En spelare som tappar anslutningen\r\n"
    "lämnar spelet; de andra spelar vidare.\r\n";
// Each DocumentText points into the static bytes of one encoded_text instance, so it stays valid
// for the whole run. The length leaves out the NUL that the zero-filled array keeps after the
// text; e.g. "é" is two bytes in UTF-8 but counts as one here.
template <Utf8Literal S, CodePage P>
constexpr DocumentText document = {encoded_text<S, P>.bytes, encoded_text<S, P>.length};

// Variant 0, for the Windows 95 build, then variant 1, for the DOS build.
template <Utf8Literal... S>
constexpr std::array<DocumentText, DOCUMENT_ENTRIES> both_variants()
{
    // Two pack expansions, one per code page, give the six 1252 texts and then the six 850 texts,
    // so entry = variant * LANGUAGES + language. The order of the template arguments fixes which
    // language gets which number.
    return {document<S, CodePage::windows_1252>..., document<S, CodePage::dos_850>...};
}

// Release notes as entries 0 to 11, in the layout both_variants gives. They are built while
// compiling, so a bad character in any language stops the build.
constexpr auto READMES =
    both_variants<README_ENGLISH, README_FRENCH, README_GERMAN, README_ITALIAN, README_SPANISH, README_SWEDISH>();
// Multiplayer guide, laid out the same way as the release notes.
constexpr auto NETPLAYS = both_variants<NETPLAY_ENGLISH, NETPLAY_FRENCH, NETPLAY_GERMAN, NETPLAY_ITALIAN,
                                        NETPLAY_SPANISH, NETPLAY_SWEDISH>();

// Shared lookup for both arrays.
DocumentText entry_of(const std::array<DocumentText, DOCUMENT_ENTRIES>& texts, int entry)
{
    // Any entry outside 0 to DOCUMENT_ENTRIES - 1, negative ones included, gives a zero-length
    // empty text instead of reading the array.
    return entry >= 0 && entry < DOCUMENT_ENTRIES ? texts[static_cast<size_t>(entry)] : DocumentText{"", 0};
}

// The installed build's variant in the configured language.
int save_document(const char* name, const std::array<DocumentText, DOCUMENT_ENTRIES>& texts)
{
    // The installed build and the language are read from the upgrader state, so both must already
    // be set when a document is saved.
    const UpgraderState& s = upgrader_state();
    // Any installed kind other than the Windows 95 build gets the DOS variant.
    const int variant = s.installed_kind == INSTALLED_WINDOWS_95 ? 0 : 1;
    // For example, the Windows 95 build in Spanish (4) gives 0 * 6 + 4 = 4, and the DOS build in
    // Swedish (5) gives 1 * 6 + 5 = 11.
    const DocumentText text = entry_of(texts, variant * LANGUAGES + s.config.language);
    // Returns 1 only when the saving call reports exactly the text's byte count, and -1 for any
    // other result.
    return GaFileSaveAt(name, text.bytes, text.length) == static_cast<int>(text.length) ? 1 : -1;
}

} // namespace

// Entries 0 to 11, in the layout both_variants gives; any other entry gives the empty text.
DocumentText readme_text(int entry) { return entry_of(READMES, entry); }

// The same lookup, on the multiplayer guide.
DocumentText netplay_text(int entry) { return entry_of(NETPLAYS, entry); }

// Writes the release notes for the installed build and the configured language to README_FILE,
// returning 1 on a complete write and -1 otherwise.
int save_readme_file() { return save_document(README_FILE, READMES); }

// Writes the multiplayer guide to NETPLAY_FILE, choosing the entry and checking the write the same
// way.
int save_netplay_file() { return save_document(NETPLAY_FILE, NETPLAYS); }
