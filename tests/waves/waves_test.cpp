// Waveform files: what --vcd=, --vcdgz= and --fst= write, read back by
// GTKWave's converters vcd2fst and fst2vcd. Files are compared by their
// value changes, never byte for byte.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "run.hpp"
#include "vcd.hpp"

namespace fs = std::filesystem;
using simtest::bin;
using simtest::Change;
using simtest::parse_vcd;
using simtest::run;
using simtest::slurp;
using simtest::Trace;

namespace {

// Times in the files count femtoseconds, the timescale 1fs checked below, so 1 ns is 1000000.
constexpr int64_t kNs = 1000000;
constexpr int64_t kUs = 1000 * kNs;

const std::vector<std::string> kBenches = {"noughtrig", "unityrig", "shiftrig"};

// fst2vcd fails on a file it cannot read, so this also validates the FST.
Trace read_fst(const std::string &fst) {
  simtest::RunResult r = run(FST2VCD, {fst});
  EXPECT_EQ(r.status, 0) << "fst2vcd " << fst << ": " << r.err;
  return parse_vcd(r.out);
}

// vcd2fst exits 0 even on garbage: only what comes out of it counts.
Trace through_vcd2fst(const std::string &vcd, const std::string &fst) {
  simtest::RunResult r = run(VCD2FST, {vcd, fst});
  EXPECT_EQ(r.status, 0) << r.err;
  return read_fst(fst);
}

Trace through_vcd2fst_gz(const std::string &gz, const std::string &fst) {
  // The status of a pipeline is that of its last command, so the check below is about vcd2fst; the
  // unpacked text is compared separately in expect_readable().
  simtest::RunResult r = run("/bin/sh", {"-c", "zcat '" + gz + "' | '" VCD2FST "' - '" + fst + "'"});
  EXPECT_EQ(r.status, 0) << r.err;
  return read_fst(fst);
}

// Every variable of expected is in actual with the same changes.
void expect_same_changes(const Trace &expected, const Trace &actual, const std::string &what) {
  // The comparison goes one way: actual may hold more variables than expected. The FST needs this,
  // as it carries enumerations that the VCD leaves out.
  EXPECT_TRUE(actual.complete) << what;
  EXPECT_EQ(actual.end, expected.end) << what;
  for (const auto &[path, code] : expected.code) {
    // A missing path ends this helper only, not the calling test, so later comparisons still run.
    ASSERT_TRUE(actual.code.count(path)) << what << ": no " << path;
    EXPECT_EQ(actual.changes(path), expected.changes(path)) << what << ": " << path;
  }
}

// A fresh folder, deleted with all its contents when the object goes. operator/ returns a string
// and binds tighter than +, so "--vcd=" + dir / "w.vcd" builds a whole option.
struct TempDir {
  fs::path path;
  TempDir() {
    // An array and not a literal pointer, because mkdtemp writes the chosen name over the X's.
    char name[] = "/tmp/waves-test-XXXXXX";
    path = mkdtemp(name);
  }
  ~TempDir() { fs::remove_all(path); }
  std::string operator/(const std::string &f) const { return (path / f).string(); }
};

// A run writing the three formats at once.
struct Waves {
  // The folder lives as long as this object, so a test can run further tools on w.fst after the
  // constructor.
  TempDir dir;
  simtest::RunResult result;
  Trace vcd, fst;
  std::string vcd_text;

  // The constructor does the whole run and reads back the VCD and FST. It does not judge the
  // program's exit status, since some tests expect a failure; callers check result themselves.
  // args is a copy, so the added options do not reach the caller's list.
  Waves(const std::string &program, std::vector<std::string> args) {
    args.push_back("--vcd=" + dir / "w.vcd");
    args.push_back("--vcdgz=" + dir / "w.vcd.gz");
    args.push_back("--fst=" + dir / "w.fst");
    result = run(bin(program), args);
    vcd_text = slurp(dir / "w.vcd");
    vcd = parse_vcd(vcd_text);
    fst = read_fst(dir / "w.fst");
  }

