// The help document of both front ends in both languages against what the
// program says and does: its links and contents, the texts it quotes, the
// numbers it gives, the menu table, the level and points tables, the screen
// reader's examples, and the HTML it is written in.

#include "HelpFiles.h"
#include "board/BoardNames.h"
#include "board/MenuTable.h"
#include "desktop/BoardWindow.h"
#include "desktop/Shell.h"
#include "desktop/StartUp.h"
#include "fakes/Fakes.h"
#include "highscore/HighscoreFile.h"
#include "platform/Language.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <memory>

using namespace tiraluk;
using namespace tiraluk::test;

namespace {

// A menu caption as the help shows it: the access letter, marked with '&' in
// the menu, underlined.
QString underlined(const QString& caption)
{
    const qsizetype amp = caption.indexOf(u'&');
    if (amp < 0 || amp + 1 >= caption.size())
        return caption;
    return caption.left(amp) + "<u>" + caption.mid(amp + 1, 1) + "</u>" + caption.mid(amp + 2);
}

QChar accessLetter(const QString& caption)
{
    const qsizetype amp = caption.indexOf(u'&');
    return amp >= 0 && amp + 1 < caption.size() ? caption.at(amp + 1).toUpper() : QChar();
}

QString withoutAmpersand(QString caption)
{
    return caption.remove(u'&');
}

// How the help writes small counts.
QString word(int n)
{
    static const QStringList words{"null", "ein", "zwei", "drei", "vier", "fünf", "sechs", "sieben"};
    return n >= 0 && n < words.size() ? words[n] : QString::number(n);
}

// One item of a menu bar: the captions from the menu down, and its key.
struct MenuItem {
    QStringList path;
    QString shortcut;
};

// The keys the help gives for an item: the access letters, after its key.
QString keysOf(const MenuItem& item, const QString& orWord)
{
    QString keys = QStringLiteral("Alt+") + accessLetter(item.path[0]);
    for (qsizetype i = 1; i < item.path.size(); ++i)
        keys += QStringLiteral(", ") + accessLetter(item.path[i]);
    return item.shortcut.isEmpty() ? keys : item.shortcut + orWord + keys;
}

// As the help's menu table names an item: a submenu item after its submenu.
QString tableCaption(const MenuItem& item)
{
    QString caption = underlined(item.path.last());
    if (item.path.size() == 3)
        caption = underlined(item.path[1]) + " → " + caption;
    return caption;
}

void collectMenu(const QMenu* menu, const QStringList& above, QList<MenuItem>& items)
{
    for (const QAction* action : menu->actions()) {
        if (action->isSeparator())
            continue;
        const QStringList path = above + QStringList{action->text()};
        if (action->menu())
            collectMenu(action->menu(), path, items);
        else
            items << MenuItem{path, action->shortcut().toString()};
    }
}

QAction* findAction(const QList<QAction*>& actions, const QStringList& path)
{
    for (QAction* action : actions) {
        if (action->text() != path.first())
            continue;
        if (path.size() == 1)
            return action;
        return action->menu() ? findAction(action->menu()->actions(), path.mid(1)) : nullptr;
    }
    return nullptr;
}

// The web page's menu as the page builds it from the game's menu table:
// the page's rows, nested by their menus, with their keys, shown in the
// catalogue's language as the page shows it. The language row stands for
// every language of the catalogue under its own name.
QList<MenuItem> pageMenu()
{
    QList<MenuItem> items;
    std::map<MenuCommand, QStringList> paths{{MenuCommand::None, {}}};
    for (const MenuEntry& row : MenuEntriesFor(FrontEnd::Page)) {
        const QStringList above = paths.at(row.menu);
        if (row.kind == MenuKind::Separator)
            continue;
        if (row.command == MenuCommand::Language) {
            for (const QString& code : AvailableLanguages())
                items << MenuItem{above + QStringList{LanguageMenuName(code)}, QString()};
            continue;
        }
        const QString caption = QCoreApplication::translate("Menu", row.caption);
        if (row.kind == MenuKind::Submenu)
            paths[row.command] = above + QStringList{caption};
        else
            items << MenuItem{above + QStringList{caption},
                              QString::fromLatin1(row.key.data(), static_cast<qsizetype>(row.key.size()))};
    }
    return items;
}

// The page's modules, one after the other.
QString pageScript()
{
    const QDir modules(QStringLiteral(TIRALUK_WEB_MODULES));
    QString script;
    for (const QString& name : modules.entryList({QStringLiteral("*.mjs")}, QDir::Files, QDir::Name))
        script += QString::fromUtf8(readAll(modules.filePath(name))) + u'\n';
    return script;
}

// What the desktop program shows a player, gathered by playing it: the board
// window with its shell, from the info window at its first activation to
// the question when it is closed, over a game that loses its last life.
struct ProgramFacts {
    QString failure;  // empty when every step went as planned
    QMap<QString, SeenBox> boxes;
    QStringList highscoreWindowTexts;  // its labels and buttons
    QList<MenuItem> menu;
    int livesAtStart = 0;
};

// Three distinct colours on b13..b15, so three drops fill pool 1 without a
// triple.
//                                   long track 1..15                                short track 1..6
const fakes::DealLayout PlainDeal{2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 6, 5, /**/ 2, 3, 4, 1, 1, 1};

// The program is played in the language given; its menu paths below are
// the German sources, shown through the catalogue.
ProgramFacts playTheProgram(const QString& language)
{
    UseLanguage(language);
    QCoreApplication::processEvents();
    const QString yes(accessLetter(QCoreApplication::translate("Box", "&Ja")));
    const QString no(accessLetter(QCoreApplication::translate("Box", "&Nein")));
    ProgramFacts facts;
    QTemporaryDir dir;
    const QString previousDir = QDir::currentPath();
    QDir::setCurrent(dir.path());

    Answer closeHighscoreWindow = [&facts](QWidget* window) {
        for (const QLabel* label : window->findChildren<QLabel*>())
            facts.highscoreWindowTexts << label->text();
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            facts.highscoreWindowTexts << button->text();
        pressKeys(window, QStringLiteral("Escape"));
    };
    Answer typeAnna = [](QWidget* box) {
        QTest::keyClicks(box->focusWidget(), QStringLiteral("Anna"));
        pressKeys(box, QStringLiteral("Return"));
    };
    // Each box as it comes, under the name the checks use.
    const QList<std::pair<QString, Answer>> script{
        {"info window", byKeys("Return")},      {"highscore window", closeHighscoreWindow},
        {"new game during a game", byKeys(no)}, {"giving up", byKeys("Escape")},
        {"level during a game", byKeys(yes)},   {"round lost", byKeys("Return")},
        {"game over", byKeys("Return")},        {"name box", typeAnna},
        {"name question", byKeys(yes)},         {"quit", byKeys("Escape")},
    };
    QList<Answer> answers;
    for (const auto& step : script)
        answers << step.second;
    BoxAnswerer boxes(answers);

    FileHighscoreBook highscore;
    fakes::FixedRandom random;
    for (int deal = 0; deal < 3; ++deal)
        fakes::scriptDeal(random, PlainDeal);
    RecordingOutput sound;
    StreamRandom unused;
    auto form = std::make_unique<BoardWindow>(highscore, random, sound);
    ConnectShell(*form);
    PrepareStart(form->game(), unused, 1024, 768);
    for (const QAction* menu : form->menuBar()->actions())
        if (menu->menu())
            collectMenu(menu->menu(), {menu->text()}, facts.menu);

    auto expectBoxes = [&](qsizetype count) {
        if (!QTest::qWaitFor([&] { return boxes.seen().size() >= count; }, 5000) && facts.failure.isEmpty())
            facts.failure = QStringLiteral("no box \"%1\"").arg(script[count - 1].first);
    };
    auto choose = [&](const QStringList& germanPath) {
        QStringList path;
        for (const QString& caption : germanPath)
            path << QCoreApplication::translate("Menu", caption.toUtf8().constData());
        if (QAction* action = findAction(form->menuBar()->actions(), path))
            action->trigger();
        else if (facts.failure.isEmpty())
            facts.failure = "no menu item " + path.join(u'/');
    };
    auto click = [&](const QString& names) {
        for (const QString& name : names.split(u' ')) {
            const Rect r = elementTable()[static_cast<std::size_t>(elementIndex(name.toStdString()))].rect;
            const QPoint centre(r.x + r.w / 2, r.y + r.h / 2);
            QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, form->canvas()->mapTo(form.get(), centre));
        }
    };

