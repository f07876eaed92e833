// Writing a whole file so that no half-written file is ever left at its path.
#pragma once

#include <QString>
#include <string_view>

/// The engine's safe writer (WriteFileSafely) for a path given as a QString: the bytes go into a
/// new file beside the path (beside a symbolic link's target, the link staying a link), which is
/// synced and renamed into place, keeping the old file's mode; then the folder is synced. False on
/// failure with the system's reason in error (when given): "Is a directory", "File too large",
/// "No space left on device"; the old file is then left as it was.
bool WriteAtomicFile(const QString& path, std::string_view bytes, QString* error = nullptr);
