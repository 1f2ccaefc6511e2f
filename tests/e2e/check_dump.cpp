// Checks a JSON dump of the headless host against an expectation file: one check a line,
//   POINTER = JSON            the value equals JSON (numbers within 1e-6)
//   POINTER != JSON           the value differs from JSON
//   POINTER ~ NUMBER TOL      the value is a number within TOL of NUMBER
//   POINTER length N          the value is an array (or object, or string) of N entries
//   POINTER contains JSON     an array holding an element equal to JSON, or a string holding
//                             the string JSON
//   POINTER exists | absent   the pointer names a value or nothing
//   POINTER same FILE.json    the value equals the one at the same pointer of another dump
//   dump FILE.json            the lines below check that dump instead
// POINTER is a JSON pointer ("/document/layers/0/title"; ~1 for '/', ~0 for '~'), written in
// double quotes when it holds spaces. `#` starts a comment line. Paths are relative to the
// expectation file. Usage: check_dump EXPECT DUMP; exits 1 when a check fails.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

namespace {

// Failures go to stderr in the terminal's encoding, which leaves stdout to the final tally.
void say(const QString& line) {
    std::fprintf(stderr, "%s\n", line.toLocal8Bit().constData());
}

// Returns nothing and fills error when the file can't be opened or parsed; on success error is
// left as it was.
std::optional<QJsonValue> readJsonFile(const QString& path, QString* error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return std::nullopt;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parseError);
    if (doc.isNull()) {
        *error = QStringLiteral("%1 is not JSON: %2").arg(path, parseError.errorString());
        return std::nullopt;
    }
    // A parsed document is either an object or an array, so these two cases are enough.
    return doc.isObject() ? QJsonValue(doc.object()) : QJsonValue(doc.array());
}

// Any JSON value, scalars included (a document must be an object or an array).
std::optional<QJsonValue> parseValue(const QString& text) {
    // Wrapping the text in brackets turns a scalar into a document: 12 is parsed as [12]. The size
    // test then refuses an empty text, which gives [], and "1, 2", which gives two elements.
    QJsonParseError error;
    const QJsonDocument doc =
        QJsonDocument::fromJson(QStringLiteral("[%1]").arg(text).toUtf8(), &error);
    if (doc.isNull() || doc.array().size() != 1)
        return std::nullopt;
    return doc.array().at(0);
}

// Follows the pointer one part at a time from the root. An empty pointer is the root itself;
// nothing is returned as soon as a part can't be followed, so a missing value stays distinct from
// a JSON null.
std::optional<QJsonValue> resolve(const QJsonValue& root, const QString& pointer) {
    if (pointer.isEmpty())
        return root;
    if (!pointer.startsWith(QLatin1Char('/')))
        return std::nullopt;
    QJsonValue value = root;
    for (QString part : pointer.mid(1).split(QLatin1Char('/'))) {
        // The order matters: "~01" must become "~1". Decoding ~0 first would make "~1" of it and
        // then wrongly "/".
        part.replace(QLatin1String("~1"), QLatin1String("/"))
            .replace(QLatin1String("~0"), QLatin1String("~"));
        // Objects are tried first, so a part such as "0" is a key in an object and an index only
        // in an array.
        if (value.isObject()) {
            const QJsonObject object = value.toObject();
            if (!object.contains(part))
                return std::nullopt;
            value = object.value(part);
            continue;
        }
        bool ok = false;
        const int index = part.toInt(&ok);
        // Scalars have no children, and an index must be a whole number within the array.
        if (!value.isArray() || !ok || index < 0 || index >= value.toArray().size())
            return std::nullopt;
        value = value.toArray().at(index);
    }
    return value;
}

// Compares two values in depth, with an absolute tolerance for numbers at every level: 1 and
// 1.0000005 are the same, 1 and "1" are not.
bool same(const QJsonValue& a, const QJsonValue& b) {
    if (a.isDouble() && b.isDouble())
        return std::fabs(a.toDouble() - b.toDouble()) <= 1e-6;
    if (a.type() != b.type())
        return false;
    if (a.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        if (x.size() != y.size())
            return false;
        for (qsizetype i = 0; i < x.size(); ++i) {
            if (!same(x.at(i), y.at(i)))
                return false;
        }
        return true;
    }
    if (a.isObject()) {
        const QJsonObject x = a.toObject(), y = b.toObject();
        // QJsonObject returns its keys sorted, so the order of members in the two files makes no
        // difference.
        if (x.keys() != y.keys())
            return false;
        for (const QString& key : x.keys()) {
            if (!same(x.value(key), y.value(key)))
                return false;
        }
        return true;
    }
    // Only strings, booleans and nulls are left here, and they must match exactly.
    return a == b;
}

QString show(const std::optional<QJsonValue>& v);

