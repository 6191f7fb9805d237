#include "wave/dump.hpp"

#include <cstdio>
#include <cstring>
#include <ctime>

#include "exit.hpp"
#include "hierarchy.hpp"
#include "kernel.hpp"
#include "messages.hpp"
#include "report.hpp"
#include "wave/format.hpp"
#include "wave/target.hpp"

namespace sim::wave {

namespace {

// std_ulogic and its subtypes: the nine literals of IEEE 1164.
bool is_logic(const __sim_rti_type *t) {
  static constexpr const char *kLits[9] = {"'U'", "'X'", "'0'", "'1'", "'Z'", "'W'", "'L'", "'H'", "'-'"};
  if (!t || t->kind != SIM_RTI_TYPE_ENUM || t->nlits != 9 || !t->lits) return false;
  for (int i = 0; i < 9; ++i)
    if (!t->lits[i] || std::strcmp(t->lits[i], kLits[i]) != 0) return false;
  return true;
}

uint32_t bits_for(uint32_t count) {
  uint32_t bits = 1;
  while (bits < 32 && (1ull << bits) < count) ++bits;
  return bits;
}

void file_error(const char *what, const std::string &path, const std::string &reason) {
  print_error(stderr, std::string(what) + "'" + shown(path) + "': " + reason);
}

std::string utc_now() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  gmtime_r(&now, &tm);
  char text[64];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S UTC", &tm);
  return text;
}

// One waveform option: the file it names and, once the run starts, the
// writer of its format.
struct File {
  const char *option;  // "--vcd=", ...
  bool fst, gzip;
  Target target;
  std::unique_ptr<Format> format;
};

// Collects the design's variables in one walk, then feeds every format.
class Dump final : public StepObserver, private ScopeVisitor {
 public:
  std::vector<File> files;  // in the order of the options' list

  // Empties each file and starts its writer; false after printing why one
  // could not start. FST goes first: its writer writes the file as it is
  // created, and needs resources that might be missing.
  bool open_writers() {
    for (bool fst : {true, false}) {
      for (File &f : files) {
        if (f.fst != fst) continue;
        std::string reason;
        if (f.target.truncate(reason)) {
          int fd = f.target.release();
          f.format = f.fst ? open_fst(fd, f.target.path(), reason) : open_vcd(fd, f.target.path(), f.gzip, reason);
        }
        if (!f.format) {
          file_error(msg::kWaveCannotOpen, f.target.path(), reason);
          return false;
        }
      }
    }
    for (File &f : files) formats_.push_back(f.format.get());
    return true;
  }

  void start() {
    walk_design(*this);
    for (Variable &v : vars_)
      if (alias_index_[v.index] >= 0) v.alias_of = &vars_[static_cast<size_t>(alias_index_[v.index])];
    Header h{utc_now(), program_name() + " (dccrig " SIM_VERSION ")"};
    for (auto &f : formats_) {
      f->begin_header(h);
      for (const Event &e : events_) {
        switch (e.what) {
          case Event::Enter: f->enter_scope(e.name, e.body); break;
          case Event::Leave: f->leave_scope(); break;
          case Event::Declare:
            if (f->carries(vars_[e.var].kind)) f->declare(vars_[e.var]);
            break;
        }
      }
      f->end_header();
    }
    events_.clear();
    stamp_.assign(vars_.size(), 0);
    for (const Variable &v : vars_) {
      shadow_at_.push_back(static_cast<uint32_t>(shadow_.size()));
      shadow_.resize(shadow_.size() + v.elements.size());
    }
    started_ = true;
  }

  void end_of_step(Time now, const std::vector<Signal *> &changed) override {
    if (!initial_written_) {
      write_initial(now);
      return;
    }
    ++step_;
    dirty_.clear();
    for (const Signal *s : changed) {
      if (s->id >= by_signal_.size()) continue;
      for (uint32_t vi : by_signal_[s->id]) {
        if (stamp_[vi] == step_) continue;
        stamp_[vi] = step_;
        if (refresh(vars_[vi])) dirty_.push_back(&vars_[vi]);
      }
    }
    write_changes(now);
  }

  // The run ends at now: completes and closes the files. False when one
  // could not be written.
  bool finish(Time now) {
    if (!started_) {
      // The run did not start: the files would hold nothing, and those
      // that were there stay as they were.
      for (File &f : files) {
        if (f.format) f.format->discard();
        f.target.abandon();
      }
      return true;
    }
    if (!initial_written_) {
      write_initial(now);
    } else {
      // A run that stops inside a time step (an assertion, a fatal error)
      // leaves that step's changes so far.
      dirty_.clear();
      for (const Variable &v : vars_)
        if (!v.alias_of && refresh(v)) dirty_.push_back(&v);
      write_changes(now);
    }
    bool ok = true;
    for (File &f : files) {
      std::string reason;
      if (!f.format->close(now, reason)) {
        file_error(msg::kWaveCannotWrite, f.format->path(), reason);
        f.target.remove();
        ok = false;
      }
    }
    return ok;
  }

 private:
  struct Event {
    enum What { Enter, Leave, Declare } what;
    const char *name = nullptr;
    const __sim_rti_block *body = nullptr;
    uint32_t var = 0;
  };

  void write_initial(Time now) {
    for (const Variable &v : vars_) refresh(v);
    for (auto &f : formats_) f->initial_values(now, vars_);
    initial_written_ = true;
  }

