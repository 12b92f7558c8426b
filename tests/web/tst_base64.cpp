// The page's base64 reader against what the browser's atob makes of the same
// text (the outcomes below are atob's): the stored keys were written by btoa
// and were read by atob before, so every text must read as it did.
#include "web/src/Base64.h"

#include <QTest>

#include <optional>
#include <string>

using tiraluk::page::DecodeBase64;

class Base64Test : public QObject {
    Q_OBJECT

private slots:
    void readsAsAtob_data();
    void readsAsAtob();
    void readsEveryByte();
};

Q_DECLARE_METATYPE(std::optional<std::string>)

void Base64Test::readsAsAtob_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<std::optional<std::string>>("bytes");  // nullopt: refused
    const auto row = [](const char* name, QByteArray text, std::optional<std::string> bytes) {
        QTest::newRow(name) << text << bytes;
    };
    row("empty", "", std::string());
    row("whole groups", "TWFuTWFu", "ManMan");
    row("padded to one byte", "TQ==", "M");
    row("padded to two bytes", "TWE=", "Ma");
    row("unpadded one byte", "TQ", "M");
    row("unpadded two bytes", "TWE", "Ma");
    row("whole groups then padding", "TWFuTQ==", "ManM");
    row("leftover bits set", "TR==", "M");
    row("ASCII whitespace anywhere", QByteArray("\t\r\f\nT Q = =\n"), "M");
    row("one letter", "T", std::nullopt);
    row("five letters", "TWFuT", std::nullopt);
    row("padding not at a group's end", "TQ=", std::nullopt);
    row("three padding", "TWFu====", std::nullopt);
    row("padding inside", "TW=u", std::nullopt);
    row("padding after five", "TQ===", std::nullopt);
    row("vertical tab", "TWFu\v", std::nullopt);
    row("NUL", QByteArray("TW\0Fu", 5), std::nullopt);
    row("URL-safe letters", "-_-_", std::nullopt);
    row("not ASCII", "TWF\xc3\xbc", std::nullopt);
}

void Base64Test::readsAsAtob()
{
    QFETCH(QByteArray, text);
    QFETCH(std::optional<std::string>, bytes);
    QCOMPARE(DecodeBase64(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))), bytes);
}

// All 256 byte values at every position in a group, as btoa writes them.
void Base64Test::readsEveryByte()
{
    std::string bytes;
    for (int i = 0; i < 256 * 3; ++i)
        bytes.push_back(static_cast<char>((i * 7 + i / 256) & 0xFF));
    for (const std::size_t length : {bytes.size(), bytes.size() - 1, bytes.size() - 2}) {
        const QByteArray raw(bytes.data(), static_cast<qsizetype>(length));
        const QByteArray text = raw.toBase64();
        QCOMPARE(DecodeBase64(std::string_view(text.constData(), static_cast<std::size_t>(text.size()))),
                 std::optional<std::string>(std::string(raw.constData(), static_cast<std::size_t>(raw.size()))));
    }
}

QTEST_MAIN(Base64Test)
#include "tst_base64.moc"
