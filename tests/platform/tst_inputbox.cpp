/*
 * Drives the input box from start to finish and checks how it looks, what it returns, how long an
 * entry may be and which characters it takes. Each test first sets up a BoxAnswerer with a
 * callback, then calls test::inputBox, whose return value is the user's answer. The callback gets
 * the box, reads or fills it and finally closes it with a key or a click. What it sees goes into
 * locals captured by reference, and the checks follow once inputBox has returned.
 */
#include "platform/InputBox.h"

#include "support/BoxAnswerer.h"

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTest>

using namespace tiraluk;
using namespace tiraluk::test;

namespace {

// Searches the box's whole child tree by object name and yields null if there is no such field.
// The callbacks test for that, so they still reach the step that closes the box.
QLineEdit* editOf(QWidget* box)
{
    return box->findChild<QLineEdit*>(QStringLiteral("inputEdit"));
}

// A key press carrying `text`, as the keyboard delivers a typed character
// (QTest::keyClicks cannot type characters outside Latin-1).
void typeText(QWidget* target, const QString& text)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
    // sendEvent delivers synchronously, so the event can live on the stack and the field has
    // handled the key by the time the call returns.
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, text);
    QApplication::sendEvent(target, &release);
}

}  // namespace

// Qt Test runs the private slots as tests; a slot ending in _data fills the table for the slot it
// is named after, which then runs once per row.
class TestInputBox : public QObject {
    Q_OBJECT

private slots:
    void looks();
    void answers_data();
    void answers();
    void maxLength_data();
    void maxLength();
    void refusesWhatCp1252CannotHold_data();
    void refusesWhatCp1252CannotHold();
};

void TestInputBox::looks()
{
    bool found = false;
    bool modal = false;
    QString caption, prompt, text, selected, defaultButton, focusName;
    QStringList buttons;
    QRect frame;
    // The callback only records. A failing QCOMPARE in here would return from the lambda alone and
    // skip the Escape that closes the box.
    BoxAnswerer boxes([&](QWidget* box) {
        const SeenBox seen = look(box);
        found = seen.objectName == QStringLiteral("tiralukInputBox");
        modal = seen.modal;
        caption = seen.caption;
        if (auto* label = box->findChild<QLabel*>(QStringLiteral("inputPrompt")))
            prompt = label->text();
        if (QLineEdit* edit = editOf(box)) {
            text = edit->text();
            selected = edit->selectedText();
        }
        buttons = seen.buttons;
        defaultButton = seen.defaultButton;
        // Asks the box for its own focus child, which does not depend on the window being active
        // on the desktop.
        focusName = box->focusWidget() ? box->focusWidget()->objectName() : QString();
        frame = seen.frame;
        pressKeys(box, QStringLiteral("Escape"));
    });
    test::inputBox(QStringLiteral("Highscoreeintrag"), QStringLiteral("Bitte Name angeben"), QStringLiteral("Jürgen"));

    QVERIFY(found);
    QVERIFY(modal);
    QCOMPARE(caption, QStringLiteral("Highscoreeintrag"));
    QCOMPARE(prompt, QStringLiteral("Bitte Name angeben"));
    QCOMPARE(text, QStringLiteral("Jürgen"));
    QCOMPARE(selected, QStringLiteral("Jürgen"));
    QCOMPARE(focusName, QStringLiteral("inputEdit"));
    QCOMPARE(buttons, (QStringList{QStringLiteral("OK"), QStringLiteral("Abbrechen")}));
    QCOMPARE(defaultButton, QStringLiteral("OK"));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    // Halves are taken as doubles because an odd size puts the centre between pixels: a 301 wide
    // frame at x = 809 has its centre at 959.5, which passes against 960 on a 1920 wide screen.
    QVERIFY(qAbs(frame.x() + frame.width() / 2.0 - screen.width() / 2.0) <= 1.0);
    QVERIFY(qAbs(frame.y() + frame.height() / 2.0 - screen.height() / 2.0) <= 1.0);
}

void TestInputBox::answers_data()
{
    QTest::addColumn<QString>("defaultText");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("finish");  // keys, or the name of a button to click
    QTest::addColumn<QString>("result");
    // Typing replaces the selected default text.
    QTest::newRow("typed, Enter") << "Vorgabe"
                                  << "Anna"
                                  << "Return"
                                  << "Anna";
    QTest::newRow("typed, OK clicked") << "Vorgabe"
                                       << "Anna"
                                       << "okButton"
                                       << "Anna";
    QTest::newRow("default kept, Enter") << "Vorgabe"
                                         << ""
                                         << "Return"
                                         << "Vorgabe";
    QTest::newRow("typed, Escape") << "Vorgabe"
                                   << "Anna"
                                   << "Escape"
                                   << "Vorgabe";
    QTest::newRow("typed, Abbrechen clicked") << "Vorgabe"
                                              << "Anna"
                                              << "cancelButton"
                                              << "Vorgabe";
    // Nothing is typed, so the default is still selected and a single Backspace removes all of it.
    // Confirming an empty field must return the empty text, not fall back to the default.
    QTest::newRow("cleared, Enter") << "Vorgabe"
                                    << ""
                                    << "Backspace Return"
                                    << "";
    QTest::newRow("empty default, Escape") << ""
                                           << "Anna"
                                           << "Escape"
                                           << "";
}

