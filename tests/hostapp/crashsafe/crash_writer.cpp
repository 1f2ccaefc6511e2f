// The child of the crash-safety test: writes one file over and over, a new generation each time,
// until it is killed.
//   crashsafe_writer document FILE FIRST    saves the large document of generation FIRST, FIRST+1
//   ... crashsafe_writer preferences FILE FIRST writes the preference payload of each generation
// It prints "ready" once everything before the first write is done.
#include <cstdio>

#include <QGuiApplication>

#include "generations.h"
#include "io/svg_writer.h"
#include "suites/preferences.h"

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString mode = QString::fromLocal8Bit(argv[1]);
    const QString file = QString::fromLocal8Bit(argv[2]);
    int generation = QString::fromLocal8Bit(argv[3]).toInt();

    if (mode == QLatin1String("document")) {
        rvhost::Document document;
        crashsafe::buildDocument(document, generation);
        std::printf("ready\n");
        std::fflush(stdout);
        for (;; ++generation) {
            if (!rvhost::saveSvg(document, file).ok())
                return 1;
            crashsafe::buildDocument(document, generation + 1);
        }
    }
    if (mode == QLatin1String("preferences")) {
        rvhost::HostLog log;
        rvhost::Preferences prefs(log);
        prefs.open(file);
        std::printf("ready\n");
        std::fflush(stdout);
        for (;; ++generation) {
            if (prefs.PutStringPreference(crashsafe::kSection, crashsafe::kKey,
                                          crashsafe::preferencePayload(generation)) != ai::kNoErr ||
                !log.lines().empty())
                return 1;
        }
    }
    return 2;
}
