// What a screen reader finds on the board window, read through QAccessible:
// the children and their German names and values, the keyboard cursor as
// the accessible focus, and the events that tell a reader about changes.
#include "desktop/BoardWindow.h"
#include "fakes/Fakes.h"
#include "support/BoardRecorders.h"
#include "support/BoxAnswerer.h"
#include "support/DesktopRig.h"

#include <QAccessible>
#include <QAction>
#include <QWindow>
#include <QtTest>

#include <string>

using namespace tiraluk;

namespace {

// Every accessibility event, as "<type> <name of its interface>".
QStringList g_events;

void recordEvent(QAccessibleEvent* event)
{
    QAccessibleInterface* iface = event->accessibleInterface();
    const QString name = iface ? iface->text(QAccessible::Name) : QStringLiteral("?");
    switch (event->type()) {
    case QAccessible::Focus: g_events << QStringLiteral("focus ") + name; break;
    case QAccessible::NameChanged: g_events << QStringLiteral("name ") + name; break;
    case QAccessible::ValueChanged:
        g_events << QStringLiteral("value ") + static_cast<QAccessibleValueChangeEvent*>(event)->value().toString();
        break;
    case QAccessible::StateChanged: g_events << QStringLiteral("state ") + name; break;
    default: break;
    }
}

//                           long track 1..15                                short track 1..6
const fakes::DealLayout Deal{2, 2, 3, 3, 4, 4, 5, 5, 6, 6, 7, 7, 7, 6, 5, /**/ 2, 3, 4, 1, 1, 1};

// The boxes answered OK; with `deal`, a game on Deal.
struct Rig : test::WindowRig<> {
    explicit Rig(bool deal = true) : WindowRig({.answer = test::byClicking({QStringLiteral("okButton")})})
    {
        if (deal)
            this->deal(Deal, 3);
    }
    QAccessibleInterface* board() const { return QAccessible::queryAccessibleInterface(form->canvas()); }
    QAccessibleInterface* child(int i) const { return board()->child(i); }
};

}  // namespace

class TestAccessible : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { setAccessibleEventSink(recordEvent); }
    void init() { g_events.clear(); }

    void children_data();
    void children();
    void childrenBeforeAnyGame();
    void geometryAndHitTest();
    void cursorIsTheFocus();
    void changesAreReported_data();
    void changesAreReported();
    void pressActionClicksThePlace();
};

void TestAccessible::children_data()
{
    QTest::addColumn<QString>("moves");  // mouse clicks before the look
    QTest::addColumn<int>("child");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("role");
    QTest::addColumn<bool>("invisible");
    const int button = QAccessible::Button;
    const int text = QAccessible::StaticText;
    QTest::newRow("long track") << "" << 0 << "Lange Bahn, oberster Stein: Rot"
                                << "Rot" << button << false;
    QTest::newRow("short track") << "" << 1 << "Kurze Bahn, oberster Stein: Blau"
                                 << "Blau" << button << false;
    QTest::newRow("empty slot") << "" << 3 << "Kreis 1, Platz 2: leer"
                                << "leer" << button << false;
    QTest::newRow("slot with a stone") << "b15 p12" << 3 << "Kreis 1, Platz 2: Rot"
                                       << "Rot" << button << false;
    QTest::newRow("long track's next top") << "b15 p12" << 0 << "Lange Bahn, oberster Stein: Türkis"
                                           << "Türkis" << button << false;
    QTest::newRow("held track stone") << "s6" << 1 << "Kurze Bahn, oberster Stein: Blau, aufgenommen"
                                      << "Blau, aufgenommen" << button << false;
    QTest::newRow("held pool stone") << "s6 p33 p33" << 10 << "Kreis 3, Platz 3: Blau, aufgenommen"
                                     << "Blau, aufgenommen" << button << false;
    QTest::newRow("last pool slot") << "s6 p33" << 10 << "Kreis 3, Platz 3: Blau"
                                    << "Blau" << button << false;
    QTest::newRow("hidden flush button") << "" << 11 << "Rückholknopf"
                                         << "" << button << true;
    QTest::newRow("shown flush button") << "s6 p11 s5 p21 s4 p31 s3 p12 s2 p22 s1 p32" << 11 << "Rückholknopf"
                                        << "" << button << false;
    QTest::newRow("empty short track") << "s6 p11 s5 p21 s4 p31 s3 p12 s2 p22 s1 p32" << 1
                                       << "Kurze Bahn, oberster Stein: leer"
                                       << "leer" << button << false;
    QTest::newRow("counter") << "s6 p11 s5 p12 s4 p13" << 12 << "Gelöste Farben: 1"
                             << "1" << text << false;
    QTest::newRow("points") << "s6 p11 s5 p12 s4 p13" << 13 << "Punkte: 100"
                            << "100" << text << false;
    QTest::newRow("lives") << "" << 14 << "Leben: 5"
                           << "5" << text << false;
}

