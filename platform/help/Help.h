// The help viewer: our stand-in for the platform's help commands. The help
// file is an HTML document with one <h2 id=...> section per topic; its
// contents topic carries the id "inhalt" and stands at the top.
#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

class QTextBrowser;
class QToolButton;
class QUrl;

namespace tiraluk {

constexpr const char* DefaultHelpFileName = "Tiraluk.hlp";
constexpr const char* HelpContentsAnchor = "inhalt";

// The application's help file, a bare name looked up in HelpSearchDirs().
// It starts as "Tiraluk.hlp" so that help works even if start-up ends early.
// This is the German help; another language's is found by
// LocalizedFileName (platform/Language.h): "Tiraluk_en.hlp".
void SetHelpFile(const QString& name);
QString HelpFile();

// Where the help file is looked for, in this order: the working directory,
// the installed data folder (<prefix>/share/tiraluk beside the program's
// bin folder), the program's own folder (a run from the build tree).
QStringList HelpSearchDirs();

// The absolute path of the first existing file of that name, or empty.
QString FindHelpFile(const QString& name, const QStringList& dirs);

// Shows the contents topic of the help file in the player's language in the
// viewer, opening the viewer if needed. A missing file is reported in a box of the viewer's own.
void HelpContents();

// The help file is no longer needed: closes the viewer if it is open.
void HelpQuit();

// A non-modal window that shows one help file and follows links only
// within that file.
class HelpViewer : public QWidget {
public:
    explicit HelpViewer(QWidget* parent = nullptr);

    // Loads the file (unless it is the one shown) and shows its contents topic.
    void showContents(const QString& path);
    QString filePath() const { return path_; }
    QTextBrowser* browser() const { return browser_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void showTexts();
    void followLink(const QUrl& url);

    QString path_;
    QTextBrowser* browser_ = nullptr;
    QToolButton* contentsButton_ = nullptr;
    QToolButton* backButton_ = nullptr;
    QToolButton* forwardButton_ = nullptr;
};

// The open viewer, or nullptr.
HelpViewer* OpenHelpViewer();

}  // namespace tiraluk
