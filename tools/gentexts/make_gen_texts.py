#!/usr/bin/env python3
"""Writes the general language text files of Texts/ in Windows-1252 with CR LF ends.

Gen_LabelsBp_<code>.gentxt: one button label per line (9 lines).
Gen_Messages_<code>.gentxt and Gen_MesCom_<code>.gentxt: each entry is followed by a
line holding only the section sign; a line break inside an entry stays in it.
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
        "The chronometer did not acknowledge the command.\nCheck the cable and the chronometer.",
        "The chronometer reported an error in the command.",
        "The chronometer refused the command.",
        "Communication",
        "Serial link error",
        "The serial port COM%d could not be opened.",
        "No answer from the chronometer on COM%d.\nCheck that it is switched on and connected.",
        "The serial port is busy: the data could not be sent or read.",
        "Checksum error: a message from the chronometer was damaged and dropped.",
        "Searching for free serial ports...",
        "Serial port",
    ],
    "FR": [
        "Veuillez patienter...",
        "D\u00e9connexion du chronom\u00e8tre...",
        "Voulez-vous vous d\u00e9connecter du chronom\u00e8tre ?",
        "Erreur de connexion",
        "Erreur de commande",
        "Le chronom\u00e8tre n'a pas acquitt\u00e9 la commande.\nV\u00e9rifiez le c\u00e2ble et le chronom\u00e8tre.",
        "Le chronom\u00e8tre a signal\u00e9 une erreur dans la commande.",
        "Le chronom\u00e8tre a refus\u00e9 la commande.",
        "Communication",
        "Erreur de liaison s\u00e9rie",
        "Le port s\u00e9rie COM%d n'a pas pu \u00eatre ouvert.",
        "Pas de r\u00e9ponse du chronom\u00e8tre sur COM%d.\nV\u00e9rifiez qu'il est allum\u00e9 et raccord\u00e9.",
        "Le port s\u00e9rie est occup\u00e9 : les donn\u00e9es n'ont pas pu \u00eatre envoy\u00e9es ou lues.",
        "Erreur de somme de contr\u00f4le : un message du chronom\u00e8tre a \u00e9t\u00e9 ignor\u00e9.",
        "Recherche des ports s\u00e9rie libres...",
        "Port s\u00e9rie",
    ],
    "DT": [
        "Bitte warten...",
        "Verbindung zum Chronometer wird getrennt...",
        "M\u00f6chten Sie die Verbindung zum Chronometer trennen?",
        "Verbindungsfehler",
        "Befehlsfehler",
        "Der Chronometer hat den Befehl nicht best\u00e4tigt.\nPr\u00fcfen Sie das Kabel und den Chronometer.",
        "Der Chronometer hat einen Fehler im Befehl gemeldet.",
        "Der Chronometer hat den Befehl abgelehnt.",
        "Kommunikation",
        "Fehler der seriellen Verbindung",
        "Die serielle Schnittstelle COM%d konnte nicht ge\u00f6ffnet werden.",
        "Keine Antwort vom Chronometer an COM%d.\nIst er eingeschaltet und angeschlossen?",
        "Die serielle Schnittstelle ist belegt: Daten konnten nicht gesendet oder gelesen werden.",
        "Pr\u00fcfsummenfehler: eine Meldung des Chronometers wurde verworfen.",
        "Freie serielle Schnittstellen werden gesucht...",
        "Serielle Schnittstelle",
    ],
    "IT": [
        "Attendere prego...",
        "Disconnessione dal cronometro...",
        "Vuoi disconnetterti dal cronometro?",
        "Errore di connessione",
        "Errore di comando",
        "Il cronometro non ha confermato il comando.\nControllare il cavo e il cronometro.",
        "Il cronometro ha segnalato un errore nel comando.",
        "Il cronometro ha rifiutato il comando.",
        "Comunicazione",
        "Errore del collegamento seriale",
        "Impossibile aprire la porta seriale COM%d.",
        "Nessuna risposta dal cronometro su COM%d.\nVerificare che sia acceso e collegato.",
        "La porta seriale \u00e8 occupata: impossibile inviare o leggere i dati.",
        "Errore di checksum: un messaggio del cronometro \u00e8 stato scartato.",
        "Ricerca delle porte seriali libere...",
        "Porta seriale",
    ],
}


def check(entries, count, size, name):
    if len(entries) != count:
        sys.exit(f"{name}: {len(entries)} entries instead of {count}")
    for i, e in enumerate(entries):
        n = len(e.encode("cp1252"))
        if n > size - 1:
            sys.exit(f"{name}[{i}]: {n} bytes, at most {size - 1}")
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
                                     ("Gen_MesCom_", MESCOM, 16)):
            name = prefix + code
            check(table[code], count, 128, name)
            write(f"Texts/{name}.gentxt",
                  "".join(e + "\n" + SECTION + "\n" for e in table[code]))


if __name__ == "__main__":
    main()
