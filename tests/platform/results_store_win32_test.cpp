// The results store on Windows: names made into names Windows allows, a lock held by another
// station, the file and its folder held while the game runs.
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/results_store.h"
#include "support/in_temp_dir.h"

namespace temiros {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "S07.tr5";
constexpr const char* kLine = "the new line\r\n";

using ResultsStoreWin32Test = InTempDir;

// A name Windows forbids goes to the file of an allowed name; the line itself is never changed.
struct NameCase {
  const char* name;
  const char* fileName;
};

constexpr NameCase kNames[] = {
    {"a<b>c:d\"e\\f|g?h*i.tr5", "a_b_c_d_e_f_g_h_i.tr5"},
    {"tab\there.tr5", "tab_here.tr5"},
    {"dots and blanks. .", "dots and blanks___"},
    {"CON.tr5", "CON_.tr5"},
    {"nul.tr5", "nul_.tr5"},
    {"Aux.tr5", "Aux_.tr5"},
    {"PRN", "PRN_"},
    {"COM1.tr5", "COM1_.tr5"},
    {"lpt9.tr5", "lpt9_.tr5"},
    {"NUL .tr5", "NUL_ .tr5"},
    {"CONSOLE.tr5", "CONSOLE.tr5"},
    {"COM10.tr5", "COM10.tr5"},
    {"COM\xC2\xB9.tr5", "COM\xC2\xB9_.tr5"},  // the superscript digits, as typed in code page 437
    {"lpt\xC2\xB2.tr5", "lpt\xC2\xB2_.tr5"},
    {"LPT\xC2\xB3", "LPT\xC2\xB3_"},
    {"COM\xE2\x81\xB4.tr5", "COM\xE2\x81\xB4.tr5"},  // a superscript four names no port
    {"\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F.tr5", "\xD0\x96\xD0\xB5\xD0\xBD\xD1\x8F.tr5"},
};

TEST_F(ResultsStoreWin32Test, NamesWindowsForbidsBecomeAllowedNames) {
  for (const NameCase& c : kNames) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(StoredFileName(c.name), c.fileName);
    const std::string line = std::string("0,") + c.name + "_|_2->2;\r\n";
    {
      ResultsStore store;
      ASSERT_FALSE(store.Open(c.name));
      EXPECT_TRUE(store.Exists(c.name));
      EXPECT_FALSE(store.Append(line));
    }
    EXPECT_EQ(Names(), std::vector<std::string>{c.fileName});
    EXPECT_EQ(Contents(c.fileName), line);
    fs::remove(Utf8Path(c.fileName));
  }
}

// Starts another station that takes the lock on the file and appends its line; returns once it
// holds the lock.
PROCESS_INFORMATION StartOtherStation(const std::string& file, const std::string& line) {
  wchar_t self[MAX_PATH];
  GetModuleFileNameW(nullptr, self, MAX_PATH);
  const std::wstring program = (fs::path(self).parent_path() / "other_station.exe").wstring();
  std::wstring command = L"\"" + program + L"\" " + fs::path(file).wstring() + L" \"" +
                         fs::path(line).wstring() + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                      &startup, &process)) {
    ADD_FAILURE() << "cannot start other_station.exe: error " << GetLastError();
    return process;
  }
  const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!fs::exists(file + ".locked") && std::chrono::steady_clock::now() < giveUp) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_TRUE(fs::exists(file + ".locked")) << "the other station did not take the lock";
  return process;
}

// The other station holds the lock and appends its own line meanwhile: the store waits, and
// its line comes after the other's, whole.
TEST_F(ResultsStoreWin32Test, WaitsForTheLockOfAnotherStation) {
  WriteBytes(kName, "");
  ResultsStore store;
  ASSERT_FALSE(store.Open(kName));
  const PROCESS_INFORMATION other = StartOtherStation(kName, "the other station's line");
  ASSERT_NE(other.hProcess, nullptr);
  EXPECT_FALSE(store.Append(kLine));
  WaitForSingleObject(other.hProcess, INFINITE);
  DWORD status = 1;
  GetExitCodeProcess(other.hProcess, &status);
  CloseHandle(other.hProcess);
  CloseHandle(other.hThread);
  EXPECT_EQ(status, 0u);
  EXPECT_EQ(Contents(kName), std::string("the other station's line") + kLine);
}

// While the game holds them, Windows refuses to delete, rename or replace the file, so the line
// can only reach the file that bears the name. The folder is the one held since the start,
// whatever the current directory has become: Windows refuses to move it too, and where the
// system lets it move (Wine), the line follows it.
TEST_F(ResultsStoreWin32Test, TheLineGoesToTheHeldFileInTheHeldFolder) {
  fs::create_directory("start");
  fs::create_directory("later");
  fs::current_path("start");
  WriteBytes(kName, "earlier\r\n");
  WriteBytes("edited.tr5", "edited\r\n");
  ResultsStore store;
  ASSERT_FALSE(store.Open(kName));
  std::error_code error;
  fs::remove(kName, error);
  fs::rename(kName, "S07.old", error);
  fs::rename("edited.tr5", kName, error);
  EXPECT_EQ(Contents(kName), "earlier\r\n");
  EXPECT_FALSE(fs::exists("S07.old"));
  fs::current_path(dir_ / "later");
  fs::rename(dir_ / "start", dir_ / "moved", error);
  const fs::path held = fs::exists(dir_ / "start") ? dir_ / "start" : dir_ / "moved";
  EXPECT_FALSE(store.Append(kLine));
  EXPECT_EQ(Contents((held / kName).string()), std::string("earlier\r\n") + kLine);
  EXPECT_FALSE(fs::exists(dir_ / "later" / kName));
}

// A file another program holds open without sharing is there all the same: it exists, and the
// open that follows is refused, so the dialog says "OK" and then "<== Can't open".
TEST_F(ResultsStoreWin32Test, AFileHeldWithoutSharingExistsAndCannotBeOpened) {
  WriteBytes(kName, "earlier\r\n");
  const HANDLE held = CreateFileW(Utf8Path(kName).wstring().c_str(), GENERIC_READ | GENERIC_WRITE,
                                  0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  ASSERT_NE(held, INVALID_HANDLE_VALUE);
  ResultsStore store;
  EXPECT_TRUE(store.Exists(kName));
  EXPECT_TRUE(store.Open(kName));
  EXPECT_FALSE(store.IsOpen());
  CloseHandle(held);
  EXPECT_EQ(Contents(kName), "earlier\r\n");
}

// A folder where no file can be made: the open fails and says why, and nothing is made. Windows
// keeps a folder writable whatever its read-only attribute says, so the folder is made
// read-only from outside, by tests/windows/read_only_folder.sh, which names it in
// TEMIROS_READ_ONLY_FOLDER.
TEST_F(ResultsStoreWin32Test, AReadOnlyFolderTakesNoNewFile) {
  const char* folder = std::getenv("TEMIROS_READ_ONLY_FOLDER");
  if (folder == nullptr) GTEST_SKIP() << "run by tests/windows/read_only_folder.sh";
  fs::current_path(folder);
  ResultsStore store;
  const std::error_code error = store.Open(kName);
  EXPECT_TRUE(error == std::errc::permission_denied || error == std::errc::read_only_file_system)
      << error.message();
  EXPECT_FALSE(store.IsOpen());
  EXPECT_FALSE(store.Exists(kName));
  EXPECT_FALSE(fs::exists(kName));
}

}  // namespace
}  // namespace temiros
