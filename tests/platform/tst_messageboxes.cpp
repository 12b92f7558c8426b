/*
 * Opens OK boxes, yes/no questions and the name input box on an offscreen screen, sends them key
 * presses and compares what a user would see with what the caller gets back. The calls that open a
 * box return only once it has closed, so show() and pressOnBox() first set up a BoxAnswerer, whose
 * callback inspects the open box and presses the keys. Its results land in local structs that the
 * test functions then check. Sizes and positions are measured against a fixed screen, which
 * initTestCase() verifies before the other tests run.
 */
#include "platform/MessageBoxes.h"

#include "platform/InputBox.h"
#include "support/BoxAnswerer.h"
#include "support/OffscreenScreen.h"

#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QStyle>

using namespace tiraluk;
// Lets MsgKind be stored in a QVariant, which the "kind" test column needs. It has to stand
// outside any namespace and before the first addColumn<MsgKind>.
Q_DECLARE_METATYPE(tiraluk::MsgKind)

namespace {

// Twice the 500 px QMessageBox caps its text at, so a box that wraps at
// min(screen / 2, 500) fails here.
constexpr int kScreenWidth = 1600;
// Gives the vertical centre, 600, and the lower edge that a tall wrapped box must not cross.
constexpr int kScreenHeight = 1200;

// What a user sees of a box, taken while it is open, with the size of its
// text.
struct Seen : test::SeenBox {
    // Stays false if no box was ever inspected, so the tests check it before they trust the other
    // fields.
    bool found = false;
    // Without a label named "messageText" this keeps QSize's default width of -1 and textLines
    // stays 0, which the wrap and line break tests reject.
    QSize textSize;
    int textLines = 0;
};

Seen lookWithText(QWidget* box)
{
    Seen seen;
    // Assigning through the base reference fills just the inherited part and leaves the fields
    // added by Seen for the lines below.
    static_cast<test::SeenBox&>(seen) = test::look(box);
    seen.found = true;
    if (auto* label = box->findChild<QLabel*>(QStringLiteral("messageText"))) {
        seen.textSize = label->size();
        // Counts lines as label height over font height, so it holds only while the label has no
        // large vertical margin. Rounding absorbs fractional font heights: a 47 px label with 15.5
        // px lines gives 3.03, so 3.
        seen.textLines = qRound(label->height() / QFontMetricsF(label->font()).height());
    }
    return seen;
}

// Shows a box, looks at it and answers it with `keys`.
struct Shown {
    Seen seen;
    bool closedByKeys = false;
    // Stays false for an OK box, which has no answer to give; the OK rows of answers_data() expect
    // that.
    bool answer = false;
};

// The default key closes the box, so callers that just want to look at one need not pass any keys.
Shown show(bool yesNo, MsgKind kind, const QString& text, const QString& keys = QStringLiteral("Return"))
{
    Shown shown;
    // Must exist before the box opens, because the calls below block until it is closed. The
    // callback writes to `shown` by reference and looks at the box before pressing keys, while it
    // still has its first focus and layout.
    test::BoxAnswerer boxes([&](QWidget* box) {
        shown.seen = lookWithText(box);
        test::pressKeys(box, keys);
        shown.closedByKeys = test::waitUntilClosed(box);
    });
    if (yesNo)
        shown.answer = test::askYesNo(kind, text);
    else
        ShowOk(kind, text);
    return shown;
}

// What a key did to a box: "Ja" or "Nein" for a question, "zu" for a box
// without a question that closed, "offen" for a box still open well after
// the 100 ms a button's click animation takes. `field` is the name box's
// text at that moment.
struct KeyOutcome {
    QString outcome;
    QString field;
};

// Unlike show(), this also copes with keys that leave the box open, and reports that as an outcome
// of its own.
KeyOutcome pressOnBox(const QString& box, const QString& keys)
{
    KeyOutcome result;
    bool stillOpen = false;
    test::BoxAnswerer boxes([&](QWidget* shown) {
        test::pressKeys(shown, keys);
        // Three times the click animation, so a button that was triggered has closed its box
        // before isVisible() is read.
        QTest::qWait(300);
        stillOpen = shown->isVisible();
        // Message boxes have no QLineEdit, so `field` stays empty for them, matching the default
        // in singleKeys_data().
        if (auto* edit = shown->findChild<QLineEdit*>())
            result.field = edit->text();
        // Without this the blocking call below would not return for a key the box ignores.
        if (stillOpen)
            shown->close();
    });
    if (box == QLatin1String("question")) {
        const bool yes = test::askYesNo(MsgKind::Confirmation, QStringLiteral("Neues Spiel starten?"));
        result.outcome = yes ? QStringLiteral("Ja") : QStringLiteral("Nein");
    } else if (box == QLatin1String("ok")) {
        ShowOk(MsgKind::Information, QStringLiteral("Runde verloren"));
        result.outcome = QStringLiteral("zu");
    } else {
        test::inputBox(QStringLiteral("Highscoreeintrag"), QStringLiteral("Bitte Name angeben"), QString());
        result.outcome = QStringLiteral("zu");
    }
    // Has to come last: after the forced close() the question still returns some answer, which
    // would otherwise pass for "Ja" or "Nein". For X on the question the result is thus "offen".
    if (stillOpen)
        result.outcome = QStringLiteral("offen");
    return result;
}

// Draws the icon at the size the style uses for message boxes, so it can be compared pixel by
// pixel with the one seen in a box.
QImage standardIcon(QStyle::StandardPixmap which)
{
    QStyle* style = QApplication::style();
    const int size = style->pixelMetric(QStyle::PM_MessageBoxIconSize);
    return style->standardIcon(which).pixmap(size, size).toImage();
}

}  // namespace

