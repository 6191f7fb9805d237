#include "wave/target.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "messages.hpp"

namespace sim::wave {

bool Target::open(const std::string &path, bool seekable, std::string &error) {
  path_ = path;
  struct stat st {};
  // Checked before opening too: opening a pipe for writing waits for a reader.
  if (seekable && ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    error = msg::kWaveNotRegular;
    return false;
  }
  // Without O_TRUNC: the contents stay until truncate().
  int fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0 && errno == ENOENT) {
    // Nothing there, or a link to nothing: creates the file it names.
    fd = ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | O_CREAT, 0666);
    created_ = fd >= 0;
  }
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  fd_ = fd;
  if (::fstat(fd, &st) != 0) {
    error = std::strerror(errno);
    abandon();
    return false;
  }
  dev_ = st.st_dev;
  ino_ = st.st_ino;
  regular_ = S_ISREG(st.st_mode);
  if (seekable && !regular_) {
    error = msg::kWaveNotRegular;
    abandon();
    return false;
  }
  if (regular_) {
    char resolved[PATH_MAX];
    file_ = ::realpath(path.c_str(), resolved) ? resolved : path;
  }
  return true;
}

bool Target::truncate(std::string &error) {
  written_ = true;
  if (!regular_ || created_ || ::ftruncate(fd_, 0) == 0) return true;
  error = std::strerror(errno);
  return false;
}

int Target::release() {
  int fd = fd_;
  fd_ = -1;
  return fd;
}

void Target::remove() const {
  if (!regular_) return;
  // Only the file this run opened, found under its own name: a link keeps
  // pointing where it did, and a file put there since is not touched.
  struct stat st {};
  if (::lstat(file_.c_str(), &st) != 0 || st.st_dev != dev_ || st.st_ino != ino_) return;
  // A file with other names lives on under them: empty, not partial.
  if (st.st_nlink > 1) ::truncate(file_.c_str(), 0);
  ::unlink(file_.c_str());
}

void Target::abandon() {
  if (fd_ >= 0) ::close(fd_);
  fd_ = -1;
  if (created_ || written_) remove();
}

}  // namespace sim::wave
