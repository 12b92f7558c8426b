// What the help's tests share: the help files as the build writes them for
// each front end and language, a topic's HTML, the quotation marks of each
// language, and small file helpers.
#pragma once

#include "platform/Language.h"

#include <QByteArray>
#include <QChar>
#include <QFile>
#include <QString>
#include <QStringList>

namespace tiraluk::test {

inline QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

inline bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

// The help as the program ships it, beside the program.
inline QByteArray desktopHelp()
{
    return readAll(QStringLiteral(TIRALUK_HELP_BUILD_COPY));
}

// A front end's help: "desktop" (Tiraluk.hlp) or "browser" (help.html), in
// German or, for "en", in English (Tiraluk_en.hlp, help_en.html).
inline QString helpOf(const QString& front, const QString& language = QStringLiteral("de"))
{
    const QString path = front == QLatin1String("desktop") ? QStringLiteral(TIRALUK_HELP_BUILD_COPY)
                                                           : QStringLiteral(TIRALUK_HELP_BROWSER);
    return QString::fromUtf8(readAll(LocalizedFileName(path, language)));
}

inline const QStringList Languages{QStringLiteral("de"), QStringLiteral("en")};

inline const QStringList Fronts{QStringLiteral("desktop"), QStringLiteral("browser")};

// How each language writes what the checks look for: its quotation marks
// and the word between a shortcut and the access keys.
struct Writing {
    QChar open;
    QChar close;
    QString orWord;
};

inline Writing writingOf(const QString& language)
{
    if (language == QLatin1String("en"))
        return {u'“', u'”', QStringLiteral(" or ")};
    return {u'„', u'“', QStringLiteral(" oder ")};
}

// The HTML of one topic, from its heading to the next, with every run of
// white space as one blank so that a phrase may wrap anywhere in the file.
inline QString topicSection(const QString& html, const QString& topic)
{
    const qsizetype start = html.indexOf("<h2 id=\"" + topic + "\"");
    if (start < 0)
        return {};
    qsizetype end = html.indexOf(QStringLiteral("<h2"), start + 1);
    if (end < 0)
        end = html.size();
    return html.mid(start, end - start).simplified();
}

}  // namespace tiraluk::test
