// Whole games through the real board window on the offscreen platform: real
// mouse clicks at the centres of the elements' rectangles, the real menu
// actions, the real message boxes answered by a click on their button, and
// deals scripted through the random source so every move is known in
// advance. Only the highscore entry and the sound device are stand-ins.
#include "desktop/BoardWindow.h"
#include "fakes/Fakes.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopRig.h"

#include <QAction>
#include <QWindow>
#include <QtTest>

#include <string>

using namespace tiraluk;
using fakes::DealLayout;

namespace {

struct SeenBox {
    QString caption;
    QString text;
    QString points;  // what ppunkte and pleben showed while the box was open
    QString lives;
};

// Today's frames, the random source scripted only; every box that opens is
// recorded with the panels beside it and answered with a click on its OK
// button (or "&Nein"), so an unexpected one cannot hang the test.
class Rig : public test::WindowRig<> {
public:
    QList<SeenBox> boxes;

    Rig()
        : WindowRig({.framesOff = true, .answer = [this](QWidget* modal) {
                         const test::SeenBox seen = test::look(modal);
                         boxes.append({seen.caption, seen.text, text("ppunkte"), text("pleben")});
                         test::byClicking({QStringLiteral("okButton"), QStringLiteral("noButton")})(modal);
                     }})
    {}

    // A left click at the centre of the element's rectangle, as the player
    // would make it; the window's routing decides who receives it. A box the
    // click opened is answered before the next move.
    void click(const std::string& name)
    {
        Q_ASSERT_X(elementIndex(name) >= 0, "click", name.c_str());
        WindowRig::click(name);
        QVERIFY(test::waitUntilNoBox());
    }
    void move(const std::string& from, const std::string& to)
    {
        click(from);
        click(to);
    }
    int pictureOf(SymbolId colour) const { return picture(SolvedName(colour)); }
};

// Checks that the board shows exactly this fresh deal: every track element
// visible with its colour's picture, empty pools, no colour solved, the
// flush button hidden.
bool showsFreshDeal(const Rig& rig, const DealLayout& layout, QString* why)
{
    for (int place = 1; place <= DealSize; ++place) {
        const std::string name =
            place <= LongTrackLength ? LongTrackName(place) : ShortTrackName(place - LongTrackLength);
        const SymbolId colour = layout[static_cast<std::size_t>(place - 1)];
        if (!rig.visible(name) || rig.picture(name) != rig.pictureOf(colour)) {
            *why = QString::fromStdString(name) + " does not show colour " + QString::number(colour);
            return false;
        }
    }
    for (int pool = 1; pool <= PoolCount; ++pool)
        for (int slot = 1; slot <= SlotCount; ++slot)
            if (rig.picture(SlotName(pool, slot)) != BoardCanvas::NoPicture || !rig.visible(SlotName(pool, slot))) {
                *why = QString::fromStdString(SlotName(pool, slot)) + " is not an empty, visible slot";
                return false;
            }
    for (SymbolId colour = 1; colour <= ColourCount; ++colour)
        if (rig.visible(SolvedName(colour))) {
            *why = QString::fromStdString(SolvedName(colour)) + " is shown";
            return false;
        }
    if (rig.visible("switch")) {
        *why = QStringLiteral("the flush button is shown");
        return false;
    }
    return true;
}

#define VERIFY_FRESH_DEAL(rig, layout)                                                                                 \
    do {                                                                                                               \
        QString why_;                                                                                                  \
        QVERIFY2(showsFreshDeal(rig, layout, &why_), qPrintable(why_));                                                \
    } while (false)

}  // namespace

class TestPlaythrough : public QObject {
    Q_OBJECT

private slots:
    void wholePuzzleOnEasyLevel();
    void gameLostOnHardLevel();
};

