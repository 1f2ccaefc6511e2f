// The outcome of reading or writing a document file.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "host/result.h"

namespace rvhost {

// A <style> element of an SVG file as it stood: its CSS text (comments included), its type and
// media attributes, and the place of the element among the file's elements (0: the root, in
// document order).
struct KeptStyleSheet {
    QString text;
    QString type;
    QString media;
    qint64 element = 0;
};

// The class attribute of an element, with the element's place, id and line.
struct KeptClass {
    QString classes;
    QString id;
    qint64 element = 0;
    qint64 line = 0;
};

// Styling that an SVG file carried beyond what each art's own style holds, kept so that saving
// can put it back.
struct KeptStyling {
    QList<KeptStyleSheet> sheets;
    QList<KeptClass> classes;
};

struct IoResult {
    ai::Err code = ai::kNoErr; // kIOErr when the file cannot be read or written
    QString message;           // why it failed, naming the file (empty on success)
    QStringList notes;         // what the file held that the document cannot represent, each once
    KeptStyling styling;       // SVG reading: the style sheets and classes of the file
    bool ok() const { return code == ai::kNoErr; }

    static IoResult failure(const QString& message, ai::Err code = ai::kIOErr) {
        IoResult r;
        r.code = code;
        r.message = message;
        return r;
    }
};

} // namespace rvhost
