#include "platform/temporary_files.h"

#include <atomic>
#include <cstring>

#include "temporary_files_parts.h"

namespace velmora {
namespace temporary_files_detail {

// A path's place. Slots are never freed: a signal handler may be reading any of them. A
// finished mark's slot is taken again by the next, so there are as many as saves ever ran at
// once.
struct Slot {
  // Free: for the next mark. Taken: its owner writes the path. Live: the path is a temporary
  // file. Removing: the signal handler has it, and nobody writes it again.
  enum : int { kFree, kTaken, kLive, kRemoving };
  std::atomic<int> state{kTaken};
  Slot* next = nullptr;  // set before the slot is linked, never after
  PathChar path[kLongestPath]{};
};

}  // namespace temporary_files_detail

namespace {

using temporary_files_detail::kLongestPath;
using temporary_files_detail::Slot;

static_assert(std::atomic<int>::is_always_lock_free && std::atomic<Slot*>::is_always_lock_free,
              "read from a signal handler");

std::atomic<Slot*> slots{nullptr};

Slot* TakeSlot() {
  for (Slot* s = slots.load(std::memory_order_acquire); s != nullptr; s = s->next) {
    int expected = Slot::kFree;
    if (s->state.compare_exchange_strong(expected, Slot::kTaken, std::memory_order_acquire))
      return s;
  }
  auto* fresh = new Slot;
  fresh->next = slots.load(std::memory_order_relaxed);
  while (!slots.compare_exchange_weak(fresh->next, fresh, std::memory_order_release,
                                      std::memory_order_relaxed)) {
  }
  return fresh;
}

}  // namespace

TemporaryFileMark::TemporaryFileMark(const std::filesystem::path& path) : slot_(nullptr) {
  const auto& text = path.native();
  if (text.size() >= kLongestPath) return;
  slot_ = TakeSlot();
  std::memcpy(slot_->path, text.c_str(), (text.size() + 1) * sizeof(text[0]));
  slot_->state.store(Slot::kLive, std::memory_order_release);
}

TemporaryFileMark::~TemporaryFileMark() {
  if (slot_ == nullptr) return;
  // When the handler has it already, the process is ending and the slot stays as it is.
  int expected = Slot::kLive;
  slot_->state.compare_exchange_strong(expected, Slot::kFree, std::memory_order_release);
}

void RemoveTemporaryFiles() noexcept {
  for (Slot* s = slots.load(std::memory_order_acquire); s != nullptr; s = s->next) {
    int expected = Slot::kLive;
    if (s->state.compare_exchange_strong(expected, Slot::kRemoving, std::memory_order_acquire))
      temporary_files_detail::RemoveNamed(s->path);
  }
}

}  // namespace velmora
