/*
 * Resolves a link's address to a path on this machine and reads the file found there. The scheme
 * decides the way: a file: address goes through QUrl, any other scheme is refused, and an address
 * without one is decoded by pathOfLink and, if relative, joined to the document's folder.
 * readLinkedFile builds on linkedPath and returns its failures unchanged. Every failure is a
 * LinkedFile with a problem and its text, without bytes.
 */
#include "linked_file.h"

#include <QDir>
#include <QFile>
#include <QUrl>
#include <cctype>

#include "io/file_kind.h"

namespace rvhost::svg {

namespace {

LinkedFile failed(LinkedFile::Problem problem, const QString& why, const QString& path = {}) {
    LinkedFile f;
    f.problem = problem;
    f.why = why;
    f.path = path;
    return f;
}

LinkedFile named(const QString& path) {
    LinkedFile f;
    f.path = path;
    return f;
}

} // namespace

std::string schemeOf(const std::string& href) {
    // The casts matter: std::isalpha and its kin are undefined for negative values, which UTF-8
    // bytes can be as plain char.
    if (href.empty() || !std::isalpha(static_cast<unsigned char>(href[0])))
        return {};
    for (size_t i = 1; i < href.size(); ++i) {
        const auto c = static_cast<unsigned char>(href[i]);
        if (c == ':') {
            std::string scheme = href.substr(0, i);
            for (char& s : scheme)
                s = char(std::tolower(static_cast<unsigned char>(s)));
            return scheme;
        }
        if (!std::isalnum(c) && c != '+' && c != '-' && c != '.')
            return {};
    }
    return {};
}

QString pathOfLink(const std::string& href) {
    const QString text = QString::fromStdString(href);
    // Cut before decoding, so an escaped # stays in the name: "a%23b.png?x#y" gives "a#b.png".
    const QString path = text.section(QLatin1Char('#'), 0, 0).section(QLatin1Char('?'), 0, 0);
    return QUrl::fromPercentEncoding(path.toUtf8());
}

LinkedFile linkedPath(const std::string& href, const QString& folder) {
    using P = LinkedFile::Problem;
    const std::string scheme = schemeOf(href);
    if (scheme == "file") {
        const QUrl url(QString::fromStdString(href));
        const QString host = url.host();
        if (!url.isValid())
            return failed(P::Missing, QStringLiteral("the file: address is not valid"));
        if (!host.isEmpty() && host != QLatin1String("localhost"))
            return failed(P::Refused, QStringLiteral("the file: address names another machine"));
        return named(QDir::cleanPath(url.path()));
    }
    if (!scheme.empty())
        return failed(
            P::Refused,
            QStringLiteral("%1: addresses are not fetched").arg(QString::fromStdString(scheme)));
    const QString path = pathOfLink(href);
    if (QDir::isAbsolutePath(path))
        return named(QDir::cleanPath(path));
    // QDir takes an empty path for the current directory, so the link would otherwise depend on
    // where the program runs.
    if (folder.isEmpty())
        return failed(P::Missing, QStringLiteral("a relative link in a document without a folder"));
    // "../img/a.png" in "/art/doc" gives "/art/img/a.png".
    return named(QDir::cleanPath(QDir(folder).absoluteFilePath(path)));
}

LinkedFile readLinkedFile(const std::string& href, const QString& folder, qint64 maxBytes) {
    using P = LinkedFile::Problem;
    LinkedFile f = linkedPath(href, folder);
    if (f.problem != P::None)
        return f;
    const QString& path = f.path;
    // Asked before open(), which could block on a pipe.
    if (const QString refusal = fileRefusal(path, FileUse::Read); !refusal.isEmpty())
        return failed(P::Missing, QStringLiteral("%1: %2").arg(path, refusal), path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return failed(P::Missing, QStringLiteral("%1: %2").arg(path, file.errorString()), path);
    // Checked before readAll() so that an oversized file is never loaded; exactly maxBytes is
    // still accepted.
    if (file.size() > maxBytes)
        return failed(P::TooLarge,
                      QStringLiteral("%1: larger than %2 MB").arg(path).arg(maxBytes >> 20), path);
    f.bytes = file.readAll();
    // readAll() returns what it got even after an error, so the error has to be asked for. The
    // fresh LinkedFile drops those partial bytes.
    if (file.error() != QFileDevice::NoError)
        return failed(P::Missing, QStringLiteral("%1: %2").arg(path, file.errorString()), path);
    return f;
}

} // namespace rvhost::svg
