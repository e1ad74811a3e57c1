// Guarded file access: opening a name that turns out to be a FIFO or a device must
// neither block nor read without end, so readers take regular files only and every
// read of a file the run does not own is bounded.
#pragma once

#include <cstddef>
#include <string>

namespace pilecap::io {

// Opens `path` for reading without blocking (a FIFO without writer opens at once) and
// keeps it only when it is a regular file. Returns the descriptor, or -1 with `error`
// holding "not a regular file" or the system's reason.
int open_regular_read(const std::string& path, std::string& error);

// Reads from `fd` until end of file, a read failure or `limit` bytes. `failed` (when
// given) tells whether a read failed.
std::string read_at_most(int fd, std::size_t limit, bool* failed = nullptr);

// True when `path` names an existing file that is not a regular file (a directory,
// device, FIFO or socket); a missing file is not one.
bool exists_not_regular(const std::string& path);

}  // namespace pilecap::io
