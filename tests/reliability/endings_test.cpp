// Every ending of a run, with each waveform format and with standard output
// on a file, a pipe and a terminal: the status, every line printed, and
// files complete and readable by GTKWave's tools (vcd2fst, fst2vcd) and
// gzip, with nothing left beside them. Interrupts are sent to a child once
// it has shown output.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run.hpp"

namespace fs = std::filesystem;

namespace {

using Lines = std::vector<std::string>;

enum class Output { File, Pipe, Terminal };
const char *name(Output o) { return o == Output::File ? "file" : o == Output::Pipe ? "pipe" : "terminal"; }

std::string slurp(const std::string &path) {
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

Lines split(const std::string &text) {
  Lines v;
  std::istringstream in(text);
  for (std::string l; std::getline(in, l);) v.push_back(l);
  return v;
}

struct TempDir {
  fs::path path;
  TempDir() {
    char name[] = "/tmp/endings-test-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string operator/(const std::string &f) const { return (path / f).string(); }
};

struct Outcome {
  int status = -1;
  std::string out, err;
};

// Runs argv with standard output on out; with interrupt set, sends it once
// the child has written something there.
Outcome spawn(const Lines &argv, Output out, const TempDir &dir, int interrupt) {
  const std::string out_file = dir / "stdout", err_file = dir / "stderr";
  int read_end = -1, write_end = -1;
  std::string terminal;
  if (out == Output::Pipe) {
    int p[2];
    if (pipe(p) != 0) return {};
    read_end = p[0], write_end = p[1];
  } else if (out == Output::Terminal) {
    read_end = posix_openpt(O_RDWR | O_NOCTTY);
    if (read_end < 0 || grantpt(read_end) != 0 || unlockpt(read_end) != 0) return {};
    terminal = ptsname(read_end);
  }
  pid_t pid = fork();
  if (pid == 0) {
    for (int sig : {SIGINT, SIGTERM, SIGHUP}) signal(sig, SIG_DFL);  // not ignored, even under a background job
    int in = open("/dev/null", O_RDONLY);
    int o = out == Output::File ? open(out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644)
            : out == Output::Pipe ? write_end
                                  : open(terminal.c_str(), O_RDWR | O_NOCTTY);
    int e = open(err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    dup2(in, 0);
    dup2(o, 1);
    dup2(e, 2);
    if (read_end >= 0) close(read_end);
    std::vector<char *> args;
    for (const std::string &a : argv) args.push_back(const_cast<char *>(a.c_str()));
    args.push_back(nullptr);
    execv(args[0], args.data());
    _exit(127);
  }
  if (write_end >= 0) close(write_end);
  Outcome r;
  bool sent = interrupt == 0;
  if (read_end >= 0) {
    char buf[4096];
    for (;;) {
      ssize_t n = read(read_end, buf, sizeof buf);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;  // end of file, or EIO once the terminal's last user is gone
      r.out.append(buf, static_cast<size_t>(n));
      if (!sent) sent = kill(pid, interrupt) == 0;
    }
    close(read_end);
  }
  int st = 0;
  pid_t ended = 0;
  if (!sent) {  // a file: wait until it has grown, or the child has ended without
    struct stat file {};
    while ((stat(out_file.c_str(), &file) != 0 || file.st_size == 0) && (ended = waitpid(pid, &st, WNOHANG)) == 0)
      usleep(1000);
    if (ended == 0) kill(pid, interrupt);
  }
  if (ended == 0) waitpid(pid, &st, 0);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : 128 + WTERMSIG(st);
  if (out == Output::File) r.out = slurp(out_file);
  if (out == Output::Terminal) {  // the terminal ends its lines with "\r\n"
    std::string plain;
    for (char c : r.out)
      if (c != '\r') plain += c;
    r.out = plain;
  }
  r.err = slurp(err_file);
  fs::remove(out_file);
  fs::remove(err_file);
  return r;
}

// The time in fs of a report notation such as "58us".
int64_t femtoseconds(const std::string &t) {
  static const std::pair<const char *, int64_t> units[] = {
      {"fs", 1}, {"ps", 1000}, {"ns", 1000000}, {"us", 1000000000}, {"ms", 1000000000000}};
  for (auto [unit, scale] : units)
    if (t.size() > 2 && t.substr(t.size() - 2) == unit) return std::stoll(t.substr(0, t.size() - 2)) * scale;
  ADD_FAILURE() << "not a time: " << t;
  return -1;
}

// The last time a VCD text reaches, or -1 when its header is incomplete.
int64_t vcd_end(const std::string &text) {
  if (text.find("$enddefinitions $end") == std::string::npos) return -1;
  std::istringstream in(text);
  int64_t end = -1;
  for (std::string tok; in >> tok;)
    if (tok[0] == '#') end = std::stoll(tok.substr(1));
  return end;
}

// Checks each file the run wrote: complete, read by the tools, ending at end.
void expect_complete(const TempDir &dir, const std::set<std::string> &files, int64_t end) {
  std::set<std::string> found;
  for (const auto &e : fs::directory_iterator(dir.path / "waves")) found.insert(e.path().filename().string());
  EXPECT_EQ(found, files) << "the files asked for and nothing else";
  const std::string waves = dir / "waves";
  std::string vcd;
  if (files.count("w.vcd")) {
    vcd = slurp(waves + "/w.vcd");
    EXPECT_EQ(vcd_end(vcd), end) << "VCD";
    simtest::RunResult to_fst = simtest::run(VCD2FST, {waves + "/w.vcd", dir / "from_vcd.fst"});
    EXPECT_EQ(to_fst.status, 0) << to_fst.err;
    simtest::RunResult back = simtest::run(FST2VCD, {dir / "from_vcd.fst"});
    EXPECT_EQ(back.status, 0) << back.err;
    EXPECT_EQ(vcd_end(back.out), end) << "VCD through vcd2fst";
  }
  if (files.count("w.vcd.gz")) {
    EXPECT_EQ(simtest::run("/bin/gzip", {"-t", waves + "/w.vcd.gz"}).status, 0) << "gzip -t";
    std::string text = simtest::run("/bin/gzip", {"-dc", waves + "/w.vcd.gz"}).out;
    EXPECT_EQ(vcd_end(text), end) << "gzip VCD";
    if (!vcd.empty()) {
      EXPECT_EQ(text, vcd) << "the gzip form holds the VCD text";
    }
  }
  if (files.count("w.fst")) {
    simtest::RunResult r = simtest::run(FST2VCD, {waves + "/w.fst"});
    EXPECT_EQ(r.status, 0) << "fst2vcd: " << r.err;
    EXPECT_EQ(vcd_end(r.out), end) << "FST";
  }
}

const std::string kChatter = "one more line of chatter on standard output";

// chatter's lines up to its warning at k ns.
Lines chatter_lines(int k) {
  Lines v = {"chatter.vhdl:3:5:@0ms:(assertion note): elaborated"};
  for (int i = 1; i <= k; ++i) {
    std::string t = i % 1000 == 0 ? std::to_string(i / 1000) + "us" : std::to_string(i) + "ns";
    v.push_back("chatter.vhdl:11:5:@" + t + ":(assertion warning): " + kChatter);
  }
  return v;
}

Lines operator+(Lines a, const Lines &b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

const std::vector<std::string> kAllWaves = {"--vcd=w.vcd", "--vcdgz=w.vcd.gz", "--fst=w.fst"};

Lines with_waves(const TempDir &dir, const std::string &program, Lines args, const Lines &waves) {
  Lines argv = {simtest::bin(program)};
  for (const std::string &w : waves) {
    size_t eq = w.find('=');
    argv.push_back(w.substr(0, eq + 1) + dir / "waves" + "/" + w.substr(eq + 1));
  }
  return argv + args;
}

std::set<std::string> file_names(const Lines &waves) {
  std::set<std::string> names;
  for (const std::string &w : waves) names.insert(w.substr(w.find('=') + 1));
  return names;
}

const Output kOutputs[] = {Output::File, Output::Pipe, Output::Terminal};

TEST(Endings, EachEndingWithEachOutput) {
  struct Case {
    const char *ending, *program;
    Lines args;
    int status;
    Lines lines;
    int64_t end;  // where the files end; -1: no file is left
  };
  const Lines process = {"  process P0 at chatter.vhdl:8:3", "  top chatter(tb) at chatter.vhdl:4:14",
                         "simulation failed"};
  const Case cases[] = {
      {"stop time", "chatter", {"--stop-time=100ns"}, 0,
       chatter_lines(100) + Lines{"chatter:info: simulation stopped by --stop-time @100ns"}, 100000000},
      {"delta limit", "chatter", {"--stop-delta=1"}, 0,
       chatter_lines(1) + Lines{"chatter:info: simulation stopped by --stop-delta: more than 1 delta cycles @1ns"},
       1000000},
      {"no event left", "chatter", {}, 0, chatter_lines(4000), 4000000000},
      {"stopping assertion", "chatter", {"--assert-level=warning"}, 1,
       chatter_lines(1) + Lines{"chatter:error: assertion failed", "in process .chatter(tb).P0",
                                "  at @1ns, delta cycle 0"} + process,
       1000000},
      {"fatal error", "chatter_fatal", {}, 1,
       chatter_lines(100) + Lines{"chatter_fatal:error: bound check failure at chatter.vhdl:11",
                                  "in process .chatter(tb).P0", "  at @101ns, delta cycle 0"} + process,
       101000000},
      {"elaboration error", "chatter", {"-gX=1"}, 1,
       {"chatter:error: cannot find in top entity generic 'X'", "error during elaboration"}, -1},
      {"elaboration error naming a generic with control characters", "chatter", {"-gX\x1b[2J=1"}, 1,
       {"chatter:error: cannot find in top entity generic 'X\\x1b[2J'", "error during elaboration"}, -1},
  };
  ASSERT_TRUE(simtest::converters());
  for (const Case &c : cases) {
    for (Output out : kOutputs) {
      SCOPED_TRACE(std::string(c.ending) + ", standard output on a " + name(out));
      TempDir dir;
      fs::create_directory(dir.path / "waves");
      Outcome r = spawn(with_waves(dir, c.program, c.args, kAllWaves), out, dir, 0);
      EXPECT_EQ(r.status, c.status);
      EXPECT_EQ(split(r.out), c.lines);
      EXPECT_EQ(r.err, "");
      expect_complete(dir, c.end < 0 ? std::set<std::string>{} : file_names(kAllWaves), c.end);
    }
  }
}

// An interrupt ends the run at the end of its time step: every line up to
// it, a line saying so, every file complete to that time, status 128 + the
// signal's number.
TEST(Endings, Interrupts) {
  ASSERT_TRUE(simtest::converters());
  const std::pair<int, std::string> signals[] = {{SIGINT, "SIGINT"}, {SIGTERM, "SIGTERM"}, {SIGHUP, "SIGHUP"}};
  for (const auto &[sig, sig_name] : signals) {
    for (Output out : kOutputs) {
      SCOPED_TRACE(sig_name + ", standard output on a " + name(out));
      TempDir dir;
      fs::create_directory(dir.path / "waves");
      Outcome r = spawn(with_waves(dir, "chatter_endless", {}, kAllWaves), out, dir, sig);
      EXPECT_EQ(r.status, 128 + sig);
      EXPECT_EQ(r.err, "");
      Lines lines = split(r.out);
      ASSERT_GE(lines.size(), 2u);
      const std::string head = "chatter_endless:info: simulation interrupted by " + sig_name + " @";
      ASSERT_EQ(lines.back().substr(0, head.size()), head) << lines.back();
      std::string when = lines.back().substr(head.size());
      lines.pop_back();
      int64_t end = femtoseconds(when);
      EXPECT_EQ(end % 1000000, 0);
      EXPECT_EQ(lines, chatter_lines(static_cast<int>(end / 1000000))) << "every line up to the interrupt";
      expect_complete(dir, file_names(kAllWaves), end);
    }
  }
}

// A waveform file that cannot be written ends the run with status 1 and is
// removed. Plain VCD shows the failure early: the run stops then, long before
// its stop time.
TEST(Endings, WriteError) {
  for (const char *wave : {"--vcd=w.vcd", "--vcdgz=w.vcd.gz", "--fst=w.fst"}) {
    for (Output out : kOutputs) {
      SCOPED_TRACE(std::string(wave) + ", standard output on a " + name(out));
      TempDir dir;
      fs::create_directory(dir.path / "waves");
      Lines run = with_waves(dir, "wavebench", {"--stop-time=2ms"}, {wave});
      std::string command = "trap '' XFSZ; ulimit -f 8; exec";
      for (const std::string &a : run) command += " '" + a + "'";
      Outcome r = spawn({"/bin/sh", "-c", command}, out, dir, 0);
      EXPECT_EQ(r.status, 1);
      std::string path = dir / "waves/" + *file_names({wave}).begin();
      EXPECT_EQ(r.err, "wavebench:error: cannot write waveform file '" + path + "': File too large\n");
      Lines lines = split(r.out);
      ASSERT_FALSE(lines.empty());
      EXPECT_EQ(lines[0], "wavebench.vhdl:30:5:@90ns:(assertion warning): wavebench done");
      if (std::string(wave) == "--vcd=w.vcd") {
        EXPECT_EQ(lines.size(), 1u) << "the run ended at the failure";
      }
      expect_complete(dir, {}, -1);
    }
  }
}

}  // namespace
