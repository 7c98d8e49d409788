#include <orvo/ui/app/lisp_exchange.hpp>

#include <orvo/core/lisp/lisp_worker.hpp>
#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include <kit/log.hpp>
#include <kit/text/uprops.hpp>
#include <kit/text/utf8.hpp>

#include <fmt/format.h>

namespace orvo::ui::app {

namespace {

using command_line::HistoryKind;
namespace lisp = core::lisp;

constexpr std::string_view kLogTarget = "orvo::ui::app::lisp";

lisp::LispWorker* worker_of(App& app) {
  if (!app.lisp.worker) {
    auto started = lisp::LispWorker::start(app.documents);
    if (!started) {
      KIT_LOG_ERROR(kLogTarget, "LISP worker could not start: {}", started.error());
      return nullptr;
    }
    app.lisp.worker = std::move(*started);
  }
  return app.lisp.worker.get();
}

void push_lines(App& app, std::string_view text) {
  std::size_t start = 0;
  while (start <= text.size()) {
    const std::size_t nl = text.find('\n', start);
    std::string_view line = text.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty()) app.command_line.push_history(line, HistoryKind::Notice);
    if (nl == std::string_view::npos) break;
    start = nl + 1;
  }
}

void on_finished(App& app, const lisp::LispEvent::Finished& f) {
  app.lisp.busy = false;
  app.command_line.lisp_prompt.reset();
  app.command_line.lisp_input_mode = false;
  app.command_line.lisp_input_pending = false;
  const std::optional<LispRequestContext> context = std::exchange(app.lisp.context, std::nullopt);
  std::optional<std::string> name;
  if (!app.lisp.pending_names.empty()) {
    name = std::move(app.lisp.pending_names.front());
    app.lisp.pending_names.pop_front();
  }
  if (!f.ok) {
    if (name && f.message.find("no function definition") != std::string::npos) {
      app.command_line.push_error(fmt::format("Unknown command \"{}\". Press F1 for help.", *name));
    } else {
      app.command_line.push_error(f.message);
    }
    return;
  }
  push_lines(app, f.output);
  if (context && context->file_path) {
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - context->started).count();
    app.command_line.push_history(fmt::format("; Loaded: {} ({:.3f} sec)", *context->file_path, seconds), HistoryKind::Notice);
    if (app.lisp.file_mode) app.lisp.startup_file_loaded = true;
  }
  if (!f.result.empty() && f.result != "\"\"" && f.result != "nil" && f.result != "<dialog-yield>") {
    app.command_line.push_history(f.result, HistoryKind::Message);
  }
}

void on_input(App& app, const lisp::LispEvent::Input& in) {
  const bool same = app.command_line.lisp_prompt == in.prompt;
  app.command_line.lisp_prompt = in.prompt;
  if (!in.prompt.empty() && !same) app.command_line.push_history(in.prompt, HistoryKind::Notice);
  app.panel.focus_request = true;
  app.command_line.lisp_input_mode = true;
  app.command_line.lisp_input_pending = false;
}

}  // namespace

LispExchange::LispExchange() = default;
LispExchange::~LispExchange() = default;
LispExchange::LispExchange(LispExchange&&) noexcept = default;
LispExchange& LispExchange::operator=(LispExchange&&) noexcept = default;

std::optional<std::string> lisp_command_name(std::string_view text) {
  if (text.size() < 4 || !text.starts_with("(C:") || !text.ends_with(")")) return std::nullopt;
  const std::string_view name = text.substr(3, text.size() - 4);
  if (name.empty()) return std::nullopt;
  for (std::size_t i = 0; i < name.size();) {
    const auto cp = kit::utf8::next_code_point(name, i);
    if (!cp) return std::nullopt;
    const char32_t c = cp->value;
    if (!(c == '-' || c == '_' || kit::uprops::is_alphabetic(c) || kit::uprops::is_numeric(c))) return std::nullopt;
    i += cp->length;
  }
  return std::string(name);
}

void queue_lisp_eval(App& app, std::string text) {
  app.lisp.requests.push_back({lisp::LispJob{lisp::LispJob::Eval{std::move(text)}}});
}

void queue_lisp_load(App& app, std::string path) {
  app.lisp.context = LispRequestContext{path, std::chrono::steady_clock::now()};
  app.lisp.requests.push_back({lisp::LispJob{lisp::LispJob::LoadFile{std::move(path)}}});
}

void answer_lisp_input(App& app, std::optional<std::string> text) {
  app.lisp.requests.push_back({lisp::LispAnswer{std::move(text)}});
}

void cancel_lisp(App& app) {
  if (!app.lisp.worker || !app.lisp.busy) return;
  app.lisp.worker->cancel();
  if (app.command_line.lisp_input_mode) {
    app.command_line.lisp_input_mode = false;
    app.command_line.lisp_input_pending = false;
    app.lisp.worker->answer(std::nullopt);
  }
}

bool exchange_lisp(App& app) {
  while (!app.lisp.requests.empty()) {
    LispRequest request = std::move(app.lisp.requests.front());
    app.lisp.requests.pop_front();
    lisp::LispWorker* worker = worker_of(app);
    if (!worker) continue;  // no worker: the request is dropped
    if (auto* job = std::get_if<lisp::LispJob>(&request.kind)) {
      std::optional<std::string> name;
      if (const auto* eval = std::get_if<lisp::LispJob::Eval>(&job->kind)) name = lisp_command_name(eval->text);
      if (!worker->post(std::move(*job))) continue;
      app.lisp.pending_names.push_back(std::move(name));
      app.lisp.busy = true;
    } else {
      app.command_line.lisp_input_pending = true;
      worker->answer(std::move(std::get<lisp::LispAnswer>(request.kind)));
    }
  }
  if (!app.lisp.worker) return false;
  while (auto event = app.lisp.worker->events().try_recv()) {
    if (const auto* f = std::get_if<lisp::LispEvent::Finished>(&event->kind)) {
      on_finished(app, *f);
    } else if (const auto* in = std::get_if<lisp::LispEvent::Input>(&event->kind)) {
      on_input(app, *in);
    } else if (const auto* u = std::get_if<lisp::LispEvent::UndoRedo>(&event->kind)) {
      if (u->redo) {
        handlers::handle_command_event(app, command_line::CommandEvent(command_line::ev::Redo{}));
      } else {
        handlers::handle_command_event(app, command_line::CommandEvent(command_line::ev::Undo{}));
      }
      app.lisp.worker->answer(std::string());
    }
  }
  return app.lisp.busy;
}

}  // namespace orvo::ui::app
