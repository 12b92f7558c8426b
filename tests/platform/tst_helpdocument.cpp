// The help document of both front ends in both languages against what the
// program says and does: its links and contents, the texts it quotes, the
// numbers it gives, the menu table, the level and points tables, the screen
// reader's examples, and the HTML it is written in.

#include "HelpFiles.h"
#include "board/BoardNames.h"
#include "board/KeyboardPlaces.h"
#include "board/MenuTable.h"
#include "desktop/BoardWindow.h"
#include "desktop/HighscoreWindow.h"
#include "desktop/Shell.h"
#include "desktop/StartUp.h"
#include "fakes/Fakes.h"
#include "highscore/HighscoreFile.h"
#include "highscore/HighscoreTable.h"
#include "platform/Language.h"
#include "platform/MessageBoxes.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopRig.h"
#include "support/HighscoreFixture.h"
#include "text/Captions.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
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

// What the program does that the help's sentences describe, each played on
// the board window (or asked of the keyboard's places) as a player would
// find it out. Every fact holds when its check returns no failure.
enum class Fact {
    PoolsStandAsSaid,     // pool 1 highest, pool 2 below it on the right, pool 3 on the left
    SlotsStandAsSaid,     // in every pool: slot 1 at the top, slot 2 at the bottom, slot 3 on the left
    OnlyTheTopStone,      // a track's top stone is taken, the one under it refused with the error sound
    HeldStoneBlinks,      // holding a stone runs the blink
    OccupiedSlotRefused,  // a drop on a used slot: the error sound, the stone still held
    PoolMoveOnlyIntoAnEmptyPool,
    RightButtonPutsBack,  // a right press on open ground, nothing over the counter
    EscapeAndBackspacePutBack,
    FlushButtonWithEmptyShortTrack,
    FlushNotWhileHolding,
    FlushButtonAfterTheGame,   // still clicked or pressed by a key after the game, points and lives kept
    KeyRingShowsAndHides,      // a board key shows it, a mouse press hides it
    ShiftTabStepsBack,         // from the first place to the last
    TabWraps,                  // after the last place the first
    ArrowsMoveOrStay,          // to a place in that direction, or nowhere
    DigitsToTheFirstFreeSlot,  // or slot 1 of a full pool
    RingOnTheTopAtADeal,
    EmptyTrackDoesNothing,  // its place acts on nothing
    KeysOnlyMoveWithoutAGame,
    ReturnChoosesTheFirstOffer,  // with no game, the board line's first button: a new game
    QuestionKeys,                // J and Alt+J answer Yes, N, Alt+N and Escape No
    MessageClosesByKey,          // Return or Escape
    HighscoreWindowClosesByKey,
    ClosingTheWindowAsks,  // the quit question
    FolderOfTheLauncher,   // the launcher keeps the files in ~/.local/share/tiraluk
};

// The board window on a deal whose b13..b15 are three colours, so that
// three drops fill pool 1 without a triple; the boxes answered OK.
struct FactRig : WindowRig<> {
    FactRig() : WindowRig({.framesOff = true, .answer = byClicking({QStringLiteral("okButton")})})
    {
        deal(PlainDeal, 7);
    }
    bool holds() const { return form->game().state.Held != NoStone; }
    KeyPlace place() const { return form->model().keyPlace(); }
    QString lastSound() const { return sound.played.isEmpty() ? QString() : sound.played.last(); }
    void rightPress(QPoint at)
    {
        press(at, Qt::RightButton);
        release(at, Qt::RightButton);
    }
};

// Six stones in the pools, none full, the short track empty: the flush
// button shows.
const char* const FlushReady = "s6 p11 s5 p21 s4 p31 s3 p12 s2 p22 s1 p32";
const QPoint OpenGround(620, 300);

QPoint centreOf(const std::string& name)
{
    return elementRect(name).center();
}

// The centre of a pool's three slots.
QPoint poolCentre(int pool)
{
    QPoint sum;
    for (int slot = 1; slot <= SlotCount; ++slot)
        sum += centreOf(SlotName(pool, slot));
    return sum / SlotCount;
}

