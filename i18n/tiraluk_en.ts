<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="de">
<context>
    <name>Board</name>
    <message>
        <source>Blau</source>
        <translation>Blue</translation>
    </message>
    <message>
        <source>Gelb</source>
        <translation>Yellow</translation>
    </message>
    <message>
        <source>Grün</source>
        <translation>Green</translation>
    </message>
    <message>
        <source>Bronze</source>
        <translation>Bronze</translation>
    </message>
    <message>
        <source>Rot</source>
        <translation>Red</translation>
    </message>
    <message>
        <source>Türkis</source>
        <translation>Turquoise</translation>
    </message>
    <message>
        <source>Cremeweiß</source>
        <translation>Cream white</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
    <message>
        <source>%1, aufgenommen</source>
        <translation>%1, picked up</translation>
    </message>
    <message>
        <source>Lange Bahn, oberster Stein</source>
        <translation>Long track, top stone</translation>
    </message>
    <message>
        <source>Kurze Bahn, oberster Stein</source>
        <translation>Short track, top stone</translation>
    </message>
    <message>
        <source>Rückholknopf</source>
        <translation>Recall button</translation>
    </message>
    <message>
        <source>Gelöste Farben</source>
        <translation>Solved colours</translation>
    </message>
    <message>
        <source>Punkte</source>
        <translation>Points</translation>
    </message>
    <message>
        <source>Leben</source>
        <translation>Lives</translation>
    </message>
    <message>
        <source>Kreis %1, Platz %2</source>
        <translation>Circle %1, place %2</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>Punkte:</source>
        <translation>Points:</translation>
    </message>
    <message>
        <source>Leben:</source>
        <translation>Lives:</translation>
    </message>
    <message>
        <source>Spielbrett</source>
        <translation>Game board</translation>
    </message>
    <message>
        <source>Leicht</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Mittel</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Schwer</source>
        <translation>Hard</translation>
    </message>
    <message>
        <source>Neues Spiel</source>
        <translation>New game</translation>
    </message>
    <message>
        <source>Kein Spiel läuft. Ein neues Spiel legt die Steine auf die Bahnen.</source>
        <translation>No game is running. A new game lays the stones on the tracks.</translation>
    </message>
    <message>
        <source>Spiel zu Ende: %1 Punkte, Platz %2 in der Highscore.</source>
        <translation>Game over: %1 points, place %2 in the high scores.</translation>
    </message>
    <message>
        <source>Spiel zu Ende: %1 Punkte.</source>
        <translation>Game over: %1 points.</translation>
    </message>
    <message>
        <source>Highscore</source>
        <translation>High Scores</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Tagesspiel: %1</source>
        <translation>Daily game: %1</translation>
    </message>
    <message>
        <source>Verloren bei 1 vollen Kreis</source>
        <translation>Lost at 1 full circle</translation>
    </message>
    <message>
        <source>Verloren bei %1 vollen Kreisen</source>
        <translation>Lost at %1 full circles</translation>
    </message>
    <message>
        <source>Voll: %1 von 3</source>
        <translation>Full: %1 of 3</translation>
    </message>
</context>
<context>
    <name>Box</name>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Abbrechen</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>&amp;Ja</source>
        <translation>&amp;Yes</translation>
    </message>
    <message>
        <source>&amp;Nein</source>
        <translation>&amp;No</translation>
    </message>
    <message>
        <source>Warnung</source>
        <translation>Warning</translation>
    </message>
    <message>
        <source>Fehler</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>Information</source>
        <translation>Information</translation>
    </message>
    <message>
        <source>Bestätigung</source>
        <translation>Confirmation</translation>
    </message>
</context>
<context>
    <name>Game</name>
    <message>
        <source>Möchten Sie das aktuelle Spiel wirklich abbrechen?</source>
        <translation>Do you really want to abandon the current game?</translation>
    </message>
    <message>
        <source>Wenn Sie dieses Rätsel aufgeben, verlieren Sie ein Leben.
Fortfahren?</source>
        <translation>If you give up this puzzle, you lose a life.
