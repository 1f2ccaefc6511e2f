/*
 * Builds the export form, fills it from the stored preferences and checks the file name before the
 * dialog may close. The file's suffix follows the format: formatChosen() rewrites it when the
 * format changes, and accept() appends it when the typed name still ends otherwise. The getters
 * read the widgets directly, so there is no second copy of the choices to keep in step. Closing
 * the dialog stores nothing; the choices reach the preferences through remember(), which the code
 * here does not call itself.
 */
#include "gui/export_dialog.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QStandardItemModel>

#include "suites/preferences.h"

namespace rvhost {

namespace {

constexpr const char* kHostSection = "Rovavu Host";
constexpr const char* kFormatKey = "ExportFormat";
constexpr const char* kDpiKey = "ExportResolution";
constexpr const char* kAreaKey = "ExportArea";
constexpr const char* kFolderKey = "ExportFolder";
constexpr int kDefaultDpi = 144;

// A stored choice, when it is one of the choices; else the default.
int storedChoice(Preferences& prefs, const char* key, int count, int fallback) {
    int32_t value = fallback;
    // The value becomes a combo box index, so it must lie in 0 to count - 1: with a count of 3, a
    // stored 2 is kept, while 3 or -1 gives the fallback.
    if (prefs.GetIntegerPreference(kHostSection, key, &value) != ai::kNoErr || value < 0 ||
        value >= count)
        return fallback;
    return value;
}

} // namespace

QString suffixOf(ExportFormat format) {
    switch (format) {
    case ExportFormat::Svg:
        return QStringLiteral("svg");
    case ExportFormat::Pdf:
        return QStringLiteral("pdf");
    case ExportFormat::Png:
        break;
    }
    // PNG leaves the switch by its break, so this return also covers a value outside the
    // enumerators.
    return QStringLiteral("png");
}

ExportDialog::ExportDialog(Preferences& prefs, const QString& basePath, bool selection,
                           QWidget* parent)
    : QDialog(parent), prefs_(prefs) {
    setObjectName(QStringLiteral("RovavuExportDialog"));
    setWindowTitle(tr("Export"));
    auto* form = new QFormLayout(this);

    format_ = new QComboBox(this);
    format_->setObjectName(QStringLiteral("RovavuExportFormat"));
    // format() casts the index to ExportFormat, so the entries must stay in the order of its
    // values: 0 SVG, 1 PDF, 2 PNG.
    format_->addItems({tr("Plain SVG"), tr("PDF"), tr("PNG image")});
    form->addRow(tr("&Format:"), format_);

    auto* fileRow = new QHBoxLayout;
    file_ = new QLineEdit(this);
    file_->setObjectName(QStringLiteral("RovavuExportFile"));
    file_->setMinimumWidth(320);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    fileRow->addWidget(file_);
    fileRow->addWidget(browse);
    auto* fileLabel = new QLabel(tr("F&ile:"), this);
    // The row's field is a layout, for which the form sets no buddy; without this the label's
    // shortcut would not reach the line edit.
    fileLabel->setBuddy(file_);
    form->addRow(fileLabel, fileRow);

    dpi_ = new QSpinBox(this);
    dpi_->setObjectName(QStringLiteral("RovavuExportDpi"));
    dpi_->setRange(1, int(kMaxExportDpi));
    dpi_->setSuffix(tr(" dpi"));
    dpi_->setToolTip(tr("Pixels per inch of the PNG image (72 dpi: one pixel a point)"));
    form->addRow(tr("&Resolution:"), dpi_);

    area_ = new QComboBox(this);
    area_->setObjectName(QStringLiteral("RovavuExportArea"));
    // area() casts the index to ExportArea, so a new or moved entry needs the same change in that
    // enum.
    area_->addItems({tr("Page"), tr("Drawing"), tr("Selection")});
    area_->setToolTip(tr("Page: the whole page. Drawing: all visible art, fitted. Selection: the "
                         "selected objects alone, fitted."));
    form->addRow(tr("&Area:"), area_);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    buttons->addButton(tr("&Export"), QDialogButtonBox::AcceptRole)->setDefault(true);
    form->addRow(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &ExportDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(browse, &QPushButton::clicked, this, [this] { this->browse(); });

    // The last choices, the file in the folder exported to last.
    format_->setCurrentIndex(storedChoice(prefs_, kFormatKey, 3, int(ExportFormat::Pdf)));
    ai::Real dpi = kDefaultDpi;
    // Written as !(dpi >= 1) so that a NaN is refused too; dpi < 1 would let it through.
    if (prefs_.GetRealPreference(kHostSection, kDpiKey, &dpi) != ai::kNoErr || !(dpi >= 1) ||
        dpi > kMaxExportDpi)
        dpi = kDefaultDpi;
    // The spin box holds whole numbers, so a stored fraction is cut off: 99.6 shows as 99.
    dpi_->setValue(int(dpi));
    area_->setCurrentIndex(storedChoice(prefs_, kAreaKey, 3, int(ExportArea::Page)));
    // Without selected objects the Selection entry stays in the list but cannot be picked.
    // Disabling it does not change the index restored above, so a remembered Selection is turned
    // into Page as well.
    if (!selection) {
        if (auto* model = qobject_cast<QStandardItemModel*>(area_->model()))
            model->item(int(ExportArea::Selection))->setEnabled(false);
        if (area_->currentIndex() == int(ExportArea::Selection))
            area_->setCurrentIndex(int(ExportArea::Page));
    }
    // The remembered folder counts only while it still exists. With "/out" stored and a basePath
    // of "/work/logo" the base becomes "/out/logo"; otherwise basePath is used whole.
    std::string folder;
    QString base = basePath;
    if (prefs_.GetStringPreference(kHostSection, kFolderKey, &folder) == ai::kNoErr &&
        QFileInfo(QString::fromStdString(folder)).isDir())
        base = QString::fromStdString(folder) + QLatin1Char('/') + QFileInfo(basePath).fileName();
    // The suffix is added before formatChosen() runs, which replaces whatever follows the last
    // dot: a base of "logo.v2" would otherwise lose its "v2".
    file_->setText(base + QLatin1Char('.') + suffixOf(format()));
    // Connected after the index was restored, so no signal came for it; the direct call below sets
    // whether the resolution is enabled.
    connect(format_, &QComboBox::currentIndexChanged, this, [this] { formatChosen(); });
    formatChosen();
}

QString ExportDialog::path() const {
    return file_->text().trimmed();
}

ExportFormat ExportDialog::format() const {
    return ExportFormat(format_->currentIndex());
}

double ExportDialog::dpi() const {
    return dpi_->value();
}

ExportArea ExportDialog::area() const {
    return ExportArea(area_->currentIndex());
}

// The file takes the format's suffix; the resolution matters for a PNG only.
void ExportDialog::formatChosen() {
    dpi_->setEnabled(format() == ExportFormat::Png);
    const QFileInfo info(path());
    if (path().isEmpty())
        return;
    // Only the last suffix and its dot go: for "art.v2.pdf" four characters are chopped, and
    // choosing PNG gives "art.v2.png".
    const QString stem =
        info.suffix().isEmpty() ? path() : path().chopped(info.suffix().size() + 1);
    file_->setText(stem + QLatin1Char('.') + suffixOf(format()));
}

void ExportDialog::browse() {
    const QString suffix = suffixOf(format());
    // A cancelled file dialog returns an empty string, which leaves the field as it was. A chosen
    // name with another suffix is kept here and dealt with in accept().
    const QString chosen = QFileDialog::getSaveFileName(
        this, tr("Export"), path(), tr("%1 files (*.%2)").arg(suffix.toUpper(), suffix));
    if (!chosen.isEmpty())
        file_->setText(QFileInfo(chosen).suffix().isEmpty() ? chosen + QLatin1Char('.') + suffix
                                                            : chosen);
}

// Each early return skips QDialog::accept(), which keeps the dialog open for a correction. A path
// that ends in a slash has no file name and is refused like an empty one.
void ExportDialog::accept() {
    const QFileInfo info(path());
    if (path().isEmpty() || info.fileName().isEmpty()) {
        QMessageBox::warning(this, tr("Export"), tr("Type the name of the file to export to."));
        return;
    }
    // A differing suffix is kept and the right one added, so "logo.svg" exported as PDF becomes
    // "logo.svg.pdf". "LOGO.PDF" passes unchanged, since case is ignored.
    if (info.suffix().compare(suffixOf(format()), Qt::CaseInsensitive) != 0)
        file_->setText(path() + QLatin1Char('.') + suffixOf(format()));
    // The path is read again because the line above may have changed it. A relative name is
    // resolved against the working directory.
    if (!QFileInfo(QFileInfo(path()).absolutePath()).isDir()) {
        QMessageBox::warning(
            this, tr("Export"),
            tr("There is no folder \"%1\".").arg(QFileInfo(path()).absolutePath()));
        return;
    }
    QDialog::accept();
}

// Writes the same keys that the constructor reads. The folder is stored as an absolute path, so it
// does not depend on a later working directory; the file name itself is not kept.
void ExportDialog::remember() const {
    prefs_.PutIntegerPreference(kHostSection, kFormatKey, int32_t(format()));
    prefs_.PutRealPreference(kHostSection, kDpiKey, dpi());
    prefs_.PutIntegerPreference(kHostSection, kAreaKey, int32_t(area()));
    prefs_.PutStringPreference(kHostSection, kFolderKey,
                               QFileInfo(path()).absolutePath().toStdString());
}

} // namespace rvhost
