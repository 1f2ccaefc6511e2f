// The about dialog "ABOdialogue": the product's name and version and the maker's web address,
// which opens in the default browser. It is not modal: the host's about item brings it to the
// front.
#pragma once

#include <memory>
#include <string>

#include <QDialog>

namespace Ui {
class AboutDialogUi;
}

namespace zor {

inline constexpr const char* kProductName = "Rovavu";
inline constexpr const char* kProductVersion = "6.3";

class AboutDialog : public QDialog {
    Q_OBJECT

  public:
    explicit AboutDialog(QWidget* parent = nullptr);
    ~AboutDialog() override;

    void ABOinitDialogue();
    void registerControls();
    const std::string& webAddress() const { return webAddress_; }

  public slots:
    void ABOok();
    void ABOadresseCBP();

  protected:
    // Escape and the close box close it as OK does.
    void reject() override;
    void closeEvent(QCloseEvent* event) override;

  private:
    std::unique_ptr<Ui::AboutDialogUi> ui;
    std::string webAddress_;
};

// The web address of the maker: the string stored under the panel's web-address key, else the
// built-in address; an empty stored address means none.
std::string makerWebAddress();

} // namespace zor
