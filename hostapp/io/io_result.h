// The outcome of reading or writing a document file.
#pragma once

#include <QString>
#include <QStringList>

#include "host/result.h"

namespace rvhost {

struct IoResult {
    ai::Err code = ai::kNoErr; // kIOErr when the file cannot be read or written
    QString message;           // why it failed, naming the file (empty on success)
    QStringList notes;         // what the file held that the document cannot represent, each once
    bool ok() const { return code == ai::kNoErr; }

    static IoResult failure(const QString& message, ai::Err code = ai::kIOErr) {
        IoResult r;
        r.code = code;
        r.message = message;
        return r;
    }
};

} // namespace rvhost
