// A whole puzzle through the real board window with key events alone: the
// game is started from the menu by its accelerators, every stone is taken
// and dropped with the game keys, and the flush button is pressed with
// Return. Deals and flush draws are scripted, so every move is known.
#include "support/DesktopRig.h"

#include <QApplication>
#include <QMenu>

#include <string>

using namespace tiraluk;

namespace {

// Every box is answered by its OK button.
struct Rig : test::WindowRig<> {
    Rig() : WindowRig({.answer = test::byClicking({QStringLiteral("okButton")})}) {}

    // A key to the open menu, if one is, else to the board.
    void key(int key, Qt::KeyboardModifiers mods = {})
    {
        QTest::keyClick(QApplication::activePopupWidget() ? QApplication::activePopupWidget()->windowHandle()
                                                          : window(),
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
            for (int i = 0; i < 2 && model().keyPlace() != target; ++i) {
                if (model().keyPlace() < target)
                    key(Qt::Key_Tab);
                else
                    key(Qt::Key_Backtab, Qt::ShiftModifier);
            }
            return model().keyPlace() == target;
        }
        const KeyPlace target = name == "switch" ? KeyPlace::Switch
                                : name[0] == 'b' ? KeyPlace::LongTrack
                                                 : KeyPlace::ShortTrack;
        for (int i = 0; i < KeyPlaceCount && model().keyPlace() != target; ++i)
            key(Qt::Key_Tab);
        return model().keyPlace() == target;
    }
    void act(const std::string& name)
    {
        QVERIFY2(goTo(name), name.c_str());
        key(Qt::Key_Space);
    }
};

}  // namespace

class TestKeyboardPlay : public QObject {
    Q_OBJECT

private slots:
    void wholePuzzleByKeys();
};

// The deal and the solution are those of the mouse playthrough.
void TestKeyboardPlay::wholePuzzleByKeys()
{
    Rig rig;
    const QList<test::SeenBox>& boxes = rig.boxes();
    QVERIFY(rig.ready());

    const fakes::DealLayout first{7, 7, 4, 4, 6, 6, 2, 2, 5, 5, 3, 3, 7, 6, 5, /**/ 4, 3, 2, 1, 1, 1};
    const fakes::DealLayout second{1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, /**/ 2, 3, 4, 5, 6, 7};
    fakes::scriptDeal(rig.random, first);
    rig.random.script({0, 2, /**/ 2, 2, 2, 1, 1, 1, 1, 0, 0, 1, 0, 0});
    fakes::scriptDeal(rig.random, second);

    // Spiel -> Neu, by the menu's access keys.
    rig.key(Qt::Key_S, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget());
    rig.key(Qt::Key_N);
    QTRY_VERIFY(rig.form->game().state.Running);
    const GameState& state = rig.form->game().state;

    // First triple from the short track, then the short track runs empty.
    for (const char* slot : {"p11", "p12", "p13"}) {
        rig.act("s");
        rig.act(slot);
    }
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("100"));
    QCOMPARE(rig.sound.played, (QStringList{"AUFNEHMEN", "ABLEGEN", "AUFNEHMEN", "ABLEGEN", "AUFNEHMEN", "ABLEGEN"}));
    for (const char* slot : {"p21", "p31", "p32"}) {
        rig.act("s");
        rig.act(slot);
    }
    QVERIFY(rig.model().isVisible("switch"));

    // A refused pool move, then one into the empty pool 1.
    rig.sound.played.clear();
    rig.act("p31");
    QCOMPARE(state.Held, 31);
    rig.act("p22");
    QCOMPARE(state.Held, 31);
    rig.act("p11");
    QCOMPARE(state.Held, int(NoStone));
    QCOMPARE(state.Pools[1][1], 3);
    QCOMPARE(rig.sound.played, (QStringList{"AUFNEHMEN", "FEHLER", "ABLEGEN"}));

    // Escape puts a picked stone back.
    rig.sound.played.clear();
    rig.act("b");
    rig.key(Qt::Key_Escape);
    QCOMPARE(state.Held, int(NoStone));
    QVERIFY(rig.model().isVisible("b15"));
    QCOMPARE(rig.sound.played, (QStringList{"AUFNEHMEN", "UNDO"}));

    // Six stones in the pools: Return on the flush button sends them back.
    for (const char* slot : {"p12", "p22", "p33"}) {
        rig.act("b");
        rig.act(slot);
    }
    QCOMPARE(rig.form->game().stonesInPools(), 6);
    rig.sound.played.clear();
    QVERIFY(rig.goTo("switch"));
    rig.key(Qt::Key_Return);
    QCOMPARE(rig.sound.played, QStringList{"FLUSH"});
    QCOMPARE(rig.form->game().stonesInPools(), 0);
    QCOMPARE(rig.model().keyPlace(), KeyPlace::ShortTrack);

    // Seven triples in all: one short-track stone and two long-track stones
    // each, the last from s1, b2, b1.
    const int pools[] = {1, 2, 3, 1, 2, 3};
    for (const int pool : pools) {
        const std::string p = "p" + std::to_string(pool);
        rig.act("s");
        rig.act(p + "1");
        rig.act("b");
        rig.act(p + "2");
        rig.act("b");
        rig.act(p + "3");
    }
    QCOMPARE(state.Points, 7 * 100 + 1175);
    QCOMPARE(rig.sound.played.last(), QStringLiteral("SIEG"));
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("1875"));
    QCOMPARE(state.LongTrackTop, LongTrackLength);  // the second puzzle is dealt
    QCOMPARE(state.LongTrack[1], 1);
    QCOMPARE(rig.model().keyPlace(), KeyPlace::LongTrack);
    QVERIFY(rig.random.scripted.empty());
    QCOMPARE(boxes.size(), 0);

    // And it plays on.
    rig.key(Qt::Key_Space);
    QCOMPARE(state.Held, 115);
}

QTEST_MAIN(TestKeyboardPlay)
#include "tst_keyboardplay.moc"
