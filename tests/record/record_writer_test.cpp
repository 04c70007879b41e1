#include "record/record_writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/in_temp_dir.h"

namespace temiros {
namespace {

using RecordWriterTest = InTempDir;

// Appends are written in the order they came, whole, to the file each names, and Drain returns
// only once they are all there.
TEST_F(RecordWriterTest, WritesEveryAppendInOrderBeforeDrainReturns) {
  RecordWriter writer;
  std::string expected;
  for (int i = 0; i < 500; ++i) {
    const std::string line = std::to_string(i) + "\tdrop\tcolumn=" + std::to_string(i % 7) + "\n";
    writer.Append("a.tr5rec", line);
    expected += line;
    if (i % 100 == 0) writer.Append("b.tr5rec", line);
  }
  EXPECT_FALSE(writer.Drain());
  EXPECT_EQ(Contents("a.tr5rec"), expected);
  EXPECT_EQ(Contents("b.tr5rec"),
            "0\tdrop\tcolumn=0\n100\tdrop\tcolumn=2\n200\tdrop\tcolumn=4\n"
            "300\tdrop\tcolumn=6\n400\tdrop\tcolumn=1\n");
}

// A write that fails is reported by Drain, and nothing after it is written: a record with a gap
// in it would replay as another game.
TEST_F(RecordWriterTest, AFailedWriteIsReportedAndEndsTheWriting) {
  std::filesystem::create_directory("blocked.tr5rec");
  RecordWriter writer;
  writer.Append("good.tr5rec", "1\tfirst\n");
  writer.Append("blocked.tr5rec", "2\tsecond\n");
  writer.Append("good.tr5rec", "3\tthird\n");
  EXPECT_TRUE(writer.Drain());
  EXPECT_EQ(Contents("good.tr5rec"), "1\tfirst\n");
}

// What is still queued when the writer goes is written out first.
TEST_F(RecordWriterTest, TheQueueIsWrittenOutWhenTheWriterGoes) {
  std::string expected;
  {
    RecordWriter writer;
    for (int i = 0; i < 50; ++i) {
      writer.Append("c.tr5rec", std::to_string(i) + "\n");
      expected += std::to_string(i) + "\n";
    }
  }
  EXPECT_EQ(Contents("c.tr5rec"), expected);
}

}  // namespace
}  // namespace temiros
