/*
 * Sorts save problems into causes and makes sure the player hears of each cause once. Report logs
 * every line, but only a cause's first report reaches Terminal and the notice queue, which
 * TakeNotice empties from the front. Both lists live in one State, and ResetStatics replaces it
 * whole.
 */
#include "persistence/SaveTrouble.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>

#include "platform/core/Log.h"

namespace {

struct State {
  // Keeps a cause after its notice was taken, so that a later report does not queue it again.
  std::vector<SaveTroubleCause> reported;
  std::deque<SaveTroubleCause> notices;
};

// Created on first use, so a report made during static initialisation also finds it ready.
State& S() {
  static State s;
  return s;
}

// Only the message text arrives here, so the error is recognised by the system's own wording for
// it. A message built without that wording matches nothing, and CauseOfFailure then answers
// CannotSave.
bool Mentions(const std::string& message, int err) { return message.find(std::strerror(err)) != std::string::npos; }

}  // namespace

void SaveTrouble::Report(SaveTroubleCause cause, const std::string& line) {
  bf::Log::Warning(line);
  State& s = S();
  if (std::find(s.reported.begin(), s.reported.end(), cause) != s.reported.end()) return;
  s.reported.push_back(cause);
  s.notices.push_back(cause);
  if (Terminal) Terminal(line);
}

SaveTroubleCause SaveTrouble::CauseOfFailure(const std::string& message) {
  if (Mentions(message, ENOSPC) || Mentions(message, EDQUOT)) return SaveTroubleCause::DiskFull;
  if (Mentions(message, EACCES) || Mentions(message, EROFS) || Mentions(message, EPERM))
    return SaveTroubleCause::ReadOnly;
  return SaveTroubleCause::CannotSave;
}

std::vector<SaveTroubleCause> SaveTrouble::Reported() { return S().reported; }

std::optional<SaveTroubleCause> SaveTrouble::TakeNotice() {
  State& s = S();
  if (s.notices.empty()) return std::nullopt;
  const SaveTroubleCause c = s.notices.front();
  s.notices.pop_front();
  return c;
}

const char* SaveTrouble::NoticeText(SaveTroubleCause cause) {
  switch (cause) {
    case SaveTroubleCause::Recovered:
      return "Your progress was restored from the previous copy.";
    case SaveTroubleCause::StartedAfresh:
      return "Your saved progress could not be read. A new game starts.";
    case SaveTroubleCause::DiskFull:
      return "Progress cannot be saved: the disk is full.";
    case SaveTroubleCause::ReadOnly:
      return "Progress cannot be saved: the folder is read-only.";
    case SaveTroubleCause::CannotSave:
      return "Progress cannot be saved.";
  }
  // Reached only by a value outside the enum. With no default case, compilers can warn when a new
  // cause lacks its text.
  return "";
}

const char* SaveTrouble::Name(SaveTroubleCause cause) {
  switch (cause) {
    case SaveTroubleCause::Recovered:
      return "recovered";
    case SaveTroubleCause::StartedAfresh:
      return "startedAfresh";
    case SaveTroubleCause::DiskFull:
      return "diskFull";
    case SaveTroubleCause::ReadOnly:
      return "readOnly";
    case SaveTroubleCause::CannotSave:
      return "cannotSave";
  }
  return "";
}

// Terminal is not part of State and stays connected.
void SaveTrouble::ResetStatics() { S() = State{}; }