// The solution of this deal on the easy level: the short track first (its
// three 1s make the first triple), a refused and then a real pool-to-pool
// move, three long-track stones so that six lie in the pools, a flush that
// refills the short track, then six triples, each begun from the short
// track and finished from the long track.
//                              long track 1..15                         short track 1..6
const DealLayout FirstDeal{7, 7, 4, 4, 6, 6, 2, 2, 5, 5, 3, 3, 7, 6, 5, /**/ 4, 3, 2, 1, 1, 1};
const DealLayout SecondDeal{1, 2, 3, 4, 5, 6, 7, 1, 2, 3, 4, 5, 6, 7, 1, /**/ 2, 3, 4, 5, 6, 7};

void TestPlaythrough::wholePuzzleOnEasyLevel()
{
    Rig rig;
    QVERIFY(rig.shown());
    fakes::scriptDeal(rig.random, FirstDeal);
    // The flush refills s1..s6 from, in this order, p33 p32 p22 p21 p12 p11:
    // each as a draw of the pool, then of the slot, both 0-based. The first
    // draw hits the empty p13 and is drawn again.
    rig.random.script({0, 2, /**/ 2, 2, 2, 1, 1, 1, 1, 0, 0, 1, 0, 0});
    fakes::scriptDeal(rig.random, SecondDeal);

    rig.form->newGameAction->trigger();
    QVERIFY(rig.state().Running);
    QCOMPARE(rig.state().Difficulty, LevelEasy);
    VERIFY_FRESH_DEAL(rig, FirstDeal);
    QCOMPARE(rig.text("pleben"), QStringLiteral("5"));
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("0"));

    // First triple from the short track.
    rig.click("s6");
    QVERIFY(!rig.visible("s6"));
    QVERIFY(rig.form->blinkTimer->isActive());
    rig.click("p11");
    QVERIFY(!rig.form->blinkTimer->isActive());
    QVERIFY(!rig.visible("s6"));
    QCOMPARE(rig.picture("s6"), BoardCanvas::NoPicture);
    QCOMPARE(rig.picture("p11"), rig.pictureOf(1));
    rig.move("s5", "p12");
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("0"));
    QCOMPARE(rig.text("Label3"), QStringLiteral("0"));
    rig.move("s4", "p13");
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("100"));
    QCOMPARE(rig.text("Label3"), QStringLiteral("1"));
    QVERIFY(rig.visible("z1"));
    for (const char* slot : {"p11", "p12", "p13"})
        QCOMPARE(rig.picture(slot), BoardCanvas::NoPicture);
    QCOMPARE(rig.sound.played, (QStringList{"AUFNEHMEN", "ABLEGEN", "AUFNEHMEN", "ABLEGEN", "AUFNEHMEN", "ABLEGEN"}));

    // Emptying the short track brings up the flush button.
    rig.move("s3", "p21");
    rig.move("s2", "p31");
    QVERIFY(!rig.visible("switch"));
    rig.move("s1", "p32");
    QVERIFY(rig.visible("switch"));

    // Pool to pool: p31 may not go into pool 2 (it holds a stone), but into
    // the empty pool 1. A pool stone stays shown at the pick; the blink
    // hides it at the first tick, and the move shows the emptied slot again.
    rig.sound.played.clear();
    rig.click("p31");
    QCOMPARE(rig.state().Held, 31);
    QVERIFY(rig.visible("p31"));
    QTRY_VERIFY_WITH_TIMEOUT(!rig.visible("p31"), 2000);
    rig.click("p22");
    QCOMPARE(rig.state().Held, 31);
    QCOMPARE(rig.picture("p22"), BoardCanvas::NoPicture);
    rig.click("p11");
    QCOMPARE(rig.state().Held, int(NoStone));
    QCOMPARE(rig.picture("p11"), rig.pictureOf(3));
    QCOMPARE(rig.picture("p31"), BoardCanvas::NoPicture);
    QVERIFY(rig.visible("p31"));
    QVERIFY(!rig.form->blinkTimer->isActive());
    QCOMPARE(rig.sound.played, (QStringList{"AUFNEHMEN", "FEHLER", "ABLEGEN"}));

    // Six stones in the pools, none full: the flush sends them back.
    rig.move("b15", "p12");
    rig.move("b14", "p22");
    rig.move("b13", "p33");
    QCOMPARE(rig.form->game().stonesInPools(), 6);
    QVERIFY(rig.visible("switch"));
    rig.sound.played.clear();
    rig.click("switch");
    QCOMPARE(rig.sound.played, QStringList{"FLUSH"});
    QVERIFY(!rig.visible("switch"));
    QCOMPARE(rig.form->game().stonesInPools(), 0);
    const SymbolId refilled[] = {7, 4, 6, 2, 5, 3};  // s1..s6
    for (int place = 1; place <= ShortTrackLength; ++place) {
        const std::string name = ShortTrackName(place);
        QVERIFY2(rig.visible(name), name.c_str());
        QCOMPARE(rig.picture(name), rig.pictureOf(refilled[place - 1]));
    }
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("100"));

    // Six triples: a short-track stone and two long-track stones each.
    struct Triple {
        const char* from[3];
        int pool;
        SymbolId colour;
    };
    const Triple triples[] = {
        {{"s6", "b12", "b11"}, 1, 3}, {{"s5", "b10", "b9"}, 2, 5}, {{"s4", "b8", "b7"}, 3, 2},
        {{"s3", "b6", "b5"}, 1, 6},   {{"s2", "b4", "b3"}, 2, 4},
    };
    int solved = 1;
    for (const Triple& t : triples) {
        for (int slot = 1; slot <= SlotCount; ++slot)
            rig.move(t.from[slot - 1], SlotName(t.pool, slot));
        ++solved;
        QVERIFY2(rig.visible(SolvedName(t.colour)), SolvedName(t.colour).c_str());
        QCOMPARE(rig.text("ppunkte"), QString::number(100 * solved));
        QCOMPARE(rig.text("Label3"), QString::number(solved));
        for (int slot = 1; slot <= SlotCount; ++slot)
            QCOMPARE(rig.picture(SlotName(t.pool, slot)), BoardCanvas::NoPicture);
    }
    QCOMPARE(solved, 6);

    // The seventh colour: the short track runs empty on the way, and the
    // puzzle bonus of the easy level follows the last triple's 100 points.
    rig.sound.played.clear();
    rig.move("s1", "p31");
    QVERIFY(rig.visible("switch"));
    rig.move("b2", "p32");
    rig.move("b1", "p33");
    QCOMPARE(rig.sound.played,
             (QStringList{"AUFNEHMEN", "ABLEGEN", "AUFNEHMEN", "ABLEGEN", "AUFNEHMEN", "ABLEGEN", "SIEG"}));
    QCOMPARE(rig.state().Points, 7 * 100 + 1175);
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("1875"));
    QCOMPARE(rig.text("pleben"), QStringLiteral("5"));
    QCOMPARE(rig.text("Label3"), QStringLiteral("0"));
    QVERIFY(rig.state().Running);
    VERIFY_FRESH_DEAL(rig, SecondDeal);
    QVERIFY(rig.random.scripted.empty());
    QCOMPARE(rig.boxes.size(), 0);

    // The new puzzle plays: its top stone can be picked.
    rig.click("b15");
    QCOMPARE(rig.state().Held, 115);
}