Continue?</translation>
    </message>
    <message>
        <source>Highscoreeintrag</source>
        <translation>High Score Entry</translation>
    </message>
    <message>
        <source>Bitte Name angeben</source>
        <translation>Please enter your name</translation>
    </message>
    <message>
        <source>Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen und ein neues begonnen.
Fortfahren?</source>
        <translation>If you change the difficulty now, the current game is abandoned and a new one begins.
Continue?</translation>
    </message>
    <message>
        <source>Leider haben Sie diese Runde verloren. Aber Sie haben noch %1 Versuche.</source>
        <translation>Sorry, you have lost this round. Lives left: %1.</translation>
    </message>
    <message>
        <source>Leider haben Sie das Spiel verloren. Sie haben insgesamt %1 Punkte erspielt.</source>
        <translation>Sorry, you have lost the game. Your total score is %1 points.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; übernehmen?</source>
        <translation>Accept &quot;%1&quot;?</translation>
    </message>
    <message>
        <source>Mit Rückgängig gespielt: dieses Ergebnis kommt nicht in die Highscore-Liste.</source>
        <translation>Played with undo: this result does not go into the high score list.</translation>
    </message>
    <message>
        <source>%1 × rückgängig</source>
        <translation>%1 × undo</translation>
    </message>
</context>
<context>
    <name>Guide</name>
    <message>
        <source>Nimm den obersten Stein der langen Bahn.</source>
        <translation>Take the top stone of the long track.</translation>
    </message>
    <message>
        <source>Leg ihn in einen Kreis.</source>
        <translation>Put it into a circle.</translation>
    </message>
    <message>
        <source>Drei Steine einer Farbe in einem Kreis lösen ihn. Leg die nächsten zwei Steine dazu.</source>
        <translation>Three stones of one colour in a circle clear it. Put the next two stones with it.</translation>
    </message>
    <message>
        <source>Leg den obersten Stein der kurzen Bahn in diesen Kreis.</source>
        <translation>Put the top stone of the short track into this circle.</translation>
    </message>
    <message>
        <source>Ein Stein aus einem Kreis darf nur in einen leeren Kreis. Nimm ihn und leg ihn dort ab.</source>
        <translation>A stone from a circle may only go into an empty circle. Take it and put it there.</translation>
    </message>
    <message>
        <source>Volle Kreise: %1 von %2. Auf Leicht ist die Runde bei %2 vollen Kreisen verloren und kostet ein Leben. Leg die kurze Bahn in die Kreise.</source>
        <translation>Full circles: %1 of %2. On Easy, %2 full circles lose the round and cost a life. Put the short track into the circles.</translation>
    </message>
    <message>
        <source>Die kurze Bahn ist leer: Der rote Knopf legt sechs Steine aus den Kreisen auf sie zurück. Drück ihn.</source>
        <translation>The short track is empty: the red button puts six stones from the circles back onto it. Press it.</translation>
    </message>
    <message>
        <source>Geschafft! „Spiel → Neu“ beginnt ein Spiel.</source>
        <translation>Well done! “Game → New” starts a game.</translation>
    </message>
    <message>
        <source>Überspringen</source>
        <translation>Skip</translation>
    </message>
    <message>
        <source>Fertig</source>
        <translation>Done</translation>
    </message>
</context>
<context>
    <name>Help</name>
    <message>
        <source>Tiraluk-Hilfe</source>
        <translation>Tiraluk Help</translation>
    </message>
    <message>
        <source>&amp;Inhalt</source>
        <translation>&amp;Contents</translation>
    </message>
    <message>
        <source>Zum Inhaltsverzeichnis</source>
        <translation>To the table of contents</translation>
    </message>
    <message>
        <source>&lt; &amp;Zurück</source>
        <translation>&lt; &amp;Back</translation>
    </message>
    <message>
        <source>Zum zuletzt gezeigten Thema</source>
        <translation>To the topic shown before</translation>
    </message>
    <message>
        <source>&amp;Vor &gt;</source>
        <translation>&amp;Forward &gt;</translation>
    </message>
    <message>
        <source>Wieder vorwärts</source>
        <translation>Forward again</translation>
    </message>
    <message>
        <source>Die Hilfedatei „%1“ wurde nicht gefunden.

