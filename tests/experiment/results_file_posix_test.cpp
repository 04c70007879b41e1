// The results file on POSIX systems: the permissions of a new file, a read-only directory, a
// device that refuses the line, a line cut short by a file size limit.
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include "experiment/results_file.h"
#include "experiment/short_game.h"
#include "game.h"
#include "support/headless_machine.h"
#include "support/in_temp_dir.h"

namespace temiros {
namespace {

using ResultsFilePosixTest = InTempDir;

TEST_F(ResultsFilePosixTest, OpeningCreatesAnEmptyFileWithTheUsualPermissions) {
  HeadlessMachine m;
  Game g(m);
  g.results.subjectName = "new";
  EXPECT_FALSE(ResultsFileExists(g));
  const mode_t oldMask = umask(022);
  const bool opened = OpenResultsFile(g);
  umask(oldMask);
  ASSERT_TRUE(opened);
  EXPECT_TRUE(ResultsFileExists(g));
  struct stat st {};
  ASSERT_EQ(stat("new.tr5", &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
  EXPECT_EQ(st.st_size, 0);
  CloseResultsFile(g);
  EXPECT_FALSE(g.results.store.IsOpen());
}

TEST_F(ResultsFilePosixTest, AReadOnlyDirectoryTakesNoNewFile) {
  // Permissions do not stop the superuser; the directory test above covers that case.
  if (geteuid() == 0) GTEST_SKIP() << "running as root, where a read-only directory is writable";
  ASSERT_EQ(chmod(".", 0555), 0);
  HeadlessMachine m;
  Game g(m);
  g.results.subjectName = "S07";
  EXPECT_FALSE(OpenResultsFile(g));
  EXPECT_FALSE(g.results.store.IsOpen());
  EXPECT_FALSE(Exists("S07.tr5"));
}

TEST_F(ResultsFilePosixTest, ALineTheDiskRefusesIsKeptWithItsReason) {
  // The subject's file is the device that answers every write with "no space left".
  if (mknod("S07.tr5", S_IFCHR | 0666, makedev(1, 7)) != 0) {
    GTEST_SKIP() << "cannot make a /dev/full device node here: " << std::strerror(errno);
  }
  HeadlessMachine m;
  Game g(m);
  PlayShortGame(g);
  ASSERT_TRUE(OpenResultsFile(g));
  WriteResultLine(g);

  EXPECT_EQ(g.results.unsavedLine, kShortGameLine);
  EXPECT_EQ(g.results.saveError, std::strerror(ENOSPC));
  EXPECT_FALSE(g.results.store.IsOpen());
}

TEST_F(ResultsFilePosixTest, ALineCutShortLeavesNoHalfLineBehind) {
  // A file size limit lets the first write go out in part and refuses the rest (EFBIG): the
  // same course a disk that fills up in the middle of the line takes.
  const std::string earlier = "0,S07_|_2->1;  9+01;  20=   0+  0_|_1;16,09,020_\r\n";
  WriteBytes("S07.tr5", earlier);
  HeadlessMachine m;
  Game g(m);
  PlayShortGame(g);
  ASSERT_TRUE(OpenResultsFile(g));

  rlimit oldLimit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &oldLimit), 0);
  rlimit limit = oldLimit;
  limit.rlim_cur = earlier.size() + 10;
  const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  WriteResultLine(g);
  setrlimit(RLIMIT_FSIZE, &oldLimit);
  std::signal(SIGXFSZ, oldHandler);

  EXPECT_EQ(g.results.unsavedLine, kShortGameLine);
  EXPECT_EQ(g.results.saveError, std::strerror(EFBIG));
  EXPECT_EQ(Contents("S07.tr5"), earlier);
}

}  // namespace
}  // namespace temiros