  // A file that could not be written ends the run at the end of the step:
  // the rest would be lost.
  void write_changes(Time now) {
    if (dirty_.empty()) return;
    for (auto &f : formats_) {
      f->time(now);
      for (const Variable *v : dirty_)
        if (f->carries(v->kind)) f->value(*v);
      if (f->failed()) [[unlikely]]
        kernel().stop_soon();
    }
  }

  // Takes v's current value as the last one written; true when it differs,
  // so that a step whose changes cancel out writes nothing.
  bool refresh(const Variable &v) {
    int32_t *last = &shadow_[shadow_at_[v.index]];
    bool differs = false;
    for (size_t i = 0; i < v.elements.size(); ++i) {
      const Signal *s = v.elements[i];
      int32_t now = s->wide ? *static_cast<const int32_t *>(s->value) : *static_cast<const uint8_t *>(s->value);
      if (last[i] != now) last[i] = now, differs = true;
    }
    return differs;
  }

  void enter_scope(const char *name, const __sim_rti_block *body) override {
    events_.push_back({Event::Enter, name, body, 0});
  }

  void leave_scope() override { events_.push_back({Event::Leave}); }

  void object(const __sim_rti_object *rti, __sim_signal *const *handles, uint32_t count) override {
    const __sim_rti_type *t = rti->type;
    Variable v;
    if (is_logic(t)) {
      v.kind = Kind::Logic;
    } else if (t && t->kind == SIM_RTI_TYPE_ARRAY && is_logic(t->element)) {
      v.kind = Kind::LogicVector;
      v.width = t->length;
      v.left = t->left;
      v.right = t->right;
    } else if (t && t->kind == SIM_RTI_TYPE_INTEGER) {
      v.kind = Kind::Integer;
      v.width = 32;
    } else if (t && t->kind == SIM_RTI_TYPE_ENUM && t->nlits > 0 && t->lits) {
      v.kind = Kind::Enum;
      v.width = bits_for(t->nlits);
    } else {
      return;  // no waveform form
    }
    if (count != (v.kind == Kind::LogicVector ? v.width : 1)) return;
    for (uint32_t i = 0; i < count; ++i) {
      if (!handles[i]) return;
      v.elements.push_back(static_cast<const Signal *>(handles[i]));
    }
    v.name = rti->name ? rti->name : "?";
    v.type = t;
    v.mode = rti->mode;
    v.index = static_cast<uint32_t>(vars_.size());

    // A port shows the signal bound to it, which has been declared already
    // in an enclosing scope: same elements, same stream.
    int32_t alias = -1;
    if (rti->kind == SIM_RTI_PORT) {
      uint32_t first = v.elements[0]->id;
      if (first < by_signal_.size())
        for (uint32_t candidate : by_signal_[first])
          if (vars_[candidate].elements == v.elements) alias = static_cast<int32_t>(candidate);
    }
    if (alias < 0) {
      for (const Signal *s : v.elements) {
        if (s->id >= by_signal_.size()) by_signal_.resize(s->id + 1);
        by_signal_[s->id].push_back(v.index);
      }
    }
    alias_index_.push_back(alias);
    events_.push_back({Event::Declare, nullptr, nullptr, v.index});
    vars_.push_back(std::move(v));
  }

  std::vector<Format *> formats_;  // the writers of files
  std::vector<Variable> vars_;
  std::vector<int32_t> alias_index_;               // by variable: the variable it shows, or -1
  std::vector<std::vector<uint32_t>> by_signal_;   // by signal id: the variables that stream it
  std::vector<Event> events_;                      // the walk, replayed for each format
  std::vector<uint64_t> stamp_;                    // by variable: the last step it was written in
  std::vector<const Variable *> dirty_;
  std::vector<int32_t> shadow_;       // the values last written, element by element
  std::vector<uint32_t> shadow_at_;   // by variable: where its elements start in shadow_
  uint64_t step_ = 0;
  bool started_ = false;
  bool initial_written_ = false;
};

Dump *g_dump = nullptr;

}  // namespace

void open_files(const Options &options) {
  struct Request {
    const char *option;
    const std::string &path;
    bool fst, gzip;
  };
  const Request requests[] = {
      {"--vcd=", options.vcd, false, false}, {"--vcdgz=", options.vcdgz, false, true}, {"--fst=", options.fst, true, false}};
  for (const Request &r : requests) {
    if (r.path.empty()) continue;
    if (!g_dump) {
      g_dump = new Dump();
      kernel().add_observer(g_dump);
      at_exit(ExitStep::Files, [] { return g_dump->finish(kernel().now()); });
    }
    std::string reason;
    File f{r.option, r.fst, r.gzip, Target(), nullptr};
    bool ok = f.target.open(r.path, r.fst, reason);
    if (ok) {
      // Two writers on one file would each overwrite the other's output.
      for (const File &other : g_dump->files)
        if (ok && other.target.same_file(f.target)) {
          reason = std::string(msg::kWaveSameFile) + other.option + shown(other.target.path());
          ok = false;
        }
      g_dump->files.push_back(std::move(f));
    }
    if (ok && r.fst) ok = fst_temporaries_available(reason);
    if (!ok) {
      file_error(msg::kWaveCannotOpen, r.path, reason);
      finish(1);  // closes the files opened so far, removes those it created
    }
  }
}

void start() {
  if (!g_dump) return;
  if (!g_dump->open_writers()) finish(1);
  g_dump->start();
}

}  // namespace sim::wave
