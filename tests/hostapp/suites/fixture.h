// Plug-ins linked into the test binary: each forwards PluginMain to a recorder that keeps the
// messages it got and lets a test decide what the plug-in does with them.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QTemporaryDir>

#include "host/suites.h"
#include "suites/host.h"

namespace rvtest {

struct Recorder {
    std::vector<std::string> calls; // "caller/selector"
    std::vector<void*> globals;     // the globals each message carried
    std::function<ai::Err(const char*, const char*, void*)> handler;
};

// Up to four recording plug-ins; reset() empties them.
Recorder& recorder(int n);
void resetRecorders();
ai::PluginMainProc recordingMain(int n);

// A host on a preference file in a fresh temporary folder, with no plug-ins folder.
struct HostFixture {
    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;

    HostFixture();
    // The recorders' handlers go first: they may refer to a test's locals.
    ~HostFixture();
    QString prefsFile() const { return dir.filePath("preferences.json"); }
    // Adds recording plug-in n under name.
    ai::PluginHandle add(int n, const std::string& name);
};

// The suites as a plug-in acquires them.
template <typename S> S* suite(rvhost::Host& host) {
    S* s = nullptr;
    ai::acquire(&host.basic(), s);
    return s;
}

} // namespace rvtest
