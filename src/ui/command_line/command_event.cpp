#include <orvo/ui/command_line/command_event.hpp>

namespace orvo::ui::command_line {

std::string CommandEvent::debug_text() const {
  std::string out;
  if (payload_) {
    payload_->write_debug(out);
  } else {
    out = command_event_name(kind_);
  }
  return out;
}

bool CommandEvent::operator==(const CommandEvent& other) const {
  if (kind_ != other.kind_) return false;
  if (!payload_ || !other.payload_) return !payload_ && !other.payload_;
  return payload_->equals(*other.payload_);
}

}  // namespace orvo::ui::command_line