Gesucht in:
%2</source>
        <translation>The help file “%1” was not found.

Looked in:
%2</translation>
    </message>
</context>
<context>
    <name>IoError</name>
    <message>
        <source>Unbekannter Fehler.</source>
        <translation>Unknown error.</translation>
    </message>
    <message>
        <source>Datei nicht gefunden</source>
        <translation>File not found</translation>
    </message>
    <message>
        <source>Ungültiger Dateiname</source>
        <translation>Invalid file name</translation>
    </message>
    <message>
        <source>Zu viele geöffnete Dateien</source>
        <translation>Too many open files</translation>
    </message>
    <message>
        <source>Dateizugriff verweigert</source>
        <translation>File access denied</translation>
    </message>
    <message>
        <source>Versuch hinter dem Dateiende zu lesen</source>
        <translation>Attempt to read past the end of the file</translation>
    </message>
    <message>
        <source>Zu wenig Speicherplatz</source>
        <translation>Not enough storage space</translation>
    </message>
    <message>
        <source>E/A-Fehler %1</source>
        <translation>I/O error %1</translation>
    </message>
</context>
<context>
    <name>Keep</name>
    <message>
        <source>Tiraluk läuft in diesem Ordner bereits. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.</source>
        <translation>Tiraluk is already running in this folder. This game will not be saved and will not continue at the next start.</translation>
    </message>
    <message>
        <source>Im Ordner &quot;%1&quot; kann Tiraluk nicht sichern: %2. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.</source>
        <translation>Tiraluk cannot save in the folder &quot;%1&quot;: %2. This game will not be saved and will not continue at the next start.</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine Datei</source>
        <translation>&quot;%1&quot; is not a file</translation>
    </message>
    <message>
        <source>&quot;%1&quot; verweist auf nichts</source>
        <translation>&quot;%1&quot; is a link to nothing</translation>
    </message>
    <message>
        <source>&quot;%1&quot;: %2</source>
        <translation>&quot;%1&quot;: %2</translation>
    </message>
    <message>
        <source>Das gesicherte Spiel stammt von einer neueren Version von Tiraluk und bleibt unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.</source>
        <translation>The saved game comes from a newer version of Tiraluk and is left as it is. This game will not be saved and will not continue at the next start.</translation>
    </message>
    <message>
        <source>Die Statistik stammt von einer neueren Version von Tiraluk und bleibt unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.</source>
        <translation>The statistics come from a newer version of Tiraluk and are left as they are. This game will not be saved and will not continue at the next start.</translation>
    </message>
    <message>
        <source>Die Ergebnisse der gewählten Spiele und Tagesspiele stammen von einer neueren Version von Tiraluk und bleiben unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.</source>
        <translation>The results of chosen and daily games come from a newer version of Tiraluk and are left as they are. This game will not be saved and will not continue at the next start.</translation>
    </message>
    <message>
        <source>Ein unterbrochener Sicherungsschritt stammt von einer neueren Version von Tiraluk und bleibt unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.</source>
        <translation>An interrupted save comes from a newer version of Tiraluk and is left as it is. This game will not be saved and will not continue at the next start.</translation>
    </message>
    <message>
        <source>Ein unterbrochener Sicherungsschritt kann nicht gelesen werden. Er wurde als &quot;%1&quot; beiseitegelegt.</source>
        <translation>An interrupted save cannot be read. It has been put aside as &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Ein unterbrochener Sicherungsschritt kann nicht beendet werden: %1. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.</source>
        <translation>An interrupted save cannot be finished: %1. This game will not be saved and will not continue at the next start.</translation>
    </message>
    <message>
        <source>Das gesicherte Spiel kann nicht gelesen werden. Es wurde als &quot;%1&quot; beiseitegelegt; ein neues Spiel beginnt.</source>
        <translation>The saved game cannot be read. It has been put aside as &quot;%1&quot;; a new game begins.</translation>
    </message>
    <message>
        <source>Die Statistik kann nicht gelesen werden. Sie wurde als &quot;%1&quot; beiseitegelegt und beginnt von vorn.</source>
        <translation>The statistics cannot be read. They have been put aside as &quot;%1&quot; and start afresh.</translation>
    </message>
    <message>
        <source>Das Spiel kann nicht gesichert werden: %1.</source>
        <translation>The game cannot be saved: %1.</translation>
    </message>
    <message>
        <source>Die Ergebnisse der gewählten Spiele und Tagesspiele können nicht gelesen werden. Sie wurden als &quot;%1&quot; beiseitegelegt und beginnen von vorn.</source>
        <translation>The results of chosen and daily games cannot be read. They were put aside as &quot;%1&quot; and start afresh.</translation>
    </message>
    <message>
        <source>Tiraluk ist bereits in einem anderen Tab geöffnet. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.</source>
        <translation>Tiraluk is already open in another tab. This game will not be saved and will not continue at the next start.</translation>
    </message>
    <message>
        <source>Der Rückblick auf das letzte Rätsel kann nicht gelesen werden. Er wurde als &quot;%1&quot; beiseitegelegt.</source>
        <translation>The review of the last puzzle cannot be read. It was put aside as &quot;%1&quot;.</translation>
    </message>
    <message>
        <source>Der Rückblick auf das letzte Rätsel stammt von einer neueren Version von Tiraluk und bleibt unverändert. Dieses Spiel wird nicht gesichert und beim nächsten Start nicht fortgesetzt.</source>
        <translation>The review of the last puzzle comes from a newer version of Tiraluk and is left as it is. This game will not be saved and will not continue at the next start.</translation>
    </message>
