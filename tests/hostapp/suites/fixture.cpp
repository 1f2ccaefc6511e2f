/*
 * Makes four separate plug-in entry points from one template, because an entry point is a plain
 * function pointer and cannot carry a number of its own. Each one logs its message in its own slot
 * of a shared array and then lets that slot's handler choose the result. A new HostFixture empties
 * every slot before it builds its host, so two fixtures alive at once would disturb each other's
 * records.
 */
#include "hostapp/suites/fixture.h"

namespace rvtest {

namespace {
Recorder recorders[4];

template <int N> ai::Err forward(const char* caller, const char* selector, void* message) {
    Recorder& r = recorders[N];
    r.calls.push_back(std::string(caller) + "/" + selector);
    // Taken before the handler runs, so this is what the host sent, not what the handler left in
    // the message.
    r.globals.push_back(static_cast<ai::MessageData*>(message)->globals);
    return r.handler ? r.handler(caller, selector, message) : ai::kNoErr;
}
} // namespace

Recorder& recorder(int n) {
    // No range check: n must be 0 to 3.
    return recorders[n];
}

void resetRecorders() {
    for (Recorder& r : recorders)
        r = Recorder{};
}

ai::PluginMainProc recordingMain(int n) {
    static constexpr ai::PluginMainProc mains[] = {forward<0>, forward<1>, forward<2>, forward<3>};
    return mains[n];
}

HostFixture::HostFixture() {
    resetRecorders();
    rvhost::HostOptions options;
    options.prefsFile = prefsFile();
    host = std::make_unique<rvhost::Host>(options);
}

HostFixture::~HostFixture() {
    // Only the handlers are dropped. Messages sent while the host closes are still recorded and
    // answered with kNoErr.
    for (int n = 0; n < 4; ++n)
        recorder(n).handler = nullptr;
    host.reset();
}

ai::PluginHandle HostFixture::add(int n, const std::string& name) {
    return host->addPlugin(name, recordingMain(n));
}

} // namespace rvtest
