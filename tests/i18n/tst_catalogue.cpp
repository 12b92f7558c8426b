// The catalogue against the sources: every German text the game shows has
// its translation in every language, each translation keeps the source's
// %1..%9, and the catalogue holds exactly the texts the sources mark (run
// lupdate on a copy and compare). Then the plain side: which language the
// environment asks for, and how values fill a translated text.

#include "text/Language.h"
#include "text/Texts.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <QtTest>

#include <map>

using namespace tiraluk;

namespace {

struct Message {
    QString context;
    QString source;
    QString translation;
    bool finished = false;
};

QList<Message> readCatalogue(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "cannot read " + path;
        return {};
    }
    QList<Message> messages;
    QXmlStreamReader xml(&file);
    QString context;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == u"name") {
            context = xml.readElementText();
        } else if (xml.name() == u"source") {
            messages.append({context, xml.readElementText(), {}, false});
        } else if (xml.name() == u"translation" && !messages.isEmpty()) {
            const bool unfinished = xml.attributes().value(QStringLiteral("type")) == QLatin1String("unfinished");
            messages.last().translation = xml.readElementText();
            messages.last().finished = !unfinished && !messages.last().translation.isEmpty();
        }
    }
    if (xml.hasError())
        *error = path + ": " + xml.errorString();
    return messages;
}

QStringList markers(const QString& text)
{
    QStringList found;
    static const QRegularExpression marker(QStringLiteral("%[1-9]"));
    for (const auto& match : marker.globalMatch(text))
        found << match.captured();
    found.sort();
    return found;
}

using Env = std::map<std::string, std::string>;

QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

Q_DECLARE_METATYPE(Env)

class CatalogueTest : public QObject {
    Q_OBJECT

private slots:
    void everyTextIsTranslated_data();
    void everyTextIsTranslated();
    void catalogueHoldsTheSourcesTexts_data();
    void catalogueHoldsTheSourcesTexts();
    void environmentChoosesTheLanguage_data();
    void environmentChoosesTheLanguage();
    void valuesFillTheTextOnce_data();
    void valuesFillTheTextOnce();
};

static void catalogueRows()
{
    QTest::addColumn<QString>("catalogue");
    for (const QString& code : QStringLiteral(TIRALUK_LANGUAGES).split(u';'))
        QTest::newRow(qPrintable(code)) << QStringLiteral(TIRALUK_I18N_DIR "/tiraluk_%1.ts").arg(code);
}

void CatalogueTest::everyTextIsTranslated_data()
{
    catalogueRows();
}

void CatalogueTest::everyTextIsTranslated()
{
    QFETCH(QString, catalogue);
    QString error;
    const QList<Message> messages = readCatalogue(catalogue, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(!messages.isEmpty());
    QStringList faults;
    for (const Message& m : messages) {
        if (!m.finished)
            faults << "not translated: " + m.context + " / " + m.source;
        else if (markers(m.source) != markers(m.translation))
            faults << "other markers: " + m.context + " / " + m.source + " -> " + m.translation;
    }
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(u'\n')));
}

void CatalogueTest::catalogueHoldsTheSourcesTexts_data()
{
    catalogueRows();
}

// lupdate over the sources, run the way the build's tiraluk_update_catalogue
// target runs it, changes nothing: no text is new (it would come in
// untranslated) and none is gone.
void CatalogueTest::catalogueHoldsTheSourcesTexts()
{
    QFETCH(QString, catalogue);
    QTemporaryDir dir;
    const QString copy = dir.filePath(QFileInfo(catalogue).fileName());
    QVERIFY(QFile::copy(catalogue, copy));
    QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
    QProcess update;
    update.setProcessChannelMode(QProcess::MergedChannels);
    update.start(QStringLiteral(TIRALUK_CMAKE_COMMAND),
                 {"-DMODE=update", "-DLUPDATE=" TIRALUK_LUPDATE, "-DROOT=" TIRALUK_SOURCE_DIR,
                  "-DPAGE=" TIRALUK_PAGE_TEXTS, "-DTS=" + copy, "-P", TIRALUK_I18N_DIR "/Catalogue.cmake"});
    QVERIFY(update.waitForFinished(120000));
    QVERIFY2(update.exitCode() == 0, update.readAll().constData());

    QString error;
    QSet<QString> kept;
    QSet<QString> fresh;
    for (const Message& m : readCatalogue(catalogue, &error))
        kept.insert(m.context + " / " + m.source);
    for (const Message& m : readCatalogue(copy, &error))
        fresh.insert(m.context + " / " + m.source);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QStringList added = QSet<QString>(fresh).subtract(kept).values();
    const QStringList gone = QSet<QString>(kept).subtract(fresh).values();
    QVERIFY2(added.isEmpty(),
             qPrintable("new in the sources (build tiraluk_update_catalogue and translate):\n" + added.join(u'\n')));
    QVERIFY2(gone.isEmpty(), qPrintable("no longer in the sources:\n" + gone.join(u'\n')));
    QVERIFY2(readAll(copy) == readAll(catalogue),
             "the catalogue is not as lupdate writes it: build tiraluk_update_catalogue");
}

