// Asking the user about earlier product generations and removing them
// before the installation, behind a loading box.
#pragma once

#include "system/earlier_generations.h"

namespace tarn {

class CWndMain;

// False when the user closed or cancelled the question: the start stops.
// True otherwise, with the outcome for the usage report and the generations
// the worker must remove itself (only with "/nouninstall").
[[nodiscard]] bool CheckEarlierGenerations(CWndMain& window, int& outcome,
                                           GenerationMap& handedOver);

}  // namespace tarn
