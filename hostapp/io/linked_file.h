// Files a document links to by address (placed pictures, imported style sheets): local files
// only, named by a path relative to the document's folder, an absolute path or a file: address
// of this machine. Nothing is ever fetched over a network: an address of any other scheme is
// refused, and so are devices, pipes and folders.
#pragma once

#include <QByteArray>
#include <QString>
#include <string>

namespace rvhost::svg {

// The scheme of an address ("data", "file", "http"), lower case; empty for a plain path.
std::string schemeOf(const std::string& href);

// The path a link without a scheme gives, decoded: a reference is a URL, whose query and
// fragment name no part of the file's name.
QString pathOfLink(const std::string& href);

struct LinkedFile {
    enum class Problem {
        None,
        Refused,  // an address that names no local file (another scheme, another machine)
        Missing,  // a file that cannot be read (or a relative link without a folder)
        TooLarge, // more bytes than maxBytes
    };
    Problem problem = Problem::None;
    QString why;      // the problem, with the file's path where there is one
    QString path;     // the local file the address names; empty when it names none
    QByteArray bytes; // the file's bytes when there is no problem
};

// The local file `href` (without a data: scheme) names: its path, without reading it.
LinkedFile linkedPath(const std::string& href, const QString& folder);

// The file `href` names, read whole when it is at most `maxBytes` long.
LinkedFile readLinkedFile(const std::string& href, const QString& folder, qint64 maxBytes);

} // namespace rvhost::svg
