#include "engine/prefs/Prefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <unordered_map>
#include <variant>
#include <vector>

#include "engine/Log.h"

namespace engine {
namespace {

// The variant index is the type code stored in the file's "type" column.
using Value = std::variant<int, float, std::string>;
enum TypeCode : int { kInt = 0, kFloat = 1, kText = 2 };

struct KeyHash {
  using is_transparent = void;
  size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
};
using Cache = std::unordered_map<std::string, Value, KeyHash, std::equal_to<>>;

struct Store {
  sqlite3* db = nullptr;
  sqlite3_stmt* upsert = nullptr;
  sqlite3_stmt* erase = nullptr;
  sqlite3_stmt* eraseAll = nullptr;
  std::string path;
  Cache cache;
  // Keys whose last write failed (disk full, read-only folder); they are written again with
  // the next write or Save. The cache holds their value, or lacks them if deleted.
  std::set<std::string, std::less<>> dirty;
  bool dirtyAll = false;  // a DeleteAll that has not reached the file yet
  bool failing = false;   // one log line per run of failed writes, not one per set
  // The file exists but could not be opened for writing (a full disk, say): its values were
  // read, changes are kept here, and Save/Close try to open it again and write them.
  bool reopen = false;
};
Store g;

bool SameValue(const Value& a, const Value& b) {
  if (a.index() != b.index()) return false;
  // Bitwise for floats, so that NaN equals itself and -0 differs from 0.
  if (a.index() == kFloat) return std::bit_cast<uint32_t>(std::get<kFloat>(a)) == std::bit_cast<uint32_t>(std::get<kFloat>(b));
  return a == b;
}

// ---------------------------------------------------------------- opening

enum class Outcome { Ok, Broken, Failed };
struct Attempt {
  Outcome outcome = Outcome::Ok;
  std::string reason;
};

Outcome Classify(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT ? Outcome::Broken : Outcome::Failed;
}

Attempt Fail(sqlite3* db, int rc) {
  return {Classify(rc), db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

// Runs sql and returns the first column of its rows.
int Query(sqlite3* db, const char* sql, std::vector<std::string>& rows) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
    rows.emplace_back(text ? text : "");
    rc = SQLITE_OK;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// Whether SQLite can still get memory: far more than checking a sound store takes (its page
// cache stays under 2 MiB), so an "out of memory" seen meanwhile was the file's doing.
bool MemoryToSpare() {
  void* p = sqlite3_malloc64(8u << 20);
  sqlite3_free(p);
  return p != nullptr;
}

// SQLite writes the main file in whole pages only (a checkpoint too, one page a write), and
// reads a short last page as if the missing bytes were zeros: a file cut short by a few bytes
// opens with changed values and passes the integrity check. Asked after the check, so that a
// hot journal has been rolled back; the WAL is not looked at (its frames carry checksums).
Attempt CheckSize(sqlite3* db) {
  sqlite3_file* file = nullptr;
  sqlite3_int64 size = 0;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods ||
      file->pMethods->xFileSize(file, &size) != SQLITE_OK)
    return {};  // no size to go by (an in-memory file system): the other checks stand alone
  std::vector<std::string> rows;
  if (int rc = Query(db, "PRAGMA page_size", rows)) return Fail(db, rc);
  const long long page = rows.empty() ? 0 : std::atoll(rows[0].c_str());
  if (page > 0 && size % page != 0)
    return {Outcome::Broken, "its size, " + std::to_string(size) + " bytes, is not a whole number of " +
                                 std::to_string(page) + "-byte pages"};
  return {};
}

// Whether a record holds what this store writes: a text key, an integer type code and a value
// of the class its code names (an integer, a real or NULL for a NaN, a text). Codes this build
// does not know are a later build's business and pass. An integer wider than 32 bits is one
// bad value, not a damaged file: loading skips it with a line of its own.
bool RecordHoldsTogether(sqlite3_stmt* st) {
  if (sqlite3_column_type(st, 0) != SQLITE_TEXT || sqlite3_column_type(st, 1) != SQLITE_INTEGER) return false;
  const int value = sqlite3_column_type(st, 2);
  switch (sqlite3_column_int64(st, 1)) {
    case kInt: return value == SQLITE_INTEGER;
    case kFloat: return value == SQLITE_FLOAT || value == SQLITE_NULL;
    case kText: return value == SQLITE_TEXT;
    default: return true;
  }
}

// Every record of the table, checked as above; sound says whether they all passed.
int CheckRecords(sqlite3* db, bool& sound) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  sound = true;
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    if (!(sound = RecordHoldsTogether(st))) break;
  }
  sqlite3_finalize(st);
  return rc == SQLITE_DONE || !sound ? SQLITE_OK : rc;
}

// Checks the file before anything writes to it, so a damaged one is moved aside untouched.
Attempt Check(sqlite3* db) {
  // These queries are fixed and valid, so a plain SQLITE_ERROR from them comes from the file
  // itself (an unknown schema format in its header, say): damaged, not merely unavailable.
  // So are "string or blob too big" (SQLite never writes such a record) and "out of memory"
  // with memory to spare: a record claiming an absurd length (the schema's, say) makes every
  // query on the file fail one of these ways.
  auto FileFail = [](sqlite3* db, int rc) {
    Attempt a = Fail(db, rc);
    const int primary = rc & 0xff;
    if (primary == SQLITE_ERROR || primary == SQLITE_TOOBIG) a.outcome = Outcome::Broken;
    if (primary == SQLITE_NOMEM && MemoryToSpare()) {
      a.outcome = Outcome::Broken;
      a.reason += " reading it, with memory to spare";
    }
    return a;
  };
  std::vector<std::string> rows;
  const int checked = Query(db, "PRAGMA integrity_check", rows);
  const bool faultsNamed = !rows.empty() && rows[0] != "ok";
  // Really short of memory, the check names pages it could not read ("error code=7") or
  // gives up: that is no damage, and the file stays where it is.
  if ((faultsNamed || (checked & 0xff) == SQLITE_NOMEM) && !MemoryToSpare())
    return {Outcome::Failed, sqlite3_errstr(SQLITE_NOMEM)};
  // Damage it reported counts even when the check then gives up: a cell claiming a payload
  // far past the file's end makes it stop with "out of memory" after naming the fault.
  if (faultsNamed) return {Outcome::Broken, "integrity check: " + rows[0]};
  if (checked) return FileFail(db, checked);
  if (rows.empty()) return {Outcome::Broken, "integrity check: no answer"};
  if (Attempt a = CheckSize(db); a.outcome != Outcome::Ok) return a;
  rows.clear();
  if (int rc = Query(db, "SELECT name || ':' || pk FROM pragma_table_info('prefs')", rows)) return FileFail(db, rc);
  if (rows == std::vector<std::string>{"key:1", "type:0", "value:0"}) {
    bool sound = true;
    if (int rc = CheckRecords(db, sound)) return FileFail(db, rc);
    if (!sound) return {Outcome::Broken, "it holds a record this store never writes"};
    return {};
  }
  if (!rows.empty()) return {Outcome::Broken, "unexpected columns in table prefs"};
  rows.clear();
  if (int rc = Query(db, "SELECT name FROM sqlite_schema", rows)) return FileFail(db, rc);
  if (!rows.empty()) return {Outcome::Broken, "not a store file (it has no table prefs)"};
  return {};  // empty file: a fresh store
}

Attempt Prepare(sqlite3* db) {
  std::vector<std::string> rows;
  // NORMAL: a commit reaches the WAL with write(2) (safe against a killed process); syncing
  // to storage is Save's job, which keeps sets cheap.
  if (int rc = Query(db, "PRAGMA journal_mode=WAL", rows)) return Fail(db, rc);
  if (rows.empty() || rows[0] != "wal") return {Outcome::Failed, "cannot switch to the WAL journal"};
  const char* setup =
      "PRAGMA synchronous=NORMAL;"
      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT ROWID;"
      "PRAGMA user_version=1;";
  if (int rc = sqlite3_exec(db, setup, nullptr, nullptr, nullptr)) return Fail(db, rc);
  struct {
    sqlite3_stmt** st;
    const char* sql;
  } stmts[] = {
      {&g.upsert,
       "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
       "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
      {&g.erase, "DELETE FROM prefs WHERE key = ?1"},
      {&g.eraseAll, "DELETE FROM prefs"},
  };
  for (auto& s : stmts)
    if (int rc = sqlite3_prepare_v3(db, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.st, nullptr)) return Fail(db, rc);
  return {};
}

std::string Text(sqlite3_stmt* st, int col) {
  auto* p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
  return p ? std::string(p, size_t(sqlite3_column_bytes(st, col))) : std::string();
}

Attempt Load(sqlite3* db, Cache& out, int& unknown) {
  sqlite3_stmt* st = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT key, type, value FROM prefs", -1, &st, nullptr);
  while (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW) {
    rc = SQLITE_OK;
    std::string key = Text(st, 0);
    switch (sqlite3_column_int64(st, 1)) {
      case kInt: {
        // Only 32-bit values are ever written; a wider one (the file edited by hand) would wrap
        // into some other number, so it reads as absent and the default applies.
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < INT32_MIN || v > INT32_MAX) {
          const char* file = sqlite3_db_filename(db, "main");
          Log::Error(std::string("Prefs: ") + (file ? file : "") + ": " + key + ": " + std::to_string(v) +
                     " is outside the 32-bit range; ignoring it");
          break;
        }
        out[key] = int(v);
        break;
      }
      case kFloat:
        // SQLite stores a NaN as NULL.
        out[key] = sqlite3_column_type(st, 2) == SQLITE_NULL ? std::numeric_limits<float>::quiet_NaN()
                                                             : float(sqlite3_column_double(st, 2));
        break;
      case kText: out[key] = Text(st, 2); break;
      default: ++unknown;
    }
  }
  sqlite3_finalize(st);
  if (rc != SQLITE_DONE) return Fail(db, rc);
  return {};
}

void FinalizeAll() {
  for (auto** st : {&g.upsert, &g.erase, &g.eraseAll}) {
    sqlite3_finalize(*st);
    *st = nullptr;
  }
}

void CloseDb(sqlite3* db, bool keepWal) {
  FinalizeAll();
  if (!db) return;
  // A damaged file keeps its WAL as it was, so whoever looks at it later sees what we saw.
  if (keepWal) sqlite3_db_config(db, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
  sqlite3_close_v2(db);
}

// The path handed to SQLite: the folder with its links resolved (a linked home folder is the
// player's choice), so that SQLITE_OPEN_NOFOLLOW, which refuses a link anywhere in the path,
// refuses only a link in the file's own place. SQLite opens the WAL files without following
// links itself.
std::string NoFollowPath(const std::string& path) {
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  char* real = ::realpath(dir.c_str(), nullptr);
  if (!real) return path;
  std::string out = std::string(real) + "/" + (slash == std::string::npos ? path : path.substr(slash + 1));
  std::free(real);
  return out;
}

Attempt TryOpen(const std::string& path, Cache& cache, int& unknown) {
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(NoFollowPath(path).c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW,
                           nullptr);
  Attempt a;
  if (rc != SQLITE_OK) {
    a = Fail(db, rc);
  } else {
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);  // another copy of the game holding the file briefly
    a = Check(db);
    // A file we may write that SQLite still opens read-only names a newer file format in its
    // header: damaged for us, not merely locked away by its permissions.
    if (a.outcome == Outcome::Ok && sqlite3_db_readonly(db, "main") == 1 && ::access(path.c_str(), W_OK) == 0)
      a = {Outcome::Broken, "the file asks for a newer store writer"};
    if (a.outcome == Outcome::Ok) a = Prepare(db);
    if (a.outcome == Outcome::Ok) a = Load(db, cache, unknown);
  }
  if (a.outcome == Outcome::Ok) {
    g.db = db;
  } else {
    CloseDb(db, true);
  }
  return a;
}

// Reads the values of a file that cannot be opened for writing. Without a writable -shm a WAL
// file may refuse a plain read-only open; immutable then reads the main file alone.
bool ReadOnlyLoad(const std::string& path, Cache& cache) {
  for (const char* flags : {"mode=ro", "immutable=1"}) {
    std::string uri = "file:";
    for (unsigned char c : NoFollowPath(path)) {
      // Percent-encode what a URI would read as structure, so the path stays a path.
      if (c == '%' || c == '?' || c == '#' || c < 0x20 || c >= 0x7f) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        uri += buf;
      } else {
        uri += char(c);
      }
    }
    uri += std::string("?") + flags;
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOFOLLOW, nullptr);
    Cache loaded;
    int unknown = 0;
    bool ok = rc == SQLITE_OK && Check(db).outcome == Outcome::Ok && Load(db, loaded, unknown).outcome == Outcome::Ok;
    sqlite3_close_v2(db);
    if (ok) {
      cache = std::move(loaded);
      return true;
    }
  }
  return false;
}