  // The three files hold the same changes, read by GTKWave's tools.
  void expect_readable() {
    ASSERT_TRUE(vcd.complete);
    // Both files come from one run, so even their headers must agree. The plain VCD, parsed by
    // this test code, is then the reference for the converted VCD, the converted gzip form and the
    // FST.
    EXPECT_EQ(slurp_gz(), vcd_text) << "the gzip form holds the VCD text";
    expect_same_changes(vcd, through_vcd2fst(dir / "w.vcd", dir / "from_vcd.fst"), "VCD through vcd2fst");
    expect_same_changes(vcd, through_vcd2fst_gz(dir / "w.vcd.gz", dir / "from_gz.fst"), "gzip VCD through vcd2fst");
    expect_same_changes(vcd, fst, "FST");
  }

  std::string slurp_gz() { return run("/bin/sh", {"-c", "zcat '" + dir / "w.vcd.gz" + "'"}).out; }
};

// ---- Command line ---------------------------------------------------------

TEST(WaveOptions, HelpListsThem) {
  simtest::RunResult r = run(bin("wavebench"), {"--help"});
  EXPECT_EQ(r.status, 0);
  for (const char *option : {"--vcd=FILE", "--vcdgz=FILE", "--fst=FILE"})
    EXPECT_NE(r.out.find(option), std::string::npos) << option;
  // The refused option must not be advertised either.
  EXPECT_EQ(r.out.find("--wave="), std::string::npos);
}

TEST(WaveOptions, OwnWaveFormatIsRefusedBeforeElaboration) {
  TempDir dir;
  simtest::RunResult r = run(bin("wavebench"), {"--wave=" + dir / "waves", "--stop-time=100ns"});
  EXPECT_EQ(r.status, 1);
  // A run that reaches its stop time prints a message on standard output, so empty output here
  // shows that no simulation took place.
  EXPECT_EQ(r.out, "");
  EXPECT_NE(r.err.find("wavebench:error: the runtime's own wave format (--wave=) is not supported; "
                       "write waveforms with --fst=FILE or --vcd=FILE"),
            std::string::npos)
      << r.err;
  EXPECT_FALSE(fs::exists(dir / "waves"));
}

// ---- The fixture's timeline -----------------------------------------------

TEST(WaveFiles, FixtureTimeline) {
  // Checked first, so a missing tool stops the test with an install hint instead of many unrelated
  // mismatches.
  ASSERT_TRUE(simtest::converters());
  // The stop time lies past the final warning at 90 ns and 1 ns after the last clock edge at 100
  // ns. No signal changes at 101 ns, so the end time checked below must come from closing the
  // file.
  Waves w("wavebench", {"--stop-time=101ns"});
  ASSERT_EQ(w.result.status, 0) << w.result.out << w.result.err;
  w.expect_readable();
  const Trace &v = w.vcd;

  EXPECT_NE(v.date, "");
  EXPECT_NE(v.version.find("wavebench"), std::string::npos) << v.version;
  EXPECT_EQ(v.timescale, "1fs");
  EXPECT_EQ(v.end, 101 * kNs) << "the file runs to the stop time";

  const std::map<std::string, std::string> decls = {
      {"wavebench.clk", "wire 1"},      {"wavebench.nine", "wire 1"}, {"wavebench.word", "wire 4 [0:3]"},
      {"wavebench.level", "integer 32"}, {"wavebench.blip", "wire 1"}, {"wavebench.done", "wire 1"}};
  // Comparing whole maps also fails on a variable too many, so phase slipping into the VCD would
  // be noticed.
  EXPECT_EQ(v.decl, decls) << "the enumeration phase has no VCD form";

  // The nine values, one every 10 ns, each under its own letter.
  const std::string letters = "ux01zwlh-";
  // The expected lists are computed here from the fixture's timeline. The letters stand in
  // std_logic order, so an index is the value's position: at k = 2 word is "01zw", and at k = 7 it
  // wraps round to "h-ux".
  std::vector<Change> nine, word, level;
  for (int k = 0; k < 9; ++k) {
    nine.push_back({k * 10 * kNs, std::string(1, letters[k])});
    std::string bits;
    for (int i = 0; i < 4; ++i) bits += letters[(k + i) % 9];
    word.push_back({k * 10 * kNs, bits});
    std::string image;
    // An integer is written as 32 bits in two's complement, highest bit first. At k = 3 the image
    // is all zeros, and at k = 4 the value -1 gives 32 ones, which checks the sign.
    for (int b = 31; b >= 0; --b) image += static_cast<char>('0' + ((static_cast<uint32_t>(3 - k) >> b) & 1));
    level.push_back({k * 10 * kNs, image});
  }
  EXPECT_EQ(v.changes("wavebench.nine"), nine);
  EXPECT_EQ(v.changes("wavebench.word"), word);
  EXPECT_EQ(v.changes("wavebench.level"), level);

  std::vector<Change> clk;
  // Toggle n falls at 5 n ns and odd ones go high, so n = 20 is the edge at 100 ns, the last
  // before the stop.
  for (int n = 0; n <= 20; ++n) clk.push_back({n * 5 * kNs, n % 2 ? "1" : "0"});
  EXPECT_EQ(v.changes("wavebench.clk"), clk);

  EXPECT_EQ(v.changes("wavebench.blip"), (std::vector<Change>{{0, "0"}}))
      << "a pulse within one time step's delta cycles leaves no change";
  EXPECT_EQ(v.changes("wavebench.done"), (std::vector<Change>{{0, "0"}, {90 * kNs, "1"}}));

  // FST carries the enumeration with its literal names.
  EXPECT_EQ(w.fst.decl.at("wavebench.phase"), "enum 2");
  std::vector<Change> phase;
  // Three literals need two bits, and the code is the position in binary: k = 5 gives 5 mod 3 = 2,
  // so "10".
  for (int k = 0; k < 9; ++k) phase.push_back({k * 10 * kNs, k % 3 == 0 ? "00" : k % 3 == 1 ? "01" : "10"});
  EXPECT_EQ(w.fst.changes("wavebench.phase"), phase);
  // Values alone do not show the literals, so -e asks for the enumeration table: name, count, the
  // literals, then their codes.
  simtest::RunResult e = run(FST2VCD, {"-e", w.dir / "w.fst"});
  EXPECT_NE(e.out.find("phase_t 3 first second third 00 01 10"), std::string::npos) << e.out;
}

// ---- Every way a run ends leaves a complete file ---------------------------

TEST(WaveFiles, CompleteWhateverEndsTheRun) {
  ASSERT_TRUE(simtest::converters());
  struct Case {
    const char *what, *program;
    std::vector<std::string> args;
    int status;
    int64_t end;
    const char *signal;  // changed in the last time step, before the run ended
    const char *value;
  };
  // clk rises at 95 ns, exactly at the stop time. done rises at 90 ns just before the warning or
  // the bound check ends the run. With --stop-delta=1 the run ends in the extra delta cycle at 40
  // ns, before blip returns to '0', so the file shows the '1' that a full run leaves out. Stopping
  // at a limit gives status 0, an error gives 1.
  const Case cases[] = {
      {"stop time", "wavebench", {"--stop-time=95ns"}, 0, 95 * kNs, "wavebench.clk", "1"},
      {"a stopping assertion", "wavebench", {"--assert-level=warning"}, 1, 90 * kNs, "wavebench.done", "1"},
      {"a fatal error", "wavebench_fatal", {"--stop-time=1us"}, 1, 90 * kNs, "wavebench.done", "1"},
      {"the delta limit", "wavebench", {"--stop-delta=1"}, 0, 40 * kNs, "wavebench.blip", "1"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    Waves w(c.program, c.args);
    EXPECT_EQ(w.result.status, c.status) << w.result.out << w.result.err;
    w.expect_readable();
    EXPECT_EQ(w.vcd.end, c.end);
    // The value after the last step is not enough, as the signal might have held it earlier; the
    // time of its last change, checked below, proves that the final step was written.
    EXPECT_EQ(w.vcd.at(c.signal, c.end), c.value);
    std::vector<Change> last = w.vcd.changes(c.signal);
    ASSERT_FALSE(last.empty());
    EXPECT_EQ(last.back().time, c.end);
  }
}

// ---- Paths that cannot be written ------------------------------------------

TEST(WaveFiles, UnwritablePathsFailClearly) {
  TempDir dir;
  // A regular file used as a folder in a path makes the open fail with "Not a directory".
  std::ofstream(dir / "plain") << "a regular file\n";
  struct Case {
    const char *option;
    std::string path, reason;
  };
  std::vector<Case> cases;
  for (const char *option : {"--vcd=", "--vcdgz=", "--fst="}) {
    cases.push_back({option, dir / "missing/w", "No such file or directory"});
    cases.push_back({option, dir / "plain/w", "Not a directory"});
    // An empty reason leaves the system's wording open: the comparison then stops after the path
    // and the colon.
    cases.push_back({option, "/proc/w", ""});
  }
  // Only --fst= refuses a device when opening it. The VCD forms can open /dev/full and fail later,
  // when they write, as WriteErrorsFailClearly shows.
  cases.push_back({"--fst=", "/dev/full", "not a regular file"});
  for (const Case &c : cases) {
    SCOPED_TRACE(c.option + c.path);
    simtest::RunResult r = run(bin("wavebench"), {c.option + c.path, "--stop-time=100ns"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.out, "") << "nothing runs";
    std::string head = "wavebench:error: cannot open waveform file '" + c.path + "': " + c.reason;
    // Only the start of the message is compared, so text after the reason does not matter.
    EXPECT_EQ(r.err.substr(0, head.size()), head) << r.err;
    // /dev/full exists whatever the program does, so it says nothing about leftover files.
    if (c.path != "/dev/full") {
      EXPECT_FALSE(fs::exists(c.path));
    }
  }
}

TEST(WaveFiles, OneBadPathLeavesNoOtherFile) {
  TempDir dir;
  // The bad path comes last, after two that could be opened, so the test sees whether files made
  // for the earlier options remain once a later one is refused.
  simtest::RunResult r =
      run(bin("wavebench"), {"--vcd=" + dir / "w.vcd", "--vcdgz=" + dir / "w.vcd.gz", "--fst=" + dir / "no/w.fst"});
  EXPECT_EQ(r.status, 1);
  EXPECT_FALSE(fs::exists(dir / "w.vcd"));
  EXPECT_FALSE(fs::exists(dir / "w.vcd.gz"));
}

// A full disk: /dev/full, and a regular file that may not grow past a
// limit (ulimit -f, with SIGXFSZ ignored so that the write itself fails).
TEST(WaveFiles, WriteErrorsFailClearly) {
  TempDir dir;
  for (const char *option : {"--vcd=", "--vcdgz="}) {
    SCOPED_TRACE(option);
    // /dev/full opens normally and refuses each write for lack of space. The simulation still
    // reaches its stop time, and the write error shows in the exit status and on standard error.
    simtest::RunResult r = run(bin("wavebench"), {std::string(option) + "/dev/full", "--stop-time=1us"});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.out.find("simulation stopped by --stop-time"), std::string::npos) << "the run itself goes on";
    EXPECT_NE(r.err.find("wavebench:error: cannot write waveform file '/dev/full': No space left on device"),
              std::string::npos)
        << r.err;
  }
  // This bench runs for 10200 us so that each format, the compressed ones included, outgrows the
  // small limit.
  const std::string program = "noughtrig";
  for (const char *option : {"--vcd=", "--vcdgz=", "--fst="}) {
    SCOPED_TRACE(option);
    std::string file = dir / "limited";
    // Both the limit and the ignored signal survive exec. Without the trap, SIGXFSZ would kill the
    // program at the limit; ignored, it lets the write fail with "File too large", which the
    // program can report.
    std::string command = "trap '' XFSZ; ulimit -f 8; exec '" + bin(program) + "' --stop-time=10200us " + option + "'" +
                          file + "'";
    simtest::RunResult r = run("/bin/sh", {"-c", command});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(program + ":error: cannot write waveform file '" + file + "': File too large"),
              std::string::npos)
        << r.err;
    EXPECT_FALSE(fs::exists(file)) << "no partial file is left";
  }
}

// ---- Links, shared paths and failed starts ---------------------------------

// What a folder holds, by name: "-> target" for a link, "vcd", "gz" or
// "fst" for a waveform file its reader takes, the text of any other file.
std::map<std::string, std::string> folder(const fs::path &dir) {
  std::map<std::string, std::string> left;
  for (const fs::directory_entry &e : fs::directory_iterator(dir)) {
    // The reference adds the name to the map at once, so each branch below only fills in its
    // description.
    std::string &what = left[e.path().filename().string()];
    // Links are tested first because reading the file or asking for a folder would follow them and
    // describe the target.
    if (e.is_symlink()) {
      what = "-> " + fs::read_symlink(e.path()).string();
      continue;
    }
    std::string text = slurp(e.path().string());
    if (e.is_directory()) what = "folder";
    else if (text.rfind("$date", 0) == 0) what = "vcd";
    else if (text.rfind("\x1f\x8b", 0) == 0) what = "gz";
    else if (!text.empty() && text[0] == 0 && run(FST2VCD, {e.path().string()}).status == 0) what = "fst";
    else what = text;
  }
  return left;
}

TEST(WaveFiles, LinksSharedPathsAndFailedStarts) {
  ASSERT_TRUE(simtest::converters());
  struct Case {
    const char *what;
    std::vector<std::string> setup;    // shell commands run in the folder first
    std::vector<std::string> options;  // DIR stands for the folder
    int status;
    std::string error;                        // part of what the run prints
    std::map<std::string, std::string> left;  // what the folder holds after
    int file_blocks = 0;                      // ulimit -f for the run, if not 0
  };
  // Pieces of the expected messages, joined with a path in the cases below. DIR in them is
  // replaced when the case runs.
  const std::string open = "wavebench:error: cannot open waveform file ", write = "wavebench:error: cannot write waveform file ", same = "the same file as ",
                    stopped = "wavebench:info: simulation stopped by --stop-time @1us";
  // Three rules run through the cases. A refused start leaves old files with their old text, so
  // nothing may be emptied before all the paths are accepted. Two options may not name one file,
  // whether by another spelling, a link or a hard link. After a write error the file's name is
  // removed but a link to it stays; a second hard link still names the file, which is then empty:
  // {"t", ""}.
  const Case cases[] = {
      {"a link writes the file it names",
       {"echo precious > t.txt", "ln -s t.txt l.fst", "ln -s t.vcd l.vcd", "echo old > t.vcd"},
       {"--fst=DIR/l.fst", "--vcd=DIR/l.vcd"}, 0, stopped,
       {{"t.txt", "fst"}, {"l.fst", "-> t.txt"}, {"t.vcd", "vcd"}, {"l.vcd", "-> t.vcd"}}},
      {"a hard link shows the file under both names",
       {"echo precious > t.txt", "ln t.txt h.fst"}, {"--fst=DIR/h.fst"}, 0, stopped,
       {{"t.txt", "fst"}, {"h.fst", "fst"}}},
      {"a link to nothing creates the file it names",
       {"ln -s t.vcd d.vcd", "ln -s t.fst d.fst"}, {"--vcd=DIR/d.vcd", "--fst=DIR/d.fst"}, 0, stopped,
       {{"t.vcd", "vcd"}, {"d.vcd", "-> t.vcd"}, {"t.fst", "fst"}, {"d.fst", "-> t.fst"}}},
      {"a writable file in a folder that is not",
       {"mkdir ro", "echo old > ro/w.fst", "chmod 555 ro"}, {"--fst=DIR/ro/w.fst"}, 0, stopped,
       {{"ro", "folder"}}},
      {"a path that fails leaves the files before it",
       {"echo good > good.vcd"}, {"--vcd=DIR/good.vcd", "--vcdgz=DIR/new.gz", "--fst=DIR/nodir/x.fst"}, 1,
       open + "'DIR/nodir/x.fst': No such file or directory", {{"good.vcd", "good\n"}}},
      {"a failed elaboration leaves the files",
       {"echo good > good.vcd", "echo good > good.fst"}, {"--vcd=DIR/good.vcd", "--fst=DIR/good.fst", "--vcdgz=DIR/new.gz", "-gx=1"},
       1, "error during elaboration", {{"good.vcd", "good\n"}, {"good.fst", "good\n"}}},
      {"one path twice", {}, {"--vcd=DIR/same", "--vcdgz=DIR/same"}, 1,
       open + "'DIR/same': " + same + "--vcd=DIR/same", {}},
      {"one file in two spellings", {"echo keep > same"}, {"--vcd=DIR/same", "--fst=DIR/./same"}, 1,
       open + "'DIR/./same': " + same + "--vcd=DIR/same", {{"same", "keep\n"}}},
      {"two links to one file", {"echo keep > t", "ln -s t a", "ln -s t b"}, {"--vcdgz=DIR/a", "--fst=DIR/b"}, 1,
       open + "'DIR/b': " + same + "--vcdgz=DIR/a", {{"t", "keep\n"}, {"a", "-> t"}, {"b", "-> t"}}},
      {"control characters of a name are shown escaped", {}, {"--vcd=DIR/a\x1b[2J", "--fst=DIR/a\x1b[2J"}, 1,
       open + "'DIR/a\\x1b[2J': " + same + "--vcd=DIR/a\\x1b[2J", {}},
      {"two names of one file", {"echo keep > t", "ln t h"}, {"--vcd=DIR/t", "--fst=DIR/h"}, 1,
       open + "'DIR/h': " + same + "--vcd=DIR/t", {{"t", "keep\n"}, {"h", "keep\n"}}},
      {"a full disk through a link", {"ln -s /dev/full f"}, {"--vcd=DIR/f"}, 1,
       write + "'DIR/f': No space left on device", {{"f", "-> /dev/full"}}},
      {"FST through a link to a device", {"ln -s /dev/full f"}, {"--fst=DIR/f"}, 1,
       open + "'DIR/f': not a regular file", {{"f", "-> /dev/full"}}},
      {"a write error through links removes the files, not the links",
       {"echo old > t.vcd", "ln -s t.vcd l.vcd", "echo old > t.fst", "ln -s t.fst l.fst", "ln -s t.gz l.gz"},
       {"--vcd=DIR/l.vcd", "--fst=DIR/l.fst", "--vcdgz=DIR/l.gz"}, 1, write + "'DIR/l.fst': File too large",
       {{"l.vcd", "-> t.vcd"}, {"l.fst", "-> t.fst"}, {"l.gz", "-> t.gz"}}, 1},
      {"a write error leaves another name of the file empty", {"echo old > t", "ln t h"}, {"--vcd=DIR/h"}, 1,
       write + "'DIR/h': File too large", {{"t", ""}}, 1},
  };
  // The table is written before any folder exists, so DIR is replaced per case, in the options and
  // in the expected message alike.
  auto expand = [](std::string text, const std::string &dir) {
    for (size_t at; (at = text.find("DIR")) != std::string::npos;) text.replace(at, 3, dir);
    return text;
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.what);
    TempDir dir;
    const std::string d = dir.path.string();
    // Setup must succeed, or the later check of the folder would start from the wrong contents.
    for (const std::string &command : c.setup) ASSERT_EQ(run("/bin/sh", {"-c", "cd '" + d + "' && " + command}).status, 0);
    // The same limit as in WriteErrorsFailClearly, set only for the cases that give file_blocks.
    std::string command = c.file_blocks ? "trap '' XFSZ; ulimit -f " + std::to_string(c.file_blocks) + "; " : "";
    command += "exec '" + bin("wavebench") + "' --stop-time=1us";
    // Single quotes hand each option over as one word, with the escape character of one case
    // intact.
    for (const std::string &o : c.options) command += " '" + expand(o, d) + "'";
    simtest::RunResult r = run("/bin/sh", {"-c", command});
    EXPECT_EQ(r.status, c.status) << r.err;
    // The stop message comes on standard output and errors on standard error, so one search covers
    // both kinds of case.
    EXPECT_NE((r.out + r.err).find(expand(c.error, d)), std::string::npos) << r.out << r.err;
    if (fs::exists(dir.path / "ro")) {
      EXPECT_EQ(folder(dir.path / "ro"), (std::map<std::string, std::string>{{"w.fst", "fst"}}));
      // The setup took away write permission on this folder. It is given back before TempDir's
      // destructor, which otherwise might not be able to delete the file inside.
      fs::permissions(dir.path / "ro", fs::perms::owner_all);
    }
    // The whole folder is compared, so a stray temporary file fails the case as well.
    EXPECT_EQ(folder(dir.path), c.left);
  }
}

