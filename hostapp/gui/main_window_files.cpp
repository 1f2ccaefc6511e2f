// The File commands: new, open (and the recent files), save, save as, export, and the question
// about unsaved changes before the document goes.
#include <QFileDialog>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QStatusBar>

#include "gui/canvas.h"
#include "gui/main_window.h"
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
    host_.documentOpened();
}

bool MainWindow::openFile(const QString& path) {
    const IoResult r = openSvg(path, host_.document());
    if (!r.ok()) {
        QMessageBox::warning(this, tr("Open"), r.message);
        return false;
    }
    file_ = QFileInfo(path).absoluteFilePath();
    noteRecent(file_);
    documentReplaced();
    host_.documentOpened();
    if (!r.notes.isEmpty())
        statusBar()->showMessage(r.notes.join(QStringLiteral("; ")), 10000);
    return true;
}

bool MainWindow::saveTo(const QString& path) {
    const IoResult r = saveSvg(host_.document(), path);
    if (!r.ok()) {
        QMessageBox::warning(this, tr("Save"), r.message);
        return false;
    }
    file_ = QFileInfo(path).absoluteFilePath();
    savedCount_ = host_.document().changeCount();
    noteRecent(file_);
    showModified();
    return true;
}

bool MainWindow::exportTo(const QString& path) {
    const IoResult r = exportDocument(host_.document(), path);
    if (!r.ok()) {
        QMessageBox::warning(this, tr("Export"), r.message);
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
    const QString base = file_.isEmpty() ? tr("Untitled")
                                         : QFileInfo(file_).path() + QLatin1Char('/') +
                                               QFileInfo(file_).completeBaseName();
    QString chosen;
    QString path = QFileDialog::getSaveFileName(
        this, tr("Export"), base + QStringLiteral(".pdf"),
        tr("PDF (*.pdf);;PNG image (*.png);;Plain SVG (*.svg)"), &chosen);
    if (path.isEmpty())
        return false;
    if (QFileInfo(path).suffix().isEmpty())
        path += chosen.contains(QLatin1String("png"))   ? QStringLiteral(".png")
                : chosen.contains(QLatin1String("svg")) ? QStringLiteral(".svg")
                                                        : QStringLiteral(".pdf");
    return exportTo(path);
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
