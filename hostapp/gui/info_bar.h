// The information bar: the current tool's position values (variables 15 and 16, points) and its
// line of text (variable 23), plus the zoom.
#pragma once

#include <QStatusBar>

class QLabel;

namespace rvhost {

class Host;

class InfoBar : public QStatusBar {
  public:
    explicit InfoBar(Host& host, QWidget* parent = nullptr);
    ~InfoBar() override;

    void showZoom(double zoom);
    // What the labels show (for tests).
    QString positionText() const;
    QString lineText() const;

  private:
    void refresh();

    Host& host_;
    QLabel* x_;
    QLabel* y_;
    QLabel* text_;
    QLabel* zoom_;
    int observerId_ = 0;
};

} // namespace rvhost