void TestAccessible::children()
{
    QFETCH(QString, moves);
    QFETCH(int, child);
    QFETCH(QString, name);
    QFETCH(QString, value);
    QFETCH(int, role);
    QFETCH(bool, invisible);
    Rig rig;
    QVERIFY(rig.ready());
    rig.clicks(moves);

    QAccessibleInterface* board = rig.board();
    QVERIFY(board);
    QCOMPARE(board->childCount(), BoardEntryCount);
    QAccessibleInterface* c = board->child(child);
    QVERIFY(c && c->isValid());
    QCOMPARE(c->text(QAccessible::Name), name);
    QCOMPARE(c->text(QAccessible::Value), value);
    QCOMPARE(int(c->role()), role);
    QCOMPARE(bool(c->state().invisible), invisible);
    QCOMPARE(c->parent(), board);
    QCOMPARE(board->indexOfChild(c), child);
    QCOMPARE(board->child(child), c);  // one interface per child, kept
}

void TestAccessible::childrenBeforeAnyGame()
{
    Rig rig(false);
    QVERIFY(rig.ready());
    QStringList names;
    for (int i = 0; i < rig.board()->childCount(); ++i)
        names << rig.child(i)->text(QAccessible::Name);
    QCOMPARE(names, (QStringList{
                        "Lange Bahn, oberster Stein: leer",
                        "Kurze Bahn, oberster Stein: leer",
                        "Kreis 1, Platz 1: leer",
                        "Kreis 1, Platz 2: leer",
                        "Kreis 1, Platz 3: leer",
                        "Kreis 2, Platz 1: leer",
                        "Kreis 2, Platz 2: leer",
                        "Kreis 2, Platz 3: leer",
                        "Kreis 3, Platz 1: leer",
                        "Kreis 3, Platz 2: leer",
                        "Kreis 3, Platz 3: leer",
                        "Rückholknopf",
                        "Gelöste Farben: 0",
                        "Punkte: 0",
                        "Leben: 5",
                        "Leicht. Verloren bei 3 vollen Kreisen. Voll: 0 von 3.",
                        "Kein Spiel läuft. Ein neues Spiel legt die Steine auf die Bahnen.",
                        "Neues Spiel",
                        "",
                        "",
                        // No review: its control, step, sentence and five buttons say nothing.
                        "",
                        "",
                        "",
                        "",
                        "",
                        "",
                        "",
                        "",
                    }));
}

void TestAccessible::geometryAndHitTest()
{
    Rig rig;
    QVERIFY(rig.ready());
    const QPoint origin = rig.form->canvas()->mapToGlobal(QPoint(0, 0));
    QCOMPARE(rig.child(0)->rect(), test::elementRect("b15").translated(origin));
    QCOMPARE(rig.child(7)->rect(), test::elementRect("p23").translated(origin));
    QCOMPARE(rig.child(13)->rect(), test::elementRect("ppunkte").translated(origin));
    // p23 lies over p22 on a strip; the hit test agrees with the mouse.
    QCOMPARE(rig.board()->childAt(origin.x() + 489, origin.y() + 210), rig.child(7));
    QCOMPARE(rig.board()->childAt(origin.x() + 500, origin.y() + 230), rig.child(6));
    // The hidden flush button is passed over.
    QCOMPARE(rig.board()->childAt(origin.x() + 513, origin.y() + 300), nullptr);
}