bool Exists(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0;
}

bool IsLink(const std::string& p) {
  struct stat st;
  return ::lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// Renames without ever replacing an existing file.
int MoveNoReplace(const std::string& from, const std::string& to) {
  if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
  if (errno != EINVAL && errno != ENOSYS) return errno;
  // A file system without the flag: a hard link fails on an existing name just the same.
  if (::link(from.c_str(), to.c_str()) != 0) return errno;
  return ::unlink(from.c_str()) == 0 ? 0 : errno;
}

// Moves the file and its WAL companions to "<path>.broken-YYYYMMDD-HHMMSS[-n]". The companions
// must go too: a WAL left behind would be replayed into the fresh store.
std::string MoveAside(const std::string& path, std::string& err) {
  char stamp[32];
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &tm);
  static const char* kCompanions[] = {"-wal", "-shm", "-journal"};
  for (int n = 1; n <= 1000; ++n) {
    std::string dest = path + ".broken-" + stamp;
    if (n > 1) dest += '-' + std::to_string(n);
    bool taken = Exists(dest);
    for (auto* c : kCompanions) taken = taken || Exists(dest + c);
    if (taken) continue;
    if (Exists(path)) {
      if (int e = MoveNoReplace(path, dest)) {
        if (e == EEXIST) continue;
        err = std::strerror(e);
        return {};
      }
    }
    for (auto* c : kCompanions) {
      if (!Exists(path + c)) continue;
      if (int e = MoveNoReplace(path + c, dest + c)) {
        err = std::string("moving ") + path + c + ": " + std::strerror(e);
        return {};
      }
    }
    return dest;
  }
  err = "too many earlier copies";
  return {};
}

