// temiros-results among the things a POSIX file system holds besides results files: FIFOs,
// devices, sockets and symbolic links, real ones.
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "results/results_run.h"

namespace temiros::results {
namespace {

namespace fs = std::filesystem;

// A socket bound to a name in the current directory, as a server leaves it.
class BoundSocket {
 public:
  explicit BoundSocket(const std::string& name) {
    fd_ = socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    std::strncpy(address.sun_path, name.c_str(), sizeof address.sun_path - 1);
    bound_ = fd_ >= 0 && bind(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  }
  ~BoundSocket() {
    if (fd_ >= 0) close(fd_);
  }
  bool Bound() const { return bound_; }

 private:
  int fd_ = -1;
  bool bound_ = false;
};

using ResultsProgramPosixTest = ResultsProgramTest;

// Each is named and refused at once; none is opened, none is waited for (a FIFO without a
// writer would hold a blocking open or read for ever, /dev/zero would fill the memory).
TEST_F(ResultsProgramPosixTest, NamesEverythingButRegularFilesAndNeverWaits) {
  ASSERT_EQ(mkfifo("fifo.tr5", 0600), 0);
  fs::create_symlink("/dev/zero", "zero.tr5");
  fs::create_symlink("fifo.tr5", "to-fifo.tr5");
  const BoundSocket socket("socket.tr5");
  ASSERT_TRUE(socket.Bound());
  WriteBytes("a.tr5", kEscLine + "\r\n");
  fs::create_symlink("a.tr5", "to-a.tr5");

  EXPECT_EQ(Run({"fifo.tr5", "zero.tr5", "/dev/null", "socket.tr5", "to-fifo.tr5", "to-a.tr5"}),
            kFileTrouble);
  EXPECT_EQ(Err(),
            "fifo.tr5: not a regular file\nzero.tr5: not a regular file\n"
            "/dev/null: not a regular file\nsocket.tr5: not a regular file\n"
            "to-fifo.tr5: not a regular file\n");
  // A link to a results file is read as the file.
  EXPECT_EQ(Out(), kGameHeader + "to-a.tr5,1,S07,0,5,1,11,1,60,0,0,1,esc\n");

  // Met in a directory, the same.
  EXPECT_EQ(Run({"."}), kFileTrouble);
  EXPECT_EQ(Err(),
            "./fifo.tr5: not a regular file\n./socket.tr5: not a regular file\n"
            "./to-fifo.tr5: not a regular file\n./zero.tr5: not a regular file\n");
  EXPECT_EQ(Out(), kGameHeader + "./a.tr5,1,S07,0,5,1,11,1,60,0,0,1,esc\n" +
                       "./to-a.tr5,1,S07,0,5,1,11,1,60,0,0,1,esc\n");
}

TEST_F(ResultsProgramPosixTest, ShowsAFileNameEscaped) {
  WriteBytes("a\x1b]0;x\x07.tr5", kBadLine + "\r\n" + kEscLine + "\r\n");
  EXPECT_EQ(Run({"a\x1b]0;x\x07.tr5"}), kLinesLeftOut);
  EXPECT_EQ(Err().rfind("a\\x1b]0;x\\x07.tr5:1: minute records do not add up", 0), 0u) << Err();
  // The table holds the name as it is: it is data, not a message.
  EXPECT_NE(Out().find("a\x1b]0;x\x07.tr5,"), std::string::npos);
}

// Links in the pictures' folder lead nowhere a picture is written: not to a file elsewhere,
// not to a name that does not exist yet. --force replaces the link itself.
TEST_F(ResultsProgramPosixTest, PlotNeverWritesThroughALink) {
  WriteBytes("a.tr5", kTimeLine + "\r\n" + kEscLine + "\r\n");
  WriteBytes("precious.txt", "precious");
  fs::create_directory("pictures");
  fs::create_symlink("../precious.txt", "pictures/S07_line1.svg");
  fs::create_symlink("../new.txt", "pictures/S07_line2.svg");

  EXPECT_EQ(Run({"--plot", "pictures", "a.tr5"}), kFileTrouble);
  EXPECT_EQ(Err(),
            "pictures/S07_line1.svg: is there already, and is left as it is (--force replaces "
            "it)\npictures/S07_line2.svg: is there already, and is left as it is (--force "
            "replaces it)\n");
  EXPECT_EQ(Contents("precious.txt"), "precious");
  EXPECT_FALSE(Exists("new.txt"));
  EXPECT_TRUE(fs::is_symlink("pictures/S07_line1.svg"));

  EXPECT_EQ(Run({"--plot", "pictures", "--force", "a.tr5"}), kAllRead);
  EXPECT_EQ(Err(), "");
  EXPECT_EQ(Contents("precious.txt"), "precious");
  EXPECT_FALSE(Exists("new.txt"));
  for (const char* name : {"pictures/S07_line1.svg", "pictures/S07_line2.svg"}) {
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(name))) << name;
    EXPECT_EQ(Contents(name).rfind("<?xml", 0), 0u) << name;
  }
}

// A forced picture is a new file renamed over the old: a reader that holds the old picture
// (here a second link to it) keeps it whole.
TEST_F(ResultsProgramPosixTest, ForceReplacesAPictureByRenamingANewFileOverIt) {
  WriteBytes("a.tr5", kTimeLine + "\r\n");
  fs::create_directory("pictures");
  WriteBytes("pictures/S07_line1.svg", "the old picture");
  fs::create_hard_link("pictures/S07_line1.svg", "held.svg");
  EXPECT_EQ(Run({"--plot", "pictures", "--force", "a.tr5"}), kAllRead);
  EXPECT_EQ(Contents("held.svg"), "the old picture");
  EXPECT_EQ(Contents("pictures/S07_line1.svg").rfind("<?xml", 0), 0u);
  EXPECT_EQ(fs::hard_link_count("pictures/S07_line1.svg"), 1u);
}

// A picture that cannot be made (here a directory stands in its name) is named, nothing of it
// is left behind, and the run stops there.
TEST_F(ResultsProgramPosixTest, APictureThatCannotBeWrittenStopsTheRunAndLeavesNothing) {
  WriteBytes("a.tr5", kTimeLine + "\r\n" + kEscLine + "\r\n");
  WriteBytes("b.tr5", kEscLine + "\r\n");
  fs::create_directories("pictures/S07_line1.svg");
  EXPECT_EQ(Run({"--plot", "pictures", "--force", "a.tr5", "b.tr5"}), kFileTrouble);
  EXPECT_EQ(Err().rfind("pictures/S07_line1.svg: cannot be written: ", 0), 0u) << Err();
  EXPECT_NE(Err().find("; stopped there\n"), std::string::npos) << Err();
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator("pictures")) {
    names.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(names, std::vector<std::string>{"S07_line1.svg"});
  EXPECT_EQ(Out(), kGameHeader + "a.tr5,1,S07,0,3,3,41,2,236,221,15,3,time\n");
}

}  // namespace
}  // namespace temiros::results
