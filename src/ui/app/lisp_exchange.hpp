#pragma once
// The application's side of the LISP worker: requests queued by the command line and handlers
// are sent once per frame, and every message the worker sent back is handled without waiting —
// printed output, results and errors, input requests for the command line, undo and redo.

#include <orvo/core/lisp/lisp_messages.hpp>

#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace orvo::core::lisp {
class LispWorker;
}

namespace orvo::ui::app {

class App;

// An expression or file to run, or the answer to the worker's input request (none: cancelled).
struct LispRequest {
  std::variant<core::lisp::LispJob, core::lisp::LispAnswer> kind;
};

// What the request group in flight was: a file load is timed for its "; Loaded:" line.
struct LispRequestContext {
  std::optional<std::string> file_path;
  std::chrono::steady_clock::time_point started = std::chrono::steady_clock::now();
};

struct LispExchange {
  LispExchange();
  ~LispExchange();
  LispExchange(LispExchange&&) noexcept;
  LispExchange& operator=(LispExchange&&) noexcept;

  std::deque<LispRequest> requests;
  std::deque<std::optional<std::string>> pending_names;  // one per job sent and not yet finished
  std::unique_ptr<core::lisp::LispWorker> worker;         // started by the first request
  bool busy = false;
  std::optional<LispRequestContext> context;
  bool file_mode = false;        // started to load ORVO_LISP_FILE
  bool startup_file_loaded = false;
};

// The command name of a command call "(C:NAME)": letters, digits, '-' and '_' only; none otherwise.
std::optional<std::string> lisp_command_name(std::string_view text);

// Queues an expression to evaluate.
void queue_lisp_eval(App& app, std::string text);
// Queues a file load, timed for its "; Loaded:" line.
void queue_lisp_load(App& app, std::string path);
// Queues the typed answer to the worker's input request.
void answer_lisp_input(App& app, std::optional<std::string> text);
// Escape: a running program stops at its next step; an open input request is answered "cancelled".
void cancel_lisp(App& app);

// The frame's exchange: sends the queued requests and handles every waiting message. True while
// the worker is busy, so the caller keeps frames coming.
bool exchange_lisp(App& app);

}  // namespace orvo::ui::app
