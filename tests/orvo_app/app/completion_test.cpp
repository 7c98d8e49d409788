#include <orvo/ui/app/completion_names.hpp>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>

namespace orvo::ui::app {
namespace {

using ::testing::ElementsAre;

TEST(CompletionNames, FixedListShape) {
  const auto& names = completion_names();
  EXPECT_EQ(names.front(), "+VPORTS");
  EXPECT_EQ(names.back(), "ZOOM");
  EXPECT_EQ(std::set<std::string_view>(names.begin(), names.end()).size(), kCompletionNameCount);
  for (std::string_view n : names) EXPECT_LE(n.size(), 19u) << n;
}

TEST(CompletionNames, Candidates) {
  EXPECT_THAT(completion_candidates("3d", false),
              ElementsAre("3DCORBIT", "3DDISTANCE", "3DFLY", "3DFORBIT", "3DORBIT", "3DPOLY", "3DSWIVEL", "3DWALK"));
  EXPECT_THAT(completion_candidates("DIMRA", false), ElementsAre("DIMRAD", "DIMRADIUS"));
  // Substring matches keep the list order (XEDGES is stored among the S names).
  EXPECT_THAT(completion_candidates(" EDGES", false), ElementsAre("EXTRACTEDGES", "XEDGES", "VSSHADEDEDGES"));
  for (const char* none : {"", "   ", "10,20", "45", "LINE x", "EDGES "}) {
    EXPECT_TRUE(completion_candidates(none, false).empty()) << none;
  }
  EXPECT_TRUE(completion_candidates("LI", true).empty());
  for (std::string_view c : completion_candidates("ZOOM", false)) EXPECT_NE(c, "ZOOM");  // the typed name itself is not offered
}

}  // namespace
}  // namespace orvo::ui::app
