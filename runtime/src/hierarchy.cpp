/*
 * Turns the design's run-time type records into names and scopes. Each instance record starts with
 * a head that points to its body's description and to the slot in the enclosing instance's record
 * that holds it; that slot is null at the top. Naming a process climbs these links outward, while
 * walking the design follows the slots inward from the shared Top record. Fault reports combine
 * the climb with the kernel's current process, time and delta cycle.
 */
#include "hierarchy.hpp"

#include <cstdio>

#include "kernel.hpp"
#include "messages.hpp"
#include "time.hpp"

namespace sim {

Top &top() {
  static Top t;
  return t;
}

namespace {

const char *unit_name(const __sim_rti_block *body) {
  const auto *unit = reinterpret_cast<const __sim_rti_block *>(body->parent);
  return unit ? unit->name : msg::kUnknown;
}

// The instance slot that holds a record, or null at the top.
const __sim_instance_slot *slot_of(void *record) {
  return static_cast<const __sim_instance_slot *>(static_cast<__sim_instance_head *>(record)->parent);
}

// A slot lies rti->loc bytes into the record of the instance that contains it, so subtracting that
// offset gives the start of the record. This is the inverse of the base + inst->loc step in
// walk_record.
void *parent_record(const __sim_instance_slot *slot) {
  return const_cast<char *>(reinterpret_cast<const char *>(slot)) - slot->rti->loc;
}

std::string position(const char *file, int32_t line, int32_t col) {
  return std::string(file ? file : msg::kUnknown) + ":" + std::to_string(line) + ":" + std::to_string(col);
}

// Anything but an array, a missing type included, has a single handle.
uint32_t element_count(const __sim_rti_type *t) { return t && t->kind == SIM_RTI_TYPE_ARRAY ? t->length : 1; }

void walk_record(ScopeVisitor &v, void *record, const char *scope_name) {
  auto *head = static_cast<__sim_instance_head *>(record);
  const __sim_rti_block *body = head->rti;
  char *base = static_cast<char *>(record);
  v.enter_scope(scope_name, body);
  // Ports first, from the design unit, then the body's own declarations.
  const auto *unit = reinterpret_cast<const __sim_rti_block *>(body->parent);
  // Port offsets, though described by the entity, count from this same instance record, so base
  // serves for both lists.
  if (unit && unit->kind == SIM_RTI_ENTITY) {
    for (uint32_t i = 0; i < unit->nchildren; ++i) {
      const auto *c = unit->children[i];
      if (c->kind != SIM_RTI_PORT) continue;
      const auto *o = reinterpret_cast<const __sim_rti_object *>(c);
      v.object(o, reinterpret_cast<__sim_signal *const *>(base + o->loc), element_count(o->type));
    }
  }
  for (uint32_t i = 0; i < body->nchildren; ++i) {
    const auto *c = body->children[i];
    if (c->kind == SIM_RTI_SIGNAL) {
      const auto *o = reinterpret_cast<const __sim_rti_object *>(c);
      v.object(o, reinterpret_cast<__sim_signal *const *>(base + o->loc), element_count(o->type));
    }
  }
  // A second pass, so that all of this scope's own signals reach the visitor before the first
  // nested scope opens.
  for (uint32_t i = 0; i < body->nchildren; ++i) {
    const auto *c = body->children[i];
    if (c->kind == SIM_RTI_INSTANCE) {
      const auto *inst = reinterpret_cast<const __sim_rti_instance *>(c);
      const auto *slot = reinterpret_cast<const __sim_instance_slot *>(base + inst->loc);
      // A slot with no record has nothing below it and gets no scope.
      if (slot->record) walk_record(v, slot->record, inst->name);
    }
  }
  v.leave_scope();
}

}  // namespace

// Built from the inside out, each level put in front: ".P2", then ".uut(dcc_bit_0:behaviour).P2",
// then the top's ".noughtrig(tb)" before that.
std::string process_path(const Process &p) {
  std::string path = std::string(".") + (p.rti ? p.rti->name : msg::kUnknown);
  void *record = p.record;
  while (record) {
    const __sim_rti_block *body = static_cast<__sim_instance_head *>(record)->rti;
    const __sim_instance_slot *slot = slot_of(record);
    if (!slot) {
      path = std::string(".") + unit_name(body) + "(" + body->name + ")" + path;
      break;
    }
    path = std::string(".") + slot->rti->name + "(" + unit_name(body) + ":" + body->name + ")" + path;
    record = parent_record(slot);
  }
  return path;
}

// Needs a process with a record, since its body supplies the file name for the process's own line.
std::vector<std::string> process_backtrace(const Process &p) {
  std::vector<std::string> lines;
  const __sim_rti_block *body = static_cast<__sim_instance_head *>(p.record)->rti;
  if (p.rti)
    lines.push_back(msg::kTraceProcess + std::string(p.rti->name) + msg::kAt +
                    position(body->file, p.rti->line, p.rti->col));
  void *record = p.record;
  while (record) {
    const __sim_rti_block *b = static_cast<__sim_instance_head *>(record)->rti;
    const __sim_instance_slot *slot = slot_of(record);
    if (!slot) {
      lines.push_back(msg::kTraceTop + std::string(unit_name(b)) + "(" + b->name + ")" + msg::kAt +
                      position(b->file, b->line, b->col));
      break;
    }
    // Steps outward before the line is written: an instantiation's line and column belong to the
    // parent body's file, while b still names the unit instantiated.
    record = parent_record(slot);
    const __sim_rti_block *pb = static_cast<__sim_instance_head *>(record)->rti;
    lines.push_back(msg::kTraceInstance + std::string(slot->rti->name) + msg::kTraceOf + unit_name(b) + msg::kAt +
                    position(pb->file, slot->rti->line, slot->rti->col));
  }
  return lines;
}

void walk_design(ScopeVisitor &v) {
  if (!top().record) return;
  walk_record(v, top().record, unit_name(top().body));
}

std::vector<std::string> fault_location() {
  const Process *p = kernel().current();
  // The kernel clears its current process before resolution functions and observers run, so errors
  // raised there get no location.
  if (!p) return {};
  std::vector<std::string> lines = {msg::kInProcess + process_path(*p)};
  char when[32];
  format_time(kernel().now(), when);
  char line[96];
  std::snprintf(line, sizeof line, msg::kAtDelta, when, kernel().delta());
  lines.push_back(line);
  for (std::string &l : process_backtrace(*p)) lines.push_back(std::move(l));
  return lines;
}

}  // namespace sim
