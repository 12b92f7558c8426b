#include "platform/help/Help.h"

#include "platform/MessageBoxes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QTextBrowser>
#include <QToolButton>
#include <QUrl>
#include <QVBoxLayout>

namespace tiraluk {
namespace {

const QString ViewerCaption = QStringLiteral("Tiraluk-Hilfe");

QString& helpFileName()
{
    static QString name = QString::fromLatin1(DefaultHelpFileName);
    return name;
}

// The one viewer of the program; QPointer drops to null when the window is
// closed by the player (it deletes itself on close).
QPointer<HelpViewer>& viewer()
{
    static QPointer<HelpViewer> instance;
    return instance;
}

QUrl withoutFragment(const QUrl& url)
{
    return url.adjusted(QUrl::RemoveFragment);
}

}  // namespace

void SetHelpFile(const QString& name)
{
    helpFileName() = name;
}

QString HelpFile()
{
    return helpFileName();
}

QStringList HelpSearchDirs()
{
    const QString programDir = QCoreApplication::applicationDirPath();
    return {
        QDir::currentPath(),
        QDir::cleanPath(programDir + QStringLiteral("/../share/tiraluk")),
        programDir,
    };
}

QString FindHelpFile(const QString& name, const QStringList& dirs)
{
    for (const QString& dir : dirs) {
        const QFileInfo candidate(QDir(dir), name);
        if (candidate.isFile()) {
            return candidate.absoluteFilePath();
        }
    }
    return {};
}

HelpViewer::HelpViewer(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setWindowTitle(ViewerCaption);
    setAttribute(Qt::WA_DeleteOnClose);
    // Like the platform's viewer, an open help window never keeps the game
    // running once the board window has closed.
    setAttribute(Qt::WA_QuitOnClose, false);
    resize(640, 540);

    auto makeButton = [this](const QString& text, const QString& tip) {
        auto* button = new QToolButton(this);
        button->setText(text);
        button->setToolTip(tip);
        button->setAutoRaise(true);
        return button;
    };
    contentsButton_ = makeButton(QStringLiteral("&Inhalt"), QStringLiteral("Zum Inhaltsverzeichnis"));
    backButton_ = makeButton(QStringLiteral("< &Zurück"), QStringLiteral("Zum zuletzt gezeigten Thema"));
    forwardButton_ = makeButton(QStringLiteral("&Vor >"), QStringLiteral("Wieder vorwärts"));
    backButton_->setEnabled(false);
    forwardButton_->setEnabled(false);

    browser_ = new QTextBrowser(this);
    browser_->setOpenLinks(false);  // followLink keeps navigation inside the file
    browser_->setOpenExternalLinks(false);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(contentsButton_);
    buttons->addWidget(backButton_);
    buttons->addWidget(forwardButton_);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(buttons);
    layout->addWidget(browser_);

    connect(contentsButton_, &QToolButton::clicked, this, [this] { showContents(path_); });
    connect(backButton_, &QToolButton::clicked, browser_, &QTextBrowser::backward);
    connect(forwardButton_, &QToolButton::clicked, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, backButton_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forwardButton_, &QToolButton::setEnabled);
    connect(browser_, &QTextBrowser::anchorClicked, this, &HelpViewer::followLink);
}

void HelpViewer::showContents(const QString& path)
{
    if (path.isEmpty()) {
        return;
    }
    const bool otherFile = path != path_;
    path_ = path;
    QUrl contents = QUrl::fromLocalFile(path_);
    contents.setFragment(QString::fromLatin1(HelpContentsAnchor));
    browser_->setSource(contents, QTextDocument::HtmlResource);
    if (otherFile) {
        browser_->clearHistory();
    }
}

void HelpViewer::followLink(const QUrl& url)
{
    const QUrl target = browser_->source().resolved(url);
    if (withoutFragment(target) != QUrl::fromLocalFile(path_)) {
        return;  // the help never leaves its own file
    }
    browser_->setSource(target, QTextDocument::HtmlResource);
}

HelpViewer* OpenHelpViewer()
{
    return viewer().data();
}

void HelpContents()
{
    const QStringList dirs = HelpSearchDirs();
    const QString path = FindHelpFile(HelpFile(), dirs);
    if (path.isEmpty()) {
        ShowOk(MsgKind::Error,
               QStringLiteral("Die Hilfedatei „%1“ wurde nicht gefunden.\n\nGesucht in:\n%2")
                   .arg(HelpFile(), dirs.join(u'\n')),
               viewer().data(), ViewerCaption);
        return;
    }
    if (!viewer()) {
        viewer() = new HelpViewer;
    }
    HelpViewer* window = viewer().data();
    window->showContents(path);
    window->show();
    window->raise();
    window->activateWindow();
}

void HelpQuit()
{
    delete viewer().data();  // the QPointer drops to null with it
}

}  // namespace tiraluk
