#include "board/mwmain.h"

#include "platform/AppInfo.h"
#include "platform/Guard.h"
#include "platform/Look.h"
#include "platform/MessageBoxes.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QLayout>
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

namespace tiraluk {

namespace {

constexpr int BlinkIntervalMs = 500;

MsgKind msgKind(BoxKind kind)
{
    switch (kind) {
    case BoxKind::Warning: return MsgKind::Warning;
    case BoxKind::Error: return MsgKind::Error;
    case BoxKind::Information: return MsgKind::Information;
    case BoxKind::Confirmation: return MsgKind::Confirmation;
    }
    return MsgKind::Information;
}

MouseButton gameButton(RouterButton button)
{
    switch (button) {
    case RouterButton::Left: return MouseButton::Left;
    case RouterButton::Right: return MouseButton::Right;
    case RouterButton::Middle: return MouseButton::Middle;
    }
    return MouseButton::Left;
}

QString qs(const std::string& utf8)
{
    return QString::fromStdString(utf8);
}

}  // namespace

// Turns what the router delivers into the window's and the game's handlers,
// by the handler column of the element table.
class TForm1::Delivery : public MouseTarget {
public:
    explicit Delivery(TForm1& form) : form_(form) {}

    void pressed(int element, RouterButton button) override
    {
        switch (info(element).handler) {
        case ElementHandler::Image1MouseDown: Guarded([&] { form_.game_.Image1MouseDown(gameButton(button)); }); return;
        case ElementHandler::Switch: Guarded([&] { form_.switchMouseDown(); }); return;
        default: return;
        }
    }

    void clicked(int element) override
    {
        const ElementInfo& s = info(element);
        switch (s.handler) {
        case ElementHandler::b15Click: Guarded([&] { form_.game_.b15Click(s.tag); }); return;
        case ElementHandler::p13Click: Guarded([&] { form_.game_.p13Click(s.tag); }); return;
        case ElementHandler::Switch: Guarded([&] { form_.game_.switchClick(); }); return;
        default: return;
        }
    }

    void released(int element, RouterButton) override
    {
        if (info(element).handler == ElementHandler::Switch)
            Guarded([&] { form_.switchMouseUp(); });
    }

private:
    static const ElementInfo& info(int element) { return elementTable()[static_cast<std::size_t>(element)]; }