// Whether the box that `open` brings up is closed by `keys` (pressed as a
// player would) well before the answerer's own safety would close it.
bool closesBy(const QString& keys, const std::function<void()>& open)
{
    BoxAnswerer boxes(byKeys(keys));
    QElapsedTimer clock;
    clock.start();
    open();  // the box may open at once or from the event loop
    return QTest::qWaitFor([&boxes] { return !boxes.seen().isEmpty(); }, 3000) && waitUntilNoBox(4000) &&
           clock.elapsed() < 4000 && boxes.seen().size() == 1;
}

bool answeredBy(const QString& keys)
{
    BoxAnswerer boxes(byKeys(keys));
    return askYesNo(MsgKind::Confirmation, QStringLiteral("?"));
}

// Why the fact does not hold; empty when it does.
QString failureOf(Fact fact)
{
    switch (fact) {
    case Fact::PoolsStandAsSaid: {
        const QPoint one = poolCentre(1), two = poolCentre(2), three = poolCentre(3);
        if (!(one.y() < two.y() && one.y() < three.y() && three.x() < one.x() && one.x() < two.x()))
            return QStringLiteral("pool 1 is not the highest with pool 3 left and pool 2 right below it");
        return {};
    }
    case Fact::SlotsStandAsSaid:
        for (int pool = 1; pool <= PoolCount; ++pool) {
            const QPoint top = centreOf(SlotName(pool, 1)), bottom = centreOf(SlotName(pool, 2)),
                         left = centreOf(SlotName(pool, 3));
            if (!(top.y() < bottom.y() && left.x() < top.x() && left.x() < bottom.x()))
                return QStringLiteral("pool %1's slots stand otherwise").arg(pool);
        }
        return {};
    case Fact::OnlyTheTopStone: {
        FactRig rig;
        rig.click("b14");
        if (rig.holds() || rig.lastSound() != QLatin1String("FEHLER"))
            return QStringLiteral("the stone under the top is not refused with the error sound");
        rig.click("b15");
        return rig.holds() ? QString() : QStringLiteral("the top stone is not taken");
    }
    case Fact::HeldStoneBlinks: {
        FactRig rig;
        rig.click("b15");
        return rig.form->blinkTimer->isActive() ? QString() : QStringLiteral("no blink");
    }
    case Fact::OccupiedSlotRefused: {
        FactRig rig;
        rig.clicks("b15 p21 b14 p21");
        return rig.holds() && rig.lastSound() == QLatin1String("FEHLER") ? QString()
                                                                         : QStringLiteral("the used slot took it");
    }
    case Fact::PoolMoveOnlyIntoAnEmptyPool: {
        FactRig rig;
        rig.clicks("b15 p11 b14 p21 p11 p22");
        if (!rig.holds() || rig.lastSound() != QLatin1String("FEHLER"))
            return QStringLiteral("a pool with a stone took a stone from another pool");
        rig.click("p31");
        return rig.holds() ? QStringLiteral("the empty pool refused it") : QString();
    }
    case Fact::RightButtonPutsBack: {
        FactRig rig;
        rig.click("b15");
        rig.rightPress(centreOf("Label3"));
        if (!rig.holds())
            return QStringLiteral("a right press over the counter put the stone back");
        rig.rightPress(OpenGround);
        return rig.holds() ? QStringLiteral("a right press on open ground did not put it back") : QString();
    }
    case Fact::EscapeAndBackspacePutBack:
        for (const int key : {int(Qt::Key_Escape), int(Qt::Key_Backspace)}) {
            FactRig rig;
            rig.click("b15");
            rig.key(key);
            if (rig.holds())
                return QKeySequence(key).toString() + QStringLiteral(" did not put the stone back");
        }
        return {};
    case Fact::FlushButtonWithEmptyShortTrack: {
        FactRig rig;
        if (rig.visible("switch"))
            return QStringLiteral("the button shows over a full short track");
        rig.clicks(QString::fromLatin1(FlushReady));
        return rig.visible("switch") ? QString() : QStringLiteral("no button at an empty short track");
    }
    case Fact::FlushNotWhileHolding: {
        FactRig rig;
        rig.clicks(QString::fromLatin1(FlushReady) + QStringLiteral(" b15 switch"));
        if (!rig.visible("switch") || !rig.holds())
            return QStringLiteral("the button worked while a stone was held");
        rig.rightPress(OpenGround);
        rig.click("switch");
        return rig.visible("switch") ? QStringLiteral("the button did not work") : QString();
    }
    case Fact::FlushButtonAfterTheGame:
        // Clicked, or pressed by Space once the ring stands on it.
        for (const bool byKey : {false, true}) {
            FactRig rig;
            rig.clicks(QString::fromLatin1(FlushReady));
            rig.state().Running = false;  // the last life gone, the button still shown
            const int points = rig.state().Points, lives = rig.state().Lives;
            if (byKey) {
                for (int i = 0; i <= KeyPlaceCount && rig.place() != KeyPlace::Switch; ++i)
                    rig.key(Qt::Key_Tab);
                rig.key(Qt::Key_Space);
            } else {
                rig.click("switch");
            }
            if (rig.visible("switch"))
                return byKey ? QStringLiteral("Space did not press the button after the game")
                             : QStringLiteral("the button could not be clicked after the game");
            if (rig.state().Points != points || rig.state().Lives != lives)
                return QStringLiteral("points or lives changed");
        }
        return {};
    case Fact::KeyRingShowsAndHides: {
        FactRig rig;
        rig.key(Qt::Key_Tab);
        if (!rig.canvas().isKeyRingShown())
            return QStringLiteral("a board key does not show the ring");
        rig.press(OpenGround, Qt::LeftButton);
        rig.release(OpenGround, Qt::LeftButton);
        return rig.canvas().isKeyRingShown() ? QStringLiteral("a mouse press does not hide it") : QString();
    }
    case Fact::ShiftTabStepsBack: {
        FactRig rig;
        rig.key(Qt::Key_Tab);
        rig.key(Qt::Key_Tab, Qt::ShiftModifier);
        if (rig.place() != KeyPlace::LongTrack)
            return QStringLiteral("Shift+Tab does not step back");
        rig.key(Qt::Key_Tab, Qt::ShiftModifier);
        return rig.place() == KeyPlace::p33 ? QString() : QStringLiteral("the first place does not lead to the last");
    }
    case Fact::TabWraps: {
        FactRig rig;
        rig.key(Qt::Key_3);
        rig.key(Qt::Key_Tab);
        rig.key(Qt::Key_Tab);
        if (rig.place() != KeyPlace::p33)
            return QStringLiteral("Tab does not walk pool 3's slots");
        rig.key(Qt::Key_Tab);  // the flush button is hidden: p33 is the last place
        return rig.place() == KeyPlace::LongTrack ? QString() : QStringLiteral("no wrap after the last place");
    }
    case Fact::ArrowsMoveOrStay: {
        FactRig rig;
        rig.key(Qt::Key_Right);
        if (rig.place() == KeyPlace::LongTrack)
            return QStringLiteral("Right did not move from the long track");
        // Some place has no neighbour in some direction; there the ring stays.
        const PlaceView view{.longTop = 15, .shortTop = 6};
        for (int p = 0; p < KeyPlaceCount - 1; ++p)
            for (const auto& [key, direction] :
                 {std::pair{Qt::Key_Left, KeyDirection::Left}, std::pair{Qt::Key_Right, KeyDirection::Right},
                  std::pair{Qt::Key_Up, KeyDirection::Up}, std::pair{Qt::Key_Down, KeyDirection::Down}}) {
                const KeyPlace from = static_cast<KeyPlace>(p);
                if (placeInDirection(from, direction, view) != from)
                    continue;
                FactRig at;
                for (int i = 0; i <= KeyPlaceCount && at.place() != from; ++i)
                    at.key(Qt::Key_Tab);
                at.key(key);
                return at.place() == from ? QString() : QStringLiteral("the ring moved where no place lies");
            }
        return QStringLiteral("every arrow finds a place from everywhere");
    }
    case Fact::DigitsToTheFirstFreeSlot: {
        FactRig rig;
        rig.clicks(QStringLiteral("b15 p11"));
        rig.key(Qt::Key_1);
        if (rig.place() != KeyPlace::p12)
            return QStringLiteral("1 did not go to pool 1's first free slot");
        rig.clicks(QStringLiteral("b14 p12 b13 p13"));
        rig.key(Qt::Key_2);
        rig.key(Qt::Key_1);
        return rig.place() == KeyPlace::p11 ? QString() : QStringLiteral("1 did not go to a full pool's slot 1");
    }
    case Fact::RingOnTheTopAtADeal: {
        FactRig rig;
        return rig.place() == KeyPlace::LongTrack &&
                       toQRect(placeRect(KeyPlace::LongTrack, PlaceView{.longTop = LongTrackLength})) ==
                           elementRect(LongTrackName(LongTrackLength))
                   ? QString()
                   : QStringLiteral("the ring is not on the long track's top at a deal");
    }
    case Fact::EmptyTrackDoesNothing:
        return !placeActs(KeyPlace::LongTrack, PlaceView{.longTop = 0}) &&
                       placeActs(KeyPlace::LongTrack, PlaceView{.longTop = LongTrackLength})
                   ? QString()
                   : QStringLiteral("an empty track's place acts");
    case Fact::KeysOnlyMoveWithoutAGame: {
        WindowRig<> rig;
        const GameState before = rig.state();
        rig.key(Qt::Key_Tab);
        rig.key(Qt::Key_Space);
        rig.key(Qt::Key_2);
        rig.key(Qt::Key_Escape);
        if (rig.form->model().keyPlace() != KeyPlace::p21)
            return QStringLiteral("the keys did not move the ring");
        return rig.state() == before && rig.sound.played.isEmpty() ? QString()
                                                                   : QStringLiteral("a key changed the game");
    }
    case Fact::ReturnChoosesTheFirstOffer: {
        WindowRig<> rig;
        rig.key(Qt::Key_Return);
        return rig.state().Running ? QString() : QStringLiteral("Return did not start a game");
    }
    case Fact::QuestionKeys: {
        const QString yes(accessLetter(QCoreApplication::translate("Box", YesButton)));
        const QString no(accessLetter(QCoreApplication::translate("Box", NoButton)));
        if (!answeredBy(yes) || !answeredBy("Alt+" + yes))
            return QStringLiteral("the Yes letter does not answer Yes");
        for (const QString& keys : {no, "Alt+" + no, QStringLiteral("Escape")})
            if (answeredBy(keys))
                return keys + QStringLiteral(" does not answer No");
        return {};
    }
    case Fact::MessageClosesByKey:
        for (const char* key : {"Return", "Escape"})
            if (!closesBy(QLatin1String(key),
                          [] { OpenOk(MsgKind::Information, QStringLiteral("!"), nullptr, {}, [] {}); }))
                return QLatin1String(key) + QStringLiteral(" does not close a message");
        return {};
    case Fact::ClosingTheWindowAsks: {
        const ProgramFacts& program = desktopProgram();
        return program.failure.isEmpty() && program.boxes.value(QStringLiteral("quit")).text ==
                                                QCoreApplication::translate("Windows", QuitQuestion)
                   ? QString()
                   : QStringLiteral("closing the window does not ask to quit");
    }
    case Fact::FolderOfTheLauncher: {
        // The launcher run with a stand-in game beside it that tells the
        // folder it was started in.
        QTemporaryDir dir;
        const QString launcher = dir.filePath(QStringLiteral("tiraluk-launcher"));
        if (!QFile::copy(QStringLiteral(TIRALUK_LAUNCHER), launcher) ||
            !writeFile(dir.filePath(QStringLiteral("tiraluk")), "#!/bin/sh\npwd\n") ||
            !QFile::setPermissions(dir.filePath(QStringLiteral("tiraluk")),
                                   QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner))
            return QStringLiteral("no stand-in game");
        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove(QStringLiteral("XDG_DATA_HOME"));
        environment.insert(QStringLiteral("HOME"), dir.path());
        run.setProcessEnvironment(environment);
        run.start(QStringLiteral("sh"), {launcher});
        const QString started =
            run.waitForFinished(10000) ? QString::fromLocal8Bit(run.readAllStandardOutput()).trimmed() : QString();
        return started == dir.filePath(QStringLiteral(".local/share/tiraluk"))
                   ? QString()
                   : QStringLiteral("the launcher starts the game in ") + started;
    }
    case Fact::HighscoreWindowClosesByKey: {
        // The window reads the table of the working folder: a fresh one.
        QTemporaryDir dir;
        const QString previousDir = QDir::currentPath();
        if (!fixture::writeBytes(fixture::hsf(dir.path()), fixture::defaults()) || !QDir::setCurrent(dir.path()))
            return QStringLiteral("no highscore table");
        QString failure;
        for (const char* key : {"Return", "Escape"})
            if (failure.isEmpty() && !closesBy(QLatin1String(key), [] { ShowHighscoreWindow(); }))
                failure = QLatin1String(key) + QStringLiteral(" does not close the highscore window");
        QDir::setCurrent(previousDir);
        return failure;
    }
    }
    return QStringLiteral("no such fact");
}

