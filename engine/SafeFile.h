// Writing a whole file so that the old one stays whole until the new one is on the disk.
#pragma once

#include <string>
#include <string_view>

/// Replaces the file at `path` with `bytes`, so that a reader finds either the old file or the new
/// one, never a part of either:
/// - a symbolic link is followed to the file it names (through a chain of links, a dangling link's
///   target being created): the link stays a link and its target gets the new content;
/// - the bytes go into a new file beside that target (created exclusively, never one that exists),
///   which is synced to the disk and then renamed over the target; the folder is synced last, so
///   that the rename itself is kept;
/// - the old file's permission bits are kept (a 0600 file stays 0600; its owner and group too,
///   where the system lets the writer set them); a new file gets the default mode that the
///   process's umask leaves of 0666.
/// Returns true on success. Otherwise `error` holds the system's reason (strerror: "Is a
/// directory", "Permission denied", "No space left on device", "File too large"), the temporary
/// file is removed and, for a failure before the rename, the old file is left whole. A failure to
/// sync the folder after the rename is reported too: the new content is then in place, but may not
/// survive a crash.
bool WriteFileSafely(const std::string& path, std::string_view bytes, std::string& error);
