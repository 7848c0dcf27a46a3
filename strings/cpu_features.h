// What the processor running the program offers beyond the plain x86-64 (or other) instruction
// set, for the few loops that have a vector form. Asked once; false everywhere but on x86-64.
#pragma once

namespace tarvisk {

bool ProcessorHasSsse3();
bool ProcessorHasAvx2();

}  // namespace tarvisk
