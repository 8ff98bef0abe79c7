/*
 * Tests a store of typed settings that lives in memory and, once opened, in an SQLite file. The
 * usual path is to set values, close, open again and compare, because only a reopened store proves
 * that the values reached the file. Other tests build the file themselves, through SQLite or as
 * raw bytes, to see which files Open accepts and which it moves aside to a broken copy. Kills and
 * file size limits happen in child processes, while the memory limit is set and restored in the
 * test's own process. Prefs and Log hold process-wide state, so each test starts with the store
 * closed and the log capture cleared.
 */
#include "engine/prefs/Prefs.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <regex>

#include "engine/Log.h"
#include "../../support/ForkAndKill.h"
#include "../../support/TempDir.h"

using namespace engine;
using testsupport::ReadFile;
using testsupport::WriteFile;
namespace fs = std::filesystem;

namespace {

struct PrefsTest : ::testing::Test {
  testsupport::TempDir dir;
  // Initialised from dir, so it must stay declared below it.
  std::string path = dir / Prefs::kFileName;
  void SetUp() override {
    Prefs::Close();
    Log::ClearCapture();
  }
  void TearDown() override { Prefs::Close(); }

  // Finds the files Open has moved aside. The whole name must match: eight digits, six digits and
  // an optional number that tells copies of the same second apart. A copy's "-wal" companion
  // therefore does not count as a second copy. Directory order is unspecified, hence the sort.
  std::vector<std::string> BrokenCopies() const {
    static const std::regex kName(R"(prefs\.sqlite3\.broken-\d{8}-\d{6}(-\d+)?)");
    std::vector<std::string> out;
    for (auto& e : fs::directory_iterator(dir.path))
      if (std::regex_match(e.path().filename().string(), kName)) out.push_back(e.path().string());
    std::sort(out.begin(), out.end());
    return out;
  }
  // Both parts must stand in the same error line, so a message that names the problem but not the
  // file, or the other way round, does not pass.
  bool Logged(const std::string& a, const std::string& b) const {
    for (auto& l : Log::Lines())
      if (l.error && l.text.find(a) != std::string::npos && l.text.find(b) != std::string::npos) return true;
    return false;
  }
};

// The same seed gives the same bytes on every run, so a failure can be repeated.
std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string s(n, '\0');
  for (auto& c : s) c = char(rng());
  return s;
}

// What the child of the kill test writes for its i-th key, by type in turn.
void SetNth(const std::string& key, int i) {
  // The value depends on i alone, so a reader that knows the key can work out what must be stored.
  // For example, 3 gives the integer -29, 4 the float 4.25 and 5 the text "text 5". Adding a
  // quarter stays exact in binary, so the floats can be compared for equality.
  if (i % 3 == 0) Prefs::SetInt(key, i * 7 - 50);
  if (i % 3 == 1) Prefs::SetFloat(key, float(i) + 0.25f);
  if (i % 3 == 2) Prefs::SetString(key, "text " + std::to_string(i));
}
// Mirrors SetNth and must change together with it, or the kill tests would report sound values as
// damaged.
nlohmann::json ExpectedNth(int i) {
  if (i % 3 == 0) return i * 7 - 50;
  if (i % 3 == 1) return float(i) + 0.25f;
  return "text " + std::to_string(i);
}