    form->show();
    expectBoxes(1);
    choose({"&Spiel", "&Highscore anzeigen"});
    expectBoxes(2);
    choose({"&Spiel", "&Neu"});
    facts.livesAtStart = form->game().state.Lives;
    choose({"&Spiel", "&Neu"});
    expectBoxes(3);
    choose({"&Spiel", "Neues &Rätsel"});
    expectBoxes(4);
    choose({"&Optionen", "Schwierigkeits&grad", "&Schwer (1 Kreis voll)"});
    expectBoxes(5);
    click(QStringLiteral("b15 p11 b14 p12 b13 p13"));  // one full pool loses on "Schwer"
    expectBoxes(6);
    form->game().state.Lives = 1;
    form->game().state.Points = 2450;
    click(QStringLiteral("b15 p11 b14 p12 b13 p13"));
    expectBoxes(9);
    form->close();
    expectBoxes(10);
    if (!form->isVisible() && facts.failure.isEmpty())
        facts.failure = QStringLiteral("the window closed after No");

    for (qsizetype i = 0; i < boxes.seen().size() && i < script.size(); ++i)
        facts.boxes[script[i].first] = boxes.seen()[i];
    form.reset();
    QDir::setCurrent(previousDir);
    UseLanguage(QStringLiteral("de"));
    QCoreApplication::processEvents();
    return facts;
}

const ProgramFacts& desktopProgram(const QString& language = QStringLiteral("de"))
{
    static QMap<QString, ProgramFacts> played;
    if (!played.contains(language))
        played.insert(language, playTheProgram(language));
    return played[language];
}

// Runs `make` with the language installed, as the program would show it.
template <typename Make>
auto inLanguage(const QString& language, Make make)
{
    UseLanguage(language);
    QCoreApplication::processEvents();
    auto made = make();
    UseLanguage(QStringLiteral("de"));
    QCoreApplication::processEvents();
    return made;
}

}  // namespace

