/* Faulty block: the output is never assigned and stays 'U'. */
#include "replace_dcc_drive.h"
#include BLOCK_TEXT

void (BODY(P0__PROC))(void *record) { (void)record; }
