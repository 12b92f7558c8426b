// The review in the real window, driven as a player drives it: a round lost
// by mouse clicks on the board, the board's control clicked, the steps gone
// through by the arrows, Home and End and by the panel's buttons, the
// chances solved on their own thread while the steps already show, the
// turning point named and the better move drawn, Escape back to the game.
// Meanwhile a screen reader hears each step; afterwards every kept file but
// the statistics is byte for byte as before, and the statistics differ by
// nothing but the time played outside the review.
#include "desktop/BoardWindow.h"
#include "desktop/Keeper.h"
#include "desktop/QtGeometry.h"
#include "desktop/Shell.h"
#include "fakes/Fakes.h"
#include "keep/KeepFolder.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"

#include <QAccessible>
#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMenu>
#include <QTemporaryDir>
#include <QWindow>
#include <QtTest>

#include <map>
#include <memory>

using namespace tiraluk;

namespace {

struct Rig {
    QTemporaryDir dir;
    fakes::FakeHighscore highscore;
    StreamRandom random{21};
    test::RecordingOutput sound;
    std::unique_ptr<BoardWindow> form;
    std::unique_ptr<Keeper> keeper;

    Rig()
    {
        form = std::make_unique<BoardWindow>(highscore, random, sound);
        ConnectShell(*form);
        form->model().initialValues();
        keeper =
            std::make_unique<Keeper>(*form, dir.path().toStdString(), dir.filePath(QStringLiteral("settings.ini")));
        keeper->start();
        form->game().state.ShowInfoOnActivate = false;
        form->show();
    }
    ~Rig()
    {
        keeper.reset();
        form.reset();
    }
    bool ready()
    {
        if (!QTest::qWaitForWindowActive(form.get()))
            return false;
        keeper->afterInfo();
        form->canvas()->setFocus();
        return true;
    }
    BoardModel& model() { return form->model(); }
    const GameState& state() { return form->model().state(); }
    QPoint onWindow(const Rect& boardRect) const
    {
        return form->canvas()->mapTo(form.get(), form->canvas()->toCanvas(toQRect(boardRect)).center());
    }
    void clickAt(const Rect& boardRect)
    {
        QTest::mouseClick(form->windowHandle(), Qt::LeftButton, {}, onWindow(boardRect));
        QCoreApplication::processEvents();
    }
    void clickElement(const std::string& name)
    {
        clickAt(elementTable()[static_cast<std::size_t>(elementIndex(name))].rect);
    }
    void key(Qt::Key k) { QTest::keyClick(form->canvas(), k); }
    // Chosen game 321 on Leicht, each stone of the long track clicked into
    // the first empty slot until the round is lost; the message read.
    void loseFirstRound()
    {
        model().startGame(GameStart{GameKind::Chosen, 321, 0, false});
        QVERIFY(state().Running);
        test::BoxAnswerer boxes(test::byKeys(QStringLiteral("Return")));
        for (int n = 0; n < 30 && state().PuzzleIndex == 1; ++n) {
            std::string to;
            for (int p = 1; p <= PoolCount && to.empty(); ++p)
                for (int q = 1; q <= SlotCount && to.empty(); ++q)
                    if (state().Pools[p][q] == NoStone)
                        to = "p" + std::to_string(10 * p + q);
            clickElement("b" + std::to_string(state().LongTrackTop));
            clickElement(to);
            QVERIFY(test::waitUntilNoBox());
        }
        QCOMPARE(state().PuzzleIndex, 2u);
        QCOMPARE(model().lastPuzzle()->end, PuzzleEnd::Lost);
        // The box is gone; the board's window is the player's again.
        form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->canvas()->setFocus();
    }
    std::map<QString, QByteArray> files()
    {
        keeper->saveAll();
        std::map<QString, QByteArray> out;
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            QFile f(dir.filePath(name));
            if (f.open(QIODevice::ReadOnly))
                out[name] = f.readAll();
        }
        return out;
    }
    std::uint64_t msPlayed() { return keeper->statistics()[LevelEasy].msPlayed; }
    QAccessibleInterface* child(int entry)
    {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(form->canvas());
        return board ? board->child(entry) : nullptr;
    }
};

}  // namespace

class TestReview : public QObject {
    Q_OBJECT

private slots:
    void lostRoundReviewedAsAPlayerDoes();
    void reviewKeepsEverythingAsItWas();
    void heldStoneGoesBackFirst();
};

