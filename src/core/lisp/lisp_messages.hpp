#pragma once
// The messages between the application and the LISP worker: jobs in, events out (input and
// undo/redo requests and one Finished per job), and the main thread's answers back. Only texts
// cross threads.

#include <wirra/cad/cad_host.hpp>

#include <kit/channel.hpp>
#include <kit/sync.hpp>

#include <optional>
#include <string>
#include <variant>

namespace orvo::core::lisp {

struct LispJob {
  struct Eval {
    std::string text;
  };
  struct LoadFile {
    std::string path;
  };
  struct ResumeDialog {};
  std::variant<Eval, LoadFile, ResumeDialog> kind;
};

enum class InputKind : std::uint8_t { Point, Corner, Distance, Angle, Keyword, Integer, Real, String, Entity, Selection };

struct LispEvent {
  // The end of one job: the result and output texts, or a failure message.
  struct Finished {
    bool ok = false;
    std::string result;
    std::string output;
    std::string message;
  };
  // The program waits for one line typed (or clicked) for `prompt`.
  struct Input {
    InputKind kind = InputKind::String;
    std::string prompt;
    std::optional<wirra::HostPoint> base;
  };
  // The program waits for one undo (or redo) step of the active document.
  struct UndoRedo {
    bool redo = false;
  };
  std::variant<Finished, Input, UndoRedo> kind;
};

// An answer of the main thread: the typed line, or none when the user cancelled. UNDO/REDO is
// answered with an empty text once the step is done.
using LispAnswer = std::optional<std::string>;

// The worker's way to the main thread and back, shared by the worker and its bridges.
struct RequestLink {
  RequestLink(kit::Sender<LispEvent> sender, kit::Receiver<LispAnswer> receiver)
      : events(std::move(sender)), answers(std::move(receiver)) {}
  kit::Sender<LispEvent> events;
  kit::Mutex<kit::Receiver<LispAnswer>> answers;
};

}  // namespace orvo::core::lisp
