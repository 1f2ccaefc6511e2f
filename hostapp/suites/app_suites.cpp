/*
 * Answers plug-ins' requests for time, cursor, sounds, web addresses, alerts and interface
 * colours, recording what was asked where the dumps need it. Whether a window is set decides if an
 * address or alert also reaches the desktop; without one it is only recorded. Setters for the
 * host's own state return early when nothing changes, and otherwise store the new state before
 * telling observers or plug-ins, so that a listener asking back gets the new value.
 */
#include "suites/app_suites.h"

#include <cmath>

#include <QApplication>
#include <QDateTime>
#include <QDesktopServices>
#include <QMessageBox>
#include <QUrl>

namespace rvhost {

void CursorSnap::setSmartGuides(bool on) {
    if (on_ == on)
        return;
    on_ = on;
    changed.notify();
}

bool CursorSnap::UseSmartGuides(ai::ViewHandle) {
    return on_;
}

namespace {
// 2001-01-01 00:00 UTC in seconds since 1970.
constexpr double kReferenceDate = 978307200.0;
} // namespace

// The offset counts in both modes. On the system clock, 978307260 seconds since 1970 with no
// offset gives 60.0; dividing by 1000.0 keeps the milliseconds.
double HostClock::now() const {
    if (manual_)
        return manualNow_ + offset_;
    return QDateTime::currentMSecsSinceEpoch() / 1000.0 - kReferenceDate + offset_;
}

// Zero, negative, infinite and NaN amounts are ignored, so a script cannot move the clock
// backwards here.
void HostClock::advance(double seconds) {
    if (std::isfinite(seconds) && seconds > 0)
        offset_ += seconds;
}

// Drops earlier advances: makeManual(100) followed by advance(2.5) reads 102.5, whatever was added
// before.
void HostClock::makeManual(double start) {
    manual_ = true;
    manualNow_ = start;
    offset_ = 0;
}

HostServices::HostServices(HostWindow& window) : window_(window) {}

void HostServices::resetCursor() {
    // Already the arrow, so the observers are not disturbed.
    if (cursor_.name.empty() && cursor_.image.isNull())
        return;
    cursor_ = CursorState{};
    cursorChanged.notify();
}

ai::Real HostServices::Now() {
    return clock_.now();
}

ai::Err HostServices::SetCursor(const char* name, const QImage* image, int32_t hotX, int32_t hotY) {
    return guarded([&] {
        // Built aside and moved in only after the check, so a refused call leaves the current
        // cursor as it was. Neither name nor image means the arrow.
        CursorState next;
        next.name = name != nullptr ? name : "";
        if (image != nullptr)
            next.image = *image;
        next.hotX = hotX;
        next.hotY = hotY;
        // The hot spot must lie inside the image: for one 16 pixels wide, hotX runs from 0 to 15.
        // For a cursor without an image it is not checked.
        if (!next.image.isNull() &&
            (hotX < 0 || hotY < 0 || hotX >= next.image.width() || hotY >= next.image.height()))
            return ai::kBadParameterErr;
        cursor_ = std::move(next);
        cursorChanged.notify();
        return ai::kNoErr;
    });
}

ai::Err HostServices::NoteSoundPlayed(const std::string& file) {
    return guarded([&] {
        sounds_.push_back(file);
        return ai::kNoErr;
    });
}

ai::Err HostServices::OpenURL(const std::string& url) {
    return guarded([&] {
        const QUrl parsed(QString::fromStdString(url), QUrl::StrictMode);
        // An address without a scheme is refused and not recorded, even if it parses.
        if (!parsed.isValid() || parsed.scheme().isEmpty())
            return ai::kBadParameterErr;
        urls_.push_back(url);
        if (!window_.headless())
            QDesktopServices::openUrl(parsed);
        return ai::kNoErr;
    });
}

bool HostServices::IsHeadless() {
    // The window is held by a QPointer, so this turns true again once the widget is destroyed.
    return window_.headless();
}

UserAlerts::UserAlerts(HostWindow& window) : window_(window) {}

ai::Err UserAlerts::MessageAlert(const std::string& text) {
    return guarded([&] {
        alerts_.push_back(text);
        // Without a window nobody could dismiss the box, so the call returns once the text is
        // recorded.
        if (window_.headless())
            return ai::kNoErr;
        // Only the shown copy has its carriage returns turned into line feeds; the recorded text
        // keeps them.
        QString shown = QString::fromStdString(text);
        shown.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        QMessageBox::warning(window_.window(), QStringLiteral("Rovavu"), shown);
        return ai::kNoErr;
    });
}

Theme::Theme(Notifiers& notifiers) : notifiers_(notifiers) {
    // The interface starts as the desktop's palette; switching uses the host's own two.
    palette_ = QApplication::palette();
    // Judged by the window colour's lightness, from 0 to 255. The host's own palettes fall clearly
    // on either side: 0x32 is 50, 0xEF is 239.
    dark_ = palette_.color(QPalette::Window).lightness() < 128;
}

QPalette Theme::lightPalette() {
    // Qt derives the remaining roles from this one colour; the lines below replace those that need
    // a set value.
    QPalette p(QColor(0xEF, 0xEF, 0xEF));
    p.setColor(QPalette::WindowText, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::Text, Qt::black);
    return p;
}

QPalette Theme::darkPalette() {
    QPalette p(QColor(0x32, 0x32, 0x32));
    p.setColor(QPalette::WindowText, QColor(0xE6, 0xE6, 0xE6));
    p.setColor(QPalette::Base, QColor(0x1E, 0x1E, 0x1E));
    p.setColor(QPalette::Text, QColor(0xF0, 0xF0, 0xF0));
    p.setColor(QPalette::ButtonText, QColor(0xE6, 0xE6, 0xE6));
    return p;
}

void Theme::setDark(bool dark) {
    // Asking for the brightness already in force also keeps the desktop's own palette from
    // startup.
    if (dark_ == dark)
        return;
    dark_ = dark;
    palette_ = dark ? darkPalette() : lightPalette();
    QApplication::setPalette(palette_);
    notifiers_.broadcast(ai::kAIUIBrightnessChangedNotifier);
}

ai::Err Theme::IsDark(bool* dark) {
    if (dark == nullptr)
        return ai::kBadParameterErr;
    *dark = dark_;
    return ai::kNoErr;
}

ai::Err Theme::GetUIThemeColor(int32_t interfaceType, int32_t kind, ai::ThemeColour* colour) {
    if (colour == nullptr || interfaceType != ai::kThemePanelInterface)
        return ai::kBadParameterErr;
    QPalette::ColorRole role;
    switch (kind) {
    case ai::kThemePanelBackground:
        role = QPalette::Window;
        break;
    case ai::kThemePanelText:
        role = QPalette::WindowText;
        break;
    case ai::kThemeEditFieldText:
        role = QPalette::Text;
        break;
    case ai::kThemeEditFieldBackground:
        role = QPalette::Base;
        break;
    default:
        return ai::kBadParameterErr;
    }
    // Components run from 0 to 1 with alpha first: the dark panel background, 0x32 in each
    // channel, gives about {1, 0.196, 0.196, 0.196}.
    const QColor c = palette_.color(role);
    *colour = {static_cast<float>(c.alphaF()), static_cast<float>(c.redF()),
               static_cast<float>(c.greenF()), static_cast<float>(c.blueF())};
    return ai::kNoErr;
}

} // namespace rvhost
