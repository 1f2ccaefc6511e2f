/*
 * Holds typed preferences in memory and mirrors them to a JSON file. open() resets the store and
 * fills it through read(), parse() and valueFromJson(); the getters go through get() and lookup(),
 * which can fall back to the host defaults. The setters go through put(), and a real change or a
 * removal calls save(), which writes at once or leaves it to the outermost Batch, and then
 * notifies the observers. When the file may not be replaced, writable_ is false and changes stay
 * in memory until another open().
 */
#include "suites/preferences.h"

#include <cmath>
#include <limits>
#include <optional>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QStandardPaths>

#include "io/file_kind.h"
#include "io/save_file.h"

namespace rvhost {

namespace {

constexpr const char* kFormat = "rovavu-preferences";
// parse() demands an exact match, so raising this makes files already written count as unreadable
// and be moved aside.
constexpr int kVersion = 1;
constexpr qint64 kMaxFileSize = 16 * 1024 * 1024;

bool isUtf8(const std::string& bytes) {
    // Decodes and encodes again: a malformed byte such as FF comes back as the replacement
    // character EF BF BD, so the result differs from the input.
    const QByteArray raw = QByteArray::fromStdString(bytes);
    return QString::fromUtf8(raw).toUtf8() == raw;
}

// JSON has no NaN or infinities, so these become words that realFromJson() reads back.
QJsonValue realToJson(double value) {
    if (std::isnan(value))
        return QStringLiteral("nan");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("inf") : QStringLiteral("-inf");
    return value;
}

std::optional<double> realFromJson(const QJsonValue& v) {
    if (v.isDouble())
        return v.toDouble();
    const QString s = v.toString();
    if (s == QLatin1String("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    if (s == QLatin1String("inf"))
        return std::numeric_limits<double>::infinity();
    if (s == QLatin1String("-inf"))
        return -std::numeric_limits<double>::infinity();
    return std::nullopt;
}

} // namespace

QJsonObject preferenceToJson(const PreferenceValue& value) {
    QJsonObject o;
    o.insert("type", QString::fromLatin1(preferenceTypeName(value)));
    if (const auto* b = std::get_if<bool>(&value)) {
        o.insert("value", *b);
    } else if (const auto* i = std::get_if<int32_t>(&value)) {
        o.insert("value", *i);
    } else if (const auto* r = std::get_if<double>(&value)) {
        o.insert("value", realToJson(*r));
    } else {
        const auto& s = std::get<std::string>(value);
        // Text stays readable in the file; other bytes would be altered by the conversion to
        // QString, so a lone byte FF is stored as base64 "/w==".
        if (isUtf8(s))
            o.insert("value", QString::fromStdString(s));
        else
            o.insert("base64", QString::fromLatin1(QByteArray::fromStdString(s).toBase64()));
    }
    return o;
}

namespace {

// The type tag and the JSON type must agree: "bool" with a number, or an unknown tag, yields
// nullopt, and parse() then refuses the whole file.
std::optional<PreferenceValue> valueFromJson(const QJsonValue& entry) {
    if (!entry.isObject())
        return std::nullopt;
    const QJsonObject o = entry.toObject();
    const QString type = o.value("type").toString();
    const QJsonValue v = o.value("value");
    if (type == QLatin1String("bool") && v.isBool())
        return PreferenceValue{v.toBool()};
    if (type == QLatin1String("int") && v.isDouble()) {
        const double d = v.toDouble();
        // JSON numbers arrive as doubles. 7 passes, 2.5 is not whole and 2147483648 is one above
        // the int32 maximum; the check precedes the cast, which is undefined out of range.
        if (d != std::floor(d) || d < std::numeric_limits<int32_t>::min() ||
            d > std::numeric_limits<int32_t>::max())
            return std::nullopt;
        return PreferenceValue{static_cast<int32_t>(d)};
    }
    if (type == QLatin1String("real")) {
        if (auto r = realFromJson(v))
            return PreferenceValue{*r};
        return std::nullopt;
    }
    if (type == QLatin1String("string")) {
        if (v.isString())
            return PreferenceValue{v.toString().toStdString()};
        const QJsonValue b64 = o.value("base64");
        if (!b64.isString())
            return std::nullopt;
        // Without this option QByteArray skips illegal characters and would return damaged bytes
        // as if they were good.
        auto decoded = QByteArray::fromBase64Encoding(b64.toString().toLatin1(),
                                                      QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return std::nullopt;
        return PreferenceValue{decoded.decoded.toStdString()};
    }
    return std::nullopt;
}

// The sections of a file's contents, or the reason they cannot be read.
std::optional<PreferenceSections> parse(const QByteArray& bytes, QString* reason) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError) {
        *reason = QStringLiteral("%1 at offset %2").arg(error.errorString()).arg(error.offset);
        return std::nullopt;
    }
    // An array at the top gives an empty object here, hence the isObject() test; a missing or
    // non-integer version becomes -1 and fails the comparison.
    const QJsonObject root = doc.object();
    if (!doc.isObject() || root.value("format").toString() != QLatin1String(kFormat) ||
        root.value("version").toInt(-1) != kVersion || !root.value("sections").isObject()) {
        *reason = QStringLiteral("not a preference file of this version");
        return std::nullopt;
    }
    PreferenceSections sections;
    const QJsonObject all = root.value("sections").toObject();
    for (auto s = all.begin(); s != all.end(); ++s) {
        if (!s.value().isObject()) {
            *reason = QStringLiteral("section \"%1\" is not an object").arg(s.key());
            return std::nullopt;
        }
        PreferenceSection& section = sections[s.key().toStdString()];
        const QJsonObject keys = s.value().toObject();
        for (auto k = keys.begin(); k != keys.end(); ++k) {
            auto value = valueFromJson(k.value());
            if (!value) {
                *reason =
                    QStringLiteral("bad value for \"%1\" in section \"%2\"").arg(k.key(), s.key());
                return std::nullopt;
            }
            section[k.key().toStdString()] = std::move(*value);
        }
    }
    return sections;
}

QByteArray serialise(const PreferenceSections& sections) {
    QJsonObject all;
    for (const auto& [name, section] : sections) {
        QJsonObject keys;
        for (const auto& [key, value] : section)
            keys.insert(QString::fromStdString(key), preferenceToJson(value));
        all.insert(QString::fromStdString(name), keys);
    }
    QJsonObject root;
    root.insert("format", QString::fromLatin1(kFormat));
    root.insert("version", kVersion);
    root.insert("sections", all);
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The first of FILE.corrupt, FILE.corrupt.1, ... that does not exist.
QString asideName(const QString& file) {
    QString name = file + QStringLiteral(".corrupt");
    // Earlier copies are kept: with FILE.corrupt and FILE.corrupt.1 present, the result is
    // FILE.corrupt.2.
    for (int n = 1; QFileInfo::exists(name); ++n)
        name = file + QStringLiteral(".corrupt.%1").arg(n);
    return name;
}

// Section and key names are UTF-8 text, as the file keeps them; a key is never empty.
bool validNames(const char* section, const char* key) {
    // The null tests come first because isUtf8() builds a std::string from the pointer. A null
    // section is allowed; callers treat it as the empty one.
    return key != nullptr && *key != '\0' && isUtf8(key) && (section == nullptr || isUtf8(section));
}

} // namespace

const char* preferenceTypeName(const PreferenceValue& value) {
    // Indexed by the variant's alternative, so the order must follow PreferenceValue. The words
    // are also the tags in the file that valueFromJson() compares with.
    static constexpr const char* names[] = {"bool", "int", "real", "string"};
    return names[value.index()];
}

Preferences::Preferences(HostLog& log) : log_(log) {}

QString Preferences::defaultFile() {
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/rovavu/preferences.json");
}

// Notifies once after read() has finished, also when the file was missing or refused, since the
// old contents are gone in any case.
void Preferences::open(const QString& file) {
    read(file);
    changed.notify();
}

void Preferences::read(const QString& file) {
    file_ = file;
    sections_.clear();
    writable_ = true;
    writeFailed_ = false;
    unsaved_ = false;
    QFileInfo info(file);
    // writable_ is already true, so the first change creates the file.
    if (!info.exists())
        return;
    if (const QString refusal = fileRefusal(file, FileUse::Read); !refusal.isEmpty()) {
        // Never moved aside nor replaced: it may be a device or a pipe of the system.
        writable_ = false;
        log_.line(QStringLiteral("rovavu: preference file %1 is not used (%2); preferences will "
                                 "not be saved this session")
                      .arg(file, refusal)
                      .toStdString());
        return;
    }
    // Temporary files of writers that were killed while writing.
    removeStrayTemporaries(file);
    QFile in(file);
    // Checked before reading so that a huge file is not pulled into memory; exactly 16777216 bytes
    // is still accepted.
    if (info.size() > kMaxFileSize) {
        moveAside(QStringLiteral("larger than %1 bytes").arg(kMaxFileSize));
        return;
    }
    if (!in.open(QIODevice::ReadOnly)) {
        moveAside(in.errorString());
        return;
    }
    QString reason;
    auto parsed = parse(in.readAll(), &reason);
    // Closed before moveAside(), because some systems refuse to rename an open file.
    in.close();
    if (!parsed) {
        moveAside(reason);
        return;
    }
    sections_ = std::move(*parsed);
}

void Preferences::moveAside(const QString& reason) {
    const QString aside = asideName(file_);
    // After a successful rename writable_ stays true and file_ is unchanged, so the next save
    // writes a fresh file at the old path.
    if (QFile::rename(file_, aside)) {
        log_.line(QStringLiteral("rovavu: preference file %1 is unreadable (%2); kept as %3, "
                                 "starting with empty preferences")
                      .arg(file_, reason, aside)
                      .toStdString());
        return;
    }
    // The file stays where it is and is never overwritten, so nothing in it is lost.
    writable_ = false;
    log_.line(QStringLiteral("rovavu: preference file %1 is unreadable (%2) and could not be "
                             "moved aside; preferences will not be saved this session")
                  .arg(file_, reason)
                  .toStdString());
}

void Preferences::save() {
    if (batchDepth_ > 0) {
        unsaved_ = true;
        return;
    }
    write();
}

Preferences::Batch::~Batch() {
    // With two nested batches the inner one lowers the depth to 1 and leaves unsaved_ set; the
    // outer one reaches 0 and writes once. If nothing changed, nothing is written.
    if (--prefs_.batchDepth_ > 0 || !prefs_.unsaved_)
        return;
    prefs_.unsaved_ = false;
    prefs_.write();
}

void Preferences::write() {
    if (file_.isEmpty() || !writable_)
        return;
    QDir().mkpath(QFileInfo(file_).absolutePath());
    const IoResult r = writeWholeFile(file_, serialise(sections_), QString());
    if (r.ok()) {
        writeFailed_ = false;
        return;
    }
    // One log line per run of failures. Later changes still try again, and since the whole store
    // is written, a success includes the earlier ones.
    if (writeFailed_)
        return;
    writeFailed_ = true;
    log_.line(QStringLiteral("rovavu: cannot write preference file %1 (%2); changes are kept "
                             "in memory")
                  .arg(file_, r.message)
                  .toStdString());
}

void Preferences::setHostDefault(const std::string& key, const PreferenceValue& value) {
    hostDefaults_[key] = value;
}

const PreferenceValue* Preferences::lookup(const std::string& section,
                                           const std::string& key) const {
    // A stored value hides the host default, which exists for the empty section alone. The pointer
    // refers into the maps and must be used before they change.
    if (auto s = sections_.find(section); s != sections_.end()) {
        if (auto k = s->second.find(key); k != s->second.end())
            return &k->second;
    }
    if (section.empty()) {
        if (auto k = hostDefaults_.find(key); k != hostDefaults_.end())
            return &k->second;
    }
    return nullptr;
}

template <typename T> ai::Err Preferences::get(const char* section, const char* key, T* value) {
    return guarded([&] {
        if (value == nullptr || !validNames(section, key))
            return ai::kBadParameterErr;
        const PreferenceValue* stored = lookup(section ? section : "", key);
        if (stored == nullptr)
            return ai::kNotFoundErr;
        // No conversion between types: an int32 key read as a real gives kWrongTypeErr, and *value
        // is left untouched.
        const T* typed = std::get_if<T>(stored);
        if (typed == nullptr)
            return ai::kWrongTypeErr;
        *value = *typed;
        return ai::kNoErr;
    });
}

ai::Err Preferences::put(const char* section, const char* key, PreferenceValue value) {
    return guarded([&] {
        if (!validNames(section, key))
            return ai::kBadParameterErr;
        PreferenceSection& stored = sections_[section ? section : ""];
        auto it = stored.find(key);
        // Variant equality covers the type too, so real 1.0 over int 1 is a change. NaN differs
        // from itself and is therefore stored and announced again each time.
        if (it != stored.end() && it->second == value)
            return ai::kNoErr;
        stored[key] = std::move(value);
        // The result does not report a failed write: the value is kept in memory and write() logs
        // the problem.
        save();
        changed.notify();
        return ai::kNoErr;
    });
}

ai::Err Preferences::GetBooleanPreference(const char* section, const char* key, bool* value) {
    return get(section, key, value);
}
ai::Err Preferences::PutBooleanPreference(const char* section, const char* key, bool value) {
    return put(section, key, value);
}
ai::Err Preferences::GetIntegerPreference(const char* section, const char* key, int32_t* value) {
    return get(section, key, value);
}
ai::Err Preferences::PutIntegerPreference(const char* section, const char* key, int32_t value) {
    return put(section, key, value);
}
ai::Err Preferences::GetRealPreference(const char* section, const char* key, ai::Real* value) {
    return get(section, key, value);
}
ai::Err Preferences::PutRealPreference(const char* section, const char* key, ai::Real value) {
    return put(section, key, value);
}
ai::Err Preferences::GetStringPreference(const char* section, const char* key, std::string* value) {
    return get(section, key, value);
}
ai::Err Preferences::PutStringPreference(const char* section, const char* key,
                                         const std::string& value) {
    return put(section, key, value);
}

ai::Err Preferences::RemovePreference(const char* section, const char* key) {
    return guarded([&] {
        if (!validNames(section, key))
            return ai::kBadParameterErr;
        auto s = sections_.find(section ? section : "");
        // A key known through a host default alone is not found here; removing a stored one lets
        // the default show again.
        if (s == sections_.end() || s->second.erase(key) == 0)
            return ai::kNotFoundErr;
        if (s->second.empty())
            sections_.erase(s);
        save();
        changed.notify();
        return ai::kNoErr;
    });
}

} // namespace rvhost
