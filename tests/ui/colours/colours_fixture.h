// The colours dialog on the real host core: a preference file of its own holding the factory
// values of the first start, the plug-in's suites holder filled from the host, and the dialog
// loaded and initialised.
#pragma once

#include <memory>
#include <string>

#include <QTemporaryDir>
#include <gtest/gtest.h>

#include "host/plugin_globals.h"
#include "ui/colours/colours_dialog.h"

namespace rvhost {
class Host;
}

namespace zor::test {

class ColoursFixture : public ::testing::Test {
  protected:
    ColoursFixture();
    ~ColoursFixture() override;
    void SetUp() override;
    void TearDown() override;

    // A value of the settings' section of the store; NaN / -1 when missing.
    double storedReal(const char* key);
    int storedInt(const char* key);
    int storedBool(const char* key);

    colours::ColoursDialog& dialog() { return *colours::ColoursDialog::instance(); }
    QWidget* control(const char* name);
    // Types a value into a field and ends the editing, as the user's Return does.
    void type(const char* field, const QString& text);
    QString text(const char* field);

    QTemporaryDir dir_;
    std::unique_ptr<rvhost::Host> host_;
    ai::Suites suites_;
    QWidget* window_ = nullptr;
};

} // namespace zor::test