// The pointer of the first place where two values differ (below at), or nothing when they are
// the same.
std::optional<QString> firstDifference(const QJsonValue& a, const QJsonValue& b,
                                       const QString& at) {
    if (a.isArray() && b.isArray()) {
        const QJsonArray x = a.toArray(), y = b.toArray();
        // The common elements come before the sizes, so [1, 2] against [1, 3, 4] reports /1. When
        // they all agree, as in [1, 2] against [1, 2, 3], the place reported is /2, the first
        // index that only one side has.
        for (qsizetype i = 0; i < std::min(x.size(), y.size()); ++i) {
            if (auto d = firstDifference(x.at(i), y.at(i), at + QStringLiteral("/%1").arg(i)))
                return d;
        }
        if (x.size() != y.size())
            return at + QStringLiteral("/%1").arg(std::min(x.size(), y.size()));
        return std::nullopt;
    }
    if (a.isObject() && b.isObject()) {
        const QJsonObject x = a.toObject(), y = b.toObject();
        // Takes the keys of both sides, so a member missing from either is found, and sorts them
        // so that the first difference is the same on each run.
        QStringList keys = x.keys() + y.keys();
        keys.removeDuplicates();
        keys.sort();
        for (const QString& key : keys) {
            QString escaped = key;
            // The reverse of the decoding in resolve, so the result can be looked up again. The
            // tilde goes first, or the one in a fresh "~1" would be escaped too.
            escaped.replace(QLatin1String("~"), QLatin1String("~0"))
                .replace(QLatin1String("/"), QLatin1String("~1"));
            if (!x.contains(key) || !y.contains(key))
                return at + QLatin1Char('/') + escaped;
            if (auto d =
                    firstDifference(x.value(key), y.value(key), at + QLatin1Char('/') + escaped))
                return d;
        }
        return std::nullopt;
    }
    // Reached by scalars and by values of different kinds; the place is then this value itself.
    return same(a, b) ? std::nullopt : std::optional<QString>(at);
}

// Gives a value as compact JSON for a message. A missing value reads "nothing", while a JSON null
// reads "null".
QString show(const std::optional<QJsonValue>& v) {
    if (!v)
        return QStringLiteral("nothing");
    const QJsonDocument doc(QJsonArray{*v});
    QString text = QString::fromUtf8(doc.toJson(QJsonDocument::Compact));
    // Removes the brackets of the array that was needed to write a scalar as a document.
    text = text.mid(1, text.size() - 2);
    return text.size() > 300 ? text.left(300) + QStringLiteral("…") : text;
}

// Splits "POINTER OP REST": the pointer may be a JSON string.
bool splitLine(const QString& line, QString* pointer, QString* op, QString* rest) {
    QString tail;
    if (line.startsWith(QLatin1Char('"'))) {
        // Looks for the closing quote, stepping over each backslash together with the character
        // after it, so \" does not end the pointer. Without a closing quote the whole line is
        // taken and fails to parse.
        qsizetype end = 1;
        while (end < line.size() && line[end] != QLatin1Char('"'))
            end += line[end] == QLatin1Char('\\') ? 2 : 1;
        const auto parsed = parseValue(line.left(end + 1));
        if (!parsed || !parsed->isString())
            return false;
        *pointer = parsed->toString();
        tail = line.mid(end + 1).trimmed();
    } else {
        const qsizetype space = line.indexOf(QLatin1Char(' '));
        if (space < 0)
            return false;
        *pointer = line.left(space);
        tail = line.mid(space + 1).trimmed();
    }
    // What follows the operator is optional, since "exists" and "absent" take no operand.
    const qsizetype space = tail.indexOf(QLatin1Char(' '));
    *op = space < 0 ? tail : tail.left(space);
    *rest = space < 0 ? QString() : tail.mid(space + 1).trimmed();
    // Empty when a quoted pointer stands alone on its line.
    return !op->isEmpty();
}

// One line of the expectation file, split but not yet interpreted; base is the directory that a
// relative file name in rest starts from.
struct Check {
    QString pointer, op, rest;
    QDir base;
};

