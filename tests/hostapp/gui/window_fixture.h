// A host with the line test plug-in and its main window, shown on the offscreen platform at
// 100 %, and helpers that act on the canvas as a user would.
#pragma once

#include <memory>

#include <QJsonObject>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>

#include "gui/main_window.h"
#include "host/types.h"
#include "suites/host.h"

namespace rvtest {

// Answers every modal message box that opens with `button`, and keeps their texts.
class ModalAnswerer {
  public:
    explicit ModalAnswerer(QMessageBox::StandardButton button = QMessageBox::Ok);
    const QStringList& texts() const { return texts_; }

  private:
    QTimer timer_;
    QMessageBox::StandardButton button_;
    QStringList texts_;
};

class WindowTest : public ::testing::Test {
  protected:
    void SetUp() override;
    void TearDown() override;

    rvhost::Host& host() { return *host_; }
    rvhost::MainWindow& window() { return *window_; }
    rvhost::Document& doc();
    QWidget* viewport() const;
    // The view pixel showing an artwork point, and the artwork point under a view pixel.
    QPoint viewPoint(const ai::RealPoint& p) const;
    ai::RealPoint artworkPoint(const QPoint& v) const;

    void selectTool(const char* name);
    // Press, drags in steps, release: one gesture with the current tool.
    void drag(const QPoint& from, const QPoint& to, Qt::KeyboardModifiers mods = {});
    void click(const QPoint& at, Qt::KeyboardModifiers mods = {});
    QJsonObject dumpDoc();

    QTemporaryDir dir_;

  private:
    std::unique_ptr<rvhost::Host> host_;
    std::unique_ptr<rvhost::MainWindow> window_;
};

} // namespace rvtest