// Menu items, buttons, access keys and files as the help names them, each
// written from the program's own caption, so a renamed one shows: rows of
// documentGivesTheGamesNumbersAndNames.
void addNameRows()
{
    auto caption = [](MenuCommand command) {
        for (const MenuEntry& row : menuTable())
            if (row.command == command)
                return withoutAmpersand(QCoreApplication::translate("Menu", row.caption));
        return QString();
    };
    auto item = [&caption](MenuCommand command) {
        return "<b>" + caption(MenuCommand::GameMenu) + " → " + caption(command) + "</b>";
    };
    auto button = [](const char* context, const char* text) {
        return "<b>" + withoutAmpersand(QCoreApplication::translate(context, text)) + "</b>";
    };
    const QString yes = QCoreApplication::translate("Box", YesButton);
    const QString no = QCoreApplication::translate("Box", NoButton);
    for (const QString& front : Fronts) {
        auto row = [&front](const char* name, const char* topic, const QString& phrase) {
            QTest::addRow("%s: %s", qPrintable(front), name) << front << topic << phrase;
        };
        row("new puzzle when stuck", "festgefahren", item(MenuCommand::NewPuzzle));
        row("a new game after the last life", "leben", item(MenuCommand::NewGame));
        row("the name box's cancel", "highscore", button("Box", CancelButton));
        row("the highscore window's close", "highscore", button("Windows", CloseButton));
        row("Yes by its letter", "fragen", QString(accessLetter(yes)) + " für " + button("Box", YesButton));
        row("No by its letter", "fragen", QString(accessLetter(no)) + " für " + button("Box", NoButton));
        row("the access keys", "fragen",
            QStringLiteral("Alt+%1 und Alt+%2").arg(accessLetter(yes)).arg(accessLetter(no)));
    }
    QTest::addRow("desktop: the highscore file") << "desktop"
                                                 << "highscore" << QString::fromLatin1(HighscoreFileName);
    QTest::addRow("browser: export") << "browser"
                                     << "highscore" << caption(MenuCommand::ExportHighscores);
    QTest::addRow("browser: import") << "browser"
                                     << "highscore" << caption(MenuCommand::ImportHighscores);
}

}  // namespace

