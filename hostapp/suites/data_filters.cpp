/*
 * Opens a plug-in's Qt resource as a read-only file and lets the caller read it in pieces through
 * a handle. NewResourceDataFilter builds the path with resourcePath and puts the open file in
 * table_; ReadDataFilter continues from the file's current position; UnlinkDataFilter removes the
 * entry.
 */
#include "suites/data_filters.h"

#include <limits>

namespace rvhost {

QString resourcePath(const std::string& pluginName, int32_t type, int32_t number,
                     const char* name) {
    QString typeText;
    // Takes the highest byte first: type 0x41424344 gives "ABCD".
    for (int shift = 24; shift >= 0; shift -= 8) {
        const char c = static_cast<char>((static_cast<uint32_t>(type) >> shift) & 0xFF);
        // Bytes from 0x80 up are refused whether char is signed or not: as signed values they are
        // negative and fail the first test.
        if (c <= 0x20 || c > 0x7E || c == '/')
            return {};
        typeText += QLatin1Char(c);
    }
    const QString leaf =
        name != nullptr && *name != '\0' ? QString::fromUtf8(name) : QString::number(number);
    return QStringLiteral(":/%1/%2/%3").arg(QString::fromStdString(pluginName), typeText, leaf);
}

DataFilters::DataFilters(Plugins& plugins) : plugins_(plugins) {}

ai::Err DataFilters::NewResourceDataFilter(ai::PluginHandle plugin, int32_t type, int32_t number,
                                           const char* name, ai::DataFilterHandle* filter) {
    return guarded([&] {
        const PluginRecord* rec = plugins_.find(plugin);
        if (rec == nullptr)
            return ai::kBadHandleErr;
        if (filter == nullptr)
            return ai::kBadParameterErr;
        const QString path = resourcePath(rec->name, type, number, name);
        // A slash in name would add a folder level to the path, so it is refused before anything
        // is opened.
        if (path.isEmpty() ||
            (name != nullptr && std::string_view(name).find('/') != std::string_view::npos))
            return ai::kBadParameterErr;
        auto file = std::make_unique<QFile>(path);
        if (!file->open(QIODevice::ReadOnly))
            return ai::kNotFoundErr;
        *filter = table_.add(std::move(file));
        return ai::kNoErr;
    });
}

ai::Err DataFilters::ReadDataFilter(ai::DataFilterHandle filter, char* buffer, size_t* count) {
    QFile* file = table_.find(filter);
    if (file == nullptr)
        return ai::kBadHandleErr;
    if (count == nullptr || (buffer == nullptr && *count > 0))
        return ai::kBadParameterErr;
    // count holds the buffer size on entry and the bytes read on return. A request for 3000000000
    // bytes is cut to 2147483647, so callers must go by the returned count. At the end of the file
    // the count is 0 with kNoErr.
    const auto wanted =
        static_cast<qint64>(std::min<size_t>(*count, std::numeric_limits<qint32>::max()));
    const qint64 got = file->read(buffer, wanted);
    if (got < 0) {
        *count = 0;
        return ai::kIOErr;
    }
    *count = static_cast<size_t>(got);
    return ai::kNoErr;
}

ai::Err DataFilters::UnlinkDataFilter(ai::DataFilterHandle filter) {
    return table_.remove(filter) ? ai::kNoErr : ai::kBadHandleErr;
}

} // namespace rvhost
