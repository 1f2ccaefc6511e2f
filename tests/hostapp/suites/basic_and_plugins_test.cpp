// The basic suite and the plug-in loader: acquiring suites, loading modules from the plug-ins
// folder, start-up and shut-down order, kept globals, and plug-ins that fail.
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "hostapp/suites/fixture.h"

using rvtest::HostFixture;
using rvtest::recorder;

// The host's own objects implement the suites. AcquireSuite hands out an untyped pointer that the
// caller casts back to the suite, so each expected address is first cast to the suite's type: a
// host class with several bases may keep that part at another address than the object itself.
TEST(BasicSuite, AcquiresOfferedSuitesByNameAndExactVersion) {
    HostFixture f;
    ai::BasicSuite& basic = f.host->basic();
    const void* s = nullptr;
    EXPECT_EQ(basic.AcquireSuite(ai::PreferenceSuite::kName, 1, &s), ai::kNoErr);
    EXPECT_EQ(s, static_cast<ai::PreferenceSuite*>(&f.host->preferences()));
    EXPECT_EQ(basic.AcquireSuite(ai::AnnotatorDrawerSuite::kName, 1, &s), ai::kNoErr);
    EXPECT_EQ(s, static_cast<ai::AnnotatorDrawerSuite*>(&f.host->annotations()));

    struct Case {
        const char* name;
        int32_t version;
    } unknown[] = {{"AI Nonexistent Suite", 1}, {ai::ToolSuite::kName, 2}, {"", 1}, {nullptr, 1}};
    for (const Case& c : unknown) {
        // Starts non-null, so the null check below shows that a failed AcquireSuite clears the
        // caller's pointer and doesn't merely leave it alone.
        s = &basic;
        EXPECT_EQ(basic.AcquireSuite(c.name, c.version, &s), ai::kNoSuiteErr) << c.version;
        EXPECT_EQ(s, nullptr);
    }
    EXPECT_EQ(basic.ReleaseSuite("AI Nonexistent Suite", 1), ai::kNoSuiteErr);
    EXPECT_TRUE(basic.IsEqual("AI Tool", "AI Tool"));
    // One trailing space makes the names differ, so the comparison neither trims nor stops at the
    // shorter name.
    EXPECT_FALSE(basic.IsEqual("AI Tool", "AI Tool "));
    EXPECT_FALSE(basic.IsEqual("AI Tool", nullptr));
}

