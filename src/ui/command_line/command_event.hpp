#pragma once
// One queued command request. The kinds, their numbers and payload structs are generated from
// command_events.tsv (gen/). An event owns its payload; copies are deep; unit kinds allocate
// nothing.
//
//   state.events.emplace_back(ev::ZoomCenter{.x = 10, .y = 20, .height = 50});
//   if (const auto* zc = event.get<ev::ZoomCenter>()) ...

#include <orvo/ui/command_line/gen/command_event_kind.hpp>
#include <orvo/ui/command_line/gen/command_event_payloads.hpp>

#include <kit/assert.hpp>

#include <memory>
#include <string>
#include <type_traits>
#include <utility>

namespace orvo::ui::command_line {

namespace detail {

struct PayloadBox {
  virtual ~PayloadBox() = default;
  virtual std::unique_ptr<PayloadBox> clone() const = 0;
  virtual void write_debug(std::string& out) const = 0;
  virtual bool equals(const PayloadBox& other) const = 0;   // other holds the same payload type
};

template <class P>
struct PayloadBoxOf final : PayloadBox {
  P value;
  explicit PayloadBoxOf(P v) : value(std::move(v)) {}
  std::unique_ptr<PayloadBox> clone() const override { return std::make_unique<PayloadBoxOf>(value); }
  void write_debug(std::string& out) const override { value.write_debug(out); }
  bool equals(const PayloadBox& other) const override {
    return value == static_cast<const PayloadBoxOf&>(other).value;
  }
};

}  // namespace detail

class CommandEvent {
 public:
  template <class P>
    requires requires { P::kKind; }
  explicit CommandEvent(P payload) : kind_(P::kKind) {
    if constexpr (!std::is_empty_v<P>) payload_ = std::make_unique<detail::PayloadBoxOf<P>>(std::move(payload));
  }

  CommandEvent(const CommandEvent& other) : kind_(other.kind_), payload_(other.payload_ ? other.payload_->clone() : nullptr) {}
  CommandEvent& operator=(const CommandEvent& other) {
    if (this != &other) {
      kind_ = other.kind_;
      payload_ = other.payload_ ? other.payload_->clone() : nullptr;
    }
    return *this;
  }
  CommandEvent(CommandEvent&&) noexcept = default;
  CommandEvent& operator=(CommandEvent&&) noexcept = default;

  CommandEventKind kind() const { return kind_; }
  std::string_view name() const { return command_event_name(kind_); }

  // The payload when the event is of kind P, else nullptr. Unit kinds give a shared empty value.
  template <class P>
  const P* get() const {
    if (kind_ != P::kKind) return nullptr;
    if constexpr (std::is_empty_v<P>) {
      static constexpr P kUnit{};
      return &kUnit;
    } else {
      return &static_cast<const detail::PayloadBoxOf<P>*>(payload_.get())->value;
    }
  }

  // The payload of a kind that has one; the kind must match.
  template <class P>
    requires(!std::is_empty_v<P>)
  P& as() {
    KIT_CHECK(kind_ == P::kKind);
    return static_cast<detail::PayloadBoxOf<P>*>(payload_.get())->value;
  }

  // "StartLine", "ZoomScale(2.0)", "ZoomCenter { x: 10.0, y: 20.5, height: 100.0 }".
  std::string debug_text() const;

  bool operator==(const CommandEvent& other) const;

 private:
  CommandEventKind kind_;
  std::unique_ptr<detail::PayloadBox> payload_;   // null for unit kinds
};

}  // namespace orvo::ui::command_line
