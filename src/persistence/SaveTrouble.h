#pragma once
#include <functional>
#include <optional>
#include <string>
#include <vector>

// Trouble with the player's save that the player must hear of, not only the log: the progress
// came back from the previous copy, it could not be read at all, or it cannot be written. Each
// cause is told once per run: one warning line (the log and, when the runner listens, the
// terminal) and one short on-screen notice, which the screen manager takes from here.
enum class SaveTroubleCause { Recovered, StartedAfresh, DiskFull, ReadOnly, CannotSave };

class SaveTrouble {
 public:
  // The first report of a cause logs `line` as a warning, passes it to Terminal and queues the
  // cause's notice; later reports of that cause are left to the log alone.
  static void Report(SaveTroubleCause cause, const std::string& line);
  // A failed save, by the reason in its message (a full disk, a refused or read-only folder).
  static SaveTroubleCause CauseOfFailure(const std::string& message);

  static std::vector<SaveTroubleCause> Reported();
  // The next notice not yet shown, oldest first.
  static std::optional<SaveTroubleCause> TakeNotice();
  // The notice's English text (the translation tables key on it).
  static const char* NoticeText(SaveTroubleCause cause);
  static const char* Name(SaveTroubleCause cause);

  // Where the runner prints the first line of each cause; none in tests.
  static inline std::function<void(const std::string&)> Terminal;

  static void ResetStatics();  // the player-data manager resets it with its own statics
};
