// The File commands: new, open (and the recent files), save, save as, export, and the question
// about unsaved changes before the document goes.
#include <QBuffer>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QMutex>
#include <QSaveFile>
#include <QStatusBar>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>

#include "gui/canvas.h"
#include "gui/export_dialog.h"
#include "gui/main_window.h"
#include "gui/progress.h"
#include "gui/selection.h"
#include "io/export.h"
#include "io/file_kind.h"
#include "io/save_file.h"
#include "io/svg_gzip.h"
#include "io/svg_reader.h"
#include "io/svg_writer.h"
#include "suites/host.h"

namespace rvhost {

namespace {

constexpr const char* kHostSection = "Rovavu Host";
constexpr const char* kRecentKey = "RecentFiles";
constexpr int kMaxRecent = 8;

QString svgFilter() {
    return QObject::tr("SVG documents (*.svg *.svgz)");
}

} // namespace

// A missing or unreadable preference gives an empty list. The paths are stored as one string, one
// per line, newest first. A stored list longer than kMaxRecent is cut here too, so the menu keeps
// to the limit whatever the preference holds.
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
    // Removing the path before prepending it moves a known file to the front instead of listing it
    // twice: with a, b, c stored, noting c gives c, a, b. A ninth distinct file pushes out the
    // oldest.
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
        // The path is captured by value, so the action still opens the right file after noteRecent
        // has reordered the list. openFile itself does not ask about unsaved changes, so the
        // question comes first.
        connect(a, &QAction::triggered, this, [this, f] {
            if (settleUnsavedChanges())
                openFile(f);
        });
    }
}

void MainWindow::newDocument() {
    if (!settleUnsavedChanges())
        return;
    // The qualifier is needed: inside the class the plain name finds this member function and
    // hides the free one.
    rvhost::newDocument(host_.document());
    // Cleared before documentReplaced, which builds the window title from file_ and takes the new
    // change count as the saved state.
    file_.clear();
    documentReplaced();
    host_.documentOpened();
}

namespace {

// The file a save or export writes first, next to the one it replaces, with the same suffix.
QString partFile(const QString& path) {
    // For /art/leaf.v2.svg this gives /art/.~leaf.v2.part.svg. Staying in the same directory keeps
    // the later rename within one file system. Both values go into one arg call, so a "%2" within
    // the file's name is not taken for a placeholder.
    const QFileInfo info(path);
    return info.dir().filePath(
        QStringLiteral(".~%1.part.%2").arg(info.completeBaseName(), info.suffix()));
}

// The bytes of a file (at most limit of them), on any thread.
IoResult readWholeFile(const QString& path, qint64 limit, QByteArray* data) {
    // Reading one byte past the limit tells a file of exactly the limit, which passes, from a
    // larger one, without loading the rest or asking for a size, which a pipe cannot give. The
    // shift turns bytes into megabytes for the message: 67108864 >> 20 is 64.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return IoResult::failure(
            QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    *data = file.read(limit + 1);
    // This form of read returns only the bytes it got, so a failure part-way shows up in error()
    // alone and a truncated file would otherwise pass as complete.
    if (file.error() != QFileDevice::NoError)
        return IoResult::failure(
            QStringLiteral("Cannot open \"%1\": %2").arg(path, file.errorString()));
    if (data->size() > limit)
        return IoResult::failure(QStringLiteral("Cannot open \"%1\": the file is larger than %2 MB")
                                     .arg(path)
                                     .arg(limit >> 20));
    return {};
}

// Writes bytes to a new file, on any thread.
IoResult writePartFile(const QString& path, const QByteArray& bytes, const QString& verb) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return saveFailure(file, verb);
    file.write(bytes);
    return finishSave(file, verb);
}

// Puts the finished part file in place of the target in one step.
IoResult putInPlace(const QString& part, const QString& path, const QString& verb) {
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(path).constData()) == 0)
        return {};
    // The reason is taken before the part is removed, as that call may overwrite errno.
    const QString why = QString::fromLocal8Bit(std::strerror(errno));
    QFile::remove(part);
    return IoResult::failure(QStringLiteral("%1 \"%2\": %3").arg(verb, path, why));
}

// Who removes a part file after a cancel: the worker when it is still writing, else the window.
struct PartFate {
    // Guards both flags, which the worker and the window's thread each read and set.
    QMutex lock;
    bool cancelled = false;
    // Set once the write function has returned, whether it succeeded or not.
    bool written = false;
};

