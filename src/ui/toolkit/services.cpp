#include "ui/toolkit/services.h"

#include "host/events.h"
#include "host/suites_app.h"

#include <QAudioDevice>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QMediaDevices>
#include <QSoundEffect>
#include <QUrl>

#include <chrono>
#include <map>

namespace tk {
namespace {

ai::HostServicesSuite*& installed() {
    static ai::HostServicesSuite* services = nullptr;
    return services;
}

QString withWavExtension(const QString& path) {
    const QFileInfo info(path);
    const QString dir = info.path();
    const QString base = info.completeBaseName() + ".wav";
    return dir == "." && !path.startsWith("./") ? base : dir + "/" + base;
}

QUrl urlOfPath(const QString& path) {
    if (path.startsWith(":"))
        return QUrl("qrc" + path);
    return QUrl::fromLocalFile(path);
}

void dropMessage(QtMsgType, const QMessageLogContext&, const QString&) {}

// Whether an audio output exists, asked once. Without a sound server the multimedia back end
// reports its failed connection on stderr; that says nothing the user needs, so it is dropped.
bool hasAudioOutput() {
    static const bool has = [] {
        const QtMessageHandler previous = qInstallMessageHandler(dropMessage);
        const bool any = !QMediaDevices::audioOutputs().isEmpty();
        qInstallMessageHandler(previous);
        return any;
    }();
    return has;
}

// Qt's sound effects play uncompressed WAV files; anything else is not given to them, so that
// a file they cannot decode stays silent instead of producing decoder warnings.
bool isWavFile(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(12);
    return header.size() == 12 && header.startsWith("RIFF") && header.mid(8, 4) == "WAVE";
}

// One effect per sound file, kept for the life of the application so repeated plays do not
// reload the file.
QSoundEffect* effectFor(const QString& path) {
    static std::map<QString, QSoundEffect*> effects;
    auto it = effects.find(path);
    if (it != effects.end())
        return it->second;
    auto* effect = new QSoundEffect(QCoreApplication::instance());
    effect->setSource(urlOfPath(path));
    effects.emplace(path, effect);
    return effect;
}

} // namespace

void installHostServices(ai::HostServicesSuite* services) {
    installed() = services;
}

ai::HostServicesSuite* hostServices() {
    return installed();
}

double now() {
    if (ai::HostServicesSuite* host = hostServices())
        return host->Now();
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

std::string soundPath(const std::string& resourceName) {
    if (resourceName.empty())
        return {};
    QString path = QString::fromStdString(resourceName);
    if (!path.startsWith(":") && !path.startsWith("/"))
        path = ":/sounds/" + path;
    if (!QFile::exists(path)) {
        const QString wav = withWavExtension(path);
        if (QFile::exists(wav))
            path = wav;
    }
    return path.toStdString();
}

void playSound(const std::string& resourceName) {
    if (resourceName.empty())
        return;
    ai::HostServicesSuite* host = hostServices();
    if (host != nullptr) {
        host->NoteSoundPlayed(resourceName);
        if (host->IsHeadless())
            return;
    }
    if (QCoreApplication::instance() == nullptr)
        return;
    const QString path = QString::fromStdString(soundPath(resourceName));
    if (!isWavFile(path) || !hasAudioOutput())
        return;
    QSoundEffect* effect = effectFor(path);
    if (effect->status() == QSoundEffect::Error)
        return;
    effect->play();
}

bool openURL(const std::string& url) {
    const QUrl address(QString::fromStdString(url), QUrl::StrictMode);
    if (url.empty() || !address.isValid() || address.scheme().isEmpty())
        return false;
    if (ai::HostServicesSuite* host = hostServices())
        return host->OpenURL(url) == ai::kNoErr;
    return QDesktopServices::openUrl(address);
}

void postFunctionKeyEvent() {
    QCoreApplication* app = QCoreApplication::instance();
    if (app == nullptr)
        return;
    QCoreApplication::postEvent(app, new QEvent(ai::kSyntheticFunctionKeyEvent));
}

} // namespace tk
