// rovavu [--plugins DIR] [--prefs FILE] [--headless] [FILE]
//
// Starts the host, loads the plug-ins and opens the window. With --script it runs the script
// headless; without a display (or with --headless) it prints what the plug-ins registered and
// exits.
#include <cstdio>
#include <cstring>
#include <string>

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>

#include "document/freed_memory.h"
#include "gui/run_window.h"    // the window
#include "script/run_script.h" // the script runner: --script
#include "suites/host.h"
#include "suites/listing.h"

namespace {

bool hasArgument(int argc, char** argv, const char* name) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], name) == 0)
            return true;
    }
    return false;
}

bool hasDisplay() {
    return !qEnvironmentVariableIsEmpty("DISPLAY") ||
           !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY");
}

// Headless runs never open a window: the offscreen platform, unless one was chosen explicitly.
void choosePlatform(bool headless) {
    if (headless && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

bool offscreen() {
    return qgetenv("QT_QPA_PLATFORM") == "offscreen";
}

} // namespace

int main(int argc, char** argv) {
    const bool headlessAsked = hasArgument(argc, argv, "--headless") ||
                               hasArgument(argc, argv, "--script") || !hasDisplay();
    choosePlatform(headlessAsked);

    rvhost::returnLargeBlocksWhenFreed();
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("rovavu"));
    // No display name: the window system would add " — Rovavu" to every title, and the
    // plug-ins' small dialogs would lose their own titles behind it.
    QApplication::setApplicationVersion(QStringLiteral("6.3"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws callout labels on illustrations."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption pluginsOption(QStringLiteral("plugins"),
                                           QStringLiteral("Loads the plug-ins of <dir>."),
                                           QStringLiteral("dir"));
    const QCommandLineOption prefsOption(QStringLiteral("prefs"),
                                         QStringLiteral("Keeps the preferences in <file>."),
                                         QStringLiteral("file"));
    const QCommandLineOption headlessOption(QStringLiteral("headless"),
                                            QStringLiteral("Runs without a window."));
    const QCommandLineOption scriptOption(QStringLiteral("script"),
                                          QStringLiteral("Runs the script <file> headless."),
                                          QStringLiteral("file"));
    parser.addOptions({pluginsOption, prefsOption, headlessOption, scriptOption});
    parser.addPositionalArgument(QStringLiteral("file"), QStringLiteral("A document to open."),
                                 QStringLiteral("[file]"));
    parser.process(app);
    if (parser.positionalArguments().size() > 1) {
        std::fprintf(stderr, "rovavu: one document at most\n");
        return 2;
    }

    rvhost::HostOptions options;
    options.pluginsDir = parser.isSet(pluginsOption) ? parser.value(pluginsOption)
                                                     : rvhost::Host::defaultPluginsDir();
    options.prefsFile = parser.value(prefsOption);
    // A script may name its own preference file before anything starts.
    options.preferencesAtStart = parser.isSet(scriptOption);
    rvhost::Host host(options);

    if (parser.isSet(scriptOption)) {
        // The script runner (hostapp/script) takes over here.
        return rvhost::runScriptFile(host, parser.value(scriptOption));
    }
    host.start();
    // The window (hostapp/gui): with a display and without --headless it opens the document
    // given on the command line and runs until it closes.
    if (!headlessAsked && !offscreen()) {
        const QStringList files = parser.positionalArguments();
        const int status = rvhost::runWindow(host, files.isEmpty() ? QString() : files.first());
        host.shutdown();
        return status;
    }
    // Headless without a script: the listing of what the plug-ins registered.
    if (!parser.positionalArguments().isEmpty())
        host.log().line("rovavu: " + parser.positionalArguments().first().toStdString() +
                        " is not opened: a headless run without --script only lists the "
                        "plug-ins");
    const std::string listing = rvhost::listRegistrations(host);
    std::fputs(listing.c_str(), stdout);
    host.shutdown();
    return 0;
}
