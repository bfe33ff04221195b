// The file of the remote-control socket: where one may be made, and how long
// it stays.
#pragma once

#include <string>

namespace pm {

// A Unix socket listening at path, or -1 (with a line on standard error if
// the path cannot be one). The file goes when the process exits normally.
int listenForControl(const std::string& path);

} // namespace pm
