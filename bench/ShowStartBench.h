#pragma once
// The show's start: the player's time to its first frame, and the first
// frame in which each part appears against frames of the same show time
// once everything is warm (ShowStartBench.cpp).

#include <string>
#include <vector>

// Registers BM_ShowStart and one BM_FirstFrame per part name (as the
// timeline names them). Register them before any benchmark that draws: a
// first frame is only first once.
void RegisterShowStartBenchmarks(const std::vector<std::string>& partNames);
