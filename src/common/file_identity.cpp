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
  fs::path p = fs::absolute(name, ec);
  if (ec) p = fs::path(name);
  // A dangling link creates its target when opened: follow it to the name created.
  for (int hop = 0; hop < 40; ++hop) {
    if (!fs::is_symlink(fs::symlink_status(p, ec))) break;
    const fs::path target = fs::read_symlink(p, ec);
    if (ec) break;
    p = target.is_absolute() ? target : p.parent_path() / target;
  }
  const fs::path resolved = fs::weakly_canonical(p, ec);
  id.path = (ec ? p : resolved).lexically_normal().string();
  return id;
}

}  // namespace pilecap
