// Sounds: short WAV files played on the default sound output through Qt Multimedia.
#include "PlatUtil.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <map>

#include "PlatSonInterne.h"

namespace {

// One loaded sound per file, kept for the whole run so that a beep plays without
// decoding its file again.
std::map<QString, QSoundEffect*>& Effets() {
    static std::map<QString, QSoundEffect*> e;
    return e;
}

// Property of a sound effect asked to play while its file was still being read.
const char* const kEnAttente = "platSonEnAttente";

// The sound system talks on the console when it finds no sound server or device; the
// program stays silent then. Other messages go on to the handler in place.
QtMessageHandler gAncienGestionnaire = nullptr;
void Taire(QtMsgType Type, const QMessageLogContext& Contexte, const QString& Message) {
    const bool DuSon =
        (Contexte.category &&
         QLatin1String(Contexte.category).startsWith(QLatin1String("qt.multimedia"))) ||
        Message.startsWith(QLatin1String("PulseAudio"));
    if (DuSon) return;
    if (gAncienGestionnaire) gAncienGestionnaire(Type, Contexte, Message);
}
struct Silence {
    Silence() { gAncienGestionnaire = qInstallMessageHandler(Taire); }
    ~Silence() { qInstallMessageHandler(gAncienGestionnaire); }
};

int Jouer(const char* Fichier) {
    if (!Fichier || !Fichier[0] || !QCoreApplication::instance()) return 0;
    QFileInfo Info(QFile::decodeName(PlatCheminNatif(Fichier).c_str()));
    if (!Info.isFile()) return 0;
    Silence Muet;
    const QAudioDevice Sortie = QMediaDevices::defaultAudioOutput();
    if (Sortie.isNull()) return 0;
    const QString Chemin = Info.absoluteFilePath();
    QSoundEffect*& e = Effets()[Chemin];
    if (!e) {
        e = new QSoundEffect(Sortie, QCoreApplication::instance());
        // The file is read in the background: a sound asked for meanwhile plays once it is
        // ready.
        QSoundEffect* Effet = e;
        QObject::connect(Effet, &QSoundEffect::statusChanged, Effet, [Effet] {
            if (Effet->status() != QSoundEffect::Ready || !Effet->property(kEnAttente).toBool())
                return;
            Effet->setProperty(kEnAttente, false);
            Effet->play();
        });
        e->setSource(QUrl::fromLocalFile(Chemin));
    }
    switch (e->status()) {
    case QSoundEffect::Ready:
        if (e->isPlaying()) return 0;
        e->play();
        return 1;
    case QSoundEffect::Loading:
    case QSoundEffect::Null:
        e->setProperty(kEnAttente, true);
        return 1;
    default:
        return 0;
    }
}

} // namespace

void (*PlatSonObservateurG)(const char* Fichier, int Joue) = nullptr;

int PlatJouerSon(const char* Fichier, unsigned int Options) {
    (void)Options;
    int Joue = Jouer(Fichier);
    if (PlatSonObservateurG) PlatSonObservateurG(Fichier ? Fichier : "", Joue);
    return Joue;
}
