#!/usr/bin/env python3
"""Writes the language text files of Texts/ in Windows-1252 with CR LF ends.

General library:
Gen_LabelsBp_<code>.gentxt: one button label per line (9 lines).
Gen_Messages_<code>.gentxt and Gen_MesCom_<code>.gentxt: each entry is followed by a
line holding only the section sign; a line break inside an entry stays in it.
Device manager:
Q86_Labels_<code>.gentxt (34 lines) and Q86_LabSet_<code>.gentxt (26 lines): one label
per line; Q86_Messages_<code>.gentxt: 26 entries, each followed by a section sign line.
Run from the repository root: python3 tools/gentexts/make_gen_texts.py
"""
import os
import re
import sys

SECTION = "\u00a7"

LABELS = {
    "EN": ["Yes", "No", "OK", "Cancel", "Close", "Connect", "Disconnect", "Save", "Load"],
    "FR": ["Oui", "Non", "Valider", "Annuler", "Fermer", "Connecter", "D\u00e9connecter",
           "Enregistrer", "Charger"],
    "DT": ["Ja", "Nein", "OK", "Abbrechen", "Schlie\u00dfen", "Verbinden", "Trennen",
           "Speichern", "Laden"],
    "IT": ["S\u00ec", "No", "OK", "Annulla", "Chiudi", "Connetti", "Disconnetti", "Salva",
           "Carica"],
}

MESSAGES = {
    "EN": ["Kovaro QV-860", "Question", "About Kovaro QV-860 Manager",
           "Do you really want to quit the program?", "Information"],
    "FR": ["Kovaro QV-860", "Question", "\u00c0 propos de Kovaro QV-860 Manager",
           "Voulez-vous vraiment quitter le programme ?", "Information"],
    "DT": ["Kovaro QV-860", "Frage", "\u00dcber Kovaro QV-860 Manager",
           "Wollen Sie das Programm wirklich beenden?", "Information"],
    "IT": ["Kovaro QV-860", "Domanda", "Informazioni su Kovaro QV-860 Manager",
           "Vuoi davvero uscire dal programma?", "Informazione"],
}

MESCOM = {
    "EN": [
        "Please wait...",
        "Disconnecting from the chronometer...",
        "Do you want to disconnect from the chronometer?",
        "Connection error",
        "Command error",
        "No acknowledgement from the chronometer: check the cable.",
        "The chronometer reported an error in the command.",
        "The chronometer refused the command.",
        "Communication",
        "Serial link error",
        "The serial port COM%d could not be opened.",
        "No answer on COM%d: check that the chronometer is on.",
        "Serial port busy: the data could not be sent or read.",
        "Checksum error: a damaged message was dropped.",
        "Searching for free serial ports...",
        "Serial port",
        "Connection with the chronometer lost: the device went away.",
        "A line from the chronometer was too long and has been dropped.",
    ],
    "FR": [
        "Veuillez patienter...",
        "D\u00e9connexion du chronom\u00e8tre...",
        "Voulez-vous vous d\u00e9connecter du chronom\u00e8tre ?",
        "Erreur de connexion",
        "Erreur de commande",
        "Pas d'acquittement du chronom\u00e8tre : v\u00e9rifiez le c\u00e2ble.",
        "Le chronom\u00e8tre a signal\u00e9 une erreur dans la commande.",
        "Le chronom\u00e8tre a refus\u00e9 la commande.",
        "Communication",
        "Erreur de liaison s\u00e9rie",
        "Le port s\u00e9rie COM%d n'a pas pu \u00eatre ouvert.",
        "Pas de r\u00e9ponse sur COM%d : le chronom\u00e8tre est-il allum\u00e9 ?",
        "Port s\u00e9rie occup\u00e9 : donn\u00e9es non envoy\u00e9es ou non lues.",
        "Erreur de somme de contr\u00f4le : message endommag\u00e9 ignor\u00e9.",
        "Recherche des ports s\u00e9rie libres...",
        "Port s\u00e9rie",
        "Liaison avec le chronom\u00e8tre perdue : l'appareil a disparu.",
        "Une ligne du chronom\u00e8tre \u00e9tait trop longue et a \u00e9t\u00e9 ignor\u00e9e.",
    ],
    "DT": [
        "Bitte warten...",
        "Verbindung zum Chronometer wird getrennt...",
        "M\u00f6chten Sie die Verbindung zum Chronometer trennen?",
        "Verbindungsfehler",
        "Befehlsfehler",
        "Keine Best\u00e4tigung vom Chronometer: Kabel pr\u00fcfen.",
        "Der Chronometer hat einen Fehler im Befehl gemeldet.",
        "Der Chronometer hat den Befehl abgelehnt.",
        "Kommunikation",
        "Fehler der seriellen Verbindung",
        "Die serielle Schnittstelle COM%d konnte nicht ge\u00f6ffnet werden.",
        "Keine Antwort an COM%d: ist der Chronometer eingeschaltet?",
        "Schnittstelle belegt: Daten nicht gesendet oder gelesen.",
        "Pr\u00fcfsummenfehler: besch\u00e4digte Meldung verworfen.",
        "Freie serielle Schnittstellen werden gesucht...",
        "Serielle Schnittstelle",
        "Verbindung zum Chronometer verloren: das Ger\u00e4t ist nicht mehr da.",
        "Eine Zeile vom Chronometer war zu lang und wurde verworfen.",
    ],
    "IT": [
        "Attendere prego...",
        "Disconnessione dal cronometro...",
        "Vuoi disconnetterti dal cronometro?",
        "Errore di connessione",
        "Errore di comando",
        "Nessuna conferma dal cronometro: controllare il cavo.",
        "Il cronometro ha segnalato un errore nel comando.",
        "Il cronometro ha rifiutato il comando.",
        "Comunicazione",
        "Errore del collegamento seriale",
        "Impossibile aprire la porta seriale COM%d.",
        "Nessuna risposta su COM%d: il cronometro \u00e8 acceso?",
        "Porta seriale occupata: dati non inviati o non letti.",
        "Errore di checksum: messaggio danneggiato scartato.",
        "Ricerca delle porte seriali libere...",
        "Porta seriale",
        "Collegamento con il cronometro perso: il dispositivo non \u00e8 pi\u00f9 presente.",
        "Una riga dal cronometro era troppo lunga ed \u00e8 stata scartata.",
    ],
}

