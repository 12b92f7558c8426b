// The desktop in the player's language: the environment chooses it, the
// language menu changes it for the session, every menu keeps its access
// letters apart, and every English text fits where it is drawn with the
// game's fonts (this program runs at 1x and 2x).

#include "desktop/BoardWindow.h"
#include "desktop/HighscoreWindow.h"
#include "desktop/InfoWindow.h"
#include "desktop/Shell.h"
#include "fakes/Fakes.h"
#include "platform/Language.h"
#include "platform/Look.h"
#include "platform/MessageBoxes.h"
#include "platform/help/Help.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopRig.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QSet>
#include <QTextBrowser>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace tiraluk;
using namespace tiraluk::test;

namespace {

QChar accessLetter(const QString& caption)
{
    const qsizetype amp = caption.indexOf(u'&');
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

QStringList barTitles(const BoardWindow& window)
{
    QStringList titles;
    for (const QAction* menu : window.menuBar()->actions())
        titles << menu->text();
    return titles;
}

// Every menu of the bar, the bar itself first: its title and item captions.
QList<std::pair<QString, QStringList>> allMenus(const BoardWindow& window)
{
    QList<std::pair<QString, QStringList>> menus{{QStringLiteral("menu bar"), barTitles(window)}};
    QList<const QMenu*> open;
    for (const QAction* action : window.menuBar()->actions())
        open << action->menu();
    while (!open.isEmpty()) {
        const QMenu* menu = open.takeFirst();
        QStringList items;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator())
                continue;
            items << action->text();
            if (action->menu())
                open << action->menu();
        }
        menus.append({menu->title(), items});
    }
    return menus;
}

// How far the text's ink reaches to the right, in logical pixels, drawn as
// the game draws it: this font, this screen's pixel ratio, from x = 0.
qreal inkWidth(const QString& text, const QFont& font)
{
    const qreal dpr = qApp->devicePixelRatio();
    QImage image(QSize(600, 120) * dpr, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(dpr);
    image.fill(Qt::transparent);
    {
        QPainter painter(&image);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(QRectF(0, 0, 600, 120), Qt::AlignLeft | Qt::AlignTop, text);
    }
    for (int x = image.width() - 1; x >= 0; --x)
        for (int y = 0; y < image.height(); ++y)
            if (qAlpha(image.pixel(x, y)) != 0)
                return (x + 1) / dpr;
    return 0;
}

// The window with its shell as start-up builds it, not yet shown; no info
// window once it shows.
struct Rig : WindowRig<> {
    Rig()
        : WindowRig({.beforeShow =
                         [](BoardWindow& window) {
                             ConnectShell(window);
                             window.game().state.ShowInfoOnActivate = false;
                         },
                     .show = false})
    {}
};

void setEnvironment(const QList<std::pair<const char*, const char*>>& variables)
{
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"})
        qunsetenv(name);
    for (const auto& [name, value] : variables)
        qputenv(name, value);
}

}  // namespace

class LanguageTest : public QObject {
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void environmentChoosesMenusBoxesAndHelp_data();
    void environmentChoosesMenusBoxesAndHelp();
    void languageMenuSwitchesForTheSession();
    void accessLettersAreUniqueInEveryMenu();
    void englishTextsFit();
};

void LanguageTest::init()
{
    // Where the build puts the help files, beside the program.
    QDir::setCurrent(QStringLiteral(TIRALUK_APP_DIR));
    SetHelpFile(QString::fromLatin1(DefaultHelpFileName));
}

void LanguageTest::cleanup()
{
    HelpQuit();
    UseLanguage(QStringLiteral("de"));
    QCoreApplication::processEvents();
}

void LanguageTest::environmentChoosesMenusBoxesAndHelp_data()
{
    QTest::addColumn<QByteArray>("lang");
    QTest::addColumn<QStringList>("bar");
    QTest::addColumn<QString>("caption");  // Label1 on the board
    QTest::addColumn<QString>("question");
    QTest::addColumn<QString>("yesKey");  // answers the question with Yes
    QTest::addColumn<QString>("helpFile");
    QTest::addColumn<QString>("helpTitle");

    QTest::newRow("C.UTF-8: German") << QByteArray("C.UTF-8") << QStringList{"&Spiel", "&Optionen", "&Hilfe"}
                                     << "Punkte:"
                                     << "Programm beenden?"
                                     << "J"
                                     << "Tiraluk.hlp"
                                     << "Tiraluk-Hilfe";
    QTest::newRow("en_US.UTF-8: English")
        << QByteArray("en_US.UTF-8") << QStringList{"&Game", "&Options", "&Help"} << "Points:"
        << "Quit the program?"
        << "Y"
        << "Tiraluk_en.hlp"
        << "Tiraluk Help";
}

// As the program starts: the language from LANG, then the window.
void LanguageTest::environmentChoosesMenusBoxesAndHelp()
{
    QFETCH(QByteArray, lang);
    QFETCH(QStringList, bar);
    QFETCH(QString, caption);
    QFETCH(QString, question);
    QFETCH(QString, yesKey);
    QFETCH(QString, helpFile);
    QFETCH(QString, helpTitle);

    setEnvironment({{"LANG", lang.constData()}});
    UseLanguage(LanguageFromEnvironment());
    setEnvironment({{"LC_ALL", "C.UTF-8"}});
    Rig rig;
    QCOMPARE(barTitles(*rig.form), bar);
    QCOMPARE(rig.form->model().element(elementIndex("Label1")).text, caption.toStdString());

    BoxAnswerer boxes(byKeys(yesKey));
    rig.form->show();
    rig.form->close();
    QVERIFY(waitUntilNoBox());
    QCOMPARE(boxes.texts(), QStringList{question});
    QTRY_VERIFY(!rig.form->isVisible());

    HelpContents();
    HelpViewer* viewer = OpenHelpViewer();
    QVERIFY(viewer);
    QCOMPARE(QFileInfo(viewer->filePath()).fileName(), helpFile);
    QCOMPARE(viewer->windowTitle(), helpTitle);
}

