// The results store on POSIX systems: links, files changed under the game, locks of other
// processes, FIFOs and file size limits.
#include "platform/results_store.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>

#include "support/in_temp_dir.h"

namespace temiros {
namespace {

namespace fs = std::filesystem;

constexpr const char* kName = "S07.tr5";
constexpr const char* kEarlier = "earlier line\r\n";
constexpr const char* kLine = "the new line\r\n";

using ResultsStorePosixTest = InTempDir;

void WriteFile(const std::string& name, const std::string& bytes) {
  std::ofstream(name, std::ios::binary) << bytes;
}

// Symbolic links of the file's name, wherever they point, are never followed: not by the
// existence test, not by the open, and nothing is created at a link's target.
TEST_F(ResultsStorePosixTest, RefusesSymbolicLinks) {
  ASSERT_EQ(mkdir("elsewhere", 0755), 0);
  WriteBytes("elsewhere/target.tr5", kEarlier);
  WriteBytes("here.tr5", kEarlier);
  const struct {
    const char* link;
    const char* target;
  } kLinks[] = {
      {"outside.tr5", "elsewhere/target.tr5"},
      {"inside.tr5", "here.tr5"},
      {"dangling.tr5", "elsewhere/created.tr5"},
      {"absolute.tr5", "/dev/null"},
  };
  ResultsStore store;
  for (const auto& l : kLinks) {
    ASSERT_EQ(symlink(l.target, l.link), 0) << l.link;
    EXPECT_FALSE(store.Exists(l.link)) << l.link;
    EXPECT_EQ(store.Open(l.link), std::errc::too_many_symbolic_link_levels) << l.link;
    EXPECT_FALSE(store.IsOpen()) << l.link;
  }
  EXPECT_EQ(Contents("elsewhere/target.tr5"), kEarlier);
  EXPECT_EQ(Contents("here.tr5"), kEarlier);
  EXPECT_FALSE(Exists("elsewhere/created.tr5"));
}

// What may happen to the file between the dialog and the end of the game, and where the line
// must then be: in the file that bears the name at that moment.
struct ChangeCase {
  const char* name;
  std::function<void()> change;
  std::string expected;  // the contents of S07.tr5 afterwards
};

const ChangeCase kChanges[] = {
    {"Untouched", [] {}, std::string(kEarlier) + kLine},
    {"Deleted", [] { fs::remove(kName); }, kLine},
    {"RenamedAway", [] { fs::rename(kName, "S07.old"); }, kLine},
    {"ReplacedLikeAnEditorSaves",
     [] {
       WriteFile("S07.tmp", "edited\r\n");
       fs::rename("S07.tmp", kName);
     },
     std::string("edited\r\n") + kLine},
    {"TruncatedInPlace", [] { WriteFile(kName, ""); }, kLine},
    {"ReplacedByAHardLinkOfAnother",
     [] {
       WriteFile("other.tr5", "other\r\n");
       fs::remove(kName);
       fs::create_hard_link("other.tr5", kName);
     },
     std::string("other\r\n") + kLine},
};

class ResultsStoreChangeTest : public InTempDir,
                               public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(ResultsStoreChangeTest, TheLineGoesToTheFileThatBearsTheNameAtWriteTime) {
  const ChangeCase& c = GetParam();
  WriteBytes(kName, kEarlier);
  ResultsStore store;
  ASSERT_FALSE(store.Open(kName));
  c.change();
  EXPECT_FALSE(store.Append(kLine));
  EXPECT_EQ(Contents(kName), c.expected);
  if (Exists("S07.old")) {
    EXPECT_EQ(Contents("S07.old"), kEarlier) << "the renamed file is left as it was";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, ResultsStoreChangeTest, ::testing::ValuesIn(kChanges),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResultsStorePosixTest, ANameReplacedByALinkTakesNoLine) {
  WriteBytes(kName, kEarlier);
  WriteBytes("target.tr5", "");
  ResultsStore store;
  ASSERT_FALSE(store.Open(kName));
  fs::remove(kName);
  fs::create_symlink("target.tr5", kName);
  EXPECT_EQ(store.Append(kLine), std::errc::too_many_symbolic_link_levels);
  EXPECT_EQ(Contents("target.tr5"), "");
}

// The directory is the one the store was made in, held open: neither a change of the current
// directory nor a rename of the directory sends the line elsewhere.
TEST_F(ResultsStorePosixTest, TheDirectoryIsTheOneHeldSinceTheStart) {
  ASSERT_EQ(mkdir("start", 0755), 0);
  ASSERT_EQ(mkdir("later", 0755), 0);
  fs::current_path("start");
  ResultsStore store;
  ASSERT_FALSE(store.Open(kName));
  fs::remove(kName);  // so the line must create it again, in the held directory
  fs::current_path(dir_ / "later");
  fs::rename(dir_ / "start", dir_ / "moved");
  EXPECT_FALSE(store.Append(kLine));
  EXPECT_EQ(Contents((dir_ / "moved" / kName).string()), kLine);
  EXPECT_FALSE(Exists((dir_ / "later" / kName).string()));
}

TEST_F(ResultsStorePosixTest, ADeletedDirectoryTakesNoLine) {
  ASSERT_EQ(mkdir("start", 0755), 0);
  fs::current_path("start");
  ResultsStore store;
  ASSERT_FALSE(store.Open(kName));
  fs::current_path(dir_);
  fs::remove_all("start");
  EXPECT_EQ(store.Append(kLine), std::errc::no_such_file_or_directory);
  EXPECT_FALSE(store.IsOpen());
}

// A second writer holds the lock, lets the store wait, and appends its own line meanwhile: the
// store's line comes after it, whole.
TEST_F(ResultsStorePosixTest, WaitsForTheLockOfAnotherWriter) {
  WriteBytes(kName, "");
  ResultsStore store;
  ASSERT_FALSE(store.Open(kName));
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  const pid_t other = fork();
  ASSERT_GE(other, 0);
  if (other == 0) {
    const int fd = open(kName, O_WRONLY | O_APPEND);
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    if (fd < 0 || fcntl(fd, F_SETLK, &lock) != 0) _exit(1);
    (void)!write(ready[1], "x", 1);
    usleep(300 * 1000);
    const std::string_view theirs = "the other station's line\r\n";
    _exit(write(fd, theirs.data(), theirs.size()) == static_cast<ssize_t>(theirs.size()) ? 0 : 1);
  }
  char byte = 0;
  ASSERT_EQ(read(ready[0], &byte, 1), 1);
  EXPECT_FALSE(store.Append(kLine));
  int status = 0;
  ASSERT_EQ(waitpid(other, &status, 0), other);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  close(ready[0]);
  close(ready[1]);
  EXPECT_EQ(Contents(kName), std::string("the other station's line\r\n") + kLine);
}

// A FIFO of that name: refused without a reader; with one that leaves before the line is
// written, the write fails (the store ignores SIGPIPE, so the test lives on to see it).
TEST_F(ResultsStorePosixTest, AFifoWhoseReaderLeftFailsTheWrite) {
  ASSERT_EQ(mkfifo(kName, 0644), 0);
  ResultsStore store;
  EXPECT_EQ(store.Open(kName), std::errc::no_such_device_or_address);
  const int reader = open(kName, O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  ASSERT_FALSE(store.Open(kName));
  close(reader);
  EXPECT_EQ(store.Append(kLine), std::errc::broken_pipe);
  EXPECT_FALSE(store.IsOpen());
}

// A file size limit lets part of the line out and refuses the rest; without SIGXFSZ ignored by
// the store the test process would end here. The part that went out is cut back.
TEST_F(ResultsStorePosixTest, AFileSizeLimitFailsTheWriteAndLeavesNoPartLine) {
  WriteBytes(kName, kEarlier);
  ResultsStore store;
  ASSERT_FALSE(store.Open(kName));
  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit limit = oldLimit;
  limit.rlim_cur = std::string_view(kEarlier).size() + 4;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  const std::error_code error = store.Append(kLine);
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  EXPECT_EQ(error, std::errc::file_too_large);
  EXPECT_EQ(Contents(kName), kEarlier);
}

}  // namespace
}  // namespace temiros
