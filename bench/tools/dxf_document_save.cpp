// dxf_document_save: the document road of a DXF save (drawing -> DXF records -> file). Opens the
// largest real DXF of the test data into a drawing and saves it as ASCII R2018 through the
// document export; then makes a drawing of 1,000,000 entities, saves it, opens that file and
// saves it again; the real file is also saved by the delta road into its parsed source. Each
// document save prints MB/s beside ezdxf's saveas (python3-ezdxf, the independent
// writer) of the same file in the same run (ezdxf's load is not counted; the open is shown apart).
//   dxf_document_save [FILE] [--out=DIR] [--count=N]
// Without FILE it takes the largest ASCII DXF of the test data (ORVO_TESTDATA_DIR, else
// ../shared/testdata). The written files stay in DIR (default: a folder under /tmp).

#include "support/bench_files.hpp"
#include "support/ezdxf_save.hpp"

#include <orvo/cad/dxf/export/save_dxf.hpp>
#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/entities/arc.hpp>
#include <orvo/cad/entities/circle.hpp>
#include <orvo/cad/entities/line.hpp>
#include <orvo/cad/entities/polyline.hpp>
#include <orvo/cad/entities/text.hpp>

#include <kit/num_text.hpp>
#include <kit/stopwatch.hpp>

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
namespace dx = orvo::cad::dxf::dxf_export;
namespace imp = orvo::cad::dxf::import;
namespace ent = orvo::cad::entities;
using orvo::core::document::Document;

// Saves through the document export and prints the figures beside ezdxf's saveas of `input`
// (when given; the file just written otherwise). Returns the written path.
std::optional<fs::path> save_and_print(const Document& doc, const fs::path& target, const std::optional<fs::path>& input,
                                       const fs::path& out_dir) {
  kit::Stopwatch watch;
  auto saved = dx::save_dxf(doc, target, tarsk::DxfVersion::R2018);
  const double seconds = watch.elapsed_seconds();
  if (!saved) {
    fmt::print(stderr, "{}\n", saved.error().message);
    return std::nullopt;
  }
  const double mb = static_cast<double>(saved->bytes) / 1e6;
  fmt::print("  document save, ASCII R2018: {} entities, {} MB in {} ms = {} MB/s\n", saved->entities, kit::fixed(mb, 2),
             kit::fixed(seconds * 1e3, 1), kit::fixed(mb / seconds, 1));
  const fs::path ezdxf_input = input.value_or(target);
  std::error_code ec;
  if (auto ezdxf = talvern::bench::ezdxf_save_seconds(ezdxf_input, out_dir)) {
    const double emb = static_cast<double>(fs::file_size(out_dir / "ezdxf_saved.dxf", ec)) / 1e6;
    fmt::print("  ezdxf saveas (same drawing):  {} MB in {} ms = {} MB/s\n", kit::fixed(emb, 2),
               kit::fixed(*ezdxf * 1e3, 1), kit::fixed(emb / *ezdxf, 1));
  } else {
    fmt::print("  ezdxf saveas: not available\n");
  }
  return target;
}

std::optional<Document> open_and_print(const fs::path& file) {
  kit::Stopwatch watch;
  auto opened = imp::import_dxf(file.string(), {});
  const double seconds = watch.elapsed_seconds();
  if (!opened) {
    fmt::print(stderr, "{}: cannot open\n", file.string());
    return std::nullopt;
  }
  std::error_code ec;
  fmt::print("  open: {} MB in {} ms\n", kit::fixed(static_cast<double>(fs::file_size(file, ec)) / 1e6, 2),
             kit::fixed(seconds * 1e3, 1));
  return std::move(opened->document);
}

