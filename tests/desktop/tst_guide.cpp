// "Spiel → Einführung" in the board window, played with the real mouse on the
// offscreen platform: the callout is painted beside its place, a wrong click
// is refused and the callout read again, the button at the end closes the
// puzzle, Escape skips it, and the screen reader hears each callout.
#include "desktop/BoardAccessible.h"
#include "platform/Language.h"
#include "support/DesktopRig.h"

#include <QAccessible>

using namespace tiraluk;

namespace {

// The board's descriptions as a screen reader is told them.
QStringList g_read;

void recordEvent(QAccessibleEvent* event)
{
    if (event->type() == QAccessible::Alert)
        if (QAccessibleInterface* iface = event->accessibleInterface())
            g_read << iface->text(QAccessible::Description);
}

QRect rectOf(int element)
{
    return toQRect(elementTable()[static_cast<std::size_t>(element)].rect);
}

// Past the guide's own script, flushes and deals draw from a fixed seed.
struct Rig : test::WindowRig<> {
    Rig() : WindowRig({}, test::seededRandom(5)) {}
};

}  // namespace

class TestGuide : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setAccessibleEventSink(recordEvent); }
    void init() { g_read.clear(); }
    void playedWithTheMouse();
    void escapeSkips();
    void speaksThePlayersLanguage();
};

void TestGuide::playedWithTheMouse()
{
    Rig rig;
    QVERIFY(rig.ready());
    QVERIFY(QAccessible::queryAccessibleInterface(&rig.canvas()));  // as a screen reader asks
    rig.form->introductionAction->trigger();
    QVERIFY(rig.form->windowTitle().contains(QStringLiteral("Einführung")));
    const QString shots = qEnvironmentVariable("TIRALUK_GUIDE_SHOTS");
    int shot = 0;
    BoardModel& model = rig.model();
    while (model.guideRunning() && !model.guide()->done()) {
        const int target = model.guide()->expectedElement();
        const QImage image = rig.painted();
        if (!shots.isEmpty() && model.guide()->refusals() == 0)
            image.save(QStringLiteral("%1/desktop-%2.png").arg(shots).arg(shot++, 2, 10, QLatin1Char('0')));
        QVERIFY(!rig.canvas().calloutBox().isEmpty());
        QVERIFY(!rig.canvas().calloutBox().intersects(rectOf(target)));
        const QString text = QString::fromStdString(model.guideCallout()->text);
        QVERIFY(QAccessible::queryAccessibleInterface(&rig.canvas())->text(QAccessible::Description).startsWith(text));

        // A click on open wood is refused: nothing moves, the callout is read again.
        const GameState before = model.state();
        g_read.clear();
        rig.click(QPoint(640, 40));
        QVERIFY(model.state() == before);
        QVERIFY(!g_read.isEmpty() && g_read.last().startsWith(text));
        QCOMPARE(rig.sound.played.isEmpty() ? QString() : rig.sound.played.last(), QStringLiteral("FEHLER"));
        if (!shots.isEmpty() && shot == 1)
            rig.painted().save(shots + QStringLiteral("/desktop-refused.png"));

        rig.click(rectOf(target).center());
        QVERIFY(!(model.state() == before));
    }
    QVERIFY(model.guide()->done());
    QVERIFY(!rig.form->windowTitle().contains(QStringLiteral("Übung")));
    const QImage end = rig.painted();
    if (!shots.isEmpty())
        end.save(QStringLiteral("%1/desktop-%2.png").arg(shots).arg(shot++, 2, 10, QLatin1Char('0')));
    rig.click(rig.canvas().calloutButton().center());
    QVERIFY(!model.guideRunning());
    QVERIFY(!model.state().Running);
    rig.painted();
    QVERIFY(rig.canvas().calloutBox().isEmpty());
}

// Escape on the board skips the whole puzzle and gives the game back.
void TestGuide::escapeSkips()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.form->newGameAction->trigger();
    const GameState game = rig.model().state();
    rig.form->introductionAction->trigger();
    rig.click("b15");
    QVERIFY(rig.state().Held == 115);
    rig.canvas().setFocus();
    rig.key(Qt::Key_Escape);
    QVERIFY(!rig.model().guideRunning());
    QVERIFY(rig.model().state() == game);
    QVERIFY(!rig.form->windowTitle().contains(QStringLiteral("Einführung")));
}

// The callout and its button in English, read so by a screen reader, and in
// German again as soon as the language changes while it is shown.
void TestGuide::speaksThePlayersLanguage()
{
    UseLanguage(QStringLiteral("en"));
    QCoreApplication::processEvents();
    Rig rig;
    QVERIFY(rig.ready());
    QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&rig.canvas());
    rig.form->introductionAction->trigger();
    QCOMPARE(board->text(QAccessible::Description), QStringLiteral("Take the top stone of the long track.\nSkip"));
    QVERIFY(rig.form->windowTitle().contains(QStringLiteral("Introduction")));
    g_read.clear();
    UseLanguage(QStringLiteral("de"));
    QTRY_COMPARE(board->text(QAccessible::Description),
                 QStringLiteral("Nimm den obersten Stein der langen Bahn.\nÜberspringen"));
    // Read again once the window has heard of the change.
    QTRY_VERIFY(!g_read.isEmpty());
    QCOMPARE(g_read.last(), QStringLiteral("Nimm den obersten Stein der langen Bahn.\nÜberspringen"));
}

QTEST_MAIN(TestGuide)
#include "tst_guide.moc"
