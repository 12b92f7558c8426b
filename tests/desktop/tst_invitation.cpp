// The board's invitation in the real window: at the first start its control
// deals, by the mouse, by Return and by a screen reader's press; after a
// game's end a click on a stone does nothing and its table control opens
// the highscore window with the row the game took marked. Real mouse and
// key events on the offscreen platform; the boxes answered as a player does.
#include "desktop/Shell.h"
#include "support/DesktopRig.h"

#include <QAccessible>
#include <QAccessibleActionInterface>
#include <QLabel>

using namespace tiraluk;

namespace {

// The window with its shell (the highscore window behind the table control),
// the info window left to another test.
struct Rig : test::WindowRig<> {
    Rig()
        : WindowRig({.beforeShow =
                         [](BoardWindow& form) {
                             ConnectShell(form);
                             form.game().state.ShowInfoOnActivate = false;
                         }},
                    test::seededRandom(3))
    {}
    // A click on a board rectangle's centre or on an element; the control's
    // command runs queued, as a menu item's would.
    void clickAt(const Rect& boardRect)
    {
        click(toQRect(boardRect).center());
        QCoreApplication::processEvents();
    }
    void clickElement(const char* name)
    {
        click(name);
        QCoreApplication::processEvents();
    }
    // Gives up every life of a new game, each box answered by Return.
    void playToTheEnd()
    {
        form->newGameAction->trigger();
        state().Points = 700;
        test::BoxAnswerer boxes(test::byKeys(QStringLiteral("Return")));
        for (int life = 5; life > 0; --life) {
            form->newPuzzleAction->trigger();
            QVERIFY(test::waitUntilNoBox());
        }
    }
};

void saveShot(BoardWindow& window, const char* name)
{
    const QByteArray folder = qgetenv("TIRALUK_SHOTS");
    if (!folder.isEmpty())
        window.grab().save(QString::fromLocal8Bit(folder) + u'/' + QLatin1String(name) + QStringLiteral(".png"));
}

}  // namespace

class TestInvitation : public QObject {
    Q_OBJECT

private slots:
    void firstStartControlDeals_data();
    void firstStartControlDeals();
    void afterTheEndTheTableIsOffered();
};

void TestInvitation::firstStartControlDeals_data()
{
    QTest::addColumn<QString>("how");
    for (const char* how : {"mouse", "return", "screen reader"})
        QTest::newRow(how) << QString::fromLatin1(how);
}

void TestInvitation::firstStartControlDeals()
{
    QFETCH(QString, how);
    Rig rig;
    QVERIFY(rig.ready());
    const QSize before = rig.form->size();
    const Invitation inv = rig.model().invitation();
    QVERIFY(inv.shown);
    QCOMPARE(inv.offers.size(), std::size_t(1));
    if (how == QLatin1String("mouse"))
        saveShot(*rig.form, "desktop-first-start");
    // The line is painted: its plate darkens the open ground it lies on.
    const QImage drawn = rig.painted();
    const QPoint inPlate = rig.canvas().toCanvas(toQRect(inv.rects.upright)).topLeft() + QPoint(3, 60);
    QVERIFY(qGray(drawn.pixel(inPlate)) < 40);

    // Text beside the control is open ground: a click there starts nothing.
    const Rect text = InvitationTextRoom(1).upright;
    rig.clickAt(Rect{text.x, text.y, 8, 8});
    rig.clickElement("b15");
    QVERIFY(!rig.state().Running);

    if (how == QLatin1String("mouse")) {
        rig.clickAt(inv.offers[0].rects.upright);
    } else if (how == QLatin1String("return")) {
        rig.canvas().setFocus();
        QTest::keyClick(&rig.canvas(), Qt::Key_Space);  // Space keeps its meaning: nothing here
        QCoreApplication::processEvents();
        QVERIFY(!rig.state().Running);
        QTest::keyClick(&rig.canvas(), Qt::Key_Return);
        QCoreApplication::processEvents();
    } else {
        QAccessibleInterface* board = QAccessible::queryAccessibleInterface(&rig.canvas());
        QAccessibleInterface* offer = board->child(FirstOfferEntry);
        QCOMPARE(offer->text(QAccessible::Name), QStringLiteral("Neues Spiel"));
        QCOMPARE(offer->role(), QAccessible::Button);
        QCOMPARE(board->child(InvitationEntry)->text(QAccessible::Name), QString::fromStdString(inv.text));
        offer->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCoreApplication::processEvents();
    }
    QVERIFY(rig.state().Running);
    QCOMPARE(rig.state().LongTrackTop, LongTrackLength);
    QVERIFY(!rig.model().invitation().shown);
    QCOMPARE(rig.form->size(), before);  // the lines take no room of their own
    if (how == QLatin1String("mouse"))
        saveShot(*rig.form, "desktop-state-line");
}

void TestInvitation::afterTheEndTheTableIsOffered()
{
    Rig rig;
    QVERIFY(rig.ready());
    rig.highscore.qualify = true;
    rig.highscore.row = 3;
    rig.playToTheEnd();
    QVERIFY(!rig.state().Running);
    const Invitation inv = rig.model().invitation();
    QVERIFY(inv.shown);
    QCOMPARE(QString::fromStdString(inv.text), QStringLiteral("Spiel zu Ende: 700 Punkte, Platz 3 in der Highscore."));
    QCOMPARE(inv.offers.size(), std::size_t(3));  // the next game, the table, the last puzzle's review
    QCOMPARE(inv.offers[2].command, MenuCommand::Review);
    saveShot(*rig.form, "desktop-after-end");

    // A stone and a slot still do nothing.
    const GameState before = rig.state();
    rig.clickElement("b15");
    rig.clickElement("p11");
    QVERIFY(rig.state() == before);

    int markedTop = -1;
    test::BoxAnswerer table(test::Answer([&markedTop](QWidget* window) {
        if (const auto* band = window->findChild<QLabel*>(QStringLiteral("markedRow")))
            markedTop = band->geometry().top();
        test::byClicking({QStringLiteral("closeButton")})(window);
    }));
    rig.clickAt(inv.offers[1].rects.upright);
    QVERIFY(test::waitUntilNoBox());
    QCOMPARE(markedTop, 188 - 4);  // the band behind the third row
    QVERIFY(!rig.state().Running);
}

QTEST_MAIN(TestInvitation)
#include "tst_invitation.moc"
