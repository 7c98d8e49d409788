// SPLINE typed with its points, or drawn point by point and finished with Enter.

#include <orvo/ui/app/app.hpp>
#include <orvo/ui/app/handlers/command.hpp>

#include "typed_session.hpp"

#include <orvo/cad/entities/spline.hpp>

#include <gtest/gtest.h>

#include <algorithm>

namespace orvo::ui::app::handlers {
namespace {

namespace ent = cad::entities;
using command_line::HistoryKind;

struct Session : test::TypedSession {
  std::vector<ent::Spline> splines() const {
    std::vector<ent::Spline> out;
    auto docs = app.documents->read();
    for (const auto& [id, e] : docs->active_document()->entities()) {
      if (const auto* s = ent::entity_cast<ent::Spline>(*e)) out.push_back(*s);
    }
    return out;
  }
};

TEST(SplineCommand, FitPointsTypedOrPicked) {
  for (const std::vector<std::string>& typed :
       {std::vector<std::string>{"SPLINE 0,0 5,5 10,0 15,5"}, std::vector<std::string>{"SPL", "0,0", "5,5", "10,0", "15,5", ""}}) {
    Session s;
    s.run(typed);
    const auto sp = s.splines();
    ASSERT_EQ(sp.size(), 1u);
    EXPECT_EQ(sp[0].fit_points, (std::vector<ent::Point2>{{0, 0}, {5, 5}, {10, 0}, {15, 5}}));
    EXPECT_EQ(sp[0].degree, 3);
    // The curve passes through its fit points.
    const auto& samples = sp[0].samples();
    EXPECT_LT(samples.front().distance({0, 0}), 1e-9);
    EXPECT_LT(samples.back().distance({15, 5}), 1e-9);
    EXPECT_TRUE(s.has("SPLINE: fit spline created from 4 point(s).", HistoryKind::Notice));
    EXPECT_FALSE(s.app.command_line.active_command);
    s.run({"UNDO"});
    EXPECT_TRUE(s.splines().empty());
  }
}

TEST(SplineCommand, ControlVerticesLowerTheDegreeToFit) {
  Session s;
  s.run({"SPLINE CV 0,0 5,5 10,0"});
  const auto sp = s.splines();
  ASSERT_EQ(sp.size(), 1u);
  EXPECT_EQ(sp[0].degree, 2);
  EXPECT_EQ(sp[0].knots, (std::vector<double>{0, 0, 0, 1, 1, 1}));
  EXPECT_TRUE(s.has("SPLINE: control-vertex spline created from 3 point(s) of degree 2.", HistoryKind::Notice));
}

TEST(SplineCommand, OnePointIsRefused) {
  Session s;
  s.run({"SPLINE 0,0"});
  EXPECT_TRUE(s.has("SPLINE: give at least two points.", HistoryKind::Error));
  s.run({"SPLINE", "3,3", ""});
  EXPECT_TRUE(s.splines().empty());
  EXPECT_FALSE(s.app.command_line.active_command);
}

}  // namespace
}  // namespace orvo::ui::app::handlers