// Every typed read, in memory and through a real file (before and after reopening).
TEST_F(PrefsTest, TypedReadsDefaultsAndPersistence) {
  // The length is passed because a string built from the literal alone would end at the zero byte
  // and hold just "a".
  const std::string nul("a\0b", 3);
  auto write = [&] {
    Prefs::SetInt("int", 5);
    Prefs::SetInt("zero", 0);
    Prefs::SetInt("min", std::numeric_limits<int>::min());
    Prefs::SetInt("max", std::numeric_limits<int>::max());
    Prefs::SetFloat("float", 0.1f);
    Prefs::SetFloat("neg", -2.5f);
    Prefs::SetString("text", "héllo ✓");
    Prefs::SetString("empty", "");
    Prefs::SetString("nul", nul);
    // The second set must replace the type as well as the value: afterwards GetInt falls back to
    // its default of 77 and GetFloat gives 1.5.
    Prefs::SetInt("retyped", 3);
    Prefs::SetFloat("retyped", 1.5f);
  };
  auto check = [&](const char* when) {
    SCOPED_TRACE(when);
    struct Case {
      const char* key;
      int asInt;
      float asFloat;
      std::string asString;
    };
    // Defaults asked for: int 77, float 9.5, text "dflt".
    const Case cases[] = {
        {"int", 5, 9.5f, "dflt"},
        {"zero", 0, 9.5f, "dflt"},
        {"min", std::numeric_limits<int>::min(), 9.5f, "dflt"},
        {"max", std::numeric_limits<int>::max(), 9.5f, "dflt"},
        {"float", 77, 0.1f, "dflt"},
        {"neg", 77, -2.5f, "dflt"},
        {"text", 77, 9.5f, "héllo ✓"},
        {"empty", 77, 9.5f, ""},
        {"nul", 77, 9.5f, nul},
        {"retyped", 77, 1.5f, "dflt"},
        {"absent", 77, 9.5f, "dflt"},
    };
    for (auto& c : cases) {
      SCOPED_TRACE(c.key);
      EXPECT_EQ(Prefs::GetInt(c.key, 77), c.asInt);
      // Compared exactly, without a tolerance: 0.1f has no exact binary form, yet it must come
      // back from the file as the very same float.
      EXPECT_EQ(Prefs::GetFloat(c.key, 9.5f), c.asFloat);
      EXPECT_EQ(Prefs::GetString(c.key, "dflt"), c.asString);
      EXPECT_EQ(Prefs::HasKey(c.key), std::string(c.key) != "absent");
    }
    // Without a default argument, an absent key reads as the zero value of the type asked for.
    EXPECT_EQ(Prefs::GetInt("absent"), 0);
    EXPECT_EQ(Prefs::GetFloat("absent"), 0.f);
    EXPECT_EQ(Prefs::GetString("absent"), "");
  };

  // Makes sure that the first round of checks covers the memory-only store and not a file.
  ASSERT_FALSE(Prefs::IsOpen());
  write();
  check("in memory");

  ASSERT_TRUE(Prefs::Open(path));
  EXPECT_FALSE(Prefs::HasKey("int")) << "opening a store replaces the in-memory values";
  write();
  check("open");
  Prefs::Close();
  // Closing drops the values from memory, so the last round of checks can only be answered from
  // the file.
  EXPECT_FALSE(Prefs::HasKey("int"));
  ASSERT_TRUE(Prefs::Open(path));
  check("reopened");
}

TEST_F(PrefsTest, PresenceDeleteAndDeleteAllReachTheFile) {
  ASSERT_TRUE(Prefs::Open(path));
  Prefs::SetInt("timerBtn", 0);
  Prefs::SetInt("keep", 1);
  Prefs::SetFloat("gone", 1);
  EXPECT_TRUE(Prefs::HasKey("timerBtn")) << "a stored 0 is present";
  Prefs::DeleteKey("gone");
  // Deleting a key that does not exist must do no harm to the others.
  Prefs::DeleteKey("never-there");
  EXPECT_FALSE(Prefs::HasKey("gone"));
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(path));
  EXPECT_TRUE(Prefs::HasKey("timerBtn"));
  EXPECT_FALSE(Prefs::HasKey("gone"));

  Prefs::DeleteAll();
  EXPECT_TRUE(Prefs::Entries().empty());
  // Set after DeleteAll and before closing, so the reopened file must show both steps in order:
  // the old keys gone and this one there. A deletion that only cleared memory would bring
  // "timerBtn" and "keep" back.
  Prefs::SetInt("after", 4);
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(path));
  EXPECT_EQ(Prefs::Entries(), nlohmann::json({{"after", 4}}));
}

