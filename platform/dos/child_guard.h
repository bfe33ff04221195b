// What keeps our children from outliving us.
#pragma once

namespace dos {

// Once per process, before the first child starts: this process becomes the
// subreaper of its descendants (a detached grandchild is handed to us, not
// to init, so a tree kill still finds it); SIGTERM, SIGINT and SIGHUP end
// every child's tree before the process dies of the signal; an exit by
// exit() (such as the display library's on losing its server) ends them
// too; and orphans handed to us are reaped soon after they end.
void armChildGuards();

// Runs fn when the process dies of one of those signals, after the
// children's trees are ended (exit handlers do not run then): files of
// ours that only this process can remove.
void atSignalDeath(void (*fn)());

} // namespace dos