void CatalogueTest::environmentChoosesTheLanguage_data()
{
    QTest::addColumn<Env>("env");
    QTest::addColumn<QString>("expected");

    QTest::newRow("nothing set") << Env{} << "de";
    QTest::newRow("LANG English") << Env{{"LANG", "en_US.UTF-8"}} << "en";
    QTest::newRow("LANG German") << Env{{"LANG", "de_DE.UTF-8"}} << "de";
    QTest::newRow("LANG C.UTF-8") << Env{{"LANG", "C.UTF-8"}} << "de";
    QTest::newRow("LANG without a translation") << Env{{"LANG", "fr_FR.UTF-8"}} << "de";
    QTest::newRow("LC_MESSAGES before LANG") << Env{{"LC_MESSAGES", "en_GB"}, {"LANG", "de_DE.UTF-8"}} << "en";
    QTest::newRow("LC_ALL before LC_MESSAGES")
        << Env{{"LC_ALL", "de_AT.UTF-8"}, {"LC_MESSAGES", "en_GB"}, {"LANG", "en_US.UTF-8"}} << "de";
    QTest::newRow("an empty LC_ALL counts as unset") << Env{{"LC_ALL", ""}, {"LANG", "en_US.UTF-8"}} << "en";
    QTest::newRow("LANGUAGE before the locale") << Env{{"LANGUAGE", "en"}, {"LANG", "de_DE.UTF-8"}} << "en";
    QTest::newRow("LANGUAGE: the first one the game has")
        << Env{{"LANGUAGE", "fr:en_GB:de"}, {"LANG", "de_DE.UTF-8"}} << "en";
    QTest::newRow("LANGUAGE without a translation: German")
        << Env{{"LANGUAGE", "fr:it"}, {"LANG", "en_US.UTF-8"}} << "de";
    QTest::newRow("LANGUAGE ignored under the C locale") << Env{{"LANGUAGE", "en"}, {"LC_ALL", "C"}} << "de";
    QTest::newRow("LANGUAGE ignored under POSIX") << Env{{"LANGUAGE", "en"}, {"LANG", "POSIX"}} << "de";
    QTest::newRow("LANGUAGE ignored with no locale") << Env{{"LANGUAGE", "en"}} << "de";
    QTest::newRow("upper case and a modifier") << Env{{"LANG", "EN_us.utf8@euro"}} << "en";
}

void CatalogueTest::environmentChoosesTheLanguage()
{
    QFETCH(Env, env);
    QFETCH(QString, expected);
    const auto getenv = [&env](const char* name) -> const char* {
        const auto it = env.find(name);
        return it == env.end() ? nullptr : it->second.c_str();
    };
    QCOMPARE(QString::fromStdString(ChooseLanguage(PreferredLanguages(getenv), {"en"})), expected);
}

void CatalogueTest::valuesFillTheTextOnce_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("values");
    QTest::addColumn<QString>("expected");

    QTest::newRow("one value") << "noch %1 Versuche." << QStringList{"4"} << "noch 4 Versuche.";
    QTest::newRow("order of the language") << "%2 / %1" << QStringList{"a", "b"} << "b / a";
    QTest::newRow("a value holding a marker stays")
        << "\"%1\" übernehmen?" << QStringList{"%1%2"} << "\"%1%2\" übernehmen?";
    QTest::newRow("a marker without a value stays") << "%1 und %2" << QStringList{"x"} << "x und %2";
    QTest::newRow("a percent sign alone") << "100 % sicher, %1" << QStringList{"ja"} << "100 % sicher, ja";
}

void CatalogueTest::valuesFillTheTextOnce()
{
    QFETCH(QString, text);
    QFETCH(QStringList, values);
    QFETCH(QString, expected);
    std::vector<std::string> held;
    for (const QString& v : values)
        held.push_back(v.toStdString());
    const std::string t = text.toStdString();
    const std::string result = values.size() == 1 ? fill(t, {held[0]}) : fill(t, {held[0], held[1]});
    QCOMPARE(QString::fromStdString(result), expected);
}

QTEST_MAIN(CatalogueTest)
#include "tst_catalogue.moc"