// Qt Test runs initTestCase() first and pairs each test with the function of the same name ending
// in _data, which supplies its rows.
class TestMessageBoxes : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void looks_data();
    void looks();
    void answers_data();
    void answers();
    void singleKeys_data();
    void singleKeys();
    void wrapsAtHalfTheScreen_data();
    void wrapsAtHalfTheScreen();
    void lineBreaks_data();
    void lineBreaks();
    void centred_data();
    void centred();
};

// A failure here stops the whole run, since the other tests depend on the screen size and on
// distinguishable icons.
void TestMessageBoxes::initTestCase()
{
    QCOMPARE(QGuiApplication::primaryScreen()->size(), QSize(kScreenWidth, kScreenHeight));
    // The icon comparison below means nothing if the style draws two kinds alike.
    const QList<QImage> icons = {
        standardIcon(QStyle::SP_MessageBoxWarning), standardIcon(QStyle::SP_MessageBoxCritical),
        standardIcon(QStyle::SP_MessageBoxInformation), standardIcon(QStyle::SP_MessageBoxQuestion)};
    // Compares each pair once: four icons make six comparisons.
    for (qsizetype i = 0; i < icons.size(); ++i) {
        QVERIFY(!icons[i].isNull());
        for (qsizetype j = i + 1; j < icons.size(); ++j)
            QVERIFY(icons[i] != icons[j]);
    }
}

void TestMessageBoxes::looks_data()
{
    QTest::addColumn<MsgKind>("kind");
    QTest::addColumn<QString>("caption");
    // The icon travels as an int and is cast back to a StandardPixmap in looks().
    QTest::addColumn<int>("icon");
    QTest::newRow("warning") << MsgKind::Warning << "Warnung" << int(QStyle::SP_MessageBoxWarning);
    QTest::newRow("error") << MsgKind::Error << "Fehler" << int(QStyle::SP_MessageBoxCritical);
    QTest::newRow("information") << MsgKind::Information << "Information" << int(QStyle::SP_MessageBoxInformation);
    QTest::newRow("confirmation") << MsgKind::Confirmation << QStringLiteral("Bestätigung")
                                  << int(QStyle::SP_MessageBoxQuestion);
}