TEST_F(PrefsTest, KeysWithSqlAndPatternCharactersAreStoredLiterally) {
  // Besides quotes and whole statements, the list has the LIKE wildcards "_" and "%", a text that
  // looks like a bound parameter, and the empty key, which is a valid key of its own.
  const std::vector<std::string> keys = {
      "it's", "say \"hi\"", "x'); DROP TABLE prefs; --", "a_b", "100%", "semi;colon", "line\nbreak",
      "", "  spaced  ", "Ωmega", "back\\slash", "?1",
  };
  ASSERT_TRUE(Prefs::Open(path));
  // Values run from 100 to 111, so neither the default of -1 nor a plain 0 can pass for a stored
  // one, and two mixed-up keys show as a wrong number.
  for (size_t i = 0; i < keys.size(); ++i) Prefs::SetInt(keys[i], int(i) + 100);
  Prefs::SetString("value", "'); DELETE FROM prefs; --");
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(path));
  for (size_t i = 0; i < keys.size(); ++i) EXPECT_EQ(Prefs::GetInt(keys[i], -1), int(i) + 100) << keys[i];
  EXPECT_EQ(Prefs::GetString("value"), "'); DELETE FROM prefs; --");
  EXPECT_FALSE(Prefs::HasKey("aXb")) << "no pattern matching on keys";
  // The extra entry is "value". After "a_b" is deleted, one entry fewer must remain, which shows
  // that the underscore did not match other keys.
  EXPECT_EQ(Prefs::Entries().size(), keys.size() + 1);
  Prefs::DeleteKey("a_b");
  EXPECT_TRUE(Prefs::HasKey("100%"));
  EXPECT_EQ(Prefs::Entries().size(), keys.size());
}

// A stored integer wider than 32 bits (the file edited by hand) reads as absent, said once
// with the file and the key, instead of wrapping: 99999999999 used to read as 1215752191.
TEST_F(PrefsTest, AStoredIntegerPastThirtyTwoBitsReadsAsAbsentNotWrapped) {
  ASSERT_TRUE(Prefs::Open(path));
  for (const char* key : {"big", "small", "edge", "fine"}) Prefs::SetInt(key, 1);
  Prefs::Close();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // SQLite integers have 64 bits, so the file can hold what an int cannot. "small" is one below
  // the lowest int, while "edge" is exactly the highest and must still be read. "fine" is left
  // alone, to show that a bad neighbour does not affect it.
  const char* sql =
      "UPDATE prefs SET value = 99999999999 WHERE key = 'big';"
      "UPDATE prefs SET value = -2147483649 WHERE key = 'small';"
      "UPDATE prefs SET value = 2147483647 WHERE key = 'edge';";
  ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
  sqlite3_close(db);
  Log::ClearCapture();
  ASSERT_TRUE(Prefs::Open(path));
  // The default of -5 differs from all the stored values, so getting it back means that the entry
  // was treated as absent.
  EXPECT_EQ(Prefs::GetInt("big", -5), -5);
  EXPECT_FALSE(Prefs::HasKey("big"));
  EXPECT_EQ(Prefs::GetInt("small", -5), -5);
  EXPECT_EQ(Prefs::GetInt("edge", -5), 2147483647);
  EXPECT_EQ(Prefs::GetInt("fine", -5), 1);
  EXPECT_TRUE(Logged("big: 99999999999 is outside the 32-bit range", path));
  EXPECT_TRUE(Logged("small: -2147483649 is outside the 32-bit range", path));
}

TEST_F(PrefsTest, EntriesKeepTheStoredTypes) {
  Prefs::SetInt("i", 2);
  Prefs::SetFloat("f", 2);
  Prefs::SetString("s", "2");
  auto e = Prefs::Entries();
  ASSERT_EQ(e.size(), 3u);
  EXPECT_TRUE(e["i"].is_number_integer());
  EXPECT_TRUE(e["f"].is_number_float());
  EXPECT_TRUE(e["s"].is_string());
  // The JSON object sorts its keys, so the order here is alphabetical and not the order of the
  // sets. The float 2 is written as 2.0, which keeps it apart from the integer.
  EXPECT_EQ(e.dump(), R"({"f":2.0,"i":2,"s":"2"})");
}