// Runs a write of a part file on a worker thread and puts the part in place, unless the user
// cancelled: then the part goes and the target stays as it was.
std::optional<IoResult> writeWithProgress(FileProgress& progress, const QString& path,
                                          const QString& verb,
                                          std::function<IoResult(const QString& part)> write) {
    const QString part = partFile(path);
    auto fate = std::make_shared<PartFate>();
    std::optional<IoResult> r = progress.onWorker(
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

// Reading and writing the bytes of a file runs on a worker thread; reading the document from them
// and drawing or writing it runs here, as the document and its fonts belong to this thread. All
// of it shows the progress bar once it lasts, and the user can cancel it up to the moment the
// document is replaced or the file put in place (nullopt then). The progress ends before the
// caller shows a message, which takes input.
std::optional<IoResult> openWithProgress(QMainWindow& window, Host& host, const QString& path) {
    auto data = std::make_shared<QByteArray>();
    FileProgress progress(window, host, QObject::tr("Opening %1").arg(QFileInfo(path).fileName()));
    const std::optional<IoResult> read = progress.onWorker(
        [path, data]() { return readWholeFile(path, SvgReadOptions().maxFileSize, data.get()); });
    if (!read || !read->ok())
        return read;
    SvgReadOptions options;
    options.folder = QFileInfo(path).absolutePath(); // where linked pictures are found
    IoResult r;
    try {
        r = readSvg(std::move(*data), host.document(), options);
    } catch (const std::bad_alloc&) {
        r = IoResult::failure(QStringLiteral("not enough memory"));
    }
    if (progress.cancelled())
        return std::nullopt; // the reader stopped before it touched the document
    if (!r.ok())
        r.message = QStringLiteral("Cannot open \"%1\": %2").arg(path, r.message);
    return r;
}

std::optional<IoResult> saveWithProgress(QMainWindow& window, Host& host, const QString& path) {
    auto bytes = std::make_shared<QByteArray>();
    QBuffer buffer(bytes.get());
    buffer.open(QIODevice::WriteOnly);
    FileProgress progress(window, host, QObject::tr("Saving %1").arg(QFileInfo(path).fileName()));
    const IoResult written =
        writeSvg(host.document(), buffer, SvgFlavour::Native, {}, QFileInfo(path).absolutePath());
    if (progress.cancelled())
        return std::nullopt;
    if (!written.ok())
        return written;
    // Compressing is plain work on bytes: the worker does it, with the bar alive.
    const bool compressed = svg::savesCompressed(path);
    return writeWithProgress(
        progress, path, QStringLiteral("Cannot save"), [bytes, compressed](const QString& part) {
            return writePartFile(part, compressed ? svg::gzipBytes(*bytes) : *bytes,
                                 QStringLiteral("Cannot save"));
        });
}

std::optional<IoResult> exportWithProgress(QMainWindow& window, Host& host, const QString& path,
                                           const ExportOptions& options) {
    FileProgress progress(window, host,
                          QObject::tr("Exporting %1").arg(QFileInfo(path).fileName()));
    if (QFileInfo(path).suffix().compare(QLatin1String("png"), Qt::CaseInsensitive) != 0) {
        // The PDF and SVG writers write a temporary file, which a cancel throws away.
        IoResult r = exportDocument(host.document(), path, options);
        if (progress.cancelled())
            return std::nullopt;
        return r;
    }
    auto image = std::make_shared<PngImage>(renderPngExport(host.document(), options));
    if (progress.cancelled())
        return std::nullopt;
    PngOptions png;
    png.dpi = options.dpi;
    return writeWithProgress(
        progress, path, QStringLiteral("Cannot export"),
        [image, png](const QString& part) { return writePngImage(*image, png, part); });
}

} // namespace

bool MainWindow::openFile(const QString& path) {
    // A pipe is read on the worker, which the user can cancel; a device is refused.
    if (const QString refusal = fileRefusal(path, FileUse::ReadCancellable); !refusal.isEmpty()) {
        QMessageBox::warning(this, tr("Open"), tr("Cannot open \"%1\": %2").arg(path, refusal));
        return false;
    }
    const std::optional<IoResult> r = openWithProgress(*this, host_, path);
    if (!r)
        return false;
    if (!r->ok()) {
        QMessageBox::warning(this, tr("Open"), r->message);
        return false;
    }
    file_ = QFileInfo(path).absoluteFilePath();
    noteRecent(file_);
    documentReplaced();
    host_.documentOpened();
    if (!r->notes.isEmpty())
        statusBar()->showMessage(r->notes.join(QStringLiteral("; ")), 10000);
    return true;
}

bool MainWindow::saveTo(const QString& path) {
    if (const QString refusal = fileRefusal(path, FileUse::Write); !refusal.isEmpty()) {
        QMessageBox::warning(this, tr("Save"), tr("Cannot save \"%1\": %2").arg(path, refusal));
        return false;
    }
    const std::optional<IoResult> r = saveWithProgress(*this, host_, path);
    if (!r)
        return false;
    if (!r->ok()) {
        QMessageBox::warning(this, tr("Save"), r->message);
        return false;
    }
    file_ = QFileInfo(path).absoluteFilePath();
    savedCount_ = host_.document().changeCount();
    noteRecent(file_);
    showModified();
    return true;
}

bool MainWindow::exportTo(const QString& path, const ExportOptions& options) {
    if (const QString refusal = fileRefusal(path, FileUse::Write); !refusal.isEmpty()) {
        QMessageBox::warning(this, tr("Export"), tr("Cannot export \"%1\": %2").arg(path, refusal));
        return false;
    }
    const std::optional<IoResult> r = exportWithProgress(*this, host_, path, options);
    if (!r)
        return false;
    if (!r->ok()) {
        QMessageBox::warning(this, tr("Export"), r->message);
        return false;
    }
    return true;
}

bool MainWindow::askOpen() {
    // Asked before the file dialog appears. Cancelling that dialog afterwards leaves the document
    // open, even if the answer was to discard.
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
    // The choices are remembered once accepted, even if the export then fails or is cancelled.
    dialog.remember();
    ExportOptions options;
    options.dpi = dialog.dpi();
    options.area = dialog.area();
    // Filled in whichever area was chosen.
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
    // Saving counts only if it succeeds: a cancelled Save As or a failed write returns false, and
    // the caller keeps the document. Discard resets nothing, so modified() stays true until the
    // document is replaced.
    return answer == QMessageBox::Discard || askSave();
}

} // namespace rvhost