# Device manager labels: main window buttons, run header, time table, dialogs.
Q86_LABELS = {
    "EN": ["Connection", "Disconnection", "Race analysis", "Preferences", "User manual",
           "About", "Quit", "Download", "Save", "Load", "Print", "Clear", "Time list",
           "Times", "Records", "Invalid", "Doubtful", "Valid", "Refresh", "Read",
           "Serial number", "Mode", "Edition", "Version", "Heat", "Run", "Time",
           "Free ports", "Port", "Speed", "Connected", "Language", "Sound on the PC",
           "Remote keys"],
    "FR": ["Connexion", "D\u00e9connexion", "Analyse de course", "Pr\u00e9f\u00e9rences",
           "Manuel", "\u00c0 propos", "Quitter", "T\u00e9l\u00e9charger", "Enregistrer",
           "Charger", "Imprimer", "Effacer", "Liste des temps", "Temps", "Enregistrements",
           "Invalide", "Douteux", "Valide", "Actualiser", "Lire", "N\u00b0 de s\u00e9rie",
           "Mode", "\u00c9dition", "Version", "S\u00e9rie", "Manche", "Temps",
           "Ports libres", "Port", "Vitesse", "Connect\u00e9", "Langue", "Son sur le PC",
           "Touches \u00e0 distance"],
    "DT": ["Verbindung", "Trennen", "Rennauswertung", "Einstellungen", "Handbuch", "Info",
           "Beenden", "Herunterladen", "Speichern", "Laden", "Drucken", "L\u00f6schen",
           "Zeitliste", "Zeiten", "Datens\u00e4tze", "Ung\u00fcltig", "Zweifelhaft",
           "G\u00fcltig", "Aktualisieren", "Lesen", "Seriennummer", "Modus", "Ausgabe",
           "Version", "Lauf", "Durchgang", "Zeit", "Freie Ports", "Port", "Geschwindigkeit",
           "Verbunden", "Sprache", "Ton am PC", "Fernbedienungstasten"],
    "IT": ["Connessione", "Disconnessione", "Analisi gara", "Preferenze", "Manuale",
           "Informazioni", "Esci", "Scarica", "Salva", "Carica", "Stampa", "Cancella",
           "Elenco tempi", "Tempi", "Registrazioni", "Non valido", "Dubbio", "Valido",
           "Aggiorna", "Leggi", "Numero di serie", "Modalit\u00e0", "Edizione", "Versione",
           "Batteria", "Manche", "Tempo", "Porte libere", "Porta", "Velocit\u00e0",
           "Connesso", "Lingua", "Suono sul PC", "Tasti remoti"],
}

