// The text controls' window classes: WC_ENTRYFIELD and WC_MLE.
#pragma once

namespace pm::controls {

void registerEditControls();

} // namespace pm::controls