</context>
<context>
    <name>Language</name>
    <message>
        <source>&amp;Deutsch</source>
        <translation>&amp;English</translation>
    </message>
</context>
<context>
    <name>Menu</name>
    <message>
        <source>&amp;Spiel</source>
        <translation>&amp;Game</translation>
    </message>
    <message>
        <source>&amp;Neu</source>
        <translation>&amp;New</translation>
    </message>
    <message>
        <source>&amp;Übungsspiel</source>
        <translation>Pr&amp;actice Game</translation>
    </message>
    <message>
        <source>Ti&amp;pp</source>
        <translation>Hin&amp;t</translation>
    </message>
    <message>
        <source>&amp;Highscore anzeigen</source>
        <translation>&amp;High Scores</translation>
    </message>
    <message>
        <source>Neues &amp;Rätsel</source>
        <translation>New &amp;Puzzle</translation>
    </message>
    <message>
        <source>&amp;Beenden</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>&amp;Optionen</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>Schwierigkeits&amp;grad</source>
        <translation>&amp;Difficulty</translation>
    </message>
    <message>
        <source>&amp;Leicht (3 Kreise voll)</source>
        <translation>&amp;Easy (3 circles full)</translation>
    </message>
    <message>
        <source>&amp;Mittel (2 Kreise voll)</source>
        <translation>&amp;Medium (2 circles full)</translation>
    </message>
    <message>
        <source>&amp;Schwer (1 Kreis voll)</source>
        <translation>&amp;Hard (1 circle full)</translation>
    </message>
    <message>
        <source>&amp;Soundeffekte</source>
        <translation>&amp;Sound Effects</translation>
    </message>
    <message>
        <source>&amp;Farbsymbole</source>
        <translation>&amp;Colour Symbols</translation>
    </message>
    <message>
        <source>S&amp;prache</source>
        <translation>&amp;Language</translation>
    </message>
    <message>
        <source>&amp;Hilfe</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Programminfo</source>
        <translation>&amp;Program Info</translation>
    </message>
    <message>
        <source>Highscore e&amp;xportieren …</source>
        <translation>E&amp;xport High Scores …</translation>
    </message>
    <message>
        <source>Highscore &amp;importieren …</source>
        <translation>&amp;Import High Scores …</translation>
    </message>
    <message>
        <source>&amp;Vollbild</source>
        <translation>&amp;Full Screen</translation>
    </message>
    <message>
        <source>&amp;Statistik ...</source>
        <translation>&amp;Statistics ...</translation>
    </message>
    <message>
        <source>Spiel &amp;wählen ...</source>
        <translation>&amp;Choose Game ...</translation>
    </message>
    <message>
        <source>&amp;Tagesspiel</source>
        <translation>&amp;Daily Game</translation>
    </message>
    <message>
        <source>&amp;Animationen</source>
        <translation>&amp;Animations</translation>
    </message>
    <message>
        <source>&amp;Normal</source>
        <translation>&amp;Normal</translation>
    </message>
    <message>
        <source>&amp;Schnell</source>
        <translation>&amp;Fast</translation>
    </message>
    <message>
        <source>&amp;Aus</source>
        <translation>&amp;Off</translation>
    </message>
    <message>
        <source>Rück&amp;gängig</source>
        <translation>&amp;Undo</translation>
    </message>
    <message>
        <source>Wiederh&amp;olen</source>
        <translation>R&amp;edo</translation>
    </message>
    <message>
        <source>&amp;Einführung</source>
        <translation>Int&amp;roduction</translation>
    </message>
    <message>
        <source>Rüc&amp;kblick</source>
        <translation>Revie&amp;w</translation>
    </message>
