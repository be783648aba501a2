/*
 * Checks the weighted pick, the collection helpers and the callback helpers that tolerate unset
 * targets, using small literal inputs. Random results are judged by properties that hold for any
 * draw, such as membership, unchanged contents or a frequency within a tolerance. Callbacks record
 * what they receive in captured locals, so the order and number of calls can be compared
 * afterwards.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "persistence/DelegatesExtensions.h"
#include "persistence/EAudioLayer.h"
#include "persistence/EnumeratorExtensions.h"

namespace {

using Pairs = std::vector<std::pair<int, float>>;

TEST(WeightedRandom, Rules) {
  bf::Random::InitState(7);
  // An empty list and a list whose weights are all zero both give -1, so an entry with the value
  // -1 could not be told from "nothing picked".
  EXPECT_EQ(EnumeratorExtensions::GetWeightedRandomNumber({}), -1);
  EXPECT_EQ(EnumeratorExtensions::GetWeightedRandomNumber({{4, 0.0f}, {5, 0.0f}}), -1);
  std::map<int, int> hits;
  // A zero weight must never win, whether it stands before or after the weighted entry, so 2 takes
  // all 2000 draws.
  for (int i = 0; i < 2000; ++i) hits[EnumeratorExtensions::GetWeightedRandomNumber({{1, 0.0f}, {2, 3.0f}, {3, 0.0f}})]++;
  EXPECT_EQ(hits, (std::map<int, int>{{2, 2000}}));

  hits.clear();
  const Pairs weighted{{10, 1.0f}, {20, 3.0f}, {30, 0.0f}};
  for (int i = 0; i < 8000; ++i) hits[EnumeratorExtensions::GetWeightedRandomNumber(weighted)]++;
  EXPECT_EQ(hits.count(30), 0u);
  // The weights sum to 4, so 20 should win 3 of 4 draws. The standard deviation over 8000 draws is
  // about 0.005, so the tolerance of 0.03 leaves wide room for chance.
  EXPECT_NEAR(hits[20] / 8000.0, 0.75, 0.03);
  const std::pair<int, float> arr[] = {{9, 1.0f}};
  EXPECT_EQ(EnumeratorExtensions::GetWeighterRandomNumber(arr, 1), 9);
}

TEST(Collections, EachRunsFromLastToFirstSoRemovalIsSafe) {
  std::vector<int> v{1, 2, 3, 4, 5};
  std::vector<int> seen;
  // The callback erases from the vector being walked. Erasing 4 only shifts 5, which was already
  // visited, so the walk still meets 3, 2 and 1.
  EnumeratorExtensions::Each(v, [&](int& e) {
    seen.push_back(e);
    if (e % 2 == 0) v.erase(std::find(v.begin(), v.end(), e));
  });
  EXPECT_EQ(seen, (std::vector<int>{5, 4, 3, 2, 1}));
  EXPECT_EQ(v, (std::vector<int>{1, 3, 5}));
  std::vector<int> idx;
  EnumeratorExtensions::Each(v, [&](int&, int i) { idx.push_back(i); });
  EXPECT_EQ(idx, (std::vector<int>{2, 1, 0}));
}

TEST(Collections, ShufflePickAndMove) {
  const std::vector<int> src{1, 2, 3, 4, 5, 6, 7, 8};
  auto s = EnumeratorExtensions::Shuffle(src);
  // A multiset ignores order but keeps counts, so this holds even when the shuffle happens to
  // return the original order.
  EXPECT_EQ(std::multiset<int>(s.begin(), s.end()), std::multiset<int>(src.begin(), src.end()));
  EXPECT_EQ(src, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
  auto three = EnumeratorExtensions::PickRandom(src, 3);
  EXPECT_EQ(three.size(), 3u);
  EXPECT_EQ(std::set<int>(three.begin(), three.end()).size(), 3u);
  for (int i = 0; i < 20; ++i) {
    const int p = EnumeratorExtensions::PickRandom(src);
    EXPECT_GE(p, 1);
    EXPECT_LE(p, 8);
  }
  std::vector<char> m{'a', 'b', 'c', 'd'};
  // The target index is the position after removal: 'a' leaves slot 0, the others close up, and it
  // ends at index 2.
  EnumeratorExtensions::MoveItem(m, 0, 2);
  EXPECT_EQ(m, (std::vector<char>{'b', 'c', 'a', 'd'}));
  std::vector<int> f{1, 2};
  int sum = 0;
  EXPECT_EQ(&EnumeratorExtensions::ForEach(f, [&](int e) { sum += e; }), &f);
  EXPECT_EQ(sum, 3);
  EXPECT_EQ(EnumeratorExtensions::GetValues<EAudioLayer>(), (std::vector<EAudioLayer>{EAudioLayer::Sound, EAudioLayer::Music}));
}

TEST(Collections, DistinctByIsLazyAndChecksArguments) {
  std::vector<std::string> words{"apple", "avocado", "banana", "blueberry", "cherry"};
  int calls = 0;
  auto firstLetters = EnumeratorExtensions::DistinctBy<std::string, char>(&words, [&](const std::string& s) {
    calls++;
    return s[0];
  });
  EXPECT_EQ(calls, 0) << "nothing runs before enumeration";
  EXPECT_EQ(firstLetters.ToVector(), (std::vector<std::string>{"apple", "banana", "cherry"}));
  EXPECT_EQ(firstLetters.ToVector().size(), 3u) << "each enumeration starts with no seen keys";
  // The comparer puts lengths into groups of three: 5 / 3 is 1, 7 / 3 and 6 / 3 are 2, 9 / 3 is 3.
  // "banana" and "cherry" therefore drop out behind "avocado".
  auto byLength = EnumeratorExtensions::DistinctBy<std::string, size_t>(
      &words, [](const std::string& s) { return s.size(); },
      [](const size_t& a, const size_t& b) { return a / 3 == b / 3; });
  EXPECT_EQ(byLength.ToVector(), (std::vector<std::string>{"apple", "avocado", "blueberry"}));
  try {
    // Both arguments are null and the source is reported, so it is checked first. The error comes
    // from the call itself, without any enumeration.
    EnumeratorExtensions::DistinctBy<std::string, char>(nullptr, nullptr);
    FAIL();
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.paramName, "source");
  }
  try {
    EnumeratorExtensions::DistinctBy<std::string, char>(&words, nullptr);
    FAIL();
  } catch (const ArgumentNullError& e) {
    EXPECT_EQ(e.paramName, "keySelector");
  }
}

TEST(Collections, MapRescales) {
  EXPECT_FLOAT_EQ(EnumeratorExtensions::map(5, 0, 10, 100, 200), 150);
  // An input range of zero width has no meaningful scale, and the result is not finite. Callers
  // must keep the two input bounds apart.
  EXPECT_FALSE(std::isfinite(EnumeratorExtensions::map(5, 3, 3, 0, 1)));
}

struct EditorEvent {
  int invoked = 0;
  void Invoke() { invoked++; }
};

TEST(Delegates, SafeInvokeCallsOnlyWhatIsSet) {
  std::function<void()> none;
  DelegatesExtensions::SafeInvoke(none);
  int calls = 0;
  std::function<void()> one = [&] { calls++; };
  DelegatesExtensions::SafeInvoke(one);
  std::function<void(int, const std::string&, double)> three = [&](int a, const std::string& b, double c) {
    calls += a + static_cast<int>(b.size()) + static_cast<int>(c);
  };
  DelegatesExtensions::SafeInvoke(three, 1, std::string("ab"), 3.0);
  std::function<void(DateTime)> date;
  DelegatesExtensions::SafeInvoke(date, DateTime::MinValue());
  // The first call adds 1 and the second 1 + 2 + 3, while the unset functions add nothing.
  EXPECT_EQ(calls, 7);
  EditorEvent* missing = nullptr;
  DelegatesExtensions::SafeInvoke(missing);
  EditorEvent e;
  DelegatesExtensions::SafeInvoke(&e);
  EXPECT_EQ(e.invoked, 1);
}

}  // namespace