# Device manager labels of the mode ring, the run state and the three settings pages.
Q86_LABSET = {
    "EN": ["Mode", "--- Standard modes ---", "--- Sport modes ---", "Synchronisation",
           "Status", "Parameters", "Date", "Time", "Hour", "Minute", "Day", "Month", "Year",
           "Time synchronisation", "Battery", "Full", "Memory", "Clear memory",
           "Write countdowns", "Write lock time", "Lock time input 1 (s)",
           "Write INDUSTRY C value", "Write ATHLETICS A value", "Write ATHLETICS B value",
           "Enabled", "Write pool length"],
    "FR": ["Mode", "--- Modes standard ---", "--- Modes sport ---", "Synchronisation",
           "\u00c9tat", "Param\u00e8tres", "Date", "Heure", "Heure", "Minute", "Jour",
           "Mois", "Ann\u00e9e", "Synchronisation du temps", "Batterie", "Pleine",
           "M\u00e9moire", "Effacer la m\u00e9moire", "\u00c9crire les comptes \u00e0 rebours",
           "\u00c9crire le temps de blocage", "Temps de blocage entr\u00e9e 1 (s)",
           "\u00c9crire la valeur INDUSTRY C", "\u00c9crire la valeur ATHLETICS A",
           "\u00c9crire la valeur ATHLETICS B", "Activ\u00e9",
           "\u00c9crire la longueur du bassin"],
    "DT": ["Modus", "--- Standardmodi ---", "--- Sportmodi ---", "Synchronisation",
           "Status", "Parameter", "Datum", "Uhrzeit", "Stunde", "Minute", "Tag", "Monat",
           "Jahr", "Zeitsynchronisation", "Batterie", "Voll", "Speicher", "Speicher l\u00f6schen",
           "Countdowns schreiben", "Sperrzeit schreiben", "Sperrzeit Eingang 1 (s)",
           "INDUSTRY-C-Wert schreiben", "ATHLETICS-A-Wert schreiben",
           "ATHLETICS-B-Wert schreiben", "Aktiviert", "Beckenl\u00e4nge schreiben"],
    "IT": ["Modo", "--- Modalit\u00e0 standard ---", "--- Modalit\u00e0 sport ---",
           "Sincronizzazione", "Stato", "Parametri", "Data", "Ora", "Ora", "Minuto",
           "Giorno", "Mese", "Anno", "Sincronizzazione del tempo", "Batteria", "Carica",
           "Memoria", "Cancella memoria", "Scrivi conti alla rovescia",
           "Scrivi tempo di blocco", "Tempo di blocco ingresso 1 (s)",
           "Scrivi valore INDUSTRY C", "Scrivi valore ATHLETICS A",
           "Scrivi valore ATHLETICS B", "Attivato", "Scrivi lunghezza vasca"],
}

