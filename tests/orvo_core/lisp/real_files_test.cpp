// The bridge on real drawings and real LISP programs: entget of every entity of imported DXF
// files, the entget/entmake round trip, and the drawing-dependent programs of the test data.

#include "lisp_fixture.hpp"
#include "support/testdata.hpp"

#include <orvo/cad/dxf/import/import.hpp>
#include <orvo/cad/entities/insert.hpp>
#include <orvo/core/lisp/entity_alist.hpp>

#include <gtest/gtest.h>

#include <iostream>
#include <map>

namespace {

namespace ent = orvo::cad::entities;
namespace imp = orvo::cad::dxf::import;
namespace lisp = orvo::core::lisp;
using orvo::core::document::Document;
using talvern::test::run_lisp;

// Counts, over the entities in id order, the kinds entmake builds whose entget list, given to
// entmake, made an entity listing the same apart from its name (-1) and handle (5): the answer is
// (tried equal); each list that differs is printed with its copy's list. Group 66 is left out: a
// block reference's attributes are entities of their own, which entmake of the reference alone
// does not bring along.
constexpr const char* kRoundTrip = R"(
(defun strip (l) (vl-remove-if '(lambda (p) (member (car p) '(-1 5 66))) l))
(defun round-trip (/ e d new types tried same)
  (setq e (entnext) tried 0 same 0
        types '("LINE" "POINT" "CIRCLE" "ARC" "ELLIPSE" "TEXT" "MTEXT" "INSERT" "LWPOLYLINE"))
  (while e
    (setq d (entget e))
    (if (and (member (cdr (assoc 0 d)) types) (= (cdr (assoc 67 d)) 0))
      (progn
        (setq new (entmake d) tried (1+ tried))
        (if (equal (strip d) (strip (entget new)))
          (setq same (1+ same))
          (progn (prin1 (strip d)) (terpri) (prin1 (strip (entget new))) (terpri)))
        (entdel new)))
    (setq e (entnext e)))
  (list tried same))
(round-trip)
)";

TEST(LispRealDrawings, EntgetOfEveryEntityAndEntmakeRoundTrip) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  const char* files[] = {"2000_entities-2d.dxf", "2007_Text.dxf", "2007_Ellipse.dxf", "2000_PolyLine2D.dxf",
                         "assimp_lineTest.dxf", "assimp_points.dxf"};
  std::cout << "file | entities | entget per type | round trips ok / tried\n";
  for (const char* name : files) {
    const auto path = *root / "dxf" / name;
    if (!std::filesystem::exists(path)) continue;
    auto imported = imp::import_dxf(path.string(), {});
    ASSERT_TRUE(imported.has_value()) << name;
    Document& doc = imported->document;
    const std::size_t before = doc.entities().size();

    // Every entity lists with its name, its type name and its layer.
    const auto heads = run_lisp(doc,
                                "(setq e (entnext) bad 0 n 0)"
                                "(while e (setq d (entget e) n (1+ n))"
                                "  (if (not (and (eq (cdr (assoc -1 d)) e) (cdr (assoc 0 d)) (cdr (assoc 8 d))"
                                "               (equal (assoc 210 d) '(210 0.0 0.0 1.0))))"
                                "    (setq bad (1+ bad)))"
                                "  (setq e (entnext e)))"
                                "(list n bad)");
    ASSERT_TRUE(heads.ok) << name << ": " << heads.result;
    // The walk visits each block reference's attributes after it.
    std::size_t walked = before;
    for (const auto& [id, e] : doc.entities())
      if (const auto* in = ent::entity_cast<ent::Insert>(*e)) walked += in->attributes.size();
    std::string expected = "(";  // appended: a literal + temporary trips a false -Wrestrict in GCC 12
    expected.append(std::to_string(walked)).append(" 0)");
    EXPECT_EQ(heads.result, expected) << name;

    const auto trip = run_lisp(doc, kRoundTrip);
    ASSERT_TRUE(trip.ok) << name << ": " << trip.result;
    EXPECT_EQ(doc.entities().size(), before) << name;
    std::map<std::string, int> per_type;
    for (const auto& [id, e] : doc.entities()) ++per_type[lisp::dxf_type_name(*e)];
    const std::size_t space = trip.result.find(' ');
    ASSERT_NE(space, std::string::npos) << trip.result;
    const std::string tried = trip.result.substr(1, space - 1);
    const std::string same = trip.result.substr(space + 1, trip.result.size() - space - 2);
    EXPECT_EQ(tried, same) << name << " lists that did not come back equal:\n" << trip.output;
    std::cout << name << " | " << before << " | ";
    for (const auto& [type, count] : per_type) std::cout << type << " " << count << " ";
    std::cout << "| " << same << " / " << tried << "\n";
  }
}

