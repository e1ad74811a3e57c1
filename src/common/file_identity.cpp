#include "common/file_identity.h"

#include <sys/stat.h>

#include <filesystem>
#include <utility>

namespace pilecap {

namespace fs = std::filesystem;

namespace {

// Directories already looked up, by the text of their name.
using Directories = std::vector<std::pair<std::string, FileIdentity>>;

// The identity of directory `dir` ("" is the working directory); exists is false when
// it is not a directory that can be looked up.
const FileIdentity& directory(const std::string& dir, Directories& seen) {
  for (const auto& [name, id] : seen)
    if (name == dir) return id;
  FileIdentity id;
  struct stat st {};
  if (::stat(dir.empty() ? "." : dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
  }
  seen.emplace_back(dir, id);
  return seen.back().second;
}

FileIdentity identity(const std::string& name, Directories& seen) {
  FileIdentity id;
  struct stat st {};
  // Most names are plain files or not there at all: one lstat tells both; only a link
  // needs a stat of what it reaches.
  const bool there = ::lstat(name.c_str(), &st) == 0;
  if (there && (!S_ISLNK(st.st_mode) || ::stat(name.c_str(), &st) == 0)) {
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return id;
  }
  std::error_code ec;
  fs::path p(name);
  // A dangling link creates its target when opened: follow it to the name created.
  for (int hop = 0; there && hop < 40; ++hop) {
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  // The file to be created is its directory's entry of that name: the directory's
  // identity and the name tell it, whatever way the directory is reached.
  const fs::path base = p.filename();
  if (!base.empty() && base != "." && base != "..") {
    const FileIdentity& dir = directory(p.parent_path().string(), seen);
    if (dir.exists) {
      id.device = dir.device;
      id.inode = dir.inode;
      id.path = base.string();
      return id;
    }
  }
  // No directory to create it in (the open will fail): compare the absolute paths.
  fs::path a = fs::absolute(p, ec);
  if (ec) a = p;
  const fs::path resolved = fs::weakly_canonical(a, ec);
  id.path = (ec ? a : resolved).lexically_normal().string();
  return id;
}

}  // namespace

FileIdentity file_identity(const std::string& name) {
  Directories seen;
  return identity(name, seen);
}

std::optional<SharedFile> first_shared_file(const std::vector<std::string>& names) {
  const std::vector<FileIdentity> ids = file_identities(names);
  for (std::size_t k = 1; k < ids.size(); ++k)
    for (std::size_t e = 0; e < k; ++e)
      if (ids[e] == ids[k]) return SharedFile{e, k};
  return std::nullopt;
}

std::vector<FileIdentity> file_identities(const std::vector<std::string>& names) {
  Directories seen;
  std::vector<FileIdentity> ids;
  ids.reserve(names.size());
  for (const std::string& n : names) ids.push_back(identity(n, seen));
  return ids;
}

}  // namespace pilecap