// A drawing of `count` entities: lines, circles, arcs, five-vertex polylines and texts on a few
// layers, spread over a grid.
Document generated_drawing(std::size_t count) {
  Document doc("generated");
  for (int l = 0; l < 8; ++l) {
    orvo::core::document::Layer layer;
    layer.name = fmt::format("L{}", l);
    layer.color = {static_cast<std::uint8_t>(30 * l), 120, 200};
    doc.layers.add(std::move(layer));
  }
  for (std::size_t i = 0; i < count; ++i) {
    const double x = static_cast<double>(i % 1000) * 10.0, y = static_cast<double>(i / 1000) * 10.0;
    const ent::EntityId id = doc.next_entity_id();
    std::unique_ptr<ent::Entity> e;
    switch (i % 10) {
      case 0: case 1: case 2: case 3: e = std::make_unique<ent::Line>(id, x, y, x + 7.5, y + 3.25); break;
      case 4: case 5: e = std::make_unique<ent::Circle>(id, x + 5, y + 5, 2.5); break;
      case 6: e = std::make_unique<ent::Arc>(id, x + 5, y + 5, 3.0, 0.25, 2.75); break;
      case 7: case 8:
        e = std::make_unique<ent::Polyline>(
            id, std::vector<ent::PolylineVertex>{{x, y, 0, 0, 0}, {x + 4, y, 0.5, 0, 0}, {x + 6, y + 3, 0, 0, 0},
                                                 {x + 2, y + 6, 0, 0, 0}, {x, y + 4, 0, 0, 0}},
            true);
        break;
      default: e = std::make_unique<ent::Text>(id, fmt::format("T{}", i), ent::Point2{x, y}, 2.5); break;
    }
    e->properties_mut().layer = fmt::format("L{}", i % 8);
    doc.insert_loaded(std::move(e));
  }
  return doc;
}

}  // namespace

int main(int argc, char** argv) {
  std::optional<fs::path> input;
  fs::path out_dir = fs::temp_directory_path() / "dxf_document_save";
  std::size_t count = 1'000'000;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg.starts_with("--out=")) {
      out_dir = std::string(arg.substr(6));
    } else if (arg.starts_with("--count=")) {
      count = std::max<std::size_t>(1, kit::parse_int<std::size_t>(arg.substr(8)).value_or(count));
    } else {
      input = fs::path(std::string(arg));
    }
  }
  if (!input) input = talvern::bench::largest_ascii_dxf();
  std::error_code ec;
  fs::create_directories(out_dir, ec);

  if (input) {
    fmt::print("{} ({} bytes)\n", input->string(), fs::file_size(*input, ec));
    if (auto doc = open_and_print(*input)) {
      (void)save_and_print(*doc, out_dir / (input->stem().string() + ".document.dxf"), *input, out_dir);
    }
    // The road that keeps what the program does not model: the parsed source with the
    // changed entities replaced (none changed here, so every record is written as read).
    if (auto opened = imp::import_dxf(input->string(), {}); opened && opened->source_dxf) {
      std::optional<dx::ChangeBaseline> baseline = dx::build_change_baseline(opened->document);
      dx::DxfSaveOptions options;
      options.change_baseline = &baseline;
      kit::Stopwatch watch;
      auto saved = dx::save_dxf(opened->document, *opened->source_dxf, out_dir / (input->stem().string() + ".delta.dxf"),
                                tarsk::DxfVersion::R2018, options);
      const double seconds = watch.elapsed_seconds();
      if (saved) {
        const double mb = static_cast<double>(saved->bytes) / 1e6;
        fmt::print("  delta save into the parsed source, ASCII R2018: {} MB in {} ms = {} MB/s\n", kit::fixed(mb, 2),
                   kit::fixed(seconds * 1e3, 1), kit::fixed(mb / seconds, 1));
      }
    }
  } else {
    fmt::print("no real DXF (no test data at {})\n", talvern::bench::testdata_root().string());
  }

  fmt::print("generated drawing of {} entities\n", count);
  const Document generated = generated_drawing(count);
  const auto first = save_and_print(generated, out_dir / "generated.dxf", std::nullopt, out_dir);
  if (!first) return 1;
  fmt::print("generated drawing, opened from its file and saved again\n");
  if (auto doc = open_and_print(*first)) (void)save_and_print(*doc, out_dir / "generated.again.dxf", *first, out_dir);
  return 0;
}
