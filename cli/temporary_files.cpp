#include "cli/temporary_files.h"

#include <array>
#include <atomic>
#include <cstddef>

namespace tarvisk::cli {
namespace {

using Char = std::filesystem::path::value_type;

constexpr std::size_t kLongestName = 4096;

// A slot is claimed (Busy) before its name is written and published (Held) after, so that a signal
// arriving half-way never reads a half-written name.
enum SlotState : int { kFree, kBusy, kHeld };

struct Slot {
  std::atomic<int> state{kFree};
  std::array<Char, kLongestName> name{};
};

std::array<Slot, kTemporaryFilesKept> slots;

}  // namespace

void RememberTemporaryFile(const std::filesystem::path& path) {
  const auto& native = path.native();
  if (native.size() >= kLongestName) return;
  for (Slot& slot : slots) {
    int expected = kFree;
    if (!slot.state.compare_exchange_strong(expected, kBusy)) continue;
    native.copy(slot.name.data(), native.size());
    slot.name[native.size()] = Char{};
    slot.state.store(kHeld);
    return;
  }
}

void ForgetTemporaryFile(const std::filesystem::path& path) {
  for (Slot& slot : slots) {
    if (slot.state.load() == kHeld && path.native() == slot.name.data()) {
      slot.state.store(kFree);
      return;
    }
  }
}

void ForEachTemporaryFile(void (*remove)(const Char* name)) {
  for (Slot& slot : slots) {
    if (slot.state.load() == kHeld) remove(slot.name.data());
  }
}

}  // namespace tarvisk::cli
