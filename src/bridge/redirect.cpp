/* The two pipes, and the process's own standard handles redirected to them. */
#include "quorvex.h"

HFILE hpipeCmdRead;
HFILE hpipeCmdWrite;
HFILE hpipeOutRead;
HFILE hpipeOutWrite;

#define PIPE_SIZE 4096

void RedirectStandardHandles(void) {
    DosCreatePipe(&hpipeCmdRead, &hpipeCmdWrite, PIPE_SIZE);
    dup2(hpipeCmdRead, 0);
    DosCreatePipe(&hpipeOutRead, &hpipeOutWrite, PIPE_SIZE);
    dup2(hpipeOutWrite, 1);
    dup2(hpipeOutWrite, 2);
}
