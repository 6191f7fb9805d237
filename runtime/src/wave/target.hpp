// The file a waveform option names. It is opened before anything runs, but
// an existing file keeps its contents until the run starts writing, so that
// a start that fails changes nothing. A path that is a link writes to the
// file it names; nothing here replaces a path.
#pragma once

#include <sys/types.h>

#include <string>

namespace sim::wave {

class Target {
 public:
  // Opens path for writing, creating the file when nothing is there.
  // seekable: the writer seeks, so only a regular file will do. Returns
  // false with error set to the reason.
  bool open(const std::string &path, bool seekable, std::string &error);

  const std::string &path() const { return path_; }
  bool same_file(const Target &other) const { return dev_ == other.dev_ && ino_ == other.ino_; }

  // Empties an existing regular file: the run starts writing it.
  bool truncate(std::string &error);
  // The descriptor, handed over to the writer, which closes it.
  int release();

  // The file could not be completed: a regular file is removed (the file
  // written, not a link to it), a device or a pipe is left alone.
  void remove() const;
  // The run never started: closes, and removes the file only if this run
  // created it.
  void abandon();

 private:
  std::string path_;
  std::string file_;  // the regular file's own path, links resolved
  int fd_ = -1;
  dev_t dev_ = 0;
  ino_t ino_ = 0;
  bool regular_ = false;
  bool created_ = false;  // nothing was at path before
  bool written_ = false;  // truncated or written by this run
};

}  // namespace sim::wave
