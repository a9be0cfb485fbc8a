/*
 * Holds the installer's console texts as a table of pointers, with one list of rows for each
 * language. The texts are written here in UTF-8 and turned into code page 850 bytes while
 * compiling, so the table holds only pointers to static byte arrays and nothing is converted when
 * it is read. console_message is the single way into the table, and it checks both indices before
 * reading; the caller receives code page 850 bytes and must convert them before printing to a
 * UTF-8 terminal.
 */
#include "upgrader/console_messages.h"

#include "upgrader/code_pages.h"

namespace {

// Indexed [language][row]. The outer lists follow the language numbers of LANGUAGES, and each
// inner list must keep the ConsoleRow order and all 18 rows: a row left out becomes a null
// pointer, not a compile error. Each cp850<...> points at static bytes made at compile time, so
// the pointers stay valid for the whole run. Broken UTF-8 or a character outside code page 850
// stops the compilation. Rows that take an argument must keep exactly one "%s", as only the first
// is filled in. Identical literals such as "Beta 4" share one encoded copy, since they are the
// same template argument.
const char* const MESSAGES[LANGUAGES][CONSOLE_ROWS] = {
    {
        cp850<"Can't find Sanaveld configuration file (Rodadezi.cfg) - check you are running in the directory "
              "where Sanaveld is installed, or try doing a full re-install.">,
        cp850<"Then run the upgrade installer again.">,
        cp850<"Sanaveld %s Upgrade Installer">,
        cp850<"The upgrade installer requires a full installation.">,
        cp850<"Please use your original Sanaveld CD to perform a full install.">,
        cp850<"Cannot recognise the installed version of Sanaveld.">,
        cp850<"Recognised Sanaveld Windows 95 version (%s).">,
        cp850<"Recognised Sanaveld DOS version (%s).">,
        cp850<"checking">,
        cp850<"recognised - patching">,
        cp850<"already patched">,
        cp850<"not recognised">,
        cp850<"patched">,
        cp850<"file not found">,
        cp850<"Error opening/reading file. Please reboot your computer or try a full re-install,and run the "
              "upgade installer again.">,
        cp850<"Sanaveld has successfully been upgraded to version %s.\nSee the ReadMe.txt file for a list of "
              "changes.">,
        cp850<"Beta 4">,
        cp850<"Beta 5">,
    },
    {
        cp850<"Fichier de configuration de Sanaveld (Rodadezi.cfg) introuvable - vérifiez que vous lancez le "
              "programme dans le répertoire où Sanaveld est installé, ou refaites une installation complète.">,
        cp850<"Relancez ensuite le programme de mise à jour.">,
        cp850<"Programme de mise à jour de Sanaveld %s">,
        cp850<"Le programme de mise à jour exige une installation complète.">,
        cp850<"Faites une installation complète à partir de votre CD original de Sanaveld.">,
        cp850<"Impossible d'identifier la version installée de Sanaveld.">,
        cp850<"Version Windows 95 de Sanaveld identifiée (%s).">,
        cp850<"Version DOS de Sanaveld identifiée (%s).">,
        cp850<"vérification">,
        cp850<"identifié - mise à jour">,
        cp850<"déjà mis à jour">,
        cp850<"non identifié">,
        cp850<"mis à jour">,
        cp850<"fichier pas trouvé">,
        cp850<"Erreur à l'ouverture ou à la lecture d'un fichier. Redémarrez votre ordinateur ou refaites une "
              "installation complète, puis relancez le programme de mise à jour.">,
        cp850<"Sanaveld a bien été mis à jour en version %s.\nLa liste des changements se trouve dans le fichier "
              "ReadMe.txt.">,
        cp850<"Beta 4">,
        cp850<"Beta 5">,
    },
    {
        cp850<"Die Konfigurationsdatei von Sanaveld (Rodadezi.cfg) fehlt - starten Sie das Programm in dem "
              "Verzeichnis, in dem Sanaveld installiert ist, oder installieren Sie das Spiel vollständig neu.">,
        cp850<"Starten Sie danach die Upgrade-Installation erneut.">,
        cp850<" %s-Upgrade-Installation von Sanaveld.">,
        cp850<"Die Upgrade-Installation setzt eine vollständige Installation voraus.">,
        cp850<"Bitte führen Sie mit Ihrer Original-CD von Sanaveld eine vollständige Installation durch.">,
        cp850<"Die installierte Version von Sanaveld wurde nicht erkannt.">,
        cp850<"Windows-95-Version von Sanaveld erkannt (%s).">,
        cp850<"DOS-Version von Sanaveld erkannt (%s).">,
        cp850<"Überprüfung">,
        cp850<"Erkannt - wird überarbeitet">,
        cp850<"Bereits überarbeitet">,
        cp850<"Nicht erkannt">,
        cp850<"Überarbeitet">,
        cp850<"Datei nicht gefunden">,
        cp850<"Fehler beim Öffnen oder Lesen einer Datei. Bitte starten Sie den Computer neu oder installieren "
              "Sie das Spiel vollständig neu, und starten Sie danach die Upgrade-Installation erneut.">,
        cp850<"Sanaveld ist jetzt auf dem Stand der Version %s.\nWas sich geändert hat, steht in der Datei "
              "ReadMe.txt.">,
        cp850<"Beta 4">,
        cp850<"Beta 5">,
    },
    {
        cp850<"Impossibile trovare il file di configurazione di Sanaveld (Rodadezi.cfg) - controlla di trovarti "
              "nella cartella in cui è installato Sanaveld, oppure reinstalla il gioco completo.">,
        cp850<"Poi avvia di nuovo il programma di aggiornamento.">,
        cp850<"Programma di aggiornamento di Sanaveld %s">,
        cp850<"Il programma di aggiornamento richiede un'installazione completa.">,
        cp850<"Esegui un'installazione completa con il CD originale di Sanaveld.">,
        cp850<"Impossibile riconoscere la versione di Sanaveld installata.">,
        cp850<"Riconosciuta la versione Windows 95 di Sanaveld (%s).">,
        cp850<"Riconosciuta la versione DOS di Sanaveld (%s).">,
        cp850<"controllo">,
        cp850<"riconosciuto - correzione">,
        cp850<"già corretto">,
        cp850<"non riconosciuto">,
        cp850<"corretto">,
        cp850<"file non trovato">,
        cp850<"Errore nell'apertura o nella lettura di un file. Riavvia il computer o reinstalla il gioco "
              "completo, poi avvia di nuovo il programma di aggiornamento.">,
        cp850<"Sanaveld è stato aggiornato alla versione %s.\nL'elenco delle modifiche si trova nel file "
              "ReadMe.txt.">,
        cp850<"Beta 4">,
        cp850<"Beta 5">,
    },
    {
        cp850<"No se encuentra el archivo de configuración de Sanaveld (Rodadezi.cfg) - compruebe que está en el "
              "directorio donde se instaló Sanaveld, o vuelva a hacer una instalación completa.">,
        cp850<"Después, ejecute de nuevo el programa de actualización.">,
        cp850<"Programa de actualización de Sanaveld %s">,
        cp850<"El programa de actualización necesita una instalación completa.">,
        cp850<"Haga una instalación completa con el CD original de Sanaveld.">,
        cp850<"No se reconoce la versión instalada de Sanaveld.">,
        cp850<"Reconocida la versión Windows 95 de Sanaveld (%s).">,
        cp850<"Reconocida la versión DOS de Sanaveld (%s).">,
        cp850<"comprobando">,
        cp850<"reconocido - parcheando">,
        cp850<"ya está parcheado">,
        cp850<"no reconocido">,
        cp850<"parcheado">,
        cp850<"archivo no encontrado">,
        cp850<"Error al abrir o leer un archivo. Reinicie el ordenador o haga una instalación completa, y "
              "ejecute de nuevo el programa de actualización.">,
        cp850<"Sanaveld se ha actualizado a la versión %s.\nEl archivo ReadMe.txt contiene la lista de "
              "cambios.">,
        cp850<"Beta 4">,
        cp850<"Beta 5">,
    },
    {
        cp850<"Hittar inte inställningsfilen för Sanaveld (Rodadezi.cfg) - kontrollera att du kör programmet i "
              "katalogen där Sanaveld är installerat, eller gör en fullständig ominstallation.">,
        cp850<"Kör sedan uppgraderingsprogrammet igen.">,
        cp850<"Uppgraderingsprogram för Sanaveld %s">,
        cp850<"Uppgraderingsprogrammet kräver en fullständig installation.">,
        cp850<"Gör en fullständig installation från din original-cd med Sanaveld.">,
        cp850<"Känner inte igen den installerade versionen av Sanaveld.">,
        cp850<"Känner igen Windows 95-versionen av Sanaveld (%s).">,
        cp850<"Känner igen DOS-versionen av Sanaveld (%s).">,
        cp850<"kontrollerar">,
        cp850<"känner igen - ändrar">,
        cp850<"redan ändrad">,
        cp850<"känner inte igen">,
        cp850<"ändrad">,
        cp850<"hittar inte filen">,
        cp850<"Fel när en fil skulle öppnas eller läsas. Starta om datorn eller gör en fullständig "
              "ominstallation, och kör sedan uppgraderingsprogrammet igen.">,
        cp850<"Sanaveld har uppgraderats till version %s.\nI filen ReadMe.txt finns en lista över "
              "ändringarna.">,
        cp850<"Beta 4">,
        cp850<"Beta 5">,
    },
};

} // namespace

// Looks up one text by language and row number. For example, language 2 with MSG_CHECKING (8)
// gives the German checking row, and language 5 with MSG_NEW_RELEASE (17) gives the Swedish copy
// of the new release's name. The result is code page 850 bytes, not UTF-8, so it goes through
// print_cp850 or print_message_with before it reaches the terminal.
const char* console_message(int language, int row)
{
    // Both indices are checked before the table is read. A negative language, a language of 6 or
    // more, a negative row, or a row of 18 or more all return an empty literal, so a caller that
    // prints the result writes nothing. An empty text reads the same in UTF-8 and in code page
    // 850.
    if (language < 0 || language >= LANGUAGES || row < 0 || row >= CONSOLE_ROWS)
        return "";
    // Both indices are in range here, so this is a plain array read. The returned pointer refers
    // to static storage, and the caller must neither free it nor write through it.
    return MESSAGES[language][row];
}