// ---- The benches ------------------------------------------------------------

TEST(BenchWaves, NoughtrigTimeline) {
  ASSERT_TRUE(simtest::converters());
  // 51 bits of 200 us each: the last falling edge, at 198.505 us + 50 * 200 us = 10198.505 us,
  // lies just inside the run.
  Waves w("noughtrig", {"--stop-time=10200us"});
  ASSERT_EQ(w.result.status, 0) << w.result.err;
  w.expect_readable();
  const Trace &v = w.vcd;

  std::vector<int64_t> rises, falls, fin_rises, fin_falls;
  // Bit n is high from 98.525 us to 198.505 us, shifted by n * 200 us, so bit 1 rises at 298.525
  // us. fin rises as dcc_0 falls and lasts 20 ns.
  for (int64_t n = 0; n < 51; ++n) {
    rises.push_back(98525 * kNs + n * 200 * kUs);
    falls.push_back(198505 * kNs + n * 200 * kUs);
    fin_rises.push_back(falls.back());
    fin_falls.push_back(falls.back() + 20 * kNs);
  }
  // Added only after the loop, because the fin times are taken from falls.back() and the edge at 0
  // has no fin pulse.
  falls.insert(falls.begin(), 0);  // the initial value
  EXPECT_EQ(v.times_of("noughtrig.dcc_0", "1"), rises);
  EXPECT_EQ(v.times_of("noughtrig.dcc_0", "0"), falls);
  EXPECT_EQ(v.times_of("noughtrig.fin", "1"), fin_rises);
  std::vector<int64_t> fin_low = v.times_of("noughtrig.fin", "0");
  ASSERT_FALSE(fin_low.empty());
  fin_low.erase(fin_low.begin());  // 'U' until the block first drives it
  EXPECT_EQ(fin_low, fin_falls);

  // Finds the highest count and how often it is reached. A new maximum resets peaks, and the next
  // line then counts that same change as the first: 198, 199, 0, 199 ends with peak 199 and peaks
  // 2.
  int64_t peak = 0, peaks = 0;
  for (const Change &c : v.changes("noughtrig.uut.cpt")) {
    int64_t n = std::stoll(c.value, nullptr, 2);
    if (n > peak) peak = n, peaks = 0;
    if (n == peak) ++peaks;
  }
  EXPECT_EQ(peak, 199);
  EXPECT_EQ(peaks, 51);

  // Ports show the bench signals they are bound to: one stream, two names.
  for (const char *port : {"reset", "clk_100mhz", "clk_1mhz", "go", "fin", "dcc_0"}) {
    // Equal identifier codes mean that the file stores the changes once; equal values alone would
    // not show that.
    EXPECT_EQ(v.code.at(std::string("noughtrig.uut.") + port), v.code.at(std::string("noughtrig.") + port)) << port;
    EXPECT_EQ(w.fst.code.at(std::string("noughtrig.uut.") + port), w.fst.code.at(std::string("noughtrig.") + port))
        << port;
  }
  EXPECT_EQ(v.decl.at("noughtrig.uut.cpt"), "integer 32");
  // cs and fs are enumerations, so the VCD has neither, while the FST declares cs with two bits.
  EXPECT_EQ(v.decl.count("noughtrig.uut.cs") + v.decl.count("noughtrig.uut.fs"), 0u);
  EXPECT_EQ(w.fst.decl.at("noughtrig.uut.cs"), "enum 2");
  // out_1 is the third literal, position 2, hence "10"; 51 entries match the 51 bits.
  EXPECT_EQ(w.fst.times_of("noughtrig.uut.cs", "10").size(), 51u) << "cs reaches out_1 once per bit";
  simtest::RunResult e = run(FST2VCD, {"-e", w.dir / "w.fst"});
  EXPECT_NE(e.out.find("state 3 idle out_0 out_1"), std::string::npos);
}

