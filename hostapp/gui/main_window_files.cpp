// The File commands: new, open (and the recent files), save, save as, export, and the question
// about unsaved changes before the document goes.
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMutex>
#include <QStatusBar>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "gui/canvas.h"
#include "gui/export_dialog.h"
#include "gui/main_window.h"
#include "gui/progress.h"
#include "gui/selection.h"
#include "io/export.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"
#include "suites/host.h"

namespace rvhost {

namespace {

constexpr const char* kHostSection = "Rovavu Host";
constexpr const char* kRecentKey = "RecentFiles";
constexpr int kMaxRecent = 8;

QString svgFilter() {
    return QObject::tr("SVG documents (*.svg)");
}

} // namespace

QStringList MainWindow::recentFiles() const {
    std::string joined;
    if (host_.preferences().GetStringPreference(kHostSection, kRecentKey, &joined) != ai::kNoErr)
        return {};
    QStringList files = QString::fromStdString(joined).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    if (files.size() > kMaxRecent)
        files = files.mid(0, kMaxRecent);
    return files;
}

void MainWindow::noteRecent(const QString& path) {
    QStringList files = recentFiles();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    files.removeAll(absolute);
    files.prepend(absolute);
    while (files.size() > kMaxRecent)
        files.removeLast();
    host_.preferences().PutStringPreference(kHostSection, kRecentKey,
                                            files.join(QLatin1Char('\n')).toStdString());
}

void MainWindow::fillRecentMenu(QMenu* menu) {
    const QStringList files = recentFiles();
    menu->setEnabled(!files.isEmpty());
    for (const QString& f : files) {
        QAction* a = menu->addAction(QFileInfo(f).fileName());
        a->setToolTip(f);
        connect(a, &QAction::triggered, this, [this, f] {
            if (settleUnsavedChanges())
                openFile(f);
        });
    }
}

void MainWindow::newDocument() {
    if (!settleUnsavedChanges())
        return;
    rvhost::newDocument(host_.document());
    file_.clear();
    documentReplaced();
}

namespace {

// A copy of the document for a worker thread to read while the window goes on showing the
// original: the snapshot shares the unchanged parts, so taking it is cheap.
std::shared_ptr<Document> copyForWorker(const Document& doc) {
    auto copy = std::make_shared<Document>();
    copy->restore(*doc.snapshot());
    return copy;
}

// The file a save or export writes first, next to the one it replaces, with the same suffix.
QString partFile(const QString& path) {
    const QFileInfo info(path);
    return info.dir().filePath(
        QStringLiteral(".~%1.part.%2").arg(info.completeBaseName(), info.suffix()));
}

// Puts the finished part file in place of the target in one step.
IoResult putInPlace(const QString& part, const QString& path, const QString& verb) {
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0)
        return {};
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(part);
    return IoResult::failure(QStringLiteral("%1 \"%2\": %3").arg(verb, path, why));
}

// Who removes a part file after a cancel: the worker when it is still writing, else the window.
struct PartFate {
    QMutex lock;
    bool cancelled = false;
    bool written = false;
};

// Runs a write of a part file on a worker thread and puts the part in place, unless the user
// cancelled: then the part goes and the target stays as it was.
std::optional<IoResult> writeWithProgress(QMainWindow& window, const QString& what,
                                          const QString& path, const QString& verb,
                                          std::function<IoResult(const QString& part)> write) {
    const QString part = partFile(path);
    auto fate = std::make_shared<PartFate>();
    std::optional<IoResult> r = runWithProgress(
        window, what,
        [part, fate, write = std::move(write)]() -> IoResult {
            IoResult written = write(part);
            QMutexLocker hold(&fate->lock);
            fate->written = true;
            if (!written.ok() || fate->cancelled)
                QFile::remove(part);
            return written;
        },
        [part, fate] {
            QMutexLocker hold(&fate->lock);
            fate->cancelled = true;
            if (fate->written)
                QFile::remove(part);
        });
    if (!r || !r->ok())
        return r;
    IoResult placed = putInPlace(part, path, verb);
    placed.notes = r->notes;
    return placed;
}

} // namespace

