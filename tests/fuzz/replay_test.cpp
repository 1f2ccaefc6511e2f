// Every saved input of every fuzz target runs through the target again: the seeds, and the
// inputs that once crashed or broke a property (each kept with the fix that closed it).
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "targets.h"

namespace {

struct Target {
    const char* name;
    int (*run)(const uint8_t*, size_t);
};

constexpr Target kTargets[] = {
    {"svg_reader", rvfuzz::svgReader},       {"script_parser", rvfuzz::scriptParser},
    {"preferences", rvfuzz::preferenceFile}, {"number_entry", rvfuzz::numberEntry},
    {"auto_value", rvfuzz::autoValue},       {"label_reader", rvfuzz::labelReader},
};

class Replay : public ::testing::TestWithParam<Target> {};

TEST_P(Replay, SavedInputsPass) {
    int inputs = 0;
    for (const char* folder : {"corpus", "regressions"}) {
        QDir dir(QStringLiteral(ROVAVU_SOURCE_DIR "/fuzz/%1/%2").arg(folder, GetParam().name));
        for (const QString& entry : dir.entryList(QDir::Files, QDir::Name)) {
            QFile file(dir.filePath(entry));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << entry.toStdString();
            const QByteArray bytes = file.readAll();
            SCOPED_TRACE(file.fileName().toStdString());
            EXPECT_EQ(GetParam().run(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                     static_cast<size_t>(bytes.size())),
                      0);
            ++inputs;
        }
    }
    EXPECT_GT(inputs, 0) << "no seeds for " << GetParam().name;
}

INSTANTIATE_TEST_SUITE_P(Fuzz, Replay, ::testing::ValuesIn(kTargets),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