namespace {

// The deal of every round on the hard level: b15..b13 make a triple of
// colour 1 (shifted by `shift`), b12..b10 then fill one pool without one.
DealLayout hardRound(int shift)
{
    DealLayout layout{4, 4, 4, 5, 5, 5, 6, 6, 6, 2, 3, 2, 1, 1, 1, /**/ 7, 7, 7, 3, 3, 2};
    for (SymbolId& colour : layout)
        colour = (colour - 1 + shift) % ColourCount + 1;
    return layout;
}

}  // namespace

void TestPlaythrough::gameLostOnHardLevel()
{
    Rig rig;
    QVERIFY(rig.shown());
    constexpr int Rounds = 5;
    for (int round = 1; round <= Rounds; ++round)
        fakes::scriptDeal(rig.random, hardRound(round));
    bool boxClosedBeforeEntry = false;
    rig.highscore.onEnter = [&](std::int32_t) {
        boxClosedBeforeEntry = QApplication::activeModalWidget() == nullptr && rig.boxes.size() == Rounds;
        QVERIFY(rig.state().Running);  // cleared only after the entry
    };

    rig.form->hardAction->trigger();  // no game yet: set without a question
    QCOMPARE(rig.boxes.size(), 0);
    rig.form->newGameAction->trigger();
    QCOMPARE(rig.state().Difficulty, LevelHard);

    for (int round = 1; round <= Rounds; ++round) {
        const DealLayout deal = hardRound(round);
        const SymbolId tripleColour = deal[14];
        VERIFY_FRESH_DEAL(rig, deal);
        QCOMPARE(rig.text("Label3"), QStringLiteral("0"));
        QCOMPARE(rig.text("pleben"), QString::number(Rounds + 1 - round));
        rig.sound.played.clear();

        rig.move("b15", "p11");
        rig.move("b14", "p12");
        rig.move("b13", "p13");
        QVERIFY(rig.visible(SolvedName(tripleColour)));
        // Per round: 100 for the triple, 100 for its colour when the round
        // is lost.
        QCOMPARE(rig.text("ppunkte"), QString::number(200 * (round - 1) + 100));
        rig.move("b12", "p21");
        rig.move("b11", "p22");
        QCOMPARE(rig.boxes.size(), round - 1);
        rig.move("b10", "p23");  // pool 2 full without a triple

        QCOMPARE(rig.sound.played.size(), 13);
        QCOMPARE(rig.sound.played.last(), QStringLiteral("VERLOREN"));
        QCOMPARE(rig.boxes.size(), round);
        const SeenBox& box = rig.boxes.last();
        QCOMPARE(box.caption, QStringLiteral("Information"));
        QCOMPARE(box.points, QString::number(200 * round));
        QCOMPARE(box.lives, QString::number(Rounds - round));
        if (round < Rounds)
            QCOMPARE(box.text, QStringLiteral("Leider haben Sie diese Runde verloren. Aber Sie haben noch %1 Versuche.")
                                   .arg(Rounds - round));
    }
    QCOMPARE(rig.boxes.last().text,
             QStringLiteral("Leider haben Sie das Spiel verloren. Sie haben insgesamt 1000 Punkte erspielt."));
    QCOMPARE(rig.highscore.calls, (std::vector<std::int32_t>{1000}));
    QVERIFY(boxClosedBeforeEntry);
    QVERIFY(!rig.state().Running);
    QVERIFY(rig.random.scripted.empty());  // no deal after the last round

    // The board keeps its last position, and stones no longer move.
    QCOMPARE(rig.text("pleben"), QStringLiteral("0"));
    QCOMPARE(rig.text("ppunkte"), QStringLiteral("1000"));
    QCOMPARE(rig.text("Label3"), QStringLiteral("1"));
    const SymbolId top = hardRound(Rounds)[8];  // b9
    rig.sound.played.clear();
    rig.click("b9");
    rig.click("p21");
    rig.click("s6");
    QCOMPARE(rig.sound.played, QStringList{});
    QCOMPARE(rig.state().Held, int(NoStone));
    QVERIFY(!rig.form->blinkTimer->isActive());
    QVERIFY(rig.visible("b9"));
    QCOMPARE(rig.picture("b9"), rig.pictureOf(top));
    QCOMPARE(rig.picture("p21"), rig.pictureOf(hardRound(Rounds)[11]));
    QCOMPARE(rig.boxes.size(), Rounds);
}

QTEST_MAIN(TestPlaythrough)
#include "tst_playthrough.moc"