// A child sets keys and tells us after each set (and, when `save`, after a Save() of each);
// we kill it at a different point each round, a random moment later, while it goes on writing.
// Every acknowledged set must be there, and nothing may be half there.
void KillRounds(const std::string& path, int rounds, bool save, unsigned seed) {
  std::mt19937 rng(seed);
  for (int round = 0; round < rounds; ++round) {
    SCOPED_TRACE(round);
    // Steps of five spread the kill points: rounds 0, 1 and 19 give 1, 6 and 96, and round 20
    // starts again at 1.
    const int killAfter = 1 + (round * 5) % 100;
    const int delayUs = std::uniform_int_distribution<int>(0, 3000)(rng);
    // All rounds share one file, so each needs its own keys, such as "r3.17". The dot keeps round
    // 1 from matching the keys of round 10.
    const std::string prefix = "r" + std::to_string(round) + ".";
    auto child = testsupport::ForkAndKill(
        killAfter,
        [&](testsupport::KillReports& acks) {
          Log::SetEcho(false);
          // _exit skips the exit handlers and static destructors the child inherited from the test
          // program. The codes 3 and 5 tell a failed open from a failed save.
          if (!Prefs::Open(path)) ::_exit(3);
          // It runs on a little past the kill point, so that the kill can land in the middle of a write.
          for (int i = 0; i < killAfter + 100; ++i) {
            SetNth(prefix + std::to_string(i), i);
            if (save && !Prefs::Save()) ::_exit(5);
            // Sent only once the set, and the save if asked for, has returned. An acknowledgement
            // is therefore a promise that the value survives the kill.
            acks.Send();
          }
        },
        delayUs);
    // Acknowledgements sent before the kill count as well: those sets must be there too.
    const int acked = int(child.reports.size());
    // Fewer reports than the kill point mean that the child ended by itself, so the round would
    // prove nothing about kills.
    ASSERT_GE(acked, killAfter) << "child " << child.Describe() << " early";
    ASSERT_TRUE(child.killed()) << "child " << child.Describe();

    ASSERT_TRUE(Prefs::Open(path));
    const auto entries = Prefs::Entries();
    for (int i = 0; i < acked; ++i) {
      std::string key = prefix + std::to_string(i);
      ASSERT_TRUE(entries.contains(key)) << key;
      EXPECT_EQ(entries[key], ExpectedNth(i)) << key;
    }
    // Also covers sets that landed without being acknowledged. They may be missing, but one that
    // is there must hold its whole value. The index is read back from the key: "r3.17" without its
    // three-character prefix gives 17.
    for (auto& [key, value] : entries.items()) {
      if (key.starts_with(prefix)) {
        EXPECT_EQ(value, ExpectedNth(std::stoi(key.substr(prefix.size())))) << key;
      }
    }
    Prefs::Close();
  }
}

}  // namespace

TEST_F(PrefsTest, KilledRightAfterASetLosesNothing) {
  // Twenty rounds visit each kill point from 1 to 96 in steps of five exactly once.
  KillRounds(path, 20, false, 1);
  EXPECT_TRUE(BrokenCopies().empty());
}

TEST_F(PrefsTest, KilledDuringSaveLosesNothing) {
  KillRounds(path, 10, true, 2);
  EXPECT_TRUE(BrokenCopies().empty());
}

// Run by scripts/soak.
TEST_F(PrefsTest, DISABLED_ManyKillsDuringSetsAndSaves) {
  KillRounds(path, 200, false, 3);
  KillRounds(path, 200, true, 4);
  EXPECT_TRUE(BrokenCopies().empty());
}

