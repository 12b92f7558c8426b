/*
 * Plays a game's last lost round with scripted box answers and compares the high-score file left
 * on disk byte for byte. LastLife puts a real Game and a real FileHighscoreBook over a temporary
 * folder, while fakes answer the boxes and log them. The first test runs the script to its end and
 * checks log, IoError code and file against the row. The second steps the same game by hand, so
 * that other scores reach the file between the name box and the confirmation. The table is shared
 * by the process, so LastLife clears it before its game starts.
 */
#include "fakes/Fakes.h"
#include "highscore/HighscoreFile.h"
#include "platform/IoError.h"
#include "support/HighscoreFixture.h"

#include <QTemporaryDir>
#include <QTest>

using namespace tiraluk;
using namespace tiraluk::test;
using fixture::Entries;

namespace {

// A game on its last life, the real table behind it: the score is entered
// the way the game does it, through its boxes.
struct LastLife {
    explicit LastLife(qint32 points, const QString& dir) : book(dir.toStdString())
    {
        // The book reads into the shared table; as at start-up, it holds
        // empty names and 0 points.
        SharedHighscoreTable() = HighscoreTable{};
        // The state the tests depend on is set on top of initialValues(), so this call comes
        // first. With one life left, a single loseRound() ends the game.
        game.initialValues();
        game.state.Running = true;
        game.state.Lives = 1;
        game.state.Points = points;
    }

    // Loses the round (no colour solved: the points stay) and answers the
    // boxes from the script; returns the name and confirmation boxes seen,
    // as "ask" and "confirm <text>". Once the names run out the name box is
    // cancelled; once the answers run out the answer is Yes.
    QStringList play(const QStringList& names, const QList<bool>& answers)
    {
        for (const QString& name : names)
            dialogs.names.push_back(name.toStdString());
        dialogs.answers.assign(answers.begin(), answers.end());
        game.loseRound();
        dialogs.answer(game);
        return seen();
    }

    // Separate from play() because a read error leaves play() by exception and its return value is
    // lost; enter() then calls this to get the boxes seen up to that point.
    QStringList seen() const
    {
        QStringList out;
        // The words shift here: a "name " entry becomes "ask", an "ask " entry becomes "confirm"
        // plus its text. The space is searched from index 4, just behind "ask ", so "ask K text"
        // loses its first two words and "text" is kept.
        for (const std::string& e : log.only({"name ", "ask "})) {
            if (e.rfind("name ", 0) == 0)
                out << QStringLiteral("ask");
            else
                out << QStringLiteral("confirm ") + QString::fromStdString(e.substr(e.find(' ', 4) + 1));
        }
        return out;
    }

