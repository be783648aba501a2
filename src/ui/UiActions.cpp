/*
 * Maps operation names to functions and runs calls written as text: Run parses the call, looks up
 * its name and invokes the function. A call that fails either step is logged and nothing is
 * invoked.
 */
#include "ui/UiActions.h"

#include <map>

#include "platform/core/Log.h"

namespace {
std::map<std::string, UiActions::Fn>& Table() {
  // Built on first use, so registration works even during static initialisation.
  static std::map<std::string, UiActions::Fn> t;
  return t;
}
std::string Trim(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return {};
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}
}  // namespace

// Registering a name again replaces its function.
void UiActions::Register(const std::string& name, Fn fn) { Table()[name] = std::move(fn); }

bool UiActions::Has(const std::string& name) { return Table().count(name) > 0; }

bool UiActions::Parse(const std::string& call, std::string& name, std::string& arg) {
  const std::string c = Trim(call);
  const size_t open = c.find('(');
  if (open == std::string::npos) {
    name = c;
    arg.clear();
    return !name.empty() && c.find(')') == std::string::npos;
  }
  // A bracket was found, so c is not empty and back() is valid.
  if (c.back() != ')' || open == 0) return false;
  name = Trim(c.substr(0, open));
  // For "Show( 2 )", open is 4 and the size 9, so three characters from index 5 are trimmed to
  // "2".
  arg = Trim(c.substr(open + 1, c.size() - open - 2));
  return !name.empty() && arg.find_first_of("()") == std::string::npos;
}

void UiActions::Run(const std::string& call, bf::SceneObject* sender, const std::string& value) {
  std::string name, arg;
  if (!Parse(call, name, arg)) {
    bf::Log::Error("interface call \"" + call + "\" is malformed");
    return;
  }
  auto it = Table().find(name);
  if (it == Table().end()) {
    bf::Log::Error("interface call \"" + name + "\" names no operation");
    return;
  }
  // The bracket decides, not the argument: "Name()" passes empty text, while "Name" passes the
  // control's value.
  const bool written = call.find('(') != std::string::npos;
  it->second(sender, written ? arg : value);
}

std::vector<std::string> UiActions::Names() {
  std::vector<std::string> out;
  for (auto& [k, v] : Table()) out.push_back(k);
  return out;
}

bool UiActions::ArgBool(const std::string& arg) { return arg == "true" || arg == "True" || arg == "1"; }
