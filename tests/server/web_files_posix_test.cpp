// The web station's files: what is served and what is not.
#include "server/web_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "support/in_temp_dir.h"

namespace temiros::server {
namespace {

// Builds a small site in a temporary folder and asks ReadWebFile for paths in it. The constructor
// makes folders, files, links and a pipe, then opens the served folder. The tests pass that
// descriptor with a request path and check the status, body and content type that come back.
class WebFilesTest : public InTempDir {
 protected:
  WebFilesTest() {
    // web/ is the folder served; secret/ lies beside it.
    for (const char* dir : {"web", "web/fonts", "web/.git", "secret"}) mkdir(dir, 0755);
    WriteBytes("web/index.html", "<html>");
    WriteBytes("web/temiros.js", "js");
    WriteBytes("web/temiros.wasm", "\0asm");
    WriteBytes("web/fonts/index.html", "fonts");
    WriteBytes("web/fonts/Lat15.psf", "psf");
    WriteBytes("web/.git/config", "git");
    WriteBytes("web/.env", "env");
    WriteBytes("secret/key", "s3cret");
    // A link's target is resolved from the folder holding the link, so this one reaches the
    // secret/key beside web. inside.html leads to a file that is served under its own name, so its
    // 404 shows that links are refused even when they stay inside.
    symlink("../secret/key", "web/key.txt");
    symlink("../secret", "web/out");
    symlink("index.html", "web/inside.html");
    symlink("/etc/passwd", "web/passwd");
    // A plain blocking open of a pipe for reading waits for a writer, and none comes here, so the
    // /pipe case must answer 404 without hanging.
    mkfifo("web/pipe", 0644);
    root_ = open("web", O_RDONLY | O_DIRECTORY);
  }
  ~WebFilesTest() override { close(root_); }

  int root_ = -1;
};

TEST_F(WebFilesTest, ServesTheFilesOfTheFolderWithTheirTypes) {
  const struct {
    const char* path;
    const char* body;
    const char* type;
  } kCases[] = {
      {"/", "<html>", "text/html; charset=utf-8"},
      {"/index.html", "<html>", "text/html; charset=utf-8"},
      {"/temiros.js", "js", "text/javascript; charset=utf-8"},
      {"/temiros.wasm", "\0asm", "application/wasm"},
      {"/fonts/", "fonts", "text/html; charset=utf-8"},
      {"/fonts/Lat15.psf", "psf", "application/octet-stream"},
      {"//fonts//Lat15.psf", "psf", "application/octet-stream"},
  };
  // A path ending in a slash gets that folder's index.html, and doubled slashes count as one.
  for (const auto& c : kCases) {
    const WebFile f = ReadWebFile(root_, c.path);
    EXPECT_EQ(f.status, 200) << c.path;
    EXPECT_EQ(f.body, c.body) << c.path;
    EXPECT_EQ(f.contentType, c.type) << c.path;
  }
}

TEST_F(WebFilesTest, FindsNothingOutsideTheFolderNorHiddenNorThroughLinks) {
  // Near misses of served paths fail too: /fonts lacks the closing slash, /index.html/ treats a
  // file as a folder, and index.html lacks the leading slash.
  for (const char* path : {
           "/../secret/key",
           "/fonts/../../secret/key",
           "/./index.html",
           "/key.txt",
           "/out/key",
           "/inside.html",
           "/passwd",
           "/.git/config",
           "/.env",
           "/pipe",
           "/fonts",
           "/missing.js",
           "/index.html/",
           "index.html",
           "",
       }) {
    const WebFile f = ReadWebFile(root_, path);
    EXPECT_EQ(f.status, 404) << path;
    EXPECT_TRUE(f.body.empty()) << path;
  }
  // The length 15 keeps the zero byte and .js in the string; cut at the zero, the path would be
  // /index.html, which is served.
  EXPECT_EQ(ReadWebFile(root_, std::string("/index.html\0.js", 15)).status, 404);
}

}  // namespace
}  // namespace temiros::server