    TForm1& form_;
};

TForm1::TForm1(HighscoreEntry& highscore, Random& random, SoundOutput& soundOutput, QWidget* parent)
    : QMainWindow(parent), delivery_(std::make_unique<Delivery>(*this)), soundOutput_(soundOutput),
      soundBank_(soundOutput), game_(*this, *this, *this, highscore, random)
{
    setWindowTitle(WindowTitle());

    QPalette pal = palette();
    pal.setColor(QPalette::Window, pal.color(QPalette::Button));
    setPalette(pal);
    setFont(SansSerifFont(11, false));

    canvas_ = new BoardCanvas(*delivery_, this);
    setCentralWidget(canvas_);

    Blinker = new QTimer(this);
    Blinker->setObjectName(QStringLiteral("Blinker"));
    Blinker->setInterval(BlinkIntervalMs);
    connect(Blinker, &QTimer::timeout, this, [this] { Guarded([this] { game_.BlinkerTimer(); }); });

    buildMenu();

    // The window takes exactly the size of the menu bar over the board.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
    adjustSize();
    KeepCentred(this);
}

TForm1::~TForm1() = default;

void TForm1::buildMenu()
{
    MainMenu1 = menuBar();
    MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
    // The menu bar keeps the desktop's menu font rather than the window's.
    MainMenu1->setFont(QApplication::font(MainMenu1));

    auto addItem = [this](QMenu* menu, const QString& text, const char* name, auto handler) {
        QAction* action = menu->addAction(text);
        action->setObjectName(QLatin1String(name));
        connect(action, &QAction::triggered, this, [handler] { Guarded(handler); });
        return action;
    };

    QMenu* spiel = MainMenu1->addMenu(QStringLiteral("&Spiel"));
    spiel->setObjectName(QStringLiteral("Spiel1"));
    Neu1 = addItem(spiel, QStringLiteral("&Neu"), "Neu1", [this] { game_.Neu1Click(); });
    Highscoreanzeigen1 = addItem(spiel, QStringLiteral("&Highscore anzeigen"), "Highscoreanzeigen1",
                                 [this] { runHook(hooks.Highscoreanzeigen1Click); });
    NeuesRtsel1 = addItem(spiel, QStringLiteral("Neues &Rätsel"), "NeuesRtsel1", [this] { game_.NeuesRtsel1Click(); });
    spiel->addSeparator();
    Beenden1 = addItem(spiel, QStringLiteral("&Beenden"), "Beenden1", [this] { Beenden1Click(); });

    QMenu* optionen = MainMenu1->addMenu(QStringLiteral("&Optionen"));
    optionen->setObjectName(QStringLiteral("Optionen1"));
    Schwierigkeitsgrad1 = optionen->addMenu(QStringLiteral("Schwierigkeits&grad"));
    Schwierigkeitsgrad1->setObjectName(QStringLiteral("Schwierigkeitsgrad1"));
    levelGroup_ = new QActionGroup(this);
    levelGroup_->setExclusionPolicy(QActionGroup::ExclusionPolicy::Exclusive);
    auto addLevel = [this](const QString& text, const char* name, int tag) {
        QAction* action = Schwierigkeitsgrad1->addAction(text);
        action->setObjectName(QLatin1String(name));
        action->setCheckable(true);
        action->setData(tag);
        levelGroup_->addAction(action);
        return action;
    };
    Leicht1 = addLevel(QStringLiteral("&Leicht (3 Kreise voll)"), "Leicht1", LevelEasy);
    Mittel1 = addLevel(QStringLiteral("&Mittel (2 Kreise voll)"), "Mittel1", LevelMedium);
    Schwer1 = addLevel(QStringLiteral("&Schwer (1 Kreis voll)"), "Schwer1", LevelHard);
    Leicht1->setChecked(true);
    connect(levelGroup_, &QActionGroup::triggered, this, &TForm1::levelItemTriggered);
    optionen->addSeparator();
    // Checkable: Qt inverts the check when the item is chosen, which is all
    // the sound switch does; playwave reads it.
    Soundeffekte1 = optionen->addAction(QStringLiteral("&Soundeffekte"));
    Soundeffekte1->setObjectName(QStringLiteral("Soundeffekte1"));
    Soundeffekte1->setCheckable(true);
    Soundeffekte1->setChecked(true);

    QMenu* hilfe = MainMenu1->addMenu(QStringLiteral("&Hilfe"));
    hilfe->setObjectName(QStringLiteral("Hilfe1"));
    Hilfe2 = addItem(hilfe, QStringLiteral("&Hilfe"), "Hilfe2", [this] { runHook(hooks.Hilfe2Click); });
    Hilfe2->setShortcut(QKeySequence(Qt::Key_F1));
    hilfe->addSeparator();
    Programminfo1 =
        addItem(hilfe, QStringLiteral("&Programminfo"), "Programminfo1", [this] { runHook(hooks.Programminfo1Click); });
    Programminfo1->setShortcut(QKeySequence(Qt::Key_F2));
}

void TForm1::runHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

void TForm1::levelItemTriggered(QAction* item)
{
    // The group has already moved the check to the chosen item; the check
    // belongs to the game, which moves it through CheckLevelItem only if the
    // player agrees.
    if (QAction* previous = levelItem(checkedLevel_))
        previous->setChecked(true);
    const int tag = item->data().toInt();
    Guarded([this, tag] { game_.Leicht1Click(tag); });
}

QAction* TForm1::levelItem(int tag) const
{
    for (QAction* action : {Leicht1, Mittel1, Schwer1})
        if (action->data().toInt() == tag)
            return action;
    return nullptr;
}

// --- BoardView ----------------------------------------------------------------

void TForm1::SetVisible(const std::string& name, bool visible)
{
    if (const int e = elementIndex(name); e >= 0)
        canvas_->setElementVisible(e, visible);
}

bool TForm1::IsVisible(const std::string& name) const
{
    const int e = elementIndex(name);
    return e >= 0 && canvas_->isElementVisible(e);
}

void TForm1::ShowColour(const std::string& name, SymbolId colour)
{
    CopyPicture(SolvedName(colour), name);
}

void TForm1::ShowEmpty(const std::string& name)
{
    CopyPicture("ileer", name);
}

void TForm1::CopyPicture(const std::string& fromName, const std::string& toName)
{
    const int from = elementIndex(fromName);
    const int to = elementIndex(toName);
    if (from >= 0 && to >= 0)
        canvas_->setPicture(to, canvas_->picture(from));
}

void TForm1::SetText(const std::string& name, const std::string& text)
{
    const int e = elementIndex(name);
    if (e >= 0 && elementTable()[static_cast<std::size_t>(e)].textStyle != TextStyle::None)
        canvas_->setText(e, qs(text));
}

void TForm1::SetBlink(bool enabled)
{
    if (!enabled)
        Blinker->stop();
    else if (!Blinker->isActive())
        Blinker->start();
}

void TForm1::SetSwitchPicture(bool raised)
{
    CopyPicture(raised ? "up" : "down", "switch");
}

void TForm1::CheckLevelItem(int tag)
{
    if (QAction* item = levelItem(tag)) {
        item->setChecked(true);
        checkedLevel_ = tag;
    }
}

// --- Dialogs and sound -----------------------------------------------------------

bool TForm1::AskYesNo(BoxKind kind, const std::string& text)
{
    return tiraluk::AskYesNo(msgKind(kind), qs(text), this);
}

void TForm1::ShowOk(BoxKind kind, const std::string& text)
{
    tiraluk::ShowOk(msgKind(kind), qs(text), this);
}

void TForm1::playwave(const std::string& name)
{
    if (Soundeffekte1->isChecked())
        soundBank_.play(qs(name));
}

// --- Handlers of the window --------------------------------------------------------

void TForm1::switchMouseDown()
{
    SetSwitchPicture(false);
}

void TForm1::switchMouseUp()
{
    SetSwitchPicture(true);
}

void TForm1::Beenden1Click()
{
    close();
}

bool TForm1::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        Guarded([this] { runHook(hooks.formActivate); });
    return QMainWindow::event(event);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool quit = false;
    Guarded([this, &quit] {
        quit = tiraluk::AskYesNo(MsgKind::Confirmation, QStringLiteral("Programm beenden?"), this);
        if (quit)
            runHook(hooks.helpQuit);
    });
    if (quit)
        event->accept();
    else
        event->ignore();
}

}  // namespace tiraluk
