// VCD, plain or gzip-compressed: one-bit wires for std_logic, one vector
// per logic array, 32-bit integers; other enumerations have no VCD form.
#include <unistd.h>
#include <zlib.h>

#include <cerrno>
#include <cstring>

#include "messages.hpp"
#include "wave/format.hpp"

namespace sim::wave {

namespace {

// Where the text goes: a file descriptor, written whole or through zlib.
class Sink {
 public:
  virtual ~Sink() = default;
  virtual bool write(const char *data, size_t n) = 0;
  virtual bool close() = 0;
  std::string error;  // reason of the first failure
};

// fd_ becomes -1 in close(), so the destructor does not close a number that another file may have
// been given since.
class FileSink final : public Sink {
 public:
  explicit FileSink(int fd) : fd_(fd) {}
  ~FileSink() override {
    if (fd_ >= 0) ::close(fd_);
  }
  bool write(const char *data, size_t n) override {
    // A write may take fewer bytes than asked, so the loop goes on after the part written. A
    // result of 0 would repeat forever and is reported as a full disk instead.
    while (n > 0) {
      ssize_t w = ::write(fd_, data, n);
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return fail(w < 0 ? errno : ENOSPC);
      data += w;
      n -= static_cast<size_t>(w);
    }
    return true;
  }
  bool close() override {
    int fd = fd_;
    fd_ = -1;
    return ::close(fd) == 0 || fail(errno);
  }

 private:
  bool fail(int err) {
    if (error.empty()) error = std::strerror(err);
    return false;
  }
  int fd_;
};

class GzipSink final : public Sink {
 public:
  explicit GzipSink(gzFile gz) : gz_(gz) {}
  ~GzipSink() override {
    if (gz_) gzclose(gz_);
  }
  bool write(const char *data, size_t n) override {
    while (n > 0) {
      // gzwrite takes an unsigned length but returns an int, so a piece has at most 2^30 bytes,
      // which both can hold: 2.5 GiB go out as 1, 1 and 0.5 GiB.
      unsigned chunk = n > (1u << 30) ? (1u << 30) : static_cast<unsigned>(n);
      if (gzwrite(gz_, data, chunk) != static_cast<int>(chunk)) return fail();
      data += chunk;
      n -= chunk;
    }
    return true;
  }
  bool close() override {
    gzFile gz = gz_;
    gz_ = nullptr;
    int rc = gzclose(gz);
    if (rc == Z_OK) return true;
    // gzclose has freed the stream, so gzerror cannot be asked as in fail(): only the return code
    // and errno are left.
    if (error.empty()) error = rc == Z_ERRNO ? std::strerror(errno) : msg::kWaveCompressionFailed;
    return false;
  }

 private:
  bool fail() {
    if (error.empty()) {
      int zerr = Z_OK;
      const char *text = gzerror(gz_, &zerr);
      error = zerr == Z_ERRNO ? std::strerror(errno) : text;
    }
    return false;
  }
  gzFile gz_;
};

// The identifier code of the n-th variable: base 94 over '!'..'~'.
std::string id_code(uint32_t n) {
  std::string code;
  // Lowest digit first, with at least one character: 0 gives '!', 93 gives '~', and 94 gives '!'
  // (94 % 94 = 0) followed by '"' (94 / 94 = 1).
  do {
    code += static_cast<char>('!' + n % 94);
    n /= 94;
  } while (n > 0);
  return code;
}

// Records are built in buffer_ and reach the sink only in flush(), so a failed write shows up
// late, as ok_ turning false; close() passes on the sink's reason.
class Vcd final : public Format {
 public:
  Vcd(std::string path, std::unique_ptr<Sink> sink)
      : path_(std::move(path)), sink_(std::move(sink)), buffer_(kBufferSize) {}

  const std::string &path() const override { return path_; }
  bool carries(Kind kind) const override { return kind != Kind::Enum; }

  void begin_header(const Header &h) override {
    put("$date\n\t" + h.date + "\n$end\n");
    put("$version\n\t" + h.version + "\n$end\n");
    // time() writes a Time unscaled, so the unit declared here must be the one that Time counts
    // in.
    put("$timescale\n\t1fs\n$end\n");
  }

  void enter_scope(const char *name, const __sim_rti_block *) override {
    put("$scope module ");
    put(name);
    put(" $end\n");
  }

  void leave_scope() override { put("$upscope $end\n"); }

  void declare(const Variable &v) override {
    const Variable &stream = v.alias_of ? *v.alias_of : v;
    if (codes_.size() <= stream.index) codes_.resize(stream.index + 1);
    // An alias and its signal use the same slot, so whichever is declared first makes the code.
    // Codes are numbered by next_code_ and not by index, which keeps them short when indexes are
    // skipped.
    if (codes_[stream.index].empty()) codes_[stream.index] = id_code(next_code_++);
    put(v.kind == Kind::Integer ? "$var integer " : "$var wire ");
    put(std::to_string(v.width) + " " + codes_[stream.index] + " " + v.name);
    if (v.kind == Kind::LogicVector) put(" [" + std::to_string(v.left) + ":" + std::to_string(v.right) + "]");
    put(" $end\n");
  }

  void end_header() override { put("$enddefinitions $end\n"); }

  void initial_values(Time t, const std::vector<Variable> &vars) override {
    time(t);
    put("$dumpvars\n");
    // An alias has its signal's code, so the signal's own record sets both.
    for (const Variable &v : vars)
      if (!v.alias_of && carries(v.kind)) value(v);
    put("$end\n");
  }

