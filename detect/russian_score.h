// How Russian a Windows-1251 text reads, from the letter pairs of ordinary Russian prose.
#pragma once

#include <string_view>

namespace tarvisk {

// Mean log2-probability of each step from one letter (or gap) to the next, so higher reads more
// Russian: ordinary Russian prose scores about -4, a wrong code page below -7. A step into or out of a
// Latin letter or a character Russian text does not use costs kForeignStep, and so does a capital
// right after a small letter. A text without a single
// step (no letters) scores kForeignStep, so it never beats a text that reads as something.
double RussianScore(std::string_view cp1251Text);

constexpr double kForeignStep = -12.0;

}  // namespace tarvisk