namespace {

// A plug-ins folder holding a copy of the test module and files that are not plug-ins.
struct PluginsFolder {
    QTemporaryDir dir;
    // EXPECT and not ASSERT, because a fatal assertion returns from its function and a constructor
    // does not allow that.
    PluginsFolder() { EXPECT_TRUE(QFile::copy(TEST_PLUGIN_MODULE, dir.filePath("Recording.so"))); }
    void addFile(const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        // A fatal failure leaves this helper but not the test that called it.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
};

// Reads the log from inside the loaded module: resolve() loads the library if needed and finds its
// exported function. The text is copied into a string before lib goes out of scope. Without the
// symbol the result is "no log", so the comparison fails readably and no null pointer is called.
std::string moduleLog(const QString& path) {
    QLibrary lib(path);
    auto log = reinterpret_cast<const char* (*)()>(lib.resolve("TestPluginLog"));
    return log != nullptr ? log() : "no log";
}

} // namespace

TEST(PluginLoader, StartsModulesTellsThemTheAppStartedAndShutsThemDown) {
    PluginsFolder folder;
    QTemporaryDir prefs;
    rvhost::HostOptions options;
    options.pluginsDir = folder.dir.path();
    options.prefsFile = prefs.filePath("p.json");
    const QString module = folder.dir.filePath("Recording.so");
    {
        // The block ends the host's life before the log is read. There is no explicit shutdown
        // here, so the last two log lines come from the destructor.
        rvhost::Host host(options);
        host.start();
        ASSERT_EQ(host.plugins().handles().size(), 1u);
        const ai::PluginHandle h = host.plugins().handles().front();
        EXPECT_EQ(host.plugins().find(h)->name, "RecordingModule"); // set by the plug-in
        // Unload and reload are messages to a plug-in that stays registered: the log below shows
        // no second Startup between them.
        EXPECT_EQ(host.unloadPlugin(h), ai::kNoErr);
        EXPECT_EQ(host.reloadPlugin(h), ai::kNoErr);
        EXPECT_TRUE(host.log().lines().empty());
    }
    // The order is the contract: Startup comes before the started notifier, and the shutdown
    // notifier comes before the final Shutdown, while the plug-in can still use what it holds.
    EXPECT_EQ(moduleLog(module), "SP Interface/Startup\n"
                                 "AI Notifier/AI Notify AI Application Started Notifier\n"
                                 "SP Access/Unload\n"
                                 "SP Access/Reload\n"
                                 "AI Notifier/AI Notify AI Application Shutdown Notifier\n"
                                 "SP Interface/Shutdown\n");
}

TEST(PluginLoader, SkipsEachFileThatIsNotAPluginWithOneLine) {
    PluginsFolder folder;
    folder.addFile("notes.txt", "not a module");
    // The literal is split because a hex escape takes every hex digit after it, and the E of ELF
    // is one. The bytes open like a real shared object, so the file has to fail on its contents.
    folder.addFile("garbage.so", "\x7f"
                                 "ELF but not really");
    // A real module without the entry point.
    ASSERT_TRUE(QFile::copy(TEST_NOT_PLUGIN_MODULE, folder.dir.filePath("NoEntry.so")));
    // The fixture only lends its temporary preference file; the host under test is the second one
    // below, which has a plug-ins folder.
    HostFixture f;
    rvhost::HostOptions options;
    options.pluginsDir = folder.dir.path();
    options.prefsFile = f.prefsFile();
    rvhost::Host host(options);
    host.start();
    // The good module still loads although three of its neighbours fail.
    EXPECT_EQ(host.plugins().handles().size(), 1u);
    const auto& lines = host.log().lines();
    // The lines follow the file names with capitals first: NoEntry.so, garbage.so, notes.txt. A
    // change in the order of loading breaks the indexes below.
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_NE(lines[0].find("NoEntry.so"), std::string::npos);
    EXPECT_NE(lines[0].find("PluginMain"), std::string::npos);
    EXPECT_NE(lines[1].find("garbage.so"), std::string::npos);
    EXPECT_NE(lines[2].find("notes.txt"), std::string::npos);
}

TEST(PluginLoader, KeepsTheGlobalsAPluginSetsAndRoutesLaterMessagesWithThem) {
    HostFixture f;
    // Static, so the lambda can name it without a capture. Its address is all that matters; the
    // value is never read.
    static int object = 0;
    recorder(0).handler = [](const char* caller, const char* selector, void* message) {
        if (std::string(caller) == ai::kSPInterfaceCaller && std::string(selector) == "Startup")
            static_cast<ai::MessageData*>(message)->globals = &object;
        if (std::string(selector) == "Shutdown")
            static_cast<ai::MessageData*>(message)->globals = nullptr;
        return ai::kNoErr;
    };
    const ai::PluginHandle h = f.add(0, "Keeper");
    f.host->start();
    ai::NotifierHandle n;
    ASSERT_EQ(rvtest::suite<ai::NotifierSuite>(*f.host)->AddNotifier(h, "n", "Custom", &n),
              ai::kNoErr);
    f.host->notifiers().broadcast("Custom");
    f.host->shutdown();
    // The plug-in adds its one notifier after start() and for the type Custom, so no message about
    // the application starting or closing appears between these three.
    EXPECT_EQ(recorder(0).calls,
              (std::vector<std::string>{"SP Interface/Startup", "AI Notifier/AI Notify",
                                        "SP Interface/Shutdown"}));
    // The recorder notes the globals before it runs the handler. Startup therefore shows null
    // although the handler sets them, and Shutdown still shows the object although the handler
    // clears it.
    EXPECT_EQ(recorder(0).globals, (std::vector<void*>{nullptr, &object, &object}));
}

TEST(PluginLoader, APluginThatFailsToStartIsRemovedWithOneLine) {
    HostFixture f;
    recorder(0).handler = [](const char*, const char* selector, void* message) {
        if (std::string(selector) != "Startup")
            return ai::kNoErr;
        auto* d = static_cast<ai::MessageData*>(message);
        ai::ToolSuite* tools = nullptr;
        ai::acquire(d->basic, tools);
        ai::ToolHandle tool;
        // Registers something before failing, so the test can check that removing the plug-in
        // takes its tool along.
        tools->AddTool(d->self, "Doomed Tool", ai::ToolData{"Doomed", "", 1, 2}, 0, &tool);
        return ai::fourCC("NOPE");
    };
    f.add(0, "Failing");
    f.add(1, "Fine");
    f.host->start();
    ASSERT_EQ(f.host->plugins().handles().size(), 1u);
    EXPECT_EQ(f.host->plugins().find(f.host->plugins().handles()[0])->name, "Fine");
    ASSERT_EQ(f.host->log().lines().size(), 1u);
    // The plug-in's result is a four-character code, and the log shows it as text, not as a
    // number.
    EXPECT_NE(f.host->log().lines()[0].find("'NOPE'"), std::string::npos);
    int16_t number = 0;
    EXPECT_EQ(f.host->tools().GetToolNumberFromName("Doomed Tool", &number), ai::kNotFoundErr);
    // The failed plug-in gets nothing more; the other one is told the application started.
    EXPECT_EQ(recorder(0).calls.size(), 1u);
    EXPECT_EQ(recorder(1).calls, (std::vector<std::string>{"SP Interface/Startup"}));
}

TEST(PluginLoader, AnExceptionFromAPluginBecomesAResultCode) {
    HostFixture f;
    // Throws on the notifier message alone. Startup succeeds, so the plug-in stays loaded and can
    // own the notifier that triggers the exception.
    recorder(0).handler = [](const char*, const char* selector, void*) -> ai::Err {
        if (std::string(selector) == "AI Notify")
            throw std::runtime_error("boom");
        return ai::kNoErr;
    };
    const ai::PluginHandle h = f.add(0, "Thrower");
    f.host->start();
    ai::NotifierHandle n;
    rvtest::suite<ai::NotifierSuite>(*f.host)->AddNotifier(h, "n", "Custom", &n);
    // The exception must not leave broadcast(): the caller gets a result code, and the log gets
    // one line that mentions it.
    EXPECT_EQ(f.host->notifiers().broadcast("Custom"), ai::kCantHappenErr);
    ASSERT_EQ(f.host->log().lines().size(), 1u);
    EXPECT_NE(f.host->log().lines()[0].find("exception"), std::string::npos);
}
