// Whether two names reach one file. Paths alone cannot tell: a symbolic or hard link,
// "/proc/self/cwd/..." or "dir/../x" reach a file under another name, and opening an
// output on it would empty the other. Existing files compare by device and inode; a
// file not yet created by the device and inode of its directory and its own name
// (links followed), or, with no directory to create it in, by its absolute path.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace pilecap {

struct FileIdentity {
  bool exists = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::string path;  // for a file that does not exist yet
  bool operator==(const FileIdentity&) const = default;
};

FileIdentity file_identity(const std::string& name);

// The identities of several names at once: a directory that holds several of the files
// not yet created is looked up once.
std::vector<FileIdentity> file_identities(const std::vector<std::string>& names);

// The first of `names` that reaches the file of an earlier one (`second`), with the earliest such
// (`first`); none when every name reaches a file of its own.
struct SharedFile {
  std::size_t first = 0;
  std::size_t second = 0;
};
std::optional<SharedFile> first_shared_file(const std::vector<std::string>& names);

}  // namespace pilecap
