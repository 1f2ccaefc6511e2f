// The rovavu executable run headless: it loads the plug-ins folder, lists what they registered
// and shuts them down.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "hostapp/suites/fixture.h"
#include "suites/listing.h"

TEST(Listing, NamesEveryRegistration) {
    rvtest::HostFixture f;
    const ai::PluginHandle p = f.add(0, "Lister");
    f.host->start();
    ai::ToolHandle tool;
    // The recording plug-in has no icon resources, so both numbers are listed as missing, and the
    // listing goes on instead of failing.
    rvtest::suite<ai::ToolSuite>(*f.host)->AddTool(
        p, "Rovavu Tool", ai::ToolData{"Rovavu Tool", "Rovavu Tool 6.3", 16051, 16052}, 1, &tool);
    ai::MenuItemHandle item;
    rvtest::suite<ai::MenuSuite>(*f.host)->AddMenuItem(p, "Hide", "Tool Palettes",
                                                       "Hide QOR-Rovavu", 1, &item);
    // Never shown, so the listing calls it hidden; the size {240, 175} appears as 240x175.
    ai::PanelHandle panel;
    rvtest::suite<ai::PanelSuite>(*f.host)->Create(p, "PanneauZororadava", "Rovavu 6.3", 3,
                                                   {240, 175}, false, {}, nullptr, &panel);
    const std::string listing = rvhost::listRegistrations(*f.host);
    // Each entry is searched for as a piece of the whole text, so headings and the order of
    // sections may change without breaking the test.
    for (const char* expected :
         {"\"Rovavu Tool\" (Lister) title \"Rovavu Tool\" tooltip \"Rovavu Tool 6.3\" icons "
          "16051 (missing) 16052 (missing)",
          "item \"Hide\" text \"Hide QOR-Rovavu\" (Lister)",
          "\"PanneauZororadava\" title \"Rovavu 6.3\" size 240x175 hidden (Lister)"})
        EXPECT_NE(listing.find(expected), std::string::npos) << expected << "\n" << listing;
}

TEST(Executable, HeadlessRunListsThePluginsAndShutsThemDown) {
    const QString exe = QStringLiteral(ROVAVU_BINARY_DIR "/bin/rovavu");
    // The application may be left out of a build; the test is then skipped, not failed.
    if (!QFile::exists(exe))
        GTEST_SKIP() << "rovavu is not built";
    QTemporaryDir plugins, prefs;
    ASSERT_TRUE(QFile::copy(TEST_PLUGIN_MODULE, plugins.filePath("Recording.so")));
    QFile junk(plugins.filePath("README"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    // Nothing was written, so README is an empty file that the loader has to reject.
    junk.close();
    QProcess run;
    run.start(exe,
              {"--headless", "--plugins", plugins.path(), "--prefs", prefs.filePath("p.json")});
    // Waits at most 60 seconds. A run that hangs stops the test here, before an exit code is read
    // that does not exist yet.
    ASSERT_TRUE(run.waitForFinished(60000));
    EXPECT_EQ(run.exitCode(), 0);
    const QString out = QString::fromUtf8(run.readAllStandardOutput());
    const QString err = QString::fromUtf8(run.readAllStandardError());
    EXPECT_TRUE(out.contains("RecordingModule")) << out.toStdString();
    EXPECT_TRUE(out.contains("\"AI Application Started Notifier\" \"started\" (RecordingModule)"))
        << out.toStdString();
    // The rejected file is named once on standard error, so neither a repeated report nor a silent
    // skip passes.
    EXPECT_EQ(err.count("README"), 1) << err.toStdString();
}

// A script that names its own preference file first: the per-user file and the one of --prefs
// are neither read nor, corrupt as they are here, renamed.
TEST(Executable, AScriptsOwnPreferenceFileIsTheOnlyOneTouched) {
    const QString exe = QStringLiteral(ROVAVU_BINARY_DIR "/bin/rovavu");
    if (!QFile::exists(exe))
        GTEST_SKIP() << "rovavu is not built";
    QTemporaryDir dir;
    // Cut-off text that no JSON reader accepts: a run that read either file would have cause to
    // rename it, which the checks below would notice.
    const QByteArray corrupt = "{ not a preference file";
    const QString perUser = dir.filePath("config/rovavu/preferences.json");
    const QString given = dir.filePath("given.json");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("config/rovavu")));
    for (const QString& file : {perUser, given}) {
        // The file object lives for one turn of the loop, so its destructor writes and closes the
        // file before the executable starts.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(corrupt);
    }
    QFile script(dir.filePath("own.rvs"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The names are relative and the process gets no working directory, yet the dump is expected
    // beside the script: they are resolved against the script's folder.
    script.write("prefs own.json\nnew\ndump own-dump.json\n");
    script.close();
    const QStringList withoutPrefs{"--plugins", dir.path(), "--script", script.fileName()};
    // The first run would fall back on the per-user file and the second on the one given by
    // --prefs. Both files are checked after both runs.
    for (const QStringList& args : {withoutPrefs, QStringList{"--prefs", given} + withoutPrefs}) {
        SCOPED_TRACE(args.join(' ').toStdString());
        QProcess run;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points the per-user configuration into the temporary folder, so the run finds the
        // corrupt file there and the real settings of whoever runs the tests stay out of it.
        env.insert("XDG_CONFIG_HOME", dir.filePath("config"));
        run.setProcessEnvironment(env);
        run.start(exe, args);
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitCode(), 0) << run.readAllStandardError().toStdString();
        for (const QString& file : {perUser, given}) {
            QFile f(file);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString() << " was moved";
            EXPECT_EQ(f.readAll(), corrupt);
            EXPECT_FALSE(QFile::exists(file + ".corrupt"));
        }
        EXPECT_TRUE(QFile::exists(dir.filePath("own-dump.json")));
    }
}
