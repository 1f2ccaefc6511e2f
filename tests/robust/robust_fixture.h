// The real host core with the Rovavu plug-in linked in and started, driven by script lines as
// the headless runner drives it (so that modal dialogs run their own loops), and a walk of the
// dump that finds every number that is not finite.
#pragma once

#include <gtest/gtest.h>

#include <QJsonObject>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

#include "suites/host.h"

namespace robust {

class RobustTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    struct Result {
        int code = 0;
        QString failure;
    };
    // Runs script lines on the started host. Besides the script's own commands, a line
    // `set PREFIX* "TEXT"` types TEXT (then Return) into every enabled, shown line edit and
    // editable combo box whose object name starts with PREFIX; their names go to `typed`.
    Result run(const QString& script);
    QJsonObject dump();

    QTemporaryDir dir;
    std::unique_ptr<rvhost::Host> host;
    QStringList typed;
};

// JSON pointers of the numbers of `value` that are not finite, and of the nulls outside the
// places where the dump writes null on purpose (QJsonDocument writes NaN and infinity as null).
QStringList badNumbers(const QJsonValue& value, const QString& pointer = QString());

} // namespace robust
