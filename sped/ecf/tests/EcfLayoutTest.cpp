// What every ECF layout description must hold for the one run to read it.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "sped/ecf/EcfLayout.h"

namespace apuracao::sped::ecf {
namespace {

// Every layout is found by its four-character version, and the layouts' numbers rise strictly in
// list order. Each record list is non-empty, repeats no code, ends with 9001 and holds none of
// 9900, 9990 or 9999.
TEST(EcfLayouts, EachDescriptionIsFoundByItsVersionAndHasAUsableRecordList) {
  ASSERT_FALSE(ecfLayouts().empty());
  int previous = 0;
  for (const EcfLayout* layout : ecfLayouts()) {
    SCOPED_TRACE(std::string(layout->version));
    EXPECT_EQ(findEcfLayout(layout->version), layout);
    EXPECT_EQ(layout->version.size(), 4U);
    EXPECT_GT(layout->number, previous);
    previous = layout->number;
    EXPECT_TRUE(layout->generatorClass.starts_with("TF_ExportacaoECF"));
    const std::set<std::string_view> codes(layout->recordList.begin(), layout->recordList.end());
    EXPECT_EQ(codes.size(), layout->recordList.size());
    ASSERT_FALSE(layout->recordList.empty());
    EXPECT_EQ(layout->recordList.back(), "9001");
    for (std::string_view added : {"9900", "9990", "9999"}) EXPECT_FALSE(layout->has(added));
  }
  // A version after the last known layout finds no description.
  EXPECT_EQ(findEcfLayout("0012"), nullptr);
}

}  // namespace
}  // namespace apuracao::sped::ecf