// An empty string when the check holds, else what went wrong.
QString evaluate(const Check& c, const QJsonValue& dump) {
    // A missing value is not an error yet: each operator below decides what it means.
    const auto actual = resolve(dump, c.pointer);
    if (c.op == QLatin1String("exists"))
        return actual ? QString() : QStringLiteral("expected a value, got nothing");
    if (c.op == QLatin1String("absent"))
        return actual ? QStringLiteral("expected nothing, got %1").arg(show(actual)) : QString();
    if (c.op == QLatin1String("same")) {
        QString error;
        const auto other = readJsonFile(c.base.absoluteFilePath(c.rest), &error);
        if (!other)
            return error;
        const auto expected = resolve(*other, c.pointer);
        // A pointer that names nothing in both dumps fails too, so a misspelt one can't pass as
        // equal.
        if (!actual || !expected)
            return QStringLiteral("%1 has %2, this dump %3")
                .arg(c.rest, show(expected), show(actual));
        const auto where = firstDifference(*expected, *actual, c.pointer);
        if (!where)
            return {};
        // The place found starts with the checked pointer, so it is resolved from both roots; a
        // member that one side lacks is shown as "nothing".
        return QStringLiteral("at %1, %2 has %3, this dump %4")
            .arg(*where, c.rest, show(resolve(*other, *where)), show(resolve(dump, *where)));
    }
    if (c.op == QLatin1String("~")) {
        const QStringList parts = c.rest.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok1 = false, ok2 = false;
        // QStringList::value gives an empty string beyond the end, so a missing operand fails the
        // conversion instead of reading out of range.
        const double want = parts.value(0).toDouble(&ok1), tol = parts.value(1).toDouble(&ok2);
        if (parts.size() != 2 || !ok1 || !ok2)
            return QStringLiteral("~ needs a number and a tolerance");
        // The bound is included: "~ 10 0.5" accepts 10.5 and refuses 10.6.
        if (actual && actual->isDouble() && std::fabs(actual->toDouble() - want) <= tol)
            return {};
        return QStringLiteral("expected %1 ± %2, got %3").arg(want).arg(tol).arg(show(actual));
    }
    if (c.op == QLatin1String("length")) {
        bool ok = false;
        const int want = c.rest.toInt(&ok);
        if (!ok)
            return QStringLiteral("length needs a whole number");
        // Stands for a missing value or a scalar, so "length 0" holds for an empty array but not
        // for a pointer that names nothing.
        int got = -1;
        if (actual && actual->isArray())
            got = int(actual->toArray().size());
        else if (actual && actual->isObject())
            got = int(actual->toObject().size());
        else if (actual && actual->isString())
            got = int(actual->toString().size());
        return got == want
                   ? QString()
                   : QStringLiteral("expected length %1, got %2").arg(want).arg(show(actual));
    }
    // The remaining operators take a JSON operand, so a malformed one is reported before the
    // operator itself is looked at.
    const auto expected = parseValue(c.rest);
    if (!expected)
        return QStringLiteral("\"%1\" is not a JSON value").arg(c.rest);
    if (c.op == QLatin1String("=")) {
        return actual && same(*actual, *expected)
                   ? QString()
                   : QStringLiteral("expected %1, got %2").arg(show(expected), show(actual));
    }
    // Also holds when the pointer names nothing; add an "exists" line where the value has to be
    // there.
    if (c.op == QLatin1String("!="))
        return actual && same(*actual, *expected)
                   ? QStringLiteral("expected anything but %1").arg(show(expected))
                   : QString();
    // A string is searched for a substring, an array for an element equal under same, number
    // tolerance included. Other kinds of value hold nothing.
    if (c.op == QLatin1String("contains")) {
        if (actual && actual->isString() && expected->isString() &&
            actual->toString().contains(expected->toString()))
            return {};
        if (actual && actual->isArray()) {
            for (const QJsonValue& element : actual->toArray()) {
                if (same(element, *expected))
                    return {};
            }
        }
        return QStringLiteral("expected something holding %1, got %2")
            .arg(show(expected), show(actual));
    }
    return QStringLiteral("unknown check \"%1\"").arg(c.op);
}

} // namespace

// Runs the checks in file order against the current dump and goes on after a failed one, so a
// single run reports them all. Exits 0 when none failed, 1 on a failed check or an unreadable
// dump, and 2 on wrong usage or an unreadable expectation file.
int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3) {
        say(QStringLiteral("usage: check_dump EXPECT DUMP"));
        return 2;
    }
    QString error;
    // Not const, because a "dump" line replaces it for the lines that follow.
    auto dump = readJsonFile(args[2], &error);
    if (!dump) {
        say(error);
        return 1;
    }
    QFile expect(args[1]);
    if (!expect.open(QIODevice::ReadOnly | QIODevice::Text)) {
        say(QStringLiteral("cannot read %1: %2").arg(args[1], expect.errorString()));
        return 2;
    }
    const QDir base = QFileInfo(args[1]).absoluteDir();
    const QStringList lines = QString::fromUtf8(expect.readAll()).split(QLatin1Char('\n'));
    int failures = 0, checks = 0;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        Check c{{}, {}, {}, base};
        QString why;
        // Can't be mistaken for a check on a pointer, which begins with a slash or a quote. A
        // switch of dump is not counted as a check.
        if (line.startsWith(QLatin1String("dump "))) {
            dump = readJsonFile(base.absoluteFilePath(line.mid(5).trimmed()), &error);
            if (dump)
                continue;
            say(QStringLiteral("%1:%2: %3").arg(args[1]).arg(i + 1).arg(error));
            // Stops at once: the lines below were written for the dump that could not be read, and
            // there is no longer one to check.
            return 1;
        }
        if (!splitLine(line, &c.pointer, &c.op, &c.rest))
            why = QStringLiteral("not a check: %1").arg(line);
        else
            why = evaluate(c, *dump);
        // A line that can't be split counts as a check and fails, so a typing error can't silently
        // drop a test.
        ++checks;
        if (why.isEmpty())
            continue;
        ++failures;
        say(QStringLiteral("%1:%2: %3: %4").arg(args[1]).arg(i + 1).arg(c.pointer, why));
    }
    std::printf("%d of %d checks passed\n", checks - failures, checks);
    return failures == 0 ? 0 : 1;
}
