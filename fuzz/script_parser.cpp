// The script reader on arbitrary text: whole scripts, single lines and modifier lists. A script
// either parses or names a line that exists.
#include <QString>

#include "script/script_parser.h"
#include "targets.h"

namespace rvfuzz {

int scriptParser(const uint8_t* data, size_t size) {
    const QString source =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const rvhost::ParsedScript script = rvhost::parseScript(source);
    if (script.error) {
        if (script.error->line < 1 || script.error->reason.isEmpty())
            fail("a script error without a line or a reason");
        const qsizetype lines =
            source.count(QLatin1Char('\n')) + source.count(QLatin1Char('\r')) + 1;
        if (script.error->line > lines)
            fail("a script error on a line past the end");
    }
    QString reason;
    const QString firstLine = source.section(QLatin1Char('\n'), 0, 0);
    rvhost::tokenizeScriptLine(firstLine, &reason);
    rvhost::parseModifiers(firstLine, &reason);
    return 0;
}

} // namespace rvfuzz
