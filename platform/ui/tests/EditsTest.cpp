/*
 * Tests the plain editors. applyEditMask places raw characters around the literals of a mask, and
 * a date edit, a memo and a length-limited edit are driven through ui::user as a user types.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Edits.h"
#include "platform/ui/Form.h"
#include "platform/ui/ScriptedHost.h"
#include "platform/ui/User.h"

namespace ui = apuracao::ui;
namespace db = apuracao::db;

TEST(EditMask, FormatsDigitsWithTheLiteralsOfTheMask) {
  struct Case {
    const char* mask;
    const char* raw;
    const char* shown;
  };
  // The pattern is the part before the first ';'. Short input stops after its last character, so
  // "1234" gives "12.34". Input longer than the mask is appended unformatted, so "123456" with
  // "99/99" gives "12/3456". An empty mask passes the text through.
  for (const Case& c : {Case{"999.999.999-99;0;_", "12345678901", "123.456.789-01"},
                        Case{"99.999.999/9999-99;0;_", "12345678000195", "12.345.678/0001-95"},
                        Case{"99.999.999/9999-99;0;_", "1234", "12.34"},
                        Case{"", "abc", "abc"},
                        Case{"99/99", "123456", "12/3456"}})
    EXPECT_EQ(ui::applyEditMask(c.mask, c.raw), c.shown) << c.mask << " " << c.raw;
}

TEST(Editors, DatesMemosAndLengthsAsTheUserTypesThem) {
  ui::ScriptedHost host;
  ui::Application app(host);
  auto& form = app.create<ui::Form>("F");
  auto& date = form.add<ui::DateEdit>("edtData");
  auto& memo = form.add<ui::Memo>("Memo1");
  auto& code = form.add<ui::Edit>("edtCodigo");
  code.setMaxLength(3);
  int dateChanges = 0;
  date.onChange = [&](ui::Component&) { ++dateChanges; };
  form.show();

  ui::user::type(date, "29/02/2024");
  EXPECT_EQ(date.date(), db::Date(2024, 2, 29));
  // The 'x' makes the text no date; on leaving, it gives way to the last valid date. Only the
  // valid date and the clearing count as changes, giving 2.
  ui::user::typeKeys(date, "x");
  ui::user::leave(form);
  EXPECT_EQ(date.text(), "29/02/2024") << "text that is no date gives way to the last date";
  ui::user::type(date, "");
  EXPECT_FALSE(date.date());
  EXPECT_EQ(dateChanges, 2);

  ui::user::typeKeys(memo, "ab");
  // Enter starts a new line in the memo, and Backspace then drops the "c", leaving "ab\n".
  ui::user::pressKey(form, ui::Key::Enter);
  ui::user::typeKeys(memo, "c");
  EXPECT_EQ(memo.lines(), (std::vector<std::string>{"ab", "c"}));
  ui::user::pressKey(form, ui::Key::Backspace);
  EXPECT_EQ(memo.text(), "ab\n");

  // With a maximum length of 3, only "123" of "12345" is kept.
  ui::user::typeKeys(code, "12345");
  EXPECT_EQ(code.text(), "123");
  code.selectAll();  // the search dialog selects the text it shows: typing replaces it
  ui::user::typeKeys(code, "9");
  EXPECT_EQ(code.text(), "9");
  code.setReadOnly(true);
  // A read-only edit refuses the whole replacement and keeps "9".
  EXPECT_FALSE(ui::user::edit(code, "7"));
  EXPECT_EQ(code.text(), "9");
}