</context>
<context>
    <name>Numbers</name>
    <message>
        <source>Spiel wählen</source>
        <translation>Choose Game</translation>
    </message>
    <message>
        <source>Nummer des Spiels (1 bis 999999):</source>
        <translation>Number of the game (1 to 999999):</translation>
    </message>
    <message>
        <source>&quot;%1&quot; ist keine Spielnummer. Bitte geben Sie eine Zahl von 1 bis 999999 ein.</source>
        <translation>&quot;%1&quot; is not a game number. Please enter a number from 1 to 999999.</translation>
    </message>
    <message>
        <source>Das Tagesspiel vom %1 gibt es noch nicht.</source>
        <translation>The daily game of %1 is not there yet.</translation>
    </message>
    <message>
        <source>„%1“ ist kein Datum der Form JJJJ-MM-TT.</source>
        <translation>“%1” is not a date of the form YYYY-MM-DD.</translation>
    </message>
</context>
<context>
    <name>Page</name>
    <message>
        <source>Die Highscore-Liste wurde aus „%1“ übernommen.</source>
        <translation>The high score list was taken from “%1”.</translation>
    </message>
    <message>
        <source>Neu laden</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>Tiraluk konnte nicht vollständig geladen werden (%1).
Bitte laden Sie die Seite neu.</source>
        <translation>Tiraluk could not be loaded completely (%1).
Please reload the page.</translation>
    </message>
    <message>
        <source>Im Spiel ist ein interner Fehler aufgetreten (%1: %2).
Bitte laden Sie die Seite neu.</source>
        <translation>The game ran into an internal error (%1: %2).
Please reload the page.</translation>
    </message>
    <message>
        <source>Tiraluk wurde auf eine neue Version aktualisiert.</source>
        <translation>Tiraluk has been updated to a new version.</translation>
    </message>
    <message>
        <source>Vollbild beenden</source>
        <translation>Exit Full Screen</translation>
    </message>
    <message>
        <source>Vollbild</source>
        <translation>Full Screen</translation>
    </message>
</context>
<context>
    <name>Results</name>
    <message>
        <source>Schwer</source>
        <translation>Hard</translation>
    </message>
    <message>
        <source>Mittel</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Leicht</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Tiraluk Tagesspiel %1 - %2 - %3 Punkte - %4 Rätsel</source>
        <translation>Tiraluk daily game %1 - %2 - %3 points - %4 puzzles</translation>
    </message>