Q_DECLARE_METATYPE(MenuItem)

class HelpDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void documentLinksAllResolve_data();
    void documentLinksAllResolve();
    void linksLandOnTheirTopic_data();
    void linksLandOnTheirTopic();
    void contentsLeadTheWay_data();
    void contentsLeadTheWay();
    void documentCoversTheGame_data();
    void documentCoversTheGame();
    void documentQuotesTheGamesTexts_data();
    void documentQuotesTheGamesTexts();
    void documentGivesTheGamesNumbers_data();
    void documentGivesTheGamesNumbers();
    void menuTableHoldsEveryItemWithItsKeys_data();
    void menuTableHoldsEveryItemWithItsKeys();
    void levelAndPointsTablesFollowTheGame_data();
    void levelAndPointsTablesFollowTheGame();
    void screenReaderExamplesAreTheGamesNames_data();
    void screenReaderExamplesAreTheGamesNames();
    void browserLongPressIsThePagesOwn();
    void documentIsPlainCurrentHtml_data();
    void documentIsPlainCurrentHtml();

    void everyLanguageHasTheSameTopicsAndLinks_data();
    void everyLanguageHasTheSameTopicsAndLinks();
};

void HelpDocumentTest::documentLinksAllResolve_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("front");
    for (const QString& language : Languages)
        for (const QString& front : Fronts)
            QTest::addRow("%s, %s", qPrintable(language), qPrintable(front)) << language << front;
}