void TestReview::lostRoundReviewedAsAPlayerDoes()
{
    Rig rig;
    QVERIFY(rig.ready());
    QVERIFY(!rig.model().reviewControlShown());
    rig.form->gameMenu->aboutToShow();
    QVERIFY(!rig.form->reviewAction->isEnabled());
    rig.loseFirstRound();
    QVERIFY(rig.model().reviewControlShown());
    QVERIFY(rig.form->reviewAction->isEnabled());
    const GameState before = rig.state();
    const std::size_t moves = rig.model().lastPuzzle()->steps.size();

    // The control lies on the board; its click opens the review at the deal.
    rig.clickAt(ReviewControlRects().upright);
    QVERIFY(rig.model().reviewOpen());
    QCOMPARE(rig.model().review()->step(), std::size_t(0));
    QVERIFY(!rig.form->reviewAction->isEnabled());
    QVERIFY(!rig.form->undoAction->isEnabled());

    // The steps are there at once; the chances follow from the solve.
    rig.key(Qt::Key_End);
    QCOMPARE(rig.model().review()->step(), moves);
    rig.key(Qt::Key_Right);
    QCOMPARE(rig.model().review()->step(), moves);
    rig.key(Qt::Key_Home);
    QCOMPARE(rig.model().review()->step(), std::size_t(0));
    rig.key(Qt::Key_Left);
    QCOMPARE(rig.model().review()->step(), std::size_t(0));
    rig.key(Qt::Key_Right);
    QCOMPARE(rig.model().review()->step(), std::size_t(1));
    rig.clickAt(ReviewLayoutOf().buttons[std::size_t(ReviewCommand::Forward)].upright);
    QCOMPARE(rig.model().review()->step(), std::size_t(2));
    rig.clickAt(ReviewLayoutOf().buttons[std::size_t(ReviewCommand::Back)].upright);
    QCOMPARE(rig.model().review()->step(), std::size_t(1));
    // The board shows the position after move 1: the long track one shorter.
    QVERIFY(rig.form->canvas()->isElementVisible(elementIndex("b14")));
    QVERIFY(!rig.form->canvas()->isElementVisible(elementIndex("b15")));

    QTRY_VERIFY_WITH_TIMEOUT(rig.model().review()->analysed(), 20000);
    const auto turning = rig.model().review()->turningStep();
    QVERIFY(turning.has_value());
    const std::string sentence = rig.model().review()->sentence();
    QVERIFY2(sentence.find(" hätte es offen gehalten.") != std::string::npos, sentence.c_str());

    // At the position where the turning move was chosen, the better move is
    // drawn: its stone of light lies on its slot, a screen reader hears it.
    while (rig.model().review()->step() + 1 < *turning)
        rig.key(Qt::Key_Right);
    const auto better = rig.model().review()->betterShown();
    QVERIFY(better.has_value());
    QAccessibleInterface* step = rig.child(ReviewStepEntry);
    QVERIFY(step);
    QCOMPARE(step->text(QAccessible::Name), QString::fromStdString(rig.model().review()->spokenStep()));
    QVERIFY(step->text(QAccessible::Name).contains(QStringLiteral("hätte es offen gehalten")));
    QCOMPARE(rig.form->accessibleDescription(), step->text(QAccessible::Name));
    if (!better->flush) {
        const QImage drawn = rig.form->canvas()->grab().toImage();
        const int slot = elementIndex("p" + std::to_string(better->to));
        const QRect r = rig.form->canvas()->toCanvas(toQRect(elementTable()[std::size_t(slot)].rect));
        // The glow is green where the empty slot is wood.
        const QColor c = drawn.pixelColor(r.center() + QPoint(0, r.height() / 3));
        QVERIFY2(c.green() > c.red(), qPrintable(c.name()));
    }

    // Escape leaves it where the game was.
    rig.key(Qt::Key_Escape);
    QVERIFY(!rig.model().reviewOpen());
    QVERIFY(rig.state() == before);
    QVERIFY(rig.model().reviewControlShown());
}

void TestReview::reviewKeepsEverythingAsItWas()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.loseFirstRound();
    rig.clickElement("b15");
    rig.clickElement("p11");  // a step of the next puzzle, to take back
    const std::map<QString, QByteArray> before = rig.files();
    const keep::Statistics stats = rig.keeper->statistics();
    const std::uint64_t played = rig.msPlayed();

    rig.form->reviewAction->trigger();
    QVERIFY(rig.model().reviewOpen());
    QTRY_VERIFY_WITH_TIMEOUT(rig.model().review()->analysed(), 20000);
    rig.key(Qt::Key_End);
    rig.form->undoAction->trigger();  // greyed: nothing
    QTest::qWait(600);
    rig.clickAt(ReviewLayoutOf().buttons[std::size_t(ReviewCommand::Close)].upright);
    QVERIFY(!rig.model().reviewOpen());

    // The clock stood while the review was open; it runs again after.
    const std::uint64_t afterReview = rig.msPlayed();
    QVERIFY2(afterReview - played < 300, qPrintable(QString::number(afterReview - played)));
    keep::Statistics expected = rig.keeper->statistics();
    for (int level = 1; level <= 3; ++level)
        expected[level].msPlayed = stats[level].msPlayed;
    QVERIFY(expected == stats);
    std::map<QString, QByteArray> after = rig.files();
    const QString statistics = QString::fromLatin1(keep::StatisticsFileName);
    after.erase(statistics);
    std::map<QString, QByteArray> kept = before;
    kept.erase(statistics);
    QVERIFY(after == kept);
    QCOMPARE(rig.state().UndoCount, 0);
    QVERIFY(rig.form->undoAction->isEnabled());
    QTest::qWait(600);
    QVERIFY(rig.msPlayed() - afterReview >= 500);
}

void TestReview::heldStoneGoesBackFirst()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.loseFirstRound();
    rig.clickElement("b15");
    QCOMPARE(rig.state().Held, 115);
    rig.form->reviewAction->trigger();
    QVERIFY(rig.model().reviewOpen());
    QCOMPARE(rig.state().Held, NoStone);
    QVERIFY(!rig.form->blinkTimer->isActive());
    // A click on a stone is no game input while the review is open.
    rig.key(Qt::Key_Escape);
    rig.form->reviewAction->trigger();
    rig.clickElement("b15");
    QCOMPARE(rig.state().Held, NoStone);
    rig.key(Qt::Key_Escape);
    rig.clickElement("b15");
    QCOMPARE(rig.state().Held, 115);
}

QTEST_MAIN(TestReview)
#include "tst_review.moc"
