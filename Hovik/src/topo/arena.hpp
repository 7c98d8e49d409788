#pragma once
// Generational arenas: records of one kind stored by value in a slot vector and addressed by
// Handle (index, generation). A handle is live when its slot exists, is occupied and carries the
// same generation; every look-up checks all three, so a stale handle never reaches a record, even
// after its slot has been reused. Freed slots are reused last-freed-first with the generation
// raised by one. Pointers returned by get/get_mut are valid until the next insert into the same
// arena (the slot vector may grow); keep handles, not pointers, across inserts.

#include <kit/assert.hpp>

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace hovik::topo {

// The printed type path of each record kind, specialised beside the record (HandleName<Face>).
template <class T>
struct HandleName;

template <class T>
struct Handle {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;

  constexpr auto operator<=>(const Handle&) const = default;
  // "Handle<hovik::topo::model::Face>(12v0)".
  std::string to_string() const {
    return "Handle<" + std::string(HandleName<T>::kPath) + ">(" + std::to_string(index) + "v" +
           std::to_string(generation) + ")";
  }
};

template <class T>
class Arena {
 public:
  Handle<T> insert(T value) {
    ++count_;
    if (free_head_) {
      const std::uint32_t i = *free_head_;
      Slot& slot = slots_[i];
      KIT_CHECK_MSG(!slot.value.has_value(),
                    "internal error: entered unreachable code: free_head dolu slotu gösteriyor");
      free_head_ = slot.next_free;
      slot.next_free.reset();
      slot.value.emplace(std::move(value));
      return {i, slot.generation};
    }
    KIT_CHECK_MSG(slots_.size() <= std::numeric_limits<std::uint32_t>::max(), "arena kapasitesi u32'yi aştı");
    const auto i = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back(Slot{std::optional<T>(std::move(value)), 0, std::nullopt});
    return {i, 0};
  }

  bool contains(Handle<T> h) const {
    return h.index < slots_.size() && slots_[h.index].value.has_value() && slots_[h.index].generation == h.generation;
  }
  const T* get(Handle<T> h) const { return contains(h) ? &*slots_[h.index].value : nullptr; }
  T* get_mut(Handle<T> h) { return contains(h) ? &*slots_[h.index].value : nullptr; }

  // Frees a live handle's slot; a stale handle is ignored.
  void remove(Handle<T> h) {
    if (!contains(h)) return;
    Slot& slot = slots_[h.index];
    slot.value.reset();
    slot.generation = slot.generation + 1;  // wraps from 2^32-1 to 0
    slot.next_free = free_head_;
    free_head_ = h.index;
    --count_;
  }

  // Number of occupied slots.
  std::uint64_t count() const { return count_; }
  // Number of slots ever made (occupied or free).
  std::size_t slot_count() const { return slots_.size(); }

  // Calls f(handle, record) for each occupied slot, in index order.
  template <class F>
  void for_each(F&& f) const {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      const Slot& s = slots_[i];
      if (s.value) f(Handle<T>{static_cast<std::uint32_t>(i), s.generation}, *s.value);
    }
  }
  template <class F>
  void for_each_mut(F&& f) {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      Slot& s = slots_[i];
      if (s.value) f(Handle<T>{static_cast<std::uint32_t>(i), s.generation}, *s.value);
    }
  }
  // Handles of the occupied slots, in index order.
  std::vector<Handle<T>> handles() const {
    std::vector<Handle<T>> out;
    out.reserve(count_);
    for_each([&](Handle<T> h, const T&) { out.push_back(h); });
    return out;
  }

 private:
  struct Slot {
    std::optional<T> value;  // empty = free
    std::uint32_t generation = 0;
    std::optional<std::uint32_t> next_free;
  };
  std::vector<Slot> slots_;
  std::optional<std::uint32_t> free_head_;
  std::uint64_t count_ = 0;
};

}  // namespace hovik::topo

template <class T>
struct std::hash<hovik::topo::Handle<T>> {
  std::size_t operator()(const hovik::topo::Handle<T>& h) const noexcept {
    return std::hash<std::uint64_t>{}((static_cast<std::uint64_t>(h.generation) << 32) | h.index);
  }
};