TEST(BenchWaves, ShiftrigSoutFollowsTheFrame) {
  ASSERT_TRUE(simtest::converters());
  // The last sample is at 20 + 30 * 60 = 1820 ns, before the stop at 2 us.
  Waves w("shiftrig", {"--stop-time=2us"});
  ASSERT_EQ(w.result.status, 0) << w.result.err;
  w.expect_readable();
  const Trace &v = w.vcd;

  // Before each of the 61 shift pulses (20 + 30 i ns) sout shows the next
  // bit of the frame from index 50 down, then the zeros shifted in.
  const std::string frame = "111011111111110110010010001110110010010111011101001";
  for (int i = 0; i <= 60; ++i) {
    // The first character of frame is index 50, so pulse i meets bit 50 - i: '1' at 20 ns and the
    // first '0' at 110 ns, for i = 3. From i = 51, at 1550 ns, the frame is used up.
    std::string expected = i < 51 ? frame.substr(static_cast<size_t>(i), 1) : "0";
    EXPECT_EQ(v.at("shiftrig.sout", (20 + 30 * i) * kNs), expected) << "before pulse " << i;
  }
  // The descending range is kept as declared, in contrast to the ascending [0:3] of
  // wavebench.word.
  EXPECT_EQ(v.decl.at("shiftrig.trame_dcc"), "wire 51 [50:0]");
  EXPECT_EQ(v.decl.at("shiftrig.dcc.sr"), "wire 51 [50:0]");
  EXPECT_EQ(v.at("shiftrig.dcc.trame_dcc", 15 * kNs), frame);
  // The port shares its signal's code, as in the noughtrig test.
  EXPECT_EQ(v.code.at("shiftrig.dcc.trame_dcc"), v.code.at("shiftrig.trame_dcc"));
}

TEST(BenchWaves, EveryBenchRoundTrips) {
  ASSERT_TRUE(simtest::converters());
  // noughtrig and shiftrig have timeline tests above; unityrig is covered in this file by this
  // round trip alone.
  for (const std::string &bench : kBenches) {
    SCOPED_TRACE(bench);
    Waves w(bench, {"--stop-time=500us"});
    EXPECT_EQ(w.result.status, 0) << w.result.err;
    w.expect_readable();
    std::set<std::string> scopes;
    // Cutting a path at its last dot leaves the scope: "noughtrig.uut.cpt" gives "noughtrig.uut".
    // The FST is used because it also lists the enumerations.
    for (const auto &[path, code] : w.fst.code) scopes.insert(path.substr(0, path.rfind('.')));
    EXPECT_EQ(scopes.size(), 2u) << "the bench and its block's instance";
    EXPECT_TRUE(scopes.count(bench)) << "the top scope is named after the bench";
  }
}

}  // namespace