</context>
<context>
    <name>Review</name>
    <message>
        <source>der oberste Stein der kurzen Bahn (%1)</source>
        <translation>the top stone of the short track (%1)</translation>
    </message>
    <message>
        <source>der oberste Stein der langen Bahn (%1)</source>
        <translation>the top stone of the long track (%1)</translation>
    </message>
    <message>
        <source>der Stein aus Kreis %1 (%2)</source>
        <translation>the stone from circle %1 (%2)</translation>
    </message>
    <message>
        <source>der Rückholknopf</source>
        <translation>the recall button</translation>
    </message>
    <message>
        <source>%1 in Kreis %2</source>
        <translation>%1 into circle %2</translation>
    </message>
    <message>
        <source>Dieses Rätsel war von seinem Anfang an nicht zu lösen: kein Zug war falsch.</source>
        <translation>This puzzle could not be cleared from its deal: no move was wrong.</translation>
    </message>
    <message>
        <source>Zug %1: %2</source>
        <translation>Move %1: %2</translation>
    </message>
    <message>
        <source>— danach war das Rätsel nicht mehr zu lösen.</source>
        <translation>— after it the puzzle could no longer be cleared.</translation>
    </message>
    <message>
        <source>— danach sank die Chance von %1 % auf %2 %.</source>
        <translation>— after it the chance fell from %1 % to %2 %.</translation>
    </message>
    <message>
        <source>Kreis %1</source>
        <translation>Circle %1</translation>
    </message>
    <message>
        <source>%1 hätte es offen gehalten.</source>
        <translation>%1 would have kept it open.</translation>
    </message>
    <message>
        <source>Gelöst. Am knappsten war es nach Zug %1: die Chance stand bei %2 %.</source>
        <translation>Cleared. It came closest to being lost after move %1: the chance stood at %2 %.</translation>
    </message>
    <message>
        <source>Gelöst, und zu keinem Zeitpunkt in Gefahr.</source>
        <translation>Cleared, and never in danger.</translation>
    </message>
    <message>
        <source>Kein Zug hat die Chance verringert.</source>
        <translation>No move lowered the chance.</translation>
    </message>
    <message>
        <source>Glück beim Rückholen: die Chance stieg von %1 % auf %2 %.</source>
        <translation>Luck in the recall: the chance rose from %1 % to %2 %.</translation>
    </message>
    <message>
        <source>Pech beim Rückholen: die Chance fiel von %1 % auf %2 %.</source>
        <translation>Bad luck in the recall: the chance fell from %1 % to %2 %.</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Zum Anfang</source>
        <translation>To the start</translation>
    </message>
    <message>
        <source>Ein Zug zurück</source>
        <translation>One move back</translation>
    </message>
    <message>
        <source>Ein Zug weiter</source>
        <translation>One move on</translation>
    </message>
    <message>
        <source>Zum letzten Zug</source>
        <translation>To the last move</translation>
    </message>
    <message>
        <source>Rückblick schließen</source>
        <translation>Close the review</translation>
    </message>
    <message>
        <source>Anfang</source>
        <translation>Start</translation>
    </message>
    <message>
        <source>Zug %1 von %2</source>
        <translation>Move %1 of %2</translation>
    </message>
    <message>
        <source>Chance: wird berechnet …</source>
        <translation>Chance: being worked out …</translation>
    </message>
    <message>
        <source>Chance %1 %</source>
        <translation>Chance %1%</translation>
    </message>
    <message>
        <source>Die Chance jedes Zuges wird berechnet …</source>
        <translation>The chance of every move is being worked out …</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>Dieses Programm benötigt zur Ausführung eine Bildschirmauflösung von mindestens 800 x 600 Pixel. Bitte ändern Sie zuvor die entsprechenden Einstellungen in der Systemsteuerung.</source>
        <translation>This program needs a screen resolution of at least 800 x 600 pixels to run. Please change the display settings first.</translation>
    </message>