TEST_F(PrefsTest, DamagedFileIsMovedAsideAndAFreshStoreStarts) {
  // One way to spoil a store. make leaves the damaged file at the path it is given; withWal adds a
  // companion "-wal" file, which must be moved along with the store under the matching name.
  struct Damage {
    const char* name;
    std::function<void(const std::string&)> make;
    bool withWal;
  };
  // An ASSERT that fails in here leaves only this helper and not the test that called it.
  auto sqlite = [](const std::string& p, const char* sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  // A damaged file the fuzzer found, kept among its seeds.
  auto seed = [](const char* name) {
    // Works on a copy, because Open moves a damaged file away and would otherwise take the seed
    // out of the corpus.
    return [name](const std::string& p) {
      WriteFile(p, ReadFile(std::string(SHELFPOP_SOURCE_DIR) + "/tests/fuzz/corpus/prefs/" + name));
    };
  };
  // A sound store whose last bytes are gone: SQLite reads the missing end of its last page
  // as zeros, so the last record's value (or key) changes and the integrity check passes.
  auto cutShort = [](int bytes) {
    return [bytes](const std::string& p) {
      ASSERT_TRUE(Prefs::Open(p));
      Prefs::SetInt("TotalStars", 4242);
      Prefs::Close();
      fs::resize_file(p, fs::file_size(p) - uintmax_t(bytes));
    };
  };
  // A store whose table holds a record this store never writes.
  auto withRecord = [&](const char* values) {
    // The returned function refers to the sqlite helper, so it may be used only while this test's
    // body runs. The table also holds a good 'Level' record: a single bad record is enough to have
    // the whole file set aside.
    return [&sqlite, values](const std::string& p) {
      sqlite(p, (std::string("CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
                             "INSERT INTO prefs VALUES('Level', 0, 3), ") + values + ";").c_str());
    };
  };
  const Damage damages[] = {
      {"random bytes", [](const std::string& p) { WriteFile(p, RandomBytes(8192, 7)); }, true},
      {"cut short by one byte", cutShort(1), false},
      {"cut short by two bytes", cutShort(2), false},
      {"cut short by three bytes", cutShort(3), false},
      {"the fuzzer's seed of a store cut short", seed("cut-short"), false},
      {"an integer record holding a text", withRecord("('TotalStars', 0, 'many')"), false},
      {"a text record holding a number", withRecord("('Name', 2, 12)"), false},
      {"a key that is no text", withRecord("(x'00ff', 2, 'a')"), false},
      {"a type that is no number", withRecord("('Name', 'text', 'a')"), false},
      {"truncated store",
       [](const std::string& p) {
         ASSERT_TRUE(Prefs::Open(p));
         // At least 120,000 bytes of text spread over many pages, so cutting the file in half
         // loses whole pages and not just the end of one record.
         for (int i = 0; i < 400; ++i) Prefs::SetString("key" + std::to_string(i), std::string(300, 'a' + i % 26));
         Prefs::Close();
         fs::resize_file(p, fs::file_size(p) / 2);
       },
       false},
      {"another program's database", [&](const std::string& p) { sqlite(p, "CREATE TABLE scores(x); INSERT INTO scores VALUES(1);"); },
       false},
      {"table with other columns", [&](const std::string& p) { sqlite(p, "CREATE TABLE prefs(k TEXT, v);"); }, false},
      {"header naming an unknown schema format",
       [&](const std::string& p) {
         sqlite(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;");
         std::string bytes = ReadFile(p);
         // In a big-endian number the last byte is the lowest, so changing byte 47 alone turns the
         // format into 99.
         bytes[47] = 99;  // the schema format number, big-endian at offset 44
         WriteFile(p, bytes);
       },
       false},
      {"header asking for a newer writer",
       [&](const std::string& p) {
         sqlite(p, "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;");
         std::string bytes = ReadFile(p);
         // Only the write version is raised. The read version in the next byte stays as it was, so
         // SQLite can still read the file but will not write to it.
         bytes[18] = 3;  // the file format write version
         WriteFile(p, bytes);
       },
       false},
      {"a cell whose check names the fault, then gives up out of memory", seed("check-gives-up"), false},
      {"a schema record claiming an absurd length, so that every query runs out of memory", seed("schema-out-of-memory"),
       false},
      {"a schema record longer than any value may be", seed("schema-too-big"), false},
  };
  for (auto& d : damages) {
    SCOPED_TRACE(d.name);
    testsupport::TempDir here;
    // The swap is undone at the end of the round, so that each TempDir gets its own folder back
    // before "here" goes out of scope.
    dir.path.swap(here.path);  // BrokenCopies looks in this round's folder
    path = dir / Prefs::kFileName;
    d.make(path);
    if (d.withWal) WriteFile(path + "-wal", "not a wal");
    // Taken before Open, to prove that the copy holds the damaged bytes exactly as they were
    // found.
    const std::string before = ReadFile(path);
    Log::ClearCapture();

    ASSERT_TRUE(Prefs::Open(path));
    auto copies = BrokenCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(ReadFile(copies[0]), before) << "moved aside untouched";
    if (d.withWal) {
      EXPECT_EQ(ReadFile(copies[0] + "-wal"), "not a wal");
    }
    EXPECT_TRUE(Logged(path + " is damaged", copies[0]));
    EXPECT_TRUE(Prefs::Entries().empty());

    // The fresh store must be usable and sound itself: after reopening, the value is there and no
    // second copy has appeared.
    Prefs::SetInt("fresh", 1);
    Prefs::Close();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_EQ(Prefs::GetInt("fresh"), 1);
    EXPECT_EQ(BrokenCopies().size(), 1u);
    Prefs::Close();
    dir.path.swap(here.path);
  }
}

// A link in the store's place points at a file that is not the game's to write: it is not
// followed (nor created, nor moved aside), and the run keeps its settings in memory. A linked
// folder on the way to the store is the player's choice and works as usual.
TEST_F(PrefsTest, AStoreInALinksPlaceIsNeitherFollowedNorMoved) {
  testsupport::TempDir elsewhere;
  const std::string target = elsewhere / "target.sqlite3";
  ASSERT_TRUE(Prefs::Open(target));
  Prefs::SetInt("coins", 5);
  Prefs::Close();
  const std::string before = ReadFile(target);
  // The first link leads to a sound store that must stay unchanged, the second to nothing, where
  // following the link would create a file.
  for (const std::string& to : {target, elsewhere / "missing.sqlite3"}) {
    SCOPED_TRACE(to);
    // Removes the link of the round before, not the file it points at. In the first round there is
    // nothing to remove, which is no error.
    fs::remove(path);
    fs::create_symlink(to, path);
    Log::ClearCapture();
    EXPECT_FALSE(Prefs::Open(path));
    EXPECT_TRUE(Logged(path + " is a symbolic link", "in memory"));
    // This value must live in memory alone. Had it gone through the link, the comparison with the
    // target's earlier bytes would fail after the loop.
    Prefs::SetInt("coins", 99);
    EXPECT_EQ(Prefs::GetInt("coins"), 99);
    Prefs::Close();
    EXPECT_TRUE(fs::is_symlink(path));
    EXPECT_EQ(fs::read_symlink(path), to);
    EXPECT_TRUE(BrokenCopies().empty());
  }
  EXPECT_EQ(ReadFile(target), before) << "the linked file was written";
  EXPECT_FALSE(fs::exists(elsewhere / "missing.sqlite3")) << "a file was created where the link points";
  EXPECT_FALSE(fs::exists(target + "-wal"));

  fs::remove(path);
  const std::string linkedFolder = elsewhere / "linked";
  fs::create_directory_symlink(dir.path, linkedFolder);
  // Written through the linked folder and read back by the direct path, which shows that both
  // names lead to the same file.
  ASSERT_TRUE(Prefs::Open(linkedFolder + "/" + Prefs::kFileName));
  Prefs::SetInt("coins", 7);
  Prefs::Close();
  ASSERT_TRUE(Prefs::Open(path));
  EXPECT_EQ(Prefs::GetInt("coins"), 7);
}

// What the damage checks must let through: files this store (or a later build of it) could
// have left, however unusual.
TEST_F(PrefsTest, SoundStoresStayInPlace) {
  auto sqlite = [](const std::string& p, const std::string& sql) {
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(p.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
  };
  const std::string table = "CREATE TABLE prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;";
  struct Case {
    const char* name;
    std::function<void(const std::string&)> make;
    // Null marks the case that is checked value by value, since a NaN does not equal itself and
    // would fail a comparison of all entries. The entry of type 7 is missing from its case's
    // expected values: it is skipped when read, but does not count as damage.
    nlohmann::json expected;
  } cases[] = {
      {"an empty file", [](const std::string& p) { WriteFile(p, ""); }, nlohmann::json::object()},
      {"64 KiB pages", [&](const std::string& p) { sqlite(p, "PRAGMA page_size=65536;" + table + "INSERT INTO prefs VALUES('Level', 0, 4);"); },
       {{"Level", 4}}},
      {"an entry of a type a later build writes",
       [&](const std::string& p) { sqlite(p, table + "INSERT INTO prefs VALUES('later', 7, x'00'), ('Level', 0, -2147483648);"); },
       {{"Level", std::numeric_limits<int>::min()}}},
      {"a NaN, an infinity and an empty text",
       [](const std::string& p) {
         ASSERT_TRUE(Prefs::Open(p));
         Prefs::SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
         Prefs::SetFloat("inf", std::numeric_limits<float>::infinity());
         Prefs::SetString("empty", "");
         Prefs::Close();
       },
       nullptr},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the whole folder and not just the store, so no companion file or broken copy from one
    // case reaches the next.
    fs::remove_all(dir.path);
    fs::create_directory(dir.path);
    c.make(path);
    Log::ClearCapture();
    ASSERT_TRUE(Prefs::Open(path));
    EXPECT_TRUE(BrokenCopies().empty());
    if (c.expected.is_null()) {
      EXPECT_TRUE(std::isnan(Prefs::GetFloat("nan")));
      EXPECT_EQ(Prefs::GetFloat("inf"), std::numeric_limits<float>::infinity());
      EXPECT_TRUE(Prefs::HasKey("empty"));
    } else {
      EXPECT_EQ(Prefs::Entries(), c.expected);
    }
    Prefs::Close();
  }
}

TEST_F(PrefsTest, ALaterDamagedFileNeverReplacesAnEarlierCopy) {
  const std::string first = RandomBytes(4096, 1), second = RandomBytes(4096, 2);
  WriteFile(path, first);
  // Moves the first file aside and starts a fresh store, which the second damaged file then
  // overwrites. Both moves can fall within the same second, when the time alone would give both
  // copies the same name.
  ASSERT_TRUE(Prefs::Open(path));
  Prefs::Close();
  WriteFile(path, second);
  ASSERT_TRUE(Prefs::Open(path));
  auto copies = BrokenCopies();
  ASSERT_EQ(copies.size(), 2u);
  // Compared as a set, because which copy sorts first does not matter, only that both contents
  // survived.
  std::set<std::string> contents = {ReadFile(copies[0]), ReadFile(copies[1])};
  EXPECT_EQ(contents, (std::set<std::string>{first, second}));
}

TEST_F(PrefsTest, AnUnopenableFileKeepsTheStoreInMemoryWithoutMovingAnything) {
  fs::create_directory(path);  // a folder where the file should be
  EXPECT_FALSE(Prefs::Open(path));
  EXPECT_FALSE(Prefs::IsOpen());
  EXPECT_TRUE(Logged("cannot open " + path, "in memory"));
  EXPECT_TRUE(fs::is_directory(path));
  EXPECT_TRUE(BrokenCopies().empty());
  Prefs::SetInt("a", 1);
  EXPECT_EQ(Prefs::GetInt("a"), 1);
  // Values still work in memory, but Save must admit that they have not reached a file.
  EXPECT_FALSE(Prefs::Save());
}

// A sound store opened while memory really is short stays where it is, however short: the
// out-of-memory that a damaged record causes must not be mistaken for it.
TEST_F(PrefsTest, RealShortageOfMemoryLeavesASoundStoreInPlace) {
  ASSERT_TRUE(Prefs::Open(path));
  for (int i = 0; i < 200; ++i) Prefs::SetString("key" + std::to_string(i), std::string(100, 'a' + i % 26));
  Prefs::SetInt("coins", 120);
  Prefs::Close();
  // A negative argument changes nothing and returns the current limit, which is put back after
  // each attempt.
  const sqlite3_int64 before = sqlite3_hard_heap_limit64(-1);
  int failed = 0;
  for (int spare = 1; spare <= 400; spare += 3) {
    SCOPED_TRACE(std::to_string(spare) + " KiB to spare");
    // The limit counts all the memory SQLite holds, so it is set from the present use plus the
    // spare amount, from 1 to 400 KiB in steps of three.
    sqlite3_hard_heap_limit64(sqlite3_memory_used() + spare * 1024);
    const bool opened = Prefs::Open(path);
    // Restored before the checks, so that only Open itself runs short.
    sqlite3_hard_heap_limit64(before);
    ASSERT_TRUE(BrokenCopies().empty());
    if (opened) {
      EXPECT_EQ(Prefs::GetInt("coins"), 120);
    }
    // Counts the refused opens. Without at least one, the limits were too generous and the loop
    // would have tested nothing.
    failed += !opened;
    Prefs::Close();
  }
  EXPECT_GT(failed, 0) << "the limit never bit";
  ASSERT_TRUE(Prefs::Open(path));
  EXPECT_EQ(Prefs::GetInt("coins"), 120);
}

// Runs in a child, because the file size limit (our stand-in for a full disk) is process-wide.
TEST_F(PrefsTest, FailedWritesAreLoggedOnceKeptAndWrittenLater) {
  // The child reports by exit code, since a failed expectation inside it would not reach this
  // process. Each code stands for one step, so the number in the message tells which one went
  // wrong.
  auto child = testsupport::RunInChild([&] {
    Log::SetEcho(false);
    ::signal(SIGXFSZ, SIG_IGN);
    if (!Prefs::Open(path)) return 10;
    Prefs::SetInt("before", 1);
    // A write past the limit raises SIGXFSZ, which would end the child by default. With the signal
    // ignored above, the write fails with an error that the store has to handle.
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit tight = saved;
    // No file may now grow past the larger of the store and its WAL, so the 200,000-byte text
    // cannot be added. Only the soft limit is lowered, which lets the child raise it again later.
    tight.rlim_cur = rlim_t(std::max(fs::file_size(path), fs::file_size(path + "-wal")));
    ::setrlimit(RLIMIT_FSIZE, &tight);
    const std::string big(200000, 'x');
    Prefs::SetString("big", big);
    Prefs::SetInt("second", 2);
    int lines = 0;
    for (auto& l : Log::Lines()) lines += l.error && l.text.find("cannot write \"big\"") != std::string::npos;
    // The captured log may hold this one line and nothing else, so the later set of "second" must
    // not add a complaint of its own.
    if (lines != 1 || Log::Lines().size() != 1) return 11;
    if (Prefs::GetString("big") != big || Prefs::GetInt("second") != 2) return 12;
    if (Prefs::Save()) return 13;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    Prefs::SetInt("after", 3);
    if (!Prefs::Save()) return 14;
    Prefs::Close();
    if (!Prefs::Open(path)) return 15;
    // "big" and "second" were set while the limit was in force and are not set again. Finding them
    // after reopening shows that the store kept them and wrote them once there was room.
    if (Prefs::GetString("big") != big || Prefs::GetInt("second") != 2 || Prefs::GetInt("after") != 3 ||
        Prefs::GetInt("before") != 1)
      return 16;
    return 0;
  });
  EXPECT_TRUE(child.exited(0)) << "child " << child.Describe();
}

// A full disk at start: the saved progress is still read, and what the player does meanwhile
// reaches the file once there is room again.
TEST_F(PrefsTest, AFullDiskAtStartStillReadsTheStoreAndWritesLater) {
  // Filled and closed before the child starts, because an SQLite connection must not be carried
  // across a fork.
  ASSERT_TRUE(Prefs::Open(path));
  Prefs::SetInt("Level", 7);
  Prefs::SetString("name", "shelf");
  Prefs::Close();
  auto child = testsupport::RunInChild([&] {
    Log::SetEcho(false);
    ::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit none = saved;
    // With a limit of zero no regular file can take even one byte, while reading still works.
    none.rlim_cur = 0;
    ::setrlimit(RLIMIT_FSIZE, &none);
    if (Prefs::Open(path)) return 10;  // nothing can be written, so it must not claim the file
    if (Prefs::GetInt("Level") != 7 || Prefs::GetString("name") != "shelf") return 11;
    if (Log::Lines().size() != 1 || !Logged("for writing", "trying again")) return 12;
    // One changed value and one deletion, both made while the file cannot be written. The store
    // has to remember the deletion too, or "name" would come back from the file later.
    Prefs::SetInt("Level", 8);
    Prefs::DeleteKey("name");
    if (Prefs::Save()) return 13;
    ::setrlimit(RLIMIT_FSIZE, &saved);
    Prefs::SetInt("Stars", 40);
    // With room again, Save must take over the file that Open could not claim, so IsOpen turns
    // true without another call to Open.
    if (!Prefs::Save() || !Prefs::IsOpen()) return 14;
    Prefs::Close();
    if (!Prefs::Open(path)) return 15;
    if (Prefs::GetInt("Level") != 8 || Prefs::HasKey("name") || Prefs::GetInt("Stars") != 40) return 16;
    return 0;
  });
  EXPECT_TRUE(child.exited(0)) << "child " << child.Describe();
}
