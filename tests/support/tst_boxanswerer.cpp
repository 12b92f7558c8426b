// The box answerer every window test relies on: answers in order, each box
// answered once even while another lies over it, and a box its answer leaves
// open closed after the deadline instead of hanging the test.
#include "support/BoxAnswerer.h"

#include "platform/MessageBoxes.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

using namespace tiraluk;
using namespace tiraluk::test;

class TestBoxAnswerer : public QObject {
    Q_OBJECT

private slots:
    void answersInOrderThenRepeatsTheLast_data();
    void answersInOrderThenRepeatsTheLast();
    void boxUnderAnotherIsAnsweredOnce();
    void boxLeftOpenIsClosedAfterTheDeadline();
};

void TestBoxAnswerer::answersInOrderThenRepeatsTheLast_data()
{
    QTest::addColumn<QStringList>("keys");  // one answer each
    QTest::addColumn<QList<bool>>("results");
    QTest::newRow("one answer for every box") << QStringList{"Return"} << QList<bool>{true, true, true};
    QTest::newRow("two answers, the last repeated")
        << QStringList{"Escape", "Return"} << QList<bool>{false, true, true};
    QTest::newRow("more answers than boxes")
        << QStringList{"Escape", "Escape", "Return", "Return"} << QList<bool>{false, false, true};
}

void TestBoxAnswerer::answersInOrderThenRepeatsTheLast()
{
    QFETCH(QStringList, keys);
    QFETCH(QList<bool>, results);
    QList<Answer> answers;
    for (const QString& key : keys)
        answers << byKeys(key);
    BoxAnswerer boxes(answers);

    QList<bool> answered;
    QStringList asked;
    for (int i = 1; i <= 3; ++i) {
        asked << QStringLiteral("Frage %1").arg(i);
        answered << test::askYesNo(MsgKind::Confirmation, asked.last());
    }
    QCOMPARE(answered, results);
    QCOMPARE(boxes.texts(), asked);
    QCOMPARE(boxes.seen().first().caption, QStringLiteral("Bestätigung"));
    QCOMPARE(boxes.seen().first().buttons, (QStringList{"&Ja", "&Nein"}));
}

// The first box opens a second one over itself and is answered only after
// that one is closed: it must not be handed to an answer a second time when
// it becomes the top box again.
void TestBoxAnswerer::boxUnderAnotherIsAnsweredOnce()
{
    bool innerAnswer = false;
    BoxAnswerer boxes({[&](QWidget* outer) {
                           QTimer::singleShot(0, outer, [&innerAnswer, outer] {
                               innerAnswer = test::askYesNo(MsgKind::Confirmation, QStringLiteral("innen"));
                               // As a window manager would, hand the keyboard back
                               // to the outer box, then give the answerer ticks.
                               outer->activateWindow();
                               QVERIFY(QTest::qWaitForWindowActive(outer));
                               QTest::qWait(50);
                               pressKeys(outer, QStringLiteral("Escape"));
                           });
                       },
                       byKeys(QStringLiteral("Return")), byKeys(QStringLiteral("Return"))});

    const bool outerAnswer = test::askYesNo(MsgKind::Confirmation, QStringLiteral("außen"));
    QVERIFY(innerAnswer);
    QVERIFY(!outerAnswer);
    QCOMPARE(boxes.texts(), (QStringList{"außen", "innen"}));
}

void TestBoxAnswerer::boxLeftOpenIsClosedAfterTheDeadline()
{
    BoxAnswerer boxes([](QWidget*) {});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("still open .* closing it")));
    QElapsedTimer clock;
    clock.start();
    QVERIFY(!test::askYesNo(MsgKind::Confirmation, QStringLiteral("Niemand antwortet")));
    QVERIFY2(clock.elapsed() >= 4500, qPrintable(QString::number(clock.elapsed())));
    QCOMPARE(boxes.texts(), QStringList{"Niemand antwortet"});
}

QTEST_MAIN(TestBoxAnswerer)
#include "tst_boxanswerer.moc"