  void time(Time t) override {
    // '#', at most 20 digits for 64 bits, and the line end: 22 bytes.
    char *p = room(24);
    *p++ = '#';
    p = decimal(p, static_cast<uint64_t>(t));
    *p++ = '\n';
    used_ = static_cast<size_t>(p - buffer_.data());
    last_time_ = t;
  }

  void value(const Variable &v) override {
    const std::string &code = codes_[v.index];
    // The longest form is 'b', the digits, a space, the code and the line end: width + code + 3
    // bytes. An integer relies on its width to cover up to 32 digits. As p points into the buffer,
    // nothing may call room() again before used_ is set below.
    char *p = room(v.width + code.size() + 4);
    switch (v.kind) {
      case Kind::Logic:
        *p++ = logic_char(v.logic(0));
        break;
      case Kind::LogicVector:
        *p++ = 'b';
        for (uint32_t i = 0; i < v.width; ++i) *p++ = logic_char(v.logic(i));
        *p++ = ' ';
        break;
      case Kind::Integer: {
        // Binary without leading zeros: a reader extends a value whose top
        // bit is 0 with zeros, so only negative values need all 32 bits.
        uint32_t u = static_cast<uint32_t>(v.integer());
        // 5 stops at top = 2 and gives b101, 0 stops at top = 0 and gives b0, and -1 keeps all 32
        // digits.
        int top = 31;
        while (top > 0 && !(u >> top & 1)) --top;
        *p++ = 'b';
        for (int b = top; b >= 0; --b) *p++ = static_cast<char>('0' + (u >> b & 1));
        *p++ = ' ';
        break;
      }
      case Kind::Enum:
        return;
    }
    for (char c : code) *p++ = c;  // a few characters
    *p++ = '\n';
    used_ = static_cast<size_t>(p - buffer_.data());
  }

  bool failed() const override { return !ok_; }

  bool close(Time t, std::string &error) override {
    // Makes the trace last until t, without repeating a time already written.
    if (t > last_time_) time(t);
    flush();
    // After a failed write the sink is not closed here: that is left to discard() or the sink's
    // destructor.
    bool ok = ok_ && sink_->close();
    if (!ok) error = sink_->error;
    return ok;
  }

  // There is no flush() first, so text still in the buffer is dropped.
  void discard() override { sink_->close(); }

 private:
  static constexpr size_t kBufferSize = 1 << 18;

  static char logic_char(uint8_t v) { return v < 9 ? kLogicChar[v] : 'x'; }

  // A timestamp is written at every time step: two digits at a time, in
  // 32-bit arithmetic below 10^8.
  static char *decimal(char *p, uint64_t n) {
    static constexpr char kPairs[] =
        "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
        "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
        "8081828384858687888990919293949596979899";
    char digits[20];
    char *end = digits + sizeof digits, *d = end;
    while (n >= 100000000) {
      uint32_t chunk = static_cast<uint32_t>(n % 100000000);
      n /= 100000000;
      // Always four pairs, so that zeros inside the number survive: 1000000005 leaves chunk = 5,
      // written as 00000005, and then n = 10 puts 10 in front.
      for (int i = 0; i < 4; ++i, chunk /= 100) {
        d -= 2;
        std::memcpy(d, kPairs + 2 * (chunk % 100), 2);
      }
    }
    uint32_t m = static_cast<uint32_t>(n);
    while (m >= 100) {
      d -= 2;
      std::memcpy(d, kPairs + 2 * (m % 100), 2);
      m /= 100;
    }
    if (m >= 10) {
      d -= 2;
      std::memcpy(d, kPairs + 2 * m, 2);
    } else {
      *--d = static_cast<char>('0' + m);
    }
    std::memcpy(p, d, static_cast<size_t>(end - d));
    return p + (end - d);
  }

  // Where the next n bytes go: the buffer is flushed first when they would
  // not fit, and grows for a record larger than itself.
  char *room(size_t n) {
    // The pointer returned holds only until the next call, which may flush or reallocate. Growing
    // comes after the flush, when no pending text is left to keep.
    if (used_ + n > buffer_.size()) {
      flush();
      if (n > buffer_.size()) buffer_.resize(n);
    }
    return buffer_.data() + used_;
  }

  void put(const char *s, size_t n) {
    std::memcpy(room(n), s, n);
    used_ += n;
  }
  void put(const char *s) { put(s, std::strlen(s)); }
  void put(const std::string &s) { put(s.data(), s.size()); }

  // After a failure nothing more is written; close reports it.
  void flush() {
    if (ok_ && used_ > 0) ok_ = sink_->write(buffer_.data(), used_);
    // Cleared after a failure too, so that the rest of the run reuses the buffer.
    used_ = 0;
  }

  std::string path_;
  std::unique_ptr<Sink> sink_;
  bool ok_ = true;
  std::vector<char> buffer_;
  size_t used_ = 0;
  std::vector<std::string> codes_;  // by variable index; ports share their signal's
  uint32_t next_code_ = 0;
  // -1 stands for no time written yet, so closing at time 0 still writes it.
  Time last_time_ = -1;
};

}  // namespace

std::unique_ptr<Format> open_vcd(int fd, const std::string &path, bool gzip, std::string &error) {
  std::unique_ptr<Sink> sink;
  if (gzip) {
    gzFile gz = gzdopen(fd, "wb");
    // fd belongs to this function from the call on: a sink closes it later, but gzdopen leaves it
    // open when it fails.
    if (!gz) {
      error = msg::kWaveNoCompression;
      ::close(fd);
      return nullptr;
    }
    gzbuffer(gz, 1 << 18);
    sink = std::make_unique<GzipSink>(gz);
  } else {
    sink = std::make_unique<FileSink>(fd);
  }
  return std::make_unique<Vcd>(path, std::move(sink));
}

}  // namespace sim::wave
