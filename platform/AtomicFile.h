// Writing a whole file so that no half-written file is ever left at its path.
#pragma once

#include <QString>
#include <string_view>

/// Writes the bytes to a temporary file beside the path and renames it into place. False on
/// failure with the reason in error (when given): the system's own reason for a write that stops
/// short (a full disk, a file-size limit), else the file's error string; the old file is then
/// left as it was.
bool WriteAtomicFile(const QString& path, std::string_view bytes, QString* error = nullptr);
