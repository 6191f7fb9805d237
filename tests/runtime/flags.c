/* A program whose flag string is given at build time; its design is empty. */
#include "sim/abi.h"

const char __sim_flag_string[] = FLAGS;

void __sim_ELABORATE(void) {}
