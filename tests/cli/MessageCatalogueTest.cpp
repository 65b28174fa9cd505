// The .mo reader that rugo.exe looks its Russian texts up with, on the
// catalogue that msgfmt made of po/ru.po.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cli/MessageCatalogue.h"
#include "tests/support/TempDir.h"

namespace rugo {
namespace {

std::vector<unsigned char> Bytes(const std::string& text) { return {text.begin(), text.end()}; }

TEST(MessageCatalogue, FindsEveryTranslationOfTheCatalogue) {
  const std::vector<unsigned char> bytes = Bytes(test::ReadBytes(RUGO_RUSSIAN_MO));
  const MessageCatalogue catalogue(bytes);
  struct Case {
    const char* original;
    const char* translation;  // nullptr for none
  };
  const Case cases[] = {
      {"write error", "ошибка записи"},
      {"write error: %s", "ошибка записи: %s"},
      {"Try 'rugo --help' for more information.",
       "По команде «rugo --help» можно получить дополнительную информацию."},
      {"Usage: rugo [OPTION]... [FILE]\n", "Использование: rugo [ПАРАМЕТР]... [ФАЙЛ]\n"},
      // What is not there, before, among and after the originals.
      {"\x01", nullptr},
      {"write", nullptr},
      {"write error: %sx", nullptr},
      {"\xff", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.original);
    const char* found = catalogue.Find(c.original);
    if (c.translation == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_STREQ(found, c.translation);
    }
  }
}

TEST(MessageCatalogue, BytesThatAreNoCatalogueTranslateNothing) {
  const std::string mo = test::ReadBytes(RUGO_RUSSIAN_MO);
  std::string tableOutside = mo;
  tableOutside[15] = '\x7f';   // the originals' table far beyond the end
  std::string bigEndian = mo;  // the magic number the other way round
  std::swap(bigEndian[0], bigEndian[3]);
  std::swap(bigEndian[1], bigEndian[2]);
  for (const std::string& text : {std::string(), std::string("\xde\x12\x04"), std::string(20, '\0'),
                                  tableOutside, bigEndian}) {
    const std::vector<unsigned char> bytes = Bytes(text);
    EXPECT_EQ(MessageCatalogue(bytes).Find("write error"), nullptr);
  }
}

}  // namespace
}  // namespace rugo
