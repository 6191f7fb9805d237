/*
 * Starts a program as a child process with its standard output and error going to temporary files,
 * waits for it, then reads the files back into a RunResult. Files rather than pipes let the parent
 * wait first and read afterwards, however much the child prints. run() asks runnable() before
 * forking, so a missing program shows up as a named test failure; converters() puts the same
 * question for the two GTKWave tools and adds an install hint.
 */
#include "run.hpp"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

namespace simtest {

std::vector<std::string> RunResult::lines() const {
  std::vector<std::string> v;
  std::istringstream in(out);
  // A final newline adds no empty last entry, but a blank line within the output is kept.
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

static std::string slurp(const char *path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

::testing::AssertionResult runnable(const std::string &program) {
  if (access(program.c_str(), X_OK) == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "cannot run '" << program << "': " << std::strerror(errno);
}

::testing::AssertionResult converters() {
  for (const char *tool : {VCD2FST, FST2VCD})
    if (::testing::AssertionResult ok = runnable(tool); !ok)
      return ok << " (vcd2fst and fst2vcd come with gtkwave: scripts/install-deps.sh)";
  return ::testing::AssertionSuccess();
}

RunResult run(const std::string &program, const std::vector<std::string> &args) {
  RunResult r;
  if (::testing::AssertionResult ok = runnable(program); !ok) {
    ADD_FAILURE() << ok.message();
    r.status = 127;
    return r;
  }
  char out_path[] = "/tmp/simtest-out-XXXXXX";
  char err_path[] = "/tmp/simtest-err-XXXXXX";
  int out_fd = mkstemp(out_path);
  int err_fd = mkstemp(err_path);
  if (out_fd < 0 || err_fd < 0) return r;
  pid_t pid = fork();
  if (pid == 0) {
    int null_fd = open("/dev/null", O_RDONLY);
    dup2(null_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    std::vector<char *> argv;
    argv.push_back(const_cast<char *>(program.c_str()));
    for (auto &a : args) argv.push_back(const_cast<char *>(a.c_str()));
    argv.push_back(nullptr);
    execv(program.c_str(), argv.data());
    // Reached only when execv fails. _exit keeps the child from running the test process's exit
    // handlers or flushing its copied buffers.
    _exit(127);
  }
  int st = 0;
  waitpid(pid, &st, 0);
  // A program killed by SIGABRT (6) gives 134, as a shell would report it.
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  close(out_fd);
  close(err_fd);
  r.out = slurp(out_path);
  r.err = slurp(err_path);
  unlink(out_path);
  unlink(err_path);
  return r;
}

std::string bin(const std::string &name) { return std::string(SIM_BIN_DIR) + "/" + name; }

}  // namespace simtest