void HelpDocumentTest::documentLinksAllResolve()
{
    QFETCH(QString, language);
    QFETCH(QString, front);
    const QString html = helpOf(front, language);
    QVERIFY(!html.isEmpty());

    QSet<QString> ids;
    const QRegularExpression idPattern(QStringLiteral(R"(\bid="([^"]+)\")"));
    for (const auto& match : idPattern.globalMatch(html)) {
        QVERIFY2(!ids.contains(match.captured(1)), qPrintable("id twice: " + match.captured(1)));
        ids.insert(match.captured(1));
    }

    const QRegularExpression hrefPattern(QStringLiteral(R"(<a\s[^>]*\bhref="([^"]*)\")"));
    int links = 0;
    for (const auto& match : hrefPattern.globalMatch(html)) {
        const QString href = match.captured(1);
        QVERIFY2(href.startsWith(u'#'), qPrintable("link leaves the file: " + href));
        QVERIFY2(ids.contains(href.mid(1)), qPrintable("link to no topic: " + href));
        ++links;
    }
    QVERIFY(links > 0);

    // Every topic is listed in the contents, which stand first.
    const QRegularExpression topicPattern(QStringLiteral(R"(<h2 id="([^"]+)\")"));
    const qsizetype firstTopic = html.indexOf(QStringLiteral("<h2"));
    QVERIFY(html.indexOf(QStringLiteral("id=\"inhalt\"")) < firstTopic);
    const QString contents = html.left(firstTopic);
    for (const auto& match : topicPattern.globalMatch(html))
        QVERIFY2(contents.contains("href=\"#" + match.captured(1) + "\""),
                 qPrintable("not in the contents: " + match.captured(1)));
}

void HelpDocumentTest::linksLandOnTheirTopic_data()
{
    // A link whose words name a topic must lead to that topic.
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("words");
    QTest::addColumn<QString>("target");

    for (const QString& front : Fronts) {
        auto row = [&front](const char* name, const char* topic, const char* words, const char* target) {
            QTest::addRow("%s: %s", qPrintable(front), name) << front << topic << words << target;
        };
        row("menu table to the colour symbols", "menue", "Farbsymbole", "farbsymbole");
        row("flush button to a stuck puzzle", "rueckholknopf", "Wenn nichts mehr geht", "festgefahren");
        row("keyboard to boxes and questions", "tastatur", "Meldungen und Fragen", "fragen");
        row("keyboard to putting back", "tastatur", "rechte Maustaste", "zuruecklegen");
        row("keyboard to the menu", "tastatur", "Das Menü und seine Tasten", "menue");
        row("screen reader to the keyboard ring", "bildschirmleser", "Auswahlring", "tastatur");
        row("boxes to the name box", "fragen", "Die Highscore-Liste", "highscore");
        row("putting back to the keyboard ring", "zuruecklegen", "Auswahlring", "tastatur");
    }
    QTest::addRow("browser: browser topic to putting back") << "browser"
                                                            << "browser"
                                                            << "Einen Stein zurücklegen"
                                                            << "zuruecklegen";
    QTest::addRow("browser: browser topic to the menu") << "browser"
                                                        << "browser"
                                                        << "Das Menü und seine Tasten"
                                                        << "menue";
}

void HelpDocumentTest::linksLandOnTheirTopic()
{
    QFETCH(QString, front);
    QFETCH(QString, topic);
    QFETCH(QString, words);
    QFETCH(QString, target);

    const QString section = topicSection(helpOf(front), topic);
    QVERIFY2(!section.isEmpty(), qPrintable("no topic " + topic));
    const QString link = "<a href=\"#" + target + "\">" + words + "</a>";
    QVERIFY2(section.contains(link), qPrintable(topic + " lacks " + link));
}

void HelpDocumentTest::contentsLeadTheWay_data()
{
    QTest::addColumn<QString>("front");
    for (const QString& front : Fronts)
        QTest::newRow(qPrintable(front)) << front;
}

// The contents page: the goal in one sentence, three steps to start, then
// the topics in groups; keys, colour symbols and the screen reader under
// the controls, each a topic of its own.
void HelpDocumentTest::contentsLeadTheWay()
{
    QFETCH(QString, front);
    const QString html = helpOf(front);
    const QString contents = html.left(html.indexOf(QStringLiteral("<h2"))).simplified();

    const qsizetype goal = contents.indexOf(QStringLiteral("<p><b>Tiraluk</b> ist ein Geduldsspiel"));
    const qsizetype steps = contents.indexOf(QStringLiteral("<ol>"));
    QVERIFY(goal > 0);
    QVERIFY(steps > goal);
    const QString stepList = contents.mid(steps, contents.indexOf(QStringLiteral("</ol>")) - steps);
    QCOMPARE(stepList.count(QStringLiteral("<li>")), 3);

    const QStringList groups{"Erste Schritte", "Die Regeln", "Punkte und Leben", "Bedienung"};
    qsizetype at = steps;
    QList<qsizetype> starts;
    for (const QString& group : groups) {
        const qsizetype next = contents.indexOf("<h3>" + group + "</h3>", at);
        QVERIFY2(next > at, qPrintable("group missing or out of order: " + group));
        starts << next;
        at = next;
    }
    starts << contents.size();
    auto groupOf = [&](const QString& topic) {
        const qsizetype link = contents.indexOf("href=\"#" + topic + "\"");
        for (int i = 0; i < groups.size(); ++i)
            if (link > starts[i] && link < starts[i + 1])
                return groups[i];
        return QString();
    };
    for (const char* topic : {"ziel", "brett", "start"})
        QCOMPARE(groupOf(QLatin1String(topic)), QStringLiteral("Erste Schritte"));
    for (const char* topic : {"aufnehmen", "zuruecklegen", "festgefahren"})
        QCOMPARE(groupOf(QLatin1String(topic)), QStringLiteral("Die Regeln"));
    for (const char* topic : {"punkte", "leben", "highscore"})
        QCOMPARE(groupOf(QLatin1String(topic)), QStringLiteral("Punkte und Leben"));
    for (const char* topic : {"menue", "tastatur", "fragen", "farbsymbole", "bildschirmleser"})
        QCOMPARE(groupOf(QLatin1String(topic)), QStringLiteral("Bedienung"));
}

void HelpDocumentTest::documentCoversTheGame_data()
{
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QStringList>("mustMention");

    for (const QString& front : Fronts) {
        auto row = [&front](const char* topic, const QStringList& words) {
            QTest::addRow("%s: %s", qPrintable(front), topic) << front << topic << words;
        };
        row("ziel", {"Runde", "verloren", "Leben"});
        row("brett", {"Kreis 1 ist der oberste", "Kreis 2 liegt rechts darunter", "Kreis 3 links darunter",
                      "Platz 1 oben, Platz 2 unten und Platz 3 links", "dem offenen Ende der Bahn am nächsten"});
        row("aufnehmen", {"<b>obersten</b>", "dem offenen Ende der Bahn am nächsten", "blinkt", "Fehlerton"});
        row("ablegen", {"<b>freien Platz</b>", "Fehlerton"});
        row("umsetzen", {"<b>ganz leer</b>"});
        row("zuruecklegen", {"<b>rechte Maustaste</b>", "Zahl im großen Ring", "Esc oder der Rücktaste"});
        row("rueckholknopf", {"kurze Bahn", "keinen Stein halten"});
        row("festgefahren", {"beide Bahnen leer", "Neues Rätsel"});
        row("leben", {"lässt sich noch anklicken", "<b>Spiel → Neu</b>"});
        row("highscore", {"größer als 0", "<b>Abbrechen</b>", "<b>Schließen</b>", "mit der Eingabetaste oder mit Esc"});
        row("tastatur", {"<b>Auswahlring</b>", "Umschalt+Tab", "Pfeiltasten",
                         "nach der letzten Stelle wieder zur ersten", "bleibt der Auswahlring stehen",
                         "ist der Kreis voll, zu seinem Platz 1", "zu Beginn jedes Rätsels auf ihrem obersten Stein",
                         "eine Maustaste über dem Brett drücken", "Leertaste und die Eingabetaste bewirken dort nichts",
                         "Tab, die Pfeiltasten und 1, 2, 3 bewegen nur den Auswahlring",
                         "den Rückholknopf, der nach dem Ende eines Spiels"});
        row("fragen", {"J für <b>Ja</b>", "N für <b>Nein</b>", "Alt+J und Alt+N", "Esc antwortet mit <b>Nein</b>",
                       "schließen Sie mit der Eingabetaste oder mit Esc"});
        row("farbsymbole", {"Symbol"});
    }
    QTest::addRow("desktop: highscore file")
        << "desktop"
        << "highscore" << QStringList{"Highscore.hsf", "~/.local/share/tiraluk", "Terminal"};
    QTest::addRow("desktop: closing the window") << "desktop"
                                                 << "menue" << QStringList{"Titelleiste", "Alt+F4"};
    QTest::addRow("browser: storage, export and import")
        << "browser"
        << "highscore"
        << QStringList{"Speicher des Browsers", "Highscore exportieren …", "Highscore importieren …",
                       "beschädigte Datei"};
    QTest::addRow("browser: quitting starts the page afresh")
        << "browser"
        << "menue" << QStringList{"beginnt die Seite von vorn", "ohne Rückfrage"};
    QTest::addRow("browser: touch puts back") << "browser"
                                              << "zuruecklegen" << QStringList{"Touchscreen", "mit zwei Fingern"};
    QTest::addRow("browser: keys while the help has the focus")
        << "browser"
        << "tastatur" << QStringList{"oder das Brett berühren", "nur F1 und F2"};
    QTest::addRow("browser: what is different")
        << "browser"
        << "browser" << QStringList{"ein Tippen wie ein Klick", "Soundeffekte", "Kreuz oben rechts"};
}

void HelpDocumentTest::documentCoversTheGame()
{
    QFETCH(QString, front);
    QFETCH(QString, topic);
    QFETCH(QStringList, mustMention);

    const QString section = topicSection(helpOf(front), topic);
    QVERIFY2(!section.isEmpty(), qPrintable("no topic " + topic));
    for (const QString& words : mustMention)
        QVERIFY2(section.contains(words), qPrintable(topic + " lacks " + words));
}

void HelpDocumentTest::documentQuotesTheGamesTexts_data()
{
    // The texts as the program shows them; where a number varies, with the
    // help's own example. A box's text stands apart as a block, with its
    // line breaks; captions and short texts are quoted.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shownAs");  // "box", "quote" or "bold"

    for (const QString& language : Languages)
        for (const QString& front : Fronts) {
            const ProgramFacts& program = desktopProgram(language);
            auto box = [&program](const char* name) { return program.boxes.value(QLatin1String(name)).text; };
            auto caption = [&program](const char* name) { return program.boxes.value(QLatin1String(name)).caption; };
            // Texts of the highscore window, taken only if the window shows them.
            auto inWindow = [&program](const QString& text) {
                return program.highscoreWindowTexts.contains(text) ? text : QString();
            };
            const QString close =
                inLanguage(language, [] { return QCoreApplication::translate("Windows", "Schließen"); });
            auto row = [&front, &language](const char* name, const char* topic, const QString& text,
                                           const char* shownAs) {
                QTest::addRow("%s, %s: %s", qPrintable(language), qPrintable(front), name)
                    << language << front << topic << text << shownAs;
            };
            row("info window", "start", caption("info window"), "quote");
            row("new game during a game", "start", box("new game during a game"), "box");
            row("round lost", "verloren", box("round lost"), "box");
            row("giving up", "verloren", box("giving up"), "box");
            row("level during a game", "stufen", box("level during a game"), "box");
            row("game over", "leben", box("game over"), "box");
            row("name box caption", "highscore", caption("name box"), "quote");
            row("name box prompt", "highscore", box("name box"), "quote");
            row("name question", "highscore", box("name question"), "box");
            row("highscore window", "highscore", caption("highscore window"), "quote");
            row("highscore window's button", "highscore", inWindow(close), "bold");
            // The file's "leer", as the window shows it in the language.
            const QString empty = inLanguage(language, [] { return QCoreApplication::translate("Windows", "leer"); });
            row("default entry", "highscore", inWindow(empty), "quote");
            // The page asks the game's own question (the menu table's).
            row("quit in the menu table", "menue", box("quit"), "quote");
            row("quit", "menue", box("quit"), "box");
            row("name box caption in the keys", "fragen", caption("name box"), "quote");
            row("windows in the keys", "fragen", caption("highscore window"), "quote");
        }
}

void HelpDocumentTest::documentQuotesTheGamesTexts()
{
    QFETCH(QString, language);
    QFETCH(QString, front);
    QFETCH(QString, topic);
    QFETCH(QString, text);
    QFETCH(QString, shownAs);

    QVERIFY2(desktopProgram(language).failure.isEmpty(), qPrintable(desktopProgram(language).failure));
    QVERIFY(!text.isEmpty());
    const QString section = topicSection(helpOf(front, language), topic);
    QVERIFY2(!section.isEmpty(), qPrintable("no topic " + topic));
    const Writing writing = writingOf(language);
    QString shown = writing.open + text + writing.close;
    if (shownAs == QLatin1String("box"))
        shown = "<p class=\"meldung\">" + QString(text).replace(u'\n', QStringLiteral("<br>")) + "</p>";
    else if (shownAs == QLatin1String("bold"))
        shown = "<b>" + text + "</b>";
    QVERIFY2(section.contains(shown), qPrintable(topic + " does not show " + shown));
    // The page shows the game's own text (from the game's tables), so the
    // help quotes what both front ends show; a text typed again in the
    // page's modules could drift from it.
    if (front == QLatin1String("browser") && language == QLatin1String("de"))
        for (const QChar quote : {u'\'', u'"'})
            QVERIFY2(!pageScript().contains(quote + text + quote), qPrintable("the page types " + text + " itself"));
}

void HelpDocumentTest::documentGivesTheGamesNumbers_data()
{
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("phrase");

    const int easy = Game::perColourOnLoss(LevelEasy);
    const int medium = Game::perColourOnLoss(LevelMedium);
    const int hard = Game::perColourOnLoss(LevelHard);
    const int lives = desktopProgram().livesAtStart;
    const QString places = KeyPlaceCount == 12 ? QStringLiteral("zwölf") : QString::number(KeyPlaceCount);
    const double ratio = double(Game::puzzleBonus(LevelHard)) / Game::puzzleBonus(LevelEasy);
    const QString bonusRatio =
        ratio > 4.5 && ratio < 5 ? QStringLiteral("fast fünfmal so hoch") : QStringLiteral("%1-mal so hoch").arg(ratio);
    for (const QString& front : Fronts) {
        auto row = [&front](const char* name, const char* topic, const QString& phrase) {
            QTest::addRow("%s: %s", qPrintable(front), name) << front << topic << phrase;
        };
        row("stones and colours", "ziel",
            QStringLiteral("%1 Steinen in %2 Farben, von jeder Farbe genau %3")
                .arg(DealSize)
                .arg(word(ColourCount))
                .arg(word(StonesPerColour)));
        row("lives in the goal", "ziel", QStringLiteral("eines Ihrer %1").arg(word(lives)));
        row("long track", "brett", QStringLiteral("Sie fasst %1 Steine").arg(LongTrackLength));
        row("short track", "brett", QStringLiteral("Sie fasst %1 Steine").arg(word(ShortTrackLength)));
        row("the deal", "start",
            QStringLiteral("%1 Leben und 0 Punkte, und das erste Rätsel wird ausgeteilt: %2 Steine auf die lange und "
                           "%3 auf die kurze Bahn")
                .arg(word(lives), QString::number(LongTrackLength), word(ShortTrackLength)));
        row("flush", "rueckholknopf", QStringLiteral("<b>%1 zufällig gewählte Steine</b>").arg(word(ShortTrackLength)));
        row("flush needs", "rueckholknopf",
            QStringLiteral("mindestens %1 Steine in den Kreisen").arg(word(ShortTrackLength)));
        row("colour solved", "geloest", QStringLiteral("Sie erhalten %1 Punkte").arg(Game::PoolPoints));
        row("bonus on top", "geloest", QStringLiteral("Zu den %1 Punkten für diese Farbe").arg(Game::PoolPoints));
        row("per colour on a loss", "verloren",
            QStringLiteral("auf „Leicht“ %1, auf „Mittel“ %2 und auf „Schwer“ %3").arg(easy).arg(medium).arg(hard));
        row("stuck puzzle given up", "festgefahren",
            QStringLiteral("für die %1 gelösten Farben auf „Leicht“ %2, auf „Mittel“ %3 und auf „Schwer“ %4 Punkte")
                .arg(word(ColourCount - 1))
                .arg((ColourCount - 1) * easy)
                .arg((ColourCount - 1) * medium)
                .arg((ColourCount - 1) * hard));
        row("seventh colour on Leicht", "punkte",
            QStringLiteral("erhalten Sie %1 Punkte für die Farbe und dazu %2 Punkte Rätselbonus")
                .arg(Game::PoolPoints)
                .arg(Game::puzzleBonus(LevelEasy)));
        row("lost round on Mittel", "punkte",
            QStringLiteral("3 × %1 Punkte erhalten, nun kommen 3 × %2 = %3 Punkte dazu")
                .arg(Game::PoolPoints)
                .arg(medium)
                .arg(3 * medium));
        row("lives", "leben", QStringLiteral("mit <b>%1 Leben</b>").arg(word(lives)));
        row("places", "highscore", QStringLiteral("die %1 besten Ergebnisse").arg(word(HighscorePlaces)));
        row("when a score enters", "highscore",
            QStringLiteral("größer als 0 ist und mindestens so groß wie die Punktzahl auf Platz %1")
                .arg(HighscorePlaces));
        row("name length", "highscore", QStringLiteral("höchstens %1 Zeichen").arg(HighscoreNameMax));
        row("default entries", "highscore", QStringLiteral("%1 leeren Einträgen").arg(word(HighscorePlaces)));
        row("keyboard places", "tastatur", QStringLiteral("auf einer von %1 Stellen").arg(places));
        row("bonus on Schwer against Leicht", "tipps", QStringLiteral("Rätselbonus dort ") + bonusRatio);
    }
}

void HelpDocumentTest::documentGivesTheGamesNumbers()
{
    QFETCH(QString, front);
    QFETCH(QString, topic);
    QFETCH(QString, phrase);

    const QString section = topicSection(helpOf(front), topic);
    QVERIFY2(!section.isEmpty(), qPrintable("no topic " + topic));
    QVERIFY2(section.contains(phrase), qPrintable(topic + " lacks " + phrase));
}

void HelpDocumentTest::menuTableHoldsEveryItemWithItsKeys_data()
{
    // The items as each front end's menu bar holds them, captions with their
    // access letters; the keys follow from those letters.
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QList<MenuItem>>("items");
    for (const QString& language : Languages) {
        QTest::addRow("%s, desktop, from the board window", qPrintable(language))
            << language << "desktop" << desktopProgram(language).menu;
        QTest::addRow("%s, browser, from the page's script", qPrintable(language))
            << language << "browser" << inLanguage(language, [] { return pageMenu(); });
    }
}

void HelpDocumentTest::menuTableHoldsEveryItemWithItsKeys()
{
    QFETCH(QString, language);
    QFETCH(QString, front);
    QFETCH(QList<MenuItem>, items);

    QVERIFY2(desktopProgram(language).failure.isEmpty(), qPrintable(desktopProgram(language).failure));
    QVERIFY(items.size() >= 10);
    const QString section = topicSection(helpOf(front, language), QStringLiteral("menue"));
    QVERIFY(!section.isEmpty());

    // Each row of the table: the menu (or nothing under the first row of a
    // menu), the item, its keys.
    const QRegularExpression rowPattern(
        QStringLiteral(R"(<tr><td>([^<]*(?:<u>.</u>[^<]*)?)</td><td>(.*?)</td><td>(.*?)</td>)"));
    QSet<QString> rows;
    QSet<QString> menus;
    for (const auto& match : rowPattern.globalMatch(section)) {
        rows.insert(match.captured(2) + " | " + match.captured(3));
        if (!match.captured(1).isEmpty())
            menus.insert(match.captured(1));
    }
    QSet<QString> expected;
    QSet<QString> expectedMenus;
    for (const MenuItem& item : items) {
        expected.insert(tableCaption(item) + " | " + keysOf(item, writingOf(language).orWord));
        expectedMenus.insert(underlined(item.path[0]));
    }
    QCOMPARE(rows.size(), qsizetype(items.size()));
    for (const QString& row : expected)
        QVERIFY2(rows.contains(row), qPrintable("no row " + row));
    QCOMPARE(menus, expectedMenus);
}

void HelpDocumentTest::levelAndPointsTablesFollowTheGame_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QList<MenuItem>>("items");
    QTest::addColumn<QString>("levelMenu");
    for (const QString& language : Languages) {
        const QString levelMenu =
            inLanguage(language, [] { return QCoreApplication::translate("Menu", "Schwierigkeits&grad"); });
        QTest::addRow("%s, desktop", qPrintable(language))
            << language << "desktop" << desktopProgram(language).menu << levelMenu;
        QTest::addRow("%s, browser", qPrintable(language))
            << language << "browser" << inLanguage(language, [] { return pageMenu(); }) << levelMenu;
    }
}

void HelpDocumentTest::levelAndPointsTablesFollowTheGame()
{
    QFETCH(QString, language);
    QFETCH(QString, front);
    QFETCH(QList<MenuItem>, items);
    QFETCH(QString, levelMenu);

    // The level table names the menu's items, in the menu's order.
    QStringList levels;
    for (const MenuItem& item : items)
        if (item.path.size() == 3 && item.path[1] == levelMenu)
            levels << withoutAmpersand(item.path[2]);
    QCOMPARE(levels.size(), 3);
    const QString stufen = topicSection(helpOf(front, language), QStringLiteral("stufen"));
    qsizetype at = 0;
    for (const QString& level : levels) {
        at = stufen.indexOf("<tr><td>" + level + "</td>", at);
        QVERIFY2(at > 0, qPrintable("no level row " + level));
    }

    // The points table: header, then a solved colour, a solved puzzle, and
    // each solved colour of a lost or given-up round, by level.
    const QString section = topicSection(helpOf(front, language), QStringLiteral("punkte"));
    QList<QStringList> rows;
    const QRegularExpression cellPattern(QStringLiteral(R"(<t[hd][^>]*>([^<]*)</t[hd]>)"));
    for (const QString& row : section.split(QStringLiteral("<tr>")).mid(1)) {
        QStringList cells;
        for (const auto& match : cellPattern.globalMatch(row))
            cells << match.captured(1).trimmed();
        rows << cells.mid(1);
    }
    // The header: each level's name, its menu item without the count.
    QStringList names;
    for (const QString& level : levels)
        names << level.section(QStringLiteral(" ("), 0, 0);
    QList<QStringList> expected{names, {}, {}, {}};
    for (int level : {LevelEasy, LevelMedium, LevelHard}) {
        expected[1] << QString::number(Game::PoolPoints);
        expected[2] << QString::number(Game::puzzleBonus(level));
        expected[3] << QString::number(Game::perColourOnLoss(level));
    }
    QCOMPARE(rows, expected);
}

void HelpDocumentTest::screenReaderExamplesAreTheGamesNames_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("name");

    // A board with a blue stone on top of the long track, pool 1 empty, a
    // red stone held from p21; the panels as drawn.
    GameState state;
    state.LongTrackTop = 15;
    state.LongTrack[15] = 1;
    for (int pool = 1; pool <= PoolCount; ++pool)
        for (int slot = 1; slot <= SlotCount; ++slot)
            state.Pools[pool][slot] = NoStone;
    state.Pools[2][1] = 5;
    state.Held = 21;
    const PanelTexts panels{"3", "325", "4"};
    const int p12 = static_cast<int>(KeyPlace::p12);
    const int p21 = static_cast<int>(KeyPlace::p21);
    for (const QString& language : Languages)
        for (const QString& front : Fronts)
            for (int entry : {static_cast<int>(KeyPlace::LongTrack), p12, p21, CounterEntry, PointsEntry})
                QTest::addRow("%s, %s: %d", qPrintable(language), qPrintable(front), entry)
                    << language << front
                    << inLanguage(language, [&] { return QString::fromStdString(EntryName(state, panels, entry)); });
}

void HelpDocumentTest::screenReaderExamplesAreTheGamesNames()
{
    QFETCH(QString, language);
    QFETCH(QString, front);
    QFETCH(QString, name);
    const QString section = topicSection(helpOf(front, language), QStringLiteral("bildschirmleser"));
    const Writing w = writingOf(language);
    QVERIFY2(section.contains(w.open + name + w.close), qPrintable("no example " + name));
    const QString board = inLanguage(language, [] { return QCoreApplication::translate("Board", "Spielbrett"); });
    QVERIFY(section.contains(w.open + board + w.close));
}

void HelpDocumentTest::browserLongPressIsThePagesOwn()
{
    const QRegularExpression constant(QStringLiteral(R"(LONG_PRESS_MS = (\d+);)"));
    const auto match = constant.match(pageScript());
    QVERIFY(match.hasMatch());
    QCOMPARE(match.captured(1).toInt(), 500);  // "eine halbe Sekunde"
    const QString browser = helpOf(QStringLiteral("browser"));
    for (const char* topic : {"zuruecklegen", "browser"})
        QVERIFY(topicSection(browser, QLatin1String(topic)).contains(QStringLiteral("eine halbe Sekunde")));
    QVERIFY(!helpOf(QStringLiteral("desktop")).contains(QStringLiteral("halbe Sekunde")));
}

void HelpDocumentTest::documentIsPlainCurrentHtml_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("front");
    for (const QString& language : Languages)
        for (const QString& front : Fronts)
            QTest::addRow("%s, %s", qPrintable(language), qPrintable(front)) << language << front;
}

// Layout by the style sheet, not by old attributes; quotes never nested (a
// box's own quotation marks stand in a block of their own); and one word
// for one thing throughout.
void HelpDocumentTest::documentIsPlainCurrentHtml()
{
    QFETCH(QString, language);
    QFETCH(QString, front);
    const QString html = helpOf(front, language);
    QVERIFY(html.startsWith(QStringLiteral("<!DOCTYPE html>")));
    QVERIFY(html.contains("<html lang=\"" + language + "\">"));
    for (const char* old : {"<tt>", " align=", "cellspacing", " border=", "bgcolor", "<font", "<center"})
        QVERIFY2(!html.contains(QLatin1String(old)), old);

    const Writing w = writingOf(language);
    const QRegularExpression quote(QString(w.open) + "([^" + w.close + "]*)" + w.close);
    int quotes = 0;
    for (const auto& match : quote.globalMatch(html)) {
        QVERIFY2(!match.captured(1).contains(w.open) && !match.captured(1).contains(u'"'),
                 qPrintable("nested quote: " + match.captured(0)));
        ++quotes;
    }
    QCOMPARE(html.count(w.open), quotes);
    QCOMPARE(html.count(w.close), quotes);
    if (language != QLatin1String("de"))
        return;

    // The first word of each pair is what the help says.
    const QList<std::pair<const char*, const char*>> vocabulary{
        {"oberste", "vorderste"},      {"Auswahlring", "Tastaturcursor"},          {"voll werden", "volllaufen"},
        {"festfahren", "feststecken"}, {"An allen anderen", "Über allem anderen"},
    };
    for (const auto& [say, avoid] : vocabulary) {
        QVERIFY2(html.contains(QString::fromUtf8(say)), say);
        QVERIFY2(!html.contains(QString::fromUtf8(avoid)), avoid);
    }
}

void HelpDocumentTest::everyLanguageHasTheSameTopicsAndLinks_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QString>("front");
    for (const QString& language : Languages.mid(1))
        for (const QString& front : Fronts)
            QTest::addRow("%s, %s", qPrintable(language), qPrintable(front)) << language << front;
}

// A translation of the help has the German's topics in the German's order,
// under the same ids, each with the same links in the same order.
void HelpDocumentTest::everyLanguageHasTheSameTopicsAndLinks()
{
    QFETCH(QString, language);
    QFETCH(QString, front);
    auto outline = [](const QString& html) {
        QStringList parts;
        const QRegularExpression pattern(QStringLiteral(R"re(<h[12] id="([^"]+)"|<a\s[^>]*\bhref="([^"]*)")re"));
        for (const auto& match : pattern.globalMatch(html))
            parts << (match.captured(1).isEmpty() ? "  -> " + match.captured(2) : match.captured(1));
        return parts;
    };
    const QStringList german = outline(helpOf(front));
    QVERIFY(german.size() > 30);
    QCOMPARE(outline(helpOf(front, language)), german);
    // One help.css serves the browser's help in every language.
    const QRegularExpression style(QStringLiteral("<style>.*</style>"), QRegularExpression::DotMatchesEverythingOption);
    QCOMPARE(style.match(helpOf(QStringLiteral("desktop"), language)).captured(),
             style.match(helpOf(QStringLiteral("desktop"))).captured());
}

QTEST_MAIN(HelpDocumentTest)
#include "tst_helpdocument.moc"
