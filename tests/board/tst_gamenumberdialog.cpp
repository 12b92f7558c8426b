// "Spiel wählen": what the player typed becomes a game or the one refusal
// both front ends show, with the text as typed in it.
#include "board/GameNumberDialog.h"

#include <QTest>

using namespace tiraluk;

// Runs typed strings through CheckGameNumber() row by row: check_data() pairs an input with the
// number expected from it, and check() wants either that number with an empty refusal, or no
// number with the whole German sentence quoting the input. texts() pins the wording and length
// that AskGameNumber() hands out.
class TestGameNumberDialog : public QObject {
    Q_OBJECT
private slots:
    void texts()
    {
        const GameNumberDialog dialog = AskGameNumber();
        QCOMPARE(dialog.caption, std::string("Spiel wählen"));
        QCOMPARE(dialog.prompt, std::string("Nummer des Spiels (1 bis 999999):"));
        QCOMPARE(dialog.length, 20);
    }

    void check_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("number");  // 0: refused
        QTest::newRow("a number") << "123456" << qint64(123456);
        QTest::newRow("spaces around") << "  42 " << qint64(42);
        QTest::newRow("the first") << "1" << qint64(1);
        QTest::newRow("the last") << "999999" << qint64(999999);
        QTest::newRow("zero") << "0" << qint64(0);
        QTest::newRow("beyond the last") << "1000000" << qint64(0);
        QTest::newRow("a space inside") << "12 3" << qint64(0);
        QTest::newRow("nothing") << "" << qint64(0);
        QTest::newRow("a marker stays as typed") << "%1" << qint64(0);
    }
    void check()
    {
        QFETCH(QString, typed);
        QFETCH(qint64, number);
        const GameNumberCheck check = CheckGameNumber(typed.toStdString());
        // Zero can stand for a refusal because it lies below the valid range, so the row typed as
        // "0" expects a refusal too.
        if (number) {
            QCOMPARE(check.number, std::optional<std::uint64_t>(std::uint64_t(number)));
            QCOMPARE(check.refusal, std::string());
        } else {
            QVERIFY(!check.number);
            // Plain concatenation keeps the input literal: "%1" is expected back as "%1" in
            // quotes, and empty input as a bare pair of quotes.
            QCOMPARE(QString::fromStdString(check.refusal),
                     "\"" + typed + "\" ist keine Spielnummer. Bitte geben Sie eine Zahl von 1 bis 999999 ein.");
        }
    }
};

QTEST_MAIN(TestGameNumberDialog)
#include "tst_gamenumberdialog.moc"
