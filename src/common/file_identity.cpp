#include "common/file_identity.h"

#include <sys/stat.h>

#include <filesystem>

namespace pilecap {

namespace fs = std::filesystem;

FileIdentity file_identity(const std::string& name) {
  FileIdentity id;
  struct stat st {};
  if (::stat(name.c_str(), &st) == 0) {
    id.exists = true;
    id.device = st.st_dev;
    id.inode = st.st_ino;
    return id;
  }
  std::error_code ec;
  fs::path p(name);
  // A dangling link creates its target when opened: follow it to the name created.
  for (int hop = 0; hop < 40; ++hop) {
    if (::lstat(p.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) break;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  // The file to be created is its directory's entry of that name: the directory's
  // identity and the name tell it, whatever way the directory is reached.
  const fs::path base = p.filename();
  if (!base.empty() && base != "." && base != "..") {
    const fs::path dir = p.parent_path();
    if (::stat(dir.empty() ? "." : dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
      id.device = st.st_dev;
      id.inode = st.st_ino;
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

}  // namespace pilecap
