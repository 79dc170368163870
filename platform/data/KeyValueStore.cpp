#include "platform/data/KeyValueStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <cctype>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <set>
#include <system_error>

#include "platform/base/Log.h"
#include "platform/data/FileUtils.h"

namespace platform {

namespace fs = std::filesystem;

namespace {

enum class OpenResult { Ok, NotAStore, Failed };

bool isNotAStore(int code) {
    int primary = code & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

bool pathExists(const fs::path& path) {
    std::error_code error;
    return fs::exists(fs::symlink_status(path, error));
}

int clampToInt(int64_t value) {
    if (value < INT_MIN) return INT_MIN;
    if (value > INT_MAX) return INT_MAX;
    return static_cast<int>(value);
}

std::uintmax_t sizeOf(const fs::path& path) {
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

uint32_t readWord(const unsigned char* p, bool bigEndian) {
    return bigEndian ? (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3]
                     : (uint32_t(p[3]) << 24) | (uint32_t(p[2]) << 16) | (uint32_t(p[1]) << 8) | p[0];
}

// The write-ahead log's 32-byte header: magic, format 3007000, a page size that is a power
// of two from 512 to 65536, and the checksum of the first 24 bytes. SQLite throws away a
// log whose header does not check out, and with it every commit since the last checkpoint.
bool walHeaderChecksOut(const std::string& walPath) {
    unsigned char header[32];
    std::ifstream in(walPath, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(header), sizeof header)) return false;
    const uint32_t magic = readWord(header, true);
    if (magic != 0x377f0682u && magic != 0x377f0683u) return false;
    if (readWord(header + 4, true) != 3007000u) return false;
    const uint32_t pageSize = readWord(header + 8, true);
    if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return false;
    // The checksum reads the words in the order the magic's low bit names.
    const bool bigEndian = (magic & 1) != 0;
    uint32_t s0 = 0, s1 = 0;
    for (int i = 0; i < 24; i += 8) {
        s0 += readWord(header + i, bigEndian) + s1;
        s1 += readWord(header + i + 4, bigEndian) + s0;
    }
    return s0 == readWord(header + 24, true) && s1 == readWord(header + 28, true);
}

enum class LogState { Fine, OnlyInTheLog, DamagedHeader };

// What SQLite would do with the store's write-ahead log, seen before it opens the files:
// recent commits that live only in the log would be discarded unseen. `reason` says why.
LogState checkTheLog(const std::string& file, std::string& reason) {
    const fs::path wal = file + "-wal";
    const std::uintmax_t walBytes = pathExists(wal) ? sizeOf(wal) : 0;
    if (walBytes == 0) return LogState::Fine;
    if (!pathExists(file) || sizeOf(file) == 0) {
        reason = "the file is missing or empty but its write-ahead log holds " + std::to_string(walBytes) +
                 " bytes";
        return LogState::OnlyInTheLog;
    }
    if (walHeaderChecksOut(wal.string())) return LogState::Fine;
    reason = "its write-ahead log has a damaged header";
    return LogState::DamagedHeader;
}

// Whether the main file, read as SQLite reads it past a log it ignores (immutable: no log, no
// lock, nothing written), is a sound store holding at least one value.
bool mainFileHoldsValues(const std::string& file) {
    sqlite3* db = nullptr;
    // An URI filename: the path's own characters are percent-encoded so none of them is read as
    // a query or a fragment.
    std::string uri = "file:";
    for (unsigned char c : file) {
        if (std::isalnum(c) || c == '/' || c == '.' || c == '-' || c == '_') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    uri += "?immutable=1";
    bool holds = false;
    if (sqlite3_open_v2(uri.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW) {
            const unsigned char* text = sqlite3_column_text(statement, 0);
            holds = text && std::string(reinterpret_cast<const char*>(text)) == "ok";
        }
        sqlite3_finalize(statement);
        statement = nullptr;
        holds = holds &&
                sqlite3_prepare_v2(db, "SELECT 1 FROM kv LIMIT 1", -1, &statement, nullptr) == SQLITE_OK &&
                sqlite3_step(statement) == SQLITE_ROW;
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return holds;
}

// An exclusive lock on "<file>.lock", held while the store is open: two processes on one
// store would each overwrite the other's values. The kernel drops it when the
// process ends, however it ends.
int lockProfile(const std::string& file, std::string& error) {
    const std::string lockPath = file + ".lock";
    int fd = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    // Another user's lock file still locks (flock needs no write access).
    if (fd < 0) fd = ::open(lockPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot create the lock file \"" + lockPath + "\"";
        return -1;
    }
    if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
        char owner[32] = {0};
        const ssize_t got = pread(fd, owner, sizeof owner - 1, 0);
        std::string pid = got > 0 ? std::string(owner, static_cast<std::size_t>(got)) : "";
        while (!pid.empty() && (pid.back() == '\n' || pid.back() == ' ')) pid.pop_back();
        error = "it is in use by another copy of the game" + (pid.empty() ? "" : " (process " + pid + ")");
        ::close(fd);
        return -1;
    }
    // The owner's process id, for a second copy's message; not worth failing for.
    const std::string pid = std::to_string(getpid()) + "\n";
    if (ftruncate(fd, 0) != 0 || pwrite(fd, pid.data(), pid.size(), 0) < 0) {
    }
    return fd;
}

}  // namespace

struct KeyValueStore::Impl {
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* remove = nullptr;
    std::string path;
    std::map<std::string, int64_t> values;
    // Keys present in the file whose value is not a whole number: they read as absent.
    std::set<std::string> odd;
    // Keys changed since the last flush; no value means the key was deleted.
    std::map<std::string, std::optional<int64_t>> dirty;
    std::string lastError;
    std::string openError;  // why the last open() fell back to memory
    int lockFd = -1;
    bool flushFailing = false;  // warned once until a flush succeeds again
    Journal journal = Journal::WriteAheadLog;
    std::function<void()> written;

    ~Impl() {
        closeDatabase();
        unlock();
    }
    void unlock() {
        if (lockFd >= 0) ::close(lockFd);
        lockFd = -1;
    }

    OpenResult openDatabase(const std::string& file);
    void closeDatabase();
    OpenResult failWith(int code, const char* what);
    OpenResult checkAndPrepare();
    OpenResult loadValues();
    bool runSimple(const char* sql);
    bool writeDirty();
};

OpenResult KeyValueStore::Impl::failWith(int code, const char* what) {
    lastError = std::string(what) + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(code));
    return isNotAStore(code) ? OpenResult::NotAStore : OpenResult::Failed;
}

bool KeyValueStore::Impl::runSimple(const char* sql) {
    char* message = nullptr;
    int code = sqlite3_exec(db, sql, nullptr, nullptr, &message);
    if (code != SQLITE_OK) {
        lastError = std::string(sql) + ": " + (message ? message : sqlite3_errstr(code));
    }
    sqlite3_free(message);
    return code == SQLITE_OK;
}

OpenResult KeyValueStore::Impl::openDatabase(const std::string& file) {
    int code = sqlite3_open_v2(file.c_str(), &db,
                               SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
    if (code != SQLITE_OK) {
        OpenResult result = failWith(code, "open");
        closeDatabase();
        // A file that cannot even be opened is not ours to move.
        return result == OpenResult::NotAStore ? result : OpenResult::Failed;
    }
    sqlite3_extended_result_codes(db, 1);
    sqlite3_busy_timeout(db, 2000);
    // SQLite quietly opens a file it may not write read-only: every flush would then fail.
    if (sqlite3_db_readonly(db, "main") == 1) {
        lastError = "the file is read-only";
        closeDatabase();
        return OpenResult::Failed;
    }
    OpenResult result = checkAndPrepare();
    if (result != OpenResult::Ok) closeDatabase();
    return result;
}

OpenResult KeyValueStore::Impl::checkAndPrepare() {
    // Checked before anything is written, so a file that turns out not to be ours is moved
    // aside exactly as it was. The first read of the header makes garbage fail here with
    // "not a database"; damaged pages fail the check.
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    std::string check;
    if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        check = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_ROW) return failWith(code, "integrity check");
    if (check != "ok") {
        lastError = "integrity check: " + check;
        return OpenResult::NotAStore;
    }

    // Our table: "key" the primary key, "value" an integer. Missing: created (an empty or
    // foreign database gains it). Present with other columns: not a store we can use.
    code = sqlite3_prepare_v2(db, "PRAGMA table_info(kv)", -1, &statement, nullptr);
    if (code != SQLITE_OK) return failWith(code, "schema");
    int columns = 0;
    bool keyIsPrimary = false, hasValue = false;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        ++columns;
        const unsigned char* text = sqlite3_column_text(statement, 1);
        std::string name = text ? reinterpret_cast<const char*>(text) : "";
        if (name == "key" && sqlite3_column_int(statement, 5) == 1) keyIsPrimary = true;
        if (name == "value") hasValue = true;
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return failWith(code, "schema");
    if (columns > 0 && (!keyIsPrimary || !hasValue)) {
        lastError = "the table \"kv\" has a different layout";
        return OpenResult::NotAStore;
    }

    const bool wal = journal == Journal::WriteAheadLog;
    code = sqlite3_prepare_v2(db, wal ? "PRAGMA journal_mode=WAL" : "PRAGMA journal_mode=DELETE", -1,
                              &statement, nullptr);
    if (code == SQLITE_OK) code = sqlite3_step(statement);
    std::string mode;
    if (code == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        mode = text ? reinterpret_cast<const char*>(text) : "";
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_ROW) return failWith(code, "journal mode");
    if (mode != (wal ? "wal" : "delete")) {
        logWarning("KeyValueStore: \"%s\" runs in journal mode %s, not the one asked for", path.c_str(),
                   mode.c_str());
    }
    // Every commit reaches the disk before flush() returns.
    if (!runSimple("PRAGMA synchronous=FULL")) return OpenResult::Failed;
    if (columns == 0 &&
        !runSimple("CREATE TABLE kv (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL) WITHOUT ROWID")) {
        return OpenResult::Failed;
    }

    OpenResult loaded = loadValues();
    if (loaded != OpenResult::Ok) return loaded;

    code = sqlite3_prepare_v2(db,
                              "INSERT INTO kv (key, value) VALUES (?1, ?2) "
                              "ON CONFLICT(key) DO UPDATE SET value = excluded.value",
                              -1, &upsert, nullptr);
    if (code != SQLITE_OK) return failWith(code, "prepare");
    code = sqlite3_prepare_v2(db, "DELETE FROM kv WHERE key = ?1", -1, &remove, nullptr);
    if (code != SQLITE_OK) return failWith(code, "prepare");
    return OpenResult::Ok;
}

OpenResult KeyValueStore::Impl::loadValues() {
    sqlite3_stmt* statement = nullptr;
    int code = sqlite3_prepare_v2(db, "SELECT key, value FROM kv", -1, &statement, nullptr);
    if (code != SQLITE_OK) return failWith(code, "read");
    std::map<std::string, int64_t> loaded;
    std::set<std::string> oddLoaded;
    while ((code = sqlite3_step(statement)) == SQLITE_ROW) {
        const unsigned char* text = sqlite3_column_text(statement, 0);
        if (!text) continue;
        const std::string key = reinterpret_cast<const char*>(text);
        if (sqlite3_column_type(statement, 1) == SQLITE_INTEGER) {
            loaded[key] = sqlite3_column_int64(statement, 1);
        } else {
            oddLoaded.insert(key);
            logWarning(
                "KeyValueStore: \"%s\" holds \"%s\" as something other than a whole number; it reads as "
                "absent",
                path.c_str(), key.c_str());
        }
    }
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE) return failWith(code, "read");
    values = std::move(loaded);
    odd = std::move(oddLoaded);
    return OpenResult::Ok;
}

void KeyValueStore::Impl::closeDatabase() {
    sqlite3_finalize(upsert);
    sqlite3_finalize(remove);
    upsert = remove = nullptr;
    if (db) sqlite3_close(db);
    db = nullptr;
}

bool KeyValueStore::Impl::writeDirty() {
    if (!runSimple("BEGIN IMMEDIATE")) return false;
    for (const auto& [key, value] : dirty) {
        sqlite3_stmt* statement = value ? upsert : remove;
        sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
        if (value) sqlite3_bind_int64(statement, 2, *value);
        int code = sqlite3_step(statement);
        sqlite3_reset(statement);
        sqlite3_clear_bindings(statement);
        if (code != SQLITE_DONE) {
            lastError = std::string("write \"") + key + "\": " + sqlite3_errmsg(db);
            runSimple("ROLLBACK");
            return false;
        }
    }
    if (!runSimple("COMMIT")) {
        std::string commitError = lastError;
        if (!sqlite3_get_autocommit(db)) runSimple("ROLLBACK");
        lastError = commitError;
        return false;
    }
    return true;
}

// Moves a file that is not a readable store out of the way, keeping it: the first free
// "<file>.corrupt-<n>". Its write-ahead log goes with it, so the fresh store does not
// replay someone else's pages; with `logOnly` the log alone goes. Returns the new name of
// what was moved, or "" when nothing could be moved.
static std::string moveAside(const std::string& file, bool logOnly = false) {
    for (int n = 1; n < 100000; ++n) {
        std::string target = file + ".corrupt-" + std::to_string(n);
        if (pathExists(target) || pathExists(target + "-wal")) continue;
        std::error_code error;
        if (logOnly) {
            fs::rename(file + "-wal", target + "-wal", error);
            if (error) return "";
            fs::remove(file + "-shm", error);
            return target + "-wal";
        }
        if (pathExists(file)) {
            fs::rename(file, target, error);
            if (error) return "";
        }
        if (pathExists(file + "-wal")) {
            fs::rename(file + "-wal", target + "-wal", error);
            if (error) return "";
        }
        fs::remove(file + "-shm", error);
        return target;
    }
    return "";
}

KeyValueStore& KeyValueStore::getInstance() {
    static KeyValueStore instance;
    return instance;
}

KeyValueStore::KeyValueStore() : m_impl(std::make_unique<Impl>()) {}

KeyValueStore::~KeyValueStore() { close(); }

bool KeyValueStore::open(const std::string& path) {
    close();
    Impl& impl = *m_impl;
    impl.openError.clear();
    auto inMemory = [&](const std::string& why) {
        impl.openError = why;
        impl.closeDatabase();
        impl.unlock();
        impl.path.clear();
        impl.values.clear();
        impl.odd.clear();
        logError("KeyValueStore: cannot use \"%s\" (%s); values are kept in memory only", path.c_str(),
                 why.c_str());
        return false;
    };
    if (path.empty()) {
        impl.openError = "no file given";
        logError("KeyValueStore: no file given; values are kept in memory only");
        return false;
    }
    fs::path parent = fs::path(path).parent_path();
    if (!parent.empty()) {
        std::error_code error;
        fs::create_directories(parent, error);
        if (error) return inMemory("cannot create \"" + parent.string() + "\": " + error.message());
    }
    std::string lockError;
    impl.lockFd = lockProfile(path, lockError);
    if (impl.lockFd < 0) return inMemory(lockError);
    impl.path = path;

    // Checked before SQLite sees the files: it would discard such a log without a word.
    std::string reason;
    LogState logState = checkTheLog(path, reason);
    if (logState == LogState::DamagedHeader && mainFileHoldsValues(path)) {
        // What SQLite itself would read: the main file as it stands, without the log.
        const std::string logMovedTo = moveAside(path, true);
        if (logMovedTo.empty()) return inMemory(reason + " and it cannot be moved aside");
        logError(
            "KeyValueStore: \"%s\": %s; kept the log as \"%s\" and opened the file without it (changes "
            "since its last checkpoint are lost)",
            path.c_str(), reason.c_str(), logMovedTo.c_str());
        logState = LogState::Fine;
    }
    OpenResult result = OpenResult::NotAStore;
    if (logState == LogState::Fine) {
        result = impl.openDatabase(path);
        reason = impl.lastError;
    }
    if (result == OpenResult::NotAStore) {
        const std::string movedTo = moveAside(path);
        if (movedTo.empty())
            return inMemory("not a readable store (" + reason + ") and it cannot be moved aside");
        logError(
            "KeyValueStore: \"%s\" is not a readable store (%s); kept it as \"%s\" and started a fresh one",
            path.c_str(), reason.c_str(), movedTo.c_str());
        result = impl.openDatabase(path);
    }
    if (result != OpenResult::Ok) return inMemory(impl.lastError);
    return true;
}

bool KeyValueStore::close() {
    Impl& impl = *m_impl;
    bool saved = true;
    if (impl.db) saved = flush();
    impl.closeDatabase();
    impl.unlock();
    impl.path.clear();
    impl.values.clear();
    impl.odd.clear();
    impl.dirty.clear();
    impl.flushFailing = false;
    return saved;
}

const std::string& KeyValueStore::getOpenError() const { return m_impl->openError; }

bool KeyValueStore::hasUnsavedChanges() const { return m_impl->db && !m_impl->dirty.empty(); }

bool KeyValueStore::isOpen() const { return m_impl->db != nullptr; }

const std::string& KeyValueStore::getPath() const { return m_impl->path; }

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    auto found = m_impl->values.find(key);
    return found == m_impl->values.end() ? defaultValue : found->second != 0;
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    auto found = m_impl->values.find(key);
    return found == m_impl->values.end() ? defaultValue : clampToInt(found->second);
}