void LanguageTest::languageMenuSwitchesForTheSession()
{
    Rig rig;
    HelpContents();
    QVERIFY(OpenHelpViewer());
    auto item = [&rig](const char* code) {
        return rig.form->languageMenu->findChild<QAction*>(QLatin1String(code) + "LanguageAction");
    };
    QVERIFY(item("de") && item("en"));
    QVERIFY(item("de")->isChecked());

    item("en")->trigger();
    QTRY_COMPARE(barTitles(*rig.form), (QStringList{"&Game", "&Options", "&Help"}));
    QVERIFY(item("en")->isChecked() && !item("de")->isChecked());
    QCOMPARE(rig.form->model().element(elementIndex("Label2")).text, std::string("Lives:"));
    QCOMPARE(rig.form->accessibleName(PointsEntry), QStringLiteral("Points: 0"));
    // The board as a whole is named in the language too, as on the page.
    auto boardName = [&rig] {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(rig.form->canvas());
        return board ? board->text(QAccessible::Name) : QString();
    };
    QCOMPARE(boardName(), QStringLiteral("Game board"));
    QTRY_COMPARE(QFileInfo(OpenHelpViewer()->filePath()).fileName(), QStringLiteral("Tiraluk_en.hlp"));
    // Each language keeps its own name in either language.
    QCOMPARE(item("de")->text(), QStringLiteral("&Deutsch"));
    QCOMPARE(item("en")->text(), QStringLiteral("&English"));

    item("de")->trigger();
    QTRY_COMPARE(barTitles(*rig.form), (QStringList{"&Spiel", "&Optionen", "&Hilfe"}));
    QCOMPARE(rig.form->accessibleName(PointsEntry), QStringLiteral("Punkte: 0"));
    QCOMPARE(boardName(), QStringLiteral("Spielbrett"));
}

void LanguageTest::accessLettersAreUniqueInEveryMenu()
{
    for (const QString& language : AvailableLanguages()) {
        UseLanguage(language);
        QCoreApplication::processEvents();
        Rig rig;
        for (const auto& [title, items] : allMenus(*rig.form)) {
            QSet<QChar> letters;
            for (const QString& caption : items) {
                const QChar letter = accessLetter(caption);
                QVERIFY2(!letter.isNull(), qPrintable(language + ", " + title + ": no letter in " + caption));
                QVERIFY2(!letters.contains(letter),
                         qPrintable(language + ", " + title + ": " + letter + " twice, in " + items.join(" | ")));
                letters.insert(letter);
            }
        }
        // The question box's two buttons answer to their letters alone.
        const QChar yes = accessLetter(QCoreApplication::translate("Box", "&Ja"));
        const QChar no = accessLetter(QCoreApplication::translate("Box", "&Nein"));
        QVERIFY2(!yes.isNull() && !no.isNull() && yes != no, qPrintable(language));
    }
}

void LanguageTest::englishTextsFit()
{
    UseLanguage(QStringLiteral("en"));
    QCoreApplication::processEvents();
    Rig rig;

    // The board's captions, in the canvas's caption font.
    for (const char* name : {"Label1", "Label2"}) {
        const ElementInfo& e = elementTable()[static_cast<std::size_t>(elementIndex(name))];
        const QString text = QString::fromStdString(rig.form->model().element(elementIndex(name)).text);
        const qreal width = inkWidth(text, ArialFont(13, true));
        QVERIFY2(width <= e.rect.w, qPrintable(QStringLiteral("%1: %2 px in %3").arg(text).arg(width).arg(e.rect.w)));
    }

    // The menu bar within the window, the window as wide as the board.
    rig.form->show();
    QVERIFY(rig.shown());
    QVERIFY(rig.form->menuBar()->sizeHint().width() <= BoardSize.w);

    // The flat buttons of the fixed windows: their text inside the button.
    BoxAnswerer unreadableTable(byKeys("Return"));  // no Highscore.hsf here: its error box
    HighscoreWindow highscores(rig.form.get());
    InfoWindow info(rig.form.get());
    for (const QToolButton* button : {highscores.closeButton, info.okButton}) {
        const qreal width = inkWidth(button->text(), button->font());
        QVERIFY2(width <= button->width() - 4, qPrintable(button->text()));
    }

    // Every box the game shows: its buttons as wide as their captions, the
    // box on the screen.
    const QList<QDialog*> boxes{
        OpenYesNo(MsgKind::Warning,
                  QCoreApplication::translate(
                      "Game", "Wenn Sie jetzt den Schwierigkeitsgrad ändern, wird das aktuelle Spiel abgebrochen und "
                              "ein neues begonnen.\nFortfahren?"),
                  rig.form.get(), [](bool) {}),
        OpenOk(MsgKind::Error,
               QCoreApplication::translate("Help", "Die Hilfedatei „%1“ wurde nicht gefunden.\n\nGesucht in:\n%2"),
               rig.form.get(), {}, [] {}),
    };
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    for (QDialog* box : boxes) {
        QVERIFY(screen.contains(box->frameGeometry()));
        for (const QPushButton* button : box->findChildren<QPushButton*>())
            QVERIFY2(button->width() >= button->sizeHint().width(), qPrintable(button->text()));
        box->close();
    }
}

QTEST_MAIN(LanguageTest)
#include "tst_language.moc"