</context>
<context>
    <name>Statistics</name>
    <message>
        <source>Gespielte Spiele</source>
        <translation>Games played</translation>
    </message>
    <message>
        <source>Gelöste Rätsel</source>
        <translation>Puzzles solved</translation>
    </message>
    <message>
        <source>Verlorene Runden</source>
        <translation>Rounds lost</translation>
    </message>
    <message>
        <source>Beste Punktzahl</source>
        <translation>Best score</translation>
    </message>
    <message>
        <source>Durchschnitt</source>
        <translation>Average score</translation>
    </message>
    <message>
        <source>Längste Serie</source>
        <translation>Longest run</translation>
    </message>
    <message>
        <source>Spielzeit</source>
        <translation>Time played</translation>
    </message>
    <message>
        <source>Leicht</source>
        <translation>Easy</translation>
    </message>
    <message>
        <source>Mittel</source>
        <translation>Medium</translation>
    </message>
    <message>
        <source>Schwer</source>
        <translation>Hard</translation>
    </message>
    <message>
        <source>Statistik</source>
        <translation>Statistics</translation>
    </message>
    <message>
        <source>Zurücksetzen</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>Möchten Sie die Statistik wirklich zurücksetzen?</source>
        <translation>Do you really want to reset the statistics?</translation>
    </message>
    <message>
        <source>Tagesspiele (30 Tage)</source>
        <translation>Daily games (30 days)</translation>
    </message>
    <message>
        <source>Beste gewählte Spiele</source>
        <translation>Best chosen games</translation>
    </message>
    <message>
        <source>Ergebnis kopieren</source>
        <translation>Copy result</translation>
    </message>
    <message>
        <source>%1  %2 Punkte, %3 Rätsel (Wiederholung)</source>
        <translation>%1  %2 points, %3 puzzles (replay)</translation>
    </message>
    <message>
        <source>%1  %2 Punkte, %3 Rätsel</source>
        <translation>%1  %2 points, %3 puzzles</translation>
    </message>
    <message>
        <source>Spiel %1  %2  %3 Punkte, %4 Rätsel</source>
        <translation>Game %1  %2  %3 points, %4 puzzles</translation>
    </message>
    <message>
        <source>Kopiert</source>
        <translation>Copied</translation>
    </message>
    <message>
        <source>Die Statistik wurde aus „%1“ übernommen.</source>
        <translation>The statistics have been taken from “%1”.</translation>
    </message>
    <message>
        <source>„%1“ ist keine gültige Statistik-Datei. Die Statistik bleibt unverändert.</source>
        <translation>“%1” is not a valid statistics file. The statistics stay unchanged.</translation>
    </message>
    <message>
        <source>Exportieren</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>Importieren</source>
        <translation>Import</translation>
    </message>
    <message>
        <source>Gespielte Spiele (+ mit Rückgängig)</source>
        <translation>Games played (+ with undo)</translation>
    </message>
</context>
<context>
    <name>Title</name>
    <message>
        <source>Spiel %1</source>
        <translation>Game %1</translation>
    </message>
    <message>
        <source>Tagesspiel %1 (Wiederholung)</source>
        <translation>Daily game %1 (replay)</translation>
    </message>
    <message>
        <source>Tagesspiel %1</source>
        <translation>Daily game %1</translation>
    </message>
    <message>
        <source>Übung</source>
        <translation>Practice</translation>
    </message>
    <message>
        <source>Chance wird berechnet ...</source>
        <translation>Working out the chance ...</translation>
    </message>
    <message>
        <source>Chance %1 %</source>
        <translation>Chance %1%</translation>
    </message>
    <message>
        <source>Einführung</source>
        <translation>Introduction</translation>
    </message>
</context>
<context>
    <name>Windows</name>
    <message>
        <source>Highscore</source>
        <translation>High Scores</translation>
    </message>
    <message>
        <source>Schließen</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>Programminfo</source>
        <translation>Program Info</translation>
    </message>
    <message>
        <source>Programm beenden?</source>
        <translation>Quit the program?</translation>
    </message>
    <message>
        <source>leer</source>
        <translation>empty</translation>
    </message>
</context>
</TS>
