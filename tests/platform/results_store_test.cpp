// The results store on every system: what it does the same way everywhere.
#include "platform/results_store.h"

#include <filesystem>

#include "support/in_temp_dir.h"

namespace temiros {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "S07.tr5";
constexpr const char* kEarlier = "earlier line\r\n";
constexpr const char* kLine = "the new line\r\n";

using ResultsStoreTest = InTempDir;

// An empty error code converts to false, so ASSERT_FALSE and EXPECT_FALSE around Open and Append
// mean that the call succeeded.
TEST_F(ResultsStoreTest, AppendsToTheNamedFileAndClosesIt) {
  WriteBytes(kName, kEarlier);
  ResultsStore store;
  EXPECT_TRUE(store.Exists(kName));
  EXPECT_FALSE(store.Exists("other.tr5"));
  ASSERT_FALSE(store.Open(kName));
  EXPECT_TRUE(store.IsOpen());
  EXPECT_FALSE(store.Append(kLine));
  // One Append also gives the file back, so a second line would need another Open.
  EXPECT_FALSE(store.IsOpen());
  EXPECT_EQ(Contents(kName), std::string(kEarlier) + kLine);
}

TEST_F(ResultsStoreTest, ADirectoryOfTheNameCannotBeOpened) {
  ASSERT_TRUE(fs::create_directory(kName));
  ResultsStore store;
  EXPECT_EQ(store.Open(kName), std::errc::is_a_directory);
  EXPECT_FALSE(store.IsOpen());
  // After the failed Open, Append has no file and must report that, not pretend success.
  EXPECT_EQ(store.Append(kLine), std::errc::bad_file_descriptor);
}

}  // namespace
}  // namespace temiros
