// The Export dialog: the file, its format (SVG, PDF or PNG), the resolution of a PNG in dpi and
// the area (page, drawing or selection). The choices are kept in the host's preferences and
// offered again the next time.
#pragma once

#include <QDialog>

#include "io/export.h"

class QComboBox;
class QLineEdit;
class QSpinBox;

namespace rvhost {

class Preferences;

enum class ExportFormat { Svg = 0, Pdf = 1, Png = 2 };

class ExportDialog : public QDialog {
    Q_OBJECT
  public:
    // basePath: the document's file without its suffix; selection: whether objects are selected.
    ExportDialog(Preferences& prefs, const QString& basePath, bool selection,
                 QWidget* parent = nullptr);

    QString path() const;
    ExportFormat format() const;
    double dpi() const;
    ExportArea area() const;
    // Keeps the choices for the next export.
    void remember() const;

  private:
    void formatChosen();
    void browse();
    void accept() override;

    Preferences& prefs_;
    QLineEdit* file_ = nullptr;
    QComboBox* format_ = nullptr;
    QSpinBox* dpi_ = nullptr;
    QComboBox* area_ = nullptr;
};

// The suffix of a format, without its dot.
QString suffixOf(ExportFormat format);

} // namespace rvhost
