#include "platform/Language.h"

#include "text/Language.h"
#include "text/Texts.h"

#include <QCoreApplication>
#include <QDir>
#include <QTranslator>

#include <cstdlib>
#include <memory>

namespace tiraluk {

namespace {

const QString CatalogueDir = QStringLiteral(":/i18n");
const QString CataloguePrefix = QStringLiteral("tiraluk_");

QString sourceLanguage()
{
    return QString::fromLatin1(SourceLanguage.data(), static_cast<qsizetype>(SourceLanguage.size()));
}

QString cataloguePath(const QString& code)
{
    return CatalogueDir + u'/' + CataloguePrefix + code + QStringLiteral(".qm");
}

// The plain layers' texts go through the same catalogue as Qt's own.
class QtCatalogue final : public Translator {
public:
    std::string translate(const char* context, const char* source) const override
    {
        return QCoreApplication::translate(context, source).toStdString();
    }
};

struct Installed {
    QString code = sourceLanguage();
    std::unique_ptr<QTranslator> translator;
};

Installed& installed()
{
    static Installed state;
    return state;
}

}  // namespace

QStringList AvailableLanguages()
{
    QStringList codes{sourceLanguage()};
    const QStringList files =
        QDir(CatalogueDir).entryList({CataloguePrefix + QStringLiteral("*.qm")}, QDir::Files, QDir::Name);
    for (const QString& file : files)
        codes << file.mid(CataloguePrefix.size()).chopped(3);
    return codes;
}

QString LanguageMenuName(const QString& code)
{
    // The source's own name, as the menu shows it in every language.
    const char* ownName = SourceLanguageName;
    if (code == sourceLanguage())
        return QString::fromUtf8(ownName);
    QTranslator catalogue;
    if (!catalogue.load(cataloguePath(code)))
        return {};
    return catalogue.translate("Language", ownName);
}

QString LanguageFromEnvironment()
{
    std::vector<std::string> available;
    for (const QString& code : AvailableLanguages())
        available.push_back(code.toStdString());
    const std::vector<std::string> wanted = PreferredLanguages([](const char* name) { return std::getenv(name); });
    return QString::fromStdString(ChooseLanguage(wanted, available));
}

void UseLanguage(const QString& code)
{
    static const QtCatalogue plainTexts;
    Installed& now = installed();
    if (now.translator) {
        QCoreApplication::removeTranslator(now.translator.get());
        now.translator.reset();
    }
    now.code = sourceLanguage();
    auto translator = std::make_unique<QTranslator>();
    if (code != sourceLanguage() && translator->load(cataloguePath(code))) {
        QCoreApplication::installTranslator(translator.get());
        now.translator = std::move(translator);
        now.code = code;
    }
    SetTranslator(&plainTexts);
}

QString CurrentLanguage()
{
    return installed().code;
}

QString LocalizedFileName(const QString& name, const QString& code)
{
    if (code == sourceLanguage())
        return name;
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot < 0 ? name + u'_' + code : name.left(dot) + u'_' + code + name.mid(dot);
}

}  // namespace tiraluk
