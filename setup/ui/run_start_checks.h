// What the start button does, and a silent run at once: settle the folders,
// clear the way, check the target, and hand the installation to the worker.
#pragma once

namespace tarn {

class CWndMain;

// Runs on the window thread; every failed check stops it, with a box unless
// the run is silent. When all pass, the worker runs and the window shows
// the installing page.
void RunStartChecks(CWndMain& window);

}  // namespace tarn
