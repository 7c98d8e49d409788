// Prompt machines answered on the command-line state: TEXT, MTEXT, UCS, ZOOM, RENAME, the OFFSET
// distance prompt, TABLE placement and TOLERANCE.

#include <orvo/ui/command_line/command_line_state.hpp>

#include <orvo/ui/command_line/option_words.hpp>
#include <orvo/ui/command_line/typed_values.hpp>

#include <kit/num_text.hpp>
#include <kit/text/utf8.hpp>

#include <array>
#include <cmath>

namespace orvo::ui::command_line {

namespace {

// Answers to TEXT and MTEXT become entity geometry, so only finite numbers are accepted.
std::optional<double> prompt_number(std::string_view answer) { return parse_finite(answer); }

std::string_view rename_kind_name(std::uint8_t kind) {
  switch (kind) {
    case 0: return "Layer";
    case 1: return "Block";
    case 2: return "Text Style";
    case 3: return "Dimension Style";
    case 4: return "Linetype";
    default: return "Unknown";
  }
}

constexpr std::array<std::string_view, 14> kToleranceSymbols{
    "POSITION",         "FLATNESS",    "STRAIGHTNESS", "CIRCULARITY",    "CYLINDRICITY",
    "PERPENDICULARITY", "PARALLELISM", "ANGULARITY",   "PROFILESURFACE", "PROFILELINE",
    "RUNOUT",           "TOTALRUNOUT", "CONCENTRICITY", "SYMMETRY"};

}  // namespace

void CommandLineState::text_prompt_step(std::string_view answer) {
  const std::string_view a = kit::utf8::trim(answer);
  switch (pending.text_prompt_stage) {
    case 1: {
      double height = pending.text_default_height;
      if (!a.empty()) {
        const auto v = prompt_number(a);
        if (!v || !(*v > 0.0)) {
          report_error("Height must be a positive number:");
          return;
        }
        height = *v;
      }
      events.emplace_back(ev::TextHeightSet{height});
      pending.text_prompt_stage = 2;
      push_history("Specify rotation angle of text <0>:", HistoryKind::Message);
      return;
    }
    case 2: {
      double angle = 0.0;
      if (!a.empty()) {
        const auto v = prompt_number(a);
        if (!v) {
          report_error("Invalid angle. Enter degrees:");
          return;
        }
        angle = *v;
      }
      pending.text_prompt_stage = 0;
      events.emplace_back(ev::TextRotationSet{angle});
      return;
    }
    default: return;
  }
}

void CommandLineState::mtext_prompt_step(std::string_view answer) {
  const std::string_view a = kit::utf8::trim(answer);
  auto done = [this] {
    pending.mtext_prompt_stage = 0;
    push_history(kMTextOptionsPrompt, HistoryKind::Message);
  };
  switch (pending.mtext_prompt_stage) {
    case 0: {
      const std::string u = kit::utf8::to_upper(a);
      if (u == "H" || u == "HEIGHT") {
        pending.mtext_prompt_stage = 1;
        push_history("Specify height <" + kit::fixed(std::fmax(pending.mtext_height, 0.0001), 4) + ">:",
                     HistoryKind::Message);
      } else if (u == "W" || u == "WIDTH") {
        pending.mtext_prompt_stage = 2;
        push_history("Specify width:", HistoryKind::Message);
      } else if (u == "R" || u == "ROTATION") {
        pending.mtext_prompt_stage = 3;
        push_history("Specify rotation angle <" + kit::fixed(pending.mtext_rotation, 0) + ">:", HistoryKind::Message);
      } else if (u == "S" || u == "STYLE") {
        pending.mtext_prompt_stage = 4;
        push_history("Enter style name:", HistoryKind::Message);
      } else if (u == "J" || u == "JUSTIFY") {
        pending.mtext_prompt_stage = 5;
        push_history("Enter justification [TL/TC/TR/ML/MC/MR/BL/BC/BR] <TL>:", HistoryKind::Message);
      } else if (u == "L" || u == "LINE" || u == "LINESPACING" || u == "LINE SPACING") {
        pending.mtext_prompt_stage = 6;
        const double spacing = pending.mtext_line_spacing > 0.0 ? pending.mtext_line_spacing : 1.0;
        push_history("Enter line spacing factor <" + kit::fixed(spacing, 2) + ">:", HistoryKind::Message);
      } else if (u == "C" || u == "COLUMNS") {
        pending.mtext_prompt_stage = 7;
        const std::uint32_t columns = pending.mtext_columns == 0 ? 1 : pending.mtext_columns;
        push_history("Enter number of columns <" + kit::disp(columns) + ">:", HistoryKind::Message);
      } else {
        done();
      }
      return;
    }
    case 1:
      if (!a.empty()) {
        const auto v = prompt_number(a);
        if (!v || !(*v > 0.0)) {
          report_error("Height must be a positive number:");
          return;
        }
        pending.mtext_height = *v;
      }
      done();
      return;
    case 2: {
      const auto v = prompt_number(a);
      if (!v || !(*v > 0.0)) {
        report_error("Width must be a positive number:");
        return;
      }
      pending.mtext_prompt_stage = 0;
      events.emplace_back(ev::MTextWidthSet{*v});
      return;
    }
    case 3:
      if (!a.empty()) {
        const auto v = prompt_number(a);
        if (!v) {
          report_error("Invalid angle. Enter degrees:");
          return;
        }
        pending.mtext_rotation = *v;
      }
      done();
      return;
    case 4:
      if (!a.empty()) pending.mtext_style = std::string(a);
      done();
      return;
    case 5: {
      static constexpr std::array<std::string_view, 9> kCodes{"TL", "TC", "TR", "ML", "MC", "MR", "BL", "BC", "BR"};
      std::uint8_t code = 1;
      if (!a.empty()) {
        const std::string u = kit::utf8::to_upper(a);
        code = 0;
        for (std::size_t i = 0; i < kCodes.size(); ++i) {
          if (u == kCodes[i]) code = static_cast<std::uint8_t>(i + 1);
        }
        if (code == 0) {
          report_error("Invalid justification. Enter TL, TC, TR, ML, MC, MR, BL, BC or BR:");
          return;
        }
      }
      pending.mtext_justification = code;
      done();
      return;
    }
    case 6:
      if (!a.empty()) {
        const auto v = prompt_number(a);
        if (!v || !(*v > 0.0)) {
          report_error("Line spacing must be a positive number:");
          return;
        }
        pending.mtext_line_spacing = *v;
      }
      done();
      return;
    case 7: {
      std::uint32_t columns = 1;
      if (!a.empty()) {
        const auto v = parse_whole_u32(a);
        if (!v || *v < 1 || *v > 20) {
          report_error("Enter a column count from 1 to 20:");
          return;
        }
        columns = *v;
      }
      pending.mtext_columns = columns;
      if (columns > 1) {
        pending.mtext_prompt_stage = 8;
        push_history("Enter gutter width <" + kit::fixed(pending.mtext_gutter, 2) + ">:", HistoryKind::Message);
        return;
      }
      done();
      return;
    }
    case 8:
      if (!a.empty()) {
        const auto v = prompt_number(a);
        if (!v || !(*v >= 0.0)) {
          report_error("Gutter width must be 0 or more:");
          return;
        }
        pending.mtext_gutter = *v;
      }
      done();
      return;
    default: return;
  }
}

void CommandLineState::ucs_option(std::string_view answer) {
  const std::string_view a = kit::utf8::trim(answer);
  const std::string u = kit::utf8::to_upper(a);
  auto say = [this](std::string_view text) { push_history(text, HistoryKind::Message); };
  if (u.empty() || u == "W" || u == "WORLD") {
    say("UCS reset to World Coordinate System.");
    events.emplace_back(ev::UcsWorld{});
    active_command.reset();
  } else if (u == "3" || u == "3P" || u == "3POINT") {
    say("Specify origin point:");
    active_command = "UCS_3POINT";
    events.emplace_back(ev::Ucs3Point{});
  } else if (u == "O" || u == "ORIGIN") {
    say("Specify new UCS origin point:");
    active_command = "UCS_ORIGIN";
    events.emplace_back(ev::UcsOrigin{});
  } else if (u == "Z" || u == "ZAXIS") {
    say("Specify rotation angle around Z axis:");
    active_command = "UCS_Z";
  } else if (u == "P" || u == "PREV" || u == "PREVIOUS") {
    say("Restoring previous UCS...");
    events.emplace_back(ev::UcsPrevious{});
    active_command.reset();
  } else if (u == "S" || u == "SAVE") {
    say("Enter name for current UCS:");
    active_command = "UCS_SAVE";
  } else if (u == "D" || u == "DEL" || u == "DELETE") {
    say("Enter UCS name to delete:");
    active_command = "UCS_DELETE";
  } else if (u == "M" || u == "MANAGER") {
    say("Opening UCS Manager...");
    events.emplace_back(ev::UcsManager{});
    active_command.reset();
  } else if (u == "?") {
    for (std::string_view line :
         {"UCS options:", "  World (W) - Reset to World Coordinate System", "  3Point (3) - Define UCS from 3 points",
          "  Origin (O) - Set UCS origin point", "  Zaxis (Z) - Rotate UCS around Z axis",
          "  Previous (P) - Restore previous UCS", "  Save (S) - Save current UCS with name",
          "  Delete (D) - Delete named UCS", "  Manager (M) - Open UCS Manager dialog", "  <name> - Set UCS by name"}) {
      push_history(line, HistoryKind::Notice);
    }
  } else {
    say("Setting UCS to '" + std::string(a) + "'...");
    events.emplace_back(ev::UcsSet{std::string(a)});
    active_command.reset();
  }
}

void CommandLineState::zoom_option(std::string_view answer) {
  const std::string_view a = kit::utf8::trim(answer);
  const std::string u = kit::utf8::to_upper(a);
  const std::string active = active_command.value_or("");
  if (active == "ZOOM SCALE") {
    std::string_view s = u;
    if (s.ends_with("XP")) {
      s.remove_suffix(2);
    } else if (s.ends_with("X")) {
      s.remove_suffix(1);
    }
    active_command.reset();
    const auto v = parse_finite(s);
    if (v && *v > 0.0) {
      events.emplace_back(ev::ZoomScale{*v});
    } else {
      report_error("Invalid scale factor. Enter a value like 2 or 0.5X.");
    }
    return;
  }
  if (active == "ZOOM CENTER HEIGHT") {
    const auto v = parse_finite(a);
    const auto centre = pending.zoom_center;
    pending.zoom_center.reset();
    active_command.reset();
    if (v && *v > 0.0 && centre) {
      events.emplace_back(ev::ZoomCenter{centre->x, centre->y, *v});
    } else {
      report_error("Invalid height. Enter a positive value.");
    }
    return;
  }
  if (active == "ZOOM CENTER") {
    const std::size_t comma = a.find(',');
    std::optional<double> x;
    std::optional<double> y;
    if (comma != std::string_view::npos) {
      x = parse_finite(a.substr(0, comma));
      std::string_view rest = a.substr(comma + 1);
      if (const std::size_t next = rest.find(','); next != std::string_view::npos) rest = rest.substr(0, next);
      y = parse_finite(rest);
    }
    if (x && y) {
      pending.zoom_center = kit::Vec2{*x, *y};
      active_command = "ZOOM CENTER HEIGHT";
      push_history("Enter magnification or height:", HistoryKind::Message);
    } else {
      report_error("Invalid point. Enter center as X,Y:");
    }
    return;
  }
  auto zoom = [this](std::string_view text, CommandEvent event) {
    push_history(text, HistoryKind::Message);
    events.push_back(std::move(event));
    active_command.reset();
  };
  if (u == "A" || u == "ALL") {
    zoom("Zooming to all...", CommandEvent(ev::ZoomAll{}));
  } else if (u == "C" || u == "CENTER") {
    push_history("Specify center point:", HistoryKind::Message);
    active_command = "ZOOM CENTER";
  } else if (u == "E" || u == "EXTENTS") {
    zoom("Zooming to extents...", CommandEvent(ev::ZoomExtents{}));
  } else if (u == "I" || u == "IN") {
    zoom("Zooming in...", CommandEvent(ev::ZoomIn{}));
  } else if (u == "O" || u == "OUT") {
    zoom("Zooming out...", CommandEvent(ev::ZoomOut{}));
  } else if (u == "OBJ" || u == "OBJECT") {
    zoom("Zooming to selected objects...", CommandEvent(ev::ZoomObject{}));
  } else if (u == "P" || u == "PREVIOUS") {
    zoom("Zooming to previous...", CommandEvent(ev::ZoomPrevious{}));
  } else if (u == "S" || u == "SCALE") {
    push_history("Enter a scale factor (nX):", HistoryKind::Message);
    active_command = "ZOOM SCALE";
  } else if (u == "W" || u == "WINDOW") {
    push_history("Specify first corner:", HistoryKind::Message);
    active_command = "ZOOM WINDOW";
    events.emplace_back(ev::ZoomWindow{});
  } else {
    push_history("Invalid zoom option: " + std::string(a), HistoryKind::Message);
    active_command.reset();
  }
}

void CommandLineState::rename_step(std::string_view answer) {
  const std::string_view a = kit::utf8::trim(answer);
  switch (pending.rename_stage) {
    case 0: {
      const std::string u = kit::utf8::to_upper(a);
      struct Kind {
        std::uint8_t kind;
        std::string_view prompt;
      };
      std::optional<Kind> k;
      if (u == "LA" || u == "LAYER") k = Kind{0, "Enter old layer name:"};
      if (u == "B" || u == "BL" || u == "BLOCK") k = Kind{1, "Enter old block name:"};
      if (u == "S" || u == "ST" || u == "STYLE") k = Kind{2, "Enter old text style name:"};
      if (u == "D" || u == "DS" || u == "DIMSTYLE") k = Kind{3, "Enter old dimension style name:"};
      if (u == "LT" || u == "LTYPE" || u == "LINETYPE") k = Kind{4, "Enter old linetype name:"};
      if (!k) {
        push_history("Enter named object type [Block/Layer/Style/Dimstyle/LType]:", HistoryKind::Message);
        return;
      }
      pending.rename_kind = k->kind;
      pending.rename_stage = 1;
      push_history(k->prompt, HistoryKind::Message);
      return;
    }
    case 1:
      if (a.empty()) {
        push_history("Name cannot be empty. Enter old name:", HistoryKind::Message);
        return;
      }
      pending.rename_old = std::string(a);
      pending.rename_stage = 2;
      push_history("Enter new name for \"" + pending.rename_old + "\":", HistoryKind::Message);
      return;
    default:
      if (a.empty()) {
        push_history("Name cannot be empty. Enter new name:", HistoryKind::Message);
        return;
      }
      pending.rename_new = std::string(a);
      pending.rename_stage = 0;
      push_history("RENAME: " + std::string(rename_kind_name(pending.rename_kind)) + " \"" + pending.rename_old +
                       "\" to \"" + pending.rename_new + "\"",
                   HistoryKind::Notice);
      events.emplace_back(ev::StartRename{});
      active_command.reset();
      return;
  }
}

void CommandLineState::offset_distance_prompt() {
  pending.offset_prompt_pending = true;
  const std::string shown = (!pending.offset_distance || pending.offset_through)
                                ? std::string("Through")
                                : kit::fixed(*pending.offset_distance, 4);
  push_history("Specify offset distance or [Through/Erase/Layer] <" + shown + ">:", HistoryKind::Message);
}

void CommandLineState::table_prompt_step(std::string_view text) {
  const std::string_view t = kit::utf8::trim(text);
  constexpr std::string_view kMain = "Specify insertion point or [Style/Width]:";
  switch (pending.table_stage) {
    case 0: {
      const std::string u = kit::utf8::to_upper(t);
      if (u == "W" || u == "WIDTH") {
        pending.table_stage = 2;
        push_history("Specify column width:", HistoryKind::Message);
      } else if (u == "S" || u == "STYLE") {
        pending.table_stage = 1;
        push_history("Enter table style name:", HistoryKind::Message);
      } else {
        push_history(kMain, HistoryKind::Message);
      }
      return;
    }
    case 2:
      if (!t.empty()) {
        // A width is a size: a typed "inf" or "nan" is refused like any other bad width.
        const auto v = parse_finite(t);
        if (!v || !(*v > 0.0)) {
          report_error("Column width must be a positive number:");
          return;
        }
        events.emplace_back(ev::TablePlaceWidth{*v});
      }
      break;
    case 1:
      if (!t.empty()) events.emplace_back(ev::TablePlaceStyle{std::string(t)});
      break;
    default: return;
  }
  pending.table_stage = 0;
  push_history(kMain, HistoryKind::Message);
}

void CommandLineState::tolerance_prompt_step(std::string_view text) {
  const std::string_view t = kit::utf8::trim(text);
  switch (pending.tolerance_stage) {
    case 1: {
      const std::string u = t.empty() ? std::string("POSITION") : kit::utf8::to_upper(t);
      std::optional<std::string_view> found;
      for (std::string_view name : kToleranceSymbols) {
        if (u == name) found = name;
      }
      if (!found && u.size() <= 16) {
        int matches = 0;
        for (std::string_view name : kToleranceSymbols) {
          if (name.starts_with(u)) {
            ++matches;
            if (!found) found = name;
          }
        }
        if (matches != 1) found.reset();
      }
      if (!found) {
        report_error("Unknown tolerance symbol '" + std::string(t) + "'.");
        push_history(kToleranceSymbolPrompt, HistoryKind::Message);
        return;
      }
      pending.tolerance_symbol = std::string(*found);
      pending.tolerance_stage = 2;
      push_history("Enter tolerance value:", HistoryKind::Message);
      return;
    }
    case 2:
      if (t.empty()) {
        report_error("Enter a tolerance value (e.g. 0.05):");
        return;
      }
      pending.tolerance_value = std::string(t);
      pending.tolerance_stage = 3;
      push_history("Enter datum reference <none>:", HistoryKind::Message);
      return;
    case 3:
      pending.tolerance_datum = std::string(t);
      pending.tolerance_stage = 0;
      push_history("Specify insertion point:", HistoryKind::Message);
      return;
    default: return;
  }
}

}  // namespace orvo::ui::command_line