void TestInputBox::answers()
{
    QFETCH(QString, defaultText);
    QFETCH(QString, typed);
    QFETCH(QString, finish);
    QFETCH(QString, result);
    bool closed = false;
    BoxAnswerer boxes([&](QWidget* box) {
        if (QLineEdit* edit = editOf(box); edit && !typed.isEmpty())
            QTest::keyClicks(edit, typed);
        // `finish` is tried as a button name first. "okButton" finds a button and is clicked;
        // "Backspace Return" finds none and is sent as keys.
        if (auto* button = box->findChild<QPushButton*>(finish))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            pressKeys(box, finish);
        // Read while the callback still runs, so the box must be hidden as soon as the key or
        // click is handled. The flag also stays false if the callback never runs.
        closed = !box->isVisible();
    });
    QCOMPARE(test::inputBox(QStringLiteral("Highscoreeintrag"), QStringLiteral("Bitte Name angeben"), defaultText),
             result);
    QVERIFY(closed);
}

void TestInputBox::maxLength_data()
{
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<int>("kept");
    QTest::newRow("255 of 300") << 255 << QString(300, QLatin1Char('x')) << 255;
    // The limit counts characters, not encoded bytes: these 255 umlauts would take 510 bytes in
    // UTF-8, yet all must be kept.
    QTest::newRow("255 umlauts whole") << 255 << QString(255, QChar(0xE4)) << 255;
    // The text has 12 characters, the euro sign being the last, so the expected result is "Zwölf
    // Zeic".
    QTest::newRow("10 of 12") << 10 << QStringLiteral("Zwölf Zeich") + QChar(0x20AC) << 10;
}

void TestInputBox::maxLength()
{
    QFETCH(int, maxLength);
    QFETCH(QString, pasted);
    QFETCH(int, kept);
    bool oneMoreRefused = false;
    BoxAnswerer boxes([&](QWidget* box) {
        if (QLineEdit* edit = editOf(box)) {
            // Text that is too long must be cut to the room left, not refused as a whole. The
            // field starts empty, so the full limit is available.
            edit->insert(pasted);
            const QString full = edit->text();
            // With the field full, one more key must change nothing. The comparison is with the
            // text just read, so it holds for any limit.
            QTest::keyClick(edit, Qt::Key_A);
            oneMoreRefused = edit->text() == full;
        }
        pressKeys(box, QStringLiteral("Return"));
    });
    const QString result = test::inputBox(QStringLiteral("Eintrag"), QStringLiteral("Name"), QString(), maxLength);
    QCOMPARE(result, pasted.left(kept));
    QVERIFY(oneMoreRefused);
}

void TestInputBox::refusesWhatCp1252CannotHold_data()
{
    QTest::addColumn<QString>("how");  // typed, pasted or inserted
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("typed l with stroke") << "typed" << QStringLiteral("ł") << false;
    QTest::newRow("typed CJK") << "typed" << QStringLiteral("日") << false;
    QTest::newRow("typed emoji") << "typed" << QStringLiteral("😀") << false;
    QTest::newRow("typed euro") << "typed" << QStringLiteral("€") << true;
    QTest::newRow("typed umlaut") << "typed" << QStringLiteral("ü") << true;
    // One character outside the code page refuses the whole paste; the name must not arrive with
    // just that letter dropped.
    QTest::newRow("pasted name with l with stroke") << "pasted" << QStringLiteral("Małgorzata") << false;
    // The tab is refused although the code page can encode it, so being encodable is not enough
    // for a character to be accepted.
    QTest::newRow("pasted tab") << "pasted" << QStringLiteral("a\tb") << false;
    // The ligature and the German quotation marks are in Windows-1252 but not in Latin-1, so a
    // plain Latin-1 check would fail this row.
    QTest::newRow("pasted ligature") << "pasted" << QStringLiteral("Œuvre „gut“") << true;
    QTest::newRow("inserted CJK") << "inserted" << QStringLiteral("日本") << false;
    QTest::newRow("inserted name") << "inserted" << QStringLiteral("Jürgen") << true;
}

void TestInputBox::refusesWhatCp1252CannotHold()
{
    QFETCH(QString, how);
    QFETCH(QString, text);
    QFETCH(bool, accepted);
    BoxAnswerer boxes([&](QWidget* box) {
        if (QLineEdit* edit = editOf(box)) {
            // Otherwise the new text would replace the selected "x", and the result could not show
            // that accepted text is added while refused text leaves the field as it was.
            edit->end(false);  // after the default text, nothing selected
            if (how == QLatin1String("typed")) {
                typeText(edit, text);
            } else if (how == QLatin1String("pasted")) {
                QGuiApplication::clipboard()->setText(text);
                edit->paste();
            } else {
                edit->insert(text);
            }
        }
        pressKeys(box, QStringLiteral("Return"));
    });
    const QString result = test::inputBox(QStringLiteral("Eintrag"), QStringLiteral("Name"), QStringLiteral("x"));
    // Typing "€" gives "x€", while "ł" leaves "x".
    QCOMPARE(result, accepted ? QStringLiteral("x") + text : QStringLiteral("x"));
}

// Supplies a main() with a QApplication, which widgets need. The moc include below is required
// because the Q_OBJECT class is defined in a .cpp file.
QTEST_MAIN(TestInputBox)
#include "tst_inputbox.moc"
