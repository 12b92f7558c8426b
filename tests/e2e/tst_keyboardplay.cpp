// A whole puzzle through the real board window with key events alone: the
// game is started from the menu by its accelerators, every stone is taken
// and dropped with the game keys, and the flush button is pressed with
// Return. Deals and flush draws are scripted, so every move is known.
#include "desktop/BoardWindow.h"
#include "fakes/Fakes.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"

#include <QAction>
#include <QMenu>
#include <QWindow>
#include <QtTest>

#include <memory>
#include <string>

using namespace tiraluk;

namespace {

using test::RecordingOutput;

}  // namespace

class TestKeyboardPlay : public QObject {
    Q_OBJECT

private slots:
    void wholePuzzleByKeys();

private:
    void key(int key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle()
                                                          : form_->windowHandle(),
                        Qt::Key(key), mods);
    }
    // Moves the cursor there the way a player would: a pool by its digit,
    // then Tab or Shift+Tab within the pool; a track or the button by Tab.
    bool goTo(const std::string& name)
    {
        if (name[0] == 'p') {
            key(Qt::Key_0 + (name[1] - '0'));
            const auto target =
                static_cast<KeyPlace>(static_cast<int>(KeyPlace::p11) + 3 * (name[1] - '1') + (name[2] - '1'));
            for (int i = 0; i < 2 && form_->model().keyPlace() != target; ++i) {
                if (form_->model().keyPlace() < target)
                    key(Qt::Key_Tab);
                else
                    key(Qt::Key_Backtab, Qt::ShiftModifier);
            }
            return form_->model().keyPlace() == target;
        }
        const KeyPlace target = name == "switch" ? KeyPlace::Switch
                                : name[0] == 'b' ? KeyPlace::LongTrack
                                                 : KeyPlace::ShortTrack;
        for (int i = 0; i < KeyPlaceCount && form_->model().keyPlace() != target; ++i)
            key(Qt::Key_Tab);
        return form_->model().keyPlace() == target;
    }
    void act(const std::string& name)
    {
        QVERIFY2(goTo(name), name.c_str());
        key(Qt::Key_Space);
    }

    std::unique_ptr<BoardWindow> form_;
};

// The deal and the solution are those of the mouse playthrough.
void TestKeyboardPlay::wholePuzzleByKeys()
{
    fakes::FakeHighscore highscore;
    fakes::FixedRandom random;
    RecordingOutput sound;
    form_ = std::make_unique<BoardWindow>(highscore, random, sound);
    form_->model().initialValues();
    form_->show();
    test::BoxAnswerer watcher(test::byClicking({QStringLiteral("okButton")}));
    const QList<test::SeenBox>& boxes = watcher.seen();
    QVERIFY(QTest::qWaitForWindowActive(form_.get()));

    const fakes::DealLayout first{7, 7, 4, 4, 6, 6, 2, 2, 5, 5, 3, 3, 7, 6, 5, /**/ 4, 3, 2, 1, 1, 1};
    const fakes::DealLayout second{1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, /**/ 2, 3, 4, 5, 6, 7};
    fakes::scriptDeal(random, first);
    random.script({0, 2, /**/ 2, 2, 2, 1, 1, 1, 1, 0, 0, 1, 0, 0});
    fakes::scriptDeal(random, second);

    // Spiel -> Neu, by the menu's access keys.
    key(Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    key(Qt::Key_N);
    QTRY_VERIFY(form_->game().state.Running);
    const GameState& state = form_->game().state;

    // First triple from the short track, then the short track runs empty.
    for (const char* slot : {"p11", "p12", "p13"}) {
        act("s");
        act(slot);
    }
    QCOMPARE(form_->canvas()->text(elementIndex("ppunkte")), QStringLiteral("100"));
    QCOMPARE(sound.played, (QStringList{"AUFNEHMEN", "ABLEGEN", "AUFNEHMEN", "ABLEGEN", "AUFNEHMEN", "ABLEGEN"}));
    for (const char* slot : {"p21", "p31", "p32"}) {
        act("s");
        act(slot);
    }
    QVERIFY(form_->model().isVisible("switch"));

    // A refused pool move, then one into the empty pool 1.
    sound.played.clear();
    act("p31");
    QCOMPARE(state.Held, 31);
    act("p22");
    QCOMPARE(state.Held, 31);
    act("p11");
    QCOMPARE(state.Held, int(NoStone));
    QCOMPARE(state.Pools[1][1], 3);
    QCOMPARE(sound.played, (QStringList{"AUFNEHMEN", "FEHLER", "ABLEGEN"}));

    // Escape puts a picked stone back.
    sound.played.clear();
    act("b");
    key(Qt::Key_Escape);
    QCOMPARE(state.Held, int(NoStone));
    QVERIFY(form_->model().isVisible("b15"));
    QCOMPARE(sound.played, (QStringList{"AUFNEHMEN", "UNDO"}));

    // Six stones in the pools: Return on the flush button sends them back.
    for (const char* slot : {"p12", "p22", "p33"}) {
        act("b");
        act(slot);
    }
    QCOMPARE(form_->game().stonesInPools(), 6);
    sound.played.clear();
    QVERIFY(goTo("switch"));
    key(Qt::Key_Return);
    QCOMPARE(sound.played, QStringList{"FLUSH"});
    QCOMPARE(form_->game().stonesInPools(), 0);
    QCOMPARE(form_->model().keyPlace(), KeyPlace::ShortTrack);

    // Seven triples in all: one short-track stone and two long-track stones
    // each, the last from s1, b2, b1.
    const int pools[] = {1, 2, 3, 1, 2, 3};
    for (const int pool : pools) {
        const std::string p = "p" + std::to_string(pool);
        act("s");
        act(p + "1");
        act("b");
        act(p + "2");
        act("b");
        act(p + "3");
    }
    QCOMPARE(state.Points, 7 * 100 + 1175);
    QCOMPARE(sound.played.last(), QStringLiteral("SIEG"));
    QCOMPARE(form_->canvas()->text(elementIndex("ppunkte")), QStringLiteral("1875"));
    QCOMPARE(state.LongTrackTop, LongTrackLength);  // the second puzzle is dealt
    QCOMPARE(state.LongTrack[1], 1);
    QCOMPARE(form_->model().keyPlace(), KeyPlace::LongTrack);
    QVERIFY(random.scripted.empty());
    QCOMPARE(boxes.size(), 0);

    // And it plays on.
    key(Qt::Key_Space);
    QCOMPARE(state.Held, 115);
    form_.reset();
}

QTEST_MAIN(TestKeyboardPlay)
#include "tst_keyboardplay.moc"
