// One word for each thing: in every language the menus, boxes, panels, help,
// the README and the players' guide name the stones, circles, lives, places
// and the recall button with one word each. A table of the words that must
// not come back, per language, read over the translation files (German: the
// sources the catalogue holds; another language: its translations), the
// help files, the README and docs/PLAYING.md. The game's fixed texts keep
// their own words (the lost round's "Versuche"), and so does a sentence
// that ties such a word to the game's one.
#include <QFile>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

namespace {

struct Forbidden {
    const char* pattern;  // a whole word or phrase, case-insensitive
    const char* use;      // the word to use instead
};

// The texts where a forbidden word is one of the game's fixed texts (or ties
// it to the game's word); found as they stand.
const QStringList Kept{
    QStringLiteral("Aber Sie haben noch %1 Versuche."), QStringLiteral("Aber Sie haben noch 4 Versuche."),
    QStringLiteral("Mit den Versuchen sind Ihre Leben gemeint."),
    QStringLiteral("Versuch hinter dem Dateiende zu lesen"),  // an error code: a read attempt
};

const std::vector<Forbidden> German{
    {"Kugel|Kugeln", "Stein"},      {"Murmel|Murmeln", "Stein"}, {"Versuch|Versuche|Versuchen", "Leben"},
    {"Becken|Pool|Pools", "Kreis"}, {"Mulde|Mulden", "Kreis"},
};
const std::vector<Forbidden> English{
    {"ball|balls", "stone"},     {"marble|marbles", "stone"},       {"pool|pools", "circle"},
    {"tries|try left", "lives"}, {"flush button", "recall button"}, {"slot|slots", "place"},
};

// Where the word stands in the text: "line: word", one per hit.
QStringList hits(const QString& text, const std::vector<Forbidden>& words)
{
    QString checked = text;
    for (const QString& kept : Kept)
        checked.replace(kept, QString(kept.size(), u' '));
    QStringList out;
    for (const Forbidden& f : words) {
        const QRegularExpression re(QStringLiteral("\\b(%1)\\b").arg(QLatin1String(f.pattern)),
                                    QRegularExpression::CaseInsensitiveOption);
        for (auto it = re.globalMatch(checked); it.hasNext();) {
            const auto m = it.next();
            const int line = int(checked.left(m.capturedStart()).count(u'\n')) + 1;
            out << QStringLiteral("%1: \"%2\" (say \"%3\")").arg(line).arg(m.captured()).arg(QLatin1String(f.use));
        }
    }
    return out;
}

QString readFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

// The catalogue's texts of one side: "source" (German) or "translation",
// each on the line it has in the file, the rest blanked.
QString catalogueTexts(const QString& ts, const char* side)
{
    QString out(ts.size(), u' ');
    const QRegularExpression re(QStringLiteral("<%1[^>]*>([^<]*)</%1>").arg(QLatin1String(side)));
    for (qsizetype i = 0; i < ts.size(); ++i)
        if (ts[i] == u'\n')
            out[i] = u'\n';
    for (auto it = re.globalMatch(ts); it.hasNext();) {
        const auto m = it.next();
        out.replace(m.capturedStart(1), m.capturedLength(1), m.captured(1));
    }
    return out;
}

}  // namespace

class VocabularyTest : public QObject {
    Q_OBJECT

private slots:
    void oneWordEach_data();
    void oneWordEach();
    void aSecondWordIsCaught_data();
    void aSecondWordIsCaught();
};

void VocabularyTest::oneWordEach_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("german");
    const QString root = QStringLiteral(TIRALUK_SOURCE_DIR "/");
    const QString ts = readFile(root + "i18n/tiraluk_en.ts");
    QVERIFY(!ts.isEmpty());
    QTest::newRow("German texts of the catalogue") << "i18n/tiraluk_en.ts" << catalogueTexts(ts, "source") << true;
    QTest::newRow("English catalogue") << "i18n/tiraluk_en.ts" << catalogueTexts(ts, "translation") << false;
    QTest::newRow("German help") << "help/Tiraluk.hlp" << readFile(root + "help/Tiraluk.hlp") << true;
    QTest::newRow("English help") << "help/Tiraluk_en.hlp" << readFile(root + "help/Tiraluk_en.hlp") << false;
    QTest::newRow("README") << "README.md" << readFile(root + "README.md") << false;
    QTest::newRow("players' guide") << "docs/PLAYING.md" << readFile(root + "docs/PLAYING.md") << false;
}

void VocabularyTest::oneWordEach()
{
    QFETCH(QString, file);
    QFETCH(QString, text);
    QFETCH(bool, german);
    QVERIFY2(text.trimmed().size() > 1000, qPrintable(file + " read"));
    const QStringList found = hits(text, german ? German : English);
    QVERIFY2(found.isEmpty(), qPrintable(file + ":\n" + found.join(u'\n')));
}

void VocabularyTest::aSecondWordIsCaught_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("german");
    QTest::addColumn<int>("count");
    QTest::newRow("a ball") << "Pick up the top ball.\nThree balls clear it." << false << 2;
    QTest::newRow("tries") << "Tries left: 4." << false << 1;
    QTest::newRow("pool slot") << "a pool slot" << false << 2;
    QTest::newRow("inside a word") << "the ballroom, spooled" << false << 0;
    QTest::newRow("Kugel") << "Die oberste Kugel blinkt." << true << 1;
    QTest::newRow("the lost round's own text") << "Aber Sie haben noch 4 Versuche." << true << 0;
    QTest::newRow("Versuche elsewhere") << "Sie haben noch 4 Versuche übrig." << true << 1;
}

// The checker itself: a second word is found on its line, a word inside
// another word is not, the game's fixed text is kept.
void VocabularyTest::aSecondWordIsCaught()
{
    QFETCH(QString, text);
    QFETCH(bool, german);
    QFETCH(int, count);
    QCOMPARE(hits(text, german ? German : English).size(), count);
}

QTEST_APPLESS_MAIN(VocabularyTest)
#include "tst_vocabulary.moc"