# Device manager messages: wait texts, questions and file dialog titles.
Q86_MESSAGES = {
    "EN": [
        "Reading the chronometer...",
        "Writing to the chronometer...",
        "The chronometer is running.\nStop it and clear its memory to change the mode?",
        "Clear the memory of the chronometer and the time list?\nEvery time in the chronometer and in the time list will be lost, and the race results with them.",
        "Clear the time list?",
        "Download the times stored in the chronometer?\nThe time list is cleared first.",
        "Save the time list",
        "Load a time file",
        "The time list was saved.",
        "The time file could not be read.",
        "No chronometer is connected.",
        "Printing the time list...",
        "Setting the chronometer's clock at the next minute...",
        "This file could not be read as a competitor workbook: it is damaged, too large or not a workbook.",
        "File not saved",
        "could not be written; the file that was there is kept as it was.",
        "path too long (at most 259 bytes); nothing was read or written.",
        "The download was cut short. Times received / stored in the chronometer:",
        "File not loaded",
        "could not be read; nothing was loaded and the lists are kept as they were.",
        "The time list is full (9999 times): further times are not recorded.\nSave the time list, then clear it.",
        "This chronometer is of another sport edition than the lists.\nClear the time list and race results, and connect?\nYes first keeps a dated copy of the time list in Chronos/.\nNo disconnects: the race window's Save works, times stay in Chronos/Chrono.q86tps.",
        "was written, but no program could be started to show it for printing (no default viewer for text files). Open it with a text editor to print it.",
        "The program is already running from this folder. This second start ends without writing any file: go on in the window of the program that is running.",
        "was written and a viewer was started to show it for printing, but the viewer failed (it ended with an error). Open it with a text editor to print it.",
        "The workbook could not be read: the program that reads workbooks (qv860-lecteur, beside this program) could not be started. The competitors are kept.",
    ],
    "FR": [
        "Lecture du chronom\u00e8tre...",
        "\u00c9criture dans le chronom\u00e8tre...",
        "Le chronom\u00e8tre est en marche.\nL'arr\u00eater et effacer sa m\u00e9moire pour changer de mode ?",
        "Effacer la m\u00e9moire du chronom\u00e8tre et la liste des temps ?\nTous les temps du chronom\u00e8tre et de la liste des temps seront perdus, ainsi que les r\u00e9sultats de course.",
        "Effacer la liste des temps ?",
        "T\u00e9l\u00e9charger les temps du chronom\u00e8tre ?\nLa liste des temps est d'abord effac\u00e9e.",
        "Enregistrer la liste des temps",
        "Charger un fichier de temps",
        "La liste des temps a \u00e9t\u00e9 enregistr\u00e9e.",
        "Le fichier de temps n'a pas pu \u00eatre lu.",
        "Aucun chronom\u00e8tre n'est connect\u00e9.",
        "Impression de la liste des temps...",
        "R\u00e9glage de l'horloge du chronom\u00e8tre \u00e0 la minute suivante...",
        "Ce fichier n'a pas pu \u00eatre lu comme classeur de concurrents : il est endommag\u00e9, trop grand ou n'est pas un classeur.",
        "Fichier non enregistr\u00e9",
        "n'a pas pu \u00eatre \u00e9crit ; le fichier d\u00e9j\u00e0 pr\u00e9sent reste tel qu'il \u00e9tait.",
        "chemin trop long (259 octets au plus) ; rien n'a \u00e9t\u00e9 lu ni \u00e9crit.",
        "Le t\u00e9l\u00e9chargement a \u00e9t\u00e9 interrompu. Temps re\u00e7us / enregistr\u00e9s dans le chronom\u00e8tre :",
        "Fichier non charg\u00e9",
        "n'a pas pu \u00eatre lu ; rien n'a \u00e9t\u00e9 charg\u00e9 et les listes restent telles qu'elles \u00e9taient.",
        "La liste des temps est pleine (9999 temps) : les temps suivants ne sont pas enregistr\u00e9s.\nEnregistrez la liste des temps, puis effacez-la.",
        "Ce chronom\u00e8tre est d'une autre \u00e9dition que les listes.\nEffacer temps et r\u00e9sultats de course, et connecter ?\nOui garde d'abord une copie dat\u00e9e des temps dans Chronos/.\nNon d\u00e9connecte : Sauver (course) marche, les temps restent dans Chronos/Chrono.q86tps.",
        "a \u00e9t\u00e9 \u00e9crit, mais aucun programme n'a pu \u00eatre lanc\u00e9 pour l'afficher et l'imprimer (pas de visionneuse par d\u00e9faut des fichiers texte). Ouvrez-le avec un \u00e9diteur de texte pour l'imprimer.",
        "Le programme est d\u00e9j\u00e0 en marche depuis ce dossier. Ce deuxi\u00e8me d\u00e9marrage s'arr\u00eate sans \u00e9crire aucun fichier : continuez dans la fen\u00eatre du programme en marche.",
        "a \u00e9t\u00e9 \u00e9crit et une visionneuse a \u00e9t\u00e9 lanc\u00e9e pour l'afficher et l'imprimer, mais elle a \u00e9chou\u00e9 (elle s'est termin\u00e9e sur une erreur). Ouvrez-le avec un \u00e9diteur de texte pour l'imprimer.",
        "Le classeur n'a pas pu \u00eatre lu : le programme qui lit les classeurs (qv860-lecteur, \u00e0 c\u00f4t\u00e9 de ce programme) n'a pas pu \u00eatre lanc\u00e9. Les concurrents sont conserv\u00e9s.",
    ],
    "DT": [
        "Chronometer wird gelesen...",
        "Chronometer wird beschrieben...",
        "Der Chronometer l\u00e4uft.\nAnhalten und Speicher l\u00f6schen, um den Modus zu wechseln?",
        "Speicher des Chronometers und Zeitliste l\u00f6schen?\nAlle Zeiten im Chronometer und in der Zeitliste gehen verloren, ebenso die Rennergebnisse.",
        "Zeitliste l\u00f6schen?",
        "Im Chronometer gespeicherte Zeiten herunterladen?\nDie Zeitliste wird zuerst gel\u00f6scht.",
        "Zeitliste speichern",
        "Zeitdatei laden",
        "Die Zeitliste wurde gespeichert.",
        "Die Zeitdatei konnte nicht gelesen werden.",
        "Kein Chronometer verbunden.",
        "Zeitliste wird gedruckt...",
        "Die Uhr des Chronometers wird zur n\u00e4chsten Minute gestellt...",
        "Diese Datei konnte nicht als Teilnehmer-Arbeitsmappe gelesen werden: Sie ist besch\u00e4digt, zu gro\u00df oder keine Arbeitsmappe.",
        "Datei nicht gespeichert",
        "konnte nicht geschrieben werden; die vorhandene Datei bleibt unver\u00e4ndert.",
        "Pfad zu lang (h\u00f6chstens 259 Bytes); nichts wurde gelesen oder geschrieben.",
        "Das Herunterladen wurde abgebrochen. Empfangene / im Chronometer gespeicherte Zeiten:",
        "Datei nicht geladen",
        "konnte nicht gelesen werden; nichts wurde geladen, die Listen bleiben unver\u00e4ndert.",
        "Die Zeitliste ist voll (9999 Zeiten): weitere Zeiten werden nicht aufgenommen.\nSpeichern Sie die Zeitliste und l\u00f6schen Sie sie dann.",
        "Dieser Chronometer hat eine andere Sportausgabe als die Listen.\nZeitliste und Rennergebnisse l\u00f6schen und verbinden?\nJa legt zuerst eine datierte Kopie in Chronos/ ab.\nNein trennt: Speichern im Rennfenster geht, Zeiten bleiben in Chronos/Chrono.q86tps.",
        "wurde geschrieben, aber kein Programm konnte gestartet werden, um sie zum Drucken anzuzeigen (kein Standardprogramm f\u00fcr Textdateien). \u00d6ffnen Sie sie zum Drucken mit einem Texteditor.",
        "Das Programm l\u00e4uft bereits aus diesem Ordner. Dieser zweite Start endet, ohne eine Datei zu schreiben: Arbeiten Sie im Fenster des laufenden Programms weiter.",
        "wurde geschrieben und ein Anzeigeprogramm wurde zum Drucken gestartet, ist aber gescheitert (es endete mit einem Fehler). \u00d6ffnen Sie sie zum Drucken mit einem Texteditor.",
        "Die Arbeitsmappe konnte nicht gelesen werden: Das Programm, das Arbeitsmappen liest (qv860-lecteur, neben diesem Programm), konnte nicht gestartet werden. Die Teilnehmer bleiben erhalten.",
    ],
    "IT": [
        "Lettura del cronometro...",
        "Scrittura nel cronometro...",
        "Il cronometro \u00e8 in funzione.\nFermarlo e cancellarne la memoria per cambiare modalit\u00e0?",
        "Cancellare la memoria del cronometro e l'elenco dei tempi?\nTutti i tempi del cronometro e dell'elenco dei tempi andranno persi, insieme ai risultati di gara.",
        "Cancellare l'elenco dei tempi?",
        "Scaricare i tempi memorizzati nel cronometro?\nL'elenco dei tempi viene prima cancellato.",
        "Salva l'elenco dei tempi",
        "Carica un file di tempi",
        "L'elenco dei tempi \u00e8 stato salvato.",
        "Impossibile leggere il file di tempi.",
        "Nessun cronometro collegato.",
        "Stampa dell'elenco dei tempi...",
        "Impostazione dell'orologio del cronometro al minuto successivo...",
        "Impossibile leggere questo file come cartella dei concorrenti: \u00e8 danneggiato, troppo grande o non \u00e8 una cartella di lavoro.",
        "File non salvato",
        "impossibile da scrivere; il file gi\u00e0 presente resta invariato.",
        "percorso troppo lungo (al massimo 259 byte); nulla \u00e8 stato letto o scritto.",
        "Lo scaricamento \u00e8 stato interrotto. Tempi ricevuti / memorizzati nel cronometro:",
        "File non caricato",
        "impossibile da leggere; non \u00e8 stato caricato nulla e gli elenchi restano invariati.",
        "L'elenco dei tempi \u00e8 pieno (9999 tempi): i tempi successivi non vengono registrati.\nSalvare l'elenco dei tempi, poi cancellarlo.",
        "Questo cronometro \u00e8 di un'altra edizione rispetto agli elenchi.\nCancellare tempi e risultati di gara e connettersi?\nS\u00ec fa prima una copia datata dei tempi in Chronos/.\nNo disconnette: Salva della gara funziona, i tempi restano in Chronos/Chrono.q86tps.",
        "\u00e8 stato scritto, ma non \u00e8 stato possibile avviare alcun programma per mostrarlo e stamparlo (nessun visualizzatore predefinito dei file di testo). Aprirlo con un editor di testo per stamparlo.",
        "Il programma \u00e8 gi\u00e0 in esecuzione da questa cartella. Questo secondo avvio termina senza scrivere alcun file: continuare nella finestra del programma in esecuzione.",
        "\u00e8 stato scritto e un visualizzatore \u00e8 stato avviato per mostrarlo e stamparlo, ma non \u00e8 riuscito (\u00e8 terminato con un errore). Aprirlo con un editor di testo per stamparlo.",
        "Impossibile leggere la cartella di lavoro: non \u00e8 stato possibile avviare il programma che legge le cartelle di lavoro (qv860-lecteur, accanto a questo programma). I concorrenti sono conservati.",
    ],
}