void TestAccessible::cursorIsTheFocus()
{
    Rig rig;
    QVERIFY(rig.ready());
    QAccessibleInterface* board = rig.board();
    QCOMPARE(board->focusChild(), nullptr);  // no ring before the first key
    g_events.clear();

    rig.key(Qt::Key_Tab);
    QCOMPARE(board->focusChild(), rig.child(1));
    QVERIFY(rig.child(1)->state().focused);
    QVERIFY(!rig.child(0)->state().focused);
    QCOMPARE(g_events, QStringList{"focus Kurze Bahn, oberster Stein: Blau"});

    g_events.clear();
    rig.key(Qt::Key_2);
    rig.key(Qt::Key_Up);  // from p21: nothing lies above it within reach
    rig.key(Qt::Key_Left);
    QCOMPARE(g_events, (QStringList{"focus Kreis 2, Platz 1: leer", "focus Kreis 2, Platz 3: leer"}));

    // A mouse press hides the ring; the focus is the board itself again.
    rig.click("p12");
    QCOMPARE(board->focusChild(), nullptr);
    QVERIFY(!rig.child(7)->state().focused);
}

void TestAccessible::changesAreReported_data()
{
    QTest::addColumn<QString>("moves");  // before the events are recorded
    QTest::addColumn<QString>("act");    // clicks
    QTest::addColumn<QStringList>("events");
    QTest::newRow("pick") << ""
                          << "b15"
                          << QStringList{"name Lange Bahn, oberster Stein: Rot, aufgenommen", "value Rot, aufgenommen"};
    QTest::newRow("drop") << "b15"
                          << "p21"
                          << QStringList{"name Lange Bahn, oberster Stein: Türkis", "value Türkis",
                                         "name Kreis 2, Platz 1: Rot", "value Rot"};
    QTest::newRow("button appears") << "s6 p11 s5 p21 s4 p31 s3 p12 s2 p22 s1"
                                    << "p32"
                                    << QStringList{"name Kurze Bahn, oberster Stein: leer", "value leer",
                                                   "name Kreis 3, Platz 2: Gelb", "value Gelb", "state Rückholknopf"};
    // The dropped stone is told with the pool it fills, then the emptied
    // pool with what it earned.
    QTest::newRow("triple") << "s6 p11 s5 p12 s4"
                            << "p13"
                            << QStringList{"name Kurze Bahn, oberster Stein: Bronze",
                                           "value Bronze",
                                           "name Kreis 1, Platz 3: Blau",
                                           "value Blau",
                                           "name Leicht. Verloren bei 3 vollen Kreisen. Voll: 1 von 3.",
                                           "value ",
                                           "name Kreis 1, Platz 1: leer",
                                           "value leer",
                                           "name Kreis 1, Platz 2: leer",
                                           "value leer",
                                           "name Kreis 1, Platz 3: leer",
                                           "value leer",
                                           "name Gelöste Farben: 1",
                                           "value 1",
                                           "name Punkte: 100",
                                           "value 100",
                                           "name Leicht. Verloren bei 3 vollen Kreisen. Voll: 0 von 3.",
                                           "value "};
}

// Each change is told once, in the order the game makes it; nothing that
// stays the same is told.
void TestAccessible::changesAreReported()
{
    QFETCH(QString, moves);
    QFETCH(QString, act);
    QFETCH(QStringList, events);
    Rig rig;
    QVERIFY(rig.ready());
    QVERIFY(rig.board());  // a reader is listening from here on
    rig.clicks(moves);
    g_events.clear();
    rig.clicks(act);
    QCOMPARE(g_events, events);
}

void TestAccessible::pressActionClicksThePlace()
{
    Rig rig;
    QVERIFY(rig.ready());
    QAccessibleActionInterface* action = rig.child(0)->actionInterface();
    QVERIFY(action);
    QCOMPARE(action->actionNames(), QStringList{QAccessibleActionInterface::pressAction()});
    action->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(rig.form->game().state.Held, 115);
    rig.child(5)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QCOMPARE(rig.form->game().state.Pools[2][1], 5);
    QCOMPARE(rig.form->model().keyPlace(), KeyPlace::p21);
    QVERIFY(rig.child(12)->actionInterface() == nullptr || rig.child(12)->actionInterface()->actionNames().isEmpty());
}

QTEST_MAIN(TestAccessible)
#include "tst_accessible.moc"
