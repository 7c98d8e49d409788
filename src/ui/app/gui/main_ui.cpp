#include <orvo/ui/app/gui/app_update.hpp>

#include <orvo/ui/app/gui/floating_command_bar.hpp>

#include <orvo/platform/chrome.hpp>
#include <orvo/ui/app/status_strip.hpp>
#include <orvo/ui/theme/gui_visuals.hpp>
#include <orvo/ui/gui/dock.hpp>
#include <orvo/ui/gui/imgui_painter.hpp>
#include <orvo/ui/settings/options_settings.hpp>
#include <orvo/ui/viewport/viewport.hpp>

#include <kit/num_text.hpp>

#include <imgui.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <cmath>

namespace orvo::ui::app {
namespace {

constexpr ImGuiWindowFlags kPanelFlags = ImGuiWindowFlags_NoTitleBar | ImGuiWindowFlags_NoMove |
                                         ImGuiWindowFlags_NoResize | ImGuiWindowFlags_NoSavedSettings |
                                         ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoCollapse;
constexpr float kStatusHeight = 24.0f;
constexpr float kTitleHeight = 30.0f;
constexpr float kBottomPanelHeight = 150.0f;

ImVec4 to_vec4(theme::Rgba8 c) { return ImVec4(c.r / 255.0f, c.g / 255.0f, c.b / 255.0f, c.a / 255.0f); }

// ImGui blends straight alpha: a premultiplied fill is divided back by its alpha.
ImVec4 premultiplied_to_vec4(theme::ThemeColor c) {
  if (c.a == 0) return ImVec4(0, 0, 0, 0);
  const float a = c.a / 255.0f;
  return ImVec4(std::min(1.0f, c.r / 255.0f / a), std::min(1.0f, c.g / 255.0f / a), std::min(1.0f, c.b / 255.0f / a), a);
}

// A title-bar button: a hover fill and a glyph painted by `glyph`; true when clicked.
template <class Glyph>
bool title_button(const char* id, ImVec2 pos, ImVec2 size, unsigned hover, std::vector<platform::PointRect>& controls,
                  Glyph glyph) {
  ImGui::SetCursorScreenPos(pos);
  const bool clicked = ImGui::InvisibleButton(id, size);
  const ImVec2 a = ImGui::GetItemRectMin(), b = ImGui::GetItemRectMax();
  if (ImGui::IsItemHovered()) ImGui::GetWindowDrawList()->AddRectFilled(a, b, hover);
  glyph(ImGui::GetWindowDrawList(), ImVec2((a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f));
  controls.push_back({{a.x, a.y}, {b.x, b.y}});
  return clicked;
}

void title_bar(App& app, gui::Context& ctx, gui::Frame& frame, float width) {
  const bool dark = app.theme_tone == theme::Tone::Dark;
  const theme::ThemePalette pal = theme::theme_palette(app.theme_choice, dark);
  const unsigned text = dark ? IM_COL32(210, 210, 210, 255) : IM_COL32(40, 40, 40, 255);
  const unsigned hover = dark ? IM_COL32(70, 70, 70, 255) : IM_COL32(205, 205, 205, 255);
  std::vector<platform::PointRect> controls;
  ImGui::SetNextWindowPos(ImVec2(0, 0));
  ImGui::SetNextWindowSize(ImVec2(width, kTitleHeight));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(0, 0));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_WindowBorderSize, 0.0f);
  ImGui::PushStyleColor(ImGuiCol_WindowBg, to_vec4(pal.background));
  if (ImGui::Begin("##title_bar", nullptr, kPanelFlags | ImGuiWindowFlags_NoScrollbar)) {
    ImDrawList* list = ImGui::GetWindowDrawList();
    // The application mark: the accent square with a white diagonal.
    list->AddRectFilled(ImVec2(8, 7), ImVec2(24, 23), gui::to_imgui_color(pal.accent), 3.0f);
    list->AddLine(ImVec2(11, 20), ImVec2(21, 10), IM_COL32(255, 255, 255, 255), 2.0f);
    const std::string title = title_text(app);
    const ImVec2 ts = ImGui::CalcTextSize(title.c_str());
    list->AddText(ImVec2(std::max(32.0f, (width - ts.x) * 0.5f), (kTitleHeight - ts.y) * 0.5f), text, title.c_str());
    const ImVec2 button(46, kTitleHeight);
    const float x0 = width - 3 * button.x;
    if (title_button("##minimize", ImVec2(x0, 0), button, hover, controls, [&](ImDrawList* l, ImVec2 c) {
          l->AddLine(ImVec2(c.x - 5, c.y), ImVec2(c.x + 5, c.y), text, 1.0f);
        })) {
      frame.send({gui::ViewportCommand::Kind::Minimized, {}, {}, true});
    }
    if (title_button("##maximize", ImVec2(x0 + button.x, 0), button, hover, controls, [&](ImDrawList* l, ImVec2 c) {
          l->AddRect(ImVec2(c.x - 5, c.y - 5), ImVec2(c.x + 5, c.y + 5), text, 0.0f, 0, 1.0f);
        })) {
      frame.send({gui::ViewportCommand::Kind::Maximized, {}, {}, !ctx.window_maximized});
    }
    if (title_button("##close", ImVec2(x0 + 2 * button.x, 0), button, IM_COL32(196, 43, 28, 255), controls,
                     [&](ImDrawList* l, ImVec2 c) {
                       l->AddLine(ImVec2(c.x - 5, c.y - 5), ImVec2(c.x + 5, c.y + 5), text, 1.0f);
                       l->AddLine(ImVec2(c.x - 5, c.y + 5), ImVec2(c.x + 5, c.y - 5), text, 1.0f);
                     })) {
      app.close_button_pressed = true;
    }
  }
  ImGui::End();
  ImGui::PopStyleColor();
  ImGui::PopStyleVar(3);
  const platform::ChromeHitTest record = platform::make_chrome_hit_test(kTitleHeight, controls, ctx.pixels_per_point);
  platform::maybe_print_chrome_debug(record);
  platform::publish_chrome(record);
}

// The strip: layout tabs on the left (a click switches, "+" adds one), the cursor on the right.
void status_strip(App& app, viewport::RectF area) {
  ImGui::SetNextWindowPos(ImVec2(area.min.x, area.min.y));
  ImGui::SetNextWindowSize(ImVec2(area.max.x - area.min.x, area.max.y - area.min.y));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(4, 2));
  ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
  ImGui::PushStyleVar(ImGuiStyleVar_FramePadding, ImVec2(8, 1));
  StatusStripRequests requests;
  if (ImGui::Begin("##status_strip", nullptr, kPanelFlags | ImGuiWindowFlags_NoScrollbar)) {
    std::vector<std::string> names;
    std::size_t current = 0;
    {
      const auto docs = app.documents->read();
      if (const core::document::Document* doc = docs->active_document()) {
        for (const auto& l : doc->layouts) names.push_back(l.name);
        current = doc->current_layout;
      }
    }
    for (std::size_t i = 0; i < names.size(); ++i) {
      ImGui::PushID(static_cast<int>(i));
      const bool selected = i == current;
      if (selected) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
      if (ImGui::Button(names[i].c_str()) && !selected) requests.switch_layout = i;
      if (selected) ImGui::PopStyleColor();
      ImGui::PopID();
      ImGui::SameLine(0.0f, 2.0f);
    }
    if (!names.empty() && ImGui::Button("+")) requests.new_layout = true;
    // What the running modify command wants picked, in the accent colour.
    if (const auto prompt = pick_prompt(app)) {
      ImGui::SameLine(0.0f, 16.0f);
      ImGui::AlignTextToFramePadding();
      const theme::ThemePalette pal = theme::theme_palette(app.theme_choice, app.theme_tone == theme::Tone::Dark);
      ImGui::TextColored(to_vec4(pal.accent), "%s", prompt->c_str());
      ImGui::SameLine(0.0f, 2.0f);
    }
    const kit::Vec3 p = app.status_cursor;
    const std::string text = kit::fixed(p.x, 4) + ", " + kit::fixed(p.y, 4) + ", " + kit::fixed(p.z, 4);
    const float tw = ImGui::CalcTextSize(text.c_str()).x;
    // Drafting switches: lit while on; a click asks the strip to switch it.
    struct Switch {
      const char* label;
      std::uint8_t id;
      bool on;
    };
    const Switch switches[] = {{"SNAP", 0, app.snap_on},     {"GRID", 1, app.grid_on},   {"ORTHO", 2, app.ortho_on},
                               {"POLAR", 4, app.polar_on},   {"OSNAP", 3, app.osnap_on}, {"OTRACK", 5, app.otrack_on},
                               {"DYN", 7, app.dynamic_input_on}, {"LWT", 8, app.lineweight_display}};
    float switches_w = 0.0f;
    for (const Switch& sw : switches) switches_w += ImGui::CalcTextSize(sw.label).x + 16.0f + 2.0f;
    ImGui::SameLine(std::max(ImGui::GetCursorPosX() + 12.0f, ImGui::GetWindowWidth() - tw - switches_w - 28.0f));
    for (const Switch& sw : switches) {
      if (sw.on) ImGui::PushStyleColor(ImGuiCol_Button, ImGui::GetStyleColorVec4(ImGuiCol_ButtonActive));
      if (ImGui::SmallButton(sw.label)) {
        requests.toggle_id = sw.id;
        requests.toggle_value = sw.on ? 0 : 1;
      }
      if (sw.on) ImGui::PopStyleColor();
      ImGui::SameLine(0.0f, 2.0f);
    }
    ImGui::SameLine(std::max(ImGui::GetCursorPosX() + 12.0f, ImGui::GetWindowWidth() - tw - 12.0f));
    ImGui::AlignTextToFramePadding();
    ImGui::TextUnformatted(text.c_str());
  }
  ImGui::End();
  ImGui::PopStyleVar(3);
  apply_strip_requests(app, std::move(requests));
}

}  // namespace