// Makes a newly created file's name durable too.
void SyncFolder(const std::string& path) {
  auto slash = path.rfind('/');
  std::string dir = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

// ---------------------------------------------------------------- writing

int Step(sqlite3_stmt* st) {
  int rc = sqlite3_step(st);
  sqlite3_reset(st);
  sqlite3_clear_bindings(st);
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

int WriteKey(const std::string_view key) {
  auto it = g.cache.find(key);
  sqlite3_stmt* st = it == g.cache.end() ? g.erase : g.upsert;
  sqlite3_bind_text(st, 1, key.data(), int(key.size()), SQLITE_STATIC);
  if (it != g.cache.end()) {
    const Value& v = it->second;
    sqlite3_bind_int(st, 2, int(v.index()));
    switch (v.index()) {
      case kInt: sqlite3_bind_int(st, 3, std::get<kInt>(v)); break;
      case kFloat: sqlite3_bind_double(st, 3, std::get<kFloat>(v)); break;
      default: {
        auto& s = std::get<kText>(v);
        sqlite3_bind_text(st, 3, s.data(), int(s.size()), SQLITE_STATIC);
      }
    }
  }
  return Step(st);
}

// Writes the earlier failures together with the current change in one transaction.
int WriteDirty() {
  if (int rc = sqlite3_exec(g.db, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr)) return rc;
  int rc = g.dirtyAll ? Step(g.eraseAll) : SQLITE_OK;
  for (auto it = g.dirty.begin(); rc == SQLITE_OK && it != g.dirty.end(); ++it) rc = WriteKey(*it);
  if (rc == SQLITE_OK) rc = sqlite3_exec(g.db, "COMMIT", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_exec(g.db, "ROLLBACK", nullptr, nullptr, nullptr);
    return rc;
  }
  g.dirty.clear();
  g.dirtyAll = false;
  return SQLITE_OK;
}

void Report(int rc, std::string_view what) {
  if (rc == SQLITE_OK) {
    if (g.failing) Log::Debug("Prefs: writing to " + g.path + " works again; the held values are stored");
    g.failing = false;
    return;
  }
  if (g.failing) return;
  g.failing = true;
  Log::Error("Prefs: cannot write " + std::string(what) + " to " + g.path + " (" + sqlite3_errmsg(g.db) +
             "); keeping it in memory and trying again with the next write");
}

std::string Quoted(std::string_view key) {
  std::string s(1, '"');
  s.append(key).push_back('"');
  return s;
}

// key empty with all=true: DeleteAll.
void Persist(std::string_view key, bool all = false) {
  if (!g.db) {
    if (!g.reopen) return;
    if (all) g.dirty.clear();
    g.dirtyAll |= all;
    if (!all) g.dirty.emplace(key);
    return;
  }
  if (all) {
    g.dirty.clear();
    g.dirtyAll = true;
  } else if (g.dirty.empty() && !g.dirtyAll) {
    int rc = WriteKey(key);
    if (rc == SQLITE_OK) return Report(rc, key);
    g.dirty.emplace(key);
    return Report(rc, Quoted(key));
  } else {
    g.dirty.emplace(key);
  }
  Report(WriteDirty(), all ? std::string("the clearing of all keys") : Quoted(key));
}

void Set(std::string_view key, Value v) {
  auto it = g.cache.find(key);
  if (it != g.cache.end()) {
    // Writing back what is stored already costs nothing (the game re-stores unchanged counters).
    if (SameValue(it->second, v) && !g.dirty.contains(key) && !g.dirtyAll) return;
    it->second = std::move(v);
  } else {
    g.cache.emplace(std::string(key), std::move(v));
  }
  Persist(key);
}

template <class T>
T Get(std::string_view key, T def) {
  auto it = g.cache.find(key);
  if (it == g.cache.end()) return def;
  auto* v = std::get_if<T>(&it->second);
  return v ? *v : def;
}

// Opens the file again after a failed open and writes everything changed meanwhile. The
// values read at the start plus the changes are what the cache holds, so the file's own
// values only matter for keys nobody touched, which the cache already has.
bool Reopen() {
  Cache fromFile;
  int unknown = 0;
  if (TryOpen(g.path, fromFile, unknown).outcome != Outcome::Ok) return false;
  g.reopen = false;
  // Written as a whole: the file may have missed values it lacked when read.
  g.dirtyAll = true;
  for (auto& entry : g.cache) g.dirty.insert(entry.first);
  if (WriteDirty() != SQLITE_OK) return true;  // open now; Save reports the failed write
  Log::Debug("Prefs: " + g.path + " is writable again; the held values are stored");
  return true;
}

}  // namespace

bool Prefs::Open(const std::string& path) {
  Close();
  // Whatever a link points at is not ours to write (nor to move aside as damaged).
  if (IsLink(path)) {
    Log::Error("Prefs: " + path + " is a symbolic link; the game does not follow it, settings are kept in memory only");
    return false;
  }
  bool existed = Exists(path);
  Cache cache;
  int unknown = 0;
  Attempt a = TryOpen(path, cache, unknown);
  if (a.outcome == Outcome::Broken) {
    std::string err;
    std::string dest = MoveAside(path, err);
    if (dest.empty()) {
      Log::Error("Prefs: " + path + " is damaged (" + a.reason + ") and could not be moved aside (" + err +
                 "); settings are kept in memory only");
      return false;
    }
    Log::Error("Prefs: " + path + " is damaged (" + a.reason + "); moved it to " + dest +
               " and started a fresh store");
    existed = false;
    cache.clear();
    unknown = 0;
    a = TryOpen(path, cache, unknown);
  }
  if (a.outcome != Outcome::Ok) {
    if (existed && ReadOnlyLoad(path, cache)) {
      Log::Error("Prefs: cannot open " + path + " for writing (" + a.reason + "); read its " +
                 std::to_string(cache.size()) + (cache.size() == 1 ? " value" : " values") +
                 ", keeping changes in memory and trying again with the next save");
      g.path = path;
      g.cache = std::move(cache);
      g.reopen = true;
      return false;
    }
    Log::Error("Prefs: cannot open " + path + " (" + a.reason + "); settings are kept in memory only");
    return false;
  }
  if (unknown)
    Log::Error("Prefs: " + path + " holds " + std::to_string(unknown) + " entries of an unknown type; ignoring them");
  if (!existed) SyncFolder(path);
  g.path = path;
  g.cache = std::move(cache);
  return true;
}

void Prefs::Close() {
  if (g.reopen && !Reopen() && (!g.dirty.empty() || g.dirtyAll))
    Log::Error("Prefs: closing with " + std::to_string(g.dirty.size()) + " changes that could not be written to " + g.path);
  if (g.db) {
    if ((!g.dirty.empty() || g.dirtyAll) && WriteDirty() != SQLITE_OK)
      Log::Error("Prefs: closing " + g.path + " with " + std::to_string(g.dirty.size()) +
                 " changes that could not be written (" + sqlite3_errmsg(g.db) + ")");
    CloseDb(g.db, false);  // the last connection folds the WAL into the file
  }
  g = Store{};
}

bool Prefs::IsOpen() { return g.db != nullptr; }
const std::string& Prefs::Path() { return g.path; }

int Prefs::GetInt(std::string_view key, int def) { return Get<int>(key, def); }
float Prefs::GetFloat(std::string_view key, float def) { return Get<float>(key, def); }
std::string Prefs::GetString(std::string_view key, std::string_view def) {
  auto it = g.cache.find(key);
  if (it == g.cache.end() || it->second.index() != kText) return std::string(def);
  return std::get<kText>(it->second);
}

void Prefs::SetInt(std::string_view key, int value) { Set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { Set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { Set(key, std::string(value)); }

bool Prefs::HasKey(std::string_view key) { return g.cache.find(key) != g.cache.end(); }

void Prefs::DeleteKey(std::string_view key) {
  auto it = g.cache.find(key);
  if (it == g.cache.end()) return;
  g.cache.erase(it);
  Persist(key);
}

void Prefs::DeleteAll() {
  g.cache.clear();
  Persist({}, true);
}

bool Prefs::Save() {
  if (g.reopen) Reopen();
  if (!g.db) return false;
  if (!g.dirty.empty() || g.dirtyAll) {
    Report(WriteDirty(), "the held values");
    if (!g.dirty.empty() || g.dirtyAll) return false;
  }
  // FULL syncs the WAL and then the main file.
  int rc = sqlite3_wal_checkpoint_v2(g.db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    Log::Error("Prefs: cannot sync " + g.path + " (" + sqlite3_errmsg(g.db) + ")");
    return false;
  }
  return true;
}

nlohmann::json Prefs::Entries() {
  nlohmann::json out = nlohmann::json::object();
  for (auto& entry : g.cache) {
    const std::string& key = entry.first;  // named apart: clang 14 cannot capture a structured binding
    std::visit([&](auto& x) { out[key] = x; }, entry.second);
  }
  return out;
}

}  // namespace engine
