/* The main thread's globals, and the scan of the command line. */
#include "quorvex.h"

#include <cstring>

HAB hab;
HMQ hmq;
HWND hwndFrame;
LONG cxSizeBorder;
LONG cySizeBorder;
LONG cyTitleBar;
LONG cyMenu;

const char szCaption[] = "Quorvex/2";

int HasOption(int argc, char* argv[]) {
    for (int i = 1; i < argc; i++)
        if (strcmp(argv[i], "-c") == 0)
            return 1;
    return 0;
}
