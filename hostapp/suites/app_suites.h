// The host's application services: smart guides, the interface theme, alerts, and the services
// the plug-in's window-system layer routes through the host (clock, cursor, sounds, web
// addresses). Each keeps what it was told, for the window and the dumps.
#pragma once

#include <string>
#include <vector>

#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QWidget>

#include "host/suites_app.h"
#include "host/suites_view.h"
#include "suites/notifiers.h"

namespace rvhost {

// Smart guides on or off, a host setting (on by default).
class CursorSnap : public ai::CursorSnapSuite {
  public:
    bool smartGuides() const { return on_; }
    void setSmartGuides(bool on);
    Observers<> changed;

    bool UseSmartGuides(ai::ViewHandle view) override;

  private:
    bool on_ = true;
};

// The replaceable clock: the system's time, plus what scripts advanced it by; or, once made
// manual, a fixed start that only advance() moves.
class HostClock {
  public:
    // Seconds since 2001-01-01 00:00 UTC.
    double now() const;
    void advance(double seconds);
    void makeManual(double start);
    bool manual() const { return manual_; }

  private:
    bool manual_ = false;
    double manualNow_ = 0;
    double offset_ = 0;
};

// What the window is, for the services that behave differently with and without one.
class HostWindow {
  public:
    QWidget* window() const { return window_; }
    void setWindow(QWidget* window) { window_ = window; }
    bool headless() const { return window_ == nullptr; }

  private:
    QPointer<QWidget> window_;
};

struct CursorState {
    std::string name; // empty: the arrow
    QImage image;
    int32_t hotX = 0, hotY = 0;
};

class HostServices : public ai::HostServicesSuite {
  public:
    explicit HostServices(HostWindow& window);

    HostClock& clock() { return clock_; }
    const CursorState& cursor() const { return cursor_; }
    // Back to the arrow (the current tool changed).
    void resetCursor();
    const std::vector<std::string>& sounds() const { return sounds_; }
    const std::vector<std::string>& urls() const { return urls_; }

    Observers<> cursorChanged;

    ai::Real Now() override;
    ai::Err SetCursor(const char* name, const QImage* image, int32_t hotX, int32_t hotY) override;
    ai::Err NoteSoundPlayed(const std::string& file) override;
    ai::Err OpenURL(const std::string& url) override;
    bool IsHeadless() override;

  private:
    HostWindow& window_;
    HostClock clock_;
    CursorState cursor_;
    std::vector<std::string> sounds_;
    std::vector<std::string> urls_;
};

class UserAlerts : public ai::UserSuite {
  public:
    explicit UserAlerts(HostWindow& window);
    const std::vector<std::string>& alerts() const { return alerts_; }

    ai::Err MessageAlert(const std::string& text) override;

  private:
    HostWindow& window_;
    std::vector<std::string> alerts_;
};

// The interface's brightness and colours. Switching between light and dark applies the palette
// to the application and tells the plug-ins ("AI UI Brightness Changed Notifier").
class Theme : public ai::UIThemeSuite {
  public:
    explicit Theme(Notifiers& notifiers);

    bool dark() const { return dark_; }
    void setDark(bool dark);
    const QPalette& palette() const { return palette_; }

    static QPalette lightPalette();
    static QPalette darkPalette();

    ai::Err IsDark(bool* dark) override;
    ai::Err GetUIThemeColor(int32_t interfaceType, int32_t kind, ai::ThemeColour* colour) override;

  private:
    Notifiers& notifiers_;
    bool dark_ = false;
    QPalette palette_;
};

} // namespace rvhost
