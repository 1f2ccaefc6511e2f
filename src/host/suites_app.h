// Application suites: notifiers, preferences, interface theme, user alerts, plug-in options,
// and the host services the window-system layer routes through the host (clock, cursor, sounds,
// web addresses).
#pragma once

#include <string>
#include <vector>

#include "host/result.h"
#include "host/types.h"

class QImage;

namespace ai {

class NotifierSuite {
  public:
    static constexpr const char* kName = "AI Notifier Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~NotifierSuite() = default;
    virtual Err AddNotifier(PluginHandle plugin, const char* name, const char* type,
                            NotifierHandle* notifier) = 0;
    virtual Err SetNotifierActive(NotifierHandle notifier, bool active) = 0;
};

// Typed values under a section and a key. A missing key or a value of another type fails the
// read (kNotFoundErr, kWrongTypeErr) and leaves *value unchanged. A null or empty section
// addresses the host's own keys ("snapomatic/Color/red", "Grid/Color/Lite/r", ...).
class PreferenceSuite {
  public:
    static constexpr const char* kName = "AI Preference Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~PreferenceSuite() = default;
    virtual Err GetBooleanPreference(const char* section, const char* key, bool* value) = 0;
    virtual Err PutBooleanPreference(const char* section, const char* key, bool value) = 0;
    virtual Err GetIntegerPreference(const char* section, const char* key, int32_t* value) = 0;
    virtual Err PutIntegerPreference(const char* section, const char* key, int32_t value) = 0;
    virtual Err GetRealPreference(const char* section, const char* key, Real* value) = 0;
    virtual Err PutRealPreference(const char* section, const char* key, Real value) = 0;
    // Byte strings, kept byte for byte.
    virtual Err GetStringPreference(const char* section, const char* key, std::string* value) = 0;
    virtual Err PutStringPreference(const char* section, const char* key,
                                    const std::string& value) = 0;
    virtual Err RemovePreference(const char* section, const char* key) = 0;
};

// Theme colour kinds of the interface.
enum ThemeColourKind : int32_t {
    kThemePanelBackground = 0,
    kThemePanelText = 1,
    kThemeEditFieldText = 3,
    kThemeEditFieldBackground = 4,
};
constexpr int32_t kThemePanelInterface = 1;

struct ThemeColour {
    float alpha = 1, red = 0, green = 0, blue = 0;
};

// The objects the user selected (each the outermost art below its layer's art group), and the
// view brought to art.
class SelectionSuite {
  public:
    static constexpr const char* kName = "AI Selection Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~SelectionSuite() = default;
    virtual Err GetSelectedArt(std::vector<ArtHandle>* art) = 0;
    // Selects exactly these objects (art that is not an object selects the object holding it).
    virtual Err SetSelectedArt(const std::vector<ArtHandle>& art) = 0;
    // Scrolls the view so that the art's centre is in the middle of it.
    virtual Err ShowArt(ArtHandle art) = 0;
};

class UIThemeSuite {
  public:
    static constexpr const char* kName = "AI User Interface Theme Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~UIThemeSuite() = default;
    virtual Err IsDark(bool* dark) = 0;
    virtual Err GetUIThemeColor(int32_t interfaceType, int32_t kind, ThemeColour* colour) = 0;
};

class UserSuite {
  public:
    static constexpr const char* kName = "AI User Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~UserSuite() = default;
    // A modal alert (UTF-8; "\r" breaks lines). Always recorded; shown when a window exists.
    virtual Err MessageAlert(const std::string& text) = 0;
};

class PluginSuite {
  public:
    static constexpr const char* kName = "AI Plugin Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~PluginSuite() = default;
    virtual Err GetPluginOptions(PluginHandle plugin, int32_t* options) = 0;
    virtual Err SetPluginOptions(PluginHandle plugin, int32_t options) = 0;
    virtual Err SetPluginName(PluginHandle plugin, const char* name) = 0;
    virtual Err GetPluginName(PluginHandle plugin, std::string* name) = 0;
    // Keeps the module loaded even when the host would unload idle plug-ins.
    virtual Err LockPlugin(PluginHandle plugin) = 0;
};

// What the window-system layer asks of the host: the clock the plug-in reads (scripts advance
// it), the cursor over the canvas, sounds, web addresses. Everything is recorded for the dumps.
class HostServicesSuite {
  public:
    static constexpr const char* kName = "Rovavu Host Services Suite";
    static constexpr int32_t kVersion = 1;
    virtual ~HostServicesSuite() = default;
    // Seconds since the host's reference date.
    virtual Real Now() = 0;
    // The cursor shown over the canvas while the current tool is active: a name for the dumps
    // and a 16 x 16 image with its hot spot (a null image: the arrow).
    virtual Err SetCursor(const char* name, const QImage* image, int32_t hotX, int32_t hotY) = 0;
    // Records a played sound file (the window-system layer plays it).
    virtual Err NoteSoundPlayed(const std::string& file) = 0;
    // Opens a web address in the default browser (recorded; not opened when headless).
    virtual Err OpenURL(const std::string& url) = 0;
    // True when the host runs without a window (scripts, tests).
    virtual bool IsHeadless() = 0;
};

} // namespace ai
