/*
 * Common base of the label dialogs: it lays out a body for the derived class, a message line that
 * stays hidden while empty, and a button row with Help. Every way of closing goes through
 * finish(), which hides the window and stops the modal session started by tk::runModal. The help
 * page opens in a modal window of its own.
 */
#include <QCloseEvent>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>

#include "ui/dialogs/label_set_dialogs.h"
#include "ui/toolkit/windows.h"

// The help pages are Qt resources of the plug-in; like the others they are registered
// explicitly, outside any namespace.
static void InitLabelHelpResources() {
    Q_INIT_RESOURCE(labels_help);
}

namespace zor {
namespace {

constexpr int kPanelFontSize = 8;

} // namespace

LabelSetDialog::LabelSetDialog(const QString& name, const QString& title, const QString& helpPage)
    : helpPage_(helpPage) {
    setObjectName(name);
    setWindowTitle(title);
    setWindowFlag(Qt::Window);
    QFont small = font();
    small.setPointSize(kPanelFontSize);
    setFont(small);
    setMinimumWidth(360);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(12, 12, 12, 12);
    outer->setSpacing(8);
    body_ = new QVBoxLayout;
    outer->addLayout(body_);
    message_ = new QLabel(this);
    message_->setObjectName(name + QStringLiteral("Message"));
    message_->setWordWrap(true);
    message_->hide();
    outer->addWidget(message_);
    buttons_ = new QHBoxLayout;
    outer->addLayout(buttons_);
    QPushButton* help = addButton(name + QStringLiteral("Help"), QStringLiteral("Help"));
    connect(help, &QPushButton::clicked, this, [this] { showLabelHelp(helpPage_); });
    // Help is already in the row, so this stretch pushes the buttons that derived classes add
    // later to the right, in the order of their addButton calls.
    buttons_->addStretch(1);
}

// Auto-default is off so that Return presses no button unless a derived class calls setDefault on
// one.
QPushButton* LabelSetDialog::addButton(const QString& name, const QString& text) {
    auto* b = new QPushButton(text, this);
    b->setObjectName(name);
    b->setAutoDefault(false);
    buttons_->addWidget(b);
    return b;
}

// The visibility test lets a session be stopped once per showing: a close event arriving after the
// window is hidden must not stop another session.
void LabelSetDialog::finish() {
    if (!isVisible())
        return;
    tk::orderOut(this);
    tk::stopModal();
}

void LabelSetDialog::closeEvent(QCloseEvent* event) {
    finish();
    event->accept();
}

// An empty text hides the label, so the layout keeps no gap for it.
void LabelSetDialog::showMessage(const QString& text) {
    message_->setText(text);
    message_->setHidden(text.isEmpty());
}

void showLabelHelp(const QString& page) {
    InitLabelHelpResources();
    QDialog window;
    window.setObjectName(QStringLiteral("LABhelpWindow"));
    window.setWindowTitle(QStringLiteral("Labels help (QOR-Rovavu)."));
    window.setWindowFlag(Qt::Window);
    auto* layout = new QVBoxLayout(&window);
    auto* text = new QTextBrowser(&window);
    text->setObjectName(QStringLiteral("LABhelpText"));
    // Page "parts" is read from ":/labels/help/parts.html"; a page that can't be opened gives the
    // fallback sentence instead of an empty window.
    QFile file(QStringLiteral(":/labels/help/%1.html").arg(page));
    text->setHtml(file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                                 : QStringLiteral("No help for this command."));
    layout->addWidget(text);
    auto* close = new QPushButton(QStringLiteral("Close"), &window);
    close->setObjectName(QStringLiteral("LABhelpClose"));
    layout->addWidget(close, 0, Qt::AlignRight);
    QObject::connect(close, &QPushButton::clicked, &window, [&window] {
        tk::orderOut(&window);
        tk::stopModal();
    });
    window.resize(460, 420);
    tk::runModal(&window);
}

} // namespace zor
