// Small helpers for building highscore files by hand and looking at them.
#pragma once

#include "highscore/HighscoreFile.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

namespace tiraluk::test::fixture {

// One 260-byte record: length byte, name, filler up to byte 256, then the
// points in little-endian order, spelled out byte by byte.
inline QByteArray record(const QByteArray& name, qint32 points, char filler = '\0')
{
    QByteArray r;
    r.append(char(quint8(name.size())));
    r.append(name);
    r.append(QByteArray(255 - name.size(), filler));
    const quint32 p = quint32(points);
    r.append(char(p & 0xFF));
    r.append(char((p >> 8) & 0xFF));
    r.append(char((p >> 16) & 0xFF));
    r.append(char((p >> 24) & 0xFF));
    return r;
}

using Entries = QList<QPair<QByteArray, qint32>>;

inline QByteArray file(const Entries& entries)
{
    QByteArray bytes;
    for (const auto& [name, points] : entries)
        bytes += record(name, points);
    return bytes;
}

inline QByteArray defaults()
{
    return file({{"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}, {"leer", 0}});
}

inline QString hsf(const QString& dir)
{
    return dir + QStringLiteral("/Highscore.hsf");
}

// Flushed before it returns, so that a full disk shows here and not later.
inline bool writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size() && f.flush();
}

inline QByteArray readBytes(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

inline QStringList entryNames(const QString& dir)
{
    return QDir(dir).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// Inode and modification time: a file rewritten or replaced by rename shows
// a change here even when its bytes are the same.
struct Identity {
    ino_t inode = 0;
    qint64 mtimeNs = 0;
    bool operator==(const Identity&) const = default;
};

inline Identity identity(const QString& path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return {};
    return {st.st_ino, qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

inline tiraluk::HighscoreTable table(const Entries& entries)
{
    tiraluk::HighscoreTable t;
    for (int i = 0; i < entries.size(); ++i)
        t[i + 1] = {entries[i].first.toStdString(), entries[i].second};
    return t;
}

}  // namespace tiraluk::test::fixture
