// Something that is no regular file where a test wants a file to be: a FIFO
// (which blocks an open for reading until a writer comes), a directory, or
// a device (a link to /dev/zero, which never ends).
#pragma once

#include <QDir>
#include <QFile>
#include <QString>

#include <sys/stat.h>

namespace fixture {

// kind: "fifo", "directory" or "device". False when it could not be made.
inline bool makeNonRegularFile(const QString& path, const QString& kind)
{
    if (kind == QLatin1String("fifo"))
        return ::mkfifo(QFile::encodeName(path).constData(), 0666) == 0;
    if (kind == QLatin1String("directory"))
        return QDir().mkdir(path);
    if (kind == QLatin1String("device"))
        return QFile::link(QStringLiteral("/dev/zero"), path);
    return false;
}

}  // namespace fixture
