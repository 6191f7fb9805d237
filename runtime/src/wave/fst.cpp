// FST through the FST writer library: the nine logic values as they are,
// integers in 32 bits, and enumerations with their literal names.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <map>

#include "fstapi.h"
#include "messages.hpp"
#include "wave/format.hpp"
#include "wave/fst_io.h"

namespace sim::wave {

namespace {

fstVarDir direction(__sim_mode mode) {
  switch (mode) {
    case SIM_MODE_IN: return FST_VD_INPUT;
    case SIM_MODE_OUT: return FST_VD_OUTPUT;
    case SIM_MODE_INOUT: return FST_VD_INOUT;
    case SIM_MODE_BUFFER: return FST_VD_BUFFER;
    default: return FST_VD_IMPLICIT;
  }
}

// The low width bits of value, most significant first: binary(5, 4) is "0101". The width must not
// exceed 32, or the shift is undefined.
std::string binary(uint32_t value, uint32_t width) {
  std::string s(width, '0');
  for (uint32_t b = 0; b < width; ++b)
    if (value >> b & 1) s[width - 1 - b] = '1';
  return s;
}

// Passes the dump's calls on to one library context. The destructor does not end that context:
// close() or discard() has to be called, once, and no other call may use the context afterwards.
class Fst final : public Format {
 public:
  Fst(std::string path, void *ctx) : path_(std::move(path)), ctx_(ctx) {}

  const std::string &path() const override { return path_; }
  bool carries(Kind) const override { return true; }

  void begin_header(const Header &h) override {
    fstWriterSetDate(ctx_, h.date.c_str());
    fstWriterSetVersion(ctx_, h.version.c_str());
    // The exponent of the time unit, 10^-15 s, so that Time values go to the library unscaled.
    fstWriterSetTimescale(ctx_, -15);
    fstWriterSetFileType(ctx_, FST_FT_VHDL);
  }

  void enter_scope(const char *name, const __sim_rti_block *body) override {
    const auto *unit = reinterpret_cast<const __sim_rti_block *>(body->parent);
    fstWriterSetScope(ctx_, FST_ST_VHDL_ARCHITECTURE, name, unit ? unit->name : nullptr);
  }

  void leave_scope() override { fstWriterSetUpscope(ctx_); }

  void declare(const Variable &v) override {
    fstVarType vt = FST_VT_VCD_WIRE;
    fstSupplementalDataType sdt = FST_SDT_NONE;
    std::string name = v.name;
    std::string type_name = v.type->name ? v.type->name : "";
    switch (v.kind) {
      case Kind::Logic:
        sdt = v.type->resolved ? FST_SDT_VHDL_STD_LOGIC : FST_SDT_VHDL_STD_ULOGIC;
        break;
      case Kind::LogicVector: {
        bool resolved = v.type->element->resolved;
        sdt = resolved ? FST_SDT_VHDL_STD_LOGIC_VECTOR : FST_SDT_VHDL_STD_ULOGIC_VECTOR;
        if (type_name.empty()) type_name = resolved ? "std_logic_vector" : "std_ulogic_vector";
        // The index range becomes part of the name, as in "data [7:0]".
        name += " [" + std::to_string(v.left) + ":" + std::to_string(v.right) + "]";
        break;
      }
      case Kind::Integer:
        vt = FST_VT_VCD_INTEGER;
        sdt = FST_SDT_VHDL_INTEGER;
        if (type_name.empty()) type_name = "integer";
        break;
      case Kind::Enum:
        vt = FST_VT_SV_ENUM;
        // The reference applies to the next variable created, so it has to come before
        // fstWriterCreateVar2.
        fstWriterEmitEnumTableRef(ctx_, enum_table(v));
        break;
    }
    // Zero asks for a new variable. A port's signal has been declared earlier, so its handle is
    // already in the list.
    fstHandle alias = v.alias_of ? handles_[v.alias_of->index] : 0;
    fstHandle h = fstWriterCreateVar2(ctx_, vt, direction(v.mode), v.width, name.c_str(), alias,
                                      type_name.c_str(), FST_SVT_VHDL_SIGNAL, sdt);
    if (handles_.size() <= v.index) handles_.resize(v.index + 1);
    handles_[v.index] = alias ? alias : h;
  }

  void end_header() override {}

  void initial_values(Time t, const std::vector<Variable> &vars) override {
    // The time goes first, since the library files each value under the latest time it was given.
    time(t);
    for (const Variable &v : vars)
      if (!v.alias_of) value(v);
  }

  void time(Time t) override {
    fstWriterEmitTimeChange(ctx_, static_cast<uint64_t>(t));
    last_time_ = t;
  }

