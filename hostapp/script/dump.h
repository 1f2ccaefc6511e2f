// The JSON dumps of the headless host: the document, the preferences, what the host recorded
// and the interface, in the structure the end-to-end tests read. Coordinates are document
// points with y upwards; window frames are screen coordinates with y upwards.
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QString>
#include <cstdint>
#include <string>
#include <vector>

#include "host/types.h"
#include "suites/host.h"
#include "suites/preferences.h"

class QWidget;

namespace rvhost {

class Document;

// {"layers": [{"title", "locked", "visible", "current", "art": [ART...]}], "page": [w, h]}
QJsonObject dumpDocument(const Document& doc);
// One art object and everything inside it.
QJsonObject dumpArt(const Document& doc, ai::ArtHandle art);
QJsonValue dumpColour(const ai::Colour& colour);
// What one kind of art dumps: its "type" name and what it adds to the art's object (a new kind
// adds its row with registerArtDumper).
struct ArtDumper {
    const char* name = "";
    void (*add)(const Document& doc, ai::ArtHandle art, QJsonObject& out) = nullptr;
};
void registerArtDumper(ai::ArtType type, const ArtDumper& dumper);

// {SECTION: {KEY: {"type", "value"}}}; the host's own keys are under the section "".
QJsonObject dumpPreferences(const PreferenceSections& sections);

// {"alerts", "sounds", "urls", "cursor", "info": {"x", "y", "text"}, "tool", "annotations",
// "stderr"}: what the host recorded while it ran.
QJsonObject dumpHost(const HostRecording& record);

struct FlyoutDumpItem {
    uint32_t n = 0;
    std::string text;
    bool enabled = true;
    bool separator = false;
};

// The plug-in's panel as the host sees it.
struct PanelDumpInfo {
    bool exists = false;
    bool shown = false;
    int32_t width = 0, height = 0;
    std::vector<FlyoutDumpItem> flyout;
    QWidget* view = nullptr; // the host's panel widget; its named children are controls
};

// {"panel", "focus", "windows", "controls"}: the panel, the focused widget's object name, every
// top-level window with an object name, and every named widget inside the panel and those
// windows.
QJsonObject dumpUi(const PanelDumpInfo& panel);

// A window's frame [x, y, w, h] in screen coordinates with y upwards (from the bottom of the
// primary screen).
QJsonArray windowFrameUp(const QWidget* window);

// Writes {"document", "preferences", "host", "ui"} atomically; false with *error set on failure.
bool writeDump(const QString& file, const QJsonObject& dump, QString* error);

} // namespace rvhost
