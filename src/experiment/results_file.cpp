// The results file: naming, opening, the minute log and the result line.
#include "experiment/results_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/code_page.h"
#include "services/pacing.h"

namespace temiros {
namespace {

constexpr std::string_view kExtension = ".tr5";
// The line ends in CR LF on every system, as the files have always been read.
constexpr std::string_view kLineEnd = "\r\n";

// The result line as it belongs in the file, line end included.
std::string ResultLine(const Game& g) {
  const ResultsState& r = g.results;
  char head[32];
  std::snprintf(head, sizeof head, "%d,", g.random.seedOffset);
  char totals[100];
  std::snprintf(totals, sizeof totals, "%d->%d;%3d+%02d;%4d=%4d+%3d_|", g.flow.gameMinutes,
                g.pacing.minutesElapsed, r.totalDrops, r.reserveUses, g.points.score,
                g.points.scoreAtTimeOver, g.points.lastBlowPoints);
  // The subject goes in as typed (no escaping), only turned from code page 866 into UTF-8.
  std::string line = head;
  line += Cp866ToUtf8(r.subjectName);
  line += "_|_";
  line += totals;
  line += r.minuteLog;
  line += kLineEnd;
  return line;
}

// Appends line to fd and syncs it to disk. Returns 0, or the errno of the failure. A write cut
// short is continued; a failure after part of the line went out cuts the file back to its
// earlier length, so the file never holds half a line.
int AppendLine(int fd, const std::string& line) {
  struct stat before {};
  const bool regular = fstat(fd, &before) == 0 && S_ISREG(before.st_mode);
  size_t written = 0;
  int error = 0;
  while (written < line.size()) {
    const ssize_t n = write(fd, line.data() + written, line.size() - written);
    if (n > 0) {
      written += static_cast<size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      error = n < 0 ? errno : EIO;
      break;
    }
  }
  if (error != 0) {
    if (written > 0 && regular) (void)ftruncate(fd, before.st_size);
    return error;
  }
  // EINVAL and EROFS only say that this kind of file cannot be synced (a pipe, a device).
  if (fsync(fd) != 0 && errno != EINVAL && errno != EROFS) return errno;
  return 0;
}

}  // namespace

std::string ResultsFileName(std::string_view subject) {
  std::string safe(subject);
  for (char& c : safe) {
    if (c == '/' || c == '\0') c = '_';
  }
  return Cp866ToUtf8(safe) + std::string(kExtension);
}

bool ResultsFileExists(const Game& g) {
  // Non-blocking, so that a FIFO of that name cannot hang the dialog.
  const int fd =
      open(ResultsFileName(g.results.subjectName).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  close(fd);
  return true;
}

bool OpenResultsFile(Game& g) {
  CloseResultsFile(g);
  const int fd = open(ResultsFileName(g.results.subjectName).c_str(),
                      O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
  if (fd < 0) return false;
  // Opened non-blocking only so that a FIFO without a reader fails instead of hanging.
  const int flags = fcntl(fd, F_GETFL);
  if (flags >= 0) fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
  g.results.resultsFile = fd;
  return true;
}

void CloseResultsFile(Game& g) {
  if (g.results.resultsFile >= 0) close(g.results.resultsFile);
  g.results.resultsFile = -1;
}

void AppendMinuteRecord(Game& g) {
  SetBrightBackgrounds(g);
  ResultsState& r = g.results;
  char minuteRecord[100];
  std::snprintf(minuteRecord, sizeof minuteRecord, "_%d;%02d,%02d,%03d_", g.pacing.minutesElapsed,
                g.flow.entryWeight, r.minuteDrops, g.points.minutePoints);
  r.minuteLog += minuteRecord;
  r.lastLoggedMinute = g.pacing.minutesElapsed;
  r.totalDrops = static_cast<int16_t>(r.totalDrops + r.minuteDrops);
  r.minuteDrops = 0;
  g.points.minutePoints = 0;
}

void WriteResultLine(Game& g) {
  ResultsState& r = g.results;
  const std::string line = ResultLine(g);
  std::string failure;
  if (r.resultsFile < 0) {
    failure = "the results file is not open";
  } else if (const int error = AppendLine(r.resultsFile, line); error != 0) {
    failure = std::strerror(error);
  }
  // After a successful sync the line is on disk; an error of close cannot take it back.
  CloseResultsFile(g);
  if (!failure.empty()) {
    r.unsavedLine = line;
    r.saveError = failure;
  }
}

}  // namespace temiros
