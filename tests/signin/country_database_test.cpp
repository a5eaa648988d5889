// The country database: copied into the documents folder once, listed in stored order
// without the rows whose TelCode is 0.

#include <gtest/gtest.h>

#include "signin/database_handler.h"
#include "tests/signin/signin_fixture.h"

namespace signin_test {
namespace {

// Gives each test its own pair of temporary folders: a resource folder holding a three-row
// country_list.db, and an empty data folder for the documents copy. Tests build a DatabaseHandler
// over the shared folders object, and may rewrite the resource file before or after init() to see
// which version gets listed.
class CountryDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resources = makeTempDir("signin-res");
    data = makeTempDir("signin-data");
    writeResource({{"India", "91", "IN"}, {"Antarctica", "0", "AQ"}, {"Albania", "355", "AL"}});
    auto opened = engine::Folders::open({resources, data});
    ASSERT_TRUE(opened) << opened.error();
    folders.emplace(std::move(*opened));
  }
  void TearDown() override {
    fs::remove_all(resources);
    fs::remove_all(data);
  }

  // TelCode is given as SQL text so a row can hold an integer, a real or plain text.
  void writeResource(const std::vector<std::array<std::string, 3>>& rows) {
    const std::string path = resources + "/country_list.db";
    // A test may call this again after SetUp, and CREATE TABLE would fail on a file that already
    // has the table.
    fs::remove(path);
    auto db = engine::Database::open(path);
    ASSERT_TRUE(db) << db.error();
    ASSERT_TRUE(db->exec("CREATE TABLE CountriesList (country TEXT, TelCode, code TEXT);"));
    for (const auto& [country, tel, code] : rows) {
      engine::SqlValue telValue = tel;
      // Text made only of digits is bound as an integer, so "91" is stored as 91, while "0.0" and
      // "x1" stay text. The digits must fit in 64 bits, or stoll throws.
      if (!tel.empty() && tel.find_first_not_of("0123456789") == std::string::npos)
        telValue = std::int64_t{std::stoll(tel)};
      ASSERT_TRUE(
          db->query("INSERT INTO CountriesList VALUES (?, ?, ?)", {country, telValue, code}));
    }
  }
  std::string documentsCopy() {
    // Read as binary so the comparison is byte for byte. A missing copy gives an empty string,
    // which cannot equal the original.
    std::ifstream in(folders->path(engine::BaseDir::Documents) + "/country_list.db",
                     std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }

  std::string resources, data;
  std::optional<engine::Folders> folders;
};

TEST_F(CountryDatabaseTest, ListsStoredOrderWithoutTelCodeZero) {
  // Must come before init(), which copies the resource file only when there is no copy yet.
  writeResource({{"Zambia", "260", "ZM"},
                 {"Antarctica", "0", "AQ"},
                 {"India", "91", "IN"},
                 {"Nowhere", "0.0", "NW"},
                 {"Odd", "x1", "OD"}});
  signin::DatabaseHandler db(*folders);
  db.init();
  ASSERT_TRUE(db.isOpen());
  // Integer 0 and text "0.0" both count as zero and drop out, but "x1" is kept as "+x1".
  const std::vector<signin::CountryCode> expected = {
      {"Zambia", "+260", "ZM"}, {"India", "+91", "IN"}, {"Odd", "+x1", "OD"}};
  auto first = db.getCountryCodesList();
  EXPECT_EQ(first, expected);
  // Each call reads afresh: what a caller does to its list stays with it.
  first[0].name = "Changed";
  EXPECT_EQ(db.getCountryCodesList(), expected);
}

TEST_F(CountryDatabaseTest, CopiedOnceAndKept) {
  // Taken now because the later writeResource deletes this file.
  std::ifstream in(resources + "/country_list.db", std::ios::binary);
  std::stringstream original;
  original << in.rdbuf();
  {
    signin::DatabaseHandler db(*folders);
    db.init();
    db.closeDb();
    EXPECT_FALSE(db.isOpen());
    db.closeDb();  // a second close is harmless
    EXPECT_FALSE(db.isOpen());
    EXPECT_TRUE(db.getCountryCodesList().empty());
  }
  EXPECT_EQ(documentsCopy(), original.str());

  // A newer file among the resources does not replace the copy.
  writeResource({{"Elsewhere", "999", "EW"}});
  signin::DatabaseHandler again(*folders);
  again.init();
  ASSERT_TRUE(again.isOpen());
  auto list = again.getCountryCodesList();
  // The old copy has three rows less Antarctica, so two remain; the new file would give one.
  ASSERT_EQ(list.size(), 2u);
  EXPECT_EQ(list[0].name, "India");
}

TEST(ShippedCountryDatabase, StartsWithIndiaAndListsNoZeroCodes) {
  const std::string data = makeTempDir("signin-data");
  auto folders = engine::Folders::open({FENNICK_SOURCE_DIR "/assets", data});
  ASSERT_TRUE(folders) << folders.error();
  signin::DatabaseHandler db(*folders);
  db.init();
  auto list = db.getCountryCodesList();
  // Stops the test here if the list is short, since list[0] needs an entry.
  ASSERT_GT(list.size(), 200u);
  EXPECT_EQ(list[0], (signin::CountryCode{"India", "+91", "IN"}));
  for (const auto& c : list) {
    EXPECT_NE(c.code, "+0") << c.name;
    // A code stored as a real would show up with a decimal point, such as "+91.0".
    EXPECT_EQ(c.code.find('.'), std::string::npos) << c.name;
  }
  db.closeDb();
  // Only the data folder is removed; the resources here are the source tree's own assets.
  fs::remove_all(data);
}

}  // namespace
}  // namespace signin_test
