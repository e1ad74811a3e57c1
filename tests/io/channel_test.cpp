// Channels: record building across writes, message lines, unformatted records,
// replacement of existing files only when written, writes to closed channels.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "io/channel.h"
#include "io/unformatted.h"

namespace pilecap::io {
namespace {

namespace fs = std::filesystem;

class ChannelIo : public ::testing::Test {
 protected:
  void SetUp() override {
    char tmpl[] = "/tmp/pilecap-channel-XXXXXX";
    dir_ = mkdtemp(tmpl);
    path_ = (dir_ / "f.txt").string();
  }
  void TearDown() override { fs::remove_all(dir_); }
  std::string contents() const {
    std::ifstream in(path_, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
  }
  fs::path dir_;
  std::string path_;
};

TEST_F(ChannelIo, RecordsContinueAcrossWrites) {
  Channel c;
  ASSERT_TRUE(c.open_write(path_));
  static const Format a3x("(A,3X)");
  static const Format a("(A)");
  c.write(a3x, {std::string_view("ab")}, false);
  c.write(a, {std::string_view("cd")});
  c.message("TEXT");
  c.message("");
  c.append("x");
  c.append("y");
  c.end_line();
  c.append("open");
  c.write_line(" then whole");
  ASSERT_TRUE(c.close());
  EXPECT_EQ(contents(), "ab   cd\n TEXT\n\nxy\nopen then whole\n");
}

TEST_F(ChannelIo, UnformattedRecordCarriesItsLengthBeforeAndAfter) {
  Channel c;
  ASSERT_TRUE(c.open_write(path_, false));
  RecordBuilder r;
  r.add(std::int32_t{12}).add(std::int32_t{3}).add(std::int32_t{1});
  c.write_record(r.bytes());
  c.write_record({});
  ASSERT_TRUE(c.close());
  const std::string expect("\x0c\0\0\0\x0c\0\0\0\x03\0\0\0\x01\0\0\0\x0c\0\0\0\0\0\0\0\0\0\0\0", 28);
  EXPECT_EQ(contents(), expect);
}

TEST_F(ChannelIo, ExistingFileIsReplacedOnlyByAWrite) {
  std::ofstream(path_) << "EARLIER CONTENTS\n";
  {
    Channel c;
    ASSERT_TRUE(c.open_write(path_));
    ASSERT_TRUE(c.close());
  }
  EXPECT_EQ(contents(), "EARLIER CONTENTS\n");
  {
    Channel c;
    ASSERT_TRUE(c.open_write(path_));
    c.write_line("NEW");
    ASSERT_TRUE(c.close());
  }
  EXPECT_EQ(contents(), "NEW\n");
  {
    Channel c;
    ASSERT_TRUE(c.open_write(path_, true, true));
    ASSERT_TRUE(c.close());
  }
  EXPECT_EQ(contents(), "");
}

TEST_F(ChannelIo, RewrittenFileHoldsOnlyTheNewTextOnceClosed) {
  // Shorter, equal and longer than the old contents; never written keeps them; an
  // emptying in place between writes leaves only what follows it.
  struct Case {
    const char* old;
    std::vector<const char*> writes;
    bool emptyAfterFirst;
    const char* expected;
  } cases[] = {
      {"0123456789ABCDEF\n", {"NEW"}, false, "NEW\n"},
      {"OLD1\n", {"NEW"}, false, "NEW\n"},
      {"OLD\n", {"NEW", "LONGER"}, false, "NEW\nLONGER\n"},
      {"KEPT CONTENTS\n", {}, false, "KEPT CONTENTS\n"},
      {"0123456789ABCDEF\n", {"FIRST", "B"}, true, "B\n"},
  };
  for (const Case& c : cases) {
    std::ofstream(path_, std::ios::binary | std::ios::trunc) << c.old;
    Channel ch;
    ASSERT_TRUE(ch.open_rewrite(path_));
    for (std::size_t k = 0; k < c.writes.size(); ++k) {
      ch.write_line(c.writes[k]);
      if (k == 0 && c.emptyAfterFirst) {
        ASSERT_TRUE(ch.empty_in_place());
      }
    }
    ASSERT_TRUE(ch.close()) << c.expected;
    EXPECT_EQ(contents(), c.expected);
  }
  // A device is written as it is.
  Channel dev;
  ASSERT_TRUE(dev.open_rewrite("/dev/null"));
  dev.write_line("x");
  EXPECT_TRUE(dev.close());
}

TEST_F(ChannelIo, TextsOfWholeLinesKeepTheOrderOfEveryWrite) {
  // Lines written through the stream before and after, empty texts, a record left
  // open (continued by the first line), a text without its last newline, and a
  // rewritten longer file cut to the new bytes at close.
  static const Format a3x("(A,3X)");
  struct Case {
    const char* old;
    bool openRecord;
    std::vector<std::string_view> texts;
    const char* expected;
  } cases[] = {
      {nullptr, false, {"a\nb\n", "", "c\n"}, "head\na\nb\nc\ntail\n"},
      {nullptr, true, {"y\nz\n"}, "head\nx   y\nz\ntail\n"},
      {nullptr, false, {"p\nq", "r\n"}, "head\np\nq\nr\ntail\n"},
      {"0123456789ABCDEF0123456789\n", false, {"NEW\n"}, "head\nNEW\ntail\n"},
  };
  for (const Case& c : cases) {
    Channel ch;
    if (c.old != nullptr) {
      std::ofstream(path_, std::ios::binary | std::ios::trunc) << c.old;
      ASSERT_TRUE(ch.open_rewrite(path_));
    } else {
      ASSERT_TRUE(ch.open_write(path_, true, true));
    }
    ch.write_line("head");
    if (c.openRecord) ch.write(a3x, {std::string_view("x")}, false);
    ch.write_texts(c.texts);
    ch.write_line("tail");
    EXPECT_EQ(ch.bytes_written(), std::string_view(c.expected).size()) << c.expected;
    ASSERT_TRUE(ch.close()) << c.expected;
    EXPECT_EQ(contents(), c.expected);
  }
  // A write that fails is reported.
  Channel full;
  ASSERT_TRUE(full.open_write("/dev/full"));
  const std::string big = std::string(100000, 'x') + "\n";
  const std::string_view texts[] = {big};
  full.write_texts(texts);
  EXPECT_TRUE(full.failed());
  EXPECT_FALSE(full.close());
}

TEST_F(ChannelIo, ClosedChannelDropsWritesAndCreatesNothing) {
  Channel c;
  c.write_line("lost");
  c.message("lost");
  EXPECT_TRUE(c.close());
  EXPECT_TRUE(c.close());
  EXPECT_FALSE(fs::exists(path_));
}

TEST_F(ChannelIo, FailuresAreReported) {
  Channel c;
  EXPECT_FALSE(c.open_write((dir_ / "missing" / "f.txt").string()));
  EXPECT_FALSE(c.last_error().empty());
  EXPECT_FALSE(c.open_read(dir_.string()));  // a directory is not a readable file
  ASSERT_TRUE(c.open_write("/dev/full"));
  c.write_line(std::string(100000, 'x'));
  EXPECT_FALSE(c.flush());
  EXPECT_TRUE(c.failed());
  EXPECT_FALSE(c.close());
}

TEST_F(ChannelIo, ReadLinesDropCarriageReturns) {
  std::ofstream(path_, std::ios::binary) << "one\r\ntwo\nlast";
  Channel c;
  ASSERT_TRUE(c.open_read(path_));
  std::string l;
  std::vector<std::string> got;
  while (c.read_line(l)) got.push_back(l);
  EXPECT_EQ(got, (std::vector<std::string>{"one", "two", "last"}));
}

}  // namespace
}  // namespace pilecap::io
