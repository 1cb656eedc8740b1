// What every ECD layout description must hold for the one run to read it.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "sped/ecd/EcdLayout.h"

namespace apuracao::sped::ecd {
namespace {

TEST(EcdLayouts, EachDescriptionIsFoundByItsVersionAndHasAUsableRecordList) {
  ASSERT_FALSE(ecdLayouts().empty());
  int previous = 0;
  for (const EcdLayout* layout : ecdLayouts()) {
    SCOPED_TRACE(std::string(layout->version));
    EXPECT_EQ(findEcdLayout(layout->version), layout);
    EXPECT_GT(layout->number, previous);  // oldest first, for the field gates
    previous = layout->number;
    EXPECT_TRUE(layout->windowClass.starts_with("TF_"));
    EXPECT_FALSE(layout->caption.empty());
    // Block 9 adds 9900, 9990 and 9999 itself; 9001 comes last; no code twice.
    const std::set<std::string_view> codes(layout->recordList.begin(), layout->recordList.end());
    EXPECT_EQ(codes.size(), layout->recordList.size());
    ASSERT_FALSE(layout->recordList.empty());
    EXPECT_EQ(layout->recordList.back(), "9001");
    for (std::string_view added : {"9900", "9990", "9999"}) EXPECT_FALSE(layout->has(added));
    for (std::string_view always : {"0000", "I010", "I030", "I990", "J900", "J990"}) EXPECT_TRUE(layout->has(always));
  }
  EXPECT_EQ(findEcdLayout("2.00"), nullptr);  // the module never had a generator for it
  EXPECT_THROW(static_cast<void>(ecdLayout("2.00")), std::invalid_argument);
}

}  // namespace
}  // namespace apuracao::sped::ecd
