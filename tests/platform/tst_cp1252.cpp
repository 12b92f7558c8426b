/*
 * Checks the conversion between Windows-1252 bytes and UTF-8 in both directions, and that text the
 * code page has no byte for is refused. Tables cover the high block, whole texts and refusals,
 * while a loop runs through all 256 bytes. Qt's decoder serves as the independent judge of the
 * UTF-8 side.
 */
#include "platform/Cp1252.h"

#include <QSet>
#include <QString>
#include <QTest>

using namespace tiraluk;

namespace {

// Takes ints because a constant such as 0x80 in a braced list of signed char would be a narrowing
// error.
std::string bytesOf(std::initializer_list<int> values)
{
    std::string s;
    for (int v : values)
        s += static_cast<char>(v);
    return s;
}

// Decoded with Qt's own UTF-8 decoder, so the check does not trust ours.
QList<uint> codePointsOf(const std::string& utf8)
{
    return QString::fromUtf8(utf8.data(), qsizetype(utf8.size())).toUcs4();
}

}  // namespace

class TestCp1252 : public QObject {
    Q_OBJECT

private slots:
    void highBlock_data();
    void highBlock();
    void everyByteRoundTrips();
    void textRoundTrips_data();
    void textRoundTrips();
    void refused_data();
    void refused();
};

// The 32 bytes where Windows-1252 differs from Latin-1.
void TestCp1252::highBlock_data()
{
    QTest::addColumn<int>("byte");
    QTest::addColumn<QString>("character");
    // Entry i belongs to byte 0x80 + i. The five bytes without a printable character (0x81, 0x8D,
    // 0x8F, 0x90, 0x9D) are expected as the control code of the same number, so they survive a
    // round trip too.
    const char* const chars[32] = {
        "€",      "\u0081", "‚", "ƒ", "„", "…", "†", "‡", "ˆ", "‰", "Š", "‹", "Œ", "\u008D", "Ž", "\u008F",
        "\u0090", "‘",      "’", "“", "”", "•", "–", "—", "˜", "™", "š", "›", "œ", "\u009D", "ž", "Ÿ",
    };
    for (int i = 0; i < 32; ++i)
        QTest::addRow("0x%02X", 0x80 + i) << 0x80 + i << QString::fromUtf8(chars[i]);
}

void TestCp1252::highBlock()
{
    QFETCH(int, byte);
    QFETCH(QString, character);
    const std::string utf8 = Cp1252ToUtf8(bytesOf({byte}));
    QCOMPARE(QString::fromStdString(utf8), character);
    QVERIFY(Cp1252CanHold(character.toUcs4().at(0)));
    QCOMPARE(Utf8ToCp1252(utf8), bytesOf({byte}));
}

void TestCp1252::everyByteRoundTrips()
{
    std::string all;
    QSet<uint> seen;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
        const std::string utf8 = Cp1252ToUtf8(bytesOf({b}));
        const QList<uint> cps = codePointsOf(utf8);
        QCOMPARE(cps.size(), 1);
        if (b < 0x80 || b >= 0xA0)
            QCOMPARE(cps.at(0), uint(b));  // Latin-1 outside the high block
        // Two bytes sharing a code point could not both be converted back.
        QVERIFY2(!seen.contains(cps.at(0)), qPrintable(QString::number(b, 16)));
        seen.insert(cps.at(0));
        QVERIFY(Cp1252CanHold(cps.at(0)));
        QCOMPARE(Utf8ToCp1252(utf8), bytesOf({b}));
    }
    // The joined string starts with a zero byte, so a conversion that stopped at a terminator
    // would fail here.
    QCOMPARE(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
}

void TestCp1252::textRoundTrips_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("umlaut") << QStringLiteral("Jürgen") << QByteArray("J\xFCrgen");
    QTest::newRow("euro") << QStringLiteral("€") << QByteArray("\x80");
    QTest::newRow("ligature") << QStringLiteral("Œ") << QByteArray("\x8C");
    // The literal is split because a hex escape swallows every hex digit after it: "\xDFe" would
    // read as one escape, 0xDFE.
    QTest::newRow("mixed") << QStringLiteral("Größe „5“ – 10 €")
                           << QByteArray("Gr\xF6\xDF"
                                         "e \x84"
                                         "5\x93 \x96 10 \x80");
    QTest::newRow("empty") << QString() << QByteArray();
}

void TestCp1252::textRoundTrips()
{
    QFETCH(QString, text);
    QFETCH(QByteArray, bytes);
    const std::string expected = bytes.toStdString();
    QCOMPARE(Utf8ToCp1252(text.toStdString()), expected);
    QCOMPARE(QString::fromStdString(Cp1252ToUtf8(expected)), text);
}

void TestCp1252::refused_data()
{
    QTest::addColumn<QByteArray>("utf8");
    QTest::newRow("l with stroke") << QByteArray("ł");
    QTest::newRow("CJK") << QByteArray("日");
    QTest::newRow("emoji") << QByteArray("😀");
    QTest::newRow("inside a name") << QByteArray("Małgorzata");
    // U+0080 is a C1 control; byte 0x80 means the euro sign.
    QTest::newRow("C1 control at euro") << QByteArray("\xC2\x80");
    QTest::newRow("truncated") << QByteArray("a\xC3");
    // Two bytes that would decode to 0x2F, which must be written as one byte.
    QTest::newRow("overlong slash") << QByteArray("\xC0\xAF");
    QTest::newRow("surrogate") << QByteArray("\xED\xA0\x80");
    QTest::newRow("stray continuation") << QByteArray("\x80");
    QTest::newRow("invalid lead") << QByteArray("\xFF");
    // Decodes to 0x110000, one past the last code point.
    QTest::newRow("above U+10FFFF") << QByteArray("\xF4\x90\x80\x80");
}

void TestCp1252::refused()
{
    QFETCH(QByteArray, utf8);
    // One character that doesn't fit refuses the whole text, as the ł in "Małgorzata" does.
    QCOMPARE(Utf8ToCp1252(utf8.toStdString()), std::nullopt);
    const QList<uint> cps = QString::fromUtf8(utf8).toUcs4();
    // Qt puts U+FFFD in place of malformed bytes. Those rows skip the check below, since the
    // decoded code points are no longer the input's.
    const bool validUtf8 = !QString::fromUtf8(utf8).contains(QChar::ReplacementCharacter);
    if (validUtf8) {
        bool anyRefused = false;
        for (uint cp : cps)
            anyRefused = anyRefused || !Cp1252CanHold(cp);
        QVERIFY(anyRefused);
    }
}

QTEST_APPLESS_MAIN(TestCp1252)
#include "tst_cp1252.moc"