bool MainWindow::openFile(const QString& path) {
    // The file is read and checked on a worker thread, so a long read can be cancelled with
    // the document untouched; the document is then built from the same bytes.
    auto data = std::make_shared<QByteArray>();
    std::optional<IoResult> checked = runWithProgress(
        *this, tr("Opening %1").arg(QFileInfo(path).fileName()), [path, data]() -> IoResult {
            SvgReadOptions options;
            QFile file(path);
            if (!file.open(QIODevice::ReadOnly))
                return IoResult::failure(
                    QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
            *data = file.read(options.maxFileSize + 1);
            if (data->size() > options.maxFileSize)
                return IoResult::failure(
                    QStringLiteral("Cannot open \"%1\": the file is larger than %2 MB")
                        .arg(path)
                        .arg(options.maxFileSize >> 20));
            Document scratch;
            IoResult r = readSvg(*data, scratch, options);
            if (!r.ok())
                r.message = QStringLiteral("Cannot open \"%1\": %2").arg(path, r.message);
            return r;
        });
    if (!checked)
        return false;
    IoResult r = *checked;
    if (r.ok())
        r = readSvg(*data, host_.document());
    if (!r.ok()) {
        QMessageBox::warning(this, tr("Open"), r.message);
        return false;
    }
    file_ = QFileInfo(path).absoluteFilePath();
    noteRecent(file_);
    documentReplaced();
    if (!r.notes.isEmpty())
        statusBar()->showMessage(r.notes.join(QStringLiteral("; ")), 10000);
    return true;
}

bool MainWindow::saveTo(const QString& path) {
    std::shared_ptr<Document> copy = copyForWorker(host_.document());
    const uint64_t count = host_.document().changeCount();
    const std::optional<IoResult> r = writeWithProgress(
        *this, tr("Saving %1").arg(QFileInfo(path).fileName()), path, QStringLiteral("Cannot save"),
        [copy](const QString& part) { return saveSvg(*copy, part); });
    if (!r)
        return false;
    if (!r->ok()) {
        QMessageBox::warning(this, tr("Save"), r->message);
        return false;
    }
    file_ = QFileInfo(path).absoluteFilePath();
    savedCount_ = count;
    noteRecent(file_);
    showModified();
    return true;
}

bool MainWindow::exportTo(const QString& path, const ExportOptions& options) {
    std::shared_ptr<Document> copy = copyForWorker(host_.document());
    const std::optional<IoResult> r =
        writeWithProgress(*this, tr("Exporting %1").arg(QFileInfo(path).fileName()), path,
                          QStringLiteral("Cannot export"), [copy, options](const QString& part) {
                              return exportDocument(*copy, part, options);
                          });
    if (!r)
        return false;
    if (!r->ok()) {
        QMessageBox::warning(this, tr("Export"), r->message);
        return false;
    }
    return true;
}

bool MainWindow::askOpen() {
    if (!settleUnsavedChanges())
        return false;
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open"), QFileInfo(file_).absolutePath(),
                                     svgFilter() + QStringLiteral(";;") + tr("All files (*)"));
    return !path.isEmpty() && openFile(path);
}

bool MainWindow::askSave() {
    return file_.isEmpty() ? askSaveAs() : saveTo(file_);
}

bool MainWindow::askSaveAs() {
    QString path = QFileDialog::getSaveFileName(
        this, tr("Save As"), file_.isEmpty() ? tr("Untitled.svg") : file_, svgFilter());
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += QStringLiteral(".svg");
    return saveTo(path);
}

bool MainWindow::askExport() {
    const QString base = file_.isEmpty() ? QDir::home().filePath(tr("Untitled"))
                                         : QFileInfo(file_).path() + QLatin1Char('/') +
                                               QFileInfo(file_).completeBaseName();
    ExportDialog dialog(host_.preferences(), base, !selection_->empty(), this);
    if (dialog.exec() != QDialog::Accepted)
        return false;
    dialog.remember();
    ExportOptions options;
    options.dpi = dialog.dpi();
    options.area = dialog.area();
    options.selection = selection_->items();
    return exportTo(dialog.path(), options);
}

bool MainWindow::settleUnsavedChanges() {
    if (!modified())
        return true;
    const QString name = file_.isEmpty() ? tr("Untitled") : QFileInfo(file_).fileName();
    const auto answer = QMessageBox::question(
        this, tr("Unsaved changes"), tr("Save the changes to \"%1\" before it closes?").arg(name),
        QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel, QMessageBox::Save);
    if (answer == QMessageBox::Cancel)
        return false;
    return answer == QMessageBox::Discard || askSave();
}

} // namespace rvhost
