#include <orvo/platform/shell/run_native.hpp>

#include <orvo/platform/chrome.hpp>
#include <orvo/platform/gpu/gl.hpp>
#include <orvo/platform/gpu/render_target.hpp>
#include <orvo/platform/shell/gl_gpu_services.hpp>
#include <orvo/platform/storage.hpp>
#include <orvo/ui/gui/frame_driver.hpp>

#include <kit/env.hpp>
#include <kit/log.hpp>

#define GLFW_INCLUDE_NONE
#include <GLFW/glfw3.h>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include <chrono>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace orvo::platform::shell {
namespace {

constexpr std::string_view kLogTarget = "orvo::platform::shell::run_native";

using ui::gui::Event;
using ui::gui::Key;
using ui::gui::Mods;
using platform::HitZone;

std::string& last_glfw_error() {
  static std::string text;  // written by GLFW's error callback on the main thread only
  return text;
}

void on_glfw_error(int code, const char* description) {
  last_glfw_error() = description != nullptr ? description : "GLFW error " + std::to_string(code);
}

Key translate_key(int k) {
  if (k >= GLFW_KEY_A && k <= GLFW_KEY_Z) return Key(int(Key::A) + (k - GLFW_KEY_A));
  if (k >= GLFW_KEY_0 && k <= GLFW_KEY_9) return Key(int(Key::Num0) + (k - GLFW_KEY_0));
  if (k >= GLFW_KEY_F1 && k <= GLFW_KEY_F12) return Key(int(Key::F1) + (k - GLFW_KEY_F1));
  switch (k) {
    case GLFW_KEY_TAB: return Key::Tab;
    case GLFW_KEY_LEFT: return Key::Left;
    case GLFW_KEY_RIGHT: return Key::Right;
    case GLFW_KEY_UP: return Key::Up;
    case GLFW_KEY_DOWN: return Key::Down;
    case GLFW_KEY_PAGE_UP: return Key::PageUp;
    case GLFW_KEY_PAGE_DOWN: return Key::PageDown;
    case GLFW_KEY_HOME: return Key::Home;
    case GLFW_KEY_END: return Key::End;
    case GLFW_KEY_INSERT: return Key::Insert;
    case GLFW_KEY_DELETE: return Key::Delete;
    case GLFW_KEY_BACKSPACE: return Key::Backspace;
    case GLFW_KEY_SPACE: return Key::Space;
    case GLFW_KEY_ENTER: return Key::Enter;
    case GLFW_KEY_KP_ENTER: return Key::KeypadEnter;
    case GLFW_KEY_ESCAPE: return Key::Escape;
    default: return Key::None;
  }
}

Mods translate_mods(int m) {
  Mods out = Mods::None;
  if (m & GLFW_MOD_CONTROL) out = out | Mods::Ctrl;
  if (m & GLFW_MOD_SHIFT) out = out | Mods::Shift;
  if (m & GLFW_MOD_ALT) out = out | Mods::Alt;
  if (m & GLFW_MOD_SUPER) out = out | Mods::Super;
  return out;
}

// A move or resize of the window started on its own chrome.
struct ChromeDrag {
  HitZone zone = HitZone::Gui;
  double start_x = 0, start_y = 0;  // cursor in screen coordinates at the press
  int win_x = 0, win_y = 0, win_w = 0, win_h = 0;
};

// What the GLFW callbacks fill between frames.
struct InputQueue {
  std::vector<Event> events;
  float ppp = 1.0f;  // points -> physical pixels for the cursor
  float cursor_scale = 1.0f;  // window coordinates -> framebuffer pixels
  Mods mods = Mods::None;
  std::optional<ChromeDrag> drag;
  double last_caption_click = -1.0;
};

InputQueue& queue_of(GLFWwindow* w) { return *static_cast<InputQueue*>(glfwGetWindowUserPointer(w)); }

kit::Vec2f cursor_points(GLFWwindow* w, double x, double y) {
  const InputQueue& q = queue_of(w);
  return {static_cast<float>(x) * q.cursor_scale / q.ppp, static_cast<float>(y) * q.cursor_scale / q.ppp};
}

// A left press on the caption or the resize border starts a move or resize instead of reaching
// the GUI; a double click on the caption toggles maximised.
bool start_chrome_drag(GLFWwindow* w, InputQueue& q, double x, double y) {
  int win_w = 0, win_h = 0, fb_w = 0, fb_h = 0;
  glfwGetWindowSize(w, &win_w, &win_h);
  glfwGetFramebufferSize(w, &fb_w, &fb_h);
  const bool maximized = glfwGetWindowAttrib(w, GLFW_MAXIMIZED) == GLFW_TRUE;
  const HitZone zone = platform::chrome_hit(platform::published_chrome(), static_cast<std::int32_t>(x * q.cursor_scale),
                                            static_cast<std::int32_t>(y * q.cursor_scale), fb_w, fb_h, maximized);
  if (zone == HitZone::Gui) return false;
  if (zone == HitZone::Caption) {
    const double now = glfwGetTime();
    if (q.last_caption_click >= 0 && now - q.last_caption_click < 0.4) {
      q.last_caption_click = -1.0;
      if (maximized) {
        glfwRestoreWindow(w);
      } else {
        glfwMaximizeWindow(w);
      }
      return true;
    }
    q.last_caption_click = now;
    if (maximized) return true;
  }
  ChromeDrag d;
  d.zone = zone;
  glfwGetWindowPos(w, &d.win_x, &d.win_y);
  d.win_w = win_w;
  d.win_h = win_h;
  d.start_x = d.win_x + x;
  d.start_y = d.win_y + y;
  q.drag = d;
  return true;
}

void continue_chrome_drag(GLFWwindow* w, const ChromeDrag& d, double x, double y) {
  int wx = 0, wy = 0;
  glfwGetWindowPos(w, &wx, &wy);
  const int dx = static_cast<int>(wx + x - d.start_x);
  const int dy = static_cast<int>(wy + y - d.start_y);
  int left = d.win_x, top = d.win_y, width = d.win_w, height = d.win_h;
  switch (d.zone) {
    case HitZone::Caption: left += dx, top += dy; break;
    case HitZone::Left: left += dx, width -= dx; break;
    case HitZone::Right: width += dx; break;
    case HitZone::Top: top += dy, height -= dy; break;
    case HitZone::Bottom: height += dy; break;
    case HitZone::TopLeft: left += dx, width -= dx, top += dy, height -= dy; break;
    case HitZone::TopRight: width += dx, top += dy, height -= dy; break;
    case HitZone::BottomLeft: left += dx, width -= dx, height += dy; break;
    case HitZone::BottomRight: width += dx, height += dy; break;
    case HitZone::Gui: return;
  }
  if (d.zone != HitZone::Caption) glfwSetWindowSize(w, std::max(width, 1), std::max(height, 1));
  glfwSetWindowPos(w, left, top);
}

void install_callbacks(GLFWwindow* window) {
  glfwSetKeyCallback(window, [](GLFWwindow* w, int key, int, int action, int mods) {
    InputQueue& q = queue_of(w);
    q.mods = translate_mods(mods);
    const Key k = translate_key(key);
    if (k == Key::None || action == GLFW_REPEAT) {
      if (k != Key::None && action == GLFW_REPEAT) {
        Event e;
        e.kind = Event::Kind::Key;
        e.key = k;
        e.pressed = true;
        e.mods = q.mods;
        q.events.push_back(std::move(e));
      }
      return;
    }
    Event e;
    e.kind = Event::Kind::Key;
    e.key = k;
    e.pressed = action == GLFW_PRESS;
    e.mods = q.mods;
    q.events.push_back(std::move(e));
  });
  glfwSetCharCallback(window, [](GLFWwindow* w, unsigned int c) {
    Event e;
    e.kind = Event::Kind::Text;
    e.ch = static_cast<char32_t>(c);
    queue_of(w).events.push_back(std::move(e));
  });
  glfwSetCursorPosCallback(window, [](GLFWwindow* w, double x, double y) {
    InputQueue& q = queue_of(w);
    if (q.drag) {
      continue_chrome_drag(w, *q.drag, x, y);
      return;
    }
    Event e;
    e.kind = Event::Kind::PointerMoved;
    e.pos = cursor_points(w, x, y);
    queue_of(w).events.push_back(std::move(e));
  });
  glfwSetMouseButtonCallback(window, [](GLFWwindow* w, int button, int action, int mods) {
    if (button > 2) return;
    double x = 0, y = 0;
    glfwGetCursorPos(w, &x, &y);
    InputQueue& q = queue_of(w);
    if (button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_RELEASE && q.drag) {
      q.drag.reset();
      return;
    }
    if (button == GLFW_MOUSE_BUTTON_LEFT && action == GLFW_PRESS && start_chrome_drag(w, q, x, y)) return;
    Event e;
    e.kind = Event::Kind::PointerButton;
    e.button = button == GLFW_MOUSE_BUTTON_LEFT ? ui::gui::Button::Left
               : button == GLFW_MOUSE_BUTTON_RIGHT ? ui::gui::Button::Right
                                                   : ui::gui::Button::Middle;
    e.pressed = action == GLFW_PRESS;
    e.mods = translate_mods(mods);
    e.pos = cursor_points(w, x, y);
    queue_of(w).events.push_back(std::move(e));
  });
  glfwSetScrollCallback(window, [](GLFWwindow* w, double dx, double dy) {
    Event e;
    e.kind = Event::Kind::Wheel;
    e.wheel = {static_cast<float>(dx), static_cast<float>(dy)};
    queue_of(w).events.push_back(std::move(e));
  });
  glfwSetWindowFocusCallback(window, [](GLFWwindow* w, int focused) {
    Event e;
    e.kind = Event::Kind::Focus;
    e.pressed = focused != 0;
    queue_of(w).events.push_back(std::move(e));
  });
  glfwSetDropCallback(window, [](GLFWwindow* w, int count, const char** paths) {
    Event e;
    e.kind = Event::Kind::Drop;
    for (int i = 0; i < count; ++i) e.paths.emplace_back(paths[i]);
    queue_of(w).events.push_back(std::move(e));
  });
  // A window-manager close is only a request: the application decides in its next frame.
  glfwSetWindowCloseCallback(window, [](GLFWwindow* w) {
    glfwSetWindowShouldClose(w, GLFW_FALSE);
    Event e;
    e.kind = Event::Kind::CloseRequested;
    queue_of(w).events.push_back(std::move(e));
  });
}

// Scripted runs have no user to make frames, so the loop never waits while one is switched on.
bool scripted_run() {
  for (const char* name : {"ORVO_SHOTPATH", "ORVO_LISP_EVAL", "ORVO_OFFSCREEN_OUT", "ORVO_RENDER_OUT",
                           "ORVO_QUIT_ON_START"}) {
    if (kit::env::get(name)) return true;
  }
  return false;
}

// GL's debug messages into the log (ORVO_GL_DEBUG = "1" and the driver offers KHR_debug).
void install_gl_debug_output() {
  GLint count = 0;
  glGetIntegerv(GL_NUM_EXTENSIONS, &count);
  bool khr_debug = false;
  for (GLint i = 0; i < count; ++i) {
    const auto* name = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
    if (name != nullptr && std::string_view(name) == "GL_KHR_debug") khr_debug = true;
  }
  if (!khr_debug) {
    KIT_LOG_WARN("orvo::platform::gpu", "ORVO_GL_DEBUG: the driver offers no GL_KHR_debug");
    return;
  }
  glEnable(GL_DEBUG_OUTPUT);
  glDebugMessageCallback(
      [](GLenum, GLenum type, GLuint id, GLenum severity, GLsizei length, const GLchar* message, const void*) {
        const std::string_view text(message, length > 0 ? static_cast<std::size_t>(length) : std::strlen(message));
        if (severity == GL_DEBUG_SEVERITY_HIGH || type == GL_DEBUG_TYPE_ERROR) {
          KIT_LOG_WARN("orvo::platform::gpu", "GL {}: {}", id, text);
        } else {
          KIT_LOG_DEBUG("orvo::platform::gpu", "GL {}: {}", id, text);
        }
      },
      nullptr);
}

struct GlfwSession {
  GlfwSession() = default;
  ~GlfwSession() {
    if (window != nullptr) glfwDestroyWindow(window);
    glfwTerminate();
  }
  GlfwSession(const GlfwSession&) = delete;
  GlfwSession& operator=(const GlfwSession&) = delete;
  GLFWwindow* window = nullptr;
};

}  // namespace

