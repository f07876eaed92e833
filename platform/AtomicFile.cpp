// The engine's safe writer for the window's paths and messages.
#include "AtomicFile.h"

#include <QFile>

#include <string>

#include "SafeFile.h"

bool WriteAtomicFile(const QString& path, std::string_view bytes, QString* error)
{
    std::string reason;
    if (WriteFileSafely(QFile::encodeName(path).toStdString(), bytes, reason))
        return true;
    if (error)
        *error = QString::fromLocal8Bit(reason.data(), static_cast<qsizetype>(reason.size()));
    return false;
}