  void value(const Variable &v) override {
    fstHandle h = handles_[v.index];
    // The library buffers a section's changes in memory, up to 128 MiB,
    // and a copy as it packs them: flushed at kSectionBytes instead (a
    // change takes its value, an offset and a time index).
    if ((section_bytes_ += v.width + 6) >= kSectionBytes) {
      section_bytes_ = 0;
      fstWriterFlushContext(ctx_);
    }
    switch (v.kind) {
      case Kind::Logic: {
        uint8_t e = v.logic(0);
        // A value outside 0..8 is written as 'x' rather than read past the end of the table.
        fstWriterEmitValueChange(ctx_, h, &kLogicChar[e < 9 ? e : 1]);
        break;
      }
      case Kind::LogicVector:
        // No terminator is needed: the library takes as many characters as the variable was
        // declared wide. The buffer is kept between calls to save allocations.
        scratch_.resize(v.width);
        for (uint32_t i = 0; i < v.width; ++i) {
          uint8_t e = v.logic(i);
          scratch_[i] = kLogicChar[e < 9 ? e : 1];
        }
        fstWriterEmitValueChange(ctx_, h, scratch_.data());
        break;
      case Kind::Integer:
        // The cast keeps the two's complement bits: -1 is written as 32 ones.
        fstWriterEmitValueChange32(ctx_, h, 32, static_cast<uint32_t>(v.integer()));
        break;
      case Kind::Enum:
        // The literal's position in v.width bits, the same pattern enum_table() lists for it: with
        // five literals and a width of 3, position 4 is "100".
        fstWriterEmitValueChange32(ctx_, h, v.width, v.literal());
        break;
    }
  }

  bool failed() const override { return sim_fst_io_error() != 0 || fstWriterGetFseekFailed(ctx_); }

  bool close(Time t, std::string &error) override {
    // Extends the file to the end of the run when nothing changed in its last stretch; a time
    // already emitted is not repeated.
    if (t > last_time_) time(t);
    // Read before the close, which frees the context. The I/O error is read after it, because
    // closing still writes data and may fail.
    bool seek_failed = fstWriterGetFseekFailed(ctx_);
    fstWriterClose(ctx_);
    ctx_ = nullptr;
    int err = sim_fst_io_error();
    if (!seek_failed && err == 0) return true;
    // A positive code is an errno value; a failed seek without one gets the general message.
    error = err > 0 ? std::strerror(err) : msg::kWaveWriteError;
    return false;
  }

  void discard() override {
    fstWriterClose(ctx_);
    ctx_ = nullptr;
  }

 private:
  // One table per enumeration type, its values as binary strings.
  fstEnumHandle enum_table(const Variable &v) {
    // Keyed by the type's descriptor, so variables sharing it share a table. The 0 only holds the
    // place until the table is created below.
    auto [it, added] = enums_.try_emplace(v.type, 0);
    if (added) {
      std::vector<std::string> values;
      std::vector<const char *> lits, vals;
      // All the strings are built before any pointer to them is taken: a growing vector moves its
      // strings, which would leave earlier c_str() results dangling.
      for (uint32_t i = 0; i < v.type->nlits; ++i) values.push_back(binary(i, v.width));
      for (uint32_t i = 0; i < v.type->nlits; ++i) {
        lits.push_back(v.type->lits[i]);
        vals.push_back(values[i].c_str());
      }
      it->second = fstWriterCreateEnumTable(ctx_, v.type->name ? v.type->name : "", v.type->nlits, v.width,
                                            lits.data(), vals.data());
    }
    return it->second;
  }

  // By this estimate an integer change counts as 32 + 6 = 38 bytes, so the 110377th in a section
  // reaches the limit of 4194304.
  static constexpr size_t kSectionBytes = 4 << 20;

  std::string path_;
  void *ctx_;
  size_t section_bytes_ = 0;  // value changes of the section so far
  std::vector<fstHandle> handles_;  // by variable index; a port has its signal's
  std::map<const __sim_rti_type *, fstEnumHandle> enums_;
  std::vector<char> scratch_;
  Time last_time_ = -1;
};

}  // namespace

std::unique_ptr<Format> open_fst(int fd, const std::string &path, std::string &error) {
  // Clears the recorded I/O error, so that failed() and close() do not report one from before this
  // writer.
  sim_fst_io_reset();
  // A creation that fails without setting errno is then reported as EIO, not with a stale reason.
  errno = 0;
  void *ctx = sim_fst_writer_create(fd, path.c_str());
  if (!ctx) {
    error = std::strerror(errno ? errno : EIO);
    return nullptr;
  }
  // LZ4 packs the value changes at a fraction of zlib's cost.
  fstWriterSetPackType(ctx, FST_WR_PT_LZ4);
  return std::make_unique<Fst>(path, ctx);
}

bool fst_temporaries_available(std::string &error) {
  // Creates a real temporary file to find out, which closing it deletes again. This lets the lack
  // of one end the run before elaboration.
  FILE *probe = std::tmpfile();
  if (!probe) {
    error = std::string(msg::kWaveNoTemporary) + std::strerror(errno);
    return false;
  }
  std::fclose(probe);
  return true;
}

}  // namespace sim::wave