# Longest text the clock synchronisation's wait box may take from its message.
Q86_MAX_MESSAGE_SYNCHRO = 118


def check(entries, count, size, name, sections=False):
    if len(entries) != count:
        sys.exit(f"{name}: {len(entries)} entries instead of {count}")
    # A section-kind entry is read with the line end before its sign line, which takes one
    # byte of the entry's place too.
    longest = size - 2 if sections else size - 1
    for i, e in enumerate(entries):
        n = len(e.encode("cp1252"))
        if n > longest:
            sys.exit(f"{name}[{i}]: {n} bytes, at most {longest}")
        if SECTION in e:
            sys.exit(f"{name}[{i}]: holds the section sign")
        conversions = re.findall(r"%.", e)
        wanted = ["%d"] if name.startswith("Gen_MesCom_") and i in (10, 11) else []
        if conversions != wanted:
            sys.exit(f"{name}[{i}]: conversions {conversions}, expected {wanted}")


def write(path, text):
    data = text.replace("\n", "\r\n").encode("cp1252")
    with open(path, "wb") as f:
        f.write(data)


def main():
    os.makedirs("Texts", exist_ok=True)
    for code in ("EN", "FR", "DT", "IT"):
        name = f"Gen_LabelsBp_{code}"
        check(LABELS[code], 9, 64, name)
        write(f"Texts/{name}.gentxt", "".join(l + "\n" for l in LABELS[code]))
        for prefix, table, count in (("Gen_Messages_", MESSAGES, 5),
                                     ("Gen_MesCom_", MESCOM, 18)):
            name = prefix + code
            check(table[code], count, 128, name, sections=True)
            write(f"Texts/{name}.gentxt",
                  "".join(e + "\n" + SECTION + "\n" for e in table[code]))
        for prefix, table, count in (("Q86_Labels_", Q86_LABELS, 34),
                                     ("Q86_LabSet_", Q86_LABSET, 26)):
            name = prefix + code
            check(table[code], count, 64, name)
            for i, e in enumerate(table[code]):
                if "\n" in e:
                    sys.exit(f"{name}[{i}]: a line-kind entry holds a line break")
            write(f"Texts/{name}.gentxt", "".join(l + "\n" for l in table[code]))
        name = "Q86_Messages_" + code
        check(Q86_MESSAGES[code], 26, 256, name, sections=True)
        if len(Q86_MESSAGES[code][12].encode("cp1252")) > Q86_MAX_MESSAGE_SYNCHRO:
            sys.exit(f"{name}[12]: longer than {Q86_MAX_MESSAGE_SYNCHRO} bytes")
        write(f"Texts/{name}.gentxt",
              "".join(e + "\n" + SECTION + "\n" for e in Q86_MESSAGES[code]))


if __name__ == "__main__":
    main()
