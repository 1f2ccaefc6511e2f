#include <cstdio>
#include <cstdlib>

#include <QApplication>

#include "targets.h"

namespace rvfuzz {

void ensureApplication() {
    if (QCoreApplication::instance() != nullptr)
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rovavu-fuzz";
    static char* argv[] = {name, nullptr};
    // Lives as long as the process: the fuzzer never returns from its loop.
    static QApplication* app = new QApplication(argc, argv);
    (void)app;
}

void fail(const char* what) {
    std::fprintf(stderr, "rovavu fuzz: property broken: %s\n", what);
    std::abort();
}

} // namespace rvfuzz