struct ProgramCase {
  const char* file;
  const char* dxf;  // drawing to run against; empty: a new drawing
  std::size_t entities_after;
  std::vector<std::string> output_has;
};

TEST(LispRealPrograms, DrawingProgramsRunAgainstADocument) {
  const auto root = talvern::test::testdata_dir();
  if (!root) GTEST_SKIP() << "test data not available";
  const std::vector<ProgramCase> cases = {
      {"clautolisp/selection-probe.lsp", "", 4,
       {"OBSERVE filter.type-line-3 yes", "OBSERVE filter.type-line-circle-4 yes", "OBSERVE setop.line-length-3 yes",
        "OBSERVE setop.ssadd-empty-0 yes", "OBSERVE setop.readd-no-grow-2 yes", "OBSERVE setop.ssdel-removes-1 yes",
        "OBSERVE traversal.entlast-ename yes", "OBSERVATIONS 21"}},
      // entmake of a LINE without points is an error here (not nil), which ends the probe's driver
      // after the two circles of its first section.
      {"clautolisp/entity-lifecycle-probe.lsp", "", 2,
       {"OBSERVE return.entmakex-ename yes", "OBSERVE return.entlast-ename yes", "; expected point (x y [z])"}},
      {"clautolisp/drawing-data-probe.lsp", "", 0, {"OBSERVE xdata.hidden-without-applist yes"}},
      // Its templates use unbound vertex variables: every entmake is refused with a message.
      {"civil-autolisp/_entmake_minimum.lsp", "", 0,
       {"; entmake: POLYLINE needs ≥2 vertices", "; entmake: INSERT needs a block name (group 2)"}},
      {"catherinetower/entity-utilities.lsp", "2000_entities-2d.dxf", 0, {}},
  };
  std::cout << "program | drawing | entities before | after | output (first lines)\n";
  for (const auto& c : cases) {
    const auto program = *root / "lsp" / c.file;
    ASSERT_TRUE(std::filesystem::exists(program)) << program;
    std::optional<Document> owned;
    if (*c.dxf) {
      auto imported = imp::import_dxf((*root / "dxf" / c.dxf).string(), {});
      ASSERT_TRUE(imported.has_value());
      owned.emplace(std::move(imported->document));
    } else {
      owned.emplace("Drawing1");
    }
    Document& doc = *owned;
    const std::size_t before = doc.entities().size();
    const auto r = run_lisp(doc, "", &program);
    std::string head = r.output.substr(0, 400);
    for (char& ch : head)
      if (ch == '\n') ch = '|';
    std::cout << c.file << " | " << (*c.dxf ? c.dxf : "new") << " | " << before << " | " << doc.entities().size()
              << " | " << head << "\n";
    if (*c.dxf == '\0') EXPECT_EQ(doc.entities().size(), c.entities_after) << c.file << "\n" << r.output;
    else EXPECT_EQ(doc.entities().size(), before) << c.file;
    for (const auto& line : c.output_has) EXPECT_NE(r.output.find(line), std::string::npos) << c.file << ": " << line
                                                                                          << "\n" << r.output;
  }
}

}  // namespace
