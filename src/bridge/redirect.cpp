/* The two pipes, and the process's own standard handles redirected to them. */
#include "quorvex.h"

HFILE hpipeCmdRead;
HFILE hpipeCmdWrite;
HFILE hpipeOutRead;
HFILE hpipeOutWrite;

#define PIPE_SIZE 4096
/* A flood of output through a 4 KiB pipe stops the interpreter every 87
   lines until the pump catches up; 64 KiB (the host's usual pipe) lets it
   run on while the pump and the pane work. */
#define OUTPUT_PIPE_SIZE 65536

void RedirectStandardHandles(void) {
    DosCreatePipe(&hpipeCmdRead, &hpipeCmdWrite, PIPE_SIZE);
    dup2(hpipeCmdRead, 0);
    DosCreatePipe(&hpipeOutRead, &hpipeOutWrite, OUTPUT_PIPE_SIZE);
    dup2(hpipeOutWrite, 1);
    dup2(hpipeOutWrite, 2);
}
