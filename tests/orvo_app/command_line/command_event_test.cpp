#include <orvo/ui/command_line/command_event.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>
#include <string>

namespace orvo::ui::command_line {
namespace {

TEST(CommandEvent, KindsAreNumberedAndNamedUniquely) {
  ASSERT_EQ(kCommandEventKindCount, 639u);
  std::set<std::string_view> names;
  for (std::size_t i = 0; i < kCommandEventKindCount; ++i) names.insert(command_event_name(static_cast<CommandEventKind>(i)));
  EXPECT_EQ(names.size(), kCommandEventKindCount);
  EXPECT_EQ(static_cast<int>(CommandEventKind::StartArrayEdit), 0);
  EXPECT_EQ(static_cast<int>(CommandEventKind::ZoomCenter), 68);
  EXPECT_EQ(static_cast<int>(CommandEventKind::PanBy), 597);
  EXPECT_EQ(static_cast<int>(CommandEventKind::LispInput), 638);
}

TEST(CommandEvent, DebugTextFollowsTheFormRules) {
  struct Case {
    CommandEvent event;
    std::string text;
  };
  const Case cases[] = {
      {CommandEvent(ev::StartLine{}), "StartLine"},
      {CommandEvent(ev::ZoomCenter{10.0, 20.5, 100.0}), "ZoomCenter { x: 10.0, y: 20.5, height: 100.0 }"},
      {CommandEvent(ev::ZoomScale{2.0}), "ZoomScale(2.0)"},
      {CommandEvent(ev::ZoomScale{1e16}), "ZoomScale(1e16)"},
      {CommandEvent(ev::ZoomScale{9999999999999998.0}), "ZoomScale(9999999999999998.0)"},
      {CommandEvent(ev::ZoomScale{0.0001}), "ZoomScale(0.0001)"},
      {CommandEvent(ev::ZoomScale{0.00001}), "ZoomScale(1e-5)"},
      {CommandEvent(ev::ZoomScale{-0.0}), "ZoomScale(-0.0)"},
      {CommandEvent(ev::ZoomScale{std::numeric_limits<double>::quiet_NaN()}), "ZoomScale(NaN)"},
      {CommandEvent(ev::StartOffset{std::nullopt}), "StartOffset(None)"},
      {CommandEvent(ev::StartOffset{5.0}), "StartOffset(Some(5.0))"},
      {CommandEvent(ev::DxfOut{std::nullopt, true}), "DxfOut(None, true)"},
      {CommandEvent(ev::DxfOut{SaveFormat::DxfR2018, false}), "DxfOut(Some(DxfR2018), false)"},
      {CommandEvent(ev::SetLayer{"A\"B\tC\\"}), "SetLayer(\"A\\\"B\\tC\\\\\")"},
      {CommandEvent(ev::SetLayer{"\xC3\xA4\x01"}), "SetLayer(\"\xC3\xA4\\u{1}\")"},
      {CommandEvent(ev::SetOsnapModes{{}}), "SetOsnapModes([])"},
      {CommandEvent(ev::SetOsnapModes{{OsnapKind::Endpoint, OsnapKind::ApparentIntersection}}),
       "SetOsnapModes([Endpoint, ApparentIntersection])"},
      {CommandEvent(ev::XClip{ClipOption{ClipOption::Kind::Off}}), "XClip { option: Off }"},
      {CommandEvent(ev::ImageClip{ClipOption{ClipOption::Kind::New, true, false}}),
       "ImageClip { option: New { polygonal: true, invert: false } }"},
      {CommandEvent(ev::PlanView{PlanViewTarget{}}), "PlanView(CurrentUcs)"},
      {CommandEvent(ev::PlanView{PlanViewTarget{PlanViewTarget::Kind::Named, "Front"}}), "PlanView(Named(\"Front\"))"},
      {CommandEvent(ev::UcsRotate{U'X', 90.0}), "UcsRotate { axis: 'X', angle_deg: 90.0 }"},
      {CommandEvent(ev::MeshSmoothness{-1}), "MeshSmoothness(-1)"},
      {CommandEvent(ev::ColorSelected{256}), "ColorSelected(256)"},
      {CommandEvent(ev::LayerCli{{LayerCliOp{LayerCliVerb::Color, "1", {"A", "B"}}}}),
       "LayerCli([LayerCliOp { verb: Color, value: Some(\"1\"), names: [\"A\", \"B\"] }])"},
      {CommandEvent(ev::PointLight{std::tuple{1.0, 2.0, 3.0}}), "PointLight(Some((1.0, 2.0, 3.0)))"},
      {CommandEvent(ev::PanBy{0.25, -0.5, true}), "PanBy { x: 0.25, y: -0.5, in_view_fractions: true }"},
      {CommandEvent(ev::PressPullPick{1.0, 2.5}), "PressPullPick(1.0, 2.5)"},
      {CommandEvent(ev::CreateAttDef{"T", "P", "D", 1.0, 2.0, 3.0}),
       "CreateAttDef { tag: \"T\", prompt: \"P\", default: \"D\", x: 1.0, y: 2.0, height: 3.0 }"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.event.debug_text(), c.text);
}

TEST(CommandEvent, ToleranceAndArray3DFieldsPrintInTheirOrder) {
  ev::Tolerance t{1.0, 2.0, "POSITION", "0.05", "", std::nullopt, "B", "C"};
  EXPECT_EQ(CommandEvent(t).debug_text(),
            "Tolerance { x: 1.0, y: 2.0, symbol: \"POSITION\", value: \"0.05\", tolerance2: \"\", datum: None, "
            "datum_b: \"B\", datum_c: \"C\" }");
  ev::Array3D a{true, {6, 1, 1}, {0, 0, 0}, {0, 0, 1}, {0, 0, 0}, 360.0};
  EXPECT_EQ(CommandEvent(a).debug_text(),
            "Array3D { polar: true, counts: [6, 1, 1], spacing: [0.0, 0.0, 0.0], axis: [0.0, 0.0, 1.0], center: "
            "[0.0, 0.0, 0.0], fill_deg: 360.0 }");
}

TEST(CommandEvent, CopiesAreDeepAndIndependent) {
  CommandEvent original(ev::SetLayer{"Walls"});
  CommandEvent copy = original;
  copy.as<ev::SetLayer>().f0 = "Doors";
  EXPECT_EQ(original.get<ev::SetLayer>()->f0, "Walls");
  EXPECT_EQ(copy.get<ev::SetLayer>()->f0, "Doors");
  EXPECT_FALSE(copy == original);
  EXPECT_EQ(original.get<ev::SetVar>(), nullptr);
  EXPECT_NE(CommandEvent(ev::StartLine{}).get<ev::StartLine>(), nullptr);
}

TEST(CommandEvent, FlagsMarkTheKindsTheDispatchChecks) {
  EXPECT_TRUE(has_flag(command_event_flags(CommandEventKind::New), EventFlags::NoDocumentOk));
  EXPECT_TRUE(has_flag(command_event_flags(CommandEventKind::DxfIn), EventFlags::FileCommand));
  EXPECT_TRUE(has_flag(command_event_flags(CommandEventKind::DwgConvert), EventFlags::SaveCommand));
  EXPECT_FALSE(has_flag(command_event_flags(CommandEventKind::StartLine), EventFlags::NoDocumentOk));
}

}  // namespace
}  // namespace orvo::ui::command_line
