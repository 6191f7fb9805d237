// The interface between the waveform dump and the file formats. The dump
// walks the design, decides what changed and when; a format only writes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "kernel.hpp"
#include "sim/abi.h"

namespace sim::wave {

enum class Kind : uint8_t {
  Logic,        // std_ulogic / std_logic
  LogicVector,  // one-dimensional array of them
  Integer,      // 32-bit integer subtype
  Enum,         // any other enumeration
};

// A named signal or port of one scope, as the formats see it.
struct Variable {
  std::string name;
  Kind kind = Kind::Logic;
  const __sim_rti_type *type = nullptr;  // the declaration's type
  __sim_mode mode = SIM_MODE_NONE;       // port mode; none for a signal
  std::vector<const Signal *> elements;  // left index first
  uint32_t width = 1;                    // bits in the file
  int32_t left = 0, right = 0;           // index range of a vector
  uint32_t index = 0;                    // position in the dump's list
  const Variable *alias_of = nullptr;    // a port: the signal it shows

  // Current value as a logic element: 0..8 in the standard's order.
  uint8_t logic(uint32_t i) const { return *static_cast<const uint8_t *>(elements[i]->value); }
  int32_t integer() const { return *static_cast<const int32_t *>(elements[0]->value); }
  uint8_t literal() const { return *static_cast<const uint8_t *>(elements[0]->value); }
};

// The nine logic values as both VCD readers and the FST library take them:
// lower case, since GTKWave's VCD reader drops upper-case one-bit changes.
inline constexpr char kLogicChar[9] = {'u', 'x', '0', '1', 'z', 'w', 'l', 'h', '-'};

struct Header {
  std::string date;     // of the run
  std::string version;  // program name and version
};

class Format {
 public:
  virtual ~Format() = default;

  // Path named on the command line, for messages.
  virtual const std::string &path() const = 0;
  // Whether the format writes variables of this kind at all.
  virtual bool carries(Kind kind) const = 0;

  virtual void begin_header(const Header &h) = 0;
  virtual void enter_scope(const char *name, const __sim_rti_block *body) = 0;
  virtual void leave_scope() = 0;
  // A port (alias_of set) shares the values of the signal it is bound to.
  virtual void declare(const Variable &v) = 0;
  virtual void end_header() = 0;

  // The values of every variable at the start of the dump.
  virtual void initial_values(Time t, const std::vector<Variable> &vars) = 0;
  // Starts the changes of a later time step.
  virtual void time(Time t) = 0;
  virtual void value(const Variable &v) = 0;

  // Whether a write has failed: what follows is lost.
  virtual bool failed() const = 0;
  // Completes the file at end time t. Returns false with error set to the
  // reason when something could not be written.
  virtual bool close(Time t, std::string &error) = 0;
  // Closes without completing the file: nothing useful was written.
  virtual void discard() = 0;
};

// A writer on fd, the open file named path on the command line, which it
// owns from then on; or null with error set to the reason.
std::unique_ptr<Format> open_vcd(int fd, const std::string &path, bool gzip, std::string &error);
std::unique_ptr<Format> open_fst(int fd, const std::string &path, std::string &error);

// Whether the FST writer can keep its temporary files; false with error set
// to the reason.
bool fst_temporaries_available(std::string &error);

}  // namespace sim::wave
