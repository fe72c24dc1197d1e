/*
 * Checks how filter strings, written as descriptions and patterns in turn with bars between them,
 * become the filter text of Qt's file dialog. The first test compares QtFilter's whole output with
 * the expected text. The second looks at the entries ParseFilter splits a string into.
 */
#include "file_filter.h"

#include <gtest/gtest.h>

namespace velmora {
namespace {

struct FilterCase {
  const char* name;
  const char* filter;
  const char* qt;
};

// Patterns are added in parentheses unless the description already ends with them. Characters that
// Qt would misread inside a pattern become "?", one for each character and not each byte: "уров"
// is eight bytes of UTF-8 but gives four.
TEST(QtFilter, TranslatesEveryFilterTheWindowUses) {
  const FilterCase cases[] = {
      {"all supported types, one description with patterns of its own",
       "Все поддерживаемые типы|*.lev;*.leb;*.vel;*.rec|Экстернал (*.lev)|*.lev|Интернал "
       "(*.leb)|*.leb|Amle экстернал (*.vel)|*.vel|Запись (*.rec)|*.rec",
       "Все поддерживаемые типы (*.lev *.leb *.vel *.rec);;Экстернал (*.lev);;Интернал (*.leb);;"
       "Amle экстернал (*.vel);;Запись (*.rec)"},
      {"map file: a description whose parenthesis is not at its end",
       "Elasto Mania Map File (*.bmp) :P|*.bmp", "Elasto Mania Map File (*.bmp) :P (*.bmp)"},
      {"design filter", "Elasto Mania Level (*.lev)|*.lev", "Elasto Mania Level (*.lev)"},
      {"across level", "Across level file (*.lev)|*.lev", "Across level file (*.lev)"},
      {"graphics", "Elasto Mania Level Graphic Resource (*.lgr)|*.lgr",
       "Elasto Mania Level Graphic Resource (*.lgr)"},
      {"a replay's level: description and pattern are the file's name", "mylevel.lev|mylevel.lev",
       "mylevel.lev (mylevel.lev)"},
      {"a name with a space and parentheses keeps one pattern", "my lev(1).lev|my lev(1).lev",
       "my lev(1).lev (my?lev?1?.lev)"},
      {"a name beyond ASCII: one wildcard per character", "уров.lev|уров.lev",
       "уров.lev (????.lev)"},
      {"the empty name of a replay: no words at all", "|", ""},
      {"no filter", "", ""},
      {"a description without a pattern lists every file", "Всё|", "Всё (*)"},
      {"an odd last description", "A|*.a|B", "A (*.a);;B (*)"},
      {"a pattern without a description", "|*.a", "(*.a)"},
      {"empty patterns between semicolons are dropped", "A|*.a;;*.b;", "A (*.a *.b)"},
      {"a description may not split Qt's list", "A;;B|*.a", "A; B (*.a)"},
  };
  // The case's name is printed on failure, as the strings alone are hard to tell apart.
  for (const auto& c : cases) EXPECT_EQ(QtFilter(c.filter), c.qt) << c.name;
}

TEST(QtFilter, ParsesPairsAndPatterns) {
  // Five fields make two pairs and a rest: "C" has no partner and becomes an entry without
  // patterns instead of being dropped.
  const auto entries = ParseFilter("A|*.a;*.b|B|*.c|C");
  ASSERT_EQ(entries.size(), 3u);
  EXPECT_EQ(entries[0].Description, "A");
  EXPECT_EQ(entries[0].Patterns, (std::vector<std::string>{"*.a", "*.b"}));
  EXPECT_EQ(entries[1].Patterns, (std::vector<std::string>{"*.c"}));
  EXPECT_EQ(entries[2].Description, "C");
  EXPECT_TRUE(entries[2].Patterns.empty());
  // An empty string gives no entry at all, not one blank entry.
  EXPECT_TRUE(ParseFilter("").empty());
}

}  // namespace
}  // namespace velmora
