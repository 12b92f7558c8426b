// A full disk on demand: a 16 KiB tmpfs mounted for one test (root only) and
// unmounted again whatever happens, and a way to take all its room.
#pragma once

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>

#include <sys/mount.h>

namespace tiraluk::test::fixture {

struct TinyFilesystem {
    QString path;
    bool mounted = false;
    // mode=0777 so that a test running as an unprivileged user can write too.
    explicit TinyFilesystem(const QString& where) : path(where)
    {
        QDir().mkpath(path);
        mounted = ::mount("tmpfs", QFile::encodeName(path).constData(), "tmpfs", 0, "size=16k,mode=0777") == 0;
    }
    ~TinyFilesystem()
    {
        if (mounted)
            ::umount2(QFile::encodeName(path).constData(), MNT_DETACH);
    }
    TinyFilesystem(const TinyFilesystem&) = delete;
    TinyFilesystem& operator=(const TinyFilesystem&) = delete;
};

// Writes a filler file until the filesystem refuses; true once it did.
inline bool fillUp(const QString& dir)
{
    QFile filler(dir + QStringLiteral("/filler"));
    if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return false;
    const QByteArray chunk(256, 'x');
    while (filler.write(chunk) == chunk.size()) {
    }
    return filler.error() != QFileDevice::NoError;
}

}  // namespace tiraluk::test::fixture
