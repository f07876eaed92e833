// A file written under a temporary name and renamed into place once all of it is written.
#include "AtomicFile.h"

#include <QSaveFile>

#include <cerrno>
#include <cstring>

bool WriteAtomicFile(const QString& path, std::string_view bytes, QString* error)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    // A write that stops short (a full disk, a file-size limit) leaves the file's error string
    // empty: the system's own reason is taken at once, before anything else can change it.
    errno = 0;
    bool ok = file.write(bytes.data(), static_cast<qint64>(bytes.size())) == static_cast<qint64>(bytes.size());
    if (ok)
        ok = file.commit();
    if (ok)
        return true;
    const int systemError = errno;
    // Taken before the file is given up: cancelling sets an error string of its own.
    QString reason = systemError != 0 ? QString::fromLocal8Bit(std::strerror(systemError)) : file.errorString();
    if (file.isOpen())
        file.cancelWriting();
    if (error)
        *error = reason;
    return false;
}