std::string title_text(const App& app) {
  std::optional<std::string> document;
  {
    const auto docs = app.documents->read();
    if (const core::document::Document* doc = docs->active_document()) {
      document = doc->name;
      if (settings::OptionsSettings::current().full_path_in_title && doc->file_path) document = *doc->file_path;
    }
  }
  std::string title = "Talvern - Alpha";
  if (document) title += " — " + *document;
  if (app.block_editor_block) title += " — Block Editor: " + *app.block_editor_block;
  return title;
}

void apply_gui_style(theme::ThemeChoice choice, theme::Tone tone) {
  const theme::GuiVisuals v = theme::gui_visuals(choice, tone);
  if (v.dark) {
    ImGui::StyleColorsDark();
  } else {
    ImGui::StyleColorsLight();
  }
  ImGuiStyle& style = ImGui::GetStyle();
  style.ItemSpacing = ImVec2(6, 4);
  style.FramePadding = ImVec2(8, 4);
  style.WindowPadding = ImVec2(8, 8);
  style.IndentSpacing = 18;
  style.WindowRounding = 4;
  style.FrameRounding = 2;
  style.WindowBorderSize = 1;
  style.FrameBorderSize = 1;
  ImVec4* c = style.Colors;
  const ImVec4 hover = premultiplied_to_vec4(v.accent_hover_fill);
  const ImVec4 accent = to_vec4(v.accent);
  c[ImGuiCol_Text] = to_vec4(v.text);
  c[ImGuiCol_TextDisabled] = to_vec4(v.text_weak);
  c[ImGuiCol_WindowBg] = c[ImGuiCol_ChildBg] = c[ImGuiCol_PopupBg] = c[ImGuiCol_MenuBarBg] = to_vec4(v.panel);
  c[ImGuiCol_Border] = to_vec4(v.border);
  c[ImGuiCol_FrameBg] = c[ImGuiCol_ScrollbarBg] = to_vec4(v.extreme_background);
  c[ImGuiCol_TableRowBgAlt] = to_vec4(v.faint_background);
  c[ImGuiCol_Button] = c[ImGuiCol_Header] = c[ImGuiCol_Tab] = to_vec4(v.widget);
  c[ImGuiCol_ButtonHovered] = c[ImGuiCol_HeaderHovered] = c[ImGuiCol_TabHovered] = c[ImGuiCol_FrameBgHovered] = hover;
  c[ImGuiCol_ButtonActive] = c[ImGuiCol_HeaderActive] = c[ImGuiCol_TabActive] = c[ImGuiCol_FrameBgActive] = accent;
  c[ImGuiCol_CheckMark] = accent;
  c[ImGuiCol_TextSelectedBg] = premultiplied_to_vec4(v.accent_selection_fill);
}