Q_DECLARE_METATYPE(MenuItem)
Q_DECLARE_METATYPE(Fact)

class HelpDocumentTest : public QObject {
    Q_OBJECT

private slots:
    void documentLinksAllResolve_data();
    void documentLinksAllResolve();
    void linksLandOnTheirTopic_data();
    void linksLandOnTheirTopic();
    void contentsLeadTheWay_data();
    void contentsLeadTheWay();
    void documentDescribesWhatTheProgramDoes_data();
    void documentDescribesWhatTheProgramDoes();
    void documentQuotesTheGamesTexts_data();
    void documentQuotesTheGamesTexts();
    void documentGivesTheGamesNumbersAndNames_data();
    void documentGivesTheGamesNumbersAndNames();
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

void HelpDocumentTest::documentDescribesWhatTheProgramDoes_data()
{
    // A sentence of the help, by a phrase of it, and what the program does
    // that it describes: the program is checked for the fact, the help for
    // the phrase, so the two cannot drift apart.
    QTest::addColumn<QString>("front");
    QTest::addColumn<QString>("topic");
    QTest::addColumn<QString>("phrase");
    QTest::addColumn<Fact>("fact");

    for (const QString& front : Fronts) {
        auto row = [&front](const char* topic, const char* phrase, Fact fact) {
            QTest::addRow("%s: %s: %s", qPrintable(front), topic, phrase) << front << topic << phrase << fact;
        };
        row("brett", "Kreis 1 ist der oberste", Fact::PoolsStandAsSaid);
        row("brett", "Kreis 2 liegt rechts darunter", Fact::PoolsStandAsSaid);
        row("brett", "Kreis 3 links darunter", Fact::PoolsStandAsSaid);
        row("brett", "Platz 1 oben, Platz 2 unten und Platz 3 links", Fact::SlotsStandAsSaid);
        row("brett", "dem offenen Ende der Bahn am nächsten", Fact::OnlyTheTopStone);
        row("aufnehmen", "<b>obersten</b>", Fact::OnlyTheTopStone);
        row("aufnehmen", "dem offenen Ende der Bahn am nächsten", Fact::OnlyTheTopStone);
        row("aufnehmen", "Fehlerton", Fact::OnlyTheTopStone);
        row("aufnehmen", "blinkt", Fact::HeldStoneBlinks);
        row("ablegen", "<b>freien Platz</b>", Fact::OccupiedSlotRefused);
        row("ablegen", "Fehlerton", Fact::OccupiedSlotRefused);
        row("umsetzen", "<b>ganz leer</b>", Fact::PoolMoveOnlyIntoAnEmptyPool);
        row("zuruecklegen", "<b>rechte Maustaste</b>", Fact::RightButtonPutsBack);
        row("zuruecklegen", "Zahl im großen Ring", Fact::RightButtonPutsBack);
        row("zuruecklegen", "Esc oder der Rücktaste", Fact::EscapeAndBackspacePutBack);
        row("rueckholknopf", "kurze Bahn", Fact::FlushButtonWithEmptyShortTrack);
        row("rueckholknopf", "keinen Stein halten", Fact::FlushNotWhileHolding);
        row("leben", "lässt sich noch anklicken oder mit der Tastatur drücken", Fact::FlushButtonAfterTheGame);
        row("tastatur", "<b>Auswahlring</b>", Fact::KeyRingShowsAndHides);
        row("tastatur", "eine Maustaste über dem Brett drücken", Fact::KeyRingShowsAndHides);
        row("tastatur", "Umschalt+Tab", Fact::ShiftTabStepsBack);
        row("tastatur", "nach der letzten Stelle wieder zur ersten", Fact::TabWraps);
        row("tastatur", "Pfeiltasten", Fact::ArrowsMoveOrStay);
        row("tastatur", "bleibt der Auswahlring stehen", Fact::ArrowsMoveOrStay);
        row("tastatur", "ist der Kreis voll, zu seinem Platz 1", Fact::DigitsToTheFirstFreeSlot);
        row("tastatur", "zu Beginn jedes Rätsels auf ihrem obersten Stein", Fact::RingOnTheTopAtADeal);
        row("tastatur", "Leertaste und die Eingabetaste bewirken dort nichts", Fact::EmptyTrackDoesNothing);
        row("tastatur", "Tab, die Pfeiltasten und 1, 2, 3 bewegen nur den Auswahlring", Fact::KeysOnlyMoveWithoutAGame);
        row("tastatur", "drücken die Leertaste und die Eingabetaste dann noch wie ein Klick",
            Fact::FlushButtonAfterTheGame);
        row("tastatur", "die Eingabetaste wählt den ersten Knopf der Zeile auf dem Brett",
            Fact::ReturnChoosesTheFirstOffer);
        row("fragen", "Esc antwortet mit <b>Nein</b>", Fact::QuestionKeys);
        row("fragen", "schließen Sie mit der Eingabetaste oder mit Esc", Fact::MessageClosesByKey);
        row("highscore", "mit der Eingabetaste oder mit Esc", Fact::HighscoreWindowClosesByKey);
    }
    QTest::addRow("desktop: menue: Titelleiste") << "desktop"
                                                 << "menue"
                                                 << "Titelleiste" << Fact::ClosingTheWindowAsks;
    QTest::addRow("desktop: menue: Alt+F4") << "desktop"
                                            << "menue"
                                            << "Alt+F4" << Fact::ClosingTheWindowAsks;
    QTest::addRow("desktop: highscore: the folder") << "desktop"
                                                    << "highscore"
                                                    << "~/.local/share/tiraluk" << Fact::FolderOfTheLauncher;
}

void HelpDocumentTest::documentDescribesWhatTheProgramDoes()
{
    QFETCH(QString, front);
    QFETCH(QString, topic);
    QFETCH(QString, phrase);
    QFETCH(Fact, fact);

    const QString failure = failureOf(fact);
    QVERIFY2(failure.isEmpty(), qPrintable("the program does not do what the help says: " + failure));
    const QString section = topicSection(helpOf(front), topic);
    QVERIFY2(!section.isEmpty(), qPrintable("no topic " + topic));
    QVERIFY2(section.contains(phrase), qPrintable(topic + " lacks " + phrase));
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

void HelpDocumentTest::documentGivesTheGamesNumbersAndNames_data()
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
    addNameRows();
}

void HelpDocumentTest::documentGivesTheGamesNumbersAndNames()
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
