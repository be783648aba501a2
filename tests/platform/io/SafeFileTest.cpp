/*
 * Checks that reading and appending accept regular files only, and that each refusal gives its
 * reason in words. The reader is run over a table of paths, the append opener over a link, a
 * folder, a missing parent and a new file.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/io/SafeFile.h"
#include "platform/io/TempDir.h"

namespace bf {
namespace {

namespace fs = std::filesystem;

TEST(SafeFileTest, ReadsRegularFilesUpToTheirLimitAndRefusesTheRestAtOnce) {
  test::TempDir dir;
  std::ofstream(dir.path / "small") << "12345";
  std::ofstream(dir.path / "big") << std::string(2000, 'x');
  ASSERT_EQ(mkfifo((dir.path / "fifo").c_str(), 0644), 0);
  struct Case {
    fs::path path;
    const char* why;  // empty: read
  };
  const Case cases[] = {
      {dir.path / "small", ""},
      {dir.path / "big", "is larger than 1 KB"},
      {dir.path / "fifo", "is a FIFO, not a regular file"},  // no writer: a blocking read never returns
      {"/dev/zero", "is a device, not a regular file"},     // endless
      {dir.path, "is a folder, not a regular file"},
      {dir.path / "missing", "cannot be read: No such file or directory"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    std::string why;
    // The limit is 1024 bytes: the 5 byte file passes, and the one of 2000 is refused with the
    // limit in the message.
    auto text = ReadRegularFile(c.path, 1024, why);
    if (std::string(c.why).empty()) {
      ASSERT_TRUE(text.has_value()) << why;
      EXPECT_EQ(*text, "12345");
    } else {
      EXPECT_FALSE(text.has_value());
      EXPECT_EQ(why, c.why);
    }
  }
}

TEST(SafeFileTest, AppendingRefusesLinksAndNonRegularFiles) {
  test::TempDir dir;
  std::ofstream(dir.path / "target") << "x";
  fs::create_symlink(dir.path / "target", dir.path / "link");
  fs::create_directory(dir.path / "folder");
  std::string why;
  bool inTheWay = false;
  EXPECT_EQ(OpenForAppendNoFollow(dir.path / "link", why, &inTheWay), -1);
  EXPECT_EQ(why, "is a symbolic link");
  EXPECT_TRUE(inTheWay);
  EXPECT_EQ(OpenForAppendNoFollow(dir.path / "folder", why, &inTheWay), -1);
  EXPECT_EQ(why, "is a folder");
  // The parent folder is missing, so nothing occupies the name itself. The flag was true after the
  // calls above, so this also shows that a call resets it.
  EXPECT_EQ(OpenForAppendNoFollow(dir.path / "nofolder" / "x", why, &inTheWay), -1);
  EXPECT_FALSE(inTheWay) << why;
  // A missing file is created, and the caller owns the descriptor and has to close it.
  const int fd = OpenForAppendNoFollow(dir.path / "new", why, &inTheWay);
  ASSERT_GE(fd, 0) << why;
  ::close(fd);
  EXPECT_TRUE(fs::is_regular_file(dir.path / "new"));
  // 16u << 20 is 16 * 1048576 bytes; sizes under 1 KB, such as 300, stay in bytes.
  EXPECT_EQ(ByteSizeText(16u << 20), "16 MB");
  EXPECT_EQ(ByteSizeText(300), "300 bytes");
}

}  // namespace
}  // namespace bf