bool has_dxf_extension(const std::filesystem::path& p) {
  // The text after the last dot of the name; ".dxf" alone and ".." have none.
  const std::string name = p.filename().string();
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || name == "..") return false;
  std::string ext = name.substr(dot + 1);
  for (char& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return ext == "dxf";
}

void open_dropped_drawings(App& app, gui::Context& ctx) {
  for (const std::filesystem::path& p : ctx.input.dropped_files()) {
    if (has_dxf_extension(p)) app.loads.open_in_background(p);
  }
}

void render_main_ui(App& app, gui::Context& ctx, gui::Frame& frame) {
  const ImGuiIO& io = ImGui::GetIO();
  const float w = io.DisplaySize.x;
  const float h = io.DisplaySize.y;
  open_dropped_drawings(app, ctx);
  title_bar(app, ctx, frame, w);
  // The bottom panel is resizable (80 to 500 points); its height travels in the GUI memory.
  // While the command line floats the bottom panel keeps a fixed 28 points.
  const bool floating = app.show_command_line && app.panel.floating;
  const float bottom = floating ? 28.0f : std::clamp(ctx.dock.get("bottom", kBottomPanelHeight), 80.0f, 500.0f);
  const float cmd_height = app.show_command_line ? bottom - kStatusHeight : 0.0f;
  const viewport::RectF status{{0, h - kStatusHeight}, {w, h}};
  const viewport::RectF cmd{{0, h - kStatusHeight - cmd_height}, {w, h - kStatusHeight}};
  // The ribbon under the title bar, then the Properties palette on the right; the drawing area
  // takes what remains.
  float top = kTitleHeight;
  if (app.ui_mode == 0) {
    const float ribbon_h = ribbon_height(app.ribbon);
    ribbon_step(app, {{0, top}, {w, top + ribbon_h}});
    top += ribbon_h;
  }
  const float bottom_edge = std::max(top + 1.0f, h - kStatusHeight - cmd_height);
  float right = w;
  if (app.panels.properties) right -= properties_palette_step(app, ctx, {{0, top}, {w, bottom_edge}});
  const viewport::RectF area{{0, top}, {std::max(1.0f, right), bottom_edge}};
  handle_drawing_area(app, ctx, frame, area);
  if (floating) {
    floating_command_bar(app, ctx, frame, {area.min.x, area.min.y}, {area.max.x, area.max.y});
  } else if (app.show_command_line) {
    ImGui::SetNextWindowPos(ImVec2(cmd.min.x, cmd.min.y));
    ImGui::SetNextWindowSize(ImVec2(cmd.max.x - cmd.min.x, cmd.max.y - cmd.min.y));
    ImGui::PushStyleVar(ImGuiStyleVar_WindowRounding, 0.0f);
    ImGui::PushStyleVar(ImGuiStyleVar_WindowPadding, ImVec2(6, 4));
    if (ImGui::Begin("##command_line_dock", nullptr,
                     kPanelFlags | ImGuiWindowFlags_NoScrollbar | ImGuiWindowFlags_NoScrollWithMouse)) {
      const float resized = gui::bottom_panel_splitter("##bottom_splitter", cmd, bottom, 80.0f, 500.0f);
      if (resized != bottom) ctx.dock.set("bottom", resized);
      ImGui::SetCursorScreenPos(ImVec2(cmd.min.x + 6.0f, cmd.min.y + 5.0f));
      const ImVec2 min = ImGui::GetCursorScreenPos();
      const ImVec2 avail(cmd.max.x - cmd.min.x - 12.0f, cmd.max.y - cmd.min.y - 9.0f);
      command_line_panel(app, ctx, frame, {min.x, min.y}, {min.x + avail.x, min.y + avail.y});
    }
    ImGui::End();
    ImGui::PopStyleVar(2);
  }
  status_strip(app, status);
}

}  // namespace orvo::ui::app
