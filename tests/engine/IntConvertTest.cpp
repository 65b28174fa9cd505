/*
 * Checks conversions between text and integers against fixed inputs and results. TryStrToInt
 * reports failure as an empty optional, StrToIntDef turns such a failure into a default,
 * WrittenNumber accepts a narrower set of spellings, and IntToStr goes the other way. The tests
 * share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <optional>

#include "engine/IntConvert.h"

namespace rugo {
namespace {

struct ConversionCase {
  const char* text;
  std::optional<std::int32_t> expected;  // nullopt: the text does not convert
};

// Decimal text must lie in the int32_t range, whereas hexadecimal text gives a 32-bit pattern:
// 2147483648 fails, yet $80000000 becomes INT32_MIN. Size is judged by value and not by digit
// count, so $0FFFFFFFF passes with nine digits.
TEST(IntConvert, ConvertsExactlyTheAcceptedForms) {
  const ConversionCase cases[] = {
      // Hexadecimal prefixes, in either letter case, with or without spaces.
      {"0x1A", 26},
      {"0X1A", 26},
      {"x1A", 26},
      {"X1A", 26},
      {"$1A", 26},
      {"$1a", 26},
      {"  0x1A", 26},
      {" $1a", 26},
      {"   X1A", 26},
      // Decimal with spaces, leading zeros and signs.
      {"7", 7},
      {"   7", 7},
      {"007", 7},
      {"0", 0},
      {"-0", 0},
      {"+0", 0},
      {"-3", -3},
      {"+3", 3},
      {"  -3", -3},
      {"0000000000000000000000007", 7},
      // Range limits.
      {"2147483647", 2147483647},
      {"-2147483648", INT32_MIN},
      {"2147483648", std::nullopt},
      {"-2147483649", std::nullopt},
      {"99999999999999999999", std::nullopt},
      {"$7FFFFFFF", 2147483647},
      {"$80000000", INT32_MIN},
      {"$FFFFFFFF", -1},
      {"$ffffffff", -1},
      {"$100000000", std::nullopt},
      {"$0FFFFFFFF", -1},
      {"0x000000000000000001", 1},
      {"$0", 0},
      // Everything else fails.
      {"", std::nullopt},
      {" ", std::nullopt},
      {"   ", std::nullopt},
      {"7a", std::nullopt},
      {"seven", std::nullopt},
      {"7.0", std::nullopt},
      {"$", std::nullopt},
      {"x", std::nullopt},
      {"0x", std::nullopt},
      {"X", std::nullopt},
      {"+", std::nullopt},
      {"-", std::nullopt},
      {"\t7", std::nullopt},
      {"7 ", std::nullopt},
      {"7\t", std::nullopt},
      {"-$3", std::nullopt},
      {"+$3", std::nullopt},
      {"-0x3", std::nullopt},
      {"+x3", std::nullopt},
      {"0x-3", std::nullopt},
      {"$+3", std::nullopt},
      {"$G", std::nullopt},
      {"00x1A", std::nullopt},
      {"- 3", std::nullopt},
      {"1 000", std::nullopt},
      {"\xD0\xB7", std::nullopt},
      {"0b101", std::nullopt},
      {"1e3", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string("text \"") + c.text + "\"");
    // Comparing optionals keeps a failure apart from a real zero: "" must give nullopt while "0"
    // gives 0.
    EXPECT_EQ(TryStrToInt(c.text), c.expected);
  }
}

TEST(IntConvert, EmbeddedNulIsNotANumber) {
  // The length is passed because a view built from the pointer alone would end at the NUL and hold
  // just "3", which converts.
  EXPECT_EQ(TryStrToInt(std::string_view("3\0", 2)), std::nullopt);
}

TEST(IntConvert, DefaultStandsInForText) {
  EXPECT_EQ(StrToIntDef("12", 1), 12);
  EXPECT_EQ(StrToIntDef("twelve", 1), 1);
  EXPECT_EQ(StrToIntDef("", -5), -5);
}

// The accepted range is 1 to 2147483648, one past the int32_t maximum, hence the 64-bit literals.
TEST(IntConvert, RecognisesNumbersWrittenAsIntToStrWritesThem) {
  EXPECT_EQ(WrittenNumber("1"), 1);
  EXPECT_EQ(WrittenNumber("2147483647"), 2147483647LL);
  EXPECT_EQ(WrittenNumber("2147483648"), 2147483648LL);
  for (const char* text :
       {"", "0", "01", "+1", "-1", " 1", "1 ", "1.0", "x1", "2147483649", "9999999999",
        "10000000000", "999999999999999999", "1000000000000000000", "99999999999999999999"}) {
    EXPECT_EQ(WrittenNumber(text), std::nullopt) << text;
  }
}

TEST(IntConvert, FormatsDecimalWithoutPaddingOrPlusSign) {
  EXPECT_EQ(IntToStr(0), "0");
  EXPECT_EQ(IntToStr(12), "12");
  EXPECT_EQ(IntToStr(-3), "-3");
  // The magnitude does not fit int32_t, so negating the value in 32 bits would overflow.
  EXPECT_EQ(IntToStr(INT32_MIN), "-2147483648");
  EXPECT_EQ(IntToStr(2147483648LL), "2147483648");
}

}  // namespace
}  // namespace rugo