void TestMessageBoxes::looks()
{
    QFETCH(MsgKind, kind);
    QFETCH(QString, caption);
    QFETCH(int, icon);
    QCOMPARE(MsgCaption(kind), caption);
    const QImage expectedIcon = standardIcon(QStyle::StandardPixmap(icon));

    const Shown ok = show(false, kind, QStringLiteral("Runde verloren"));
    QVERIFY(ok.seen.found);
    QVERIFY(ok.seen.modal);
    QCOMPARE(ok.seen.objectName, QStringLiteral("tiralukMessageBox"));
    QCOMPARE(ok.seen.caption, caption);
    QVERIFY(ok.seen.icon == expectedIcon);
    QCOMPARE(ok.seen.text, QStringLiteral("Runde verloren"));
    QCOMPARE(ok.seen.buttons, QStringList{QStringLiteral("OK")});
    QCOMPARE(ok.seen.defaultButton, QStringLiteral("OK"));
    QCOMPARE(ok.seen.focusButton, QStringLiteral("OK"));

    // The same kind is shown again as a question, since caption and icon follow the kind while the
    // buttons follow the function called.
    const Shown yesNo = show(true, kind, QStringLiteral("Programm beenden?"));
    QVERIFY(yesNo.seen.found);
    QVERIFY(yesNo.seen.modal);
    QCOMPARE(yesNo.seen.caption, caption);
    QVERIFY(yesNo.seen.icon == expectedIcon);
    QCOMPARE(yesNo.seen.buttons, (QStringList{QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    QCOMPARE(yesNo.seen.defaultButton, QStringLiteral("&Ja"));
    QCOMPARE(yesNo.seen.focusButton, QStringLiteral("&Ja"));
    // show() pressed Return, so a true answer confirms that the default button really is the one
    // triggered.
    QVERIFY(yesNo.answer);
}

void TestMessageBoxes::answers_data()
{
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("answer");
    QTest::newRow("OK: Enter") << false << "Return" << false;
    QTest::newRow("OK: keypad Enter") << false << "Enter" << false;
    QTest::newRow("OK: Escape") << false << "Escape" << false;
    QTest::newRow("yes/no: Enter is Yes") << true << "Return" << true;
    QTest::newRow("yes/no: Space on Yes") << true << "Space" << true;
    QTest::newRow("yes/no: Escape is No") << true << "Escape" << false;
    // A space separates key presses made one after the other, while a plus joins keys held
    // together, as in the Alt rows below.
    QTest::newRow("yes/no: Tab to No, Enter") << true << "Tab Return" << false;
    QTest::newRow("yes/no: Alt+J") << true << "Alt+J" << true;
    QTest::newRow("yes/no: Alt+N") << true << "Alt+N" << false;
}

void TestMessageBoxes::answers()
{
    QFETCH(bool, yesNo);
    QFETCH(QString, keys);
    QFETCH(bool, answer);
    const Shown shown = show(yesNo, MsgKind::Confirmation, QStringLiteral("Neues Spiel starten?"), keys);
    QVERIFY(shown.seen.found);
    // Checked before the answer, because false is also the initial value and would make the Escape
    // row look right without a closed box.
    QVERIFY(shown.closedByKeys);
    QCOMPARE(shown.answer, answer);
}

void TestMessageBoxes::singleKeys_data()
{
    QTest::addColumn<QString>("box");  // "question" (Ja/Nein), "ok" or "name"
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("outcome");
    QTest::addColumn<QString>("field");  // the name box's text afterwards

    const auto row = [](const char* name, const char* box, const char* keys, const char* outcome,
                        const char* field = "") {
        QTest::newRow(name) << QString::fromLatin1(box) << QString::fromLatin1(keys) << QString::fromLatin1(outcome)
                            << QString::fromLatin1(field);
    };
    row("question: j", "question", "J", "Ja");
    row("question: Shift+J", "question", "Shift+J", "Ja");
    row("question: n", "question", "N", "Nein");
    row("question: Shift+N", "question", "Shift+N", "Nein");
    row("question: Alt+J", "question", "Alt+J", "Ja");
    row("question: Alt+N", "question", "Alt+N", "Nein");
    row("question: Enter", "question", "Return", "Ja");
    row("question: Escape", "question", "Escape", "Nein");
    // The letter answers whichever button has the focus.
    row("question: Tab to Nein, j", "question", "Tab J", "Ja");
    // Counterpart of the row above: Tab did move the focus, so Enter now takes Nein while the
    // letter J still means Ja.
    row("question: Tab to Nein, Enter", "question", "Tab Return", "Nein");
    row("question: other letter", "question", "X", "offen");
    row("question: o (as in OK)", "question", "O", "offen");
    // Ctrl with an answer letter is not an answer, whereas Shift and Alt are accepted above.
    row("question: Ctrl+J", "question", "Ctrl+J", "offen");
    row("question: Ctrl+N", "question", "Ctrl+N", "offen");

    // An OK box has no letter shortcuts, not even the first letter of its button.
    row("ok: j", "ok", "J", "offen");
    row("ok: n", "ok", "N", "offen");
    row("ok: o", "ok", "O", "offen");
    row("ok: Enter", "ok", "Return", "zu");
    row("ok: Escape", "ok", "Escape", "zu");

    // Letters go into the name field.
    row("name: j", "name", "J", "offen", "j");
    row("name: n", "name", "N", "offen", "n");
    // Contains both answer letters, so the box must neither close nor lose a character while the
    // name is typed.
    row("name: jan", "name", "J A N", "offen", "jan");
    row("name: n, Enter", "name", "N Return", "zu", "n");
}

void TestMessageBoxes::singleKeys()
{
    QFETCH(QString, box);
    QFETCH(QString, keys);
    QFETCH(QString, outcome);
    QFETCH(QString, field);
    const KeyOutcome seen = pressOnBox(box, keys);
    QCOMPARE(seen.outcome, outcome);
    QCOMPARE(seen.field, field);
}

void TestMessageBoxes::wrapsAtHalfTheScreen_data()
{
    QTest::addColumn<QString>("text");
    // 500 characters with a break possible after each word; trimming drops the last space.
    QTest::newRow("many words") << QStringLiteral("Wort ").repeated(100).trimmed();
    // A name of 255 letters in the question after a highscore entry.
    QTest::newRow("one word wider than the limit")
        << QStringLiteral("\"%1\" übernehmen?").arg(QString(255, QLatin1Char('m')));
}

void TestMessageBoxes::wrapsAtHalfTheScreen()
{
    QFETCH(QString, text);
    const Shown shown = show(false, MsgKind::Information, text);
    QVERIFY(shown.seen.found);
    QCOMPARE(shown.seen.text, text);
    // Together with the next check this puts the width above 740 and at most 800 px. The 60 px
    // leave room for a line that ends early because the next word no longer fits.
    QVERIFY2(shown.seen.textSize.width() <= kScreenWidth / 2, qPrintable(QString::number(shown.seen.textSize.width())));
    // Lines are filled up to the limit: no narrower cap (such as 500 px).
    QVERIFY2(shown.seen.textSize.width() > kScreenWidth / 2 - 60,
             qPrintable(QString::number(shown.seen.textSize.width())));
    QVERIFY(shown.seen.textLines >= 3);
    QVERIFY(QRect(0, 0, kScreenWidth, kScreenHeight).contains(shown.seen.frame));
}

void TestMessageBoxes::lineBreaks_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("lines");
    QTest::newRow("one line") << "Programm beenden?" << 1;
    QTest::newRow("line feed") << "Leider verloren!\nNoch 4 Leben." << 2;
    // The blank line counts too: "Gewonnen!", nothing, "Bonus: 500" make three.
    QTest::newRow("empty line") << "Gewonnen!\n\nBonus: 500" << 3;
    // Read as rich text this would break into two lines; one line shows that the tag is displayed
    // literally.
    QTest::newRow("markup is text") << "eins<br>zwei" << 1;
}

void TestMessageBoxes::lineBreaks()
{
    QFETCH(QString, text);
    QFETCH(int, lines);
    const Shown shown = show(false, MsgKind::Information, text);
    QVERIFY(shown.seen.found);
    QCOMPARE(shown.seen.textLines, lines);
    QCOMPARE(shown.seen.text, text);
    // A short text is not stretched to the wrap width.
    QVERIFY(shown.seen.textSize.width() < kScreenWidth / 4);
}

void TestMessageBoxes::centred_data()
{
    QTest::addColumn<bool>("yesNo");
    QTest::addColumn<QString>("text");
    QTest::newRow("short OK box") << false << "Ok";
    // 1500 characters wrap into a tall box, so centring is also tested once the text has made the
    // box grow.
    QTest::newRow("long yes/no box") << true << QStringLiteral("Lang ").repeated(300);
}

void TestMessageBoxes::centred()
{
    QFETCH(bool, yesNo);
    QFETCH(QString, text);
    const Shown shown = show(yesNo, MsgKind::Warning, text);
    QVERIFY(shown.seen.found);
    const QRect frame = shown.seen.frame;
    // One pixel of tolerance, since an odd size cannot be centred on whole pixels: a frame 401
    // wide at x = 600 has its middle at 800.5, off by 0.5.
    QVERIFY(qAbs(frame.x() + frame.width() / 2.0 - kScreenWidth / 2.0) <= 1.0);
    QVERIFY(qAbs(frame.y() + frame.height() / 2.0 - kScreenHeight / 2.0) <= 1.0);
}

// Sets up the screen that the size and position checks assume.
TIRALUK_TEST_MAIN_WITH_SCREEN(TestMessageBoxes, kScreenWidth, kScreenHeight)
#include "tst_messageboxes.moc"