kit::Result<void, std::string> run_native(std::string_view app_name, ui::gui::WindowOptions options,
                                          ui::gui::Creator creator) {
  glfwSetErrorCallback(on_glfw_error);
  if (glfwInit() != GLFW_TRUE) {
    return tl::make_unexpected(last_glfw_error().empty() ? std::string("GLFW could not be initialised")
                                                         : last_glfw_error());
  }
  GlfwSession session;
  glfwWindowHint(GLFW_CONTEXT_VERSION_MAJOR, 3);
  glfwWindowHint(GLFW_CONTEXT_VERSION_MINOR, 3);
  glfwWindowHint(GLFW_OPENGL_PROFILE, GLFW_OPENGL_CORE_PROFILE);
  glfwWindowHint(GLFW_OPENGL_FORWARD_COMPAT, GLFW_TRUE);
  glfwWindowHint(GLFW_OPENGL_DEBUG_CONTEXT, kit::env::is_exactly("ORVO_GL_DEBUG", "1") ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_SCALE_TO_MONITOR, GLFW_TRUE);
  glfwWindowHint(GLFW_DECORATED, options.decorations ? GLFW_TRUE : GLFW_FALSE);
  glfwWindowHint(GLFW_TRANSPARENT_FRAMEBUFFER, options.transparent ? GLFW_TRUE : GLFW_FALSE);
  // Samples live in our own frame target; the window's framebuffer only receives the resolve.
  glfwWindowHint(GLFW_SAMPLES, 0);
  glfwWindowHint(GLFW_DEPTH_BITS, 0);
  glfwWindowHint(GLFW_STENCIL_BITS, 0);
  const std::string app_id = options.app_id.empty() ? std::string(app_name) : options.app_id;
  glfwWindowHintString(GLFW_X11_CLASS_NAME, app_id.c_str());
  glfwWindowHintString(GLFW_X11_INSTANCE_NAME, app_id.c_str());
  session.window = glfwCreateWindow(static_cast<int>(options.inner_size.x), static_cast<int>(options.inner_size.y),
                                    options.title.c_str(), nullptr, nullptr);
  if (session.window == nullptr) {
    return tl::make_unexpected("no OpenGL 3.3 core context: " + last_glfw_error());
  }
  GLFWwindow* window = session.window;
  glfwMakeContextCurrent(window);
  glfwSwapInterval(options.vsync ? 1 : 0);
  if (kit::env::is_exactly("ORVO_GL_DEBUG", "1")) install_gl_debug_output();
  glfwSetWindowSizeLimits(window, static_cast<int>(options.min_inner_size.x),
                          static_cast<int>(options.min_inner_size.y), GLFW_DONT_CARE, GLFW_DONT_CARE);
  if (!options.icon.empty()) {
    GLFWimage icon{static_cast<int>(options.icon.width), static_cast<int>(options.icon.height),
                   options.icon.pixels.data()};
    glfwSetWindowIcon(window, 1, &icon);
  }
  InputQueue queue;
  glfwSetWindowUserPointer(window, &queue);
  install_callbacks(window);

  KvStorage storage = KvStorage::open(KvStorage::default_path());
  GlGpuServices gpu;
  ui::gui::FrameDriver driver(&storage, &gpu);
  // Text edits copy and paste through the desktop clipboard.
  ImGuiIO& io = ImGui::GetIO();
  io.ClipboardUserData = window;
  io.SetClipboardTextFn = [](void* user, const char* text) { glfwSetClipboardString(static_cast<GLFWwindow*>(user), text); };
  io.GetClipboardTextFn = [](void* user) { return glfwGetClipboardString(static_cast<GLFWwindow*>(user)); };
  io.BackendFlags |= ImGuiBackendFlags_HasMouseCursors;
  const std::array<GLFWcursor*, 4> cursors{glfwCreateStandardCursor(GLFW_ARROW_CURSOR), glfwCreateStandardCursor(GLFW_IBEAM_CURSOR),
                                           glfwCreateStandardCursor(GLFW_HRESIZE_CURSOR),
                                           glfwCreateStandardCursor(GLFW_VRESIZE_CURSOR)};
  if (!ImGui_ImplOpenGL3_Init("#version 330 core")) {
    return tl::make_unexpected(std::string("the GUI renderer could not be set up"));
  }
  const auto clock_start = std::chrono::steady_clock::now();
  const auto now = [&] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - clock_start).count();
  };
  driver.create_app(creator, now());

  gpu::RenderTarget frame_target;
  const int samples = options.msaa_samples;
  std::shared_ptr<const ui::gui::RgbaImage> pending_screenshot;
  int busy_frames = 2;  // ImGui settles hover and activation one frame late
  bool repaint = true;
  std::optional<double> repaint_at;
  std::string current_title = options.title;
  const bool scripted = scripted_run();
  bool running = true;
  while (running) {
    if (!scripted && !repaint && busy_frames <= 0) {
      double timeout = 1.0;
      if (repaint_at) timeout = std::clamp(*repaint_at - now(), 0.0, 1.0);
      if (driver.hooks() != nullptr) {
        const double until_save = driver.last_save_time() + driver.hooks()->auto_save_interval_s() - now();
        timeout = std::clamp(until_save, 0.0, timeout);
      }
      glfwWaitEventsTimeout(timeout);
    } else {
      glfwPollEvents();
    }

    int fb_w = 0, fb_h = 0, win_w = 0, win_h = 0;
    glfwGetFramebufferSize(window, &fb_w, &fb_h);
    glfwGetWindowSize(window, &win_w, &win_h);
    float scale_x = 1.0f, scale_y = 1.0f;
    glfwGetWindowContentScale(window, &scale_x, &scale_y);
    queue.cursor_scale = win_w > 0 ? static_cast<float>(fb_w) / static_cast<float>(win_w) : 1.0f;

    ui::gui::FrameInput input;
    input.events = std::move(queue.events);
    queue.events.clear();
    busy_frames = input.events.empty() ? busy_frames - 1 : 2;
    if (pending_screenshot) {
      Event e;
      e.kind = Event::Kind::Screenshot;
      e.image = std::move(pending_screenshot);
      input.events.push_back(std::move(e));
      pending_screenshot.reset();
    }
    input.framebuffer_px = {static_cast<float>(std::max(fb_w, 1)), static_cast<float>(std::max(fb_h, 1))};
    input.content_scale = scale_x;
    input.now = now();
    input.maximized = glfwGetWindowAttrib(window, GLFW_MAXIMIZED) == GLFW_TRUE;

    // A new monitor scale or interface zoom: fonts baked again and the atlas uploaded again.
    if (driver.rebuild_fonts_if_needed(std::max(0.25f, scale_x * driver.context().zoom_factor))) {
      ImGui_ImplOpenGL3_DestroyFontsTexture();
      ImGui_ImplOpenGL3_CreateFontsTexture();
    }
    ImGui_ImplOpenGL3_NewFrame();
    ui::gui::FrameOutcome outcome = driver.frame(std::move(input));
    queue.ppp = driver.context().pixels_per_point;

    // Render into the frame target, resolve, read back a requested screenshot, show it.
    if (fb_w > 0 && fb_h > 0) {
      if (auto made = frame_target.ensure(std::uint32_t(fb_w), std::uint32_t(fb_h), samples, "orvo_frame_target");
          !made) {
        KIT_LOG_WARN(kLogTarget, "frame target: {}", made.error());
      } else {
        frame_target.bind();
        std::array<float, 4> clear{0, 0, 0, 1};
        if (driver.hooks() != nullptr) clear = driver.hooks()->clear_color();
        frame_target.clear(clear.data());
        driver.context().paint_callbacks.prepare_all();
        ImGui_ImplOpenGL3_RenderDrawData(driver.draw_data());
        frame_target.resolve();
        if (outcome.screenshot_requested) {
          auto image = std::make_shared<ui::gui::RgbaImage>();
          image->width = frame_target.width();
          image->height = frame_target.height();
          image->pixels = frame_target.read_rgba();
          pending_screenshot = std::move(image);
        }
        frame_target.blit_to(0, std::uint32_t(fb_w), std::uint32_t(fb_h));
      }
    }
    glfwSwapBuffers(window);

    // The pointer shape the GUI asked for (GLFW 3.3 has no diagonal or not-allowed shapes).
    GLFWcursor* shape = cursors[0];
    switch (ImGui::GetMouseCursor()) {
      case ImGuiMouseCursor_TextInput: shape = cursors[1]; break;
      case ImGuiMouseCursor_ResizeEW: shape = cursors[2]; break;
      case ImGuiMouseCursor_ResizeNS: shape = cursors[3]; break;
      default: break;
    }
    glfwSetCursor(window, shape);

    repaint = outcome.repaint || pending_screenshot != nullptr;
    repaint_at = outcome.repaint_at;
    for (const ui::gui::ViewportCommand& c : outcome.commands) {
      switch (c.kind) {
        case ui::gui::ViewportCommand::Kind::Title:
          if (c.text != current_title) {
            current_title = c.text;
            glfwSetWindowTitle(window, current_title.c_str());
          }
          break;
        case ui::gui::ViewportCommand::Kind::OuterPosition:
          glfwSetWindowPos(window, static_cast<int>(c.pos.x), static_cast<int>(c.pos.y));
          break;
        case ui::gui::ViewportCommand::Kind::Maximized:
          if (c.flag) {
            glfwMaximizeWindow(window);
          } else {
            glfwRestoreWindow(window);
          }
          break;
        case ui::gui::ViewportCommand::Kind::Close:
          running = false;
          break;
        case ui::gui::ViewportCommand::Kind::CancelClose:
          glfwSetWindowShouldClose(window, GLFW_FALSE);
          break;
        case ui::gui::ViewportCommand::Kind::Minimized:
          glfwIconifyWindow(window);
          break;
        case ui::gui::ViewportCommand::Kind::Screenshot:
          break;
      }
    }
  }
  driver.shutdown();
  ImGui_ImplOpenGL3_Shutdown();
  for (GLFWcursor* c : cursors) {
    if (c != nullptr) glfwDestroyCursor(c);
  }
  return {};
}

}  // namespace orvo::platform::shell