    // Members are built in the order of declaration: dialogs takes the address of log, and game is
    // given sounds, book and random, so those have to stay above their users.
    fakes::EventLog log;
    fakes::FakeSounds sounds;
    fakes::FixedRandom random;
    fakes::FakeDialogs dialogs{&log};
    FileHighscoreBook book;
    Game game{sounds, book, random};
};

QString confirm(const QString& name)
{
    return QStringLiteral("confirm \"") + name + QStringLiteral("\" übernehmen?");
}

using Scores = QList<QPair<QString, qint32>>;

const Entries Five{{"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}, {"Eva", 100}};

}  // namespace

class TestEnterHighscore : public QObject {
    Q_OBJECT

private slots:
    void enter_data();
    void enter();
    void twoGamesOneTable_data();
    void twoGamesOneTable();
};

void TestEnterHighscore::enter_data()
{
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<qint32>("points");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<QStringList>("expectedLog");
    QTest::addColumn<QByteArray>("after");  // null: the file must stay exactly as it was
    QTest::addColumn<int>("code");

    const QByteArray five = fixture::file(Five);
    const QByteArray three = fixture::file(Five.mid(0, 3));
    // The file keeps each of these umlauts as the single byte 0xE4, so the name fills 255 bytes
    // exactly; as UTF-8 it would need 510.
    const QString longName(255, QChar(0xE4));

    QTest::newRow("place 1, name with umlaut")
        << true << five << 600 << QStringList{"Jürgen"} << QList<bool>{true} << QStringList{"ask", confirm("Jürgen")}
        << fixture::file({{"J\xFCrgen", 600}, {"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}}) << 0;
    QTest::newRow("place 3") << true << five << 350 << QStringList{"Ute"} << QList<bool>{true}
                             << QStringList{"ask", confirm("Ute")}
                             << fixture::file(
                                    {{"Anna", 500}, {"Bernd", 400}, {"Ute", 350}, {"Clara", 300}, {"Dieter", 200}})
                             << 0;
    QTest::newRow("place 5") << true << five << 150 << QStringList{"Ute"} << QList<bool>{true}
                             << QStringList{"ask", confirm("Ute")}
                             << fixture::file(
                                    {{"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}, {"Ute", 150}})
                             << 0;
    // An equal score goes above the one already there: 300 takes place 3 from Clara, who moves to
    // 4, and Eva drops out.
    QTest::newRow("tie goes above the old entry")
        << true << five << 300 << QStringList{"Ute"} << QList<bool>{true} << QStringList{"ask", confirm("Ute")}
        << fixture::file({{"Anna", 500}, {"Bernd", 400}, {"Ute", 300}, {"Clara", 300}, {"Dieter", 200}}) << 0;
    QTest::newRow("tie with the last entry")
        << true << five << 100 << QStringList{"Ute"} << QList<bool>{true} << QStringList{"ask", confirm("Ute")}
        << fixture::file({{"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}, {"Ute", 100}}) << 0;
    QTest::newRow("below all five") << true << five << 99 << QStringList{} << QList<bool>{} << QStringList{}
                                    << QByteArray() << 0;
    QTest::newRow("default file, 1 point")
        << true << fixture::defaults() << 1 << QStringList{"Ute"} << QList<bool>{true}
        << QStringList{"ask", confirm("Ute")}
        << fixture::file({{"Ute", 1}, {"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}}) << 0;
    // 0 points would tie with the "leer" entries, and ties go above, yet no box comes up: points
    // have to be above 0 to be entered.
    QTest::newRow("default file, 0 points")
        << true << fixture::defaults() << 0 << QStringList{} << QList<bool>{} << QStringList{} << QByteArray() << 0;
    // With the file absent, code 0 shows that a negative score is turned away before the table is
    // read; the "missing file" row gets as far as the read and ends in code 2.
    QTest::newRow("negative points, no file read")
        << false << QByteArray() << -5 << QStringList{} << QList<bool>{} << QStringList{} << QByteArray() << 0;
    QTest::newRow("255-character name stored whole")
        << true << five << 600 << QStringList{longName} << QList<bool>{true} << QStringList{"ask", confirm(longName)}
        << fixture::file(
               {{QByteArray(255, '\xE4'), 600}, {"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}})
        << 0;
    QTest::newRow("longer name cut to 255")
        << true << five << 600 << QStringList{QString(300, 'x')} << QList<bool>{true}
        << QStringList{"ask", confirm(QString(255, 'x'))}
        << fixture::file({{QByteArray(255, 'x'), 600}, {"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}})
        << 0;
    QTest::newRow("cancel, then Yes: empty name")
        << true << five << 600 << QStringList{""} << QList<bool>{true} << QStringList{"ask", confirm("")}
        << fixture::file({{"", 600}, {"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}}) << 0;
    QTest::newRow("No asks again")
        << true << five << 600 << QStringList{"Tom", "", "Tim"} << QList<bool>{false, false, true}
        << QStringList{"ask", confirm("Tom"), "ask", confirm(""), "ask", confirm("Tim")}
        << fixture::file({{"Tim", 600}, {"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}}) << 0;
    // The file fills places 1 to 3; places 4 and 5 keep the empty names and 0 points set by
    // LastLife. 1 point beats those, so Ute takes place 4.
    QTest::newRow("three records after start-up")
        << true << three << 1 << QStringList{"Ute"} << QList<bool>{true} << QStringList{"ask", confirm("Ute")}
        << fixture::file({{"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Ute", 1}, {"", 0}}) << 0;
    QTest::newRow("missing file") << false << QByteArray() << 600 << QStringList{} << QList<bool>{} << QStringList{}
                                  << QByteArray() << 2;
    // QByteArray("") is empty but not null, unlike the QByteArray() in the last column: a file of
    // 0 bytes exists and must stay untouched.
    QTest::newRow("empty file") << true << QByteArray("") << 600 << QStringList{} << QList<bool>{} << QStringList{}
                                << QByteArray() << 100;
}

void TestEnterHighscore::enter()
{
    QFETCH(bool, exists);
    QFETCH(QByteArray, before);
    QFETCH(qint32, points);
    QFETCH(QStringList, names);
    QFETCH(QList<bool>, answers);
    QFETCH(QStringList, expectedLog);
    QFETCH(QByteArray, after);
    QFETCH(int, code);
    QTemporaryDir tmp;
    const QString path = fixture::hsf(tmp.path());
    if (exists)
        QVERIFY(fixture::writeBytes(path, before));
    // Taken before LastLife exists, so that anything its constructor or the game does to the file
    // would show.
    const fixture::Identity identityBefore = fixture::identity(path);
    LastLife game(points, tmp.path());

    int thrown = 0;
    QStringList seen;
    try {
        seen = game.play(names, answers);
    } catch (const IoError& e) {
        thrown = e.code();
        seen = game.seen();
    }

    QCOMPARE(thrown, code);
    QCOMPARE(seen, expectedLog);
    QVERIFY(!game.game.state.Running);
    if (after.isNull()) {
        QCOMPARE(QFileInfo::exists(path), exists);
        QCOMPARE(fixture::identity(path), identityBefore);
        if (exists)
            QCOMPARE(fixture::readBytes(path), before);
    } else {
        QCOMPARE(fixture::readBytes(path), after);
    }
    // The condition is the whole of exists || !after.isNull(). A temporary file left beside the
    // table would fail here.
    QCOMPARE(fixture::entryNames(tmp.path()), exists || !after.isNull() ? QStringList{"Highscore.hsf"} : QStringList{});
}

void TestEnterHighscore::twoGamesOneTable_data()
{
    QTest::addColumn<QByteArray>("before");
    QTest::addColumn<qint32>("points");  // this game's, entered as "Erster"
    QTest::addColumn<Scores>("others");
    QTest::addColumn<QByteArray>("after");

    QTest::newRow("equal scores: both kept, the later confirmed above")
        << fixture::defaults() << 200 << Scores{{"Zweiter", 200}}
        << fixture::file({{"Erster", 200}, {"Zweiter", 200}, {"leer", 0}, {"leer", 0}, {"leer", 0}});
    // 250 was place 4 when the box opened. Zweiter's 450 pushes Eva out, then Erster lands at
    // place 5 and Dieter drops out as well.
    QTest::newRow("the other game's better score stays above")
        << fixture::file(Five) << 250 << Scores{{"Zweiter", 450}}
        << fixture::file({{"Anna", 500}, {"Zweiter", 450}, {"Bernd", 400}, {"Clara", 300}, {"Erster", 250}});
    // 150 was good for place 5 at first. The others replace one another there, from 160 up to 190,
    // and 150 no longer reaches the table although the name was already asked for.
    QTest::newRow("pushed out of the five meanwhile: nothing written")
        << fixture::file(Five) << 150 << Scores{{"Ute", 160}, {"Vera", 170}, {"Wim", 180}, {"Xaver", 190}}
        << fixture::file({{"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}, {"Xaver", 190}});
    QTest::newRow("a tie at place 5 after the others")
        << fixture::file(Five) << 150 << Scores{{"Ute", 150}, {"Vera", 150}, {"Wim", 150}, {"Xaver", 150}}
        << fixture::file({{"Anna", 500}, {"Bernd", 400}, {"Clara", 300}, {"Dieter", 200}, {"Erster", 150}});
}

void TestEnterHighscore::twoGamesOneTable()
{
    QFETCH(QByteArray, before);
    QFETCH(qint32, points);
    // The alias keeps the comma of QPair<QString, qint32> out of the macro call, which would take
    // it for a further argument.
    QFETCH(Scores, others);
    QFETCH(QByteArray, after);
    QTemporaryDir tmp;
    QVERIFY(fixture::writeBytes(fixture::hsf(tmp.path()), before));
    LastLife game(points, tmp.path());
    game.game.loseRound();
    game.game.acknowledge();
    QCOMPARE(game.game.request().kind, RequestKind::NameEntry);

    // A second game in the same folder finishes while this one's player is
    // still typing.
    for (const auto& [name, score] : others) {
        // The other game fills a table of its own; going through the shared one could show this
        // game the new scores without the file.
        HighscoreTable otherTable;
        EnterScore(score, name.toStdString(), otherTable, tmp.path().toStdString());
    }
    game.game.enterName("Erster");
    // The expected files contain the others' scores, so the place has to be worked out from the
    // file as it stands now, not from the table as it was when the box opened.
    game.game.answer(true);
    QCOMPARE(fixture::readBytes(fixture::hsf(tmp.path())), after);
    QCOMPARE(fixture::entryNames(tmp.path()), QStringList{"Highscore.hsf"});
}

// Starts without a GUI application, so no display is needed. The .moc include is required because
// the Q_OBJECT class is defined in a .cpp.
QTEST_GUILESS_MAIN(TestEnterHighscore)
#include "tst_enterhighscore.moc"
