// The requisites dialog: subject, results file, time of game and the confirmation.
//
// Each question after the subject throws away the keys typed before it was shown: a paste or a
// fast typist must not accept a new file, fill in the time or confirm the requisites unseen,
// nor run a ninth character of the subject on into the next field.
#include "experiment/requisites_dialog.h"

#include <string>

#include "experiment/results_file.h"
#include "services/keys.h"
#include "services/pacing.h"
#include "widgets/box_checks.h"
#include "widgets/box_windows.h"
#include "widgets/box_writers.h"
#include "widgets/number_fields.h"

namespace temiros {
namespace {

constexpr int16_t kFewestMinutes = 2;
constexpr int16_t kMostMinutes = 9;

// Where the dialog's texts and fields sit inside the box: column, row.
struct Place {
  int x;
  int y;
};
constexpr Place kSubjectLabel = {3, 2};
constexpr Place kSubjectField = {12, 2};
constexpr Place kFileExists = {26, 2};
constexpr Place kFileNote = {22, 2};  // "<== New File" or "<== Can't open"
constexpr Place kTimeLabel = {3, 3};
constexpr Place kTimeField = {16, 3};
constexpr Place kTimeAccepted = {26, 3};
constexpr Place kConfirmation = {16, 4};
constexpr int kSubjectWidth = 8;  // the field takes one character more than it shows
constexpr int kTimeWidth = 1;

// Asks for the subject and tells whether the subject's file exists. Returns false when the
// experimenter refuses a new file with Esc.
bool EnterSubject(Game& g, TextBox& box) {
  ClearBoxTo(g, box, 'b');
  WriteText(g, box, "Subject", kSubjectLabel.x, kSubjectLabel.y, 'Y', 'b');
  ReadField(g, box, kSubjectWidth, kSubjectField.x, kSubjectField.y, 'b', 'Y');
  g.results.subjectName = g.input.inputText;
  if (ResultsFileExists(g)) {
    WriteText(g, box, "OK", kFileExists.x, kFileExists.y, 'Y', 'b');
    return true;
  }
  WriteText(g, box, "<== New File", kFileNote.x, kFileNote.y, 'r', 'Y');
  FlushKeys(g);
  ReadKey(g);
  return g.keys.lastKey != kEscChar;
}

// Opens the results file. A file that cannot be opened would lose the experiment's line, so it
// is shown with the error tone and the experimenter acknowledges it with a key.
bool OpenSubjectFile(Game& g, TextBox& box) {
  if (OpenResultsFile(g)) return true;
  WriteText(g, box, "<== Can't open", kFileNote.x, kFileNote.y, 'r', 'Y');
  FlushKeys(g);
  PlaySound(g, kToneBeep, 150, 0);
  ReadKey(g);
  return false;
}

// Asks for the time of game until it lies in 2..9; each refusal sounds the error tone and paints
// the field afresh. Returns false if a stop was asked for meanwhile.
bool EnterTime(Game& g, TextBox& box) {
  for (;;) {
    WriteText(g, box, "Time of Game   min", kTimeLabel.x, kTimeLabel.y, 'Y', 'b');
    // The question is there once its field is: painted here already for the flush, and again
    // by the field itself.
    WriteText(g, box, std::string(kTimeWidth, ' '), kTimeField.x, kTimeField.y, 'b', 'Y');
    FlushKeys(g);
    const int16_t minutes = ReadField(g, box, kTimeWidth, kTimeField.x, kTimeField.y, 'b', 'Y');
    if (minutes >= kFewestMinutes && minutes <= kMostMinutes) {
      WriteText(g, box, "OK", kTimeAccepted.x, kTimeAccepted.y, 'Y', 'b');
      g.flow.gameMinutes = minutes;
      return true;
    }
    PlaySound(g, kToneBeep, 150, 0);
    if (g.machine.StopRequested()) return false;
  }
}

}  // namespace

void RequisitesDialog(Game& g) {
  TextBox& box = g.windows.requisitesBox;
  const Layout& l = g.layout;
  MoveBox(g, box, l.dialogLeft - 4, l.dialogTop - 3, l.dialogRight + 4, l.dialogBottom - 1, 0);
  FrameBox(g, box, 'Y', 'b', kDoubleFrameKind, kRequisitesTitle);
  // Once a stop has been asked for every key reads as Esc, which would start the dialog over
  // for ever; the checks let it end instead.
  while (!g.machine.StopRequested()) {
    if (!EnterSubject(g, box)) continue;
    if (!OpenSubjectFile(g, box)) continue;
    if (!EnterTime(g, box)) return;
    WriteText(g, box, "Requisits OK ?", kConfirmation.x, kConfirmation.y, 'r', 'Y');
    FlushKeys(g);
    ReadKey(g);
    if (g.keys.lastKey != kEscChar) return;
    // Starting over: the file is opened afresh for the subject entered next.
    CloseResultsFile(g);
  }
}

}  // namespace temiros