int64_t KeyValueStore::getInteger64ForKey(const std::string& key, int64_t defaultValue) {
    auto found = m_impl->values.find(key);
    return found == m_impl->values.end() ? defaultValue : found->second;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) {
    setIntegerForKey(key, value ? 1 : 0);
}

void KeyValueStore::setIntegerForKey(const std::string& key, int value) { setInteger64ForKey(key, value); }

void KeyValueStore::setInteger64ForKey(const std::string& key, int64_t value) {
    Impl& impl = *m_impl;
    impl.odd.erase(key);
    auto found = impl.values.find(key);
    // Callers may flush every second; unchanged values need no transaction.
    if (found != impl.values.end() && found->second == value) return;
    impl.values[key] = value;
    impl.dirty[key] = value;
}

bool KeyValueStore::hasKey(const std::string& key) {
    return m_impl->values.count(key) != 0 || m_impl->odd.count(key) != 0;
}

std::vector<std::string> KeyValueStore::keysStartingWith(const std::string& prefix) const {
    std::vector<std::string> keys;
    for (auto it = m_impl->values.lower_bound(prefix);
         it != m_impl->values.end() && it->first.compare(0, prefix.size(), prefix) == 0; ++it)
        keys.push_back(it->first);
    return keys;
}

void KeyValueStore::deleteValueForKey(const std::string& key) {
    Impl& impl = *m_impl;
    if (impl.values.erase(key) == 0 && impl.odd.erase(key) == 0) return;
    impl.dirty[key] = std::nullopt;
}

bool KeyValueStore::flush() {
    Impl& impl = *m_impl;
    if (!impl.db) {
        impl.dirty.clear();  // in memory: nothing to write
        return true;
    }
    if (impl.dirty.empty()) return true;
    if (!impl.writeDirty()) {
        // The changes stay pending, so the next flush tries them again; a full disk fails
        // every second, so it is said once until a flush gets through.
        if (!impl.flushFailing) {
            logError("KeyValueStore: flush to \"%s\" failed (%s); the changes are kept and tried again",
                     impl.path.c_str(), impl.lastError.c_str());
        }
        impl.flushFailing = true;
        return false;
    }
    if (impl.flushFailing) log("KeyValueStore: \"%s\" is saved again", impl.path.c_str());
    impl.flushFailing = false;
    impl.dirty.clear();
    if (impl.written) impl.written();
    return true;
}

void KeyValueStore::setJournal(Journal journal) { m_impl->journal = journal; }

void KeyValueStore::setWrittenListener(std::function<void()> listener) {
    m_impl->written = std::move(listener);
}

}  // namespace platform
